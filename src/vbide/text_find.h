#pragma once
// The editor's text search over a module's lines (CodeModule.Find).

#include "line_buffer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vbide {

struct FindRange {
    std::int32_t startLine;    // below 1: line 1
    std::int32_t startColumn;  // below 1: column 1
    std::int32_t endLine;      // below 1 or past the end: the last line
    std::int32_t endColumn;    // below 1 or past the line: end of line
};

struct FindMatch {
    std::int32_t line;
    std::int32_t column;     // first character, 1-based
    std::int32_t endColumn;  // the column after the last character
};

// A search word prepared once for many searches. With letter case ignored
// both sides are compared after foldCase, unit by unit, without a folded
// copy of the text. In Windows-1252 bytes the search scans for the bytes
// that can stand at the word's rarest position (and its next rarest).
class Needle {
public:
    Needle(std::u16string_view target, bool matchCase);

    const std::u16string& target() const { return target_; }
    bool matchCase() const { return matchCase_; }
    std::size_t size() const { return target_.size(); }
    // Whether the first and the last character are word characters (a
    // whole-word search checks the neighbour there), and whether the word
    // holds a line break.
    bool wordCharFirst() const { return wordCharFirst_; }
    bool wordCharLast() const { return wordCharLast_; }
    bool holdsLineBreak() const { return holdsLineBreak_; }
    // Offset of the first occurrence starting at or after `from`, or npos.
    std::size_t findIn(std::string_view text, std::size_t from) const;
    std::size_t findIn(std::u16string_view text, std::size_t from) const;

private:
    bool matchesAt(std::string_view text, std::size_t at) const;
    bool matchesAt(std::u16string_view text, std::size_t at) const;

    std::u16string target_;
    std::u16string units_;  // the target, folded when case is ignored
    bool matchCase_;
    bool wordCharFirst_ = false;
    bool wordCharLast_ = false;
    bool holdsLineBreak_ = false;
    bool narrowPossible_ = true;  // every position has a byte that matches it
    std::string bytes_;           // the target's bytes, when case counts
    std::size_t key_ = 0;
    std::string keyBytes_;  // the bytes that can stand at position key_
    // The next rarest position: where the key is no rare single byte, both
    // are looked for at once.
    std::size_t secondKey_ = 0;
    std::string secondKeyBytes_;
    bool pairLook_ = false;
};

// The needle of the last search on this thread, prepared anew when the
// word or the case flag changed.
const Needle& needleFor(std::u16string_view target, bool matchCase);

// Empty targets and targets holding a line break find nothing; a match never
// spans lines and lies wholly inside the range.
std::optional<FindMatch> findText(const LineBuffer& lines, const Needle& needle, const FindRange& range,
                                  bool wholeWord);

std::u16string foldText(std::u16string_view text);

}  // namespace vbide
