#include "headless_results_document.h"

#include "error_report.h"

namespace results {

void HeadlessResultsDocument::invoke(std::u16string_view member, std::span<vb::ArgRef> args) {
    if (member == u"OberflächeZurücksetzen") {
        vb::expectArgumentCount(args, 0);
        OberflächeZurücksetzen();
    } else if (member == u"ErgebnisAnzeigeAddIn") {
        vb::expectArgumentCount(args, 4);
        ErgebnisAnzeigeAddIn(vb::argument<std::u16string>(args, 0), vb::argument<std::u16string>(args, 1),
                             vb::argument<std::u16string>(args, 2), vb::argument<std::int32_t>(args, 3));
    } else {
        vb::raise(vb::err::NichtUnterstützt);
    }
}

void HeadlessResultsDocument::ErgebnisAnzeigeAddIn(std::u16string& strNameVBC, std::u16string& strProcName,
                                                   std::u16string& strToDo, std::int32_t& lngZeile) {
    vb::trap({u"Benutzerdokument docAddIn", u"ErgebnisAnzeigeAddIn"},
             [&] { countAndAddHit(counters, list, strNameVBC, strProcName, strToDo, lngZeile); });
}

}  // namespace results
