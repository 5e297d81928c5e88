/*
 * Converts text between UTF-16 and UTF-8 or Windows-1252, with small helpers for paths, numbers,
 * quotes and blanks. The UTF-8 writers share the template writeUtf8, which reserves room for the
 * worst case, writes through a pointer and trims the string at the end. Runs of ASCII take block
 * paths, with SSE2 where the build has it, and other characters are handled one at a time.
 * Malformed UTF-8 and lone surrogates become U+FFFD instead of raising an error, unless the given
 * escapes ask for lone surrogates to be escaped.
 */
#include "text_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <iterator>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace text {

namespace {
// Code points of the bytes 0x80..0x9F; undefined bytes map to themselves.
constexpr std::array<char16_t, 32> k1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Built at compile time: only 0x80 to 0x9F come from k1252High, and every other byte is its own
// code point.
constexpr std::array<char16_t, 256> k1252 = [] {
    std::array<char16_t, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b) {
        table[b] = (b >= 0x80 && b <= 0x9F) ? k1252High[b - 0x80] : static_cast<char16_t>(b);
    }
    return table;
}();

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

bool isPlain(char16_t unit, const Utf8Escapes* escapes) {
    return unit < 0x80 && (!escapes || escapes->of(unit).empty());
}

// Narrows the plain units at `from` (ASCII that `escapes`, if given,
// leaves alone), up to the first other unit, at most 16 and not beyond
// `end`; returns how many. It may write a byte at `to` for each unit it
// looks at, plain or not (a block of 16, 8 or 4, or up to the first other one).
std::size_t narrowPlainPrefix(const char16_t* from, const char16_t* end, char* to, const Utf8Escapes* escapes) {
    const auto left = static_cast<std::size_t>(end - from);
#if defined(__SSE2__)
    if (left >= 4) {
        // The largest block that fits in what is left, so the loads do not read past `end`.
        const unsigned units = left >= 16 ? 16 : left >= 8 ? 8 : 4;
        const __m128i zero = _mm_setzero_si128();
        const auto* at = reinterpret_cast<const __m128i*>(from);
        const __m128i first = units >= 8 ? _mm_loadu_si128(at) : _mm_loadl_epi64(at);
        const __m128i second = units == 16 ? _mm_loadu_si128(at + 1) : zero;
        // A unit is ASCII exactly when none of the bits in 0xFF80 is set.
        const __m128i beyondAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
        const __m128i asciiFirst = _mm_cmpeq_epi16(_mm_and_si128(first, beyondAscii), zero);
        const __m128i asciiSecond = _mm_cmpeq_epi16(_mm_and_si128(second, beyondAscii), zero);
        // Packing the two comparison results leaves one mask bit per unit, with bit 0 for the
        // first.
        auto plain = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(asciiFirst, asciiSecond)));
        // Exact where a unit is ASCII; the other places are not written out.
        const __m128i bytes = _mm_packus_epi16(first, second);
        if (escapes) {
            // The comparison is signed, so bytes from 0x80 up also count as below 0x20. That does
            // no harm, because their units were already marked as not plain.
            __m128i escaped = escapes->controlsEscaped() ? _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)) : zero;
            for (const char c : escapes->printableEscaped()) {
                escaped = _mm_or_si128(escaped, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)));
            }
            plain &= ~static_cast<unsigned>(_mm_movemask_epi8(escaped));
        }
        if (units == 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes);
        } else if (units == 8) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to), bytes);
        } else {
            const int four = _mm_cvtsi128_si32(bytes);
            std::memcpy(to, &four, sizeof four);
        }
        // Places beyond `units` were filled with zeros and say nothing about the text, so they are
        // masked off. The lowest remaining bit is the length of the run: if the fourth unit is the
        // first to stop it, bit 3 is set and 3 is returned.
        const unsigned stops = ~plain & ((1U << units) - 1);
        return stops == 0 ? units : static_cast<std::size_t>(__builtin_ctz(stops));
    }
#endif
    std::size_t count = 0;
    for (; count < left && isPlain(from[count], escapes); ++count) to[count] = static_cast<char>(from[count]);
    return count;
}

