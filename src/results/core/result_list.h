#pragma once
// The rows of the result list, in the order of their sort column and
// direction; an added row is placed by that order, behind rows whose text
// in the sort column is equal.
//
// Rows are kept as they arrive and placed in batches: an added row waits
// until the rows are next read in order (or `place` is called), and then
// all waiting rows are sorted once and merged behind their equals. The
// order is the same as if each row had been inserted on arrival.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace results {

enum Spalte : std::int16_t { SpalteModul = 0, SpalteProzedur = 1, SpalteToDo = 2, SpalteZeile = 3 };
inline constexpr std::array<std::u16string_view, 4> kSpaltenköpfe{u"Modul", u"Prozedur", u"ToDo", u"Zeile"};

struct ResultRow {
    std::array<std::u16string, 4> cells;  // Modul, Prozedur, ToDo, Zeile (decimal text)
    std::uint32_t tag = 0;                // the caller's own number for the row; the list only carries it
};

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
    class RowsInOrder;
    RowsInOrder rows() const;
    // The same, fetching ahead also what the caller keeps for each row in
    // `perTag` (indexed by the rows' tags), which lies as scattered.
    template <class T>
    RowsInOrder rows(const std::vector<T>& perTag) const;

    void add(ResultRow row);
    // Adds the rows, in their order, as if each were added.
    void append(std::vector<ResultRow>&& rows);
    // Makes room for `more` rows besides those held, so that adding them
    // moves none; room grows by half at least, so adding stays linear.
    void makeRoomFor(std::size_t more);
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

    std::vector<ResultRow> rows_;                // in arrival order
    mutable std::vector<std::uint32_t> order_;  // indices into rows_ of the placed rows, in order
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

// The rows in order, for range-for; valid until the list changes. Sorted
// by another column than their arrival the rows lie scattered in memory, so
// a step fetches the rows a few places ahead, and then their texts, into
// the cache while the current one is written out.
class ResultList::RowsInOrder {
public:
    // What the caller keeps for each row, indexed by the rows' tags.
    struct PerTag {
        const unsigned char* data = nullptr;
        std::size_t size = 0;  // of one entry
        std::size_t count = 0;
    };

    class iterator {
    public:
        iterator(const ResultList* list, PerTag perTag, std::size_t at) : list_(list), perTag_(perTag), at_(at) {}
        const ResultRow& operator*() const { return list_->rows_[list_->order_[at_]]; }
        iterator& operator++() {
            ++at_;
            fetchAhead();
            return *this;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

    private:
        static constexpr std::size_t kRowsAhead = 16;
        static constexpr std::size_t kTextsAhead = 8;
        void fetchAhead() const {
            const auto& order = list_->order_;
            if (at_ + kRowsAhead < order.size()) fetchIntoCache(&list_->rows_[order[at_ + kRowsAhead]]);
            if (at_ + kTextsAhead < order.size()) {
                const ResultRow& ahead = list_->rows_[order[at_ + kTextsAhead]];
                for (const auto& cell : ahead.cells) fetchIntoCache(cell.data());
                if (ahead.tag < perTag_.count) fetchIntoCache(perTag_.data + ahead.tag * perTag_.size);
            }
        }
        const ResultList* list_;
        PerTag perTag_;
        std::size_t at_;
    };

    explicit RowsInOrder(const ResultList* list) : list_(list) {}
    RowsInOrder(const ResultList* list, PerTag perTag) : list_(list), perTag_(perTag) {}
    iterator begin() const { return {list_, perTag_, 0}; }
    iterator end() const { return {list_, perTag_, list_->order_.size()}; }
    bool empty() const { return list_->order_.empty(); }
    std::size_t size() const { return list_->order_.size(); }

private:
    const ResultList* list_;
    PerTag perTag_;
};

inline ResultList::RowsInOrder ResultList::rows() const {
    place();
    return RowsInOrder(this);
}

template <class T>
ResultList::RowsInOrder ResultList::rows(const std::vector<T>& perTag) const {
    place();
    return RowsInOrder(this, {reinterpret_cast<const unsigned char*>(perTag.data()), sizeof(T), perTag.size()});
}

}  // namespace results
