#pragma once
// Conversions at the edges: UTF-16 text inside, UTF-8 for terminals and
// file names, Windows-1252 for the files the editor reads and writes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace text {

std::string toUtf8(std::u16string_view text);
// toUtf8 onto the end of `out`; a lone surrogate becomes U+FFFD.
void appendUtf8(std::string& out, std::u16string_view text);
// appendUtf8, with the ASCII units for which `escape(unit)` gives a text
// (a `const char*`; nullptr keeps the unit) written as that text. The
// bytes are those of escaping toUtf8's bytes one by one: no byte of a
// character beyond ASCII is an ASCII byte.
template <class Escape>
void appendUtf8Escaped(std::string& out, std::u16string_view text, Escape escape) {
    std::size_t plain = 0;  // start of the run not yet written
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= 0x80) continue;
        const char* replacement = escape(static_cast<char>(text[i]));
        if (!replacement) continue;
        appendUtf8(out, text.substr(plain, i - plain));
        out += replacement;
        plain = i + 1;
    }
    appendUtf8(out, text.substr(plain));
}

// Malformed UTF-8 becomes U+FFFD, one per offending byte.
std::u16string fromUtf8(std::string_view bytes);

// Every byte decodes; the five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the code points of the same value.
std::u16string fromWindows1252(std::string_view bytes);
char16_t windows1252ToUnicode(unsigned char byte);

// A character Windows-1252 cannot hold becomes '?', as the system's ANSI
// conversion writes it; a surrogate pair counts as one character.
inline constexpr char kUnmappable1252 = '?';
std::string toWindows1252(std::u16string_view text);

// File names are UTF-8 on this platform.
std::u16string pathText(const std::filesystem::path& path);
std::filesystem::path textPath(std::u16string_view path);

std::u16string decimal(std::int64_t value);

// „text“, as German messages quote a name.
std::u16string inQuotes(std::u16string_view text);

// Removes leading and trailing U+0020 only.
std::u16string_view trimSpaces(std::u16string_view text);

}  // namespace text
