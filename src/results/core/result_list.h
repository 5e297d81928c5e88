#pragma once
// The rows of the result list, in the order of their sort column and
// direction; an added row is placed by that order, behind rows whose text
// in the sort column is equal.
//
// Rows are kept as they arrive and placed in batches: an added row waits
// until the rows are next read in order (or `place` is called), and then
// all waiting rows are sorted once and merged behind their equals. The
// order is the same as if each row had been inserted on arrival.

#include "packed_rows.h"
#include "result_list_row.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace results {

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
    // The same as views, for writing them out; rows that lie scattered in
    // memory are packed first (see packed_rows.h). The views also fetch
    // ahead what the caller keeps for each row in `perTag` (indexed by the
    // rows' tags), which lies as scattered.
    class RowViews;
    RowViews rowViews() const;
    template <class T>
    RowViews rowViews(const std::vector<T>& perTag) const;

    void add(ResultRow row);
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
    // With `packToSort`, rows that must be sorted are packed first and sorted by their numbers.
    void placeWaiting(bool tellObserver, bool packToSort) const;
    RowViews viewsWith(const unsigned char* perTag, std::size_t size, std::size_t count) const;

    std::vector<ResultRow> rows_;                // in arrival order
    mutable std::vector<std::uint32_t> order_;  // indices into rows_ of the placed rows, in order
    mutable std::unique_ptr<const PackedRows> packed_;  // rows_ packed, until one is added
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

// The rows in order, for range-for; valid until the list changes.
class ResultList::RowsInOrder {
public:
    class iterator {
    public:
        iterator(const ResultList* list, std::size_t at) : list_(list), at_(at) {}
        const ResultRow& operator*() const { return list_->rows_[list_->order_[at_]]; }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

    private:
        const ResultList* list_;
        std::size_t at_;
    };

    explicit RowsInOrder(const ResultList* list) : list_(list) {}
    iterator begin() const { return {list_, 0}; }
    iterator end() const { return {list_, list_->order_.size()}; }
    bool empty() const { return list_->order_.empty(); }
    std::size_t size() const { return list_->order_.size(); }

private:
    const ResultList* list_;
};

// The rows in order as views, for range-for; valid until the list
// changes. A step fetches into the cache what the rows a few places ahead
// need while the current one is written out: their entries of `perTag`,
// and where the rows are not packed, the rows and then their texts.
class ResultList::RowViews {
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
        RowView operator*() const {
            if (const PackedRows* packed = list_->packed_.get()) return packed->view(list_->order_[at_]);
            const ResultRow& row = list_->rows_[list_->order_[at_]];
            return {{row.cells[0], row.cells[1], row.cells[2], row.cells[3]}, row.tag};
        }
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
            if (const PackedRows* packed = list_->packed_.get()) {
                if (at_ + kRowsAhead < order.size()) fetchIntoCache(&packed->byArrival[order[at_ + kRowsAhead]]);
                if (at_ + kTextsAhead < order.size()) fetchTagged(packed->byArrival[order[at_ + kTextsAhead]].tag);
                return;
            }
            if (at_ + kRowsAhead < order.size()) fetchIntoCache(&list_->rows_[order[at_ + kRowsAhead]]);
            if (at_ + kTextsAhead < order.size()) {
                const ResultRow& ahead = list_->rows_[order[at_ + kTextsAhead]];
                for (const auto& cell : ahead.cells) fetchIntoCache(cell.data());
                fetchTagged(ahead.tag);
            }
        }
        void fetchTagged(std::uint32_t tag) const {
            if (tag < perTag_.count) fetchIntoCache(perTag_.data + tag * perTag_.size);
        }
        const ResultList* list_;
        PerTag perTag_;
        std::size_t at_;
    };

    RowViews(const ResultList* list, PerTag perTag) : list_(list), perTag_(perTag) {}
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

inline ResultList::RowViews ResultList::rowViews() const { return viewsWith(nullptr, 0, 0); }

template <class T>
ResultList::RowViews ResultList::rowViews(const std::vector<T>& perTag) const {
    return viewsWith(reinterpret_cast<const unsigned char*>(perTag.data()), sizeof(T), perTag.size());
}

}  // namespace results