// Narrows the four units at `from` to `to` if all of them are ASCII.
bool fourAscii(const char16_t* from, char* to) {
    // The byte shuffle below relies on the low byte of a unit coming first; elsewhere the caller
    // falls back to single units.
    if constexpr (std::endian::native != std::endian::little) return false;
    std::uint64_t units;
    std::memcpy(&units, from, sizeof units);
    if ((units & 0xFF80FF80FF80FF80U) != 0) return false;
    const std::uint64_t paired = units | (units >> 8);  // bytes: u0 u1 u1 u2 u2 u3 u3 0
    // The low half keeps u0 u1, and the shift by 16 brings the neighbouring u2 u3 from bytes 4 and
    // 5 into bytes 2 and 3.
    const auto bytes = static_cast<std::uint32_t>((paired & 0xFFFFU) | ((paired >> 16) & 0xFFFF0000U));
    std::memcpy(to, &bytes, sizeof bytes);
    return true;
}

// Writes the UTF-8 bytes of `cp` at `to`; returns the end.
char* encodeUtf8(char* to, char32_t cp) {
    // Expects a code point that is not a surrogate, which the caller has already sorted out.
    // U+20AC takes the three-byte form and gives E2 82 AC.
    if (cp < 0x80) {
        *to++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *to++ = static_cast<char>(0xC0 | (cp >> 6));
        *to++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *to++ = static_cast<char>(0xE0 | (cp >> 12));
        *to++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *to++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *to++ = static_cast<char>(0xF0 | (cp >> 18));
        *to++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *to++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *to++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return to;
}

void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // The remaining 20 bits are split in two halves of ten: U+1F600 leaves 0xF600, which gives
        // 0xD83D and 0xDE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}
}  // namespace

namespace {

char* unicodeEscape(char* to, char16_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    *to++ = '\\';
    *to++ = 'u';
    for (int shift = 12; shift >= 0; shift -= 4) *to++ = kHex[(unit >> shift) & 0xF];
    return to;
}

// These overloads let writeUtf8 treat both piece types alike; a plain text piece simply has no
// encoded part to copy first.
std::string_view encodedOf(std::u16string_view /*piece*/) { return {}; }
std::u16string_view textOf(std::u16string_view piece) { return piece; }
std::string_view encodedOf(const Utf8Piece& piece) { return piece.encoded; }
std::u16string_view textOf(const Utf8Piece& piece) { return piece.text; }

// Written through a pointer into room for the longest encoding (three
// bytes a unit, a surrogate pair four for two, an escape at most six),
// then cut back: one size check for all pieces instead of one a byte.
// Runs of ASCII units that need no escape are narrowed at once.

template <bool kEscaping, class Piece>
void writeUtf8(std::string& out, std::span<const Piece> pieces, const Utf8Escapes* escapes) {
    std::size_t room = 0;
    for (const Piece& piece : pieces) {
        // This bound also covers narrowPlainPrefix, which may write a byte for units it then does
        // not count. If the factor fell below the longest output for a unit, the writes through
        // `to` would leave the string.
        room += encodedOf(piece).size() + (kEscaping ? Utf8Escapes::kLongest : 3) * textOf(piece).size();
    }
    const std::size_t before = out.size();
    out.resize(before + room);
    char* to = out.data() + before;
    for (const Piece& piece : pieces) {
        const std::string_view encoded = encodedOf(piece);
        if (!encoded.empty()) {
            std::memcpy(to, encoded.data(), encoded.size());
            to += encoded.size();
        }
        const std::u16string_view text = textOf(piece);
        const char16_t* from = text.data();
        const char16_t* const end = from + text.size();
        while (from != end) {
            if (end - from >= 8) {
                const std::size_t run = narrowPlainPrefix(from, end, to, escapes);
                from += run;
                to += run;
                if (run == 8 || run == 16) continue;
            } else if (!kEscaping && end - from >= 4 && fourAscii(from, to)) {
                from += 4;
                to += 4;
                continue;
            } else if (isPlain(*from, escapes)) {
                *to++ = static_cast<char>(*from++);
                continue;
            }
            const char16_t unit = *from;
            if (unit < 0x80) {
                // An escaped unit, or a control character the escapes leave alone.
                const std::string_view escape = kEscaping ? escapes->of(unit) : std::string_view();
                if (escape.empty()) {
                    *to++ = static_cast<char>(unit);
                } else {
                    std::memcpy(to, escape.data(), escape.size());
                    to += escape.size();
                }
                ++from;
                continue;
            }
            ++from;
            char32_t c = unit;
            // Joins a pair into one code point: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. `end` belongs to the current piece, so a pair split between two pieces
            // counts as two lone surrogates.
            if (isHighSurrogate(unit) && from != end && isLowSurrogate(*from)) {
                c = 0x10000 + ((c - 0xD800) << 10) + (*from++ - 0xDC00);
            } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
                if constexpr (kEscaping) {
                    if (escapes->loneSurrogatesEscaped()) {
                        to = unicodeEscape(to, unit);
                        continue;
                    }
                }
                c = 0xFFFD;
            }
            to = encodeUtf8(to, c);
        }
    }
    // Cuts off the unused part of the worst-case room.
    out.resize(static_cast<std::size_t>(to - out.data()));
}

}  // namespace

