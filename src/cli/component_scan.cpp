/*
 * Runs the add-in's search over a component once for each word and gathers the hits that the
 * search reports back through ErgebnisAnzeigeAddIn. Where columns are needed, scan passes a
 * wrapped component whose module notes the start column of the latest match, and the report that
 * follows picks it up. The current word's index, the watched module and the hit count are members
 * because the search calls back in the middle of scan.
 */
#include "component_scan.h"

#include "Suchoptionen.h"
#include "mdl_FindeToDos.h"
#include "run_counters.h"

#include <algorithm>

namespace cli {

// Forwards everything; remembers where the last successful search matched.
class ComponentScanDocument::WatchedModule final : public vbide::CodeModule {
public:
    explicit WatchedModule(std::shared_ptr<vbide::CodeModule> inner) : inner_(std::move(inner)) {}

    std::int32_t lastColumn() const { return lastColumn_; }

    std::int32_t CountOfLines() override { return inner_->CountOfLines(); }
    std::u16string Lines(std::int32_t startLine, std::int32_t count) override {
        return inner_->Lines(startLine, count);
    }
    bool Find(std::u16string_view target, std::int32_t& startLine, std::int32_t& startColumn,
              std::int32_t& endLine, std::int32_t& endColumn, bool wholeWord, bool matchCase,
              bool patternSearch) override {
        const bool found =
            inner_->Find(target, startLine, startColumn, endLine, endColumn, wholeWord, matchCase, patternSearch);
        // Find hands the match's position back in its reference arguments; a miss leaves the
        // column of the last match standing.
        if (found) lastColumn_ = startColumn;
        return found;
    }
    std::u16string ProcOfLine(std::int32_t line, vbide::vbext_ProcKind& procKind) override {
        return inner_->ProcOfLine(line, procKind);
    }
    std::shared_ptr<vbide::CodePane> CodePane() override { return inner_->CodePane(); }
    std::shared_ptr<vbide::VBComponent> Parent() override { return inner_->Parent(); }
    void InsertLines(std::int32_t line, std::u16string_view code) override { inner_->InsertLines(line, code); }
    void DeleteLines(std::int32_t startLine, std::int32_t count) override { inner_->DeleteLines(startLine, count); }
    void ReplaceLine(std::int32_t line, std::u16string_view code) override { inner_->ReplaceLine(line, code); }

private:
    std::shared_ptr<vbide::CodeModule> inner_;
    std::int32_t lastColumn_ = 0;
};

class ComponentScanDocument::WatchedComponent final : public vbide::VBComponent {
public:
    WatchedComponent(std::shared_ptr<vbide::VBComponent> inner, std::shared_ptr<WatchedModule> module)
        : inner_(std::move(inner)), module_(std::move(module)) {}

    std::u16string Name() override { return inner_->Name(); }
    vbide::vbext_ComponentType Type() override { return inner_->Type(); }
    // The search has to get its module from here: the inner component would hand out its own,
    // whose Find goes unwatched.
    std::shared_ptr<vbide::CodeModule> CodeModule() override { return module_; }

private:
    std::shared_ptr<vbide::VBComponent> inner_;
    std::shared_ptr<WatchedModule> module_;
};

void ComponentScanDocument::invoke(std::u16string_view member, std::span<vb::ArgRef> args) {
    results::invokeResultsDocument(*this, member, args);
}

void ComponentScanDocument::ErgebnisAnzeigeAddIn(std::u16string& strNameVBC, std::u16string& strProcName,
                                                 std::u16string& strToDo, std::int32_t& lngZeile) {
    // Copied into room kept from hit to hit: the search's own texts are let
    // go of at once, and their room is the next hit's.
    if (count_ == found_.size()) found_.emplace_back();
    // Taken only after the vector may have grown, as growth moves the hits.
    FoundHit& hit = found_[count_++];
    results::assignRowOfHit(hit.row, strNameVBC, strProcName, strToDo, lngZeile);
    hit.line = lngZeile;
    hit.column = watched_ ? watched_->lastColumn() : 0;
    hit.marker = marker_;
}

std::span<FoundHit> ComponentScanDocument::scan(const std::shared_ptr<vbide::VBComponent>& component,
                                                  const std::vector<std::u16string>& words, bool columns) {
    count_ = 0;
    std::shared_ptr<vbide::VBComponent> searched = component;
    // Several words need the columns for sorting even when the caller wants none. A component
    // without a module is passed on unwrapped, and its hits would get column 0.
    if (component && (columns || words.size() > 1)) {
        if (auto module = component->CodeModule()) {
            watched_ = std::make_shared<WatchedModule>(std::move(module));
            searched = std::make_shared<WatchedComponent>(component, watched_);
        }
    }
    // The loop counts in the member so that ErgebnisAnzeigeAddIn can mark a hit with its word;
    // without words nothing is searched and the span is empty.
    for (marker_ = 0; marker_ < words.size(); ++marker_) {
        Suchoptionen.ToDoSuchwort = words[marker_];
        mdl_FindeToDos::FindToDos(searched);
    }
    // Otherwise a later scan without columns would report this one's last column.
    watched_.reset();
    const std::span<FoundHit> found(found_.data(), count_);
    if (words.size() > 1) {
        // Hits arrive word by word: 4:1 and 9:3 for the first word, then 4:20 and 7:2 for the
        // second, become 4:1, 4:20, 7:2, 9:3. Being stable, the sort leaves hits at the same place
        // in word order.
        std::stable_sort(found.begin(), found.end(), [](const FoundHit& a, const FoundHit& b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
    }
    return found;
}

}  // namespace cli
