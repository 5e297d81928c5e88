// Module files read into the loading threads' blocks: every file whole,
// whatever its size, wherever it lands in a block, and whatever the block
// held before.
#include "folder_walk.h"
#include "load_error.h"
#include "module_file.h"
#include "shared_bytes.h"
#include "text_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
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

// Files found in a folder are read into whatever room their thread's block
// has left, without asking their size first: every file whole, be it
// shorter than that room, as long, or longer; and a file that is no longer
// what the folder listed when it is read is read or refused as it is then.
TEST(ModuleFile, FilesFoundInAFolderAreReadAsTheyAreWhenRead) {
    const fs::path root = fs::temp_directory_path() / ("zw-module-walked-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "p");
    constexpr std::size_t own = vbide::ReadArena::kOwnBlockFrom;
    // Three files leave own + 24 bytes of a block; the fourth fills them,
    // the fifth is one byte shorter, the sixth one longer.
    const std::size_t sizes[] = {own - 8, own - 8, own - 8, own + 24, own + 23, own + 25, 0, 7, 3 * own, 100};
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        texts.push_back(textOf(sizes[i], static_cast<char>('a' + i)));
        std::ofstream(root / "p" / ("m" + std::to_string(i) + ".bas"), std::ios::binary) << texts.back();
    }
    const std::string elsewhere = textOf(300, 'z');
    std::ofstream(root / "ziel.txt", std::ios::binary) << elsewhere;
    for (const char* name : {"x1-link.bas", "x2-fifo.bas", "x3-folder.bas"}) std::ofstream(root / "p" / name) << "' x";

    const auto found = vbide::findModuleFiles(root / "p", {}).files;
    ASSERT_EQ(found.size(), std::size(sizes) + 3);
    // Changed after the folder was read.
    fs::remove(root / "p" / "x1-link.bas");
    fs::create_symlink(root / "ziel.txt", root / "p" / "x1-link.bas");
    fs::remove(root / "p" / "x2-fifo.bas");
    ASSERT_EQ(::mkfifo((root / "p" / "x2-fifo.bas").c_str(), 0600), 0);
    fs::remove(root / "p" / "x3-folder.bas");
    fs::create_directory(root / "p" / "x3-folder.bas");

    const vbide::BlockReuse reuse;
    std::thread([&] {  // a fresh thread starts with no block of its own
        std::vector<vbide::LoadedModule> modules;  // kept: each holds its part of a block
        for (std::size_t i = 0; i < std::size(sizes); ++i) {
            modules.push_back(vbide::loadModuleFileParts(root / "p", found[i], {}));
            ASSERT_TRUE(modules.back().code) << i;
            EXPECT_TRUE(modules.back().code->narrow() == texts[i]) << "file " << i << " of " << sizes[i] << " bytes";
        }
        const auto link = vbide::loadModuleFileParts(root / "p", found[std::size(sizes)], {});
        ASSERT_TRUE(link.code);
        EXPECT_TRUE(link.code->narrow() == elsewhere);
        const auto refused = [&](std::size_t i) {
            try {
                vbide::loadModuleFileParts(root / "p", found[i], {});
            } catch (const vbide::LoadError& e) {
                return text::toUtf8(e.reason());
            }
            return std::string("<loaded>");
        };
        EXPECT_EQ(refused(std::size(sizes) + 1), "ist keine Datei, sondern eine Pipe (FIFO) und kann nicht gelesen werden");
        EXPECT_EQ(refused(std::size(sizes) + 2), "ist ein Ordner, keine Datei und kann nicht gelesen werden");
    }).join();
    fs::remove_all(root);
}

// Which fault a file with several is reported for does not depend on where
// the loader meets it: a NUL byte outranks a line too long, which outranks
// an unfinished VERSION block; a module the filter passes over is checked
// as whole as one it splits.
TEST(ModuleFile, TheFaultReportedIsTheSameWhereverItStands) {
    const fs::path root = fs::temp_directory_path() / ("zw-module-faults-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string head = "Attribute VB_Name = \"M\"\r\n";
    const std::string code = std::string(300, '\'') + "\r\n' ToDo: x\r\n" + std::string(200, 'y') + "\r\n";
    const std::string longLine = std::string(1024, 'x') + "\r\n";
    const std::string nul(1, '\0');
    const std::string utf8 = "\xEF\xBB\xBF";
    const std::string beyond1252 = "' \xE2\x86\x92\r\n";
    const std::string openClass = "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1\r\n";
    const std::string noText = "ist keine Textdatei (enthält NUL-Bytes)";
    const auto tooLong = [](int line) {
        return "Zeile " + std::to_string(line) + " ist länger als 1023 Zeichen (mehr nimmt der VBA-Editor nicht an)";
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason;
    };
    const Case cases[] = {
        {"NUL in the last bytes", head + code + "x" + nul + "y", noText},
        {"NUL amid the code", head + code + nul + code, noText},
        {"NUL in the header", "Attribute VB_Name = \"M" + nul + "\"\r\n" + code, noText},
        {"NUL in the VERSION block",
         "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1" + nul + "\r\nEND\r\n" + head + code, noText},
        {"NUL after a line too long", head + code + longLine + code + nul, noText},
        {"NUL after a header line too long", "Attribute VB_Name = \"" + longLine + code + nul, noText},
        {"NUL and an open VERSION block", openClass + nul, noText},
        {"NUL in UTF-8", utf8 + head + code + nul, noText},
        {"NUL in UTF-8 beyond Windows-1252", utf8 + head + beyond1252 + code + nul, noText},
        {"a line too long amid the code", head + code + longLine + code, tooLong(5)},
        {"a header line too long", "Attribute VB_Name = \"" + longLine + code, tooLong(1)},
        {"a member attribute line too long", head + code + "Attribute A.VB_Description = \"" + longLine, tooLong(5)},
        {"a line too long, unterminated", head + code + std::string(1024, 'x'), tooLong(5)},
        {"a line too long and an open VERSION block", openClass + longLine, tooLong(4)},
        {"a line too long in UTF-8 beyond Windows-1252", utf8 + head + beyond1252 + code + longLine, tooLong(6)},
        {"an open VERSION block", openClass + code, "Kopfbereich nicht abgeschlossen (es fehlt END)"},
    };
    for (const Case& c : cases) {
        const bool isClass = c.bytes.find("VERSION") != std::string::npos;
        const fs::path file = root / (isClass ? "k.cls" : "m.bas");
        std::ofstream(file, std::ios::binary) << c.bytes;
        // Without a filter, with one that passes the module over, and with
        // one that keeps it.
        for (const char16_t* word : {u"", u"Nirgends", u"ToDo:"}) {
            std::vector<vbide::Needle> filters;
            if (*word != u'\0') filters.emplace_back(word, true);
            std::string message = "<loaded>";
            try {
                vbide::loadModuleFileParts(file, {{}, isClass ? vbide::ModuleFileKind::Class : vbide::ModuleFileKind::Standard, nullptr},
                                           filters);
            } catch (const vbide::LoadError& e) {
                message = text::toUtf8(e.message());
            }
            EXPECT_EQ(message, file.string() + ": " + c.reason) << c.what << ", filter " << text::toUtf8(word);
        }
        fs::remove(file);
    }
    fs::remove_all(root);
}

}  // namespace
