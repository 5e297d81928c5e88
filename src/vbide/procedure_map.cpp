#include "procedure_map.h"

#include "char_class.h"
#include "line_lookup.h"
#include "narrow_text.h"
#include "text_units.h"

#include <algorithm>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace vbide {

namespace {

using namespace units;

// Matches `word` (ASCII, any letter case) at `at`, followed by a non-word character.
template <class Char>
[[gnu::always_inline]] inline bool keywordAt(View<Char> text, std::size_t at, std::string_view word) {
    if (!asciiWordAt(text, at, word)) return false;
    const std::size_t after = at + word.size();
    return after >= text.size() || !isWordAt(text, after);
}

// Consumes `word` plus the blanks after it.
template <class Char>
[[gnu::always_inline]] inline bool take(View<Char> text, std::size_t& at, std::string_view word) {
    if (!keywordAt(text, at, word)) return false;
    const std::size_t after = skipBlanks(text, at + word.size());
    if (after == at + word.size() && after < text.size()) return false;
    at = after;
    return true;
}

template <class Char>
bool isTypeCharacter(Char c) {
    return c == Char('%') || c == Char('&') || c == Char('!') || c == Char('#') || c == Char('@') ||
           c == Char('$') || c == Char('^');
}

template <class Char>
bool continues(View<Char> line) {
    std::size_t end = line.size();
    while (end > 0 && isBlank(line[end - 1])) --end;
    if (end == 0 || line[end - 1] != Char('_')) return false;
    return end == 1 || isBlank(line[end - 2]);
}

template <class Char>
View<Char> withoutContinuation(View<Char> line) {
    std::size_t end = line.size();
    while (end > 0 && isBlank(line[end - 1])) --end;
    return line.substr(0, end - 1);
}

// `first`: where the line's blanks end.
template <class Char>
bool isCommentOrBlank(View<Char> logical, std::size_t first) {
    if (first == logical.size()) return true;
    if (logical[first] == Char('\'')) return true;
    if (keywordAt(logical, first, "Rem")) return true;
    return logical[first] == Char('#') && keywordAt(logical, first + 1, "Const");
}

// Cheap tests before the full parse: a header starts with Public, Private,
// Friend, Static, Sub, Function or Property; an End statement stands at the
// start of the line or after a colon.
template <class Char>
char16_t lowered(View<Char> line, std::size_t first) {
    return first < line.size() ? static_cast<char16_t>(unit(line[first]) | 0x20) : u'\0';
}

template <class Char>
bool mayDeclareProcedure(View<Char> line, std::size_t first) {
    const char16_t c = lowered(line, first);
    return c == u'p' || c == u'f' || c == u's';
}

// A header's name as it stands in the line, and its kind.
template <class Char>
struct HeaderAt {
    View<Char> name;
    vbext_ProcKind kind;
};

template <class Char>
std::optional<HeaderAt<Char>> parseHeader(View<Char> line) {
    std::size_t at = skipBlanks(line, 0);
    (void)(take(line, at, "Public") || take(line, at, "Private") || take(line, at, "Friend"));
    take(line, at, "Static");
    vbext_ProcKind kind = vbext_ProcKind::vbext_pk_Proc;
    if (take(line, at, "Sub") || take(line, at, "Function")) {
        kind = vbext_ProcKind::vbext_pk_Proc;
    } else if (take(line, at, "Property")) {
        if (take(line, at, "Get")) kind = vbext_ProcKind::vbext_pk_Get;
        else if (take(line, at, "Let")) kind = vbext_ProcKind::vbext_pk_Let;
        else if (take(line, at, "Set")) kind = vbext_ProcKind::vbext_pk_Set;
        else return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (at >= line.size()) return std::nullopt;
    View<Char> name;
    if (line[at] == Char('[')) {
        const std::size_t close = line.find(Char(']'), at + 1);
        if (close == View<Char>::npos || close == at + 1) return std::nullopt;
        name = line.substr(at + 1, close - at - 1);
    } else {
        std::size_t end = at;
        while (end < line.size() && isWordAt(line, end)) ++end;
        if (end == at) return std::nullopt;
        name = line.substr(at, end - at);
        if (end < line.size() && isTypeCharacter(line[end])) ++end;
        if (end < line.size() && !isBlank(line[end]) && line[end] != Char('(')) return std::nullopt;
    }
    return HeaderAt<Char>{name, kind};
}

// "End Sub", "End Function" or "End Property" at `at`.
template <class Char>
bool endStatementAt(View<Char> line, std::size_t at) {
    if (!take(line, at, "End") || at >= line.size()) return false;
    // End If, End Select and End With are far more common: one look tells.
    switch (foldedUnit(line[at])) {
    case u's': return keywordAt(line, at, "Sub");
    case u'f': return keywordAt(line, at, "Function");
    case u'p': return keywordAt(line, at, "Property");
    default: return false;
    }
}

template <class Char>
bool endsProcStatement(View<Char> line) {
    std::size_t statement = 0;
    bool inString = false;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        const bool atEnd = i == line.size();
        if (!atEnd && line[i] == Char('"')) inString = !inString;
        if (!atEnd && inString) continue;
        const bool comment = !atEnd && line[i] == Char('\'');
        if (atEnd || comment || line[i] == Char(':')) {
            const std::size_t at = skipBlanks(line, statement);
            if (keywordAt(line, at, "Rem")) return false;
            if (endStatementAt(line, at)) return true;
            if (atEnd || comment) return false;
            statement = i + 1;
        }
    }
    return false;
}

// A statement starts at `first` (the end of the line's blanks) or after a
// colon (`colon`: the first, or npos), and an End statement with a
// character that folds to "e": the statement walk above runs only when one
// such start is there.
template <class Char>
bool endsProc(View<Char> line, std::size_t first, std::size_t colon) {
    const auto mayStartEnd = [&](std::size_t at) { return at < line.size() && foldedUnit(line[at]) == u'e'; };
    bool candidate = mayStartEnd(first);
    for (; !candidate && colon != View<Char>::npos; colon = line.find(Char(':'), colon + 1)) {
        candidate = mayStartEnd(skipBlanks(line, colon + 1));
    }
    return candidate && endsProcStatement(line);
}

// endsProc, with the cheap case first: without a colon only the first
// statement can be an End.
template <class Char>
bool closesProcedure(View<Char> line, std::size_t first, std::size_t colon) {
    if (colon != View<Char>::npos) return endsProc(line, first, colon);
    if (lowered(line, first) != u'e') return false;
    return endStatementAt(line, first);
}

// An End statement that ends a procedure is "End" at the start of a line
// or behind a blank or a colon, then a blank, then "F", "P", "Su" (in any
// letter case), another blank or the "_" of a continued line: the first
// offset at or after `from` (a line's start) where such bytes stand, or
// text.size(). "End Select", "End If" and words ending in "end" do not stop
// the look. 64 bytes a step where the processor can, with "d" and a blank
// looked for first: most steps hold neither.
bool isLower(char c, char lower) { return (c | 0x20) == lower; }
bool mayPrecedeEnd(char c) { return isBlank(c) || c == ':' || c == '\n' || c == '\r'; }

bool endWordAt(const char* d, std::size_t i, std::size_t n) {
    if (i + 5 > n || !isLower(d[i], 'e') || !isLower(d[i + 1], 'n') || !isLower(d[i + 2], 'd') || !isBlank(d[i + 3])) {
        return false;
    }
    const char next = d[i + 4];
    return isBlank(next) || next == '_' || isLower(next, 'f') || isLower(next, 'p') ||
           (isLower(next, 's') && i + 6 <= n && isLower(d[i + 5], 'u'));
}

std::size_t endWordScalar(std::string_view text, std::size_t from, std::size_t lineStart) {
    const char* d = text.data();
    for (std::size_t i = from; i + 5 <= text.size(); ++i) {
        if ((i == lineStart || mayPrecedeEnd(d[i - 1])) && endWordAt(d, i, text.size())) return i;
    }
    return text.size();
}

#if defined(__SSE2__)
__attribute__((target("avx2"))) inline __m256i bytesAt(const char* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}
__attribute__((target("avx2"))) inline __m256i equal(__m256i bytes, char c) {
    return _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(c));
}
__attribute__((target("avx2"))) inline __m256i lowerEqual(__m256i bytes, char c) {
    return _mm256_cmpeq_epi8(_mm256_or_si256(bytes, _mm256_set1_epi8(0x20)), _mm256_set1_epi8(c));
}
__attribute__((target("avx2"))) inline __m256i blankAt(const char* at) {
    const __m256i bytes = bytesAt(at);
    return _mm256_or_si256(equal(bytes, ' '), equal(bytes, '\t'));
}
// "d" and a blank behind it, at the 32 offsets from `at`.
__attribute__((target("avx2"))) inline __m256i dBlankAt(const char* at) {
    return _mm256_and_si256(lowerEqual(bytesAt(at + 2), 'd'), blankAt(at + 3));
}

