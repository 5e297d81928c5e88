#include "vba_format_error.h"

#include "text_codec.h"

namespace vbide::office {

FormatError::FormatError(std::u16string reason) : std::runtime_error(text::toUtf8(reason)), reason_(std::move(reason)) {}

}  // namespace vbide::office
