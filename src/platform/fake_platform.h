#pragma once
// A platform for tests: records every message box, answers from a script,
// runs a test's callback inside each yield, and keeps settings and files
// in memory.

#include "fake_common_dialogs.h"
#include "fake_shell_services.h"
#include "memory_settings_store.h"
#include "platform.h"

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <vector>

namespace platform {

// Text files kept in memory as the bytes the real writer would produce.
class MemoryFileServices final : public FileServices {
public:
    bool isFile(std::u16string_view path) override;
    bool isDirectory(std::u16string_view path) override;
    std::u16string storedFileName(std::u16string_view path) override;
    std::unique_ptr<TextFileWriter> createTextFile(std::u16string_view path) override;

    std::map<std::u16string, std::string> files;
    std::set<std::u16string> directories;
    // When set, the write of line number N (1-based, per file) fails with this error.
    std::optional<std::pair<int, std::int32_t>> failLine;
    std::optional<std::int32_t> failCreateWith;
};

class FakePlatform final : public Platform {
public:
    MsgResult messageBox(const MessageBoxRequest& request) override;
    void doEvents() override;
    LocalSeconds now() override;
    SettingsStore& settings() override { return settingsStore; }
    FileServices& files() override { return fileServices; }
    CommonDialogs& dialogs() override { return realDialogs ? *realDialogs : commonDialogs; }
    ShellServices& shell() override { return realShell ? *realShell : shellServices; }

    // When set, these answer in place of the scripted dialogs and shell.
    CommonDialogs* realDialogs = nullptr;
    ShellServices* realShell = nullptr;

    std::vector<MessageBoxRequest> messages;
    std::deque<MsgResult> answers;  // answered in order; then OK
    std::function<void()> onDoEvents;
    int doEventsCount = 0;
    LocalSeconds clock = 0;
    LocalSeconds clockStep = 0;  // added after each reading
    MemorySettingsStore settingsStore;
    MemoryFileServices fileServices;
    FakeCommonDialogs commonDialogs;
    FakeShellServices shellServices;
};

}  // namespace platform
