// The real documents in the shared fixtures folder.

#include "module_source.h"
#include "project_loader.h"
#include "project_view.h"
#include "text_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace office_test;
using vbide::vbext_ComponentType;

const fs::path kFixtures = fs::path(ZW_FIXTURES_DIR) / "office";

constexpr auto Std = vbext_ComponentType::vbext_ct_StdModule;
constexpr auto Cls = vbext_ComponentType::vbext_ct_ClassModule;
constexpr auto Frm = vbext_ComponentType::vbext_ct_MSForm;
constexpr auto Doc = vbext_ComponentType::vbext_ct_Document;

// The components are compared in order and with their visible line counts, so a module that is
// moved, or an attribute line that shows through, fails the case.
struct Fixture {
    const char* file;
    std::u16string projectName;
    std::vector<ComponentView> components;
};

// The same macro saved in the old and the new file format has to look the same, so the .xls and
// .xlsm cases share this table, and .doc and .docm share the next one.
const std::vector<ComponentView> kSimpleWorkbook{
    {u"Module1", Std, 10}, {u"ThisWorkbook", Doc, 0}, {u"Sheet1", Doc, 0}, {u"Sheet2", Doc, 0}, {u"Sheet3", Doc, 0}};
const std::vector<ComponentView> kSimpleDocument{{u"ThisDocument", Doc, 0}, {u"Module1", Std, 10}};

class RealDocument : public testing::TestWithParam<Fixture> {};

TEST_P(RealDocument, ShowsTheEditorsComponents) {
    const fs::path path = kFixtures / GetParam().file;
    const auto project = vbide::loadProject(path);
    EXPECT_EQ(project->Name(), GetParam().projectName);
    // FileName holds the full path, so the expected value is made absolute in case the fixtures
    // folder is given as a relative path.
    EXPECT_EQ(project->FileName(), text::fromUtf8(fs::absolute(path).string()));
    EXPECT_EQ(componentsOf(*project), GetParam().components);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, RealDocument,
    testing::Values(Fixture{"npoi-spreadsheet-SimpleMacro.xls", u"VBAProject", kSimpleWorkbook},
                    Fixture{"npoi-spreadsheet-SimpleMacro.xlsm", u"VBAProject", kSimpleWorkbook},
                    Fixture{"npoi-document-SimpleMacro.doc", u"Project", kSimpleDocument},
                    Fixture{"npoi-document-SimpleMacro.docm", u"Project", kSimpleDocument},
                    Fixture{"VBA-JSON-Specs.xlsm",
                            u"VBAProject",
                            {{u"ThisWorkbook", Doc, 0},
                             {u"SpecRunner", Doc, 1},
                             {u"Dictionary", Cls, 398},
                             {u"DisplayRunner", Std, 266},
                             {u"InlineRunner", Std, 169},
                             {u"SpecSuite", Cls, 103},
                             {u"SpecDefinition", Cls, 120},
                             {u"SpecExpectation", Cls, 454},
                             {u"Specs", Std, 459},
                             {u"JsonConverter", Std, 1122}}},
                    Fixture{"oletools-oleform-PR314.docm",
                            u"Project",
                            {{u"ThisDocument", Doc, 0},
                             {u"UserFormTEST1", Frm, 16},
                             {u"UserFormTest2", Frm, 4},
                             {u"NewMacros", Std, 7}}}),
    [](const testing::TestParamInfo<Fixture>& p) {
        std::string name = p.param.file;
        // Replaces what GoogleTest does not accept in a test name: "VBA-JSON-Specs.xlsm" becomes
        // "VBA_JSON_Specs_xlsm". Names must stay distinct afterwards; the SimpleMacro files differ
        // by their extensions.
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Binary mode passes the line ends on unchanged, so that splitPhysicalLines sees the bytes as they
// are stored. The text is decoded as Windows-1252, whatever the platform's own encoding.
std::u16string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return text::fromWindows1252(bytes.str());
}

TEST(RealDocumentCode, Module1IsWhatTheEditorShows) {
    const auto project = vbide::loadProject(kFixtures / "npoi-spreadsheet-SimpleMacro.xls");
    const std::u16string file = fileText(kFixtures / "npoi-spreadsheet-SimpleMacro.vba");
    std::u16string expected;
    // Splitting the file and joining it again with CR LF, with none after the last line, gives the
    // form codeOf returns. The line ends used in the .vba file then make no difference.
    for (const auto line : vbide::splitPhysicalLines(file)) {
        if (!expected.empty()) expected += u"\r\n";
        expected += line;
    }
    EXPECT_EQ(codeOf(*project, u"Module1"), expected);
}

TEST(RealDocumentCode, ModuleOfManyChunksIsIntactThroughout) {
    const auto project = vbide::loadProject(kFixtures / "VBA-JSON-Specs.xlsm");
    const auto module = project->VBComponents()->Item(u"JsonConverter")->CodeModule();
    // The samples are taken near the start, in the middle (1122 / 2 = 561) and at the very end. A
    // byte lost or doubled at a chunk border would garble the text or shift the lines after it,
    // which the line count checked above need not reveal.
    EXPECT_EQ(module->Lines(2, 1), u"' VBA-JSON v2.3.1");
    EXPECT_EQ(module->Lines(561, 1), u"        Case \"\\\"");
    EXPECT_EQ(module->Lines(1122, 1), u"#End If");
    // Start and end are variables because Find takes them as in-out arguments in VBIDE, where -1
    // as the end stands for the end of the module.
    std::int32_t line = 1, column = 1, endLine = -1, endColumn = -1;
    // Attribute lines are part of the stored source but must not be visible in the code module.
    // The three flags are whole word, match case and pattern search, so this looks for plain text
    // in any letter case.
    EXPECT_FALSE(module->Find(u"Attribute VB_", line, column, endLine, endColumn, false, false, false));
}

}  // namespace
