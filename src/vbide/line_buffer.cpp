/*
 * Builds a module's lines into one text with an index of line bounds, and answers queries from it.
 * The constructor tries Windows-1252 bytes first and starts again in UTF-16 if a character has no
 * byte. Line numbers are 1-based, while Bounds counts from 0 and keeps the ends of very long lines
 * in a separate sorted list.
 */
#include "line_buffer.h"

#include "narrow_text.h"
#include "vb_error.h"

#include <algorithm>

namespace vbide {

namespace {

// Appends the lines joined with LF; false when a line has no bytes.
template <class Text>
bool join(const std::vector<std::u16string>& lines, Text& joined, LineBuffer::Bounds& bounds) {
    // A failed narrow attempt leaves bounds half filled, so the wide attempt must start from
    // nothing.
    bounds.clear();
    std::size_t size = 0;
    for (const auto& l : lines) size += l.size() + 1;
    // Bounds stores 32-bit offsets, so a larger text cannot be indexed. The sum counts one LF per
    // line, one more than is written.
    if (size > UINT32_MAX) vb::raise(vb::err::NichtGenügendSpeicher);
    joined.reserve(size);
    for (const auto& l : lines) {
        // "ab" and "c" become "ab\nc" with bounds 0..2 and 3..4; empty bounds mark the first line.
        if (!bounds.empty()) joined += '\n';
        const std::size_t start = joined.size();
        if constexpr (std::is_same_v<Text, std::string>) {
            if (!narrow::appendEncoded(l, joined)) return false;
        } else {
            joined += l;
        }
        bounds.add(start, joined.size());
    }
    bounds = bounds.compact();
    return true;
}

}  // namespace

void LineBuffer::Bounds::clear() {
    starts_.clear();
    lengths_.clear();
    longEnds_.clear();
}

void LineBuffer::Bounds::addLong(std::size_t end) {
    lengths_.push_back(kLong);
    // add has already pushed the start, so size() - 1 is this line's index, and the list stays
    // sorted by it.
    longEnds_.emplace_back(static_cast<std::uint32_t>(starts_.size() - 1), static_cast<std::uint32_t>(end));
}

std::size_t LineBuffer::Bounds::longEnd(std::size_t index) const {
    const auto at = std::lower_bound(longEnds_.begin(), longEnds_.end(), index,
                                     [](const auto& entry, std::size_t i) { return entry.first < i; });
    // Valid only for a line marked kLong, for which addLong has made an entry.
    return at->second;
}

LineBuffer::Bounds LineBuffer::Bounds::compact() const {
    Bounds copy;
    copy.starts_.assign(starts_.begin(), starts_.end());
    copy.lengths_.assign(lengths_.begin(), lengths_.end());
    copy.longEnds_.assign(longEnds_.begin(), longEnds_.end());
    return copy;
}

LineBuffer::Bounds LineBuffer::Bounds::of(const std::uint32_t* starts, const std::uint16_t* lengths,
                                          std::size_t count) {
    Bounds bounds;
    bounds.starts_.assign(starts, starts + count);
    bounds.lengths_.assign(lengths, lengths + count);
    return bounds;
}

LineBuffer::LineBuffer(const std::vector<std::u16string>& lines) {
    std::string joined;
    if (join(lines, joined, bounds_)) {
        narrow_ = SharedBytes::of(std::move(joined));
        return;
    }
    isWide_ = true;
    join(lines, wide_, bounds_);
}

LineBuffer::LineBuffer(SharedBytes narrow, Bounds bounds) : narrow_(std::move(narrow)), bounds_(std::move(bounds)) {}

LineBuffer::LineBuffer(std::u16string wide, Bounds bounds)
    : wide_(std::move(wide)), isWide_(true), bounds_(std::move(bounds)) {}

std::int32_t LineBuffer::lineAt(std::size_t offset) const {
    const auto& starts = bounds_.starts();
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    return static_cast<std::int32_t>(after - starts.begin());
}

std::u16string LineBuffer::line(std::int32_t number) const {
    if (isWide_) return std::u16string(wideLine(number));
    return narrow::widen(narrowLine(number));
}

bool LineBuffer::sameLinesAs(const LineBuffer& other) const {
    if (count() != other.count()) return false;
    for (std::int32_t n = 1; n <= count(); ++n) {
        // Bytes are compared directly when both are narrow; otherwise both lines are widened, so a
        // narrow and a wide buffer can be equal.
        const bool same = (isNarrow() && other.isNarrow()) ? narrowLine(n) == other.narrowLine(n)
                                                           : line(n) == other.line(n);
        if (!same) return false;
    }
    return true;
}

std::vector<std::u16string> LineBuffer::toLines() const {
    std::vector<std::u16string> lines;
    lines.reserve(bounds_.size());
    for (std::int32_t n = 1; n <= count(); ++n) lines.push_back(line(n));
    return lines;
}

}  // namespace vbide
