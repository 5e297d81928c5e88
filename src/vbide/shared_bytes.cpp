#include "shared_bytes.h"

#include <mutex>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace vbide {

namespace {
constexpr std::size_t kBlockBytes = ReadArena::kBlockBytes;
// Spare blocks kept at most while a loader runs. A new block is mapped only
// when none is spare, so the spares of a load never raise its peak.
constexpr std::size_t kSpareBlocks = 256;

void* mapped(std::size_t bytes) {
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    return block;
}

// Blocks are mapped by hand, not taken from malloc: the loaders do not grow
// malloc's heaps against each other, and a block let go, whichever thread
// lets it go, serves any loading thread.
class SpareBlocks {
public:
    std::shared_ptr<char> take() {
        void* block = nullptr;
        {
            const std::lock_guard lock(mutex_);
            if (!spare_.empty()) {
                block = spare_.back();
                spare_.pop_back();
            }
        }
        if (!block) block = mapped(kBlockBytes);
        try {
            return std::shared_ptr<char>(static_cast<char*>(block), [this](char* p) { give(p); });
        } catch (...) {
            ::munmap(block, kBlockBytes);
            throw;
        }
    }

    void addUser() {
        const std::lock_guard lock(mutex_);
        ++users_;
    }

    void dropUser() noexcept {
        std::vector<void*> spare;
        {
            const std::lock_guard lock(mutex_);
            if (--users_ > 0) return;
            spare.swap(spare_);
        }
        for (void* block : spare) ::munmap(block, kBlockBytes);
    }

private:
    void give(char* block) noexcept {
        {
            const std::lock_guard lock(mutex_);
            if (users_ > 0 && spare_.size() < kSpareBlocks) {
                try {
                    spare_.push_back(block);
                    return;
                } catch (const std::bad_alloc&) {
                }
            }
        }
        ::munmap(block, kBlockBytes);
    }

    std::mutex mutex_;
    std::vector<void*> spare_;
    std::size_t users_ = 0;
};

SpareBlocks& spareBlocks() {
    // Never destroyed: blocks may be let go by static objects at exit.
    static SpareBlocks* const blocks = new SpareBlocks;
    return *blocks;
}

std::shared_ptr<char> ownBlock(std::size_t bytes) {
    void* block = mapped(bytes);
    try {
        return std::shared_ptr<char>(static_cast<char*>(block), [bytes](char* p) { ::munmap(p, bytes); });
    } catch (...) {
        ::munmap(block, bytes);
        throw;
    }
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
        single_ = ownBlock(bytes);
        return single_.get();
    }
    return inBlock(bytes);
}

char* ReadArena::roomLeft(std::size_t bytes, std::size_t& size) {
    single_.reset();
    char* room = inBlock(bytes);
    size = capacity_ - used_;
    return room;
}

char* ReadArena::inBlock(std::size_t bytes) {
    if (!block_ || capacity_ - used_ < bytes) {
        block_.reset();  // back to the spares first: it may be the one taken next
        block_ = spareBlocks().take();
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

BlockReuse::BlockReuse() { spareBlocks().addUser(); }

BlockReuse::~BlockReuse() { spareBlocks().dropUser(); }

}  // namespace vbide
