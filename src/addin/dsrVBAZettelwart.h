/*
 * Declares the object that links the editor's connection interface to the add-in's own procedures.
 * The interface overrides pass their arguments straight to the AddinInstance_ methods, which do
 * the work. In between, the object holds the two buttons and their event sources, and a click on
 * either button arrives at the matching _Click method.
 */
#pragma once
// The connection object the editor loads: places the two menu entries and
// creates the results tool window on connection, removes them again on
// disconnection.

#include "dispatch.h"
#include "vbide.h"

#include <memory>

class dsrVBAZettelwart final : public vb::Dispatch, public vbide::AddInConnection {
public:
    void OnConnection(const std::shared_ptr<vbide::VBE>& application, vbide::ext_ConnectMode connectMode,
                      const std::shared_ptr<vbide::AddIn>& addInInst, std::vector<std::u16string>& custom) override {
        AddinInstance_OnConnection(application, connectMode, addInInst, custom);
    }
    void OnDisconnection(vbide::ext_DisconnectMode removeMode, std::vector<std::u16string>& custom) override {
        AddinInstance_OnDisconnection(removeMode, custom);
    }
    // Required by the Dispatch base; the implementation raises "not supported" for each call.
    void invoke(std::u16string_view member, std::span<vb::ArgRef> args) override;

    void AddinInstance_OnConnection(const std::shared_ptr<vbide::VBE>& application, vbide::ext_ConnectMode connectMode,
                                    const std::shared_ptr<vbide::AddIn>& addInInst,
                                    std::vector<std::u16string>& custom);
    void AddinInstance_OnDisconnection(vbide::ext_DisconnectMode removeMode, std::vector<std::u16string>& custom);
    // Called through the hook that the MenuHandler setter installs. Neither flag is changed, so
    // the event source gets both back as it passed them.
    void MenuHandler_Click(const std::shared_ptr<vbide::CommandBarControl>& CommandBarControl, bool& handled,
                           bool& CancelDefault);
    void KontMenuHandler_Click(const std::shared_ptr<vbide::CommandBarControl>& CommandBarControl, bool& handled,
                               bool& CancelDefault);

    // The event sources; setting one hooks its click to the handler.
    const std::shared_ptr<vbide::CommandBarEvents>& MenuHandler() const { return menuHandler_; }
    void MenuHandler(std::shared_ptr<vbide::CommandBarEvents> source);
    const std::shared_ptr<vbide::CommandBarEvents>& KontMenuHandler() const { return kontMenuHandler_; }
    void KontMenuHandler(std::shared_ptr<vbide::CommandBarEvents> source);

private:
    // Kept from connection to disconnection, since the buttons are deleted through these
    // references. AddToCommandBar may hand back null, so they can be empty even after a
    // connection.
    std::shared_ptr<vbide::CommandBarControl> MenuControl;
    std::shared_ptr<vbide::CommandBarControl> KontMenuControl;
    // Held here so that the sources, and the click handlers hooked to them, stay alive until they
    // are replaced or this object ends.
    std::shared_ptr<vbide::CommandBarEvents> menuHandler_;
    std::shared_ptr<vbide::CommandBarEvents> kontMenuHandler_;
};
