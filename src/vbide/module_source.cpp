#include "module_source.h"

#include "char_class.h"
#include "narrow_text.h"
#include "text_units.h"
#include "text_codec.h"
#include "text_find.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace vbide {

namespace {

using namespace units;

template <class Char>
View<Char> trimBlanks(View<Char> text) {
    const std::size_t first = skipBlanks(text, 0);
    std::size_t last = text.size();
    while (last > first && isBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

template <class Char>
bool equalsAscii(View<Char> text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (text[i] != Char(word[i])) return false;
    }
    return true;
}

template <class Char>
bool startsWithAttribute(View<Char> line) {
    return asciiWordAt(line, 0, "Attribute") && line.size() > 9 && isBlank(line[9]);
}

// Consumes ".VB_<Word>" at `at`.
template <class Char>
bool takeVbWord(View<Char> line, std::size_t& at) {
    if (at >= line.size() || line[at] != Char('.') || !asciiWordAt(line, at + 1, "VB_")) return false;
    std::size_t end = at + 4;
    while (end < line.size() && isWordAt(line, end)) ++end;
    if (end == at + 4) return false;
    at = end;
    return true;
}

// The value of an `Attribute VB_Name = "…"` line.
template <class Char>
std::optional<std::u16string> nameOnLine(View<Char> raw) {
    const View<Char> line = trimBlanks(raw);
    if (!startsWithAttribute(line)) return std::nullopt;
    std::size_t at = skipBlanks(line, 9);
    if (!asciiWordAt(line, at, "VB_Name")) return std::nullopt;
    at = skipBlanks(line, at + 7);
    if (at >= line.size() || line[at] != Char('=')) return std::nullopt;
    at = skipBlanks(line, at + 1);
    if (at >= line.size() || line[at] != Char('"')) return std::nullopt;
    const std::size_t close = line.find(Char('"'), at + 1);
    if (close == View<Char>::npos) return std::nullopt;
    return wideText(line.substr(at + 1, close - at - 1));
}

template <class Char>
bool isBaseLine(View<Char> raw) {
    const View<Char> line = trimBlanks(raw);
    if (!startsWithAttribute(line)) return false;
    const std::size_t at = skipBlanks(line, 9);
    return asciiWordAt(line, at, "VB_Base") && (at + 7 >= line.size() || !isWordAt(line, at + 7));
}

// `first`: where the line's blanks end.
template <class Char>
bool isMemberAttribute(View<Char> raw, std::size_t first) {
    // Most lines fail on their first character.
    if (first >= raw.size() || foldedUnit(raw[first]) != u'a') return false;
    const View<Char> line = raw.substr(first);
    if (!startsWithAttribute(line)) return false;
    std::size_t at = skipBlanks(line, 9);
    if (at >= line.size()) return false;
    if (line[at] == Char('[')) {
        const std::size_t close = line.find(Char(']'), at + 1);
        if (close == View<Char>::npos) return false;
        at = close + 1;
    } else {
        const std::size_t start = at;
        while (at < line.size() && isWordAt(line, at)) ++at;
        if (at == start) return false;
    }
    if (!takeVbWord(line, at)) return false;
    takeVbWord(line, at);
    at = skipBlanks(line, at);
    return at < line.size() && line[at] == Char('=');
}

// Walks the VERSION block line by line: `next()` yields the next line or
// nothing at the end. Returns the number of lines it spans, or nothing.
template <class Char, class NextLine>
std::optional<std::size_t> versionBlockLines(ModuleFileKind kind, NextLine next) {
    auto line = next();
    if (kind == ModuleFileKind::Standard || !line || !asciiWordAt(*line, 0, "VERSION ")) return 0;
    std::size_t i = 1;
    if (kind == ModuleFileKind::Class) {
        if (line->find(View<Char>(std::basic_string<Char>{Char('C'), Char('L'), Char('A'), Char('S'), Char('S')})) ==
            View<Char>::npos) {
            return 0;
        }
        line = next();
        if (!line || !equalsAscii(trimBlanks(*line), "BEGIN")) return i;
        for (++i, line = next(); line; ++i, line = next()) {
            if (equalsAscii(trimBlanks(*line), "END")) return i + 1;
        }
        return std::nullopt;
    }
    line = next();
    while (line && asciiWordAt(trimBlanks(*line), 0, "Object = ")) ++i, line = next();
    const auto opensBlock = [](View<Char> t) { return asciiWordAt(t, 0, "Begin") && (t.size() == 5 || isBlank(t[5])); };
    if (!line || !opensBlock(trimBlanks(*line))) return i;
    int depth = 0;
    for (; line; ++i, line = next()) {
        const View<Char> t = trimBlanks(*line);
        if (opensBlock(t)) ++depth;
        else if (t.size() == 3 && asciiWordAt(t, 0, "End")) --depth;
        if (depth == 0) return i + 1;
    }
    return std::nullopt;
}

// --- line ends over a whole text ---

#if defined(__SSE2__)
// The CRs and LFs among the next 32 bytes (16 UTF-16 units), one bit a unit.
struct BreakBits {
    std::uint32_t crs, lfs;
};
inline BreakBits breakBits(const char* at) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16));
    const auto bits = [&](char c) {
        const __m128i unit = _mm_set1_epi8(c);
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, unit))) |
               static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, unit))) << 16;
    };
    return {bits('\r'), bits('\n')};
}
inline BreakBits breakBits(const char16_t* at) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 8));
    const auto bits = [&](char16_t c) {
        const __m128i unit = _mm_set1_epi16(static_cast<short>(c));
        return static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(low, unit), _mm_cmpeq_epi16(high, unit))));
    };
    return {bits(u'\r'), bits(u'\n')};
}
#endif

