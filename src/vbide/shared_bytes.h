#pragma once
// Module text bytes, shared by the buffers that show them (text never
// changes once read; an edit makes new text). Files are read straight into
// large blocks, without a zero fill, so one allocation serves many files.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace vbide {

struct SharedBytes {
    std::shared_ptr<const char> data;
    std::size_t size = 0;

    std::string_view view() const { return {data.get(), size}; }
    static SharedBytes of(std::string text);
};

// A loading thread's blocks: room for the next file at the end of the
// current block; room not kept serves the next file.
class ReadArena {
public:
    // Blocks are this large; a file whose room is a quarter of that or
    // more gets a block of its own.
    static constexpr std::size_t kBlockBytes = std::size_t{256} << 10;
    static constexpr std::size_t kOwnBlockFrom = kBlockBytes / 4;

    // Room for `bytes`, valid until the next call.
    char* room(std::size_t bytes);
    // All the room left in the block, in a fresh one where that is less
    // than `bytes` (at most a block); valid until the next call. `size`
    // learns how much it is.
    char* roomLeft(std::size_t bytes, std::size_t& size);
    // The first `used` bytes of the last room, kept for good.
    SharedBytes keep(std::size_t used);

private:
    char* inBlock(std::size_t bytes);
    std::shared_ptr<char> block_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    std::shared_ptr<char> single_;  // a file too large to share a block
};

ReadArena& threadArena();

// While one lives, a block let go stays mapped for the next one asked for:
// its pages are in place, so reading into it costs no page faults. When the
// last one goes, the spare blocks go back to the system, and so does every
// block let go after that. A loader holds one while it has files to read.
class BlockReuse {
public:
    BlockReuse();
    ~BlockReuse();
    BlockReuse(const BlockReuse&) = delete;
    BlockReuse& operator=(const BlockReuse&) = delete;
};

}  // namespace vbide
