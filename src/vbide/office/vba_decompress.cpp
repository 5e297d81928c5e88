/*
 * Expands a compressed container chunk by chunk into one string. The two-byte header of a chunk
 * gives its length and says whether raw bytes or tokens follow; tokens go through decompressChunk,
 * whose copies reach back only within the same chunk. Malformed input and output over the limit
 * both end in FormatError, so no partial result is returned.
 */
#include "vba_decompress.h"

#include "text_codec.h"
#include "vba_format_error.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vbide::office {

namespace {

constexpr std::size_t kChunkOutput = 4096;
constexpr unsigned kChunkSignature = 0b011;

[[noreturn]] void corrupt(std::u16string_view what) {
    throw FormatError(u"komprimierte Daten beschädigt (" + std::u16string(what) + u")");
}

void checkLimit(std::size_t size, std::size_t maxOutput) {
    if (size > maxOutput) {
        throw FormatError(u"komprimierte Daten entpackt größer als " + sizeText(maxOutput));
    }
}

// One compressed chunk's tokens between `pos` and `end` into `chunk` (room
// for 4096 bytes); returns how many bytes it yields.
std::size_t decompressChunk(std::string_view in, std::size_t pos, std::size_t end, char* chunk) {
    std::size_t produced = 0;
    while (pos < end) {
        const unsigned flags = static_cast<unsigned char>(in[pos++]);
        for (unsigned bit = 0; bit < 8 && pos < end; ++bit) {
            if ((flags & (1u << bit)) == 0) {
                if (produced >= kChunkOutput) corrupt(u"Block größer als 4096 Bytes");
                chunk[produced++] = in[pos++];
                continue;
            }
            if (end - pos < 2) corrupt(u"Kopiertoken abgeschnitten");
            const unsigned token = readU16(in, pos);
            pos += 2;
            // The split between offset and length bits moves with the output so far. With 3 bytes
            // "abc" produced, bitCount is 4, so token 0x2003 means length 3 + 3 = 6 and offset 2 +
            // 1 = 3, giving "abcabcabc". From 17 bytes on, the offset takes 5 bits.
            const unsigned bitCount = std::max(4u, static_cast<unsigned>(std::bit_width(produced > 0 ? produced - 1 : 0)));
            const std::size_t length = (token & (0xFFFFu >> bitCount)) + 3;
            const std::size_t offset = (token >> (16 - bitCount)) + 1;
            // The offset is at least 1, so a copy token before any literal is refused here too.
            if (offset > produced) corrupt(u"Kopiertoken zeigt vor den Blockanfang");
            if (length > kChunkOutput - produced) corrupt(u"Block größer als 4096 Bytes");
            char* to = chunk + produced;
            const char* from = to - offset;
            if (offset >= length) std::memcpy(to, from, length);
            else for (std::size_t i = 0; i < length; ++i) to[i] = from[i];  // overlapping: repeats the last bytes
            produced += length;
        }
    }
    return produced;
}

}  // namespace

std::string decompressContainer(std::string_view in, std::size_t maxOutput) {
    if (in.empty() || in[0] != '\x01') corrupt(u"Signatur fehlt");
    std::string out;
    std::size_t pos = 1;
    while (pos < in.size()) {
        if (in.size() - pos < 2) corrupt(u"Blockkopf abgeschnitten");
        const unsigned header = readU16(in, pos);
        if (((header >> 12) & 0b111) != kChunkSignature) corrupt(u"ungültiger Blockkopf");
        // The size counts the two header bytes, so `end` is taken before `pos` moves past them.
        // The largest, 0x0FFF + 3 = 4098, is a header plus 4096 bytes.
        const std::size_t chunkSize = (header & 0x0FFF) + 3;
        if (chunkSize > in.size() - pos) corrupt(u"Block reicht über das Datenende");
        const std::size_t end = pos + chunkSize;
        pos += 2;
        if ((header & 0x8000) == 0) {
            if (chunkSize != kChunkOutput + 2) corrupt(u"unkomprimierter Block nicht 4096 Bytes lang");
            checkLimit(out.size() + kChunkOutput, maxOutput);
            out.append(in.substr(pos, kChunkOutput));
        } else {
            const std::size_t before = out.size();
            // decompressChunk writes without growing the string, so a full chunk's room is made
            // first and cut to the bytes produced afterwards.
            out.resize(before + kChunkOutput);
            out.resize(before + decompressChunk(in, pos, end, out.data() + before));
            checkLimit(out.size(), maxOutput);
        }
        pos = end;
    }
    return out;
}

}  // namespace vbide::office
