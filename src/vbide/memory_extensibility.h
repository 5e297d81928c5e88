/*
 * Joins bars, controls, event sources and tool windows by shared pointers one way and weak
 * pointers the other. A bar owns its controls; a control points to its bar and its event sources
 * weakly, and the window list holds its windows weakly too, so those links keep nothing alive.
 * Bars and tool windows hold copies of one listener slot, so storing another listener in it
 * redirects them together, and a null in it means nobody is listening.
 */
#pragma once
// Command bars, their click events, tool windows and add-in objects held in
// memory. The stand-in editor draws them and feeds clicks back through
// MemoryCommandBarControl::click(); changes reach it as ExtensibilityListener calls.

#include "vbide_extensibility.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vbide {

class MemoryCommandBar;
class MemoryToolWindow;

class ExtensibilityListener;
// The editor's listener slot, shared by everything that reports to it, so
// a tool window may outlive the editor object that created it.
using ListenerSlot = std::shared_ptr<ExtensibilityListener*>;

// Each callback has an empty body, so a listener overrides just those it needs. The slot holds a
// plain pointer and does not own the listener: clear or replace it before the listener is
// destroyed.
class ExtensibilityListener {
public:
    virtual ~ExtensibilityListener() = default;
    virtual void commandBarChanged(MemoryCommandBar& /*bar*/) {}
    virtual void toolWindowCreated(MemoryToolWindow& /*window*/) {}
    virtual void toolWindowVisibilityChanged(MemoryToolWindow& /*window*/) {}
    virtual void toolWindowDestroyed(MemoryToolWindow& /*window*/) {}
};

class MemoryCommandBarEvents final : public CommandBarEvents {
public:
    // A source keeps one handler, so a second call replaces the first.
    void setClickHandler(ClickHandler handler) override { handler_ = std::move(handler); }
    void fire(const std::shared_ptr<CommandBarControl>& control, bool& handled, bool& cancelDefault);

private:
    ClickHandler handler_;
};

// Must be owned by a shared_ptr: shared_from_this() throws std::bad_weak_ptr otherwise, and fire()
// takes the control as a shared pointer.
class MemoryCommandBarControl final : public CommandBarButton,
                                      public std::enable_shared_from_this<MemoryCommandBarControl> {
public:
    MemoryCommandBarControl(std::weak_ptr<MemoryCommandBar> bar, MsoControlType type, bool temporary);

    std::u16string Caption() override;
    void Caption(std::u16string_view caption) override;
    bool BeginGroup() override;
    void BeginGroup(bool beginGroup) override;
    MsoControlType Type() override;
    bool Temporary() override;
    void Delete() override;
    std::int32_t FaceId() override;
    void FaceId(std::int32_t faceId) override;

    // The user picked the control: every event source hooked to it fires.
    void click();
    void addEventSource(const std::shared_ptr<MemoryCommandBarEvents>& source);
    bool deleted() const { return deleted_; }

private:
    void requireAlive() const;
    void changed();

    // Weak because the bar owns its controls through controls_; a strong pointer back would form a
    // cycle and neither would be freed.
    std::weak_ptr<MemoryCommandBar> bar_;
    MsoControlType type_;
    bool temporary_;
    std::u16string caption_;
    bool beginGroup_ = false;
    std::int32_t faceId_ = 0;
    // A caller's shared pointer can keep the object alive after its removal, so deletion is a
    // state to be asked for and not the end of the object.
    bool deleted_ = false;
    // Hooking a source does not keep it alive; whoever wants the clicks must hold the source. An
    // expired entry locks to null.
    std::vector<std::weak_ptr<MemoryCommandBarEvents>> sources_;
};

class MemoryCommandBar final : public CommandBar, public std::enable_shared_from_this<MemoryCommandBar> {
public:
    MemoryCommandBar(std::u16string name, ListenerSlot listener);

    std::u16string Name() override { return name_; }
    std::shared_ptr<CommandBarControls> Controls() override;

