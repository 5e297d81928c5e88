/*
 * Guards the cost of sorting: one large scan, whose components come in the reverse of their file
 * order, must give the right rows within a generous time limit.
 */
#include "cli_run.h"
#include "scan_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class ScanCost : public ScanCli {
protected:
    void SetUp() override {
        // The base class comes first because it sets and empties the folder. The project folder is
        // made here since the test opens its files directly, without the helper that creates
        // parent folders.
        ScanCli::SetUp();
        fs::create_directories(folder / "projekt");
    }
};

TEST_F(ScanCost, HitsOfComponentsNamedAgainstTheirFileOrderAreSortedAtLinearCost) {
    // a00.bas is component Z99, a99.bas is Z00: 100 components, 100,000 hits.
    for (int file = 0; file < 100; ++file) {
        char fileName[16], componentName[16];
        std::snprintf(fileName, sizeof fileName, "a%02d.bas", file);
        std::snprintf(componentName, sizeof componentName, "Z%02d", 99 - file);
        std::ofstream out(folder / "projekt" / fileName, std::ios::binary);
        out << "Attribute VB_Name = \"" << componentName << "\"\r\n";
        for (int line = 0; line < 1000; ++line) out << "' ToDo: x\r\n";
    }
    const auto started = std::chrono::steady_clock::now();
    const CliResult r = runCli({"scan", "--format", "tsv", (folder / "projekt").string()});
    // The time covers the whole run of the scanner, and is taken before the checks so that they do
    // not count.
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string header = "Modul\tProzedur\tToDo\tZeile\tDatei\tDateizeile\tSpalte\tMarker\n";
    // The first row must come from the last file, a99.bas, and the last row from a00.bas.
    const std::string first = "Z00\tDeklaration\tx\t1\t" + (folder / "projekt" / "a99.bas").string() + "\t2\t3\tToDo:\n";
    EXPECT_EQ(r.out.substr(0, header.size() + first.size()), header + first);
    EXPECT_TRUE(r.out.ends_with("Z99\tDeklaration\tx\t1000\t" + (folder / "projekt" / "a00.bas").string() +
                                "\t1001\t3\tToDo:\n"));
    EXPECT_NE(r.err.find("100000 ToDos in 100 Objekten gefunden."), std::string::npos) << r.err;
    // Placing each row on arrival took over a minute.
    EXPECT_LT(took, std::chrono::seconds(30));
}

}  // namespace
