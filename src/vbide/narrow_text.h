#pragma once
// Module text kept as Windows-1252 bytes: one byte is one UTF-16 unit.
// Tables for the editor's character classes per byte, and the exact way
// between bytes and UTF-16.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vbide::narrow {

// Per byte: its character, foldCase of it, and whether it is a word character.
struct ByteTables {
    std::array<char16_t, 256> unit;
    std::array<char16_t, 256> folded;
    std::array<bool, 256> word;
};
extern const ByteTables kBytes;

inline char16_t widen(char byte) { return kBytes.unit[static_cast<unsigned char>(byte)]; }
std::u16string widen(std::string_view bytes);
// Into `out`, which has room for bytes.size() units.
void widen(std::string_view bytes, char16_t* out);
// Nothing if a character has no Windows-1252 byte.
std::optional<std::string> encode(std::u16string_view text);
// Appends the bytes of `text`; false (with `out` partly written) if a
// character has none.
bool appendEncoded(std::u16string_view text, std::string& out);

// foldCase of the byte's character.
inline char16_t folded(unsigned char byte) { return kBytes.folded[byte]; }
inline bool isWordByte(unsigned char byte) { return kBytes.word[byte]; }

}  // namespace vbide::narrow
