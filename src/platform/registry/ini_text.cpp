/*
 * Converts registry paths and values between UTF-16 text and the bytes of a line. Keys are encoded
 * one UTF-16 unit at a time. Values have a raw and an escaped form: decodeValue takes the escaped
 * reading only when escaping the result again gives the very same bytes, and encodeValue asks
 * decodeValue whether the raw form would survive. The two depend on each other, so a change to
 * escapedValue or unescapedValue also changes how lines already on disk are read.
 */
#include "ini_text.h"

#include "text_codec.h"

namespace platform::ini {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool isHexDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

std::string lowerHex(unsigned value) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), digits[value % 16]);
        value /= 16;
    } while (value != 0);
    return out;
}

// Text between escapes is UTF-8, decoded a run at a time.
class EscapedText {
public:
    // Bytes are held back until an escaped unit or the end arrives, because a UTF-8 sequence
    // converted in two halves would come out as U+FFFD.
    void byte(char c) { run_ += c; }
    void unit(char16_t c) {
        flush();
        out_ += c;
    }
    std::u16string take() {
        flush();
        return std::move(out_);
    }

private:
    void flush() {
        out_ += text::fromUtf8(run_);
        run_.clear();
    }
    std::u16string out_;
    std::string run_;
};

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The inverse of escapedValue for what it writes; nothing when the bytes
// are not in that form (a list, an unknown escape, a stray quote, a
// special '@' form).
std::optional<std::u16string> unescapedValue(std::string_view bytes) {
    std::string_view body = bytes;
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    const bool quoted = body.size() >= 2 && body.front() == '"' && body.back() == '"';
    if (quoted) body = body.substr(1, body.size() - 2);
    EscapedText decoded;
    for (std::size_t i = 0; i < body.size();) {
        const char c = body[i++];
        if (c == '"' || (c == ',' && !quoted)) return std::nullopt;
        if (c != '\\') {
            decoded.byte(c);
            continue;
        }
        if (i == body.size()) return std::nullopt;
        const char e = body[i++];
        char16_t unit = 0;
        switch (e) {
        case 'a': unit = u'\a'; break;
        case 'b': unit = u'\b'; break;
        case 'f': unit = u'\f'; break;
        case 'n': unit = u'\n'; break;
        case 'r': unit = u'\r'; break;
        case 't': unit = u'\t'; break;
        case 'v': unit = u'\v'; break;
        case '"': unit = u'"'; break;
        case '\\': unit = u'\\'; break;
        case 'x': {
            if (i == body.size() || !isHexDigit(static_cast<unsigned char>(body[i]))) return std::nullopt;
            unsigned value = 0;
            // Another digit is taken only while the value is at most 0xFFF, so the result fits 16
            // bits: in \x12345 the loop stops at 0x1234 and the 5 stays ordinary text.
            while (i < body.size() && isHexDigit(static_cast<unsigned char>(body[i])) && value <= 0xFFF)
                value = value * 16 + static_cast<unsigned>(hexValue(body[i++]));
            unit = static_cast<char16_t>(value);
            break;
        }
        default:
            if (e < '0' || e > '7') return std::nullopt;
            unsigned value = static_cast<unsigned>(e - '0');
            // The same bound in octal: a value up to 0x1FFF can take three more bits and still fit
            // 16.
            while (i < body.size() && body[i] >= '0' && body[i] <= '7' && value <= 0x1FFF)
                value = value * 8 + static_cast<unsigned>(body[i++] - '0');
            unit = static_cast<char16_t>(value);
        }
        decoded.unit(unit);
    }
    std::u16string out = decoded.take();
    if (out.starts_with(u"@@")) return out.substr(1);
    if (out.starts_with(u'@')) return std::nullopt;
    return out;
}

bool mustBeEscaped(std::u16string_view value) {
    // The explicit length 3 keeps the NUL in the search set; without it the view would end before
    // the NUL.
    return value.find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string_view::npos;
}

}  // namespace

