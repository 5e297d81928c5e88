/*
 * Turns plain bytes into the compressed container that the decompressor and document tests read
 * back. compressContainer writes the signature byte, cuts the data into 4096-byte chunks and puts
 * a header before each; compressChunk supplies the tokens and looks for copies inside its own
 * chunk only, so a chunk can be decoded without the ones before it. Chunks named by the caller, or
 * whose tokens take more than 4096 bytes, are stored as they are.
 */
#include "ovba_compressor.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace office_test {

namespace {

constexpr std::size_t kChunk = 4096;

void putU16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// The token stream of one chunk (without header).
std::string compressChunk(std::string_view chunk) {
    std::string out;
    std::size_t pos = 0;
    while (pos < chunk.size()) {
        const std::size_t flagAt = out.size();
        out += '\0';
        unsigned flags = 0;
        for (unsigned bit = 0; bit < 8 && pos < chunk.size(); ++bit) {
            // The offset gets as many bits as pos - 1 needs, at least 4, and the length gets the
            // rest. At pos 17 that is 5 bits, so a copy can be at most 2047 + 3 = 2050 bytes long.
            const unsigned bitCount = std::max(4u, static_cast<unsigned>(std::bit_width(pos > 0 ? pos - 1 : 0)));
            const std::size_t maxLength = (0xFFFFu >> bitCount) + 3;
            std::size_t bestLength = 0, bestOffset = 0;
            for (std::size_t from = 0; from < pos; ++from) {
                std::size_t length = 0;
                while (pos + length < chunk.size() && length < maxLength && chunk[from + length] == chunk[pos + length]) {
                    ++length;
                }
                // With >= the nearest of several equally long matches wins. A match may run past
                // pos, which gives an overlapping copy.
                if (length >= bestLength) bestLength = length, bestOffset = pos - from;
            }
            // A token takes two bytes and stores length - 3, so shorter matches go out as
            // literals.
            if (bestLength >= 3) {
                flags |= 1u << bit;
                putU16(out, static_cast<unsigned>(((bestOffset - 1) << (16 - bitCount)) | (bestLength - 3)));
                pos += bestLength;
            } else {
                out += chunk[pos++];
            }
        }
        out[flagAt] = static_cast<char>(flags);
    }
    return out;
}

}  // namespace

std::string compressContainer(std::string_view data, const std::set<std::size_t>& rawChunks) {
    std::string out = "\x01";
    for (std::size_t index = 0, start = 0; start < data.size(); ++index, start += kChunk) {
        const std::string_view chunk = data.substr(start, kChunk);
        std::string tokens = rawChunks.count(index) ? std::string() : compressChunk(chunk);
        const bool raw = rawChunks.count(index) || tokens.size() > kChunk;
        if (raw) {
            // A raw chunk stands for exactly 4096 bytes, so a shorter last chunk cannot be stored
            // this way.
            if (chunk.size() != kChunk) throw std::logic_error("a raw chunk needs 4096 bytes");
            putU16(out, 0x3000 | (kChunk + 2 - 3));
            out.append(chunk);
        } else {
            putU16(out, 0xB000 | static_cast<unsigned>(tokens.size() + 2 - 3));
            out += tokens;
        }
    }
    return out;
}

}  // namespace office_test
