/*
 * Checks two judgements about a position in code: whether it lies inside a string literal of its
 * line, and whether it lies in a comment of its logical line, which takes in the continued lines
 * above. The rows of the case tables hold text, a position counted from 1 and the expected answer.
 * Each test installs a FakePlatform through a PlatformScope before it calls the code, because
 * errors show up as recorded messages, and a message nobody expects fails the test as well.
 */
#include "fake_platform.h"
#include "mdl_FindeToDos.h"
#include "memory_model.h"

#include <gtest/gtest.h>

namespace {

using mdl_FindeToDos::IstPosInKommentar;
using mdl_FindeToDos::IstPosInQuotes;

// The static project is shared by all calls and outlives the modules handed out, so each call adds
// a further component under the same name M.
std::shared_ptr<vbide::CodeModule> moduleOf(const std::vector<std::u16string>& lines) {
    static auto project = std::make_shared<vbide::MemoryVBProject>(u"P", u"");
    return project->addComponent(u"M", vbide::vbext_ComponentType::vbext_ct_StdModule, vbide::LineBuffer(lines))
        ->CodeModule();
}

struct QuoteCase {
    std::u16string line;
    std::int32_t position;
    bool inside;
};

TEST(IstPosInQuotes, PairsQuotesFromTheLineStart) {
    platform::FakePlatform fake;
    platform::PlatformScope scope(fake);
    // Quotes pair up from the left, and a doubled quote needs no rule of its own: in s = "a""b"
    // the pairs are 5-7 and 8-10, so a at 6 and b at 9 are both inside.
    const QuoteCase cases[] = {
        {u"x = \"ToDo: a\"", 6, true},
        {u"' Breite 3\" ToDo: prüfen", 13, false},  // quote never closed
        {u"s = \"it's\" ' ToDo: x", 8, true},
        {u"s = \"it's\" ' ToDo: x", 12, false},
        {u"s = \"a\"\"b\" ' ToDo: x", 6, true},
        {u"s = \"a\"\"b\" ' ToDo: x", 9, true},
        {u"s = \"a\"\"b\" ' ToDo: x", 12, false},
        {u"' Hinweis \"ToDo: x\"", 12, true},
        {u"a \"b\" c", 3, false},  // the quote itself is never inside
        {u"a \"b\" c", 5, false},
        {u"", 1, false},
        {u"\"\"\"x\"", 4, true},
        {u"\"a\" \"b\" \"c\" x", 10, true},  // the third pair
        {u"\"a\" \"b\" \"c\" x", 12, false},
        {u"\"a\"", 0, false},
        {u"\"a\"", 9, false},  // behind the line
        {u"x \"a", 4, false},   // no closing quote
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IstPosInQuotes(c.line, c.position), c.inside)
            << std::string(c.line.begin(), c.line.end()) << " @" << c.position;
    }
    EXPECT_TRUE(fake.messages.empty());
}

struct CommentCase {
    const char* what;
    std::vector<std::u16string> lines;
    std::int32_t line, column;
    bool comment;
};

class IstPosInKommentarCases : public testing::TestWithParam<CommentCase> {};

TEST_P(IstPosInKommentarCases, JudgesTheLogicalLine) {
    platform::FakePlatform fake;
    platform::PlatformScope scope(fake);
    const auto& c = GetParam();
    EXPECT_EQ(IstPosInKommentar(moduleOf(c.lines), c.line, c.column), c.comment) << c.what;
    EXPECT_TRUE(fake.messages.empty());
}

// Rem counts only in this spelling, and only spaces may be skipped before it, hence false after a
// tab. In the last row the apostrophe at 6 lies between the quotes at 5 and 7, so it opens no
// comment for the continued line.
INSTANTIATE_TEST_SUITE_P(
    Cases, IstPosInKommentarCases,
    testing::Values(
        CommentCase{"apostrophe at 1", {u"' Breite 3\" ToDo: prüfen"}, 1, 13, true},
        CommentCase{"apostrophe inside a literal, then outside", {u"s = \"it's\" ' ToDo: x"}, 1, 14, true},
        CommentCase{"doubled quotes", {u"s = \"a\"\"b\" ' ToDo: x"}, 1, 14, true},
        CommentCase{": Rem after a statement", {u"x = 1: Rem ToDo: y"}, 1, 12, true},
        CommentCase{"leading spaces, then Rem", {u"    Rem ToDo: y"}, 1, 9, true},
        CommentCase{"a tab before Rem stays", {u"\tRem ToDo: y"}, 1, 6, false},
        CommentCase{"rem in lower case", {u"rem ToDo: y"}, 1, 5, false},
        CommentCase{"no comment token before", {u"ToDo = 1"}, 1, 1, false},
        CommentCase{"comment token after the occurrence", {u"ToDo = 1 ' x"}, 1, 1, false},
        CommentCase{"continued comment", {u"a", u"", u"", u"", u"", u"", u"", u"", u"", u"' Notiz, _", u"ToDo: weiter"},
                    11, 1, true},
        CommentCase{"continued code line",
                    {u"", u"", u"", u"x = 1 _", u"    + 2 ' ToDo"}, 5, 11, true},
        CommentCase{"line 1 ending in _ reads nothing above", {u"x = 1 ToDo _"}, 1, 7, false},
        CommentCase{"continuation from line 1", {u"' a _", u"b _", u"ToDo: c"}, 3, 1, true},
        CommentCase{"Rem start of a continued logical line", {u"Rem a _", u"ToDo: b"}, 2, 1, true},
        CommentCase{"apostrophe only in a string of the previous line",
                    {u"s = \"'\" & _", u"  ToDo"}, 2, 3, false}));

// An error does not leave IstPosInKommentar: it shows one message and answers false, so a position
// that cannot be judged counts as no comment.
TEST(IstPosInKommentar, FailingLineReadReportsAndDrops) {
    platform::FakePlatform fake;
    platform::PlatformScope scope(fake);
    EXPECT_FALSE(IstPosInKommentar(moduleOf({u"' ToDo: a"}), 5, 1));
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text,
              u"Ein Fehler ist aufgetreten: \r\nModul mdl_FindeToDos\r\nProzedur: IstPosInKommentar\r\n"
              u"Fehler-Nr.: 5\r\nUngültiger Prozeduraufruf oder ungültiges Argument");
    EXPECT_EQ(fake.messages[0].title, u"");
    // A null module takes the same way out and adds the second message.
    EXPECT_FALSE(IstPosInKommentar(nullptr, 1, 1));
    EXPECT_EQ(fake.messages.size(), 2u);
}

}  // namespace
