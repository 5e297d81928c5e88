#pragma once
// Text of a VBA project in its code page (dir stream record PROJECTCODEPAGE).

#include <cstdint>
#include <string>
#include <string_view>

namespace vbide::office {

// 1252 through text::fromWindows1252, 65001 as UTF-8, other code pages
// through iconv; a code page iconv does not know is read as 1252. A byte
// sequence the code page does not define becomes U+FFFD, so decoding never
// fails.
std::u16string decodeCodePage(std::string_view bytes, std::uint16_t codePage);

}  // namespace vbide::office
