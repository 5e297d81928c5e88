#pragma once
// One row of the result list, and a view of one for reading it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace results {

enum Spalte : std::int16_t { SpalteModul = 0, SpalteProzedur = 1, SpalteToDo = 2, SpalteZeile = 3 };
inline constexpr std::array<std::u16string_view, 4> kSpaltenköpfe{u"Modul", u"Prozedur", u"ToDo", u"Zeile"};

struct ResultRow {
    std::array<std::u16string, 4> cells;  // Modul, Prozedur, ToDo, Zeile (decimal text)
    std::uint32_t tag = 0;                // the caller's own number for the row; the list only carries it
};

// A row's texts and tag as the list hands them out for writing; valid
// until the list changes.
struct RowView {
    std::array<std::u16string_view, 4> cells;
    std::uint32_t tag = 0;
};

}  // namespace results
