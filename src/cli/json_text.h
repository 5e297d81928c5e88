#pragma once
// JSON string literals written straight from UTF-16 text: quotes,
// backslash and control characters escaped, everything else as UTF-8, a
// lone surrogate as its \u escape.

#include <string>
#include <string_view>

namespace cli {

void appendJsonString(std::string& out, std::u16string_view text);

}  // namespace cli
