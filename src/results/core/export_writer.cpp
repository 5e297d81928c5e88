#include "export_writer.h"

namespace results {

std::array<std::u16string, 4> exportBlock(const ResultRow& row) {
    return {
        u"Modul: " + row.cells[SpalteModul],
        u"    Prozedur: " + row.cells[SpalteProzedur] + u" (Zeile " + row.cells[SpalteZeile] + u")",
        u"        ToDo: " + row.cells[SpalteToDo],
        u"",
    };
}

void writeExport(platform::TextFileWriter& file, const ResultList& list) {
    for (const ResultRow& row : list.rows()) {
        for (const auto& line : exportBlock(row)) file.writeLine(line);
    }
}

}  // namespace results
