/*
 * Each test deletes the registry file at its default path, installs the recording platform and
 * only then builds and shows the editor, so start-up already runs against the fake. Fixtures
 * derived from this one call its SetUp first and then work on the shown window. Message boxes
 * raised meanwhile pile up in one list, which tests read or clear.
 */
#pragma once
// One shown editor per test, on a fresh registry, with message boxes
// recorded by the fake platform.

#include "editor_window.h"
#include "fake_platform.h"
#include "registry_file.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

class EditorTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove(std::filesystem::path(platform::RegistryFile::defaultPath()));
        scope = std::make_unique<platform::PlatformScope>(fake);
        editor = std::make_unique<editor::EditorWindow>(registry());
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    }
    void TearDown() override {
        // The editor goes before the scope, so its destructor still finds the fake platform
        // installed.
        editor.reset();
        scope.reset();
    }

    static platform::RegistryFile registry() { return platform::RegistryFile(platform::RegistryFile::defaultPath()); }
    static std::filesystem::path exampleProject() {
        return std::filesystem::path(ZW_SOURCE_DIR) / "examples" / "Beispielprojekt";
    }
    // The message boxes' texts so far.
    std::vector<std::u16string> messageTexts() const {
        std::vector<std::u16string> texts;
        for (const auto& message : fake.messages) texts.push_back(message.text);
        return texts;
    }

    platform::FakePlatform fake;
    std::unique_ptr<platform::PlatformScope> scope;
    std::unique_ptr<editor::EditorWindow> editor;
};
