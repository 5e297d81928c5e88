/*
 * Checks that a pool runs jobs on its threads yet hands over their results one by one, in order,
 * on the thread that called run. Each test passes two functions: work, which may run on several
 * threads at once, and take, which consumes result i after job i is done. The failure tests throw
 * from one or the other and then check that run passes the exception on only after the jobs in
 * progress have ended. One pool serves several batches in a row, also after a failed one.
 */
#include "ordered_parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using cli::OrderedParallel;

class OrderedParallelThreads : public testing::TestWithParam<unsigned> {};

TEST_P(OrderedParallelThreads, TakesEveryResultOnTheCallingThreadInOrder) {
    OrderedParallel pool(GetParam());
    const auto caller = std::this_thread::get_id();
    // Several batches on one pool, of sizes around the thread count.
    for (std::size_t count : {0u, 1u, 2u, 3u, 17u, 200u}) {
        // Sized ahead so that each job writes a slot of its own; the jobs need no lock among
        // themselves, and the vector never moves while they run.
        std::vector<std::size_t> results(count);
        std::vector<std::size_t> taken;
        const auto work = [&](std::size_t i) {
            // Early jobs take longest, so later ones finish first.
            if (i < 3) std::this_thread::sleep_for(std::chrono::milliseconds(3 - i));
            results[i] = i * i;
        };
        const auto take = [&](std::size_t i) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            EXPECT_EQ(results[i], i * i);
            taken.push_back(i);
        };
        pool.run(count, work, take);
        // Has to be an ASSERT, as the loop below reads `count` elements of `taken`.
        ASSERT_EQ(taken.size(), count);
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(taken[i], i);
    }
}

TEST_P(OrderedParallelThreads, AFailedJobIsRaisedInItsPlaceAndThePoolGoesOn) {
    OrderedParallel pool(GetParam());
    std::vector<std::size_t> taken;
    std::atomic<int> running{0};
    const auto work = [&](std::size_t i) {
        ++running;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        // Counts down before the throw, so that the failing job too leaves the counter at 0.
        --running;
        if (i == 5) throw std::runtime_error("Job 5");
    };
    EXPECT_THROW(pool.run(40, work, [&](std::size_t i) { taken.push_back(i); }), std::runtime_error);
    // Jobs after number 5 may have run already, but their results must not be taken: the failure
    // stands in the place of result 5 and ends the batch there.
    EXPECT_EQ(taken, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(running.load(), 0);  // nothing of the batch runs on after it ended

    taken.clear();
    pool.run(3, [](std::size_t) {}, [&](std::size_t i) { taken.push_back(i); });
    EXPECT_EQ(taken, (std::vector<std::size_t>{0, 1, 2}));
}

TEST_P(OrderedParallelThreads, AFailedTakeEndsTheBatchAfterTheRunningJobs) {
    OrderedParallel pool(GetParam());
    std::atomic<int> running{0};
    const auto work = [&](std::size_t) {
        ++running;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        --running;
    };
    EXPECT_THROW(pool.run(
                     50, work, [](std::size_t i) { if (i == 2) throw std::runtime_error("take"); }),
                 std::runtime_error);
    EXPECT_EQ(running.load(), 0);
}

// The batch sizes 0 to 3 stay below the largest pool here and 17 and 200 go beyond it, so threads
// are left idle in some batches and take several jobs in others.
INSTANTIATE_TEST_SUITE_P(PoolSizes, OrderedParallelThreads, testing::Values(0u, 1u, 7u));

}  // namespace
