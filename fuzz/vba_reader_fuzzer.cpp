// Feeds the VBA storage reader: whole compound files (what a vbaProject.bin
// part or a legacy document holds) and, behind a selector byte, the pieces
// that are hard to reach through a compound file.
//
// Input: a compound file (starts with D0 CF 11 E0 ...), or a selector byte
// and the payload: 0 compressed container, 1 decompressed dir stream,
// 2 PROJECT stream text (code page in the next two bytes), 3 compressed dir
// stream, 4 any bytes that must come back from compress + decompress.

#include "compound_file.h"
#include "office_document.h"
#include "ovba_compressor.h"
#include "vba_decompress.h"
#include "vba_dir_stream.h"
#include "vba_format_error.h"
#include "code_page.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using namespace vbide::office;

constexpr std::string_view kCompoundSignature{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};
constexpr std::size_t kMaxOutput = std::size_t{1} << 20;

// What the test compressor writes must come back unchanged. A short last
// chunk that does not shrink has no container form (a raw chunk holds
// exactly 4096 bytes): the compressor refuses it, and the input is skipped.
void roundTrip(std::string_view data) {
    if (data.size() > 4096 + 256) return;
    std::string compressed;
    try {
        compressed = office_test::compressContainer(data);
    } catch (const std::logic_error&) {
        return;
    }
    if (decompressContainer(compressed, kMaxOutput) != data) std::abort();
}

void run(std::string_view input) {
    if (input.starts_with(kCompoundSignature)) {
        ReadLimits limits;
        limits.maxStreamBytes = limits.maxModuleSourceBytes = std::size_t{4} << 20;
        limits.maxTotalBytes = std::size_t{16} << 20;
        if (auto project = readCompoundFileBytes(input, limits)) toMemoryProject(std::move(*project), u"Fuzz", u"");
        return;
    }
    if (input.empty()) return;
    const std::string_view payload = input.substr(1);
    switch (static_cast<unsigned char>(input[0])) {
    case 0: decompressContainer(payload, kMaxOutput); break;
    case 1: parseDirStream(payload); break;
    case 2:
        if (payload.size() >= 2) {
            const auto codePage = static_cast<std::uint16_t>(static_cast<unsigned char>(payload[0]) |
                                                             (static_cast<unsigned char>(payload[1]) << 8));
            parseProjectStream(decodeCodePage(payload.substr(2), codePage));
        }
        break;
    case 3: parseDirStream(decompressContainer(payload, kMaxOutput)); break;
    case 4: roundTrip(payload); break;
    default: break;
    }
}

}  // namespace

// libgsf's compound-file reader drops a directory entry or two on some
// corrupt directories (about 150 bytes, inside gsf_infile_msole_new); that is
// not ours to fix and must not stop the run. GLib is built without frame
// pointers, so the suppression needs the slow unwinder to see that frame.
extern "C" const char* __lsan_default_suppressions() { return "leak:gsf_infile_msole_new\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        run(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const FormatError&) {
    }
    return 0;
}
