#pragma once
// A run's components searched ahead on worker threads while the run walks
// them one after the other on the UI thread.
//
// Each worker searches a private copy of a component's text, taken on the
// UI thread when the run starts, with the search options of that moment,
// into its own results document; no worker touches a live component. The
// walk takes a component's rows only while they are still what its own
// search would find: same name, same text, same options, no error report
// on the way. Otherwise (or when no worker has got to it yet) the walk
// searches that component itself, as it always has.

#include "Suchoptionen.h"
#include "line_buffer.h"
#include "result_list.h"
#include "vbide.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace results {

// The copies of the components' texts a run searched ahead over; the next
// run takes a copy again where its component's text is still the same.
class TextCopies {
private:
    friend class SearchAhead;
    std::vector<std::shared_ptr<const vbide::LineBuffer>> byIndex_;  // by the components' order
};

class SearchAhead {
public:
    // Copies the text of the in-memory model's components from `first` on
    // (or takes the copy in `copies` where the text is the same, and leaves
    // this run's there) and starts `workers` threads (none: the walk
    // searches everything itself).
    SearchAhead(const std::vector<std::shared_ptr<vbide::VBComponent>>& components, std::size_t first,
                SuchoptionenTyp options, unsigned workers, TextCopies& copies);
    // Cancels and waits for the components being searched (one each at most).
    ~SearchAhead();
    SearchAhead(const SearchAhead&) = delete;
    SearchAhead& operator=(const SearchAhead&) = delete;

    // The workers start no further component; does not wait.
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    // Waits until the workers have searched every component (a run never
    // waits for all of them; tests do).
    void waitUntilSearched();

    // On the UI thread, in the walk's order: the rows of component `index`
    // (the same object as given), found ahead and still valid for it under
    // `now`, "Deklaration" filled in; nothing when the caller must search it
    // itself. Waits only for a component a worker is searching at this moment.
    std::optional<std::vector<ResultRow>> take(std::size_t index, vbide::VBComponent& component,
                                               const SuchoptionenTyp& now);
    // After `take` gave the rows of component `index`: its name when that
    // is every row's module (valid while this object lives), else null.
    const std::u16string* moduleOfEveryRow(std::size_t index) const;

    // Whether the workers search with these options.
    bool searchesWith(const SuchoptionenTyp& options) const;

    // Worker threads for a run on this machine: one core stays the UI's.
    static unsigned workersForThisMachine();

private:
    struct Slot;
    void work();
    void search(Slot& slot);

    std::unique_ptr<Slot[]> slots_;
    std::size_t count_ = 0;
    const SuchoptionenTyp options_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> cancelled_{false};
    std::vector<std::thread> threads_;
};

}  // namespace results
