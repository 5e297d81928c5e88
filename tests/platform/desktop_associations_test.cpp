// Runs in a program of its own: GIO reads the XDG folders once, at its
// first use, and these tests give it folders of their own.
#include "desktop_associations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class DesktopAssociations : public testing::Test {
protected:
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("zw-associations-" + std::to_string(::getpid()));
        fs::remove_all(root);
        const fs::path data = root / "data";
        fs::create_directories(data / "mime");
        fs::create_directories(data / "applications");
        fs::create_directories(root / "config");
        // A MIME database of one type, and one program that opens it.
        std::ofstream(data / "mime" / "globs2") << "50:application/x-zw-bericht:*.zwbericht\n";
        std::ofstream(data / "mime" / "types") << "application/x-zw-bericht\n";
        std::ofstream(data / "applications" / "zw-betrachter.desktop")
            << "[Desktop Entry]\nType=Application\nName=Betrachter\nExec=true %f\n"
               "MimeType=application/x-zw-bericht;\n";
        // What the desktop's database tool writes when a program is installed.
        std::ofstream(data / "applications" / "mimeinfo.cache")
            << "[MIME Cache]\napplication/x-zw-bericht=zw-betrachter.desktop;\n";
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("XDG_DATA_DIRS", (root / "leer").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (root / "leer").c_str(), 1);
        unsetenv("XDG_CURRENT_DESKTOP");
        std::ofstream(root / "Bericht.zwbericht") << "x";
        std::ofstream(root / "daten.xyz") << "x";
    }
    static void TearDownTestSuite() { fs::remove_all(root); }
    static fs::path root;
};

fs::path DesktopAssociations::root;

TEST_F(DesktopAssociations, OnlyATypeWithADefaultProgramHasOne) {
    EXPECT_TRUE(platform::hasDefaultProgram((root / "Bericht.zwbericht").string()));
    EXPECT_FALSE(platform::hasDefaultProgram((root / "daten.xyz").string()));
    EXPECT_FALSE(platform::hasDefaultProgram((root / "fehlt.zwbericht").string()));
    EXPECT_FALSE(platform::hasDefaultProgram(root.string())) << "no file manager in these folders";
}

TEST_F(DesktopAssociations, AFifoIsJudgedWithoutBeingRead) {
    const fs::path fifo = root / "Rohr.zwbericht";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(platform::hasDefaultProgram(fifo.string()));
}

}  // namespace
