#pragma once
// JSON string literals written straight from UTF-16 text: quotes,
// backslash and control characters escaped, everything else as UTF-8, a
// lone surrogate as its \u escape.

#include "text_codec.h"

#include <string>
#include <string_view>

namespace cli {

void appendJsonString(std::string& out, std::u16string_view text);
// The escapes appendJsonString writes a string's text with.
const text::Utf8Escapes& jsonStringEscapes();

// The escapes of a JSON string: `"`, `\`, \b \f \n \r \t, the other
// control characters as \u00xx; a lone surrogate as its \u escape or as
// U+FFFD.
text::Utf8Escapes jsonEscapes(bool loneSurrogatesEscaped);

}  // namespace cli
