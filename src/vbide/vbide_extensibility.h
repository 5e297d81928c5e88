#pragma once
// The parts of the editor's object model an add-in uses to hook itself in:
// command bars and their click events, tool windows, the add-in objects,
// and the connection protocol the editor drives.

#include "dispatch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vbide {

class VBE;
class CommandBar;

enum class MsoControlType : std::int32_t { msoControlButton = 1, msoControlPopup = 10 };

class CommandBarControl {
public:
    virtual ~CommandBarControl() = default;
    virtual std::u16string Caption() = 0;
    virtual void Caption(std::u16string_view caption) = 0;
    virtual bool BeginGroup() = 0;
    virtual void BeginGroup(bool beginGroup) = 0;
    virtual MsoControlType Type() = 0;
    virtual bool Temporary() = 0;
    // Removes the control from its bar; any later call on it is error 5.
    virtual void Delete() = 0;
};

class CommandBarButton : public CommandBarControl {
public:
    virtual std::int32_t FaceId() = 0;
    virtual void FaceId(std::int32_t faceId) = 0;
};

class CommandBarControls {
public:
    virtual ~CommandBarControls() = default;
    virtual std::int32_t Count() = 0;
    // By 1-based index; by caption (exact comparison); error 5 when there is none.
    virtual std::shared_ptr<CommandBarControl> Item(std::int32_t index) = 0;
    virtual std::shared_ptr<CommandBarControl> Item(std::u16string_view caption) = 0;
    virtual std::vector<std::shared_ptr<CommandBarControl>> Enumerate() = 0;
    // Without `before` the control is appended at the end.
    virtual std::shared_ptr<CommandBarControl> Add(MsoControlType type, std::optional<std::int32_t> id = {},
                                                   std::optional<std::u16string> parameter = {},
                                                   std::optional<std::int32_t> before = {},
                                                   bool temporary = false) = 0;
};

class CommandBar {
public:
    virtual ~CommandBar() = default;
    virtual std::u16string Name() = 0;
    virtual std::shared_ptr<CommandBarControls> Controls() = 0;
};

class CommandBars {
public:
    virtual ~CommandBars() = default;
    virtual std::int32_t Count() = 0;
    // Nothing when there is no bar of that name.
    virtual std::shared_ptr<CommandBar> Item(std::u16string_view name) = 0;
};

// The event source of one control: its Click fires when the user picks it.
class CommandBarEvents {
public:
    using ClickHandler =
        std::function<void(const std::shared_ptr<CommandBarControl>& control, bool& handled, bool& cancelDefault)>;
    virtual ~CommandBarEvents() = default;
    virtual void setClickHandler(ClickHandler handler) = 0;
};

class Events {
public:
    virtual ~Events() = default;
    virtual std::shared_ptr<vbide::CommandBarEvents> CommandBarEvents(
        const std::shared_ptr<CommandBarControl>& control) = 0;
};

class AddIn {
public:
    virtual ~AddIn() = default;
    virtual std::u16string ProgId() = 0;
    virtual std::u16string Description() = 0;
    virtual bool Connect() = 0;
};

class Window {
public:
    virtual ~Window() = default;
    virtual std::u16string Caption() = 0;
    virtual bool Visible() = 0;
    virtual void Visible(bool visible) = 0;
};

class Windows {
public:
    virtual ~Windows() = default;
    // Creates a dockable window hosting a new object of `progId`; the object
    // comes back in `docObj`. Error 429 when the object cannot be created.
    virtual std::shared_ptr<Window> CreateToolWindow(const std::shared_ptr<AddIn>& addInInst,
                                                     std::u16string_view progId, std::u16string_view caption,
                                                     std::u16string_view guidPosition,
                                                     std::shared_ptr<vb::Dispatch>& docObj) = 0;
};

enum class ext_ConnectMode : std::int32_t {
    ext_cm_AfterStartup = 0,
    ext_cm_Startup = 1,
    ext_cm_External = 2,
    ext_cm_CommandLine = 3,
};

enum class ext_DisconnectMode : std::int32_t { ext_dm_HostShutdown = 0, ext_dm_UserClosed = 1 };

// What the editor calls on a connected add-in object.
class AddInConnection {
public:
    virtual ~AddInConnection() = default;
    virtual void OnConnection(const std::shared_ptr<VBE>& application, ext_ConnectMode connectMode,
                              const std::shared_ptr<AddIn>& addInInst, std::vector<std::u16string>& custom) = 0;
    virtual void OnDisconnection(ext_DisconnectMode removeMode, std::vector<std::u16string>& custom) = 0;
};

// A document object that a tool window hosts: its window, a QWidget* on this
// platform (the host reparents it into the dock and gives it back with
// setParent(nullptr) before the dock goes; the document owns it).
class HostedDocument {
public:
    virtual ~HostedDocument() = default;
    virtual void* documentWindow() = 0;
};

}  // namespace vbide
