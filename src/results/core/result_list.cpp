#include "result_list.h"

#include "distinct_texts.h"
#include "text_codec.h"
#include "vb_error.h"

#include <algorithm>
#include <future>
#include <system_error>
#include <thread>
#include <cstdint>
#include <numeric>

namespace results {

namespace {

// Orders row indices by the text of one column; equal texts keep their order.
struct RowsBefore {
    const RowStore& rows;
    std::size_t column;
    bool ascending;
    bool operator()(std::uint32_t a, std::uint32_t b) const {
        const std::u16string& left = rows[a].cells[column];
        const std::u16string& right = rows[b].cells[column];
        return ascending ? unitsBefore(left, right) : unitsBefore(right, left);
    }
};

// The rows' tags at `indices`, into `tags` unless it is empty.
void copyTags(std::span<const std::uint32_t> indices, const RowStore& rows, std::span<std::uint32_t> tags) {
    if (tags.empty()) return;
    for (std::size_t i = 0; i < indices.size(); ++i) tags[i] = rows[indices[i]].tag;
}

// Numbers the texts of one column of the rows at `indices`, in
// `numbered` (one number for each index) and `distinct`; their tags go
// into `tags` unless it is empty.
void numberTexts(std::span<const std::uint32_t> indices, const RowsBefore& before, DistinctTexts& distinct,
                 std::span<std::uint32_t> numbered, std::span<std::uint32_t> tags) {
    const auto& rows = before.rows;
    const std::size_t column = before.column;
    constexpr std::size_t kTextsAhead = 16;  // rows lie in order, their texts as they were made
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i + kTextsAhead < indices.size()) {
            const ResultRow& ahead = rows[indices[i + kTextsAhead]];
            fetchIntoCache(ahead.cells[column].data());
            if (!tags.empty()) fetchIntoCache(&ahead.tag);
        }
        if (!tags.empty()) tags[i] = rows[indices[i]].tag;
        const std::u16string_view cell = rows[indices[i]].cells[column];
        // Neighbouring rows often repeat a text (hits of one procedure).
        const bool asAbove = i > 0 && text::sameUnits(cell, rows[indices[i - 1]].cells[column]);
        numbered[i] = asAbove ? numbered[i - 1] : distinct.numberOf(cell);
    }
}

// Sorts `indices` stably by their rows' texts in one column. Result lists
// repeat few texts many times (component and procedure names, a handful of
// ToDo texts), so each distinct text is compared only once: the texts are
// numbered and ranked, and the rows are then counted into place by rank.
// Many rows are numbered in parts on threads of their own, whose few
// distinct texts are then numbered together. The rows' tags, in the
// order of `indices` before the sort, go into `tags` unless it is empty.
void sortStably(std::span<std::uint32_t> indices, const RowsBefore& before, std::span<std::uint32_t> tags = {}) {
    constexpr std::size_t kFewRows = 256;
    if (indices.size() <= kFewRows) {
        copyTags(indices, before.rows, tags);
        std::stable_sort(indices.begin(), indices.end(), before);
        return;
    }
    constexpr std::size_t kRowsOfAPart = std::size_t{1} << 15;
    constexpr std::size_t kMostParts = 8;
    const std::size_t parts =
        std::clamp<std::size_t>(std::min<std::size_t>(indices.size() / kRowsOfAPart, std::thread::hardware_concurrency()),
                                1, kMostParts);
    std::vector<std::uint32_t> rankAt(indices.size());
    std::vector<DistinctTexts> partTexts(parts);
    const auto part = [&](std::size_t p) {
        const std::size_t first = indices.size() * p / parts;
        const std::size_t end = indices.size() * (p + 1) / parts;
        return std::pair{first, end - first};
    };
    const auto numberPart = [&](std::size_t p) {
        const auto [first, count] = part(p);
        numberTexts(indices.subspan(first, count), before, partTexts[p], std::span(rankAt).subspan(first, count),
                    tags.empty() ? tags : tags.subspan(first, count));
    };
    std::vector<std::future<void>> others;
    for (std::size_t p = 1; p < parts; ++p) {
        try {
            others.push_back(std::async(std::launch::async, numberPart, p));
        } catch (const std::system_error&) {
            numberPart(p);  // no thread to be had: this one numbers the part
        }
    }
    numberPart(0);
    for (auto& other : others) other.get();
    DistinctTexts distinct;
    std::vector<std::vector<std::uint32_t>> numberInAll(parts);
    for (std::size_t p = 0; p < parts; ++p) {
        for (std::uint32_t n = 0; n < partTexts[p].size(); ++n) numberInAll[p].push_back(distinct.numberOf(partTexts[p].text(n)));
    }
    const std::vector<std::uint32_t> rank = distinct.ranks(before.ascending);
    for (std::size_t p = 0; p < parts; ++p) {
        const auto [first, count] = part(p);
        for (std::uint32_t& at : std::span(rankAt).subspan(first, count)) at = rank[numberInAll[p][at]];
    }
    // Counted into place by rank; rows of one rank keep their order.
    std::vector<std::uint32_t> firstOfRank(rank.size() + 1, 0);
    for (const std::uint32_t r : rankAt) ++firstOfRank[r + 1];
    std::partial_sum(firstOfRank.begin(), firstOfRank.end(), firstOfRank.begin());
    std::vector<std::uint32_t> sorted(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) sorted[firstOfRank[rankAt[i]]++] = indices[i];
    std::copy(sorted.begin(), sorted.end(), indices.begin());
}

}  // namespace

