/*
 * Builds the table of JSON escapes and writes UTF-16 text through it as a quoted UTF-8 literal.
 */
#include "json_text.h"

namespace cli {

text::Utf8Escapes jsonEscapes(bool loneSurrogatesEscaped) {
    static constexpr char kHex[] = "0123456789abcdef";
    text::Utf8Escapes escapes({{'"', "\\\""}, {'\\', "\\\\"}}, loneSurrogatesEscaped);
    for (char c = 0; c < 0x20; ++c) {
        const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        escapes.set(c, std::string_view(escape, sizeof escape));
    }
    for (const auto& [c, escape] : {std::pair{'\b', "\\b"}, {'\f', "\\f"}, {'\n', "\\n"}, {'\r', "\\r"}, {'\t', "\\t"}}) {
        escapes.set(c, escape);
    }
    return escapes;
}

const text::Utf8Escapes& jsonStringEscapes() {
    static const text::Utf8Escapes kEscapes = jsonEscapes(true);
    return kEscapes;
}

void appendJsonString(std::string& out, std::u16string_view text) {
    out += '"';
    text::appendUtf8Escaped(out, text, jsonStringEscapes());
    out += '"';
}

}  // namespace cli
