#include "export_writer.h"

namespace results {

std::array<std::u16string, 4> exportBlock(const ResultRow& row) {
    std::array<std::u16string, 4> lines;
    std::size_t line = 0;
    forEachExportPiece(row, [&](std::u16string_view piece) { lines[line] += piece; }, [&] { ++line; });
    return lines;
}

void writeExport(platform::TextFileWriter& file, const ResultList& list) {
    for (const ResultRow& row : list.rows()) {
        for (const auto& line : exportBlock(row)) file.writeLine(line);
    }
}

}  // namespace results
