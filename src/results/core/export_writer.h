#pragma once
// The export file: four lines per row, in the list's order.

#include "file_services.h"
#include "result_list.h"

#include <array>
#include <string>

namespace results {

std::array<std::u16string, 4> exportBlock(const ResultRow& row);

// Writes every row's block; a failing line leaves the lines before it written.
void writeExport(platform::TextFileWriter& file, const ResultList& list);

}  // namespace results
