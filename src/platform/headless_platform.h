#pragma once
// The platform of programs without windows: message boxes go to standard
// error and answer as if the user pressed the first button, a yield has
// nothing to process, dialogs cancel.

#include "cancelling_common_dialogs.h"
#include "headless_shell_services.h"
#include "platform.h"

#include <iosfwd>

namespace platform {

class HeadlessPlatform final : public Platform {
public:
    HeadlessPlatform(SettingsStore& settings, std::ostream& messages);

    MsgResult messageBox(const MessageBoxRequest& request) override;
    // How many message boxes were shown so far.
    int messagesShown() const { return messagesShown_; }
    void doEvents() override {}
    LocalSeconds now() override;
    SettingsStore& settings() override { return settings_; }
    FileServices& files() override { return files_; }
    CommonDialogs& dialogs() override { return dialogs_; }
    ShellServices& shell() override { return shell_; }

private:
    SettingsStore& settings_;
    std::ostream& messages_;
    int messagesShown_ = 0;
    PosixFileServices files_;
    CancellingCommonDialogs dialogs_;
    HeadlessShellServices shell_;
};

LocalSeconds localNow();

}  // namespace platform
