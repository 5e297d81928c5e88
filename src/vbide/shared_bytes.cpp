#include "shared_bytes.h"

#include <new>
#include <sys/mman.h>

namespace vbide {

namespace {
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
constexpr std::size_t kOwnBlockFrom = kBlockBytes / 4;

// Blocks are mapped by hand, not taken from malloc: a block let go is
// given back to the system at once, whichever thread lets it go, and the
// loaders do not grow malloc's heaps against each other.
std::shared_ptr<char> uninitialised(std::size_t bytes) {
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    return std::shared_ptr<char>(static_cast<char*>(block), [bytes](char* p) { ::munmap(p, bytes); });
}
}  // namespace

SharedBytes SharedBytes::of(std::string text) {
    auto owner = std::make_shared<std::string>(std::move(text));
    const std::size_t size = owner->size();
    return SharedBytes{std::shared_ptr<const char>(owner, owner->data()), size};
}

char* ReadArena::room(std::size_t bytes) {
    single_.reset();
    if (bytes >= kOwnBlockFrom) {
        single_ = uninitialised(bytes);
        return single_.get();
    }
    if (!block_ || capacity_ - used_ < bytes) {
        block_ = uninitialised(kBlockBytes);
        capacity_ = kBlockBytes;
        used_ = 0;
    }
    return block_.get() + used_;
}

SharedBytes ReadArena::keep(std::size_t used) {
    if (single_) {
        SharedBytes kept{std::shared_ptr<const char>(single_, single_.get()), used};
        single_.reset();
        return kept;
    }
    SharedBytes kept{std::shared_ptr<const char>(block_, block_.get() + used_), used};
    used_ += (used + 7) & ~std::size_t{7};
    if (used_ > capacity_) used_ = capacity_;
    return kept;
}

ReadArena& threadArena() {
    thread_local ReadArena arena;
    return arena;
}

}  // namespace vbide