void appendUtf8(std::string& out, std::span<const std::u16string_view> pieces) {
    writeUtf8<false>(out, pieces, nullptr);
}

void appendUtf8(std::string& out, std::span<const Utf8Piece> pieces) { writeUtf8<false>(out, pieces, nullptr); }

void appendUtf8(std::string& out, std::u16string_view text) {
    writeUtf8<false>(out, std::span<const std::u16string_view>(&text, 1), nullptr);
}

Utf8Escapes::Utf8Escapes(std::initializer_list<Escape> escapes, bool loneSurrogatesEscaped)
    : loneSurrogatesEscaped_(loneSurrogatesEscaped) {
    for (const Escape& escape : escapes) set(escape.unit, escape.text);
}

void Utf8Escapes::set(char unit, std::string_view text) {
    const auto at = static_cast<unsigned char>(unit);
    // The tables cover ASCII only, and writeUtf8 sizes its output by kLongest, so a longer escape
    // is refused here.
    if (at >= 0x80 || text.size() > kLongest) throw std::invalid_argument("Utf8Escapes::set");
    // Records a unit the first time it gets an escape. One escaped control character makes
    // narrowPlainPrefix stop at all of them; writeUtf8 then looks each one up and writes those
    // without an escape unchanged.
    if (length_[at] == 0 && !text.empty()) {
        if (at < 0x20) controlsEscaped_ = true;
        else printableEscaped_ += unit;
    }
    std::copy(text.begin(), text.end(), text_[at].begin());
    length_[at] = static_cast<std::uint8_t>(text.size());
}

void appendUtf8Escaped(std::string& out, std::u16string_view text, const Utf8Escapes& escapes) {
    writeUtf8<true>(out, std::span<const std::u16string_view>(&text, 1), &escapes);
}

void appendUtf8Escaped(std::string& out, std::span<const Utf8Piece> pieces, const Utf8Escapes& escapes) {
    writeUtf8<true>(out, pieces, &escapes);
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    appendUtf8(out, text);
    return out;
}

std::u16string fromUtf8(std::string_view bytes) {
    std::u16string out;
    // Enough for any input: a sequence of one to three bytes gives one unit, four bytes give two,
    // and a bad byte gives one.
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
#if defined(__SSE2__)
        // Sixteen ASCII bytes are only widened.
        if (bytes.size() - i >= 16) {
            const __m128i run = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
            if (_mm_movemask_epi8(run) == 0) {
                std::array<char16_t, 16> wide;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(wide.data()), _mm_unpacklo_epi8(run, _mm_setzero_si128()));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(wide.data() + 8), _mm_unpackhi_epi8(run, _mm_setzero_si128()));
                out.append(wide.data(), wide.size());
                i += 16;
                continue;
            }
        }
