#pragma once
// Character classes of the editor's text search: simple case folding and
// word characters (letters of any script, digits, underscore), from the C
// library's Unicode tables (C.UTF-8).

#include <cstddef>
#include <string_view>

namespace vbide {

// One UTF-16 unit in, one out: the length of a text never changes.
char16_t foldCase(char16_t c);
// The character that contains text[index] (a surrogate pair counts whole).
bool isWordCharAt(std::u16string_view text, std::size_t index);

}  // namespace vbide
