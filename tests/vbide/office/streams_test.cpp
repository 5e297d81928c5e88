// The dir stream walk, the PROJECT stream's module kinds and the code pages.

#include "code_page.h"
#include "compound_file.h"
#include "expect_format_error.h"
#include "sample_projects.h"
#include "vba_document_builder.h"
#include "text_codec.h"
#include "vba_dir_stream.h"
#include "vba_format_error.h"

#include <gtest/gtest.h>

namespace {

using namespace vbide::office;
using namespace office_test;
using vbide::vbext_ComponentType;

TEST(DirStream, ListsModulesInOrderWithStreamsAndOffsets) {
    TestProject project = sampleProject();
    project.codePage = 1251;
    // The source text does not start at the beginning of the module's stream; 1234 bytes come
    // before it, and the parser has to report that as textOffset.
    project.modules[1].pcodeBytes = 1234;
    // Different from the module name, to show that the two are read from separate records.
    project.modules[2].streamName = "KundeStream";
    // With no Unicode record, the name can only come from the code page bytes, so this entry fails
    // unless the 1251 set above is used.
    project.modules.push_back(makeModule("\xC4\xF0\xF3\xE3", ""));  // "Друг" in 1251, no Unicode record

    const DirStream dir = parseDirStream(dirStreamOf(project));
    EXPECT_EQ(dir.codePage, 1251);
    EXPECT_EQ(dir.projectName, u"Mappe");
    ASSERT_EQ(dir.modules.size(), 5u);
    std::vector<std::u16string> names;
    for (const DirModule& m : dir.modules) names.push_back(m.name);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"DieseArbeitsmappe", u"Modul1", u"Kunde", u"Eingabe", u"Друг"}));
    EXPECT_EQ(dir.modules[1].textOffset, 1234u);
    // Procedural is true for the standard module and false for the class; documents and forms
    // count with the classes.
    EXPECT_TRUE(dir.modules[1].procedural);
    EXPECT_FALSE(dir.modules[2].procedural);
    EXPECT_EQ(dir.modules[2].streamName, u"KundeStream");
}

TEST(DirStream, PrefersTheUnicodeName) {
    TestProject project;
    TestModule module = makeModule("\xDC" "bersicht_?", "");
    module.unicodeName = u"Übersicht_Ω";
    project.modules = {module};
    const DirStream dir = parseDirStream(dirStreamOf(project));
    ASSERT_EQ(dir.modules.size(), 1u);
    EXPECT_EQ(dir.modules[0].name, u"Übersicht_Ω");
    // The code page form is kept beside the Unicode one, with the '?' that replaced the omega.
    EXPECT_EQ(dir.modules[0].codePageName, u"Übersicht_?");
    EXPECT_EQ(dir.modules[0].streamName, u"Übersicht_Ω");
}

// Byte offsets into the sample dir stream, found by searching its records.
std::size_t recordAt(const std::string& dir, std::uint16_t id) {
    // Steps from record to record (2 bytes id, 4 bytes size, then the data) instead of searching
    // for the id's bytes, which could also occur inside a name. The first match wins, so for
    // module records it belongs to the first module.
    std::size_t pos = 0;
    while (pos + 6 <= dir.size()) {
        const std::uint16_t found = readU16(dir, pos);
        if (found == id) return pos;
        // Record 0x0009 is the exception to the layout: its size field does not give its length,
        // and 6 bytes follow it, so the step is 12.
        pos += 6 + (found == 0x0009 ? 6 : readU32(dir, pos + 2));
    }
    // A test that asks for a record the sample lacks should stop here rather than damage some
    // other place.
    throw std::logic_error("record not found");
}

// Works on a copy, so kDir stays intact for the other cases. Callers pass the record's position +
// 2, where the little-endian size field starts.
std::string withU32(std::string dir, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) dir[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return dir;
}

struct BrokenDir {
    const char* name;
    std::string bytes;
    std::u16string reason;
};

class BrokenDirStream : public testing::TestWithParam<BrokenDir> {};

TEST_P(BrokenDirStream, RaisesFormatError) {
    expectFormatError([] { parseDirStream(GetParam().bytes); }, GetParam().reason);
}

// The uncompressed dir stream of a valid project; most cases below change a single field of it, so
// that just one rule is broken at a time.
const std::string kDir = dirStreamOf(sampleProject());

