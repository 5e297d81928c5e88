#pragma once
// The editor's text search over a module's lines (CodeModule.Find).

#include "line_buffer.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vbide {

struct FindRange {
    std::int32_t startLine;    // below 1: line 1
    std::int32_t startColumn;  // below 1: column 1
    std::int32_t endLine;      // below 1 or past the end: the last line
    std::int32_t endColumn;    // below 1 or past the line: end of line
};

struct FindMatch {
    std::int32_t line;
    std::int32_t column;     // first character, 1-based
    std::int32_t endColumn;  // the column after the last character
};

// `folded` is the module text after foldCase, needed when !matchCase.
// Empty targets and targets holding a line break find nothing; a match never
// spans lines and lies wholly inside the range.
std::optional<FindMatch> findText(const LineBuffer& lines, const std::u16string* folded,
                                  std::u16string_view target, const FindRange& range, bool wholeWord,
                                  bool matchCase);

std::u16string foldText(std::u16string_view text);

}  // namespace vbide
