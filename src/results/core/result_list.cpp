#include "result_list.h"

#include "distinct_texts.h"
#include "text_codec.h"
#include "vb_error.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace results {

namespace {

// Orders row indices by one column; equal texts keep their order. With
// the rows packed, by the ranks of their texts' numbers.
class RowsBefore {
public:
    RowsBefore(const std::vector<ResultRow>& rows, const PackedRows* packed, std::size_t column, bool ascending)
        : rows_(&rows), packed_(packed), column_(column), ascending_(ascending) {
        if (packed_) rank_ = packed_->columns[column_].ranks(ascending_);
    }
    bool operator()(std::uint32_t a, std::uint32_t b) const {
        if (packed_) return rankOf(a) < rankOf(b);
        const std::u16string& left = (*rows_)[a].cells[column_];
        const std::u16string& right = (*rows_)[b].cells[column_];
        return ascending_ ? unitsBefore(left, right) : unitsBefore(right, left);
    }

    // Sorts `indices` stably. Result lists repeat few texts many times, so
    // each distinct text is compared only once: the texts are ranked, and
    // the rows are then counted into place by rank.
    void sortStably(std::span<std::uint32_t> indices) const {
        constexpr std::size_t kFewRows = 256;
        if (indices.size() <= kFewRows) {
            std::stable_sort(indices.begin(), indices.end(), *this);
            return;
        }
        std::vector<std::uint32_t> rankAt(indices.size());
        if (packed_) {
            for (std::size_t i = 0; i < indices.size(); ++i) rankAt[i] = rankOf(indices[i]);
            countIntoPlace(indices, rankAt, rank_.size());
            return;
        }
        DistinctTexts distinct;
        for (std::size_t i = 0; i < indices.size(); ++i) {
            const std::u16string_view cell = (*rows_)[indices[i]].cells[column_];
            // Neighbouring rows often repeat a text (hits of one procedure).
            const bool asAbove = i > 0 && text::sameUnits(cell, (*rows_)[indices[i - 1]].cells[column_]);
            rankAt[i] = asAbove ? rankAt[i - 1] : distinct.numberOf(cell);
        }
        const std::vector<std::uint32_t> rank = distinct.ranks(ascending_);
        for (std::uint32_t& at : rankAt) at = rank[at];
        countIntoPlace(indices, rankAt, rank.size());
    }

private:
    std::uint32_t rankOf(std::uint32_t row) const { return rank_[packed_->byArrival[row].text[column_]]; }

    // Rows of one rank keep their order.
    static void countIntoPlace(std::span<std::uint32_t> indices, const std::vector<std::uint32_t>& rankAt,
                               std::size_t ranks) {
        std::vector<std::uint32_t> firstOfRank(ranks + 1, 0);
        for (const std::uint32_t rank : rankAt) ++firstOfRank[rank + 1];
        std::partial_sum(firstOfRank.begin(), firstOfRank.end(), firstOfRank.begin());
        std::vector<std::uint32_t> sorted(indices.size());
        for (std::size_t i = 0; i < indices.size(); ++i) sorted[firstOfRank[rankAt[i]]++] = indices[i];
        std::copy(sorted.begin(), sorted.end(), indices.begin());
    }

    const std::vector<ResultRow>* rows_;
    const PackedRows* packed_;
    std::size_t column_;
    bool ascending_;
    std::vector<std::uint32_t> rank_;  // by text number, where packed
};

}  // namespace

const ResultRow& ResultList::row(std::size_t index) const {
    place();
    return placedRow(index);
}

ResultList::RowViews ResultList::viewsWith(const unsigned char* perTag, std::size_t size, std::size_t count) const {
    placeWaiting(true, true);
    if (!packed_ && liesScattered(order_)) packed_ = std::make_unique<const PackedRows>(packRows(rows_));
    return RowViews(this, {perTag, size, count});
}

void ResultList::add(ResultRow row) {
    if (rows_.size() >= UINT32_MAX) vb::raise(vb::err::Überlauf);
    const bool first = rows_.size() == order_.size();
    rows_.push_back(std::move(row));
    packed_.reset();
    if (first && observer_) observer_->rowsWaiting();
}

