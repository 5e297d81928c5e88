/*
 * Builds the folder name from process id, suite and test name, so that tests running side by side
 * do not share a folder.
 */
#pragma once
// Test support: a fresh folder per test, removed afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

class TempFolderTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Names of parameterised tests contain slashes, which would turn the name into nested
        // folders.
        for (char& c : name) c = c == '/' ? '_' : c;
        folder = std::filesystem::temp_directory_path() / ("zw-test-" + std::to_string(::getpid()) + "-" + name);
        // Process ids are reused, so an older run may have left this folder behind.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};
