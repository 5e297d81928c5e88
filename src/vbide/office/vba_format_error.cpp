/*
 * Keeps a failure's reason both as UTF-8 for what() and as UTF-16 for reason(), and words byte
 * counts in whole units, rounded down: 1536 becomes "1 KB".
 */
#include "vba_format_error.h"

#include "text_codec.h"

namespace vbide::office {

FormatError::FormatError(std::u16string reason) : std::runtime_error(text::toUtf8(reason)), reason_(std::move(reason)) {}

std::u16string sizeText(std::size_t bytes) {
    const auto number = [](std::size_t n) { return text::decimal(static_cast<std::int64_t>(n)); };
    if (bytes >= (std::size_t{1} << 20)) return number(bytes >> 20) + u" MB";
    if (bytes >= (std::size_t{1} << 10)) return number(bytes >> 10) + u" KB";
    return number(bytes) + u" Bytes";
}

}  // namespace vbide::office
