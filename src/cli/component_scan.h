#pragma once
// The add-in's search over one component, once for each marker word, with
// the column of every hit: the results document's four arguments carry no
// column, so the scan watches the code module's own text search.

#include "dispatch.h"
#include "result_list.h"
#include "results_document.h"
#include "vbide.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace cli {

struct FoundHit {
    // The hit's row as the search reports it: Prozedur as ProcOfLine gave
    // it, empty in the declarations section; not counted, tag 0.
    results::ResultRow row;
    std::int32_t line = 0;
    std::int32_t column = 0;
    std::size_t marker = 0;  // index of the word that matched
};

// Set as objAddInDoc of the thread that searches; FindToDos reports into it.
class ComponentScanDocument final : public vb::Dispatch, public results::ResultsDocumentMembers {
public:
    void invoke(std::u16string_view member, std::span<vb::ArgRef> args) override;
    void OberflächeZurücksetzen() override {}
    void ErgebnisAnzeigeAddIn(std::u16string& strNameVBC, std::u16string& strProcName, std::u16string& strToDo,
                              std::int32_t& lngZeile) override;

    // Every hit of `component` for each of `words` (each searched exactly as
    // the stored word would be), in line order, then column, then word.
    // Without `columns` (one word, an output without them) the column stays 0.
    // The hits stay the document's until its next scan, which writes them
    // into the room they had: what is moved out of them is gone then.
    std::span<FoundHit> scan(const std::shared_ptr<vbide::VBComponent>& component,
                               const std::vector<std::u16string>& words, bool columns = true);

private:
    class WatchedModule;
    class WatchedComponent;

    std::vector<FoundHit> found_;  // the first count_ are this scan's
    std::size_t count_ = 0;
    std::size_t marker_ = 0;
    std::shared_ptr<WatchedModule> watched_;
};

}  // namespace cli