// A backslash inside a key becomes %5C, so a bare backslash in the file can only stand for '/'. A
// surrogate pair becomes two escapes: U+1F600 is written %UD83D%UDE00, and decodeKey puts the
// units side by side again.
std::string encodeKey(std::u16string_view key) {
    std::string out;
    out.reserve(key.size() * 3 / 2);
    for (const char16_t c : key) {
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
                   c == u'-' || c == u'.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += kHexDigits[c / 16];
            out += kHexDigits[c % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(c >> shift) & 0xF];
        }
    }
    return out;
}

std::u16string decodeKey(std::string_view bytes) {
    EscapedText out;
    for (std::size_t i = 0; i < bytes.size();) {
        const char c = bytes[i];
        if (c == '\\') {
            out.unit(u'/');
            ++i;
            continue;
        }
        if (c == '%' && i + 1 < bytes.size()) {
            // A 'U' after the percent sign announces four digits, otherwise two are expected:
            // %U20AC gives U+20AC, %41 gives 'A'. If digits are missing or wrong, the percent sign
            // is kept as text and decoding goes on with the next byte.
            const std::size_t first = bytes[i + 1] == 'U' ? i + 2 : i + 1;
            const std::size_t digits = first == i + 2 ? 4 : 2;
            bool ok = first + digits <= bytes.size();
            unsigned value = 0;
            for (std::size_t d = 0; ok && d < digits; ++d) {
                ok = isHexDigit(static_cast<unsigned char>(bytes[first + d]));
                if (ok) value = value * 16 + static_cast<unsigned>(hexValue(bytes[first + d]));
            }
            if (ok) {
                out.unit(static_cast<char16_t>(value));
                i = first + digits;
                continue;
            }
        }
        out.byte(c);
        ++i;
    }
    return out.take();
}

std::string escapedValue(std::u16string_view value) {
    std::u16string textValue;
    if (value.starts_with(u'@')) textValue = u"@";
    textValue += value;
    std::string out;
    bool needsQuotes = false;
    // Set after a numeric escape, which would swallow a hex digit that follows it. Such a digit is
    // escaped too, and the flag stays set because that escape has the same problem: NUL, '1', 'g'
    // become \0\x31g.
    bool escapeNextIfDigit = false;
    for (std::size_t i = 0; i < textValue.size(); ++i) {
        const char16_t c = textValue[i];
        if (c == u';' || c == u',' || c == u'=') needsQuotes = true;
        if (escapeNextIfDigit && isHexDigit(c)) {
            out += "\\x" + lowerHex(c);
            continue;
        }
        escapeNextIfDigit = false;
        switch (c) {
        case u'\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case u'\a': out += "\\a"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\v': out += "\\v"; break;
        case u'"':
        case u'\\':
            out += '\\';
            out += static_cast<char>(c);
            break;
        default:
            if (c <= 0x1F) {
                out += "\\x" + lowerHex(c);
                escapeNextIfDigit = true;
            } else if (c < 0x80) {
                out += static_cast<char>(c);
            } else {
                // Both halves of a pair must be converted in one call; on its own each half would
                // become U+FFFD.
                const std::size_t units =
                    isHighSurrogate(c) && i + 1 < textValue.size() && isLowSurrogate(textValue[i + 1]) ? 2 : 1;
                out += text::toUtf8(std::u16string_view(textValue).substr(i, units));
                i += units - 1;
            }
        }
    }
    if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) out = '"' + out + '"';
    return out;
}

std::u16string decodeValue(std::string_view bytes) {
    // Escaped and raw forms differ only when one of these characters is present, so other values
    // skip the trial decoding.
    if (bytes.find_first_of("\"\\@") != std::string_view::npos) {
        // Being decodable is not enough. "a,b" with its quotes escapes back to the same bytes and
        // is read as a,b; "abc" with quotes would be written without them, so there the quotes
        // belong to the text.
        if (auto unescaped = unescapedValue(bytes); unescaped && escapedValue(*unescaped) == bytes) {
            return std::move(*unescaped);
        }
    }
    return text::fromUtf8(bytes);
}

std::string encodeValue(std::u16string_view value) {
    if (!mustBeEscaped(value)) {
        std::string raw = text::toUtf8(value);
        // The raw form is used only if it reads back unchanged. For C:\temp it does not, since \t
        // would be read as a tab, so C:\\temp is written instead.
        if (decodeValue(raw) == value) return raw;
    }
    return escapedValue(value);
}

}  // namespace platform::ini
