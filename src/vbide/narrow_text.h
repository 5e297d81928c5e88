#pragma once
// Module text kept as Windows-1252 bytes: one byte is one UTF-16 unit.
// Tables for the editor's character classes per byte, and the exact way
// between bytes and UTF-16.

#include <optional>
#include <string>
#include <string_view>

namespace vbide::narrow {

char16_t widen(char byte);
std::u16string widen(std::string_view bytes);
// Nothing if a character has no Windows-1252 byte.
std::optional<std::string> encode(std::u16string_view text);

// foldCase of the byte's character.
char16_t folded(unsigned char byte);
bool isWordByte(unsigned char byte);

}  // namespace vbide::narrow
