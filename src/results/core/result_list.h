#pragma once
// The rows of the result list, in the order of their sort column and
// direction; an added row is placed by that order, behind rows whose text
// in the sort column is equal.
//
// Rows are kept as they arrive and placed in batches: an added row waits
// until the rows are next read in order (or `place` is called), and then
// all waiting rows are sorted once and merged behind their equals. The
// order is the same as if each row had been inserted on arrival.

#include "row_store.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace results {

enum Spalte : std::int16_t { SpalteModul = 0, SpalteProzedur = 1, SpalteToDo = 2, SpalteZeile = 3 };
inline constexpr std::array<std::u16string_view, 4> kSpaltenköpfe{u"Modul", u"Prozedur", u"ToDo", u"Zeile"};

// Told about every change of the placed rows, before and after it.
class ResultListObserver {
public:
    virtual ~ResultListObserver() = default;
    virtual void rowsWaiting() {}  // a row was added and waits to be placed
    // Placing: the waiting rows first go behind the placed ones, in arrival order ...
    virtual void rowsAboutToBeAppended(std::size_t /*first*/, std::size_t /*count*/) {}
    virtual void rowsAppended() {}
    // ... then, where the order asks for it, move to their places.
    // `newPosition[p]` is where the row at position p now stands.
    virtual void aboutToReorder() {}
    virtual void reordered(std::span<const std::uint32_t> /*newPosition*/) {}
    virtual void aboutToChange() {}
    virtual void changed() {}  // cleared or re-sorted
};

class ResultList {
public:
    // Every row, placed or waiting.
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }

    // Rows in order; waiting rows are placed first.
    const ResultRow& row(std::size_t index) const;
    template <class Reading>
    class InOrder;
    class RowReading;
    class TagReading;
    using RowsInOrder = InOrder<RowReading>;
    using TagsInOrder = InOrder<TagReading>;
    RowsInOrder rows() const;
    // The same, fetching ahead also what the caller keeps for each row in
    // `perTag` (indexed by the rows' tags), which lies as scattered.
    template <class T>
    RowsInOrder rows(const std::vector<T>& perTag) const;
    // The rows' tags in order, for a walk that reads of each row its tag
    // and seldom its cells: the rows are not read, and what is fetched
    // ahead is each row's entry of `perTag`, then what `follow(context,
    // tag)` fetches for what the entry points to.
    using Follow = void (*)(const void* context, std::uint32_t tag);
    template <class T>
    TagsInOrder tags(const std::vector<T>& perTag, Follow follow, const void* context) const;

    void add(ResultRow row);
    // Adds the rows, in their order, as if each were added; they are kept
    // where they are, not moved.
    void append(std::vector<ResultRow>&& rows);
    void clear();
    // Places the waiting rows: one sort of them, one merge with the placed ones.
    void place() const;

    // The placed rows only, as an observer has been told of them.
    std::size_t placedCount() const { return order_.size(); }
    const ResultRow& placedRow(std::size_t index) const { return rows_[order_.at(index)]; }

    std::int16_t sortColumn() const { return sortColumn_; }
    bool ascending() const { return ascending_; }
    // Re-sorts at once when column or direction change. Error 380 for a column outside 0..3.
    void setOrder(std::int16_t column, bool ascending);
    // A click on the heading of 1-based column `index`: the same column
    // again turns the direction, another column sorts ascending by it.
    void headingClicked(std::int32_t index);

    void setObserver(ResultListObserver* observer) { observer_ = observer; }

private:
    void placeWaiting(bool tellObserver) const;
    // place(), the tags of rows added since the last call filled in, and
    // the tags gathered in order.
    void placeWithTags() const;

    RowStore rows_;                             // in arrival order
    mutable std::vector<std::uint32_t> order_;  // indices into rows_ of the placed rows, in order
    mutable std::vector<std::uint32_t> tags_;   // rows_' tags, filled in when a walk of tags asks
    mutable std::vector<std::uint32_t> tagsInOrder_;  // and in order_, gathered for each walk
    std::int16_t sortColumn_ = SpalteModul;
    bool ascending_ = true;
    ResultListObserver* observer_ = nullptr;
};

// Asks for the cache line at `address`. The empty asm keeps the optimiser
// from dropping the request as a statement without effect (GCC 12 does).
inline void fetchIntoCache(const void* address) {
    asm volatile("" : : "r"(address));
    __builtin_prefetch(address);
}

