#pragma once
// Rules that read module text as Windows-1252 bytes (char) or as UTF-16
// units (char16_t) alike.

#include "char_class.h"
#include "narrow_text.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace vbide::units {

template <class Char>
using View = std::basic_string_view<Char>;

inline char16_t unit(char c) { return narrow::widen(c); }
inline char16_t unit(char16_t c) { return c; }

template <class Char>
bool isWordAt(View<Char> text, std::size_t at) {
    if constexpr (std::is_same_v<Char, char>) {
        return narrow::isWordByte(static_cast<unsigned char>(text[at]));
    } else {
        return isWordCharAt(text, at);
    }
}

template <class Char>
std::u16string wideText(View<Char> text) {
    if constexpr (std::is_same_v<Char, char>) {
        return narrow::widen(text);
    } else {
        return std::u16string(text);
    }
}

template <class Char>
bool isBlank(Char c) {
    return c == Char(' ') || c == Char('\t');
}

template <class Char>
std::size_t skipBlanks(View<Char> text, std::size_t at) {
    while (at < text.size() && isBlank(text[at])) ++at;
    return at;
}

}  // namespace vbide::units
