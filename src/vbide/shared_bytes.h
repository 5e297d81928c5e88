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
    // Room for `bytes`, valid until the next call.
    char* room(std::size_t bytes);
    // The first `used` bytes of the last room, kept for good.
    SharedBytes keep(std::size_t used);

private:
    std::shared_ptr<char> block_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    std::shared_ptr<char> single_;  // a file too large to share a block
};

ReadArena& threadArena();

}  // namespace vbide
