#pragma once
// The lines of one code module in a single buffer, separated by '\n'
// (which no line contains), with the offset of each line's start.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vbide {

class LineBuffer {
public:
    LineBuffer() = default;
    explicit LineBuffer(const std::vector<std::u16string>& lines);
    LineBuffer(std::u16string joined, std::vector<std::uint32_t> starts);

    std::int32_t count() const { return static_cast<std::int32_t>(starts_.size()); }
    // 1-based line number; must be within 1..count().
    std::u16string_view line(std::int32_t number) const;
    std::size_t lineStart(std::int32_t number) const { return starts_[static_cast<std::size_t>(number - 1)]; }
    std::size_t lineEnd(std::int32_t number) const;
    // The 1-based line holding the buffer offset.
    std::int32_t lineAt(std::size_t offset) const;
    const std::u16string& text() const { return text_; }

    std::vector<std::u16string> toLines() const;

private:
    std::u16string text_;
    std::vector<std::uint32_t> starts_;
};

// Scans over UTF-16 text, four units per step: the offset of the first
// `unit` (or of the first CR or LF) at or after `from`; text.size() if none.
std::size_t findUnit(std::u16string_view text, std::size_t from, char16_t unit);
std::size_t findLineBreak(std::u16string_view text, std::size_t from);

// Appends lines to a buffer under construction.
class LineBufferBuilder {
public:
    void reserve(std::size_t characters, std::size_t lines);
    void add(std::u16string_view line);
    LineBuffer finish();

private:
    std::u16string text_;
    std::vector<std::uint32_t> starts_;
};

}  // namespace vbide
