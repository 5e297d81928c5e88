#pragma once
// The services seam: everything the add-in asks of its host system goes
// through one Platform. VB's functions are global, so there is one current
// instance per process; tests swap it with PlatformScope.

#include "common_dialogs.h"
#include "file_services.h"
#include "settings_store.h"
#include "shell_services.h"

#include <cstdint>
#include <string>

namespace platform {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MsgResult { OK = 1, Cancel = 2, Yes = 6, No = 7 };

struct MessageBoxRequest {
    std::u16string text;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    std::u16string title;  // empty: the box has no title of its own
};

// Local date and time to the second, as seconds since 1970-01-01 00:00 local.
using LocalSeconds = std::int64_t;

class Platform {
public:
    virtual ~Platform() = default;

    virtual MsgResult messageBox(const MessageBoxRequest& request) = 0;
    // Processes all waiting window messages, then returns (VB's DoEvents).
    virtual void doEvents() = 0;
    virtual LocalSeconds now() = 0;
    virtual SettingsStore& settings() = 0;
    virtual FileServices& files() = 0;
    virtual CommonDialogs& dialogs() = 0;
    virtual ShellServices& shell() = 0;
};

Platform& current();

// Makes `replacement` the current platform for the scope's lifetime.
class PlatformScope {
public:
    explicit PlatformScope(Platform& replacement);
    ~PlatformScope();
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;

private:
    Platform* previous_;
};

}  // namespace platform
