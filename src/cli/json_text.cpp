#include "json_text.h"

#include "text_codec.h"

namespace cli {

namespace {

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void appendUnicodeEscape(std::string& out, char16_t c) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
}

}  // namespace

void appendJsonString(std::string& out, std::u16string_view text) {
    out += '"';
    std::size_t plain = 0;  // start of the run not yet written
    const auto flush = [&](std::size_t end) {
        if (end > plain) text::appendUtf8(out, text.substr(plain, end - plain));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            ++i;
            continue;
        }
        const char* escape = nullptr;
        switch (c) {
        case u'"': escape = "\\\""; break;
        case u'\\': escape = "\\\\"; break;
        case u'\b': escape = "\\b"; break;
        case u'\f': escape = "\\f"; break;
        case u'\n': escape = "\\n"; break;
        case u'\r': escape = "\\r"; break;
        case u'\t': escape = "\\t"; break;
        default:
            if (c >= 0x20 && !isHighSurrogate(c) && !isLowSurrogate(c)) continue;
        }
        flush(i);
        if (escape) {
            out += escape;
        } else {
            appendUnicodeEscape(out, c);
        }
        plain = i + 1;
    }
    flush(text.size());
    out += '"';
}

}  // namespace cli
