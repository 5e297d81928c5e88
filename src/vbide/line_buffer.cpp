#include "line_buffer.h"

#include "vb_error.h"

#include <algorithm>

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