// Calls f(start, end) for each physical line from `from` until it returns
// false; lines end at CR LF, LF or CR.
template <class Char, class F>
void forEachLine(View<Char> text, std::size_t from, F&& f) {
    const Char* d = text.data();
    const std::size_t n = text.size();
    std::size_t start = from;
    const auto lineBreakAt = [&](std::size_t at) __attribute__((always_inline)) {
        if (at < start) return true;  // the LF of a CR LF
        if (!f(start, at)) return false;
        start = at + 1;
        if (d[at] == Char('\r') && start < n && d[start] == Char('\n')) ++start;
        return true;
    };
    std::size_t i = from;
#if defined(__SSE2__)
    constexpr std::size_t step = 32 / sizeof(Char);
    for (; i + step <= n; i += step) {
        const auto [crs, lfs] = breakBits(d + i);
        // The LF of a CR LF ends no line (lineBreakAt skips one after the step).
        std::uint32_t mask = crs | (lfs & ~(crs << 1));
        while (mask != 0) {
            if (!lineBreakAt(i + static_cast<std::size_t>(std::countr_zero(mask)))) return;
            mask &= mask - 1;
        }
    }
#endif
    for (; i < n; ++i) {
        if ((d[i] == Char('\n') || d[i] == Char('\r')) && !lineBreakAt(i)) return;
    }
    if (start < n) f(start, n);
}

template <class Char>
View<Char> viewOf(const SourceText& text) {
    if constexpr (std::is_same_v<Char, char>) {
        return text.narrow();
    } else {
        return text.wide;
    }
}

// The first line holding the needle's word for which `test` gives a value.
template <class Char, class Test>
auto firstLineWith(View<Char> text, const Needle& needle, Test test) {
    for (std::size_t at = needle.findIn(text, 0); at != View<Char>::npos; at = needle.findIn(text, at + 1)) {
        std::size_t start = at;
        while (start > 0 && text[start - 1] != Char('\n') && text[start - 1] != Char('\r')) --start;
        std::size_t end = at;
        while (end < text.size() && text[end] != Char('\n') && text[end] != Char('\r')) ++end;
        if (auto found = test(text.substr(start, end - start))) return found;
        at = end;
    }
    return decltype(test(View<Char>{})){};
}

