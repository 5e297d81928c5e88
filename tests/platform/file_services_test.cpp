/*
 * Checks PosixFileServices against real files in a temporary folder that is set up and removed for
 * each test. For a regular file, createTextFile returns a writer whose lines reach the target only
 * when close succeeds. If the writer fails or is dropped before that, the old content stays and no
 * extra file remains in the folder. Errors arrive as vb::Error with a number, and the tests
 * compare that number.
 */
#include "file_services.h"
#include "text_codec.h"
#include "vb_error.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <sstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The services take UTF-16 paths, so the path's bytes are read as UTF-8 and converted.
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

// The old content is longer on purpose: bytes of it left behind the new end would show. The ü
// becomes the single byte FC, and an empty line is just CR LF.
TEST_F(PosixFiles, WritesAnsiLinesWithCrLfAndReplacesOldContent) {
    const fs::path target = folder / "Export.txt";
    std::ofstream(target) << "old content that is longer than the new one\n";
    auto writer = files.createTextFile(u(target));
    writer->writeLine(u"Modul: Tür");
    writer->writeLine(u"");
    writer->close();
    EXPECT_EQ(readAll(target), "Modul: T\xFCr\r\n\r\n");
}

// Neither a folder nor an empty path counts as a file, and neither raises an error in isFile;
// storedFileName throws for a missing file.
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
    // A missing parent folder gives 76, while a target that is itself a folder gives 75.
    const Case cases[] = {{folder / "kein" / "Ordner.txt", 76}, {folder, 75}};
    for (const auto& c : cases) {
        try {
            files.createTextFile(u(c.path));
            // Reached only if nothing was thrown. ADD_FAILURE records the failure without relying
            // on the catch below.
            ADD_FAILURE() << c.path;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), c.number) << c.path;
        }
    }
}

// A file size limit stands in for a full disk: writes beyond it fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default this signal ends the process when a write crosses the limit. Once it is
        // ignored, the write fails with an error code instead. It stays ignored after the object
        // is gone.
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit small = saved_;
        // Only the soft limit is lowered. With the hard limit unchanged, the destructor may raise
        // the soft one again without special rights.
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

// An export of 150 KB over an old one of 28 KB, on a disk without room for it.
void expectAFullDiskToKeepTheOldFile(platform::FileServices& files, const fs::path& folder,
                                     const std::function<void()>& fillTheDisk) {
    const fs::path target = folder / "ToDos.txt";
    const std::string old(28 * 1024, 'a');
    std::ofstream(target, std::ios::binary) << old;
    try {
        // Has to come after the old file is written, since its 28 KB would not fit under a limit
        // of 4096 bytes either.
        fillTheDisk();
        auto writer = files.createTextFile(u(target));
        // Each line takes 15 characters plus CR LF, so 10000 lines make 170000 bytes, more than
        // either disk allows. The error may come from a writeLine or from close, so both stand
        // inside the try.
        for (int i = 0; i < 10000; ++i) writer->writeLine(u"Modul: Tabelle1");
        writer->close();
        ADD_FAILURE() << "written";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 61);
        EXPECT_EQ(e.description(), u"Datenträger voll");
    }
    EXPECT_EQ(readAll(target), old);
    // One entry means that only the old file is there and nothing from the failed attempt.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(PosixFiles, AFullDiskKeepsTheOldFileAndLeavesNoPartOfTheNewOne) {
    // Lives outside the callback so that the limit holds until the test body ends, not just while
    // the callback runs.
    std::optional<FileSizeLimit> limit;
    expectAFullDiskToKeepTheOldFile(files, folder, [&] { limit.emplace(4096); });
}

// Where the test may mount (as root, in a mount namespace of its own that
// ends with the process): a real 64 KiB disk.
TEST_F(PosixFiles, OnARealFullDiskTheOldFileStays) {
    // Making the mounts private keeps the small disk from spreading to the namespace the process
    // came from. If any step is refused, the test is skipped.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "no mount namespace here";
    }
    // The callback is empty because the disk is small by itself: the old file leaves at most 36 of
    // the 64 KiB.
    expectAFullDiskToKeepTheOldFile(files, folder, [] {});
    ::umount(folder.c_str());
}

TEST_F(PosixFiles, AReadOnlyFileIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
    const fs::path target = folder / "ToDos.txt";
    std::ofstream(target) << "alt";
    // The folder stays writable, and renaming a new file over the old one would need no more than
    // that. The file's own mode must therefore be respected for 70 to appear.
    fs::permissions(target, fs::perms::owner_read);
    try {
        files.createTextFile(u(target));
        ADD_FAILURE() << "created";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 70);
    }
    EXPECT_EQ(readAll(target), "alt");
}

TEST_F(PosixFiles, AWriterDroppedBeforeCloseChangesNothing) {
    const fs::path target = folder / "ToDos.txt";
    std::ofstream(target) << "alt";
    // The writer is a temporary and is destroyed at the end of this statement without close.
    files.createTextFile(u(target))->writeLine(u"neu");
    EXPECT_EQ(readAll(target), "alt");
    files.createTextFile(u(folder / "neu.txt"))->writeLine(u"neu");
    EXPECT_FALSE(fs::exists(folder / "neu.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(PosixFiles, ALinkIsWrittenThroughAndADeviceInPlace) {
    fs::create_directories(folder / "echt");
    std::ofstream(folder / "echt" / "ToDos.txt") << "alt";
    // The relative target is resolved from the folder of the link, not from the working directory.
    fs::create_symlink("echt/ToDos.txt", folder / "link.txt");
    auto writer = files.createTextFile(u(folder / "link.txt"));
    writer->writeLine(u"neu");
    writer->close();
    // Putting a new file under the link's name would turn the link into a regular file, so the
    // target behind it has to be written.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "link.txt")));
    EXPECT_EQ(readAll(folder / "echt" / "ToDos.txt"), "neu\r\n");
    // A device must not be replaced by a regular file; the check at the end shows it is still a
    // character device.
    auto device = files.createTextFile(u"/dev/null");
    device->writeLine(u"weg");
    device->close();
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

}  // namespace
