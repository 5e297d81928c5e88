#pragma once
// A result list's rows in the order they arrived, kept in the blocks they
// were handed in: appending a block moves no row, and a row stays where it
// is until the rows are cleared.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace results {

struct ResultRow {
    std::array<std::u16string, 4> cells;  // Modul, Prozedur, ToDo, Zeile (decimal text)
    std::uint32_t tag = 0;                // the caller's own number for the row; the list only carries it
};

class RowStore {
public:
    std::size_t size() const { return at_.size(); }
    bool empty() const { return at_.empty(); }
    const ResultRow& operator[](std::size_t index) const { return *at_[index]; }

    void add(ResultRow row);
    void append(std::vector<ResultRow>&& rows);
    void clear();

private:
    std::vector<std::vector<ResultRow>> blocks_;  // a block is never added to once full
    std::vector<const ResultRow*> at_;            // each row, in arrival order
};

}  // namespace results
