#pragma once
// Which procedure a line belongs to (CodeModule.ProcOfLine): procedure
// headers and ends found on logical lines, the declarations section before
// the first header.

#include "line_buffer.h"
#include "vbide.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vbide {

struct ProcedureSpan {
    std::int32_t firstLine;
    std::int32_t lastLine;
    std::u16string name;
    vbext_ProcKind kind;
};

struct ProcedureMap {
    std::int32_t declarationsEnd = 0;  // last line of the declarations section, 0 if none
    std::vector<ProcedureSpan> procedures;
};

struct ProcedureHeader {
    std::u16string name;
    vbext_ProcKind kind;
};

ProcedureMap mapProcedures(const LineBuffer& lines);
// A logical line that declares a procedure, or nothing.
std::optional<ProcedureHeader> parseProcedureHeader(std::u16string_view logicalLine);
bool endsProcedure(std::u16string_view logicalLine);
// Empty name in the declarations section and in modules without procedures.
const ProcedureSpan* procedureOfLine(const ProcedureMap& map, std::int32_t line);

}  // namespace vbide
