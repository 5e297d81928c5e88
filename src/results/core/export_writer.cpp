#include "export_writer.h"

namespace results {

void writeExport(platform::TextFileWriter& file, const ResultList& list) {
    std::u16string line;  // kept for every line, so its room is reused
    for (const ResultRow& row : list.rows()) {
        forEachExportPiece(
            row, [&](std::u16string_view piece) { line += piece; },
            [&] {
                file.writeLine(line);
                line.clear();
            });
    }
}

}  // namespace results