    // Refers to the live list: adding or removing a control can invalidate iterators, so copy the
    // list before a loop that may do either.
    const std::vector<std::shared_ptr<MemoryCommandBarControl>>& controls() const { return controls_; }
    // A control the editor itself offers (not temporary).
    std::shared_ptr<MemoryCommandBarControl> addBuiltIn(std::u16string caption);

private:
    friend class MemoryCommandBarControl;
    friend class MemoryCommandBarControls;
    void notify();

    std::u16string name_;
    ListenerSlot listener_;
    std::vector<std::shared_ptr<MemoryCommandBarControl>> controls_;
};

class MemoryCommandBars final : public CommandBars {
public:
    explicit MemoryCommandBars(ListenerSlot listener) : listener_(std::move(listener)) {}
    std::int32_t Count() override { return static_cast<std::int32_t>(bars_.size()); }
    std::shared_ptr<CommandBar> Item(std::u16string_view name) override;

    std::shared_ptr<MemoryCommandBar> addBar(std::u16string name);
    std::shared_ptr<MemoryCommandBar> bar(std::u16string_view name) const;

private:
    ListenerSlot listener_;
    std::vector<std::shared_ptr<MemoryCommandBar>> bars_;
};

class MemoryEvents final : public Events {
public:
    // The return type is written with vbide:: because inside this class the plain name means the
    // method.
    std::shared_ptr<vbide::CommandBarEvents> CommandBarEvents(const std::shared_ptr<CommandBarControl>& control) override;
};

class MemoryAddIn final : public AddIn {
public:
    MemoryAddIn(std::u16string progId, std::u16string description)
        : progId_(std::move(progId)), description_(std::move(description)) {}
    std::u16string ProgId() override { return progId_; }
    std::u16string Description() override { return description_; }
    // Just reports the flag, which starts false; setConnected() is what changes it.
    bool Connect() override { return connected_; }
    void setConnected(bool connected) { connected_ = connected; }

private:
    std::u16string progId_;
    std::u16string description_;
    bool connected_ = false;
};

class MemoryToolWindow final : public Window {
public:
    MemoryToolWindow(std::u16string caption, std::u16string guidPosition, std::u16string progId,
                     std::shared_ptr<vb::Dispatch> document, ListenerSlot listener);
    ~MemoryToolWindow() override;

    std::u16string Caption() override { return caption_; }
    bool Visible() override { return visible_; }
    void Visible(bool visible) override;

    const std::u16string& guidPosition() const { return guidPosition_; }
    const std::u16string& progId() const { return progId_; }
    const std::shared_ptr<vb::Dispatch>& document() const { return document_; }
    // The user closed or reopened the dock: the editor keeps the model in step.
    void setVisibleFromHost(bool visible) { visible_ = visible; }

private:
    std::u16string caption_;
    std::u16string guidPosition_;
    std::u16string progId_;
    std::shared_ptr<vb::Dispatch> document_;
    ListenerSlot listener_;
    bool visible_ = false;
};

class MemoryWindows final : public Windows {
public:
    using DocumentFactory = std::function<std::shared_ptr<vb::Dispatch>(std::u16string_view progId)>;

    explicit MemoryWindows(ListenerSlot listener) : listener_(std::move(listener)) {}
    std::shared_ptr<Window> CreateToolWindow(const std::shared_ptr<AddIn>& addInInst, std::u16string_view progId,
                                             std::u16string_view caption, std::u16string_view guidPosition,
                                             std::shared_ptr<vb::Dispatch>& docObj) override;

    // Until this is called factory_ is empty, and calling an empty std::function throws
    // std::bad_function_call.
    void setDocumentFactory(DocumentFactory factory) { factory_ = std::move(factory); }
    // The tool windows somebody still holds.
    std::vector<std::shared_ptr<MemoryToolWindow>> toolWindows() const;

private:
    ListenerSlot listener_;
    DocumentFactory factory_;
    // Weak, so the list keeps no window alive: when the last shared pointer elsewhere goes, the
    // window is destroyed and its entry expires.
    std::vector<std::weak_ptr<MemoryToolWindow>> windows_;
};

}  // namespace vbide
