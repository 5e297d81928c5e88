#include "module_source.h"

#include "char_class.h"
#include "narrow_text.h"
#include "text_units.h"
#include "text_codec.h"
#include "text_find.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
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
    auto bounds = text.isWide ? codeBounds(viewOf<char16_t>(text), codeStart, hidden)
                              : codeBounds(viewOf<char>(text), codeStart, hidden);
    return CodeLines{std::move(bounds), std::move(hidden)};
}

}  // namespace vbide
