#pragma once
// Rules that read module text as Windows-1252 bytes (char) or as UTF-16
// units (char16_t) alike.

#include "char_class.h"
#include "narrow_text.h"

#include <bit>
#include <string>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vbide::units {

template <class Char>
using View = std::basic_string_view<Char>;

inline char16_t unit(char c) { return narrow::widen(c); }
inline char16_t unit(char16_t c) { return c; }

// foldCase of a unit; for bytes from a table.
inline char16_t foldedUnit(char c) { return narrow::folded(static_cast<unsigned char>(c)); }
inline char16_t foldedUnit(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
    return foldCase(c);
}

// `word` (ASCII) at `at` in any letter case, by foldCase. Inlined, so a
// literal word is folded while compiling.
template <class Char>
[[gnu::always_inline]] inline bool asciiWordAt(View<Char> text, std::size_t at, std::string_view word) {
    if (at > text.size() || text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (foldedUnit(text[at + i]) != foldedUnit(static_cast<char16_t>(word[i]))) return false;
    }
    return true;
}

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

// skipBlanks for a line's indent, which may be long: the first unit at or
// after `at` and before `end` that is no blank, or `end`. `readable` (at
// least `end`) bounds what may be read: bytes past `end` are looked at
// sixteen at a time but never taken.
template <class Char>
std::size_t skipIndent(const Char* text, std::size_t at, std::size_t end, [[maybe_unused]] std::size_t readable) {
#if defined(__SSE2__)
    if constexpr (std::is_same_v<Char, char>) {
        const __m128i space = _mm_set1_epi8(' ');
        const __m128i tab = _mm_set1_epi8('\t');
        while (at < end && readable - at >= 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
            const auto others = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, space), _mm_cmpeq_epi8(block, tab))) ^ 0xFFFF);
            if (others != 0) {
                const std::size_t found = at + static_cast<std::size_t>(std::countr_zero(others));
                return found < end ? found : end;
            }
            at += 16;
        }
        if (at >= end) return end;
    }
#endif
    while (at < end && isBlank(text[at])) ++at;
    return at;
}

// The first `mark` that `accept(text, at)` takes within a line (npos if
// none), for lines asked for in text order: one search per mark, not one
// per line.
template <class Char, class Accept>
class NextMark {
public:
    NextMark(View<Char> text, Char mark, Accept accept) : text_(text), mark_(mark), accept_(accept) {}
    std::size_t within(std::size_t start, std::size_t end) {
        if (!known_ || (next_ < start && next_ != View<Char>::npos)) {
            next_ = text_.find(mark_, start);
            while (next_ != View<Char>::npos && !accept_(text_, next_)) next_ = text_.find(mark_, next_ + 1);
            known_ = true;
        }
        return next_ < end ? next_ : View<Char>::npos;
    }

private:
    View<Char> text_;
    Char mark_;
    Accept accept_;
    std::size_t next_ = 0;
    bool known_ = false;
};

}  // namespace vbide::units
