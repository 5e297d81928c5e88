#pragma once
// The rows of the result list, always in the order of their sort column
// and direction; an added row is placed by that order, behind rows whose
// text in the sort column is equal.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace results {

enum Spalte : std::int16_t { SpalteModul = 0, SpalteProzedur = 1, SpalteToDo = 2, SpalteZeile = 3 };
inline constexpr std::array<std::u16string_view, 4> kSpaltenköpfe{u"Modul", u"Prozedur", u"ToDo", u"Zeile"};

struct ResultRow {
    std::array<std::u16string, 4> cells;  // Modul, Prozedur, ToDo, Zeile (decimal text)
    std::uint32_t tag = 0;                // the caller's own number for the row; the list only carries it
};

class ResultListObserver {
public:
    virtual ~ResultListObserver() = default;
    virtual void rowAboutToBeInserted(std::size_t /*index*/) {}
    virtual void rowInserted(std::size_t /*index*/) {}
    virtual void aboutToChange() {}
    virtual void changed() {}  // cleared or re-sorted
};

class ResultList {
public:
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    const ResultRow& row(std::size_t index) const { return rows_.at(index); }
    const std::vector<ResultRow>& rows() const { return rows_; }

    // Returns the index the row took.
    std::size_t add(ResultRow row);
    void clear();

    std::int16_t sortColumn() const { return sortColumn_; }
    bool ascending() const { return ascending_; }
    // Re-sorts at once when column or direction change. Error 380 for a column outside 0..3.
    void setOrder(std::int16_t column, bool ascending);
    // A click on the heading of 1-based column `index`: the same column
    // again turns the direction, another column sorts ascending by it.
    void headingClicked(std::int32_t index);

    void setObserver(ResultListObserver* observer) { observer_ = observer; }

private:
    bool before(const ResultRow& a, const ResultRow& b) const;

    std::vector<ResultRow> rows_;
    std::int16_t sortColumn_ = SpalteModul;
    bool ascending_ = true;
    ResultListObserver* observer_ = nullptr;
};

}  // namespace results