// Asks for the cache lines of the bytes [address, address + size).
inline void fetchIntoCache(const void* address, std::size_t size) {
    const auto first = reinterpret_cast<std::uintptr_t>(address) & ~std::uintptr_t{63};
    const auto end = reinterpret_cast<std::uintptr_t>(address) + size;
    for (std::uintptr_t line = first; line < end; line += 64) fetchIntoCache(reinterpret_cast<const void*>(line));
}

// The placed rows in order, for range-for; valid until the list changes.
// Sorted by another column than their arrival the rows lie scattered in
// memory, so each step fetches into the cache what the rows a few places
// ahead will need while the current one is read: `Reading` says what a
// step gives and what it fetches.
template <class Reading>
class ResultList::InOrder {
public:
    class iterator {
    public:
        iterator(const Reading& reading, std::size_t at) : reading_(reading), at_(at) {}
        decltype(auto) operator*() const { return reading_.at(at_); }
        iterator& operator++() {
            ++at_;
            reading_.fetchAhead(at_);
            return *this;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

    private:
        Reading reading_;
        std::size_t at_;
    };

    explicit InOrder(const Reading& reading) : reading_(reading) {}
    iterator begin() const { return {reading_, 0}; }
    iterator end() const { return {reading_, size()}; }
    iterator at(std::size_t position) const { return {reading_, position}; }
    bool empty() const { return size() == 0; }
    std::size_t size() const { return reading_.list->order_.size(); }

private:
    Reading reading_;
};

// What the caller keeps for each row, indexed by the rows' tags.
struct PerTag {
    const unsigned char* data = nullptr;
    std::size_t size = 0;  // of one entry
    std::size_t count = 0;

    template <class T>
    static PerTag of(const std::vector<T>& entries) {
        return {reinterpret_cast<const unsigned char*>(entries.data()), sizeof(T), entries.size()};
    }
    void fetch(std::uint32_t tag) const {
        if (tag < count) fetchIntoCache(data + tag * size);
    }
};

// Each row: every cache line of the rows a few places ahead, then their
// texts and their entries of `perTag`.
class ResultList::RowReading {
public:
    const ResultRow& at(std::size_t position) const { return list->rows_[list->order_[position]]; }
    void fetchAhead(std::size_t at) const {
        const auto& order = list->order_;
        if (at + kRowsAhead < order.size()) {
            const ResultRow& ahead = list->rows_[order[at + kRowsAhead]];
            fetchIntoCache(&ahead, sizeof ahead);
        }
        if (at + kTextsAhead < order.size()) {
            const ResultRow& ahead = list->rows_[order[at + kTextsAhead]];
            for (const auto& cell : ahead.cells) fetchIntoCache(cell.data());
            perTag.fetch(ahead.tag);
        }
    }

    const ResultList* list;
    PerTag perTag;

private:
    static constexpr std::size_t kRowsAhead = 16;
    static constexpr std::size_t kTextsAhead = 8;
};

// Each row's tag, kept apart from the rows, and the row only when asked
// for: the entries of `perTag` a few places ahead, then what `follow`
// fetches for the entries that have come by then.
class ResultList::TagReading {
public:
    class Tagged {
    public:
        Tagged(const ResultList* list, std::size_t position) : list_(list), position_(position) {}
        std::uint32_t tag() const { return list_->tagsInOrder_[position_]; }
        const ResultRow& row() const { return list_->rows_[list_->order_[position_]]; }

    private:
        const ResultList* list_;
        std::size_t position_;
    };

    Tagged at(std::size_t position) const { return {list, position}; }
    void fetchAhead(std::size_t at) const {
        const auto& tags = list->tagsInOrder_;
        if (at + kEntriesAhead < tags.size()) perTag.fetch(tags[at + kEntriesAhead]);
        if (at + kFollowAhead < tags.size() && tags[at + kFollowAhead] < perTag.count) {
            follow(context, tags[at + kFollowAhead]);
        }
    }

    const ResultList* list;
    PerTag perTag;
    Follow follow;
    const void* context;

private:
    static constexpr std::size_t kEntriesAhead = 16;
    static constexpr std::size_t kFollowAhead = 8;
};

inline ResultList::RowsInOrder ResultList::rows() const {
    place();
    return RowsInOrder({this, {}});
}

template <class T>
ResultList::RowsInOrder ResultList::rows(const std::vector<T>& perTag) const {
    place();
    return RowsInOrder({this, PerTag::of(perTag)});
}

template <class T>
ResultList::TagsInOrder ResultList::tags(const std::vector<T>& perTag, Follow follow, const void* context) const {
    placeWithTags();
    return TagsInOrder({this, PerTag::of(perTag), follow, context});
}

}  // namespace results
