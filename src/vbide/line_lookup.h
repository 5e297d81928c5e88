#pragma once
// The line holding an offset of a module's text, looked for from a line
// known to start at or before it: the searches ask in text order, mostly a
// few lines on.

#include "line_buffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vbide {

// The line holding `offset` (the last starting at or before it), looked for
// from line `from` on, which starts at or before it.
inline std::int32_t lineFrom(const LineBuffer& lines, std::int32_t from, std::size_t offset) {
    const auto& starts = lines.bounds().starts();
    auto at = starts.begin() + from;
    for (int steps = 0; steps < 8; ++steps, ++at) {
        if (at == starts.end() || *at > offset) return static_cast<std::int32_t>(at - starts.begin());
    }
    return static_cast<std::int32_t>(std::upper_bound(at, starts.end(), offset) - starts.begin());
}

}  // namespace vbide
