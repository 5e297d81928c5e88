#pragma once
// The platform of the stand-in editor and the add-in inside it: Qt message
// boxes, the Qt event loop for DoEvents, the registry stand-in for settings,
// QFileDialog for the common dialogs.

#include "file_services.h"
#include "ini_settings_store.h"
#include "platform.h"
#include "qt_common_dialogs.h"
#include "qt_shell_services.h"

namespace platform {

class QtPlatform final : public Platform {
public:
    explicit QtPlatform(RegistryFile registry);

    MsgResult messageBox(const MessageBoxRequest& request) override;
    void doEvents() override;
    LocalSeconds now() override;
    SettingsStore& settings() override { return settings_; }
    FileServices& files() override { return files_; }
    CommonDialogs& dialogs() override { return dialogs_; }
    ShellServices& shell() override { return shell_; }

private:
    IniSettingsStore settings_;
    PosixFileServices files_;
    QtCommonDialogs dialogs_;
    QtShellServices shell_;
};

}  // namespace platform