// The whole test at the 32 offsets from `at` (at least one byte before it).
__attribute__((target("avx2"), always_inline)) inline std::uint32_t endWordsAt(const char* at, __m256i dBlank) {
    const __m256i before = bytesAt(at - 1);
    const __m256i after = bytesAt(at + 4);
    const __m256i preceded = _mm256_or_si256(_mm256_or_si256(equal(before, ' '), equal(before, '\t')),
                                             _mm256_or_si256(_mm256_or_si256(equal(before, ':'), equal(before, '\n')),
                                                             equal(before, '\r')));
    const __m256i followed = _mm256_or_si256(
        _mm256_or_si256(_mm256_or_si256(equal(after, ' '), equal(after, '\t')), equal(after, '_')),
        _mm256_or_si256(_mm256_or_si256(lowerEqual(after, 'f'), lowerEqual(after, 'p')),
                        _mm256_and_si256(lowerEqual(after, 's'), lowerEqual(bytesAt(at + 5), 'u'))));
    const __m256i word = _mm256_and_si256(
        _mm256_and_si256(_mm256_and_si256(lowerEqual(bytesAt(at), 'e'), lowerEqual(bytesAt(at + 1), 'n')), dBlank),
        _mm256_and_si256(preceded, followed));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(word));
}

__attribute__((target("avx2"))) std::size_t endWordAvx2(std::string_view text, std::size_t from) {
    const char* d = text.data();
    const std::size_t n = text.size();
    // The line's first offset needs no byte before it.
    if (endWordAt(d, from, n)) return from;
    std::size_t i = from + 1;
    // Bytes up to i + 69 are read for the offsets i .. i + 63.
    for (; n >= 70 && i <= n - 70; i += 64) {
        const __m256i low = dBlankAt(d + i);
        const __m256i high = dBlankAt(d + i + 32);
        const __m256i either = _mm256_or_si256(low, high);
        if (_mm256_testz_si256(either, either)) continue;
        if (!_mm256_testz_si256(low, low)) {
            if (const std::uint32_t bits = endWordsAt(d + i, low)) return i + static_cast<std::size_t>(std::countr_zero(bits));
        }
        if (!_mm256_testz_si256(high, high)) {
            if (const std::uint32_t bits = endWordsAt(d + i + 32, high)) {
                return i + 32 + static_cast<std::size_t>(std::countr_zero(bits));
            }
        }
    }
    return endWordScalar(text, i, from);
}
#endif

