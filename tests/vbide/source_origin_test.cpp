// Every component knows its file, and every code line the physical line it
// stands on in that file.
#include "module_source.h"
#include "project_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// One row of the table: a module file given as bytes, which the test writes to disk, loads as a
// project and compares line by line with the same bytes split into physical lines. The name ends
// up in the test's name, where GoogleTest accepts only letters, digits and underscores and needs
// it to be unique.
struct OriginCase {
    const char* name;
    const char* file;
    std::string bytes;
};

// Lets GoogleTest print a row by its name instead of dumping the bytes of the struct. It must stay
// in the namespace of OriginCase to be found.
std::ostream& operator<<(std::ostream& out, const OriginCase& c) { return out << c.name; }

// Gives each case an empty root with one subfolder, so that a path in the folder differs from the
// bare file name. The process id keeps test runs going on at the same time apart.
class Origin : public testing::TestWithParam<OriginCase> {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zw-origin-" + std::to_string(::getpid()));
        // Clears what an aborted run with the same process id may have left; a stray module would
        // break the count of one.
        fs::remove_all(root);
        fs::create_directories(root / "sub");
    }
    // Runs even if an ASSERT ends the test early.
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

// Each code line must be the very text of the physical line it maps to.
TEST_P(Origin, EveryCodeLineMapsToItsPhysicalLine) {
    const OriginCase& c = GetParam();
    std::ofstream(root / "sub" / c.file, std::ios::binary) << c.bytes;
    const auto project = vbide::loadProject(root);
    ASSERT_EQ(project->components().size(), 1u);
    const auto& component = *project->components()[0];
    const vbide::SourceOrigin& origin = component.origin();
    EXPECT_EQ(origin.file, root / "sub" / c.file);
    EXPECT_EQ(origin.pathInFolder, fs::path("sub") / c.file);
    EXPECT_FALSE(origin.document);

    // The expected lines come straight from the bytes, without the line mapping under test.
    const std::u16string text = vbide::decodeSourceBytes(c.bytes);
    const auto physical = vbide::splitPhysicalLines(text);
    auto& module = *component.memoryModule();
    // Without this a module with no code would pass, as the loop would check nothing.
    ASSERT_GT(module.CountOfLines(), 0);
    // File lines count from 1, so starting at 0 allows the first one. After that they must
    // strictly rise: two code lines can neither share a physical line nor swap places.
    std::int32_t previous = 0;
    for (std::int32_t line = 1; line <= module.CountOfLines(); ++line) {
        const std::int32_t fileLine = origin.hidden.fileLine(line);
        ASSERT_GT(fileLine, previous) << "code line " << line;
        // Guards the index in the next check, which would otherwise read past the end.
        ASSERT_LE(fileLine, static_cast<std::int32_t>(physical.size()));
        EXPECT_EQ(module.Lines(line, 1), physical[static_cast<std::size_t>(fileLine - 1)]) << "code line " << line;
        previous = fileLine;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Origin,
    testing::Values(
        OriginCase{"StandardModule", "a.bas", "Attribute VB_Name = \"A\"\r\n' ToDo: erste Zeile\r\nSub X()\r\nEnd Sub\r\n"},
        OriginCase{"StandardModuleWithoutHeader", "b.bas", "' ToDo: ganz oben\nSub X()\nEnd Sub\n"},
        OriginCase{"ClassModule", "k.cls",
                   "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"K\"\r\n"
                   "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = False\r\n"
                   "Attribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = False\r\nOption Explicit\r\n"
                   "Public Property Get Item() As Long\r\nAttribute Item.VB_UserMemId = 0\r\n' ToDo: x\r\n"
                   "End Property\r\n"},
        OriginCase{"DocumentModule", "d.cls",
                   "VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\nAttribute VB_Name = \"DieseArbeitsmappe\"\n"
                   "Attribute VB_Base = \"0{00020819-0000-0000-C000-000000000046}\"\nAttribute VB_GlobalNameSpace = False\n"
                   "Attribute VB_Creatable = False\nAttribute VB_PredeclaredId = True\nAttribute VB_Exposed = True\n"
                   "Attribute VB_TemplateDerived = False\nAttribute VB_Customizable = True\n' ToDo: d\n"},
        OriginCase{"Form", "f.frm",
                   "VERSION 5.00\r\nObject = \"{0D452EE1-E08F-101A-852E-02608C4D0BB4}#2.0#0\"; \"FM20.DLL\"\r\n"
                   "Begin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} F\r\n   Caption = \"F\"\r\n"
                   "   Begin Forms.CommandButton cmdOK\r\n      BeginProperty Font\r\n      EndProperty\r\n   End\r\n"
                   "End\r\nAttribute VB_Name = \"F\"\r\nAttribute VB_Exposed = False\r\n"
                   "Private Sub cmdOK_Click()\r\n    ' ToDo: f\r\nEnd Sub\r\n"},
        OriginCase{"MemberAttributesBetweenCode", "m.bas",
                   "Attribute VB_Name = \"M\"\nSub A()\nAttribute A.VB_Description = \"a\"\n"
                   "  Attribute A.VB_ProcData.VB_Invoke_Func = \" \\n14\"\n' ToDo: a\nEnd Sub\nSub B()\n"
                   "Attribute [B].VB_UserMemId = 0\nEnd Sub\n"},
        OriginCase{"Continuations", "c.bas",
                   "Attribute VB_Name = \"C\"\nSub A()\n    x = 1 ' Notiz _\n        ToDo: fortgesetzt _\n"
                   "        und weiter\nEnd Sub\n"},
        OriginCase{"CarriageReturnOnly", "r.bas", "Attribute VB_Name = \"R\"\r' eins\r\r' ToDo: drei\r"},
        OriginCase{"MixedLineEnds", "x.bas", "Attribute VB_Name = \"X\"\r\n' a\n' b\r' ToDo: c\r\n"},
        OriginCase{"Utf8WithMark", "u.bas", "\xEF\xBB\xBF" "Attribute VB_Name = \"U\"\n' ToDo: \xC3\xBC" "ber\n"}),
    [](const testing::TestParamInfo<OriginCase>& param) { return std::string(param.param.name); });

TEST(OriginOf, HiddenLinesCountBeforeTheirCodeLine) {
    // Lines: 1 header, code 1 → 2, hidden 3, code 2 → 4, hidden 5, hidden 6, code 3 → 7.
    const vbide::HiddenLines hidden{1, {1, 2, 2}};
    // The first number counts the header lines, and each entry of the list is the code line after
    // which a hidden line follows. A file line is the code line plus the header plus the entries
    // below it: 1 + 1 + 0 = 2 here, then 2 + 1 + 1 = 4 and 3 + 1 + 3 = 7.
    EXPECT_EQ(hidden.fileLine(1), 2);
    EXPECT_EQ(hidden.fileLine(2), 4);
    EXPECT_EQ(hidden.fileLine(3), 7);
    // Past the last entry the shift stays the same: 4 + 1 + 3 = 8.
    EXPECT_EQ(hidden.fileLine(4), 8);
}

TEST(OriginOf, SingleFileKeepsThePathAsGiven) {
    const fs::path file = fs::temp_directory_path() / ("zw-origin-single-" + std::to_string(::getpid()) + ".bas");
    std::ofstream(file, std::ios::binary) << "Attribute VB_Name = \"S\"\n' ToDo: s\n";
    const auto project = vbide::loadProject(file);
    // The reference points into the project, which has to outlive it. With no component, at()
    // throws instead of reading past the end.
    const auto& origin = project->components().at(0)->origin();
    EXPECT_EQ(origin.file, file);
    // No folder was searched, so there is no path relative to one.
    EXPECT_TRUE(origin.pathInFolder.empty());
    EXPECT_EQ(origin.hidden.fileLine(1), 2);
    fs::remove(file);
}

TEST(OriginOf, DocumentHasNoFileLines) {
    const fs::path document = fs::path(ZW_FIXTURES_DIR) / "office" / "npoi-spreadsheet-SimpleMacro.xlsm";
    const auto project = vbide::loadProject(document);
    // An empty project would let the loop below pass without a single check.
    ASSERT_FALSE(project->components().empty());
    for (const auto& component : project->components()) {
        // Modules in a document have no files of their own, so they all name the document itself,
        // and the flag tells them apart from a module read from a text file.
        EXPECT_EQ(component->origin().file, document);
        EXPECT_TRUE(component->origin().document);
    }
}

TEST(OriginOf, ExcludedPathsAreNotRead) {
    const fs::path root = fs::temp_directory_path() / ("zw-origin-exclude-" + std::to_string(::getpid()));
    fs::create_directories(root / "vendor" / "tief");
    std::ofstream(root / "a.bas") << "' a\n";
    // The explicit length 1 is needed to write the NUL at all.
    std::ofstream(root / "vendor" / "tief" / "b.bas") << std::string("\0", 1);  // would fail to load
    std::ofstream(root / "c.bas") << "' c\n";
    // The paths passed in are relative to the root. The filter matches vendor but not
    // vendor/tief/b.bas, so the test holds only if an excluded folder is not entered at all.
    const auto project = vbide::loadProject(root, [](const fs::path& p) { return p == "vendor" || p == "c.bas"; });
    ASSERT_EQ(project->components().size(), 1u);
    // The file has no VB_Name line, so the component is named after the file without its
    // extension.
    EXPECT_EQ(project->components()[0]->Name(), u"a");
    fs::remove_all(root);
}

}  // namespace
