/*
 * Folds case and tests word characters in UTF-16 text, answering ASCII by plain comparison and
 * other characters through one cached C.UTF-8 locale, so the process's own locale plays no part.
 */
#include "char_class.h"

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

namespace vbide {

namespace {
locale_t unicodeLocale() {
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return l != static_cast<locale_t>(0) ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return locale;
}

bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
}  // namespace

char16_t foldCase(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
    if (isHigh(c) || isLow(c)) return c;
    const locale_t locale = unicodeLocale();
    // Going up before down merges lower-case variants: final sigma U+03C2 becomes U+03A3, then
    // U+03C3, like the ordinary sigma.
    const wint_t folded = towlower_l(towupper_l(static_cast<wint_t>(c), locale), locale);
    return folded <= 0xFFFF ? static_cast<char16_t>(folded) : c;
}

bool isWordCharAt(std::u16string_view text, std::size_t index) {
    char32_t c = text[index];
    if (c < 0x80) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    }
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, whichever half index points at;
    // index must be below text.size().
    if (isHigh(text[index]) && index + 1 < text.size() && isLow(text[index + 1])) {
        c = 0x10000 + ((c - 0xD800) << 10) + (text[index + 1] - 0xDC00);
    } else if (isLow(text[index]) && index > 0 && isHigh(text[index - 1])) {
        c = 0x10000 + ((static_cast<char32_t>(text[index - 1]) - 0xD800) << 10) + (c - 0xDC00);
    } else if (isHigh(text[index]) || isLow(text[index])) {
        return false;
    }
    return iswalnum_l(static_cast<wint_t>(c), unicodeLocale()) != 0;
}

}  // namespace vbide