template <class Char>
std::optional<ModuleHead> headOf(View<Char> text, ModuleFileKind kind) {
    ModuleHead head;
    std::size_t next = 0;
    const auto nextLine = [&]() -> std::optional<View<Char>> {
        if (next >= text.size()) return std::nullopt;
        std::optional<View<Char>> line;
        forEachLine(text, next, [&](std::size_t start, std::size_t end) {
            line = text.substr(start, end - start);
            next = end + 1;
            if (end < text.size() && text[end] == Char('\r') && next < text.size() && text[next] == Char('\n')) ++next;
            return false;
        });
        if (!line) next = text.size();
        return line;
    };
    const auto lines = versionBlockLines<Char>(kind, nextLine);
    if (!lines) return std::nullopt;
    next = 0;
    for (std::size_t i = 0; i < *lines; ++i) nextLine();
    head.codeStart = std::min(next, text.size());

    // The attribute lines are found by their word, in text order.
    static const Needle nameWord(u"VB_Name", false);
    head.name = firstLineWith(text, nameWord, [](View<Char> line) { return nameOnLine(line); });
    return head;
}

template <class Char>
void checkLengths(View<Char> text) {
    const auto fail = [&](std::size_t at) {
        std::int32_t line = 0;
        forEachLine(text, 0, [&](std::size_t start, std::size_t end) {
            ++line;
            return !(start <= at && at <= end);
        });
        throw LineTooLong{line};
    };
    if constexpr (std::is_same_v<Char, char>) {
        // Every line starting at `p` ends within the next kMaxLineLength + 1
        // bytes; a line starts after the last LF there (after the last CR
        // if there is no LF), and the next look starts at that line.
        const char* d = text.data();
        const std::size_t n = text.size();
        std::size_t p = 0;
        while (n - p > kMaxLineLength) {
            const std::size_t window = kMaxLineLength + 1;
            const void* last = memrchr(d + p, '\n', window);
            if (last == nullptr) last = memrchr(d + p, '\r', window);
            if (last == nullptr) fail(p);
            p = static_cast<std::size_t>(static_cast<const char*>(last) - d) + 1;
        }
    } else {
        forEachLine(text, 0, [&](std::size_t start, std::size_t end) {
            if (end - start > kMaxLineLength) fail(start);
            return true;
        });
    }
}

template <class Char>
LineBuffer::Bounds codeBounds(View<Char> text, std::size_t codeStart, HiddenLines& hidden) {
    // Collected in this thread's scratch vectors (lent out while they fill),
    // kept in ones of the exact size.
    thread_local LineBuffer::Bounds scratch;
    LineBuffer::Bounds bounds = std::move(scratch);
    bounds.clear();
    std::int32_t physical = 0;
    bool inHeader = true;
    const auto limit = static_cast<std::size_t>(UINT32_MAX);
    if (text.size() >= limit) throw std::bad_alloc();
    const Char* d = text.data();
    // A member attribute line holds ".VB_".
    NextMark vbWords(text, Char('.'), [](View<Char> t, std::size_t at) { return asciiWordAt(t, at + 1, "VB_"); });
    // Called for every line of every module: inlined into the walk.
    forEachLine(text, 0, [&](std::size_t start, std::size_t end) __attribute__((always_inline)) {
        ++physical;
        if (end - start > kMaxLineLength) throw LineTooLong{physical};
        const View<Char> line(d + start, end - start);
        bool hide = start < codeStart;
        if (!hide && inHeader) {
            hide = startsWithAttribute(line);
            inHeader = hide;
        }
        if (!hide) {
            // A byte text finds its dots with memchr; UTF-16 units are looked
            // at one by one, so there only the indent is.
            if constexpr (std::is_same_v<Char, char>) {
                hide = vbWords.within(start, end) != View<Char>::npos &&
                       isMemberAttribute(line, skipIndent(d, start, end, text.size()) - start);
            } else {
                hide = isMemberAttribute(line, skipBlanks(line, 0));
            }
        }
        if (hide) {
            if (bounds.empty()) {
                ++hidden.atTop;
            } else {
                hidden.between.push_back(static_cast<std::int32_t>(bounds.size()));
            }
            return true;
        }
        bounds.add(start, end);
        return true;
    });
    LineBuffer::Bounds exact = bounds.compact();
    scratch = std::move(bounds);
    return exact;
}

// ".VB_" in any letter case at a "." with three bytes after it: where a
// member attribute line names its attribute.
inline bool isVbWordAt(const char* d, std::size_t n, std::size_t at) {
    return at + 3 < n && asciiWordAt(std::string_view(d, n), at + 1, "VB_");
}

