#pragma once
// The export file: four lines per row, in the list's order.

#include "file_services.h"
#include "result_list.h"

#include <string>
#include <string_view>

namespace results {

// The block of one row as pieces: `piece(text)` for each piece of a line,
// `lineEnd()` after each of the four lines.
template <class Piece, class LineEnd>
void forEachExportPiece(const RowView& row, Piece&& piece, LineEnd&& lineEnd) {
    piece(std::u16string_view(u"Modul: "));
    piece(row.cells[SpalteModul]);
    lineEnd();
    piece(std::u16string_view(u"    Prozedur: "));
    piece(row.cells[SpalteProzedur]);
    piece(std::u16string_view(u" (Zeile "));
    piece(row.cells[SpalteZeile]);
    piece(std::u16string_view(u")"));
    lineEnd();
    piece(std::u16string_view(u"        ToDo: "));
    piece(row.cells[SpalteToDo]);
    lineEnd();
    lineEnd();
}

// Writes every row's block; a failing line leaves the lines before it written.
void writeExport(platform::TextFileWriter& file, const ResultList& list);

}  // namespace results
