#pragma once
// The lines of one code module over the module's text as it was read:
// Windows-1252 bytes (one byte is one UTF-16 unit, so columns and offsets
// agree), or UTF-16 where a character needs it. Line breaks stay in the
// text; a visible line is known by its start and end, and hidden lines
// (headers, attribute lines) are gaps between them. No line holds CR or LF.

#include "shared_bytes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vbide {

class LineBuffer {
public:
    LineBuffer() = default;
    // Joined with LF; narrow when every character has a Windows-1252 byte.
    explicit LineBuffer(const std::vector<std::u16string>& lines);
    // Where each line starts and ends in the text (offsets, ascending):
    // a start and a 16-bit length per line, six bytes, with the rare line
    // of 65,535 units or more kept aside.
    class Bounds {
    public:
        void clear();
        void add(std::size_t start, std::size_t end) {
            starts_.push_back(static_cast<std::uint32_t>(start));
            const std::size_t length = end - start;
            if (length < kLong) {
                lengths_.push_back(static_cast<std::uint16_t>(length));
            } else {
                addLong(end);
            }
        }
        std::size_t size() const { return starts_.size(); }
        bool empty() const { return starts_.empty(); }
        std::size_t start(std::size_t index) const { return starts_[index]; }
        std::size_t end(std::size_t index) const {
            const std::uint16_t length = lengths_[index];
            return length != kLong ? starts_[index] + length : longEnd(index);
        }
        const std::vector<std::uint32_t>& starts() const { return starts_; }
        // kLongLine for a line whose end is kept aside.
        const std::vector<std::uint16_t>& lengths() const { return lengths_; }
        static constexpr std::uint16_t kLongLine = 0xFFFF;
        // A copy without spare capacity.
        Bounds compact() const;
        // `count` lines, each shorter than 65,535 units.
        static Bounds of(const std::uint32_t* starts, const std::uint16_t* lengths, std::size_t count);

    private:
        static constexpr std::uint16_t kLong = kLongLine;
        void addLong(std::size_t end);
        std::size_t longEnd(std::size_t index) const;
        std::vector<std::uint32_t> starts_;
        std::vector<std::uint16_t> lengths_;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> longEnds_;  // line index, end
    };
    LineBuffer(SharedBytes narrow, Bounds bounds);
    LineBuffer(std::u16string wide, Bounds bounds);

    std::int32_t count() const { return static_cast<std::int32_t>(bounds_.size()); }
    bool isNarrow() const { return !isWide_; }
    std::string_view narrow() const { return narrow_.view(); }
    std::u16string_view wide() const { return wide_; }
    std::size_t size() const { return isWide_ ? wide_.size() : narrow_.size; }

    // 1-based line number; must be within 1..count().
    std::size_t lineStart(std::int32_t number) const { return bounds_.start(static_cast<std::size_t>(number - 1)); }
    std::size_t lineEnd(std::int32_t number) const { return bounds_.end(static_cast<std::size_t>(number - 1)); }
    std::size_t lineLength(std::int32_t number) const { return lineEnd(number) - lineStart(number); }
    const Bounds& bounds() const { return bounds_; }
    // The last line starting at or before the offset; 0 before line 1.
    std::int32_t lineAt(std::size_t offset) const;
    // The line's text, widened to UTF-16.
    std::u16string line(std::int32_t number) const;
    std::string_view narrowLine(std::int32_t number) const {
        return narrow().substr(lineStart(number), lineLength(number));
    }
    std::u16string_view wideLine(std::int32_t number) const {
        return std::u16string_view(wide_).substr(lineStart(number), lineLength(number));
    }
    std::vector<std::u16string> toLines() const;
    // The same visible lines, whatever the text between them.
    bool sameLinesAs(const LineBuffer& other) const;

private:
    SharedBytes narrow_;
    std::u16string wide_;
    bool isWide_ = false;
    Bounds bounds_;
};

}  // namespace vbide
