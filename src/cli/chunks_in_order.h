#pragma once
// Bytes made in chunks on worker threads and handed on in order. A chunk
// is made into a buffer of its own; a few buffers a worker are reused, so
// memory stays bounded however long the whole is.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace cli {

struct ChunkPlan {
    std::size_t items = 0;
    std::size_t itemsPerChunk = 1;
    std::size_t workers = 0;  // 0: all on the calling thread
};

// `make(worker, first, end, out)` appends the bytes of items [first, end)
// to `out` (empty when called); `worker` (below plan.workers, or
// plan.workers for the calling thread) lets the caller keep state for each
// thread. `write` gets the chunks in order, on the calling thread. An
// exception from either stops the workers and is passed on.
using MakeChunk = std::function<void(std::size_t worker, std::size_t first, std::size_t end, std::string& out)>;
using WriteChunk = std::function<void(std::string_view bytes)>;
void writeChunksInOrder(const ChunkPlan& plan, const MakeChunk& make, const WriteChunk& write);

}  // namespace cli