// CutBeforeEnd removes the last record, 2 bytes id and 4 bytes size. 0xFFFFFFF0 is so large that
// adding it to a position in 32 bits would wrap round and look valid; 1 << 30 is too long without
// wrapping. The count cases claim 9 and 1 modules where the stream has 4. The last two replace a
// record's id by 0x99 but leave its size alone, so the walk goes on and only the missing record is
// noticed.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDirStream,
    testing::Values(
        BrokenDir{"Empty", "", u"Abschlussdatensatz fehlt"},
        BrokenDir{"CutBeforeEnd", kDir.substr(0, kDir.size() - 6), u"Abschlussdatensatz fehlt"},
        BrokenDir{"NameSizeLies", withU32(kDir, recordAt(kDir, 0x0004) + 2, 0xFFFFFFF0u), u"über das Stream-Ende"},
        BrokenDir{"ModuleNameSizeLies", withU32(kDir, recordAt(kDir, 0x0019) + 2, 1u << 30), u"über das Stream-Ende"},
        BrokenDir{"CodePageWrongLength", withU32(kDir, recordAt(kDir, 0x0003) + 2, 0), u"falsche Länge"},
        BrokenDir{"CountTooHigh", withU32(kDir, recordAt(kDir, 0x000F) + 2, 2).replace(recordAt(kDir, 0x000F) + 6, 2, "\x09\x00", 2),
                  u"weniger Module"},
        BrokenDir{"CountTooLow", withU32(kDir, recordAt(kDir, 0x000F) + 2, 2).replace(recordAt(kDir, 0x000F) + 6, 2, "\x01\x00", 2),
                  u"mehr Module"},
        BrokenDir{"ModuleWithoutOffset",
                  std::string(kDir).replace(recordAt(kDir, 0x0031), 2, "\x99\x00", 2), u"ohne Quelltext-Offset"},
        BrokenDir{"ModuleWithoutTerminator", std::string(kDir).replace(recordAt(kDir, 0x002B), 2, "\x99\x00", 2),
                  u"ohne Abschlussdatensatz"}),
    [](const testing::TestParamInfo<BrokenDir>& p) { return std::string(p.param.name); });

// The whole map is compared, so this also shows what must not appear: ID, Package, Name and the
// protection entries give no module, and "Module=Hinterher" comes after the first section header.
// Keys are in small letters, and the "/&H00000000" after the document's name is cut off.
TEST(ProjectStream, ReadsKindsBeforeTheFirstSection) {
    const auto kinds = parseProjectStream(
        u"ID=\"{1}\"\r\nDocument=DieseArbeitsmappe/&H00000000\r\nModule=Modul1\r\nClass=Kunde\r\nBaseClass=Eingabe\r\n"
        u"Package={AC9F2F90-E877-11CE-9F68-00AA00574A4F}\r\nName=\"VBAProject\"\r\n"
        u"CMG=\"C5C7\"\r\nDPB=\"8F8D\"\r\nGC=\"2B29\"\r\n\r\n[Workspace]\r\nModule=Hinterher\r\n");
    const std::map<std::u16string, vbext_ComponentType> expected{
        {u"diesearbeitsmappe", vbext_ComponentType::vbext_ct_Document},
        {u"modul1", vbext_ComponentType::vbext_ct_StdModule},
        {u"kunde", vbext_ComponentType::vbext_ct_ClassModule},
        {u"eingabe", vbext_ComponentType::vbext_ct_MSForm},
    };
    EXPECT_EQ(kinds, expected);
}

struct Decoding {
    const char* name;
    std::string bytes;
    std::uint16_t codePage;
    std::u16string text;
};

class CodePage : public testing::TestWithParam<Decoding> {};

TEST_P(CodePage, Decodes) { EXPECT_EQ(decodeCodePage(GetParam().bytes, GetParam().codePage), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Cases, CodePage,
    testing::Values(Decoding{"Windows1252", "Gr\xFC\xDF" "e \x80\x81", 1252, u"Grüße €\u0081"},
                    Decoding{"Cyrillic", "\xCF\xF0\xE8\xE2\xE5\xF2", 1251, u"Привет"},
                    Decoding{"ShiftJis", "\x93\xFA\x96\x7B", 932, u"日本"},
                    Decoding{"Utf8", "Stra\xC3\x9F" "e", 65001, u"Straße"},
                    Decoding{"UnknownIs1252", "\xE4\xF6\xFC", 4711, u"äöü"},
                    Decoding{"UndefinedSequenceBecomesReplacement", "a\x81\x20z", 932, u"a\uFFFD z"},
                    Decoding{"SequenceCutOffAtTheEnd", "ab\x93", 932, u"ab\uFFFD"}),
    [](const testing::TestParamInfo<Decoding>& p) { return std::string(p.param.name); });

TEST(Limits, AProjectOverItsLimitIsNamedWithTheLimit) {
    const std::string document = compoundFileOf(sampleProject());
    ReadLimits limits;
    limits.maxTotalBytes = 600;  // far less than the streams: the project, not a stream, is too large
    expectFormatError([&] { readCompoundFileBytes(document, limits); }, u"VBA-Projekt zu groß (mehr als 600 Bytes)");
    // Sizes are given in the largest fitting unit and rounded down: 1536 bytes are one and a half
    // KB and read "1 KB", while the 600 above stay in bytes.
    EXPECT_EQ(sizeText(std::size_t{64} << 20), u"64 MB");
    EXPECT_EQ(sizeText(std::size_t{1536}), u"1 KB");
}

}  // namespace
