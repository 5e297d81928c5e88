/*
 * Holds the add-in's two shared references and passes each hit to the calling thread's own
 * document, inside a trap that reports errors under this module's name.
 */
#include "mdl_ErgebnisAnzeige.h"

#include "error_report.h"

#include <array>

namespace mdl_VBAZettelwart {
std::shared_ptr<vbide::VBE> objVBE;
thread_local std::shared_ptr<vb::Dispatch> objAddInDoc;
}

namespace mdl_ErgebnisAnzeige {

namespace {
// Worked out when compiled: the forwarder runs once for every hit.
constexpr vb::Where kWhere{u"Modul mdl_ErgebnisAnzeige", u"ErgebnisAnzeige"};
constexpr std::u16string_view kMember = u"ErgebnisAnzeigeAddIn";
}  // namespace

void ErgebnisAnzeige(std::u16string& strNameVBC, std::u16string& strProcName, std::u16string& strToDo,
                     std::int32_t& lngZeile) {
    vb::trap(kWhere, [&] {
        // Pointers to the caller's variables, in the parameter order of ErgebnisAnzeigeAddIn:
        // component, procedure, text, line.
        std::array<vb::ArgRef, 4> args{&strNameVBC, &strProcName, &strToDo, &lngZeile};
        vb::callByName(mdl_VBAZettelwart::objAddInDoc, kMember, args);
    });
}

}  // namespace mdl_ErgebnisAnzeige
