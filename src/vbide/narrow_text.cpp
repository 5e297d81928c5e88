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

std::optional<std::string> encode(std::u16string_view text) {
    std::string bytes = text::toWindows1252(text);
    // A '?' that was no '?' before marks a character without a byte; a
    // surrogate pair shrinks the text.
    if (bytes.size() != text.size()) return std::nullopt;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == text::kUnmappable1252 && text[i] != u'?') return std::nullopt;
    }
    return bytes;
}


}  // namespace vbide::narrow
