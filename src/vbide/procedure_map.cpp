#include "procedure_map.h"

#include "char_class.h"

#include <algorithm>
#include <optional>

namespace vbide {

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::size_t skipBlanks(std::u16string_view text, std::size_t at) {
    while (at < text.size() && isBlank(text[at])) ++at;
    return at;
}

// Matches `word` (ASCII, any letter case) at `at`, followed by a non-word character.
bool keywordAt(std::u16string_view text, std::size_t at, std::u16string_view word) {
    if (text.size() - std::min(at, text.size()) < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (foldCase(text[at + i]) != foldCase(word[i])) return false;
    }
    const std::size_t after = at + word.size();
    return after >= text.size() || !isWordCharAt(text, after);
}

// Consumes `word` plus the blanks after it.
bool take(std::u16string_view text, std::size_t& at, std::u16string_view word) {
    if (!keywordAt(text, at, word)) return false;
    const std::size_t after = skipBlanks(text, at + word.size());
    if (after == at + word.size() && after < text.size()) return false;
    at = after;
    return true;
}

bool isTypeCharacter(char16_t c) {
    return c == u'%' || c == u'&' || c == u'!' || c == u'#' || c == u'@' || c == u'$' || c == u'^';
}

bool continues(std::u16string_view line) {
    std::size_t end = line.size();
    while (end > 0 && isBlank(line[end - 1])) --end;
    if (end == 0 || line[end - 1] != u'_') return false;
    return end == 1 || isBlank(line[end - 2]);
}

std::u16string_view withoutContinuation(std::u16string_view line) {
    std::size_t end = line.size();
    while (end > 0 && isBlank(line[end - 1])) --end;
    return line.substr(0, end - 1);
}

bool isCommentOrBlank(std::u16string_view logical) {
    const std::size_t at = skipBlanks(logical, 0);
    if (at == logical.size()) return true;
    if (logical[at] == u'\'') return true;
    if (keywordAt(logical, at, u"Rem")) return true;
    return logical[at] == u'#' && keywordAt(logical, at + 1, u"Const");
}

// Cheap tests before the full parse: a header starts with Public, Private,
// Friend, Static, Sub, Function or Property; an End statement stands at the
// start of the line or after a colon.
char16_t firstNonBlank(std::u16string_view line) {
    const std::size_t at = skipBlanks(line, 0);
    return at < line.size() ? static_cast<char16_t>(line[at] | 0x20) : u'\0';
}

bool mayDeclareProcedure(std::u16string_view line) {
    const char16_t c = firstNonBlank(line);
    return c == u'p' || c == u'f' || c == u's';
}

bool mayEndProcedure(std::u16string_view line, bool hasColon) {
    return hasColon || firstNonBlank(line) == u'e';
}

// Tells for consecutive line ranges whether they hold a colon, walking the
// module's text once.
class ColonFinder {
public:
    explicit ColonFinder(const LineBuffer& lines) : lines_(lines), next_(findUnit(lines.text(), 0, u':')) {}
    bool within(std::int32_t first, std::int32_t last) {
        const std::size_t start = lines_.lineStart(first);
        if (next_ < start) next_ = findUnit(lines_.text(), start, u':');
        return next_ < lines_.lineEnd(last);
    }

private:
    const LineBuffer& lines_;
    std::size_t next_;
};

}  // namespace

std::optional<ProcedureHeader> parseProcedureHeader(std::u16string_view line) {
    std::size_t at = skipBlanks(line, 0);
    (void)(take(line, at, u"Public") || take(line, at, u"Private") || take(line, at, u"Friend"));
    take(line, at, u"Static");
    vbext_ProcKind kind = vbext_ProcKind::vbext_pk_Proc;
    if (take(line, at, u"Sub") || take(line, at, u"Function")) {
        kind = vbext_ProcKind::vbext_pk_Proc;
    } else if (take(line, at, u"Property")) {
        if (take(line, at, u"Get")) kind = vbext_ProcKind::vbext_pk_Get;
        else if (take(line, at, u"Let")) kind = vbext_ProcKind::vbext_pk_Let;
        else if (take(line, at, u"Set")) kind = vbext_ProcKind::vbext_pk_Set;
        else return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (at >= line.size()) return std::nullopt;
    std::u16string name;
    if (line[at] == u'[') {
        const std::size_t close = line.find(u']', at + 1);
        if (close == std::u16string_view::npos || close == at + 1) return std::nullopt;
        name = line.substr(at + 1, close - at - 1);
    } else {
        std::size_t end = at;
        while (end < line.size() && isWordCharAt(line, end)) ++end;
        if (end == at) return std::nullopt;
        name = line.substr(at, end - at);
        if (end < line.size() && isTypeCharacter(line[end])) ++end;
        if (end < line.size() && !isBlank(line[end]) && line[end] != u'(') return std::nullopt;
    }
    return ProcedureHeader{std::move(name), kind};
}

bool endsProcedure(std::u16string_view line) {
    std::size_t statement = 0;
    bool inString = false;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        const bool atEnd = i == line.size();
        if (!atEnd && line[i] == u'"') inString = !inString;
        if (!atEnd && inString) continue;
        const bool comment = !atEnd && line[i] == u'\'';
        if (atEnd || comment || line[i] == u':') {
            const std::size_t at = skipBlanks(line, statement);
            if (keywordAt(line, at, u"Rem")) return false;
            std::size_t word = at;
            if (take(line, word, u"End") &&
                (keywordAt(line, word, u"Sub") || keywordAt(line, word, u"Function") ||
                 keywordAt(line, word, u"Property"))) {
                return true;
            }
            if (atEnd || comment) return false;
            statement = i + 1;
        }
    }
    return false;
}

ProcedureMap mapProcedures(const LineBuffer& lines) {
    ProcedureMap map;
    std::int32_t lastCode = 0;
    bool open = false;  // the last procedure has not met its End yet
    std::u16string joined;
    ColonFinder colons(lines);
    const std::int32_t count = lines.count();
    for (std::int32_t n = 1; n <= count;) {
        const std::int32_t firstLine = n;
        std::u16string_view logical = lines.line(n);
        if (continues(logical) && n < count) {
            joined.clear();
            while (continues(logical) && n < count) {
                joined += withoutContinuation(logical);
                joined += u' ';
                logical = lines.line(++n);
            }
            joined += logical;
            logical = joined;
        }
        const std::int32_t last = n++;
        if (open) {
            if (mayEndProcedure(logical, colons.within(firstLine, last)) && endsProcedure(logical)) {
                map.procedures.back().lastLine = last;
                open = false;
            }
            continue;
        }
        if (mayDeclareProcedure(logical)) {
            if (auto header = parseProcedureHeader(logical)) {
                if (map.procedures.empty()) map.declarationsEnd = lastCode;
                const std::int32_t first =
                    map.procedures.empty() ? map.declarationsEnd + 1 : map.procedures.back().lastLine + 1;
                map.procedures.push_back(ProcedureSpan{first, count, std::move(header->name), header->kind});
                open = !endsProcedure(logical);
                if (!open) map.procedures.back().lastLine = last;
                continue;
            }
        }
        if (map.procedures.empty() && !isCommentOrBlank(logical)) lastCode = last;
    }
    if (map.procedures.empty()) {
        map.declarationsEnd = count;
    } else {
        map.procedures.back().lastLine = count;
    }
    return map;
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
