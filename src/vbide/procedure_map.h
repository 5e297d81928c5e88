#pragma once
// Which procedure a line belongs to (CodeModule.ProcOfLine): procedure
// headers and ends found on logical lines, the declarations section before
// the first header.

#include "line_buffer.h"
#include "vbide.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vbide {

struct ProcedureSpan {
    std::int32_t firstLine;
    std::int32_t lastLine;
    std::u16string name;  // empty while the name stands in the narrow text: see nameOf
    vbext_ProcKind kind;
    std::uint32_t nameAt = 0;    // where the name's bytes start in the narrow text
    std::uint32_t nameSize = 0;  // 0: the name is `name`
};

struct ProcedureMap {
    std::int32_t declarationsEnd = 0;  // last line of the declarations section, 0 if none
    std::vector<ProcedureSpan> procedures;
};

// The procedure map read only as far as the lines asked about need: a
// line's procedure is known once the lines up to it are read and a header
// stands at or before it, or the module has ended. Every call must pass
// the same lines.
class ProcedureMapper {
public:
    ProcedureMapper() = default;
    // `line` within 1..lines.count().
    const ProcedureSpan* procedureOf(const LineBuffer& lines, std::int32_t line);
    // The name of a span of this map, with the lines it was read from.
    static std::u16string nameOf(const LineBuffer& lines, const ProcedureSpan& span);

private:
    // Reads logical lines until `line` is known (or, with `line` past the
    // end, all of them).
    template <class Char>
    void read(const LineBuffer& lines, std::int32_t line);
    // With the lines before `next` read and `open` telling whether the last
    // procedure still waits for its End.
    bool knows(std::int32_t line, std::int32_t next, bool open) const;

    ProcedureMap map_;
    std::int32_t next_ = 1;      // the first line not read yet
    std::int32_t lastCode_ = 0;  // the last code line before the first header
    bool open_ = false;          // the last procedure has not met its End yet
    bool done_ = false;
    // Inside a procedure: no "End" that may end it in [markFrom_, markAt_) of a narrow text.
    std::size_t markFrom_ = SIZE_MAX;
    std::size_t markAt_ = 0;
};
// Empty name in the declarations section and in modules without procedures.
const ProcedureSpan* procedureOfLine(const ProcedureMap& map, std::int32_t line);

}  // namespace vbide
