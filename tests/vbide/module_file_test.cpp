// Module files read into the loading threads' blocks: every file whole,
// whatever its size, wherever it lands in a block, and whatever the block
// held before.
#include "module_file.h"
#include "shared_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Text of exactly `size` bytes: lines of up to 100 bytes, told apart by
// `seed` and their place.
std::string textOf(std::size_t size, char seed) {
    std::string text;
    while (text.size() < size) {
        std::string line = "' ToDo: " + std::string(1, seed) + std::to_string(text.size());
        line.resize(98, seed);
        text += line + "\r\n";
    }
    text.resize(size);
    return text;
}

TEST(ModuleFile, EveryFileIsReadWholeWhereverItLandsInABlock) {
    const fs::path root = fs::temp_directory_path() / ("zw-module-file-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // Four files and one of 31 bytes fill a block to its last byte (each
    // file's room is its size and one byte, and a file takes its size
    // rounded up to eight); then sizes on either side of the room that gets
    // a block of its own.
    constexpr std::size_t own = vbide::ReadArena::kOwnBlockFrom;
    static_assert(vbide::ReadArena::kBlockBytes == 4 * own && own % 8 == 0);
    const std::size_t sizes[] = {own - 8, own - 8, own - 8, own - 8, 31, 100, 0, 7, own - 2, own - 1, own, 5000};
    const auto loadRound = [&](char seed) {
        std::vector<vbide::LoadedModule> modules;
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < std::size(sizes); ++i) {
            const fs::path file = root / std::string(1, seed) / ("m" + std::to_string(i) + ".bas");
            fs::create_directories(file.parent_path());
            texts.push_back(textOf(sizes[i], seed));
            std::ofstream(file, std::ios::binary) << texts.back();
        }
        // A fresh thread starts with no block of its own.
        std::thread([&] {
            for (std::size_t i = 0; i < std::size(sizes); ++i) {
                const fs::path file = root / std::string(1, seed) / ("m" + std::to_string(i) + ".bas");
                modules.push_back(vbide::loadModuleFileParts(file, {{}, vbide::ModuleFileKind::Standard, nullptr}, {}));
            }
        }).join();
        return std::pair{std::move(modules), std::move(texts)};
    };
    const auto expectWhole = [](const auto& round) {
        const auto& [modules, texts] = round;
        ASSERT_EQ(modules.size(), texts.size());
        for (std::size_t i = 0; i < modules.size(); ++i) {
            ASSERT_TRUE(modules[i].code) << i;
            EXPECT_TRUE(modules[i].code->narrow() == texts[i]) << "file " << i << " of " << texts[i].size() << " bytes";
        }
    };
    const vbide::BlockReuse reuse;  // as while a loader runs
    auto first = loadRound('a');
    const auto second = loadRound('b');
    expectWhole(first);
    expectWhole(second);
    first = {};  // its blocks serve the next round
    const auto third = loadRound('c');
    expectWhole(second);
    expectWhole(third);
    fs::remove_all(root);
}

TEST(ModuleFile, AFileLongerThanItsSizeSaysIsReadWhole) {
    // The system gives this file's size as 0.
    const fs::path status = "/proc/self/status";
    const vbide::LoadedModule module = vbide::loadModuleFileParts(status, {{}, vbide::ModuleFileKind::Standard, nullptr}, {});
    std::ifstream in(status);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_TRUE(module.code);
    ASSERT_GT(lines.size(), 10u);
    ASSERT_EQ(module.code->count(), static_cast<std::int32_t>(lines.size()));
    const auto prefix = [](std::string_view line) { return line.substr(0, line.find(':')); };
    for (std::int32_t n = 1; n <= module.code->count(); ++n) {
        EXPECT_EQ(prefix(module.code->narrowLine(n)), prefix(lines[static_cast<std::size_t>(n - 1)])) << n;
    }
}

}  // namespace
