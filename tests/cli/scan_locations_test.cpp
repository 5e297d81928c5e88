// Where each hit stands in its file, several marker words in one run, and
// paths left out of a project folder. The scans run in the test's folder
// with relative paths, so the paths come back as given.
#include "scan_fixture.h"
#include "sarif_validator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class ScanHere : public ScanCli {
protected:
    void SetUp() override {
        // The folder exists only after the base class has set it up, so the change of directory
        // comes second.
        ScanCli::SetUp();
        saved = fs::current_path();
        fs::current_path(folder);
    }
    void TearDown() override {
        // The order is the reverse of SetUp: the process leaves the folder before the base class
        // removes it.
        fs::current_path(saved);
        ScanCli::TearDown();
    }
    fs::path saved;
};

struct LocationCase {
    const char* name;
    const char* file;
    // The exact content of the file. Line ends and header lines matter, since the expected
    // position counts lines of the file, not lines of code.
    std::string bytes;
    std::string grep;  // expected output of `--format grep projekt`
};

std::ostream& operator<<(std::ostream& out, const LocationCase& c) { return out << c.name; }

class Locations : public ScanHere, public testing::WithParamInterface<LocationCase> {};

TEST_P(Locations, GrepLinePointsAtTheMarkerInTheFile) {
    module(GetParam().file, GetParam().bytes);
    const CliResult r = runCli({"scan", "--format", "grep", "projekt"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, GetParam().grep);
}

const std::string kClassHeader =
    "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"Kunde\"\r\n"
    "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = False\r\n"
    "Attribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = False\r\n";

INSTANTIATE_TEST_SUITE_P(
    Table, Locations,
    testing::Values(
        LocationCase{"FirstCodeLine", "a.bas", "Attribute VB_Name = \"A\"\r\n' ToDo: eins\r\nSub S()\r\nEnd Sub\r\n",
                     "projekt/a.bas:2:3: eins\n"},
        LocationCase{"WithoutHeader", "a.bas", "' ToDo: ganz oben\n", "projekt/a.bas:1:3: ganz oben\n"},
        LocationCase{"ClassModule", "k.cls", kClassHeader + "Option Explicit\r\nSub S()\r\n  x = 1 ' ToDo: k\r\nEnd Sub\r\n",
                     "projekt/k.cls:12:11: k\n"},
        LocationCase{"DocumentModule", "d.cls",
                     "VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\nAttribute VB_Name = \"DieseArbeitsmappe\"\n"
                     "Attribute VB_Base = \"0{00020819-0000-0000-C000-000000000046}\"\n"
                     "Attribute VB_Customizable = True\n' ToDo: d\n",
                     "projekt/d.cls:8:3: d\n"},
        LocationCase{"Form", "f.frm",
                     "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} F\r\n   Caption = \"F\"\r\n"
                     "   Begin Forms.CommandButton cmdOK\r\n   End\r\nEnd\r\nAttribute VB_Name = \"F\"\r\n"
                     "Private Sub cmdOK_Click()\r\n    ' ToDo: f\r\nEnd Sub\r\n",
                     "projekt/f.frm:9:7: f\n"},
        LocationCase{"MemberAttributesBefore", "m.bas",
                     "Attribute VB_Name = \"M\"\nFunction F()\nAttribute F.VB_Description = \"x\"\n"
                     "Attribute F.VB_UserMemId = 0\n  ' ToDo: m\nEnd Function\n",
                     "projekt/m.bas:5:5: m\n"},
        LocationCase{"MarkerOnAContinuationLine", "c.bas",
                     "Attribute VB_Name = \"C\"\r\nSub S()\r\n    x = 1 ' Notiz _\r\n        ToDo: weiter\r\nEnd Sub\r\n",
                     "projekt/c.bas:4:9: weiter\n"},
        LocationCase{"MarkerBeforeAContinuation", "c.bas",
                     "Attribute VB_Name = \"C\"\r\n' ToDo: pr\xFC" "fen _\r\n  und mehr\r\n",
                     "projekt/c.bas:2:3: pr\xC3\xBC" "fen _\n"},
        LocationCase{"CarriageReturnOnly", "r.bas", "Attribute VB_Name = \"R\"\r' eins\r\r  ' ToDo: vier\r",
                     "projekt/r.bas:4:5: vier\n"},
        LocationCase{"SubfolderAndTwoHitsOnALine", "sub/t.bas", "' ToDo: a ToDo: b\n",
                     "projekt/sub/t.bas:1:3: a ToDo: b\nprojekt/sub/t.bas:1:11: b\n"}),
    [](const testing::TestParamInfo<LocationCase>& param) { return std::string(param.param.name); });

TEST_F(ScanHere, DocumentsArePlacedByModuleAndEditorLine) {
    const std::string document = std::string(ZW_FIXTURES_DIR) + "/office/npoi-spreadsheet-SimpleMacro.xlsm";
    const CliResult grep = runCli({"scan", "--word", "This", "--format", "grep", document});
    // A module inside a document has no text file of its own. The place is therefore given as
    // document, module and code line, without a column.
    EXPECT_EQ(grep.out, document + ":Module1:4: is a test macro\n") << grep.err;
    const CliResult json = runCli({"scan", "--word", "This", "--format", "json", document});
    const QJsonObject hit = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).array().at(0).toObject();
    EXPECT_EQ(hit["datei"].toString().toStdString(), document);
    // There is no file line to give, so the field is null, while the column and the code line are
    // still filled.
    EXPECT_TRUE(hit["dateizeile"].isNull());
    EXPECT_EQ(hit["spalte"].toInt(), 3);
    EXPECT_EQ(hit["zeile"].toInt(), 4);
    const CliResult sarif = runCli({"scan", "--word", "This", "--format", "sarif", document});
    // An empty string means that the validator found no problem.
    EXPECT_EQ(sarifProblems(sarif.out), "");
}

