#include "search_ahead.h"

#include "addin_references.h"
#include "kept_reports.h"
#include "mdl_FindeToDos.h"
#include "memory_model.h"
#include "project_stream.h"
#include "results_document.h"
#include "run_counters.h"

#include <algorithm>
#include <chrono>

namespace results {

namespace {

enum SlotState : int {
    kOpen,       // nobody has taken it yet
    kSearching,  // a worker searches it
    kDone,       // a worker has searched it
    kWalkTakes,  // the walk searches it itself
};

// A worker's results document: the rows of one component, made ready for the list.
class HitCollector final : public vb::Dispatch, public ResultsDocumentMembers {
public:
    void invoke(std::u16string_view member, std::span<vb::ArgRef> args) override {
        invokeResultsDocument(*this, member, args);
    }
    void OberflächeZurücksetzen() override { rows.clear(); }
    // The search makes these afresh for every hit and does not read them
    // back. "Deklaration" is filled in here, as counting the row would.
    void ErgebnisAnzeigeAddIn(std::u16string& strNameVBC, std::u16string& strProcName, std::u16string& strToDo,
                              std::int32_t& lngZeile) override {
        if (strProcName.empty()) strProcName = kDeklaration;
        ofTheComponent = ofTheComponent && strNameVBC == *component;
        rows.push_back(rowOfHit(std::move(strNameVBC), std::move(strProcName), std::move(strToDo), lngZeile));
    }
    void start(const std::u16string& name) {
        rows.clear();
        component = &name;
        ofTheComponent = true;
    }

