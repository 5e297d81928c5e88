#include "ordered_parallel.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace cli {

struct OrderedParallel::State {
    std::mutex mutex;
    std::condition_variable wake;      // pool threads: a new batch, or the end
    std::condition_variable finished;  // the caller: a job is done
    std::vector<std::thread> threads;
    bool stopping = false;

    // The batch being run; replaced only while no pool thread is inside it.
    std::uint64_t batch = 0;
    std::size_t count = 0;
    const std::function<void(std::size_t)>* work = nullptr;
    std::atomic<std::size_t> next{0};
    std::size_t busy = 0;  // pool threads inside the batch
    std::unique_ptr<std::atomic<bool>[]> done;
    std::vector<std::exception_ptr> failures;

    // Claims and runs one job of the current batch; false: none was left.
    bool runOne() {
        const std::size_t i = next.fetch_add(1);
        if (i >= count) return false;
        try {
            (*work)(i);
        } catch (...) {
            failures[i] = std::current_exception();
        }
        {
            std::lock_guard lock(mutex);
            done[i].store(true, std::memory_order_release);
        }
        finished.notify_all();
        return true;
    }

    void poolThread() {
        std::uint64_t seen = 0;
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [&] { return stopping || batch != seen; });
            if (stopping) return;
            seen = batch;
            ++busy;
            lock.unlock();
            while (runOne()) {
            }
            lock.lock();
            --busy;
            finished.notify_all();
        }
    }
};

OrderedParallel::OrderedParallel(unsigned threads) : state_(std::make_unique<State>()) {
    for (unsigned i = 0; i < threads; ++i) state_->threads.emplace_back([s = state_.get()] { s->poolThread(); });
}

OrderedParallel::~OrderedParallel() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    for (auto& thread : state_->threads) thread.join();
}

void OrderedParallel::run(std::size_t count, const std::function<void(std::size_t)>& work,
                          const std::function<void(std::size_t)>& take) {
    State& s = *state_;
    {
        std::unique_lock lock(s.mutex);
        // A pool thread that woke late for the last batch may still be in it.
        s.finished.wait(lock, [&] { return s.busy == 0; });
        s.count = count;
        s.work = &work;
        s.next.store(0);
        s.done = std::make_unique<std::atomic<bool>[]>(count);
        s.failures.assign(count, nullptr);
        ++s.batch;
    }
    // A batch of one job gains nothing from waking the pool.
    if (count > 1) s.wake.notify_all();
    const auto finishBatch = [&] {
        s.next.store(count);  // nothing further is begun
        std::unique_lock lock(s.mutex);
        s.finished.wait(lock, [&] { return s.busy == 0; });
        s.work = nullptr;
        s.count = 0;
    };
    try {
        for (std::size_t i = 0; i < count; ++i) {
            while (!s.done[i].load(std::memory_order_acquire)) {
                if (s.runOne()) continue;
                std::unique_lock lock(s.mutex);
                s.finished.wait(lock, [&] { return s.done[i].load(std::memory_order_acquire); });
            }
            if (s.failures[i]) std::rethrow_exception(s.failures[i]);
            take(i);
        }
    } catch (...) {
        finishBatch();
        throw;
    }
    finishBatch();
}

}  // namespace cli
