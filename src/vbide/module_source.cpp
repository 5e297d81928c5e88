#include "module_source.h"

#include "char_class.h"
#include "text_codec.h"

#include <algorithm>

namespace vbide {

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view trimBlanks(std::u16string_view text) {
    std::size_t first = 0;
    while (first < text.size() && isBlank(text[first])) ++first;
    std::size_t last = text.size();
    while (last > first && isBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// foldCase, without the call for ASCII.
char16_t fold(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
    return foldCase(c);
}

// `word` (ASCII) at `at` in any letter case.
bool wordAt(std::u16string_view text, std::size_t at, std::u16string_view word) {
    if (at > text.size() || text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (fold(text[at + i]) != fold(word[i])) return false;
    }
    return true;
}

std::size_t skipBlanks(std::u16string_view text, std::size_t at) {
    while (at < text.size() && isBlank(text[at])) ++at;
    return at;
}

bool startsWithAttribute(std::u16string_view line) {
    return wordAt(line, 0, u"Attribute") && line.size() > 9 && isBlank(line[9]);
}

// Consumes ".VB_<Word>" at `at`.
bool takeVbWord(std::u16string_view line, std::size_t& at) {
    if (at >= line.size() || line[at] != u'.' || !wordAt(line, at + 1, u"VB_")) return false;
    std::size_t end = at + 4;
    while (end < line.size() && isWordCharAt(line, end)) ++end;
    if (end == at + 4) return false;
    at = end;
    return true;
}

}  // namespace

std::u16string decodeSourceBytes(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return text::fromUtf8(bytes.substr(3));
    return text::fromWindows1252(bytes);
}

std::vector<std::u16string_view> splitPhysicalLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')) + 1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = findLineBreak(text, start);
        lines.push_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ++end;
        start = end + 1;
    }
    return lines;
}

std::optional<std::u16string> componentNameOf(const std::vector<std::u16string_view>& lines) {
    for (std::u16string_view raw : lines) {
        const std::u16string_view line = trimBlanks(raw);
        if (!startsWithAttribute(line)) continue;
        std::size_t at = skipBlanks(line, 9);
        if (!wordAt(line, at, u"VB_Name")) continue;
        at = skipBlanks(line, at + 7);
        if (at >= line.size() || line[at] != u'=') continue;
        at = skipBlanks(line, at + 1);
        if (at >= line.size() || line[at] != u'"') continue;
        const std::size_t close = line.find(u'"', at + 1);
        if (close == std::u16string_view::npos) continue;
        return std::u16string(line.substr(at + 1, close - at - 1));
    }
    return std::nullopt;
}

bool hasBaseAttribute(const std::vector<std::u16string_view>& lines) {
    for (std::u16string_view raw : lines) {
        const std::u16string_view line = trimBlanks(raw);
        if (!startsWithAttribute(line)) continue;
        const std::size_t at = skipBlanks(line, 9);
        if (wordAt(line, at, u"VB_Base") && (at + 7 >= line.size() || !isWordCharAt(line, at + 7))) return true;
    }
    return false;
}

bool isMemberAttributeLine(std::u16string_view raw) {
    std::size_t at = 0;
    while (at < raw.size() && isBlank(raw[at])) ++at;
    // Most lines fail on their first character.
    if (at == raw.size() || (raw[at] < 0x80 && (raw[at] | 0x20) != u'a')) return false;
    const std::u16string_view line = raw.substr(at);
    if (!startsWithAttribute(line)) return false;
    at = skipBlanks(line, 9);
    if (at >= line.size()) return false;
    if (line[at] == u'[') {
        const std::size_t close = line.find(u']', at + 1);
        if (close == std::u16string_view::npos) return false;
        at = close + 1;
    } else {
        const std::size_t start = at;
        while (at < line.size() && isWordCharAt(line, at)) ++at;
        if (at == start) return false;
    }
    if (!takeVbWord(line, at)) return false;
    takeVbWord(line, at);
    at = skipBlanks(line, at);
    return at < line.size() && line[at] == u'=';
}

std::optional<std::size_t> endOfVersionBlock(const std::vector<std::u16string_view>& lines, ModuleFileKind kind) {
    if (kind == ModuleFileKind::Standard || lines.empty() || !wordAt(lines[0], 0, u"VERSION ")) return 0;
    std::size_t i = 1;
    if (kind == ModuleFileKind::Class) {
        if (lines[0].find(u"CLASS") == std::u16string_view::npos) return 0;
        if (i >= lines.size() || trimBlanks(lines[i]) != u"BEGIN") return i;
        for (++i; i < lines.size(); ++i) {
            if (trimBlanks(lines[i]) == u"END") return i + 1;
        }
        return std::nullopt;
    }
    while (i < lines.size() && wordAt(trimBlanks(lines[i]), 0, u"Object = ")) ++i;
    const auto opensBlock = [](std::u16string_view t) {
        return wordAt(t, 0, u"Begin") && (t.size() == 5 || isBlank(t[5]));
    };
    if (i >= lines.size() || !opensBlock(trimBlanks(lines[i]))) return i;
    int depth = 0;
    for (; i < lines.size(); ++i) {
        const std::u16string_view t = trimBlanks(lines[i]);
        if (opensBlock(t)) ++depth;
        else if (t.size() == 3 && wordAt(t, 0, u"End")) --depth;
        if (depth == 0) return i + 1;
    }
    return std::nullopt;
}

LineBuffer visibleCodeLines(const std::vector<std::u16string_view>& lines, std::size_t first, HiddenLines* hidden) {
    std::size_t i = first;
    while (i < lines.size() && startsWithAttribute(lines[i])) ++i;
    if (hidden) *hidden = HiddenLines{static_cast<std::int32_t>(i), {}};
    LineBufferBuilder builder;
    std::size_t characters = 0;
    for (std::size_t k = i; k < lines.size(); ++k) characters += lines[k].size();
    builder.reserve(characters, lines.size() - i);
    const std::size_t top = i;
    for (; i < lines.size(); ++i) {
        if (!isMemberAttributeLine(lines[i])) {
            builder.add(lines[i]);
        } else if (hidden) {
            hidden->between.push_back(static_cast<std::int32_t>(i - top - hidden->between.size()));
        }
    }
    return builder.finish();
}

}  // namespace vbide