const ResultRow& ResultList::row(std::size_t index) const {
    place();
    return placedRow(index);
}

void ResultList::add(ResultRow row) {
    if (rows_.size() >= UINT32_MAX) vb::raise(vb::err::Überlauf);
    const bool first = rows_.size() == order_.size();
    rows_.add(std::move(row));
    if (first && observer_) observer_->rowsWaiting();
}

void ResultList::append(std::vector<ResultRow>&& rows) {
    if (rows.empty()) return;
    if (rows.size() > UINT32_MAX - rows_.size()) vb::raise(vb::err::Überlauf);
    const bool first = rows_.size() == order_.size();
    rows_.append(std::move(rows));
    if (first && observer_) observer_->rowsWaiting();
}

void ResultList::clear() {
    if (observer_) observer_->aboutToChange();
    rows_.clear();
    order_.clear();
    tags_.clear();
    tagsInOrder_.clear();
    if (observer_) observer_->changed();
}

void ResultList::place() const { placeWaiting(true); }

void ResultList::placeWithTags() const {
    place();
    tags_.reserve(rows_.size());
    for (std::size_t i = tags_.size(); i < rows_.size(); ++i) tags_.push_back(rows_[i].tag);
    tagsInOrder_.resize(order_.size());
    for (std::size_t p = 0; p < order_.size(); ++p) tagsInOrder_[p] = tags_[order_[p]];
}

void ResultList::placeWaiting(bool tellObserver) const {
    const std::size_t placed = order_.size();
    const std::size_t count = rows_.size() - placed;
    if (count == 0) return;
    ResultListObserver* observer = tellObserver ? observer_ : nullptr;
    if (observer) observer->rowsAboutToBeAppended(placed, count);
    order_.resize(rows_.size());
    std::iota(order_.begin() + static_cast<std::ptrdiff_t>(placed), order_.end(), static_cast<std::uint32_t>(placed));
    if (observer) observer->rowsAppended();

    const RowsBefore before{rows_, static_cast<std::size_t>(sortColumn_), ascending_};
    const auto waiting = order_.begin() + static_cast<std::ptrdiff_t>(placed);
    const bool waitingInOrder = std::is_sorted(waiting, order_.end(), before);
    const bool behindThePlaced = placed == 0 || !before(*waiting, order_[placed - 1]);
    if (waitingInOrder && behindThePlaced) return;

    if (observer) observer->aboutToReorder();
    if (!waitingInOrder) {
        // A sort reads every waiting row: their tags are taken on the way
        // where those of the placed rows have been.
        std::span<std::uint32_t> newTags;
        if (tags_.size() == placed) {
            tags_.resize(rows_.size());
            newTags = std::span(tags_).subspan(placed);
        }
        sortStably(std::span(waiting, order_.end()), before, newTags);
    }
    // Merge; on equal texts the placed row stays first. The row at position
    // p before the merge is rows_[order_[p]] for placed rows and row index p
    // for waiting ones, so each row's new place is found by its index.
    std::vector<std::uint32_t> merged;
    if (placed == 0) {
        merged.swap(order_);  // nothing placed before: the sorted waiting rows are the order
    } else {
        merged.reserve(order_.size());
        std::merge(order_.begin(), waiting, waiting, order_.end(), std::back_inserter(merged), before);
    }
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
    placeWaiting(false);  // rows keep the order they had, where texts are equal
    sortColumn_ = column;
    ascending_ = ascending;
    sortStably(order_, RowsBefore{rows_, static_cast<std::size_t>(column), ascending});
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
