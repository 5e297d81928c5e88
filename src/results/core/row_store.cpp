#include "row_store.h"

#include <algorithm>

namespace results {

namespace {

// Room for `more` besides what `items` hold; growing by half at least, so
// that adding stays linear.
template <class T>
void roomFor(std::vector<T>& items, std::size_t more) {
    const std::size_t needed = items.size() + more;
    if (needed > items.capacity()) items.reserve(std::max(needed, items.capacity() + items.capacity() / 2));
}

}  // namespace

void RowStore::add(ResultRow row) {
    constexpr std::size_t kFirstRoom = 256;
    if (blocks_.empty() || blocks_.back().size() == blocks_.back().capacity()) {
        roomFor(blocks_, 1);
        blocks_.emplace_back().reserve(std::max(kFirstRoom, size() / 2));
    }
    roomFor(at_, 1);
    at_.push_back(&blocks_.back().emplace_back(std::move(row)));
}

void RowStore::append(std::vector<ResultRow>&& rows) {
    if (rows.empty()) return;
    roomFor(blocks_, 1);
    roomFor(at_, rows.size());
    const std::vector<ResultRow>& block = blocks_.emplace_back(std::move(rows));  // its rows stay where they are
    for (const ResultRow& row : block) at_.push_back(&row);
}

void RowStore::clear() {
    blocks_.clear();
    at_.clear();
}

}  // namespace results
