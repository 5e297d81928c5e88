// The baseline ratchet: known ToDos are left out by module, marker and
// text, however the code moved; a file that is no baseline stops the run.
#include "scan_fixture.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The options of a test go between a fixed start and the project folder, so every expected output
// here is in the grep form path:line:column: text.
class Baseline : public ScanCli {
protected:
    std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    CliResult scan(std::vector<std::string> options) {
        std::vector<std::string> arguments{"scan", "--format", "grep"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back((folder / "projekt").string());
        return runCli(arguments);
    }
    // The file lies beside the projekt folder and not in it, so it is no part of what is scanned.
    std::string baseline() const { return (folder / "baseline.json").string(); }
};

TEST_F(Baseline, WrittenSortedWithCountsAndReadBack) {
    // The source order is doppelt, anders, doppelt, ü. The baseline has to reorder this by marker
    // and then text, and fold the two equal ones into one entry with the count 2. The ü is the
    // single byte FC in the module and must come out as the UTF-8 pair C3 BC.
    module("a.bas", "Attribute VB_Name = \"A\"\n' ToDo: doppelt\n' FIXME: anders\n' ToDo: doppelt\n' ToDo: \xFC\n");
    const CliResult written = scan({"--word", "ToDo:", "--word", "FIXME:", "--write-baseline", baseline()});
    EXPECT_EQ(written.exitCode, 0) << written.err;
    // The comparison is byte for byte, so the order of keys, the indentation and the final newline
    // are part of what is fixed here.
    EXPECT_EQ(slurp(baseline()),
              "{\n"
              "  \"format\": \"kx-vba-zettelwart-baseline\",\n"
              "  \"version\": 1,\n"
              "  \"todos\": [\n"
              "    {\n"
              "      \"modul\": \"A\",\n"
              "      \"marker\": \"FIXME:\",\n"
              "      \"todo\": \"anders\",\n"
              "      \"anzahl\": 1\n"
              "    },\n"
              "    {\n"
              "      \"modul\": \"A\",\n"
              "      \"marker\": \"ToDo:\",\n"
              "      \"todo\": \"doppelt\",\n"
              "      \"anzahl\": 2\n"
              "    },\n"
              "    {\n"
              "      \"modul\": \"A\",\n"
              "      \"marker\": \"ToDo:\",\n"
              "      \"todo\": \"\xC3\xBC\",\n"
              "      \"anzahl\": 1\n"
              "    }\n"
              "  ]\n"
              "}\n");
    const CliResult again = scan({"--word", "ToDo:", "--word", "FIXME:", "--baseline", baseline(), "--fail-on-todos"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, "");
    EXPECT_NE(again.err.find("Keine ToDos gefunden.\n4 bekannte ToDos aus der Baseline ausgelassen.\n"),
              std::string::npos)
        << again.err;
}

TEST_F(Baseline, MovedToDosStayKnownAndOnlyNewOnesFailTheGate) {
    module("a.bas", "Attribute VB_Name = \"A\"\nSub S()\n' ToDo: alt\n' ToDo: zweimal\nEnd Sub\n");
    ASSERT_EQ(scan({"--write-baseline", baseline()}).exitCode, 0);

    // Moved into another procedure, further down; one duplicate more; one new.
    module("a.bas", "Attribute VB_Name = \"A\"\nSub Neu()\n' ToDo: zweimal\nEnd Sub\n\nSub T()\n' ToDo: neu\n"
                    "' ToDo: alt\n' ToDo: zweimal\nEnd Sub\n");
    const CliResult r = scan({"--baseline", baseline(), "--fail-on-todos"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, (folder / "projekt" / "a.bas").string() + ":7:3: neu\n" + (folder / "projekt" / "a.bas").string() +
                         ":9:3: zweimal\n");
    EXPECT_NE(r.err.find("2 ToDos in 1 Objekt gefunden.\n2 bekannte ToDos aus der Baseline ausgelassen.\n"),
              std::string::npos)
        << r.err;

    // A fixed ToDo is no failure; another module's ToDo of the same text is new.
    module("a.bas", "Attribute VB_Name = \"A\"\n' ToDo: zweimal\n");
    module("b.bas", "Attribute VB_Name = \"B\"\n' ToDo: alt\n");
    const CliResult fixed = scan({"--baseline", baseline(), "--fail-on-todos"});
    EXPECT_EQ(fixed.exitCode, 1);
    // The one zweimal left in a.bas is covered by the count for module A. The entry for alt
    // belongs to A as well and does not cover module B.
    EXPECT_EQ(fixed.out, (folder / "projekt" / "b.bas").string() + ":2:3: alt\n");
}

TEST_F(Baseline, BothOptionsTogetherListNewOnesAndStoreAll) {
    module("a.bas", "' ToDo: alt\n");
    ASSERT_EQ(scan({"--write-baseline", baseline()}).exitCode, 0);
    module("a.bas", "' ToDo: alt\n' ToDo: neu\n");
    // One path is both read and written. The old content has to be taken in before it is replaced,
    // or neu would already count as known and not be listed.
    const CliResult r = scan({"--baseline", baseline(), "--write-baseline", baseline()});
    EXPECT_EQ(r.out, (folder / "projekt" / "a.bas").string() + ":2:3: neu\n");
    // This passes only if the rewritten file holds alt as well as neu. Storing just the new one
    // would make alt fail the gate.
    EXPECT_EQ(scan({"--baseline", baseline(), "--fail-on-todos"}).exitCode, 0);
}

struct BadBaseline {
    const char* name;
    std::string content;  // empty: no file at all
    // The text expected after the program name and the path of the baseline, without the line end.
    std::string reason;
};

// GoogleTest prints a parameter through this operator, so a failure shows the case name instead of
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const BadBaseline& c) { return out << c.name; }

// Baseline already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class BadBaselines : public Baseline, public testing::WithParamInterface<BadBaseline> {};

TEST_P(BadBaselines, StopTheRunWithOneLineNamingTheFile) {
    module("a.bas", "' ToDo: a\n");
    // Empty content creates no file, which the case Missing relies on. The temporary stream is
    // closed at the end of the statement, so the bytes are on disk before the scan starts.
    if (!GetParam().content.empty()) std::ofstream(baseline(), std::ios::binary) << GetParam().content;
    const CliResult r = scan({"--baseline", baseline(), "--fail-on-todos"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "zettelwart: " + baseline() + ": " + GetParam().reason + "\n");
}

// This start is 55 bytes long, and the byte positions expected below count from it. Changing it
// shifts them.
const std::string kHead = R"({"format": "kx-vba-zettelwart-baseline", "version": 1, )";

// Byte positions count from 1. CutOff is 55 + 23 = 78 bytes long, so its error lies at 79, just
// past the end; in NotUtf8 the byte FC is the 77th. Entries are numbered from 1 too. The function
// at the end turns each name into a part of the test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBaselines,
    testing::Values(
        BadBaseline{"Missing", "", "Baseline nicht gefunden"},
        BadBaseline{"NotJson", "ToDo: a\n", "keine gültige Baseline (kein JSON, Fehler bei Byte 1)"},
        BadBaseline{"CutOff", kHead + R"("todos": [{"modul": "A")", "keine gültige Baseline (kein JSON, Fehler bei Byte 79)"},
        BadBaseline{"OtherJson", "[1, 2]", "keine gültige Baseline (unbekanntes Format)"},
        BadBaseline{"OtherVersion", R"({"format": "kx-vba-zettelwart-baseline", "version": 2, "todos": []})",
                    "keine gültige Baseline (unbekannte Version)"},
        BadBaseline{"NoList", kHead + R"("todo": []})", "keine gültige Baseline (\"todos\" fehlt)"},
        BadBaseline{"EntryNoObject", kHead + R"("todos": ["A"]})", "keine gültige Baseline (Eintrag 1 ist kein Objekt)"},
        BadBaseline{"FieldMissing", kHead + R"("todos": [{"modul": "A", "todo": "a", "anzahl": 1}]})",
                    "keine gültige Baseline (Eintrag 1: \"marker\" fehlt oder ist kein Text)"},
        BadBaseline{"CountZero", kHead + R"("todos": [{"modul": "A", "marker": "ToDo:", "todo": "a", "anzahl": 0}]})",
                    "keine gültige Baseline (Eintrag 1: \"anzahl\" ist keine Zahl ab 1)"},
        BadBaseline{"NotUtf8", kHead + "\"todos\": [{\"modul\": \"\xFC\"}]}",
                    "keine gültige Baseline (kein JSON, Fehler bei Byte 77)"}),
    [](const testing::TestParamInfo<BadBaseline>& param) { return std::string(param.param.name); });

TEST_F(Baseline, AFolderIsNoBaselineAndAnUnwritableTargetIsReported) {
    module("a.bas", "' ToDo: a\n");
    fs::create_directories(folder / "ordner");
    const CliResult folderGiven = scan({"--baseline", (folder / "ordner").string()});
    EXPECT_EQ(folderGiven.exitCode, 2);
    EXPECT_NE(folderGiven.err.find((folder / "ordner").string() + ": Baseline ist keine Datei"), std::string::npos);

    // The parent folder fehlt does not exist and is not created for the baseline. The scan itself
    // has nothing to complain about, so the exit code 2 comes from the failed write alone.
    const CliResult unwritable = scan({"--write-baseline", (folder / "fehlt" / "b.json").string()});
    EXPECT_EQ(unwritable.exitCode, 2);
    EXPECT_NE(unwritable.err.find((folder / "fehlt" / "b.json").string() + ": Baseline kann nicht geschrieben werden"),
              std::string::npos)
        << unwritable.err;
}

}  // namespace
