/*
 * Connects the add-in to the editor and takes it down again. On connection it stores the editor
 * and add-in objects in mdl_VBAZettelwart, puts one button on the "Add-Ins" bar and one on the
 * "Code Window" bar, hooks their clicks and then creates the tool window. Both clicks lead to
 * ShowAddIn. Disconnection deletes the buttons, then hides the window and releases it.
 */
#include "dsrVBAZettelwart.h"

#include "error_report.h"
#include "mdl_VBAZettelwart.h"
#include "object_ref.h"

namespace {
constexpr std::u16string_view kDesigner = u"Designer dsrVBAZettelwart";
constexpr std::u16string_view kMenüTitel = u"&KX VBA-Zettelwart";
}  // namespace

// Offers no members for calls by name, so whatever name is asked for raises the error.
void dsrVBAZettelwart::invoke(std::u16string_view, std::span<vb::ArgRef>) {
    vb::raise(vb::err::NichtUnterstützt);
}

// Replaces the source held so far; null only drops it and hooks nothing. The handler captures this
// object by plain pointer, so it must not be called once the object is gone.
void dsrVBAZettelwart::MenuHandler(std::shared_ptr<vbide::CommandBarEvents> source) {
    menuHandler_ = std::move(source);
    if (menuHandler_) {
        menuHandler_->setClickHandler([this](const auto& control, bool& handled, bool& cancel) {
            MenuHandler_Click(control, handled, cancel);
        });
    }
}

void dsrVBAZettelwart::KontMenuHandler(std::shared_ptr<vbide::CommandBarEvents> source) {
    kontMenuHandler_ = std::move(source);
    if (kontMenuHandler_) {
        kontMenuHandler_->setClickHandler([this](const auto& control, bool& handled, bool& cancel) {
            KontMenuHandler_Click(control, handled, cancel);
        });
    }
}

void dsrVBAZettelwart::AddinInstance_OnConnection(const std::shared_ptr<vbide::VBE>& application,
                                                  vbide::ext_ConnectMode, const std::shared_ptr<vbide::AddIn>& addInInst,
                                                  std::vector<std::u16string>&) {
    vb::trap({kDesigner, u"AddinInstance_OnConnection"}, [&] {
        // Has to come first: AddToCommandBar and LoadAddIn both read objVBE, and LoadAddIn also
        // passes objAddIn on.
        mdl_VBAZettelwart::objVBE = application;
        mdl_VBAZettelwart::objAddIn = addInInst;
        MenuControl = mdl_VBAZettelwart::AddToCommandBar(u"Add-Ins", kMenüTitel);
        MenuHandler(vb::deref(vb::deref(mdl_VBAZettelwart::objVBE).Events()).CommandBarEvents(MenuControl));
        KontMenuControl = mdl_VBAZettelwart::AddToCommandBar(u"Code Window", kMenüTitel);
        KontMenuHandler(vb::deref(vb::deref(mdl_VBAZettelwart::objVBE).Events()).CommandBarEvents(KontMenuControl));
        mdl_VBAZettelwart::LoadAddIn();
    });
}

void dsrVBAZettelwart::AddinInstance_OnDisconnection(vbide::ext_DisconnectMode, std::vector<std::u16string>&) {
    vb::trap({kDesigner, u"AddinInstance_OnDisconnection"}, [&] {
        vb::deref(MenuControl).Delete();
        vb::deref(KontMenuControl).Delete();
        // Hiding comes before unloading because UnloadAddIn drops the window reference that
        // HideAddIn needs.
        mdl_VBAZettelwart::HideAddIn();
        mdl_VBAZettelwart::UnloadAddIn();
    });
}

void dsrVBAZettelwart::MenuHandler_Click(const std::shared_ptr<vbide::CommandBarControl>&, bool&, bool&) {
    vb::trap({kDesigner, u"MenuHandler_Click"}, [&] { mdl_VBAZettelwart::ShowAddIn(); });
}

void dsrVBAZettelwart::KontMenuHandler_Click(const std::shared_ptr<vbide::CommandBarControl>&, bool&, bool&) {
    vb::trap({kDesigner, u"KontMenuHandler_Click"}, [&] { mdl_VBAZettelwart::ShowAddIn(); });
}
