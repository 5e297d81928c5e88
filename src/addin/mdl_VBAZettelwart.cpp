/*
 * Holds the add-in's shared objects and steers the tool window through its life. The connection
 * code sets objVBE and objAddIn first; LoadAddIn then fills objAddInWindow and objAddInDoc,
 * ShowAddIn and HideAddIn work on them, and UnloadAddIn clears them.
 */
#include "mdl_VBAZettelwart.h"

#include "error_report.h"
#include "object_ref.h"

namespace mdl_VBAZettelwart {

std::shared_ptr<vbide::AddIn> objAddIn;
std::shared_ptr<vbide::Window> objAddInWindow;

namespace {
constexpr std::u16string_view kModul = u"Modul mdl_VBAZettelwart";
constexpr std::int32_t kFaceId = 183;
}  // namespace

std::shared_ptr<vbide::CommandBarControl> AddToCommandBar(std::u16string_view strBarName,
                                                          std::u16string_view strCaption) {
    std::shared_ptr<vbide::CommandBarControl> result;
    vb::trap({kModul, u"AddToCommandBar"}, [&] {
        const auto bar = vb::deref(vb::deref(objVBE).CommandBars()).Item(strBarName);
        if (!bar) return;
        const auto controls = bar->Controls();
        for (const auto& control : vb::deref(controls).Enumerate()) {
            // Without this, an entry already on the bar would stand beside the new button under
            // the same caption.
            if (vb::deref(control).Caption() == strCaption) vb::deref(controls->Item(strCaption)).Delete();
        }
        // The last argument marks the button as temporary, which in Office command bars means it
        // is not kept after the host closes.
        auto created = controls->Add(vbide::MsoControlType::msoControlButton, std::nullopt, std::nullopt,
                                    std::nullopt, true);
        auto& button = dynamic_cast<vbide::CommandBarButton&>(vb::deref(created));
        button.Caption(strCaption);
        button.FaceId(kFaceId);
        button.BeginGroup(true);
        // Handed over only as the last step, so a failure while setting up the button leaves the
        // result null.
        result = std::move(created);
    });
    return result;
}

void LoadAddIn() {
    vb::trap({kModul, u"LoadAddIn"}, [&] {
        std::shared_ptr<vb::Dispatch> document;
        auto window = vb::deref(vb::deref(objVBE).Windows())
                          .CreateToolWindow(objAddIn, kDokumentProgId, kFensterTitel, kPositionsGuid, document);
        // Both globals are set only after CreateToolWindow has returned, so an error in it leaves
        // them as they were.
        objAddInWindow = std::move(window);
        objAddInDoc = std::move(document);
    });
}

void ShowAddIn() {
    vb::trap({kModul, u"ShowAddIn"}, [&] {
        // Resets the document before the window appears; if that throws, the window's visibility
        // is left unchanged.
        vb::callByName(objAddInDoc, u"OberflächeZurücksetzen");
        vb::deref(objAddInWindow).Visible(true);
    });
}

void HideAddIn() {
    vb::trap({kModul, u"HideAddIn"}, [&] { vb::deref(objAddInWindow).Visible(false); });
}

void UnloadAddIn() {
    vb::trap({kModul, u"UnloadAddIn"}, [&] {
        objAddInDoc.reset();
        objAddInWindow.reset();
    });
}

}  // namespace mdl_VBAZettelwart
