// Chunks made on worker threads come out whole and in order, however the
// items fall into chunks and however many workers there are.
#include "chunks_in_order.h"

#include <array>
#include <atomic>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

// The comma keeps neighbouring items apart: without it items 1 and 2 would read the same as item
// 12, and a lost or swapped item could slip through the comparison.
std::string itemText(std::size_t item) { return std::to_string(item) + ','; }

std::string expectedText(std::size_t items) {
    std::string all;
    for (std::size_t i = 0; i < items; ++i) all += itemText(i);
    return all;
}

// Appends the texts of items first up to but not including end, so chunks laid side by side give
// expectedText without gaps or repeats. The worker number makes no difference to the bytes.
cli::MakeChunk itemsAsText() {
    return [](std::size_t /*worker*/, std::size_t first, std::size_t end, std::string& out) {
        for (std::size_t i = first; i < end; ++i) out += itemText(i);
    };
}

struct Plan {
    std::size_t items, itemsPerChunk, workers;
};

class ChunksInOrder : public testing::TestWithParam<Plan> {};

TEST_P(ChunksInOrder, ComeOutAsOneThreadWouldWriteThem) {
    const auto [items, itemsPerChunk, workers] = GetParam();
    std::string written;
    std::size_t chunks = 0;
    cli::writeChunksInOrder({items, itemsPerChunk, workers}, itemsAsText(), [&](std::string_view bytes) {
        written += bytes;
        ++chunks;
    });
    EXPECT_EQ(written, expectedText(items));
    // Rounds up, so a last chunk that is only partly filled counts too: 10 items by 3 give (10 +
    // 2) / 3 = 4 chunks, and 0 items give none. A chunk size of 0 must act like 1, one chunk per
    // item; it is handled apart because the formula would divide by zero.
    EXPECT_EQ(chunks, itemsPerChunk == 0 ? items : (items + itemsPerChunk - 1) / itemsPerChunk);
}

// The edges are no items, no workers, a chunk size of 0 and more workers than chunks (10 by 3 is 4
// chunks for 8 workers). 64 by 64 fills one chunk exactly, while 65 by 64 leaves a second chunk
// with a single item.
INSTANTIATE_TEST_SUITE_P(Plans, ChunksInOrder,
                         testing::Values(Plan{0, 4, 3}, Plan{1, 4, 0}, Plan{1, 4, 3}, Plan{10, 0, 2}, Plan{10, 3, 0},
                                         Plan{10, 3, 8}, Plan{1000, 7, 1}, Plan{1000, 7, 4}, Plan{20000, 13, 8},
                                         Plan{64, 64, 8}, Plan{65, 64, 8}));

// Each thread is told its own worker number, so state kept per number is
// never shared.
TEST(ChunksInOrder, EachThreadHasAWorkerNumberOfItsOwn) {
    constexpr std::size_t kWorkers = 4;
    // One slot more than kWorkers, because the numbers 0 to kWorkers, both included, are accepted
    // below.
    std::array<std::atomic<int>, kWorkers + 1> inside{};
    std::atomic<bool> shared = false;
    std::string written;
    cli::writeChunksInOrder(
        {5000, 5, kWorkers},
        [&](std::size_t worker, std::size_t first, std::size_t end, std::string& out) {
            // Must come before the array is indexed. A failed ASSERT returns from this lambda
            // only, not from the test, which is enough to keep a number that is too large away
            // from the array.
            ASSERT_LE(worker, kWorkers);
            // fetch_add returns the count from before the call, so anything but 0 means another
            // thread is inside with the same number at this moment.
            if (inside[worker].fetch_add(1) != 0) shared = true;
            for (std::size_t i = first; i < end; ++i) out += itemText(i);
            inside[worker].fetch_sub(1);
        },
        [&](std::string_view bytes) { written += bytes; });
    EXPECT_FALSE(shared);
    EXPECT_EQ(written, expectedText(5000));
}

class ChunksFailing : public testing::TestWithParam<std::size_t> {};

// A failure in any chunk, made on whichever thread, or in writing one,
// ends the run with that failure and leaves no thread behind.
TEST_P(ChunksFailing, PassOnTheFailure) {
    const std::size_t workers = GetParam();
    for (const std::size_t failingChunk : {0, 1, 17, 99}) {
        const auto failing = [&](std::size_t worker, std::size_t first, std::size_t end, std::string& out) {
            // With 10 items to a chunk, first / 10 is the chunk's number: first = 170 is chunk 17.
            // Chunk 99 is the last one of 1000 items.
            if (first / 10 == failingChunk) throw std::runtime_error("gemacht");
            itemsAsText()(worker, first, end, out);
        };
        std::string written;
        EXPECT_THROW(cli::writeChunksInOrder({1000, 10, workers}, failing, [&](std::string_view b) { written += b; }),
                     std::runtime_error);
        // Chunks before the failing one must be written whole and nothing after them, even if
        // later ones were already made: a failure in chunk 17 leaves items 0 to 169, one in chunk
        // 0 leaves nothing.
        EXPECT_EQ(written, expectedText(failingChunk * 10));

        std::size_t chunks = 0;
        EXPECT_THROW(cli::writeChunksInOrder({1000, 10, workers}, itemsAsText(),
                                             [&](std::string_view) {
                                                 // The count goes up before the throw, so the failing
                                                 // call is included: failing at chunk 17 leaves 18,
                                                 // and a larger count would mean that writing went on
                                                 // after the failure.
                                                 if (chunks++ == failingChunk) throw std::runtime_error("geschrieben");
                                             }),
                     std::runtime_error);
        EXPECT_EQ(chunks, failingChunk + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, ChunksFailing, testing::Values(0, 1, 3, 8));

}  // namespace
