#include "file_services.h"
#include "text_codec.h"
#include "vb_error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::u16string u(const fs::path& p) { return text::fromUtf8(p.string()); }

class PosixFiles : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("zw-files-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
    platform::PosixFileServices files;
};

TEST_F(PosixFiles, WritesAnsiLinesWithCrLfAndReplacesOldContent) {
    const fs::path target = folder / "Export.txt";
    std::ofstream(target) << "old content that is longer than the new one\n";
    auto writer = files.createTextFile(u(target));
    writer->writeLine(u"Modul: Tür");
    writer->writeLine(u"");
    writer->close();
    EXPECT_EQ(readAll(target), "Modul: T\xFCr\r\n\r\n");
}

TEST_F(PosixFiles, StoredFileNameAndIsFile) {
    const fs::path target = folder / "Kunden.mdb";
    std::ofstream(target) << "x";
    EXPECT_TRUE(files.isFile(u(target)));
    EXPECT_FALSE(files.isFile(u(folder)));
    EXPECT_FALSE(files.isFile(u""));
    EXPECT_EQ(files.storedFileName(u(target)), u"Kunden.mdb");
    EXPECT_THROW(files.storedFileName(u(folder / "fehlt.mdb")), vb::Error);
}

TEST_F(PosixFiles, CreateFailuresCarryEditorNumbers) {
    struct Case {
        fs::path path;
        std::int32_t number;
    };
    const Case cases[] = {{folder / "kein" / "Ordner.txt", 76}, {folder, 75}};
    for (const auto& c : cases) {
        try {
            files.createTextFile(u(c.path));
            ADD_FAILURE() << c.path;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), c.number) << c.path;
        }
    }
}

}  // namespace
