/*
 * Implements command bars, their controls, click events and tool windows as plain objects in
 * memory. Changes to a bar or window are passed to a listener, looked up through a slot at the
 * time of the call. Bars own their controls, controls refer back weakly, and event sources and
 * tool windows are held weakly too, so they last as long as their user keeps them. A click runs
 * from the control through its live event sources to their handlers.
 */
#include "memory_extensibility.h"

#include "vb_error.h"

#include <algorithm>

namespace vbide {

// --- events ---

void MemoryCommandBarEvents::fire(const std::shared_ptr<CommandBarControl>& control, bool& handled,
                                  bool& cancelDefault) {
    if (handler_) handler_(control, handled, cancelDefault);
}

std::shared_ptr<vbide::CommandBarEvents> MemoryEvents::CommandBarEvents(
    const std::shared_ptr<CommandBarControl>& control) {
    if (!control) vb::raise(vb::err::ObjektErforderlich);
    // Event sources attach to the in-memory control class only; another implementation of the
    // interface raises a type mismatch.
    auto memory = std::dynamic_pointer_cast<MemoryCommandBarControl>(control);
    if (!memory) vb::raise(vb::err::TypenUnverträglich);
    auto source = std::make_shared<MemoryCommandBarEvents>();
    // The control keeps a weak reference, so the caller must hold the returned source or its
    // handler stops being called.
    memory->addEventSource(source);
    return source;
}

// --- controls ---

MemoryCommandBarControl::MemoryCommandBarControl(std::weak_ptr<MemoryCommandBar> bar, MsoControlType type,
                                                 bool temporary)
    : bar_(std::move(bar)), type_(type), temporary_(temporary) {}

// A deleted control may still be held by callers; its properties and a second Delete then raise.
void MemoryCommandBarControl::requireAlive() const {
    if (deleted_) vb::raise(vb::err::UngültigerProzeduraufruf);
}

void MemoryCommandBarControl::changed() {
    // A control can outlive its bar; then there is nobody to notify.
    if (auto bar = bar_.lock()) bar->notify();
}

std::u16string MemoryCommandBarControl::Caption() {
    requireAlive();
    return caption_;
}

void MemoryCommandBarControl::Caption(std::u16string_view caption) {
    requireAlive();
    caption_ = caption;
    changed();
}

bool MemoryCommandBarControl::BeginGroup() {
    requireAlive();
    return beginGroup_;
}

void MemoryCommandBarControl::BeginGroup(bool beginGroup) {
    requireAlive();
    beginGroup_ = beginGroup;
    changed();
}

MsoControlType MemoryCommandBarControl::Type() {
    requireAlive();
    return type_;
}

bool MemoryCommandBarControl::Temporary() {
    requireAlive();
    return temporary_;
}

std::int32_t MemoryCommandBarControl::FaceId() {
    requireAlive();
    return faceId_;
}

void MemoryCommandBarControl::FaceId(std::int32_t faceId) {
    requireAlive();
    faceId_ = faceId;
    changed();
}

void MemoryCommandBarControl::Delete() {
    requireAlive();
    deleted_ = true;
    if (auto bar = bar_.lock()) {
        auto& controls = bar->controls_;
        // shared_from_this keeps the control alive through the erase, even if the list held the
        // last reference. After that the code uses the local bar and no members.
        controls.erase(std::remove(controls.begin(), controls.end(), shared_from_this()), controls.end());
        bar->notify();
    }
}

void MemoryCommandBarControl::addEventSource(const std::shared_ptr<MemoryCommandBarEvents>& source) {
    sources_.push_back(source);
}

void MemoryCommandBarControl::click() {
    // Unlike the properties, a click on a deleted control is ignored without an error.
    if (deleted_) return;
    // Keeps the control alive if a handler deletes it and drops the last reference.
    auto self = shared_from_this();
    bool handled = false;
    bool cancelDefault = false;
    // A copy, since a handler may connect another source during the loop and so grow sources_. A
    // source added that way first hears the next click.
    const auto sources = sources_;
    for (const auto& weak : sources) {
        if (auto source = weak.lock()) source->fire(self, handled, cancelDefault);
    }
}

// --- bars ---

class MemoryCommandBarControls final : public CommandBarControls {
public:
    explicit MemoryCommandBarControls(std::shared_ptr<MemoryCommandBar> bar) : bar_(std::move(bar)) {}

    std::int32_t Count() override { return static_cast<std::int32_t>(bar_->controls_.size()); }

    std::shared_ptr<CommandBarControl> Item(std::int32_t index) override {
        if (index < 1 || index > Count()) vb::raise(vb::err::UngültigerProzeduraufruf);
        return bar_->controls_[static_cast<std::size_t>(index - 1)];
    }

    std::shared_ptr<CommandBarControl> Item(std::u16string_view caption) override {
        for (const auto& control : bar_->controls_) {
            // Exact comparison, case included; the first of several equal captions wins.
            if (control->Caption() == caption) return control;
        }
        vb::raise(vb::err::UngültigerProzeduraufruf);
    }