// isMemberAttribute for the line from `start` to `end` of `n` bytes at `d`.
// Not inlined: the walk asks only for lines that hold ".VB_", and inlined
// its look at the indent costs every line a few instructions.
[[gnu::noinline]] bool isMemberAttributeAt(const char* d, std::size_t start, std::size_t end, std::size_t n) {
    return isMemberAttribute(std::string_view(d + start, end - start), skipIndent(d, start, end, n) - start);
}

// What 64 bytes hold, one bit a byte: line ends (CR, and LF but where it
// follows a CR of the same 64), "." with "_" three bytes after it (where
// ".VB_" may stand), and whether a NUL byte is among them. Reads 67 bytes.
struct BlockBits {
    std::uint64_t breaks;
    std::uint64_t dots;
    std::uint32_t nuls;  // not 0 when a NUL byte is among them
};
constexpr std::size_t kBlock = 64;
constexpr std::size_t kBlockReach = kBlock + 3;

inline BlockBits combined(std::uint64_t crs, std::uint64_t lfs, std::uint64_t dots, std::uint64_t lows,
                          std::uint32_t nuls) {
    return {crs | (lfs & ~(crs << 1)), dots & lows, nuls};
}

#if defined(__SSE2__)
inline BlockBits blockBitsSse2(const char* at) {
    std::uint64_t crs = 0, lfs = 0, dots = 0, lows = 0;
    __m128i least = _mm_set1_epi8(-1);
    for (unsigned part = 0; part < 4; ++part) {
        const char* p = at + 16 * part;
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i later = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 3));
        const auto bits = [&](__m128i block, char c) {
            return static_cast<std::uint64_t>(static_cast<std::uint32_t>(
                       _mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c)))))
                   << (16 * part);
        };
        crs |= bits(bytes, '\r');
        lfs |= bits(bytes, '\n');
        dots |= bits(bytes, '.');
        lows |= bits(later, '_');
        least = _mm_min_epu8(least, bytes);
    }
    const auto nuls = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(least, _mm_setzero_si128())));
    return combined(crs, lfs, dots, lows, nuls);
}

// The same with 32 bytes a compare, where the processor has them.
__attribute__((target("avx2"))) inline BlockBits blockBitsAvx2(const char* at) {
    std::uint64_t crs = 0, lfs = 0, dots = 0, lows = 0;
    __m256i least = _mm256_set1_epi8(-1);
    for (unsigned part = 0; part < 2; ++part) {
        const char* p = at + 32 * part;
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i later = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 3));
        const auto bits = [&](__m256i block, char c) __attribute__((target("avx2"))) {
            return static_cast<std::uint64_t>(static_cast<std::uint32_t>(
                       _mm256_movemask_epi8(_mm256_cmpeq_epi8(block, _mm256_set1_epi8(c)))))
                   << (32 * part);
        };
        crs |= bits(bytes, '\r');
        lfs |= bits(bytes, '\n');
        dots |= bits(bytes, '.');
        lows |= bits(later, '_');
        least = _mm256_min_epu8(least, bytes);
    }
    const auto nuls =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(least, _mm256_setzero_si256())));
    return combined(crs, lfs, dots, lows, nuls);
}
#endif

