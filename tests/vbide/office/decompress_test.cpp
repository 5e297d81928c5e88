// The compressed container: round trips through the test compressor, and
// containers broken in every way the format can be broken.

#include "expect_format_error.h"
#include "ovba_compressor.h"
#include "vba_decompress.h"
#include "vba_format_error.h"

#include "text_codec.h"

#include <gtest/gtest.h>

namespace {

using vbide::office::decompressContainer;
using office_test::compressContainer;

// One MiB is far above the largest case that uses it (12 * 4096 + 77 = 49229 bytes), so the output
// limit plays no part in those tests.
constexpr std::size_t kLimit = std::size_t{1} << 20;

// The text repeats itself apart from the counter, so compressChunk finds long copies. The last
// line is cut wherever `bytes` falls, which lets a case end exactly on a chunk border or one byte
// past it.
std::string lines(std::size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) text += "    Debug.Print \"Zeile " + std::to_string(i) + "\"\r\n";
    text.resize(bytes);
    return text;
}

// Has next to no repeats, yet is the same on each run because the seed is fixed. The
// multiplication wraps at 32 bits, which is defined for unsigned arithmetic, and the top byte of
// the state is the one used.
std::string noise(std::size_t bytes) {
    std::string text(bytes, '\0');
    std::uint32_t state = 12345;
    for (char& c : text) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    return text;
}

// The indexes in rawChunks count from 0 and must name full 4096-byte chunks, otherwise
// compressContainer throws.
struct RoundTrip {
    const char* name;
    std::string data;
    std::set<std::size_t> rawChunks;
};

class Decompress : public testing::TestWithParam<RoundTrip> {};

TEST_P(Decompress, GivesBackWhatWasCompressed) {
    const RoundTrip& c = GetParam();
    const std::string container = compressContainer(c.data, c.rawChunks);
    EXPECT_EQ(decompressContainer(container, kLimit), c.data);
}

// OverlappingCopy: after the first 'a' the compressor emits one copy of offset 1 and length 299,
// so the decoder has to read bytes that the same copy has just written.
// IncompressibleChunkStoredRaw: the noise needs about 4096 literals plus 512 flag bytes, more than
// a chunk holds, and is stored raw without being listed in rawChunks.
INSTANTIATE_TEST_SUITE_P(
    Cases, Decompress,
    testing::Values(RoundTrip{"Empty", "", {}}, RoundTrip{"OneByte", "x", {}},
                    RoundTrip{"OverlappingCopy", std::string(300, 'a') + "b" + std::string(5000, 'a'), {}},
                    RoundTrip{"ExactlyOneChunk", lines(4096), {}}, RoundTrip{"OneByteIntoSecondChunk", lines(4097), {}},
                    RoundTrip{"TwelveChunks", lines(12 * 4096 + 77), {}},
                    RoundTrip{"RawChunkBetweenCompressed", lines(3 * 4096 + 10), {1}},
                    RoundTrip{"IncompressibleChunkStoredRaw", noise(4096) + lines(500), {}}),
    [](const testing::TestParamInfo<RoundTrip>& p) { return std::string(p.param.name); });

// Chunk header: size - 3 in bits 0-11, 0b011 in bits 12-14, bit 15 compressed.
std::string header(unsigned chunkSize, bool compressed = true, unsigned signature = 0b011) {
    // chunkSize includes the two header bytes. header(5) gives 2 | 0x3000 | 0x8000 = 0xB002,
    // stored low byte first as 02 B0.
    const unsigned value = ((chunkSize - 3) & 0x0FFF) | (signature << 12) | (compressed ? 0x8000u : 0u);
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

struct Broken {
    const char* name;
    std::string container;
    std::u16string reason;
};

class BrokenContainer : public testing::TestWithParam<Broken> {};

TEST_P(BrokenContainer, RaisesFormatError) {
    // The limit leaves room for two full chunks; OutputOverLimit is the case built to run past it.
    office_test::expectFormatError([] { decompressContainer(GetParam().container, 4096 * 2); }, GetParam().reason);
}

// Flag byte 0x01 makes the very first item a copy token, when nothing has been produced to copy
// from. The explicit length keeps the zero bytes, at which a plain literal would end.
const std::string kCopyAtStart = std::string("\x01", 1) + header(5) + "\x01" + std::string("\x00\x00", 2);
// "abcd" then a copy token of offset 5 (bit count 4: offset bits 15..12 = 4, length 3).
const std::string kCopyTooFarBack = std::string("\x01", 1) + header(9) + "\x10" + "abcd" + std::string("\x00\x40", 2);
// Three raw chunks make 12288 bytes against the limit of 8192 used above, so the third one is too
// much.
const std::string kTwoChunksWorth =
    std::string("\x01", 1) + header(4098, false) + std::string(4096, 'a') + header(4098, false) + std::string(4096, 'b') +
    header(4098, false) + std::string(4096, 'c');

// The sizes passed to header() match the bytes that follow, except in ChunkPastTheData, where the
// mismatch is the point; otherwise the length check would hide the error a case is after.
// ChunkYieldsMoreThan4096: after 'a', token 0x0FFF means offset 1 and length 4095 + 3 = 4098,
// together 4099 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContainer,
    testing::Values(
        Broken{"Empty", "", u"Signatur fehlt"}, Broken{"WrongSignature", std::string("\x02\x03\xB0" "a", 4), u"Signatur fehlt"},
        Broken{"HeaderCutOff", "\x01\x05", u"Blockkopf abgeschnitten"},
        Broken{"HeaderSignatureBits", "\x01" + header(4, true, 0b010) + std::string("\x00" "a", 2), u"ungültiger Blockkopf"},
        Broken{"ChunkPastTheData", "\x01" + header(40) + std::string("\x00" "abc", 4), u"über das Datenende"},
        Broken{"RawChunkTooShort", "\x01" + header(10, false) + "abcdefgh", u"nicht 4096 Bytes"},
        Broken{"CopyTokenCutOff", "\x01" + header(5) + "\x02" "a" "b", u"Kopiertoken abgeschnitten"},
        Broken{"CopyTokenBeforeAnyByte", kCopyAtStart, u"vor den Blockanfang"},
        Broken{"CopyTokenOffsetPastProduced", kCopyTooFarBack, u"vor den Blockanfang"},
        Broken{"ChunkYieldsMoreThan4096", "\x01" + header(6) + "\x02" "a" "\xFF\x0F", u"größer als 4096"},
        Broken{"OutputOverLimit", kTwoChunksWorth, u"größer als"}),
    [](const testing::TestParamInfo<Broken>& p) { return std::string(p.param.name); });

// Position 17 is the first to need five offset bits, and so leaves eleven for the length. Read
// with four offset bits, the same token 0x8008 would mean offset 9, and the copy would start at
// 'i' instead of 'a'.
TEST(DecompressToken, LengthAndOffsetFollowTheBitCount) {
    // 17 literal bytes, then a token at d = 17 (bit count 5): offset 17, length 11
    // (token = (16 << 11) | 8).
    std::string body = std::string("\x00", 1) + "abcdefgh" + std::string("\x00", 1) + "ijklmnop" +
                       std::string("\x02", 1) + "q" + std::string("\x08\x80", 2);
    // The body has 22 bytes; the header counts its own two as well, which makes 24.
    const std::string container = "\x01" + header(static_cast<unsigned>(body.size() + 2)) + body;
    EXPECT_EQ(decompressContainer(container, kLimit), "abcdefghijklmnopq" "abcdefghijk");
}

}  // namespace
