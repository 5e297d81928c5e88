/*
 * Decodes project text by choosing one of three ways: the UTF-8 decoder, iconv, or the
 * Windows-1252 decoder, which also takes over when iconv cannot be opened for the code page.
 */
#include "code_page.h"

#include "text_codec.h"

#include <bit>
#include <cerrno>
#include <iconv.h>
#include <memory>

namespace vbide::office {

namespace {

std::string iconvName(std::uint16_t codePage) {
    switch (codePage) {
    case 10000: return "MACINTOSH";
    case 20127: return "ASCII";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 51949: return "EUC-KR";
    case 20932: return "EUC-JP";
    case 54936: return "GB18030";
    default: break;
    }
    // 28591 gives ISO-8859-1 and 28606 gives ISO-8859-16.
    if (codePage >= 28591 && codePage <= 28606) return "ISO-8859-" + std::to_string(codePage - 28590);
    return "CP" + std::to_string(codePage);
}

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

std::u16string decodeWith(iconv_t cd, std::string_view bytes) {
    std::u16string out;
    std::u16string buffer(4096, u'\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* dest = reinterpret_cast<char*>(buffer.data());
        std::size_t destLeft = buffer.size() * sizeof(char16_t);
        const std::size_t result = iconv(cd, &in, &inLeft, &dest, &destLeft);
        // Runs before the error check, because iconv has already stored what it converted before a
        // bad byte. destLeft counts bytes: with 8000 of 8192 left, 4096 - 4000 = 96 units are
        // appended.
        out.append(buffer.data(), buffer.size() - destLeft / sizeof(char16_t));
        // E2BIG only means the buffer is full; iconv has moved in and inLeft on, so the next round
        // resumes there.
        if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        // EILSEQ or EINVAL (a sequence cut off at the end): one byte becomes U+FFFD.
        out += u'\uFFFD';
        ++in;
        --inLeft;
        // Returns iconv to its initial shift state, so decoding starts afresh after the skipped
        // byte.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace

std::u16string decodeCodePage(std::string_view bytes, std::uint16_t codePage) {
    if (codePage == 65001) return text::fromUtf8(bytes);
    if (codePage != 1252) {
        // Naming the byte order gives units in the machine's own order without a byte-order mark
        // in front.
        const iconv_t cd = iconv_open(std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE", iconvName(codePage).c_str());
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            const std::unique_ptr<void, IconvCloser> closer(cd);
            return decodeWith(cd, bytes);
        }
    }
    return text::fromWindows1252(bytes);
}

}  // namespace vbide::office