// codeBounds for bytes. The lines before the code and the header run of
// attribute lines are walked first; the rest in one pass of 64 bytes a step
// (line ends, ".VB_" and NUL bytes found at once), the bounds written into
// this thread's scratch arrays. Raises HoldsNul.
template <BlockBits (*blockBits)(const char*)>
[[gnu::always_inline]] inline LineBuffer::Bounds narrowCodeBounds(std::string_view text, std::size_t codeStart,
                                                                 HiddenLines& hidden) {
    const char* const d = text.data();
    const std::size_t n = text.size();
    if (n >= static_cast<std::size_t>(UINT32_MAX)) throw std::bad_alloc();

    std::int32_t physical = 0;
    std::size_t start = n;  // where the line being read starts
    forEachLine(text, 0, [&](std::size_t lineStart, std::size_t end) {
        if (lineStart >= codeStart && !startsWithAttribute(text.substr(lineStart, end - lineStart))) {
            start = lineStart;
            return false;
        }
        ++physical;
        if (end - lineStart > kMaxLineLength) throw LineTooLong{physical};
        ++hidden.atTop;
        return true;
    });
    std::uint64_t nuls = std::memchr(d, '\0', start) != nullptr;

    struct Scratch {
        std::unique_ptr<std::uint32_t[]> starts;
        std::unique_ptr<std::uint16_t[]> lengths;
        std::size_t capacity = 0;
    };
    thread_local Scratch scratch;
    std::uint32_t* starts = scratch.starts.get();
    std::uint16_t* lengths = scratch.lengths.get();
    std::size_t capacity = scratch.capacity;
    std::size_t count = 0;
    const auto makeRoom = [&](std::size_t lines) {
        if (capacity - count >= lines) return;
        capacity = std::max(capacity * 2, count + lines + 1024);
        auto moreStarts = std::make_unique_for_overwrite<std::uint32_t[]>(capacity);
        auto moreLengths = std::make_unique_for_overwrite<std::uint16_t[]>(capacity);
        std::copy_n(starts, count, moreStarts.get());
        std::copy_n(lengths, count, moreLengths.get());
        scratch = Scratch{std::move(moreStarts), std::move(moreLengths), capacity};
        starts = scratch.starts.get(), lengths = scratch.lengths.get();
    };

    std::size_t vbEnd = 0;  // one past the last ".VB_" seen, 0: none
    const auto lineEnds = [&](std::size_t end) __attribute__((always_inline)) {
        if (end - start > kMaxLineLength) {
            throw LineTooLong{physical + static_cast<std::int32_t>(count + hidden.between.size()) + 1};
        }
        if (vbEnd > start && isMemberAttributeAt(d, start, end, n)) {
            if (count == 0) {
                ++hidden.atTop;
                ++physical;
            } else {
                hidden.between.push_back(static_cast<std::int32_t>(count));
            }
            return;
        }
        starts[count] = static_cast<std::uint32_t>(start);
        lengths[count] = static_cast<std::uint16_t>(end - start);
        ++count;
    };
    const auto lineBreakAt = [&](std::size_t at) __attribute__((always_inline)) {
        if (at < start) return;  // the LF of a CR LF
        lineEnds(at);
        start = at + 1;
        if (d[at] == '\r' && start < n && d[start] == '\n') ++start;
    };

    std::size_t i = start;
    if (i < n) {
        for (; n - i >= kBlockReach; i += kBlock) {
            makeRoom(kBlock);
            auto [breaks, dots, blockNuls] = blockBits(d + i);
            nuls |= blockNuls;
            if (start > i) breaks &= ~std::uint64_t{1};  // the LF of a CR LF that ended the block before
            // Inside a block the byte after a line end can be read.
            const auto breakAt = [&](std::size_t at) __attribute__((always_inline)) {
                lineEnds(at);
                start = at + 1 + static_cast<std::size_t>((d[at] == '\r') & (d[at + 1] == '\n'));
            };
            while (dots != 0) {
                // ".VB_" before a line end is seen before it.
                const auto bit = static_cast<unsigned>(std::countr_zero(dots));
                const std::uint64_t before = breaks & ((std::uint64_t{1} << bit) - 1);
                for (; breaks & before; breaks &= breaks - 1) breakAt(i + static_cast<unsigned>(std::countr_zero(breaks)));
                if (isVbWordAt(d, n, i + bit)) vbEnd = i + bit + 1;
                dots &= dots - 1;
            }
            for (; breaks != 0; breaks &= breaks - 1) breakAt(i + static_cast<unsigned>(std::countr_zero(breaks)));
        }
        makeRoom(n - i + 1);
        for (; i < n; ++i) {
            nuls |= d[i] == '\0';
            if (d[i] == '.' && isVbWordAt(d, n, i)) vbEnd = i + 1;
            if (d[i] == '\n' || d[i] == '\r') lineBreakAt(i);
        }
        if (start < n) lineEnds(n);
    }
    if (nuls != 0) throw HoldsNul{};
    return LineBuffer::Bounds::of(starts, lengths, count);
}

#if defined(__SSE2__)
// The walk compiled for the processors with AVX2, so that the blocks' look
// is part of it.
__attribute__((target("avx2"))) LineBuffer::Bounds narrowCodeBoundsAvx2(std::string_view text, std::size_t codeStart,
                                                                        HiddenLines& hidden) {
    return narrowCodeBounds<blockBitsAvx2>(text, codeStart, hidden);
}
#endif

