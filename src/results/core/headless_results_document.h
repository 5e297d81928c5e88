#pragma once
// A results document without a window, reached by member name like the
// tool window's: it keeps rows and counters for scans that run headless.

#include "dispatch.h"
#include "results_document.h"
#include "result_list.h"
#include "run_counters.h"

namespace results {

class HeadlessResultsDocument final : public vb::Dispatch, public ResultsDocumentMembers {
public:
    void invoke(std::u16string_view member, std::span<vb::ArgRef> args) override;

    void OberflächeZurücksetzen() override { list.clear(); }
    void ErgebnisAnzeigeAddIn(std::u16string& strNameVBC, std::u16string& strProcName, std::u16string& strToDo,
                              std::int32_t& lngZeile) override;

    ResultList list;
    RunCounters counters;
};

}  // namespace results
