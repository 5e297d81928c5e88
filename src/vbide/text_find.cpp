#include "text_find.h"

#include "char_class.h"
#include "narrow_text.h"
#include "text_units.h"
#include "text_codec.h"

#include <algorithm>
#include <cstring>

namespace vbide {

namespace {

// How often a byte stands in VBA code, roughly: the search scans for the
// rarest bytes of the word.
int frequency(unsigned char b) {
    if (b == ' ') return 100;
    if (b >= 'a' && b <= 'z') return 30;
    if (b >= 'A' && b <= 'Z') return 8;
    if (b == '(' || b == ')' || b == '.' || b == ',' || b == '"' || b == '=' || b == '_' || b == '\'' ||
        b == '\t') {
        return 5;
    }
    if (b >= '0' && b <= '9') return 4;
    return 1;
}

// The first offset at or after `from` holding one of `bytes` (1 to a few),
// or text.size().
std::size_t findAnyByte(std::string_view text, std::size_t from, std::string_view bytes) {
    const char* data = text.data();
    const std::size_t size = text.size();
    if (from >= size) return size;
    if (bytes.size() == 1) {
        const void* hit = std::memchr(data + from, bytes[0], size - from);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - data) : size;
    }
    std::size_t best = size;
    for (const char b : bytes) {
        const void* hit = std::memchr(data + from, b, best - from);
        if (hit) best = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    }
    return best;
}

}  // namespace

Needle::Needle(std::u16string_view target, bool matchCase)
    : target_(target), units_(matchCase ? std::u16string(target) : foldText(target)), matchCase_(matchCase) {
    if (target_.empty()) return;
    wordCharFirst_ = isWordCharAt(target_, 0);
    wordCharLast_ = isWordCharAt(target_, target_.size() - 1);
    holdsLineBreak_ = target_.find_first_of(u"\r\n") != std::u16string::npos;
    std::vector<std::string> candidates(target_.size());
    if (matchCase_) {
        const auto encoded = narrow::encode(target_);
        if (!encoded) {
            narrowPossible_ = false;
            return;
        }
        bytes_ = *encoded;
        for (std::size_t i = 0; i < bytes_.size(); ++i) candidates[i] = bytes_.substr(i, 1);
    } else {
        for (unsigned b = 0; b < 256; ++b) {
            for (std::size_t i = 0; i < units_.size(); ++i) {
                if (narrow::folded(static_cast<unsigned char>(b)) == units_[i]) candidates[i] += static_cast<char>(b);
            }
        }
    }
    int best = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i].empty()) {
            narrowPossible_ = false;
            return;
        }
        int cost = 0;
        for (const char b : candidates[i]) cost += frequency(static_cast<unsigned char>(b));
        if (i == 0 || cost < best) best = cost, key_ = i;
    }
    keyBytes_ = candidates[key_];
}

bool Needle::matchesAt(std::string_view text, std::size_t at) const {
    if (matchCase_) {
        // Most candidates differ in the first byte already.
        return text[at] == bytes_[0] && std::memcmp(text.data() + at, bytes_.data(), bytes_.size()) == 0;
    }
    for (std::size_t i = 0; i < units_.size(); ++i) {
        if (narrow::folded(static_cast<unsigned char>(text[at + i])) != units_[i]) return false;
    }
    return true;
}

bool Needle::matchesAt(std::u16string_view text, std::size_t at) const {
    for (std::size_t i = 0; i < units_.size(); ++i) {
        const char16_t c = matchCase_ ? text[at + i] : units::foldedUnit(text[at + i]);
        if (c != units_[i]) return false;
    }
    return true;
}

std::size_t Needle::findIn(std::string_view text, std::size_t from) const {
    const std::size_t m = units_.size();
    if (m == 0 || !narrowPossible_ || text.size() < m || from > text.size() - m) return std::string_view::npos;
    // A key byte beyond `last` could not start a match inside the text.
    const std::size_t last = text.size() - m + key_;
    const std::string_view scanned = text.substr(0, last + 1);
    for (std::size_t at = from + key_;; ++at) {
        at = findAnyByte(scanned, at, keyBytes_);
        if (at > last) return std::string_view::npos;
        if (matchesAt(text, at - key_)) return at - key_;
    }
}

std::size_t Needle::findIn(std::u16string_view text, std::size_t from) const {
    const std::size_t m = units_.size();
    if (m == 0 || text.size() < m) return std::u16string_view::npos;
    const char16_t first = units_[0];
    for (std::size_t at = from; at + m <= text.size(); ++at) {
        const char16_t c = matchCase_ ? text[at] : units::foldedUnit(text[at]);
        if (c == first && matchesAt(text, at)) return at;
    }
    return std::u16string_view::npos;
}

const Needle& needleFor(std::u16string_view target, bool matchCase) {
    thread_local std::optional<Needle> last;
    // Asked once for every hit.
    if (!last || last->matchCase() != matchCase || !text::sameUnits(last->target(), target)) last.emplace(target, matchCase);
    return *last;
}

std::u16string foldText(std::u16string_view text) {
    std::u16string folded(text);
    for (auto& c : folded) c = foldCase(c);
    return folded;
}

namespace {

template <class Text>
std::optional<FindMatch> findIn(const LineBuffer& lines, Text text, const Needle& needle, std::size_t from,
                                std::size_t limit, bool wholeWord) {
    const bool checkBefore = wholeWord && needle.wordCharFirst();
    const bool checkAfter = wholeWord && needle.wordCharLast();
    while (from < limit) {
        const std::size_t at = needle.findIn(text, from);
        if (at == Text::npos || at + needle.size() > limit) return std::nullopt;
        from = at + 1;
        // Hidden lines lie between the visible ones: a match there is none.
        const std::int32_t line = lines.lineAt(at);
        if (line == 0) continue;
        const std::size_t start = lines.lineStart(line);
        const std::size_t end = lines.lineEnd(line);
        const std::size_t after = at + needle.size();
        if (after > end) continue;
        const bool leftOk = !checkBefore || at == start || !units::isWordAt(text, at - 1);
        const bool rightOk = !checkAfter || after == end || !units::isWordAt(text, after);
        if (leftOk && rightOk) {
            const auto column = static_cast<std::int32_t>(at - start) + 1;
            return FindMatch{line, column, column + static_cast<std::int32_t>(needle.size())};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<FindMatch> findText(const LineBuffer& lines, const Needle& needle, const FindRange& range,
                                  bool wholeWord) {
    const std::int32_t count = lines.count();
    if (needle.size() == 0 || count == 0 || needle.holdsLineBreak()) return std::nullopt;
    const std::int32_t startLine = std::max(range.startLine, 1);
    const std::int32_t startColumn = std::max(range.startColumn, 1);
    const std::int32_t endLine = (range.endLine < 1 || range.endLine > count) ? count : range.endLine;
    if (startLine > count || endLine < startLine) return std::nullopt;

    const std::size_t from =
        lines.lineStart(startLine) + std::min<std::size_t>(startColumn - 1, lines.lineLength(startLine));
    const std::size_t limit = (range.endColumn < 1 || static_cast<std::size_t>(range.endColumn) > lines.lineLength(endLine))
                                  ? lines.lineEnd(endLine)
                                  : lines.lineStart(endLine) + static_cast<std::size_t>(range.endColumn);
    if (lines.isNarrow()) return findIn(lines, lines.narrow(), needle, from, limit, wholeWord);
    return findIn(lines, lines.wide(), needle, from, limit, wholeWord);
}

}  // namespace vbide
