#include "result_list.h"

#include "text_codec.h"
#include "vb_error.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace results {

namespace {

// std::u16string's order (by code unit), the equal start skipped four
// units at a time.
bool unitsBefore(std::u16string_view left, std::u16string_view right) {
    const std::size_t common = std::min(left.size(), right.size());
    std::size_t i = 0;
    for (; i + 4 <= common; i += 4) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::memcpy(&a, left.data() + i, sizeof a);
        std::memcpy(&b, right.data() + i, sizeof b);
        if (a != b) break;
    }
    for (; i < common; ++i) {
        if (left[i] != right[i]) return left[i] < right[i];
    }
    return left.size() < right.size();
}

struct UnitsHash {
    std::size_t operator()(std::u16string_view text) const {
        std::uint64_t hash = text.size();
        std::size_t i = 0;
        for (; i + 4 <= text.size(); i += 4) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + i, sizeof word);
            hash = (hash ^ word) * 0x9E3779B97F4A7C15u;
        }
        for (; i < text.size(); ++i) hash = (hash ^ text[i]) * 0x9E3779B97F4A7C15u;
        return static_cast<std::size_t>(hash ^ (hash >> 29));
    }
};

struct SameUnits {
    bool operator()(std::u16string_view a, std::u16string_view b) const { return text::sameUnits(a, b); }
};

// Orders row indices by the text of one column; equal texts keep their order.
struct RowsBefore {
    const std::vector<ResultRow>& rows;
    std::size_t column;
    bool ascending;
    bool operator()(std::uint32_t a, std::uint32_t b) const {
        const std::u16string& left = rows[a].cells[column];
        const std::u16string& right = rows[b].cells[column];
        return ascending ? unitsBefore(left, right) : unitsBefore(right, left);
    }
};

// Sorts `indices` stably by their rows' texts in one column. Result lists
// repeat few texts many times (component and procedure names, a handful of
// ToDo texts), so each distinct text is compared only once: the texts are
// ranked, and the rows are then counted into place by rank.
void sortStably(std::span<std::uint32_t> indices, const RowsBefore& before) {
    constexpr std::size_t kFewRows = 256;
    if (indices.size() <= kFewRows) {
        std::stable_sort(indices.begin(), indices.end(), before);
        return;
    }
    std::unordered_map<std::u16string_view, std::uint32_t, UnitsHash, SameUnits> distinct;
    std::vector<std::u16string_view> texts;
    std::vector<std::uint32_t> textOf(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const std::u16string_view cell = before.rows[indices[i]].cells[before.column];
        // Neighbouring rows often repeat a text (hits of one procedure).
        if (i > 0 && text::sameUnits(cell, texts[textOf[i - 1]])) {
            textOf[i] = textOf[i - 1];
            continue;
        }
        const auto [it, added] = distinct.try_emplace(cell, static_cast<std::uint32_t>(texts.size()));
        if (added) texts.push_back(cell);
        textOf[i] = it->second;
    }
    std::vector<std::uint32_t> byText(texts.size());
    std::iota(byText.begin(), byText.end(), 0u);
    std::sort(byText.begin(), byText.end(), [&](std::uint32_t a, std::uint32_t b) {
        return before.ascending ? unitsBefore(texts[a], texts[b]) : unitsBefore(texts[b], texts[a]);
    });
    std::vector<std::uint32_t> rank(texts.size());
    for (std::size_t r = 0; r < byText.size(); ++r) rank[byText[r]] = static_cast<std::uint32_t>(r);
    // Counted into place by rank; rows of one rank keep their order.
    std::vector<std::uint32_t> firstOfRank(texts.size() + 1, 0);
    for (const std::uint32_t text : textOf) ++firstOfRank[rank[text] + 1];
    std::partial_sum(firstOfRank.begin(), firstOfRank.end(), firstOfRank.begin());
    std::vector<std::uint32_t> sorted(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) sorted[firstOfRank[rank[textOf[i]]]++] = indices[i];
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
    rows_.push_back(std::move(row));
    if (first && observer_) observer_->rowsWaiting();
}

void ResultList::append(std::vector<ResultRow>&& rows) {
    if (rows.empty()) return;
    if (rows.size() > UINT32_MAX - rows_.size()) vb::raise(vb::err::Überlauf);
    const bool first = rows_.size() == order_.size();
    if (rows_.empty()) {
        rows_ = std::move(rows);  // taken over whole, no row moved
    } else {
        makeRoomFor(rows.size());
        std::move(rows.begin(), rows.end(), std::back_inserter(rows_));
    }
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
    tags_.clear();
    if (observer_) observer_->changed();
}

void ResultList::place() const { placeWaiting(true); }

void ResultList::placeWithTags() const {
    place();
    tags_.reserve(rows_.size());
    for (std::size_t i = tags_.size(); i < rows_.size(); ++i) tags_.push_back(rows_[i].tag);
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
    if (!waitingInOrder) sortStably(std::span(waiting, order_.end()), before);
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