    std::vector<ResultRow> rows;
    const std::u16string* component = nullptr;  // the name of the component searched
    bool ofTheComponent = true;                 // every row's module is that name
};

// The same lines over the same text. Narrow text never changes once read
// and each text gets its line bounds once, when it is read; an edit makes
// new text. The copy keeps the text alive, so the same address is the same
// text with the same lines.
bool sameText(const vbide::LineBuffer& live, const vbide::LineBuffer& copy) {
    if (live.isNarrow() != copy.isNarrow() || live.count() != copy.count() || live.size() != copy.size()) return false;
    if (live.isNarrow()) return live.narrow().data() == copy.narrow().data();
    if (live.wide() != copy.wide()) return false;
    for (std::int32_t line = 1; line <= live.count(); ++line) {
        if (live.lineStart(line) != copy.lineStart(line) || live.lineEnd(line) != copy.lineEnd(line)) return false;
    }
    return true;
}

// How long the walk waits for a worker that is searching its component
// before it searches the component itself: about twice what the search of
// that much text takes (a kilobyte in about two microseconds), far shorter
// than a worker the system has put aside for a while.
std::chrono::nanoseconds longestWaitFor(const vbide::LineBuffer& text) {
    return std::chrono::microseconds(50) + std::chrono::nanoseconds(4) * text.size();
}

// A short wait in a spin: giving the core away instead could keep the UI
// thread off it for a whole time slice on a busy machine.
void spinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace

struct SearchAhead::Slot {
    // Set before the workers start, then only read.
    std::u16string name;
    vbide::vbext_ComponentType type{};
    std::shared_ptr<const vbide::LineBuffer> text;
    // Set by the worker that searched it, before the state says so.
    std::vector<ResultRow> rows;
    bool ofItsName = false;  // every row's module is `name`
    bool usable = false;
    std::atomic<int> state{kOpen};
};

SearchAhead::SearchAhead(const std::vector<std::shared_ptr<vbide::VBComponent>>& components, std::size_t first,
                         SuchoptionenTyp options, unsigned workers, TextCopies& copies)
    : slots_(new Slot[components.size()]), count_(components.size()), options_(std::move(options)), next_(first + 1) {
    // The walk searches the first itself while the workers start.
    if (first + 1 >= count_) workers = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        Slot& slot = slots_[i];
        slot.state.store(kWalkTakes, std::memory_order_relaxed);
        if (workers == 0 || i <= first) continue;
        try {
            auto* component = dynamic_cast<vbide::MemoryVBComponent*>(components[i].get());
            const auto module = component ? component->memoryModule() : nullptr;
            if (!module) continue;
            slot.name = component->Name();
            slot.type = component->Type();
            const auto& kept = i < copies.byIndex_.size() ? copies.byIndex_[i] : nullptr;
            slot.text = kept && sameText(module->buffer(), *kept)
                            ? kept
                            : std::make_shared<const vbide::LineBuffer>(module->buffer());
            slot.state.store(kOpen, std::memory_order_relaxed);
        } catch (...) {
            slot.text.reset();  // the walk searches it
        }
    }
    if (workers > 0) {
        copies.byIndex_.resize(count_);
        for (std::size_t i = first + 1; i < count_; ++i) copies.byIndex_[i] = slots_[i].text;
    }
    try {
        for (unsigned w = 0; w < workers; ++w) threads_.emplace_back([this] { work(); });
    } catch (...) {
        // Fewer workers, or none: the walk searches what they leave.
    }
}

SearchAhead::~SearchAhead() {
    cancel();
    waitUntilSearched();
}

void SearchAhead::waitUntilSearched() {
    for (auto& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
}

bool SearchAhead::searchesWith(const SuchoptionenTyp& options) const {
    return options.CaseSensitiv == options_.CaseSensitiv && options.ToDoSuchwort == options_.ToDoSuchwort;
}

unsigned SearchAhead::workersForThisMachine() {
    constexpr unsigned kMostWorkers = 15;
    return std::min(vbide::usableCores() - 1, kMostWorkers);
}

void SearchAhead::work() {
    // This thread's own options and results document: the search reads both.
    std::shared_ptr<HitCollector> collector;
    try {
        Suchoptionen = options_;
        collector = std::make_shared<HitCollector>();
    } catch (...) {
        return;  // the walk searches what this worker would have
    }
    mdl_VBAZettelwart::objAddInDoc = collector;
    while (!cancelled_.load(std::memory_order_relaxed)) {
        const std::size_t index = next_.fetch_add(1, std::memory_order_relaxed);
        if (index >= count_) break;
        Slot& slot = slots_[index];
        int open = kOpen;
        if (!slot.state.compare_exchange_strong(open, kSearching, std::memory_order_acq_rel)) continue;
        try {
            auto copy = std::make_shared<vbide::MemoryVBComponent>(slot.name, slot.type);
            copy->setCode(*slot.text);
            collector->start(slot.name);
            vb::KeptReports kept;
            mdl_FindeToDos::FindToDos(copy);
            // With a report on the way the walk searches it again and shows
            // the reports itself, among its rows as they come.
            slot.usable = kept.take().empty();
            slot.ofItsName = collector->ofTheComponent;
            slot.rows = std::move(collector->rows);
        } catch (...) {
            slot.usable = false;
        }
        slot.state.store(kDone, std::memory_order_release);
    }
    mdl_VBAZettelwart::objAddInDoc.reset();
}

std::optional<std::vector<ResultRow>> SearchAhead::take(std::size_t index, vbide::VBComponent& component,
                                                        const SuchoptionenTyp& now) {
    if (index >= count_) return std::nullopt;
    Slot& slot = slots_[index];
    int state = kOpen;
    if (slot.state.compare_exchange_strong(state, kWalkTakes, std::memory_order_acq_rel)) return std::nullopt;
    // Only a slot handed out has text.
    const auto giveUp = state == kSearching ? std::chrono::steady_clock::now() + longestWaitFor(*slot.text)
                                            : std::chrono::steady_clock::time_point();
    while (state == kSearching) {
        // The worker's rows, should they still come, are never read.
        if (std::chrono::steady_clock::now() > giveUp) return std::nullopt;
        spinPause();
        state = slot.state.load(std::memory_order_acquire);
    }
    if (state != kDone || !slot.usable || !searchesWith(now)) return std::nullopt;
    auto* live = dynamic_cast<vbide::MemoryVBComponent*>(&component);
    const auto module = live ? live->memoryModule() : nullptr;
    if (!module || live->Name() != slot.name || !sameText(module->buffer(), *slot.text)) return std::nullopt;
    return std::move(slot.rows);
}

const std::u16string* SearchAhead::moduleOfEveryRow(std::size_t index) const {
    if (index >= count_) return nullptr;
    const Slot& slot = slots_[index];
    return slot.ofItsName ? &slot.name : nullptr;
}

}  // namespace results
