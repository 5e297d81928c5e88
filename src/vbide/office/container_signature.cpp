/*
 * Tells container formats apart by comparing the first eight bytes of a file with two signatures;
 * the file name plays no part.
 */
#include "container_signature.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>

namespace vbide::office {

namespace {
constexpr std::string_view kCompoundSignature{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};
constexpr std::string_view kZipSignature{"PK\x03\x04", 4};
}  // namespace

ContainerKind containerKindOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(kCompoundSignature.size(), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file under eight bytes fails the read, so gcount cuts the buffer to what arrived: a
    // four-byte zip signature still matches, and an unopened file leaves nothing.
    bytes.resize(in ? bytes.size() : static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    if (bytes.starts_with(kCompoundSignature)) return ContainerKind::CompoundFile;
    if (bytes.starts_with(kZipSignature)) return ContainerKind::ZipPackage;
    return ContainerKind::None;
}

}  // namespace vbide::office
