// Documents built here with libgsf's writers, loaded the way the editor and
// the scan load them: through vbide::loadProject.

#include "load_error.h"
#include "ovba_compressor.h"
#include "project_loader.h"
#include "project_view.h"
#include "sample_projects.h"
#include "temp_folder.h"
#include "text_codec.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

namespace fs = std::filesystem;
using namespace office_test;
using vbide::vbext_ComponentType;

// Each document goes through a real file in the test's folder, because loadProject takes a path
// and the file name shows in the result: as FileName, and as the project name when the document
// has none.
class BuiltDocument : public TempFolderTest {
protected:
    std::shared_ptr<vbide::MemoryVBProject> load(const std::string& file, const std::string& bytes) {
        writeFile(folder / file, bytes);
        return vbide::loadProject(folder / file);
    }
};

// What sampleProject() must look like once loaded. The counts leave out attribute lines: Kunde has
// five lines after its attribute header, but one of them is "Attribute Name.VB_UserMemId = 0", so
// 4 remain. Changing the sample's text means changing these numbers.
const std::vector<ComponentView> kSampleComponents{
    {u"DieseArbeitsmappe", vbext_ComponentType::vbext_ct_Document, 0},
    {u"Modul1", vbext_ComponentType::vbext_ct_StdModule, 5},
    {u"Kunde", vbext_ComponentType::vbext_ct_ClassModule, 4},
    {u"Eingabe", vbext_ComponentType::vbext_ct_MSForm, 2},
};

