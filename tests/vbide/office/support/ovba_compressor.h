#pragma once
// Test support: the compressed container the VBA storage keeps its streams
// in, written the way the editor writes it (greedy copy tokens per chunk).

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace office_test {

// Chunks whose index is in `rawChunks` are stored uncompressed (they must
// be full 4096-byte chunks); a chunk that does not shrink is stored raw too.
std::string compressContainer(std::string_view data, const std::set<std::size_t>& rawChunks = {});

}  // namespace office_test
