/*
 * Pins down how Find searches a module: where it starts and stops, what counts as a whole word,
 * how letter case is compared and what it writes back. Its four position arguments are both input
 * and output, so each row holds the values going in and those expected afterwards. One test body
 * runs all rows; a separate test covers the pattern option, which is refused with an error.
 */
#include "memory_model.h"
#include "vb_error.h"

#include <gtest/gtest.h>

namespace {

using vbide::LineBuffer;

struct FindCase {
    const char* what;
    std::vector<std::u16string> lines;
    std::u16string target;
    std::int32_t startLine, startColumn, endLine, endColumn;
    bool wholeWord, matchCase;
    bool found;
    // Read only when found is true. endColumnAfter is one past the match: 5 characters from column
    // 3 give 8.
    std::int32_t line, column, endColumnAfter;
};

// The project handle is dropped on return, so the tests work with the module alone.
std::shared_ptr<vbide::MemoryCodeModule> moduleOf(const std::vector<std::u16string>& lines) {
    auto project = std::make_shared<vbide::MemoryVBProject>(u"P", u"");
    return project->addComponent(u"M", vbide::vbext_ComponentType::vbext_ct_StdModule, LineBuffer(lines))
        ->memoryModule();
}

class Find : public testing::TestWithParam<FindCase> {};

TEST_P(Find, MatchesAsTheEditor) {
    const FindCase& c = GetParam();
    auto module = moduleOf(c.lines);
    // Find takes references and changes them, so it gets copies and the row stays as it was for
    // the comparison.
    std::int32_t sl = c.startLine, sc = c.startColumn, el = c.endLine, ec = c.endColumn;
    const bool found = module->Find(c.target, sl, sc, el, ec, c.wholeWord, c.matchCase, false);
    ASSERT_EQ(found, c.found) << c.what;
    if (found) {
        EXPECT_EQ(sl, c.line) << c.what;
        EXPECT_EQ(sc, c.column) << c.what;
        // The end line equals the start line, because a match lies within one line.
        EXPECT_EQ(el, c.line) << c.what;
        EXPECT_EQ(ec, c.endColumnAfter) << c.what;
    } else {
        // A search without a hit must leave all four arguments as they were passed.
        EXPECT_EQ(std::tie(sl, sc, el, ec), std::tie(c.startLine, c.startColumn, c.endLine, c.endColumn)) << c.what;
    }
}

const std::vector<std::u16string> kTwo{u"' ToDo: a", u"x = 1 ' ToDo: b"};
// Longer than the steps the search takes through the bytes, with near misses.
const std::u16string kFill = u"Dim tD, oD, t_D: todX = dot & Tod ' t d o ToD_ TOD: Todo";

INSTANTIATE_TEST_SUITE_P(
    Cases, Find,
    testing::Values(
        FindCase{"start 0,0 is the module start", kTwo, u"ToDo:", 0, 0, 2, -1, true, true, true, 1, 3, 8},
        FindCase{"the start column itself is searched", kTwo, u"ToDo:", 1, 3, 2, -1, true, true, true, 1, 3, 8},
        FindCase{"search goes on to later lines", kTwo, u"ToDo:", 1, 4, 2, -1, true, true, true, 2, 9, 14},
        FindCase{"start past the line's end continues below", kTwo, u"ToDo:", 1, 99, 2, -1, true, true, true, 2, 9, 14},
        FindCase{"end column bounds the match inclusively", kTwo, u"ToDo:", 2, 1, 2, 12, true, true, false, 0, 0, 0},
        FindCase{"match ending at the end column", kTwo, u"ToDo:", 2, 1, 2, 13, true, true, true, 2, 9, 14},
        FindCase{"end line limits the search", kTwo, u"ToDo:", 1, 4, 1, -1, true, true, false, 0, 0, 0},
        FindCase{"end line past the module is the last line", kTwo, u"b", 1, 1, 99, -1, false, true, true, 2, 15, 16},
        FindCase{"start line past the module", kTwo, u"ToDo:", 3, 1, 3, -1, true, true, false, 0, 0, 0},
        FindCase{"empty module", {}, u"ToDo:", 0, 0, 0, -1, true, true, false, 0, 0, 0},
        FindCase{"empty target finds nothing", kTwo, u"", 0, 0, 2, -1, true, true, false, 0, 0, 0},
        FindCase{"match case off folds umlauts", {u"' TODO: ÄRGER"}, u"ärger", 0, 0, 1, -1, true, false, true, 1, 9, 14},
        FindCase{"match case on is exact", {u"' todo: x"}, u"ToDo:", 0, 0, 1, -1, true, true, false, 0, 0, 0},
        FindCase{"match case off", {u"' todo: x"}, u"ToDo:", 0, 0, 1, -1, true, false, true, 1, 3, 8},
        FindCase{"whole word: right edge free after a colon", {u"' ToDo:x"}, u"ToDo:", 0, 0, 1, -1, true, true, true, 1, 3, 8},
        FindCase{"whole word: letter before", {u"' xToDo: a"}, u"ToDo:", 0, 0, 1, -1, true, true, false, 0, 0, 0},
        FindCase{"whole word: underscore before", {u"' _ToDo: a"}, u"ToDo:", 0, 0, 1, -1, true, true, false, 0, 0, 0},
        FindCase{"whole word: digit before", {u"' 1ToDo: a"}, u"ToDo:", 0, 0, 1, -1, true, true, false, 0, 0, 0},
        FindCase{"whole word: umlaut before", {u"' üToDo: a"}, u"ToDo:", 0, 0, 1, -1, true, true, false, 0, 0, 0},
        FindCase{"whole word: later occurrence qualifies", {u"' xToDo: ToDo: a"}, u"ToDo:", 0, 0, 1, -1, true, true, true, 1, 10, 15},
        FindCase{"whole word: word target needs both edges", {u"ToDoListe = ToDo"}, u"ToDo", 0, 0, 1, -1, true, true, true, 1, 13, 17},
        FindCase{"whole word off finds inside words", {u"' xToDo: a"}, u"ToDo:", 0, 0, 1, -1, false, true, true, 1, 4, 9},
        FindCase{"a match never spans lines", {u"' To", u"Do:"}, u"ToDo:", 0, 0, 2, -1, false, true, false, 0, 0, 0},
        FindCase{"line start counts as a word edge", {u"ToDo: x"}, u"ToDo:", 0, 0, 1, -1, true, true, true, 1, 1, 6},
        FindCase{"letter case ignored, after near misses", {kFill + kFill + u" ' tODo"}, u"todo", 0, 0, 1, -1, true,
                 false, true, 1, 109, 113},
        FindCase{"letter case ignored, the last bytes of a long module", {kFill, kFill + kFill + u"xTODO"}, u"todo",
                 2, 113, 2, -1, false, false, true, 2, 114, 118},
        FindCase{"letter case kept, past near misses", {kFill + kFill + kFill + u" ToDo"}, u"ToDo", 0, 0, 1, -1, true,
                 true, true, 1, 170, 174},
        FindCase{"letter case kept, nothing in a long line", {kFill + kFill + kFill}, u"ToDo", 0, 0, 1, -1, true, true,
                 false, 0, 0, 0},
        FindCase{"one character, letter case ignored", {kFill + u"ä" + kFill + u"Ä"}, u"Ä", 1, 58, 1, -1, false, false,
                 true, 1, 114, 115}));

TEST(FindOptions, PatternSearchIsNotSupported) {
    auto module = moduleOf(kTwo);
    // Find needs variables for its reference parameters, even though this call ends in an error.
    std::int32_t sl = 0, sc = 0, el = 2, ec = -1;
    // The last argument asks for a pattern search. It must be refused, since a plain search for
    // "To*" would quietly find nothing here.
    EXPECT_THROW(module->Find(u"To*", sl, sc, el, ec, false, false, true), vb::Error);
}

}  // namespace
