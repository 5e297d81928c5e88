#include "chunks_in_order.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace cli {

namespace {

// A slot's state: 2k free for chunk k, 2k + 1 holding chunk k.
constexpr std::uint64_t kStopped = UINT64_MAX;
constexpr std::size_t kSlotsAWorker = 2;

struct Slot {
    std::string bytes;
    std::exception_ptr failure;
    std::atomic<std::uint64_t> state{0};
};

// Waits until `state` is `wanted`; false when the run was stopped first.
bool waitFor(const std::atomic<std::uint64_t>& state, std::uint64_t wanted) {
    for (;;) {
        const std::uint64_t now = state.load(std::memory_order_acquire);
        if (now == wanted) return true;
        if (now == kStopped) return false;
        state.wait(now, std::memory_order_acquire);
    }
}

class ChunkRun {
public:
    ChunkRun(const ChunkPlan& plan, const MakeChunk& make)
        : plan_(plan), make_(make), chunks_((plan.items + plan.itemsPerChunk - 1) / plan.itemsPerChunk),
          slots_(std::max<std::size_t>(plan.workers * kSlotsAWorker, 1)) {
        for (std::size_t s = 0; s < slots_.size(); ++s) slots_[s].state.store(2 * s, std::memory_order_relaxed);
        for (std::size_t w = 0; w < std::min(plan.workers, chunks_); ++w) {
            try {
                threads_.emplace_back([this, w] { work(w); });
            } catch (const std::system_error&) {
                break;  // the threads started so far make every chunk
            }
        }
    }
    ChunkRun(const ChunkRun&) = delete;
    ChunkRun& operator=(const ChunkRun&) = delete;
    ~ChunkRun() {
        for (auto& slot : slots_) {
            slot.state.store(kStopped, std::memory_order_release);
            slot.state.notify_all();
        }
        for (auto& thread : threads_) thread.join();
    }

    // Writes the chunks in order. While the next is still being made,
    // this thread makes one not yet taken whose slot is free, so a run
    // whose workers are slow to start goes no slower than one thread.
    void writeAll(const WriteChunk& write) {
        for (std::size_t k = 0; k < chunks_; ++k) {
            Slot& slot = slots_[k % slots_.size()];
            while (slot.state.load(std::memory_order_acquire) != 2 * k + 1) {
                if (!makeOneMore(k)) {
                    waitFor(slot.state, 2 * k + 1);  // only this thread stops a run
                    break;
                }
            }
            if (slot.failure) std::rethrow_exception(slot.failure);
            write(slot.bytes);
            slot.state.store(2 * (k + slots_.size()), std::memory_order_release);
            slot.state.notify_all();
        }
    }

private:
    // Takes the next chunk if its slot is free while chunk `writing` is
    // the next to be written.
    bool makeOneMore(std::size_t writing) {
        std::size_t k = next_.load(std::memory_order_relaxed);
        do {
            if (k >= chunks_ || k >= writing + slots_.size()) return false;
        } while (!next_.compare_exchange_weak(k, k + 1, std::memory_order_relaxed));
        make(plan_.workers, k);
        return true;
    }

    // Makes chunk k into its slot, which is free.
    bool make(std::size_t worker, std::size_t k) {
        Slot& slot = slots_[k % slots_.size()];
        try {
            slot.bytes.clear();
            const std::size_t first = k * plan_.itemsPerChunk;
            make_(worker, first, std::min(first + plan_.itemsPerChunk, plan_.items), slot.bytes);
        } catch (...) {
            slot.failure = std::current_exception();
        }
        std::uint64_t free = 2 * k;
        if (!slot.state.compare_exchange_strong(free, 2 * k + 1, std::memory_order_acq_rel)) return false;
        slot.state.notify_all();
        return true;
    }

    // Takes the next chunk not taken and waits until its slot's chunk
    // before has been written.
    void work(std::size_t worker) {
        for (;;) {
            const std::size_t k = next_.fetch_add(1, std::memory_order_relaxed);
            if (k >= chunks_) return;
            if (!waitFor(slots_[k % slots_.size()].state, 2 * k) || !make(worker, k)) return;
        }
    }

    const ChunkPlan& plan_;
    const MakeChunk& make_;
    const std::size_t chunks_;
    std::vector<Slot> slots_;
    std::atomic<std::size_t> next_{0};
    std::vector<std::thread> threads_;
};

}  // namespace

void writeChunksInOrder(const ChunkPlan& plan, const MakeChunk& make, const WriteChunk& write) {
    if (plan.items == 0) return;
    ChunkPlan checked = plan;
    checked.itemsPerChunk = std::max<std::size_t>(plan.itemsPerChunk, 1);
    ChunkRun run(checked, make);
    run.writeAll(write);
}

}  // namespace cli
