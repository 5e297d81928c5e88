/*
 * Passes calls by member name to a shared dispatcher and records reported hits in this object's
 * own list and counters.
 */
#include "headless_results_document.h"

#include "error_report.h"

namespace results {

void HeadlessResultsDocument::invoke(std::u16string_view member, std::span<vb::ArgRef> args) {
    invokeResultsDocument(*this, member, args);
}

void HeadlessResultsDocument::ErgebnisAnzeigeAddIn(std::u16string& strNameVBC, std::u16string& strProcName,
                                                   std::u16string& strToDo, std::int32_t& lngZeile) {
    // The names identify this member to vb::trap, which receives the work as a callback.
    vb::trap({u"Benutzerdokument docAddIn", u"ErgebnisAnzeigeAddIn"},
             [&] { countAndAddHit(counters, list, strNameVBC, strProcName, strToDo, lngZeile); });
}

}  // namespace results
