#include "result_list.h"

#include "vb_error.h"

#include <algorithm>

namespace results {

bool ResultList::before(const ResultRow& a, const ResultRow& b) const {
    const auto& left = a.cells[static_cast<std::size_t>(sortColumn_)];
    const auto& right = b.cells[static_cast<std::size_t>(sortColumn_)];
    return ascending_ ? left < right : right < left;
}

std::size_t ResultList::add(ResultRow row) {
    const auto at = std::upper_bound(rows_.begin(), rows_.end(), row,
                                     [this](const ResultRow& a, const ResultRow& b) { return before(a, b); });
    const auto index = static_cast<std::size_t>(at - rows_.begin());
    if (observer_) observer_->rowAboutToBeInserted(index);
    rows_.insert(at, std::move(row));
    if (observer_) observer_->rowInserted(index);
    return index;
}

void ResultList::clear() {
    if (observer_) observer_->aboutToChange();
    rows_.clear();
    if (observer_) observer_->changed();
}

void ResultList::setOrder(std::int16_t column, bool ascending) {
    if (column < 0 || column > 3) vb::raise(vb::err::UngültigerEigenschaftswert);
    if (column == sortColumn_ && ascending == ascending_) return;
    if (observer_) observer_->aboutToChange();
    sortColumn_ = column;
    ascending_ = ascending;
    std::stable_sort(rows_.begin(), rows_.end(),
                     [this](const ResultRow& a, const ResultRow& b) { return before(a, b); });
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
