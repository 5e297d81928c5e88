#pragma once
// Conversions at the edges: UTF-16 text inside, UTF-8 for terminals and
// file names, Windows-1252 for the files the editor reads and writes.

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace text {

std::string toUtf8(std::u16string_view text);
// toUtf8 onto the end of `out`; a lone surrogate becomes U+FFFD.
void appendUtf8(std::string& out, std::u16string_view text);
// appendUtf8 of each piece in turn: a surrogate pair split between two
// pieces counts as two lone surrogates.
void appendUtf8(std::string& out, std::span<const std::u16string_view> pieces);
// A piece of output: bytes already in UTF-8, then text to encode.
struct Utf8Piece {
    std::string_view encoded;
    std::u16string_view text;
};
// Each piece's bytes, then its text as appendUtf8 writes it.
void appendUtf8(std::string& out, std::span<const Utf8Piece> pieces);
// The texts appendUtf8Escaped writes for some ASCII units (at most six
// bytes each), and whether a lone surrogate becomes its \uxxxx escape
// instead of U+FFFD.
class Utf8Escapes {
public:
    static constexpr std::size_t kLongest = 6;
    struct Escape {
        char unit;
        std::string_view text;
    };
    explicit Utf8Escapes(std::initializer_list<Escape> escapes = {}, bool loneSurrogatesEscaped = false);
    void set(char unit, std::string_view text);

    std::string_view of(char16_t unit) const { return {text_[unit].data(), length_[unit]}; }  // unit < 0x80
    // For a quick test of many units at once: whether a control character
    // (below U+0020) has an escape, and the other units that have one.
    bool controlsEscaped() const { return controlsEscaped_; }
    std::string_view printableEscaped() const { return printableEscaped_; }
    bool loneSurrogatesEscaped() const { return loneSurrogatesEscaped_; }

private:
    std::array<std::uint8_t, 0x80> length_{};
    std::array<std::array<char, kLongest>, 0x80> text_{};
    bool controlsEscaped_ = false;
    std::string printableEscaped_;
    bool loneSurrogatesEscaped_;
};

// appendUtf8, with the units `escapes` names written as their texts.
void appendUtf8Escaped(std::string& out, std::u16string_view text, const Utf8Escapes& escapes);
// The same for each piece's text, behind the piece's bytes as they are.
void appendUtf8Escaped(std::string& out, std::span<const Utf8Piece> pieces, const Utf8Escapes& escapes);

// Malformed UTF-8 becomes U+FFFD, one per offending byte.
std::u16string fromUtf8(std::string_view bytes);

// Every byte decodes; the five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the code points of the same value.
std::u16string fromWindows1252(std::string_view bytes);
// The same into `out`, which has room for bytes.size() units.
void fromWindows1252(std::string_view bytes, char16_t* out);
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

// Equality of two texts as bytes: char_traits<char16_t> compares unit by
// unit, which costs where texts are compared once for every hit or row.
inline bool sameUnits(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

// Removes leading and trailing U+0020 only.
std::u16string_view trimSpaces(std::u16string_view text);

}  // namespace text
