#pragma once
// The VBA project inside a compound file: at its root (a vbaProject.bin
// part), in `_VBA_PROJECT_CUR` (Excel) or in `Macros` (Word).

#include "vba_project_reader.h"

#include <optional>
#include <string_view>

namespace vbide::office {

// Nothing when the compound file holds no VBA project; FormatError when it
// is no readable compound file or its project is corrupt.
std::optional<VbaProject> readCompoundFileBytes(std::string_view bytes, const ReadLimits& limits = {});

}  // namespace vbide::office