// `bytes` is a plain function pointer, so the lambdas in the list below must not capture anything.
struct Container {
    const char* file;
    std::string (*bytes)(const TestProject&);
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one BuiltDocument already has.
class EveryContainer : public BuiltDocument, public testing::WithParamInterface<Container> {};

TEST_P(EveryContainer, ShowsModulesInDirOrderWithKindsAndVisibleLines) {
    const auto project = load(GetParam().file, GetParam().bytes(sampleProject()));
    EXPECT_EQ(project->Name(), u"Mappe");
    EXPECT_EQ(project->FileName(), text::fromUtf8((folder / GetParam().file).string()));
    EXPECT_EQ(componentsOf(*project), kSampleComponents);
    // There is no CR LF after the last line: codeOf joins lines, while the stored source ends each
    // one with a line break.
    EXPECT_EQ(codeOf(*project, u"Modul1"), u"Option Explicit\r\n\r\nSub Start()\r\n    ' ToDo: aufräumen\r\nEnd Sub");
    EXPECT_EQ(codeOf(*project, u"Kunde"),
              u"Private mName As String\r\nPublic Property Get Name() As String\r\n    Name = mName\r\nEnd Property");
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, EveryContainer,
    testing::Values(Container{"Mappe.xlsm", [](const TestProject& p) { return packageOf(compoundFileOf(p)); }},
                    Container{"Mappe.xls", [](const TestProject& p) { return compoundFileOf(p, Layout::ExcelStorage); }},
                    Container{"Brief.doc", [](const TestProject& p) { return compoundFileOf(p, Layout::WordStorage); }},
                    // Content decides, not the extension.
                    Container{"vbaProject.bin", [](const TestProject& p) { return compoundFileOf(p); }},
                    Container{"Verkleidet.bas", [](const TestProject& p) { return packageOf(compoundFileOf(p)); }}),
    [](const testing::TestParamInfo<Container>& p) {
        std::string name = p.param.file;
        // GoogleTest takes only letters, digits and underscores in test names, so "Mappe.xls"
        // becomes "Mappe_xls". The cast matters because isalnum is undefined for negative char
        // values.
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// The two numbers make each line different, so a chunk that is lost, repeated or swapped changes
// the text and cannot pass unnoticed.
std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "    Debug.Print \"Zeile " + std::to_string(i) + " von vielen\" ' ToDo: " + std::to_string(i * 7) + "\r\n";
    return text;
}

TEST_F(BuiltDocument, ModuleOfManyChunksWithARawChunkComesBackWhole) {
    const std::string code = numberedLines(700);  // about 36 KB: nine chunks
    // Guards the choice of raw chunks below: with more than 8 * 4096 bytes, chunks 0 to 7 are
    // full, and compressContainer stores only full chunks raw on request.
    ASSERT_GT(code.size(), 8 * 4096u);
    TestProject project;
    project.modules = {makeModule("Lang", moduleSource("Lang", code))};
    // Two raw chunks in a row with compressed ones on both sides cover the change from one form to
    // the other in both directions.
    project.modules[0].rawChunks = {3, 4};
    const auto loaded = load("Lang.xlsm", packageOf(compoundFileOf(project)));
    EXPECT_EQ(componentsOf(*loaded), (std::vector<ComponentView>{{u"Lang", vbext_ComponentType::vbext_ct_StdModule, 700}}));
    EXPECT_EQ(codeOf(*loaded, u"Lang") + u"\r\n", text::fromWindows1252(code));
}

TEST_F(BuiltDocument, UnicodeModuleNameAndCodePageText) {
    TestProject project;
    project.codePage = 1252;
    // The literals are split after some hex escapes because a following 'b' or 'e' would be read
    // as a further hex digit. In code page 1252, 0x80 is the euro sign and 0x84 and 0x93 are the
    // quotation marks expected below. The '?' stands where the code page has no character for the
    // omega.
    TestModule module = makeModule("\xDC" "bersicht_?", moduleSource("\xDC" "bersicht_?", "' Gr\xFC\xDF" "e, \x80 und \x84Zitat\x93\r\nSub \xC4nderung()\r\nEnd Sub\r\n"));
    module.unicodeName = u"Übersicht_Ω";
    project.modules = {module};
    const auto loaded = load("Übersicht.xlsm", packageOf(compoundFileOf(project)));
    ASSERT_EQ(loaded->components().size(), 1u);
    EXPECT_EQ(loaded->components()[0]->Name(), u"Übersicht_Ω");
    EXPECT_EQ(loaded->components()[0]->Type(), vbext_ComponentType::vbext_ct_StdModule);
    // The lookup uses small letters on purpose: component names match without regard to case, for
    // Ü and Ω as well as for ASCII.
    EXPECT_EQ(codeOf(*loaded, u"übersicht_ω"), u"' Grüße, € und „Zitat“\r\nSub Änderung()\r\nEnd Sub");
}

TEST_F(BuiltDocument, OtherCodePagesGoThroughIconv) {
    TestProject project;
    // The project name and the module text are both bytes in this code page. Read as 1252, the
    // name would come out as "Ïðîåêò", so a code page that is ignored shows up at once.
    project.codePage = 1251;
    project.name = "\xCF\xF0\xEE\xE5\xEA\xF2";  // Проект
    project.modules = {makeModule("Modul1", moduleSource("Modul1", "' \xCF\xF0\xE8\xE2\xE5\xF2\r\n"))};
    const auto loaded = load("Kyrillisch.xls", compoundFileOf(project, Layout::ExcelStorage));
    EXPECT_EQ(loaded->Name(), u"Проект");
    EXPECT_EQ(codeOf(*loaded, u"Modul1"), u"' Привет");
}

TEST_F(BuiltDocument, PasswordProtectedProjectStillShowsItsStoredSource) {
    TestProject project = sampleProject();
    // CMG, DPB and GC are the PROJECT stream's protection entries. They do not encrypt the module
    // streams, so the same components as in the unprotected sample are expected.
    project.projectLines = "CMG=\"C5C7A9B1ADB1ADB1ADB1AD\"\r\nDPB=\"8F8DE3F1E4F1E4F1\"\r\nGC=\"2B29476A486A48\"\r\n";
    const auto loaded = load("Geschützt.xlsm", packageOf(compoundFileOf(project)));
    EXPECT_EQ(componentsOf(*loaded), kSampleComponents);
}

TEST_F(BuiltDocument, StreamNamesMatchInAnyLetterCase) {
    TestProject project = sampleProject();
    project.modules[1].streamName = "MODUL1";  // the dir stream says so; the entry is written as "MODUL1" ...
    std::string bin = compoundFileOf(project);
    // ... and renamed to "modul1" in the compound file's directory (UTF-16 name, same length).
    const std::string upper("M\0O\0D\0U\0L\0" "1\0", 12), lower("m\0o\0d\0u\0l\0" "1\0", 12);
    const std::size_t at = bin.find(upper);
    // Without this check a missing name would make replace() throw out_of_range instead of giving
    // a clear test failure.
    ASSERT_NE(at, std::string::npos);
    // The replacement has the same length, so no other offset in the file moves. Compound files
    // order directory entries by their upper-case names, so the changed case leaves the entry tree
    // valid too.
    bin.replace(at, upper.size(), lower);
    const auto loaded = load("Gross.xlsm", packageOf(bin));
    EXPECT_EQ(componentsOf(*loaded), kSampleComponents);
}

TEST_F(BuiltDocument, ThousandsOfModulesAreEachFoundByOneLookup) {
    TestProject project;
    for (int i = 0; i < 5000; ++i) {
        const std::string name = "Modul" + std::to_string(i);
        project.modules.push_back(makeModule(name, "Attribute VB_Name = \"" + name + "\"\r\n' ToDo: " + name + "\r\n"));
    }
    // Built before the clock starts, since the compressor is slow by design; the time measured
    // covers writing the file and loading it.
    const std::string bytes = packageOf(compoundFileOf(project));
    const auto started = std::chrono::steady_clock::now();
    const auto loaded = load("Gross.xlsm", bytes);
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(loaded->VBComponents()->Count(), 5000);
    // The last module is read to show that the lookup still hits the right stream at the far end
    // of the list.
    EXPECT_EQ(codeOf(*loaded, u"Modul4999"), u"' ToDo: Modul4999");
    // Walking the storage's children for every module took 42 s.
    EXPECT_LT(took, std::chrono::seconds(10));
}

TEST_F(BuiltDocument, WithoutProjectStreamKindsComeFromTheDirStreamAndTheNameFromTheFile) {
    TestProject project = sampleProject();
    // The dir stream only tells procedural modules from the rest. Without the PROJECT stream, the
    // document module and the form therefore both come out as class modules, while order and line
    // counts stay as they were.
    project.projectStream = false;
    // An empty name makes the loader fall back to the file name without its extension: "Ohne.xlsm"
    // gives "Ohne".
    project.name = "";
    const auto loaded = load("Ohne.xlsm", packageOf(compoundFileOf(project)));
    EXPECT_EQ(loaded->Name(), u"Ohne");
    const std::vector<ComponentView> expected{
        {u"DieseArbeitsmappe", vbext_ComponentType::vbext_ct_ClassModule, 0},
        {u"Modul1", vbext_ComponentType::vbext_ct_StdModule, 5},
        {u"Kunde", vbext_ComponentType::vbext_ct_ClassModule, 4},
        {u"Eingabe", vbext_ComponentType::vbext_ct_ClassModule, 2},
    };
    EXPECT_EQ(componentsOf(*loaded), expected);
}

}  // namespace