TEST_F(ScanHere, SeveralMarkersComeInLineThenColumnOrder) {
    // The markers stand in the opposite order to the --word options below, so rows that followed
    // the options would come out wrong.
    module("a.bas", "Attribute VB_Name = \"A\"\n' HACK: zuerst\n' FIXME: x ToDo: y\n' ToDo: z\n");
    const CliResult r =
        runCli({"scan", "--word", "ToDo:", "--word", "FIXME", "--word", "HACK", "--format", "tsv", "projekt"});
    EXPECT_EQ(r.out,
              "Modul\tProzedur\tToDo\tZeile\tDatei\tDateizeile\tSpalte\tMarker\n"
              "A\tDeklaration\t: zuerst\t1\tprojekt/a.bas\t2\t3\tHACK\n"
              "A\tDeklaration\t: x ToDo: y\t2\tprojekt/a.bas\t3\t3\tFIXME\n"
              "A\tDeklaration\ty\t2\tprojekt/a.bas\t3\t12\tToDo:\n"
              "A\tDeklaration\tz\t3\tprojekt/a.bas\t4\t3\tToDo:\n")
        << r.err;
    EXPECT_NE(r.err.find("4 ToDos in 1 Objekt gefunden."), std::string::npos) << r.err;
    const CliResult sarif =
        runCli({"scan", "--word", "ToDo:", "--word", "FIXME", "--word", "HACK", "--format", "sarif", "projekt"});
    EXPECT_EQ(sarifProblems(sarif.out), "");
    EXPECT_NE(sarif.out.find("\"ruleId\": \"HACK\",\n          \"ruleIndex\": 2"), std::string::npos) << sarif.out;
}

TEST_F(ScanHere, OverlappingMarkersAreEachAHitInTheOrderGiven) {
    module("a.bas", "' ToDo: x\n");
    const CliResult r = runCli({"scan", "--word", "ToDo", "--word", "ToDo:", "--word", "ToDo", "--format", "json", "projekt"});
    const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).array();
    ASSERT_EQ(rows.size(), 2) << r.out;
    EXPECT_EQ(rows[0].toObject()["marker"].toString(), "ToDo");
    EXPECT_EQ(rows[0].toObject()["todo"].toString(), ": x");
    EXPECT_EQ(rows[1].toObject()["marker"].toString(), "ToDo:");
    EXPECT_EQ(rows[1].toObject()["todo"].toString(), "x");
    EXPECT_EQ(rows[1].toObject()["spalte"].toInt(), 3);
}

TEST_F(ScanHere, ExcludedModulesAreNeitherReadNorListed) {
    module("a.bas", "' ToDo: a\n");
    // The length is given because a string made from "\0" alone would end at the null byte and be
    // empty.
    module("vendor/lib/b.bas", std::string("\0", 1));  // unreadable as a module: must not be read
    module("gen/Erzeugt_1.bas", "' ToDo: erzeugt\n");
    module("gen/Hand.bas", "' ToDo: hand\n");
    module("f.frm", "' ToDo: formular\n");
    // The three patterns cover a whole folder by its name, a file name pattern at any depth, and
    // an ending. Hand.bas shows that the rest of the folder gen stays in.
    const CliResult r = runCli({"scan", "--exclude", "vendor", "--exclude", "**/Erzeugt_*.bas", "--exclude", "*.frm",
                                "--format", "grep", "projekt"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Without an Attribute line the modules go by their file names, and the capital H sorts before
    // the small a.
    EXPECT_EQ(r.out, "projekt/gen/Hand.bas:1:3: hand\nprojekt/a.bas:1:3: a\n");  // module names in code unit order
    const CliResult all = runCli({"scan", "--exclude", "**", "projekt"});
    EXPECT_EQ(all.exitCode, 0) << all.err;
    EXPECT_NE(all.err.find("Keine ToDos gefunden."), std::string::npos);
}

TEST_F(ScanHere, EmptyMarkerWordIsAnError) {
    const CliResult given = runCli({"scan", "--word", "", "projekt"});
    EXPECT_EQ(given.exitCode, 2);
    EXPECT_NE(given.err.find("leeres Suchwort"), std::string::npos) << given.err;

    module("a.bas", "' ToDo: a\n");
    storeOptions("", "1");
    // A search for nothing finds nothing, so without an error the gate would pass with 0. The exit
    // code 2 prevents that, and the message names the settings file to correct.
    const CliResult stored = runCli({"scan", "--fail-on-todos", "projekt"});
    EXPECT_EQ(stored.exitCode, 2);
    EXPECT_EQ(stored.out, "");
    EXPECT_NE(stored.err.find("Suchwort ist leer (" + (folder / "config" / "kx-vba-zettelwart" / "registry.ini").string()),
              std::string::npos)
        << stored.err;
    // A word on the command line replaces the empty stored one, so the same settings no longer
    // stop the run.
    EXPECT_EQ(runCli({"scan", "--word", "ToDo:", "projekt"}).exitCode, 0);
}

}  // namespace