LineBuffer::Bounds narrowCodeLines(std::string_view text, std::size_t codeStart, HiddenLines& hidden) {
#if defined(__SSE2__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 ? narrowCodeBoundsAvx2(text, codeStart, hidden)
                : narrowCodeBounds<blockBitsSse2>(text, codeStart, hidden);
#else
    if (text.find('\0') != std::string_view::npos) throw HoldsNul{};
    return codeBounds(text, codeStart, hidden);
#endif
}

}  // namespace

std::u16string decodeSourceBytes(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return text::fromUtf8(bytes.substr(3));
    return text::fromWindows1252(bytes);
}

std::vector<std::u16string_view> splitPhysicalLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    forEachLine(text, 0, [&](std::size_t start, std::size_t end) {
        lines.push_back(text.substr(start, end - start));
        return true;
    });
    return lines;
}

std::optional<std::u16string> componentNameOf(const std::vector<std::u16string_view>& lines) {
    for (std::u16string_view line : lines) {
        if (auto name = nameOnLine(line)) return name;
    }
    return std::nullopt;
}

bool hasBaseAttribute(const std::vector<std::u16string_view>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](std::u16string_view l) { return isBaseLine(l); });
}

bool isMemberAttributeLine(std::u16string_view line) { return isMemberAttribute(line, skipBlanks(line, 0)); }

std::optional<std::size_t> endOfVersionBlock(const std::vector<std::u16string_view>& lines, ModuleFileKind kind) {
    std::size_t i = 0;
    return versionBlockLines<char16_t>(kind, [&]() -> std::optional<std::u16string_view> {
        if (i >= lines.size()) return std::nullopt;
        return lines[i++];
    });
}

LineBuffer visibleCodeLines(const std::vector<std::u16string_view>& lines, std::size_t first, HiddenLines* hidden) {
    std::size_t i = first;
    while (i < lines.size() && startsWithAttribute(lines[i])) ++i;
    if (hidden) *hidden = HiddenLines{static_cast<std::int32_t>(i), {}};
    std::vector<std::u16string> code;
    code.reserve(lines.size() - i);
    for (; i < lines.size(); ++i) {
        if (!isMemberAttribute(lines[i], skipBlanks(lines[i], 0))) {
            code.emplace_back(lines[i]);
        } else if (hidden) {
            hidden->between.push_back(static_cast<std::int32_t>(code.size()));
        }
    }
    return LineBuffer(code);
}

SourceText sourceTextOf(std::string_view bytes) {
    SourceText text;
    if (!bytes.starts_with("\xEF\xBB\xBF")) {
        text.read = bytes;
        return text;
    }
    std::u16string wide = text::fromUtf8(bytes.substr(3));
    if (auto narrowed = narrow::encode(wide)) {
        text.transcoded = std::move(*narrowed);
    } else {
        text.wide = std::move(wide);
        text.isWide = true;
    }
    return text;
}

std::optional<ModuleHead> moduleHeadOf(const SourceText& text, ModuleFileKind kind) {
    return text.isWide ? headOf(viewOf<char16_t>(text), kind) : headOf(viewOf<char>(text), kind);
}

bool hasBaseAttribute(const SourceText& text) {
    static const Needle baseWord(u"VB_Base", false);
    const auto test = [](auto line) { return isBaseLine(line); };
    return text.isWide ? firstLineWith(viewOf<char16_t>(text), baseWord, test)
                       : firstLineWith(viewOf<char>(text), baseWord, test);
}

void checkLineLengths(const SourceText& text) {
    if (text.isWide) {
        checkLengths(viewOf<char16_t>(text));
    } else {
        checkLengths(viewOf<char>(text));
    }
}

CodeLines codeLinesOf(const SourceText& text, std::size_t codeStart) {
    HiddenLines hidden;
    if (text.isWide && text.wide.find(u'\0') != std::u16string::npos) throw HoldsNul{};
    auto bounds = text.isWide ? codeBounds(viewOf<char16_t>(text), codeStart, hidden)
                              : narrowCodeLines(viewOf<char>(text), codeStart, hidden);
    return CodeLines{std::move(bounds), std::move(hidden)};
}

}  // namespace vbide
