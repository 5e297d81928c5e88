#include "text_find.h"

#include "char_class.h"

#include <algorithm>

namespace vbide {

namespace {

bool isAsciiAlnumOrBlank(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u' ';
}

// The first occurrence of `needle` (not empty) at or after `from`, or npos.
// Candidates come from a fast scan for one unit of the needle, preferably
// one that is no letter, digit or blank, as those are rarer in code.
std::size_t findNeedle(std::u16string_view haystack, std::u16string_view needle, std::size_t from) {
    const std::size_t m = needle.size();
    if (haystack.size() < m) return std::u16string_view::npos;
    std::size_t key = 0;
    while (key < m && isAsciiAlnumOrBlank(needle[key])) ++key;
    if (key == m) key = 0;
    // A key unit beyond `last` could not start a match inside the haystack.
    const std::size_t last = haystack.size() - m + key;
    const std::u16string_view scanned = haystack.substr(0, last + 1);
    for (std::size_t at = from + key; at <= last; ++at) {
        at = findUnit(scanned, at, needle[key]);
        if (at > last) break;
        if (std::char_traits<char16_t>::compare(haystack.data() + at - key, needle.data(), m) == 0) return at - key;
    }
    return std::u16string_view::npos;
}

}  // namespace

std::u16string foldText(std::u16string_view text) {
    std::u16string folded(text);
    for (auto& c : folded) c = foldCase(c);
    return folded;
}

std::optional<FindMatch> findText(const LineBuffer& lines, const std::u16string* folded,
                                  std::u16string_view target, const FindRange& range, bool wholeWord,
                                  bool matchCase) {
    const std::int32_t count = lines.count();
    if (target.empty() || count == 0 || target.find_first_of(u"\r\n") != std::u16string_view::npos) {
        return std::nullopt;
    }
    const std::int32_t startLine = std::max(range.startLine, 1);
    const std::int32_t startColumn = std::max(range.startColumn, 1);
    const std::int32_t endLine = (range.endLine < 1 || range.endLine > count) ? count : range.endLine;
    if (startLine > count || endLine < startLine) return std::nullopt;

    const std::u16string& text = lines.text();
    const std::size_t startLength = lines.lineEnd(startLine) - lines.lineStart(startLine);
    std::size_t from = lines.lineStart(startLine) + std::min<std::size_t>(startColumn - 1, startLength);
    const std::size_t endLength = lines.lineEnd(endLine) - lines.lineStart(endLine);
    const std::size_t limit = (range.endColumn < 1 || static_cast<std::size_t>(range.endColumn) > endLength)
                                  ? lines.lineEnd(endLine)
                                  : lines.lineStart(endLine) + static_cast<std::size_t>(range.endColumn);

    const std::u16string needle = matchCase ? std::u16string(target) : foldText(target);
    const std::u16string_view haystack = matchCase ? std::u16string_view(text) : std::u16string_view(*folded);
    const bool checkBefore = wholeWord && isWordCharAt(target, 0);
    const bool checkAfter = wholeWord && isWordCharAt(target, target.size() - 1);

    while (from < limit) {
        const std::size_t at = findNeedle(haystack, needle, from);
        if (at == std::u16string_view::npos || at + needle.size() > limit) return std::nullopt;
        const std::size_t after = at + needle.size();
        const bool leftOk = !checkBefore || at == 0 || !isWordCharAt(text, at - 1);
        const bool rightOk = !checkAfter || after >= text.size() || !isWordCharAt(text, after);
        if (leftOk && rightOk) {
            const std::int32_t line = lines.lineAt(at);
            const auto column = static_cast<std::int32_t>(at - lines.lineStart(line)) + 1;
            return FindMatch{line, column, column + static_cast<std::int32_t>(needle.size())};
        }
        from = at + 1;
    }
    return std::nullopt;
}

}  // namespace vbide
