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
void forEachExportPiece(const ResultRow& row, Piece&& piece, LineEnd&& lineEnd) {
    piece(std::u16string_view(u"Modul: "));
    piece(std::u16string_view(row.cells[SpalteModul]));
    lineEnd();
    piece(std::u16string_view(u"    Prozedur: "));
    piece(std::u16string_view(row.cells[SpalteProzedur]));
    piece(std::u16string_view(u" (Zeile "));
    piece(std::u16string_view(row.cells[SpalteZeile]));
    piece(std::u16string_view(u")"));
    lineEnd();
    piece(std::u16string_view(u"        ToDo: "));
    piece(std::u16string_view(row.cells[SpalteToDo]));
    lineEnd();
    lineEnd();
}

// Writes every row's block; a failing line leaves the lines before it written.
void writeExport(platform::TextFileWriter& file, const ResultList& list);

}  // namespace results
