#pragma once
// The compressed container of VBA storages: a signature byte 0x01, then
// chunks of at most 4096 decompressed bytes each.

#include <cstddef>
#include <string>
#include <string_view>

namespace vbide::office {

// Raises FormatError for a container that is corrupt or would decompress
// to more than `maxOutput` bytes.
std::string decompressContainer(std::string_view container, std::size_t maxOutput);

}  // namespace vbide::office
