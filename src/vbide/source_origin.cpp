/*
 * Turns a code line into its physical line by counting hidden lines before it; `between` must be
 * ascending.
 */
#include "source_origin.h"

#include <algorithm>

namespace vbide {

std::int32_t HiddenLines::fileLine(std::int32_t codeLine) const {
    const auto before = std::lower_bound(between.begin(), between.end(), codeLine) - between.begin();
    return codeLine + atTop + static_cast<std::int32_t>(before);
}

}  // namespace vbide