#endif
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        if (b0 < 0x80) {
            out += static_cast<char16_t>(b0);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs this length. It rejects overlong forms: C0 AF would
        // decode to 0x2F, which is below 0x80.
        char32_t minimum = 0;
        if ((b0 & 0xE0) == 0xC0) {
            extra = 1, cp = b0 & 0x1F, minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, minimum = 0x10000;
        } else {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        // The whole sequence must lie within the input; otherwise the loop below does not run and
        // no byte past the end is read.
        bool ok = i + static_cast<std::size_t>(extra) < bytes.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += u'\uFFFD';
            // Only the first byte is given up, and decoding starts again at the next one. E2 82 41
            // therefore gives U+FFFD twice and then 'A'.
            ++i;
            continue;
        }
        appendUtf16(out, cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

char16_t windows1252ToUnicode(unsigned char byte) { return k1252[byte]; }

std::u16string fromWindows1252(std::string_view bytes) {
    std::u16string out(bytes.size(), u'\0');
    fromWindows1252(bytes, out.data());
    return out;
}

// The caller provides room for one unit per byte at `to`; no terminator is written.
void fromWindows1252(std::string_view bytes, char16_t* const to) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t at = 0;
#if defined(__SSE2__)
    // Every byte but 0x80..0x9F is its own code point: 16 bytes without one
    // of those are only widened.
    const auto widenRun = [&](std::size_t from) {
        const __m128i run = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + from));
        // Flipping the top bit moves 0x80 to 0x9F to 0 to 31 in signed order, so two signed
        // comparisons find them: 0x85 becomes 5, while 0x41 becomes negative and 0xE4 becomes
        // 0x64.
        const __m128i shifted = _mm_xor_si128(run, _mm_set1_epi8(static_cast<char>(0x80)));
        const __m128i mapped =
            _mm_and_si128(_mm_cmplt_epi8(shifted, _mm_set1_epi8(0x20)), _mm_cmpgt_epi8(shifted, _mm_set1_epi8(-1)));
        if (_mm_movemask_epi8(mapped) != 0) return false;
        const __m128i zero = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + from), _mm_unpacklo_epi8(run, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + from + 8), _mm_unpackhi_epi8(run, zero));
        return true;
    };
    constexpr std::size_t kRun = 16;
    for (; at + kRun <= size; at += kRun) {
        if (!widenRun(at)) {
            // One byte from the special range sends the whole block through the table, which is
            // right for the other bytes too.
            for (std::size_t i = 0; i < kRun; ++i) to[at + i] = k1252[in[at + i]];
        }
    }
    // The rest as the last 16 bytes again, where they are only widened.
    if (at < size && size >= kRun && widenRun(size - kRun)) return;
#endif
    // Handles inputs shorter than 16 bytes, and a tail that could not be widened as a block.
    for (; at < size; ++at) to[at] = k1252[in[at]];
}

std::string toWindows1252(std::u16string_view text) {
    // One byte a unit at most (a surrogate pair gives one for two): written
    // through a pointer, ASCII runs at once, then cut back.
    std::string out(text.size(), '\0');
    char* to = out.data();
    const char16_t* from = text.data();
    const char16_t* const end = from + text.size();
    while (from != end) {
        // `to` never gets ahead of `from`, so the bytes this call may write beyond the run still
        // fit in the string.
        const std::size_t run = narrowPlainPrefix(from, end, to, nullptr);
        from += run;
        to += run;
        if (from == end) break;
        if (*from < 0x80) continue;  // behind a whole run
        const char16_t c = *from++;
        if (c >= 0xA0 && c <= 0xFF) {
            *to++ = static_cast<char>(c);
            continue;
        }
        // The position in the table gives the byte: U+20AC is found at k = 0 and becomes 0x80.
        // U+0081 stands there as itself, while U+0080 does not and keeps the replacement.
        char mapped = kUnmappable1252;
        for (std::size_t k = 0; k < k1252High.size(); ++k) {
            if (k1252High[k] == c) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        }
        // Skips the second half, so a character outside the 16-bit range leaves one replacement
        // and not two.
        if (isHighSurrogate(c) && from != end && isLowSurrogate(*from)) ++from;
        *to++ = mapped;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}

// A file name that is not valid UTF-8 gets U+FFFD here, so textPath does not lead back to the same
// file.
std::u16string pathText(const std::filesystem::path& path) { return fromUtf8(path.native()); }

std::filesystem::path textPath(std::u16string_view path) {
    const std::string utf8 = toUtf8(path);
    // The char8_t string marks the bytes as UTF-8, whatever the narrow encoding of the platform.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::u16string decimal(std::int64_t value) {
    // The longest value, -9223372036854775808, has 20 characters, so to_chars has enough room and
    // its error code need not be checked.
    char digits[24];
    char* const end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    return std::u16string(std::begin(digits), end);
}

std::u16string inQuotes(std::u16string_view text) {
    std::u16string quoted = u"„";
    quoted += text;
    quoted += u"“";
    return quoted;
}

// Removes only U+0020, not tabs or line breaks. The result is a view into the caller's text and
// must not outlive it.
std::u16string_view trimSpaces(std::u16string_view text) {
    const auto first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return {};
    const auto last = text.find_last_not_of(u' ');
    return text.substr(first, last - first + 1);
}

}  // namespace text
