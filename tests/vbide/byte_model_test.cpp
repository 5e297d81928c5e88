// Module files kept as their bytes: what the loader makes of line ends,
// hidden lines, encodings and odd bytes must equal the lines and matches
// the editor would give, and the scan's filter must never drop a module
// the search would find something in.
#include "load_error.h"
#include "project_loader.h"
#include "project_stream.h"
#include "text_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

struct ByteCase {
    const char* what;
    std::string bytes;  // the file, Attribute VB_Name = "M" added in front unless it starts with VERSION
    std::vector<std::u16string> lines;
    std::u16string target;
    bool matchCase;
    std::int32_t line, column;  // first match; 0: none
};

class ByteModel : public testing::TestWithParam<ByteCase> {
protected:
    void SetUp() override {
        // The process id keeps parallel test programs apart; within one program the cases run in
        // turn and each removes the folder again.
        root = fs::temp_directory_path() / ("zw-bytes-" + std::to_string(::getpid()));
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

// The header line with its CR LF is 25 bytes long, which the rows about block borders have to
// count in or leave out.
std::string bas(std::string code) { return "Attribute VB_Name = \"M\"\r\n" + code; }

// The filler lengths put a line end exactly on a border, so changing the header or a filler moves
// it away. In the 16-byte row the CR is at 25 + 22 = 47 and the LF at 48. In the 64-byte rows,
// counted behind the header, an apostrophe and 62 digits put the CR at 63 and the next byte at 64.
// Hidden lines count neither as lines nor as places to match, and a line end at the very end of
// the file opens no further line.
const ByteCase kCases[] = {
    {"CR only", bas("Sub A()\r' ToDo: x\rEnd Sub"), {u"Sub A()", u"' ToDo: x", u"End Sub"}, u"ToDo:", true, 2, 3},
    {"mixed ends", bas("a\nb\r\n\rc\r"), {u"a", u"b", u"", u"c"}, u"c", true, 4, 1},
    {"attribute line after a long indent, blank last line",
     bas("Sub A()\r\n" + std::string(20, ' ') + "\tAttribute A.VB_UserMemId = 0\r\n' ToDo: x\r\n" +
         std::string(18, ' ')),
     {u"Sub A()", u"' ToDo: x", std::u16string(18, u' ')}, u"ToDo:", true, 2, 3},
    {"attribute line last, unterminated",
     bas("Sub A()\r\n' ToDo: y\r\nAttribute A.VB_Description = \"ToDo: z\""),
     {u"Sub A()", u"' ToDo: y"}, u"ToDo: z", true, 0, 0},
    {"hidden line across a 16-byte block", "Attribute VB_N = 1\r\n' ToDo: a\r\nAttribute B.VB_X = 1\r\n' ToDo: b",
     {u"' ToDo: a", u"' ToDo: b"}, u"ToDo: b", true, 2, 3},
    {"CR LF across a 16-byte block", std::string("Attribute VB_Name = \"M\"\r\n") + "'234567890123456789012\r\n' ToDo: c",
     {u"'234567890123456789012", u"' ToDo: c"}, u"ToDo:", true, 2, 3},
    {"CR LF across a 32-byte step", bas("'" + std::string(37, '3') + "\r\n' ToDo: d"),
     {u"'" + std::u16string(37, u'3'), u"' ToDo: d"}, u"ToDo:", true, 2, 3},
    {"CR LF across a 64-byte block, a block after it",
     bas("'" + std::string(62, '6') + "\r\n' ToDo: f" + std::string(70, 'x')),
     {u"'" + std::u16string(62, u'6'), u"' ToDo: f" + std::u16string(70, u'x')}, u"ToDo:", true, 2, 3},
    {"CR LF across a 64-byte block, the last bytes after it", bas("'" + std::string(62, '6') + "\r\n' ToDo: g"),
     {u"'" + std::u16string(62, u'6'), u"' ToDo: g"}, u"ToDo:", true, 2, 3},
    {"a lone CR ending a 64-byte block, a CR LF after it",
     bas("'" + std::string(62, '6') + "\r\r\n' ToDo: h" + std::string(70, 'x')),
     {u"'" + std::u16string(62, u'6'), u"", u"' ToDo: h" + std::u16string(70, u'x')}, u"ToDo:", true, 3, 3},
    {"UTF-16 CR LF across a 16-unit step", "\xEF\xBB\xBF" + bas("' \xE2\x86\x92xyz\r\n' ToDo: e"),
     {u"' \u2192xyz", u"' ToDo: e"}, u"ToDo:", true, 2, 3},
    {"marker across a line end", bas("' ToD\r\no: x\r\n"), {u"' ToD", u"o: x"}, u"ToDo:", true, 0, 0},
    {"marker across a hidden line", bas("' To\r\nAttribute X.VB_Y = 1\r\nDo: x"), {u"' To", u"Do: x"}, u"ToDo:", true,
     0, 0},
    {"UTF-8 with mark, umlauts before the hit", "\xEF\xBB\xBF" + bas("' Gr\xC3\xBC\xC3\x9F" "e ToDo: \xC3\xA4"),
     {u"' Grüße ToDo: ä"}, u"ToDo:", true, 1, 9},
    {"UTF-8 beyond Windows-1252", "\xEF\xBB\xBF" + bas("' \xE2\x86\x92 \xF0\x9F\x98\x80 ToDo: x"),
     {u"' \u2192 \U0001F600 ToDo: x"}, u"todo:", false, 1, 8},
    {"Windows-1252 bytes, case folded", bas("' \x8A\xFF \xC4NDERN"), {u"' Šÿ ÄNDERN"}, u"šŸ äNDERn", false, 1, 3},
    {"Windows-1252 bytes, case counts", bas("' \x8A\xFF \xC4NDERN"), {u"' Šÿ ÄNDERN"}, u"šŸ", true, 0, 0},
    {"a character no byte holds", bas("' ToDo: x"), {u"' ToDo: x"}, u"ToDo\u2192", false, 0, 0},
    {"undefined bytes", bas("' \x81\x8D ToDo"), {u"' \u0081\u008D ToDo"}, u"\u008D ToDo", true, 1, 4},
    {"class header and VERSION block",
     "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  ' ToDo: kopf\r\nEND\r\nAttribute VB_Name = \"K\"\r\n' ToDo: k",
     {u"' ToDo: k"}, u"ToDo:", true, 1, 3},
};

// Writes the bytes to a file, loads it and compares line count, line texts and first match with
// the row. Then it reads the same file through a filtered stream and checks that a module with a
// match comes through.
TEST_P(ByteModel, LinesAndMatchesAsTheEditorShowsThem) {
    const ByteCase& c = GetParam();
    const bool isClass = c.bytes.starts_with("VERSION");
    const fs::path file = root / (isClass ? "k.cls" : "m.bas");
    // Binary mode keeps the line ends as written. The header is added only for bytes that start
    // with "Attribute VB_N = "; a row starting with "Attribute VB_Name" does not fit that and is
    // written as it stands.
    std::ofstream(file, std::ios::binary) << (c.bytes.starts_with("Attribute VB_N = ") ? bas(c.bytes) : c.bytes);
    const auto module = vbide::loadProject(file)->components().at(0)->memoryModule();
    // Stops here on a wrong count, since the loop below would otherwise read past the expected
    // lines.
    ASSERT_EQ(module->CountOfLines(), static_cast<std::int32_t>(c.lines.size())) << c.what;
    for (std::int32_t n = 1; n <= module->CountOfLines(); ++n) {
        EXPECT_EQ(module->Lines(n, 1), c.lines[static_cast<std::size_t>(n - 1)]) << c.what << ", line " << n;
    }
    std::int32_t line = 0, column = 0, endLine = -1, endColumn = -1;
    const bool found = module->Find(c.target, line, column, endLine, endColumn, false, c.matchCase, false);
    // Turns "not found" into the 0 of the row, whatever the variables hold.
    EXPECT_EQ(found ? line : 0, c.line) << c.what;
    EXPECT_EQ(found ? column : 0, c.column) << c.what;

    // The scan's filter keeps every module the search finds something in.
    vbide::StreamOptions options;
    options.filters.emplace_back(c.target, c.matchCase);
    const auto filtered = vbide::ProjectStream({file}, std::move(options)).next();
    // Checked in one direction only: a module kept without a match costs time, but a dropped one
    // with a match would lose hits.
    if (found) {
        EXPECT_EQ(filtered->components().size(), 1u) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ByteModel, testing::ValuesIn(kCases));

// Lines the editor's own model makes (edits, not files) may be longer than
// a 16-bit length holds.
TEST(LineBounds, VeryLongLinesKeepTheirEnd) {
    // 70000 + 13 = 70013 characters. A length kept in 16 bits would wrap to 70013 - 65536 = 4477
    // and cut off the marker at the end.
    const std::u16string longLine = std::u16string(70000, u'x') + u" ' ToDo: weit";
    const vbide::LineBuffer lines({u"a", longLine, u"b", longLine + u"\u2192"});
    for (const auto& buffer : {lines, vbide::LineBuffer({u"a", longLine, u"b"})}) {
        EXPECT_EQ(buffer.line(2), longLine);
        EXPECT_EQ(buffer.line(3), u"b");
        EXPECT_EQ(buffer.lineLength(2), longLine.size());
    }
    EXPECT_FALSE(lines.isNarrow());
    // The arrow adds one unit, although it takes more than one byte in UTF-8.
    EXPECT_EQ(lines.line(4).size(), longLine.size() + 1);
}

}  // namespace
