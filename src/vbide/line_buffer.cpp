#include "line_buffer.h"

#include "vb_error.h"

#include <algorithm>
#include <cstring>

namespace vbide {

LineBuffer::LineBuffer(const std::vector<std::u16string>& lines) {
    LineBufferBuilder builder;
    for (const auto& l : lines) builder.add(l);
    *this = builder.finish();
}

LineBuffer::LineBuffer(std::u16string joined, std::vector<std::uint32_t> starts)
    : text_(std::move(joined)), starts_(std::move(starts)) {}

std::size_t LineBuffer::lineEnd(std::int32_t number) const {
    const auto index = static_cast<std::size_t>(number);
    return index < starts_.size() ? starts_[index] - 1 : text_.size();
}

std::u16string_view LineBuffer::line(std::int32_t number) const {
    const std::size_t start = lineStart(number);
    return std::u16string_view(text_).substr(start, lineEnd(number) - start);
}

std::int32_t LineBuffer::lineAt(std::size_t offset) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return static_cast<std::int32_t>(after - starts_.begin());
}

std::vector<std::u16string> LineBuffer::toLines() const {
    std::vector<std::u16string> lines;
    lines.reserve(starts_.size());
    for (std::int32_t n = 1; n <= count(); ++n) lines.emplace_back(line(n));
    return lines;
}

namespace {

constexpr std::uint64_t kLow = 0x0001000100010001ULL;
constexpr std::uint64_t kHigh = 0x8000800080008000ULL;

std::uint64_t load4(const char16_t* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Non-zero if a 16-bit lane of `word` is zero; lanes above a zero lane may
// be flagged too, so a hit is confirmed unit by unit.
std::uint64_t zeroLane(std::uint64_t word) { return (word - kLow) & ~word & kHigh; }

}  // namespace

std::size_t findUnit(std::u16string_view text, std::size_t from, char16_t unit) {
    const char16_t* data = text.data();
    const std::size_t size = text.size();
    const std::uint64_t pattern = kLow * unit;
    std::size_t at = from;
    for (; at + 4 <= size; at += 4) {
        if (zeroLane(load4(data + at) ^ pattern) != 0) break;
    }
    for (; at < size; ++at) {
        if (data[at] == unit) return at;
    }
    return size;
}

std::size_t findLineBreak(std::u16string_view text, std::size_t from) {
    const char16_t* data = text.data();
    const std::size_t size = text.size();
    std::size_t at = from;
    while (at < size) {
        // Skip four units at a time while none of them is below 0x000E.
        for (; at + 4 <= size; at += 4) {
            const std::uint64_t word = load4(data + at);
            if (((word - kLow * 0x000E) & ~word & kHigh) != 0) break;
        }
        const std::size_t stop = std::min(at + 4, size);
        for (; at < stop; ++at) {
            if (data[at] == u'\r' || data[at] == u'\n') return at;
        }
    }
    return size;
}

void LineBufferBuilder::reserve(std::size_t characters, std::size_t lines) {
    text_.reserve(characters + lines);
    starts_.reserve(lines);
}

void LineBufferBuilder::add(std::u16string_view line) {
    if (!starts_.empty()) text_ += u'\n';
    if (text_.size() > UINT32_MAX - line.size()) vb::raise(vb::err::NichtGenügendSpeicher);
    starts_.push_back(static_cast<std::uint32_t>(text_.size()));
    text_ += line;
}

LineBuffer LineBufferBuilder::finish() {
    LineBuffer result(std::move(text_), std::move(starts_));
    text_.clear();
    starts_.clear();
    return result;
}

}  // namespace vbide