void ResultList::makeRoomFor(std::size_t more) {
    const std::size_t needed = rows_.size() + more;
    if (needed > rows_.capacity()) rows_.reserve(std::max(needed, rows_.capacity() + rows_.capacity() / 2));
}

void ResultList::clear() {
    if (observer_) observer_->aboutToChange();
    rows_.clear();
    order_.clear();
    packed_.reset();
    if (observer_) observer_->changed();
}

void ResultList::place() const { placeWaiting(true, false); }

void ResultList::placeWaiting(bool tellObserver, bool packToSort) const {
    const std::size_t placed = order_.size();
    const std::size_t count = rows_.size() - placed;
    if (count == 0) return;
    ResultListObserver* observer = tellObserver ? observer_ : nullptr;
    if (observer) observer->rowsAboutToBeAppended(placed, count);
    order_.resize(rows_.size());
    std::iota(order_.begin() + static_cast<std::ptrdiff_t>(placed), order_.end(), static_cast<std::uint32_t>(placed));
    if (observer) observer->rowsAppended();

    const auto column = static_cast<std::size_t>(sortColumn_);
    const auto waiting = order_.begin() + static_cast<std::ptrdiff_t>(placed);
    bool waitingInOrder = false;
    bool behindThePlaced = false;
    {
        const RowsBefore before(rows_, packed_.get(), column, ascending_);
        waitingInOrder = std::is_sorted(waiting, order_.end(), before);
        behindThePlaced = placed == 0 || !before(*waiting, order_[placed - 1]);
    }
    if (waitingInOrder && behindThePlaced) return;

    if (observer) observer->aboutToReorder();
    if (packToSort && !packed_) packed_ = std::make_unique<const PackedRows>(packRows(rows_));
    const RowsBefore before(rows_, packed_.get(), column, ascending_);
    if (!waitingInOrder) before.sortStably(std::span(waiting, order_.end()));
    // Merge; on equal texts the placed row stays first. The row at position
    // p before the merge is rows_[order_[p]] for placed rows and row index p
    // for waiting ones, so each row's new place is found by its index.
    std::vector<std::uint32_t> merged;
    merged.reserve(order_.size());
    std::merge(order_.begin(), waiting, waiting, order_.end(), std::back_inserter(merged), before);
    if (observer) {
        std::vector<std::uint32_t> positionOfRow(rows_.size());
        for (std::size_t p = 0; p < placed; ++p) positionOfRow[order_[p]] = static_cast<std::uint32_t>(p);
        for (std::size_t p = placed; p < rows_.size(); ++p) positionOfRow[p] = static_cast<std::uint32_t>(p);
        std::vector<std::uint32_t> newPosition(rows_.size());
        for (std::size_t p = 0; p < merged.size(); ++p) newPosition[positionOfRow[merged[p]]] = static_cast<std::uint32_t>(p);
        order_ = std::move(merged);
        observer->reordered(newPosition);
    } else {
        order_ = std::move(merged);
    }
}

void ResultList::setOrder(std::int16_t column, bool ascending) {
    if (column < 0 || column > 3) vb::raise(vb::err::UngültigerEigenschaftswert);
    if (column == sortColumn_ && ascending == ascending_) return;
    if (observer_) observer_->aboutToChange();
    placeWaiting(false, false);  // rows keep the order they had, where texts are equal
    sortColumn_ = column;
    ascending_ = ascending;
    RowsBefore(rows_, packed_.get(), static_cast<std::size_t>(column), ascending).sortStably(order_);
    if (observer_) observer_->changed();
}

void ResultList::headingClicked(std::int32_t index) {
    if (index == sortColumn_ + 1) {
        setOrder(sortColumn_, !ascending_);
    } else {
        if (index < 1 || index > 4) vb::raise(vb::err::IndexAußerhalb);
        setOrder(static_cast<std::int16_t>(index - 1), true);
    }
}

}  // namespace results
