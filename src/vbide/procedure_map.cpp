#include "procedure_map.h"

#include "char_class.h"
#include "narrow_text.h"
#include "text_units.h"

#include <algorithm>
#include <cstring>
#include <optional>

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

template <class Char>
std::optional<ProcedureHeader> parseHeader(View<Char> line) {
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
    std::u16string name;
    if (line[at] == Char('[')) {
        const std::size_t close = line.find(Char(']'), at + 1);
        if (close == View<Char>::npos || close == at + 1) return std::nullopt;
        name = wideText(line.substr(at + 1, close - at - 1));
    } else {
        std::size_t end = at;
        while (end < line.size() && isWordAt(line, end)) ++end;
        if (end == at) return std::nullopt;
        name = wideText(line.substr(at, end - at));
        if (end < line.size() && isTypeCharacter(line[end])) ++end;
        if (end < line.size() && !isBlank(line[end]) && line[end] != Char('(')) return std::nullopt;
    }
    return ProcedureHeader{std::move(name), kind};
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

template <class Char>
View<Char> textOf(const LineBuffer& lines) {
    if constexpr (std::is_same_v<Char, char>) {
        return lines.narrow();
    } else {
        return lines.wide();
    }
}

}  // namespace

std::optional<ProcedureHeader> parseProcedureHeader(std::u16string_view logicalLine) {
    return parseHeader(logicalLine);
}

bool endsProcedure(std::u16string_view logicalLine) {
    return endsProc(logicalLine, skipBlanks(logicalLine, 0), logicalLine.find(u':'));
}

ProcedureMap mapProcedures(const LineBuffer& lines) {
    ProcedureMapper mapper;
    return mapper.whole(lines);
}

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
        std::size_t start = lines.lineStart(n);
        View<Char> logical(d + start, lines.lineEnd(n) - start);
        std::size_t first = 0;
        std::size_t colon = View<Char>::npos;  // the first in the line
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
            colon = colons.within(start, end);
            if (colon != View<Char>::npos) colon -= start;
        }
        const std::int32_t last = n++;
        if (open) {
            if (closesProcedure(logical, first, colon)) {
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
                map.procedures.push_back(ProcedureSpan{firstLine, count, std::move(header->name), header->kind});
                open = !endsProc(logical, first, colon);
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

const ProcedureMap& ProcedureMapper::whole(const LineBuffer& lines) {
    if (!done_) procedureOf(lines, lines.count() + 1);
    return map_;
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