    std::vector<std::shared_ptr<CommandBarControl>> Enumerate() override {
        // A copy, so the caller can delete controls while going through it.
        return {bar_->controls_.begin(), bar_->controls_.end()};
    }

    std::shared_ptr<CommandBarControl> Add(MsoControlType type, std::optional<std::int32_t> /*id*/,
                                           std::optional<std::u16string> /*parameter*/,
                                           std::optional<std::int32_t> before, bool temporary) override {
        auto control = std::make_shared<MemoryCommandBarControl>(bar_, type, temporary);
        auto& controls = bar_->controls_;
        if (before) {
            // With three controls, 1 to 4 are allowed and 4 appends. The check comes before the
            // insert, so a bad position leaves the bar unchanged.
            if (*before < 1 || *before > Count() + 1) vb::raise(vb::err::UngültigerProzeduraufruf);
            controls.insert(controls.begin() + (*before - 1), control);
        } else {
            controls.push_back(control);
        }
        bar_->notify();
        return control;
    }

private:
    std::shared_ptr<MemoryCommandBar> bar_;
};

MemoryCommandBar::MemoryCommandBar(std::u16string name, ListenerSlot listener)
    : name_(std::move(name)), listener_(std::move(listener)) {}

std::shared_ptr<CommandBarControls> MemoryCommandBar::Controls() {
    return std::make_shared<MemoryCommandBarControls>(shared_from_this());
}

std::shared_ptr<MemoryCommandBarControl> MemoryCommandBar::addBuiltIn(std::u16string caption) {
    auto control = std::make_shared<MemoryCommandBarControl>(weak_from_this(), MsoControlType::msoControlButton, false);
    // This already notifies the listener, before the control is in the list; the notify below
    // reports it in place.
    control->Caption(caption);
    controls_.push_back(control);
    notify();
    return control;
}

void MemoryCommandBar::notify() {
    if (*listener_) (*listener_)->commandBarChanged(*this);
}

// An unknown name gives null here, whereas the controls' Item raises.
std::shared_ptr<CommandBar> MemoryCommandBars::Item(std::u16string_view name) { return bar(name); }

std::shared_ptr<MemoryCommandBar> MemoryCommandBars::addBar(std::u16string name) {
    auto created = std::make_shared<MemoryCommandBar>(std::move(name), listener_);
    // Names are not checked for duplicates; bar() finds the one added first.
    bars_.push_back(created);
    return created;
}

std::shared_ptr<MemoryCommandBar> MemoryCommandBars::bar(std::u16string_view name) const {
    for (const auto& b : bars_) {
        if (b->Name() == name) return b;
    }
    return nullptr;
}

// --- tool windows ---

MemoryToolWindow::MemoryToolWindow(std::u16string caption, std::u16string guidPosition, std::u16string progId,
                                   std::shared_ptr<vb::Dispatch> document, ListenerSlot listener)
    : caption_(std::move(caption)), guidPosition_(std::move(guidPosition)), progId_(std::move(progId)),
      document_(std::move(document)), listener_(std::move(listener)) {}

MemoryToolWindow::~MemoryToolWindow() {
    // Weak references have expired by now, so toolWindows() no longer lists this window.
    if (*listener_) (*listener_)->toolWindowDestroyed(*this);
}

void MemoryToolWindow::Visible(bool visible) {
    visible_ = visible;
    if (*listener_) (*listener_)->toolWindowVisibilityChanged(*this);
}

std::shared_ptr<Window> MemoryWindows::CreateToolWindow(const std::shared_ptr<AddIn>& addInInst,
                                                        std::u16string_view progId, std::u16string_view caption,
                                                        std::u16string_view guidPosition,
                                                        std::shared_ptr<vb::Dispatch>& docObj) {
    if (!addInInst) vb::raise(vb::err::ObjektErforderlich);
    std::shared_ptr<vb::Dispatch> document = factory_ ? factory_(progId) : nullptr;
    // No factory and a factory that returns nothing end alike. docObj is still untouched at this
    // point.
    if (!document) vb::raise(vb::err::ObjekterstellungNichtMöglich);
    auto window = std::make_shared<MemoryToolWindow>(std::u16string(caption), std::u16string(guidPosition),
                                                     std::u16string(progId), document, listener_);
    // Expired entries are dropped here, so the list does not grow with windows long closed.
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [](const auto& w) { return w.expired(); }),
                   windows_.end());
    windows_.push_back(window);
    if (*listener_) (*listener_)->toolWindowCreated(*window);
    docObj = std::move(document);
    return window;
}

std::vector<std::shared_ptr<MemoryToolWindow>> MemoryWindows::toolWindows() const {
    std::vector<std::shared_ptr<MemoryToolWindow>> alive;
    for (const auto& weak : windows_) {
        if (auto w = weak.lock()) alive.push_back(w);
    }
    return alive;
}

}  // namespace vbide