std::size_t nextEndWord(std::string_view text, std::size_t from) {
    if (from >= text.size()) return text.size();
#if defined(__SSE2__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return endWordAvx2(text, from);
#endif
    return endWordScalar(text, from, from);
}

template <class Char>
View<Char> textOf(const LineBuffer& lines) {
    if constexpr (std::is_same_v<Char, char>) {
        return lines.narrow();
    } else {
        return lines.wide();
    }
}

}  // namespace

bool ProcedureMapper::knows(std::int32_t line, std::int32_t next, bool open) const {
    if (map_.procedures.empty()) return false;
    return line <= map_.declarationsEnd || line <= (open ? next - 1 : map_.procedures.back().lastLine);
}

template <class Char>
void ProcedureMapper::read(const LineBuffer& lines, std::int32_t line) {
    ProcedureMap& map = map_;
    std::int32_t lastCode = lastCode_;
    bool open = open_;
    const View<Char> text = textOf<Char>(lines);
    const Char* d = text.data();
    NextMark colons(text, Char(':'), [](View<Char>, std::size_t) { return true; });
    thread_local std::basic_string<Char> joined;  // continued lines, kept for the thread's next module
    const std::int32_t count = lines.count();
    std::int32_t n = next_;
    while (n <= count && (n <= line || !knows(line, n, open))) {
        if constexpr (std::is_same_v<Char, char>) {
            if (open) {
                // Only a logical line holding such an "End" can end the
                // procedure: the lines before the next one are passed over.
                const auto continuesAt = [&](std::int32_t number) {
                    const std::size_t at = lines.lineStart(number);
                    return continues(View<Char>(d + at, lines.lineEnd(number) - at));
                };
                const std::size_t from = lines.lineStart(n);
                if (from < markFrom_ || from > markAt_) markFrom_ = from, markAt_ = nextEndWord(text, from);
                // As far as asked, but never into a logical line; when the
                // mark lies beyond, its line need not be known.
                std::int32_t stop = line + 1;
                while (stop <= count && continuesAt(stop - 1)) ++stop;
                if (stop <= count ? markAt_ >= lines.lineStart(stop) : markAt_ >= text.size()) {
                    n = stop;
                    continue;
                }
                std::int32_t marked = markAt_ >= text.size() ? count + 1 : lineFrom(lines, n, markAt_);
                while (marked > n && marked <= count && continuesAt(marked - 1)) --marked;
                if (marked > n) {
                    n = std::min(marked, stop);
                    continue;
                }
            }
        }
        std::size_t start = lines.lineStart(n);
        View<Char> logical(d + start, lines.lineEnd(n) - start);
        std::size_t first = 0;
        std::size_t colon = View<Char>::npos;  // the first in the line, once looked for
        bool colonKnown = true;
        if (n < count && continues(logical)) {
            joined.clear();
            while (continues(logical) && n < count) {
                joined += withoutContinuation(logical);
                joined += Char(' ');
                ++n;
                start = lines.lineStart(n);
                logical = View<Char>(d + start, lines.lineEnd(n) - start);
            }
            joined += logical;
            logical = joined;
            first = skipBlanks(logical, 0);
            colon = logical.find(Char(':'));
        } else {
            const std::size_t end = start + logical.size();
            first = skipIndent(d, start, end, text.size()) - start;
            colonKnown = false;
        }
        // Only an End statement and a header look for colons.
        const auto colonOf = [&] {
            if (!colonKnown) {
                colon = colons.within(start, start + logical.size());
                if (colon != View<Char>::npos) colon -= start;
                colonKnown = true;
            }
            return colon;
        };
        const std::int32_t last = n++;
        if (open) {
            if (closesProcedure(logical, first, colonOf())) {
                map.procedures.back().lastLine = last;
                open = false;
            }
            continue;
        }
        if (mayDeclareProcedure(logical, first)) {
            if (auto header = parseHeader(logical)) {
                if (map.procedures.empty()) map.declarationsEnd = lastCode;
                const std::int32_t firstLine =
                    map.procedures.empty() ? map.declarationsEnd + 1 : map.procedures.back().lastLine + 1;
                ProcedureSpan& span = map.procedures.emplace_back(ProcedureSpan{firstLine, count, {}, header->kind});
                // A name standing in the module's bytes is widened only when asked for.
                if (std::is_same_v<Char, char> && logical.data() == d + start) {
                    span.nameAt = static_cast<std::uint32_t>(header->name.data() - d);
                    span.nameSize = static_cast<std::uint32_t>(header->name.size());
                } else {
                    span.name = wideText(header->name);
                }
                open = !endsProc(logical, first, colonOf());
                if (!open) map.procedures.back().lastLine = last;
                continue;
            }
        }
        if (map.procedures.empty() && !isCommentOrBlank(logical, first)) lastCode = last;
    }
    next_ = n;
    lastCode_ = lastCode;
    open_ = open;
    if (n <= count) return;
    done_ = true;
    if (map.procedures.empty()) {
        map.declarationsEnd = count;
    } else {
        map.procedures.back().lastLine = count;
    }
}

const ProcedureSpan* ProcedureMapper::procedureOf(const LineBuffer& lines, std::int32_t line) {
    if (!done_ && !knows(line, next_, open_)) {
        if (lines.isNarrow()) {
            read<char>(lines, line);
        } else {
            read<char16_t>(lines, line);
        }
    }
    return procedureOfLine(map_, line);
}

std::u16string ProcedureMapper::nameOf(const LineBuffer& lines, const ProcedureSpan& span) {
    if (span.nameSize == 0) return span.name;
    return wideText(lines.narrow().substr(span.nameAt, span.nameSize));
}

const ProcedureSpan* procedureOfLine(const ProcedureMap& map, std::int32_t line) {
    if (line <= map.declarationsEnd || map.procedures.empty()) return nullptr;
    const auto after = std::upper_bound(map.procedures.begin(), map.procedures.end(), line,
                                        [](std::int32_t l, const ProcedureSpan& s) { return l < s.firstLine; });
    if (after == map.procedures.begin()) return nullptr;
    const ProcedureSpan& span = *(after - 1);
    return line <= span.lastLine ? &span : nullptr;
}

}  // namespace vbide
