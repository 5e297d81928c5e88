/*
 * Converts between Windows-1252 bytes and UTF-16. One table build fills the character, its folded
 * form and the word flag for all 256 bytes, and encoding searches the same table backwards, so
 * both directions share one mapping.
 */
#include "narrow_text.h"

#include "char_class.h"
#include "text_codec.h"

#include <array>

namespace vbide::narrow {

namespace {

ByteTables makeTables() {
    ByteTables tables{};
    for (std::size_t b = 0; b < 256; ++b) {
        const char16_t c = text::windows1252ToUnicode(static_cast<unsigned char>(b));
        tables.unit[b] = c;
        tables.folded[b] = foldCase(c);
        tables.word[b] = isWordCharAt(std::u16string_view(&c, 1), 0);
    }
    return tables;
}

}  // namespace

const ByteTables kBytes = makeTables();

std::u16string widen(std::string_view bytes) { return text::fromWindows1252(bytes); }
void widen(std::string_view bytes, char16_t* out) { text::fromWindows1252(bytes, out); }

bool appendEncoded(std::u16string_view text, std::string& out) {
    const std::size_t start = out.size();
    // One unit becomes one byte, so the final size is known before the loop.
    out.resize(start + text.size());
    char* at = out.data() + start;
    for (const char16_t c : text) {
        // These characters equal their byte: é is U+00E9 and byte 0xE9.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            *at++ = static_cast<char>(c);
            continue;
        }
        // The 32 bytes 0x80..0x9F: found by their characters.
        std::size_t b = 0x80;
        while (b < 0xA0 && kBytes.unit[b] != c) ++b;
        // Reaching 0xA0 means that none of the 32 bytes matched, as with half of a surrogate pair.
        if (b == 0xA0) return false;
        *at++ = static_cast<char>(b);
    }
    return true;
}

std::optional<std::string> encode(std::u16string_view text) {
    std::string bytes;
    if (!appendEncoded(text, bytes)) return std::nullopt;
    return bytes;
}


}  // namespace vbide::narrow
