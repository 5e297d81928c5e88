// The comment test on long chains of continued lines: the same answers as
// joining every continued line in front of each hit, at linear cost.
#include "Suchoptionen.h"
#include "fake_platform.h"
#include "mdl_ErgebnisAnzeige.h"
#include "mdl_FindeToDos.h"
#include "memory_model.h"
#include "recording_document.h"
#include "text_codec.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace {

// The comment test as the editor's rule states it: the tested line without
// its leading spaces behind the continued lines, each trimmed and without its "_".
bool joinedLineIsComment(const std::vector<std::u16string>& lines, std::int32_t line, std::int32_t column) {
    std::u16string working = lines[static_cast<std::size_t>(line - 1)];
    // Each removed space moves the column left by one. A column inside the indent can so end at 0
    // or below, until continued lines are put in front.
    while (!working.empty() && working.front() == u' ') {
        working.erase(0, 1);
        --column;
    }
    for (std::int32_t previous = line - 1; previous >= 1; --previous) {
        std::u16string trimmed(text::trimSpaces(lines[static_cast<std::size_t>(previous - 1)]));
        // The empty check has to come first, since back() on an empty string is undefined. A line
        // without a final _ ends the chain, even if lines further up are continued.
        if (trimmed.empty() || trimmed.back() != u'_') break;
        trimmed.pop_back();
        working.insert(0, trimmed);
        column += static_cast<std::int32_t>(trimmed.size());
    }
    // A leading Rem makes the whole logical line a comment, whatever the column is.
    if (working.starts_with(u"Rem ")) return true;
    for (const std::u16string_view token : {std::u16string_view(u"'"), std::u16string_view(u": Rem")}) {
        // at counts from 0 and column from 1, hence at + 1. Only a token before the column counts,
        // and a quoted one is passed over so that a later one can still decide.
        for (std::size_t at = working.find(token); at != std::u16string::npos && static_cast<std::int32_t>(at) + 1 < column;
             at = working.find(token, at + 1)) {
            if (!mdl_FindeToDos::IstPosInQuotes(working, static_cast<std::int32_t>(at) + 1)) return true;
        }
    }
    return false;
}

// Lines of quotes, comment tokens split over line ends, "Rem " and markers.
std::vector<std::u16string> randomLines(std::mt19937& random) {
    // "Re_" above "m x" joins to "Rem x", so some tokens exist only on the joined line.
    static const std::u16string_view pieces[] = {u"'", u"\"", u": Rem", u":", u" Rem", u"Rem ", u"Re", u"m ",
                                                 u" ", u"  ", u"x", u"ToDo", u"ToDo ", u"_", u"a\"b"};
    // Gives 2 to 15 lines, so there is at least one line that can follow another.
    std::vector<std::u16string> lines(2 + random() % 14);
    for (auto& line : lines) {
        for (auto n = random() % 6; n > 0; --n) line += pieces[random() % std::size(pieces)];
        // About two of three lines are continued, half of these without a space before the _. The
        // joining rule looks only at the last character, so both forms count.
        if (random() % 3 != 0) line += random() % 2 ? u" _" : u"_";
    }
    return lines;
}

class ContinuedLines : public testing::Test {
protected:
    platform::FakePlatform fake;
    // Built from fake, so it must be declared after it; members are destroyed in reverse order.
    platform::PlatformScope scope{fake};
    std::shared_ptr<vbide::MemoryVBProject> project = std::make_shared<vbide::MemoryVBProject>(u"P", u"");
};

TEST_F(ContinuedLines, EveryColumnIsJudgedAsOnTheJoinedLine) {
    // A fixed seed gives the same lines on every run, so the round named in a failure can be
    // repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        const std::vector<std::u16string> lines = randomLines(random);
        const auto module =
            project->addComponent(u"M" + text::decimal(round), vbide::vbext_ComponentType::vbext_ct_StdModule,
                                  vbide::LineBuffer(lines))
                ->CodeModule();
        for (std::int32_t line = 1; line <= static_cast<std::int32_t>(lines.size()); ++line) {
            const auto length = static_cast<std::int32_t>(lines[static_cast<std::size_t>(line - 1)].size());
            // Goes one past the last character, so an empty line is still asked about at column 1.
            for (std::int32_t column = 1; column <= length + 1; ++column) {
                ASSERT_EQ(mdl_FindeToDos::IstPosInKommentar(module, line, column),
                          joinedLineIsComment(lines, line, column))
                    << "round " << round << ", line " << line << ", column " << column;
            }
        }
    }
    EXPECT_TRUE(fake.messages.empty());
}

// Rebuilds the expected hits with Find, the quote test and the slow joined-line test, then
// compares their line numbers with what FindToDos sends to the document. Order and repeated hits
// on one line count too.
TEST_F(ContinuedLines, AScanFindsWhatTheJoinedLinesHold) {
    auto document = std::make_shared<RecordingDocument>();
    mdl_VBAZettelwart::objAddInDoc = document;
    std::mt19937 random(5);
    for (const std::u16string word : {u"ToDo", u" ToDo"}) {  // also a word whose column lies before the line's text
        Suchoptionen = {word, true};
        for (int round = 0; round < 300; ++round) {
            std::vector<std::u16string> lines;
            for (int part = 0; part < 4; ++part) {
                const auto more = randomLines(random);
                lines.insert(lines.end(), more.begin(), more.end());
            }
            const auto component = project->addComponent(u"S" + text::decimal(round),
                                                          vbide::vbext_ComponentType::vbext_ct_StdModule,
                                                          vbide::LineBuffer(lines));
            std::vector<std::int32_t> expected;
            std::int32_t line = 0, column = 0;
            const auto module = component->CodeModule();
            while (true) {
                // Find overwrites both end values on a hit, so they are set anew for each search.
                std::int32_t endLine = module->CountOfLines(), endColumn = -1;
                if (!module->Find(word, line, column, endLine, endColumn, true, true, false)) break;
                // The quote test gets the physical line, while the comment test gets the joined
                // one.
                if (!mdl_FindeToDos::IstPosInQuotes(lines[static_cast<std::size_t>(line - 1)], column) &&
                    joinedLineIsComment(lines, line, column)) {
                    expected.push_back(line);
                }
                // The next search begins one character behind the start of this match, not behind
                // its end.
                ++column;
            }
            // One document serves all rounds, so hits of the round before must go first.
            document->hits.clear();
            mdl_FindeToDos::FindToDos(component);
            std::vector<std::int32_t> found;
            for (const auto& hit : document->hits) found.push_back(hit.zeile);
            ASSERT_EQ(found, expected) << "round " << round;
        }
    }
    mdl_VBAZettelwart::objAddInDoc.reset();
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(ContinuedLines, TenThousandContinuedCommentLinesAreScannedAtLinearCost) {
    auto document = std::make_shared<RecordingDocument>();
    mdl_VBAZettelwart::objAddInDoc = document;
    Suchoptionen = {u"ToDo:", true};
    // Each line but the last continues into the next, so all 10000 form one logical line with a
    // hit on every physical line.
    std::vector<std::u16string> lines(10000, u"' ToDo: weiter _");
    lines.back() = u"' ToDo: Ende";
    const auto component =
        project->addComponent(u"Lang", vbide::vbext_ComponentType::vbext_ct_StdModule, vbide::LineBuffer(lines));
    const auto started = std::chrono::steady_clock::now();
    mdl_FindeToDos::FindToDos(component);
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(document->hits.size(), 10000u);
    // The text comes from the physical line, so the continuation mark stays in it.
    EXPECT_EQ(document->hits[9998].todo, u"weiter _");
    EXPECT_EQ(document->hits[9999].todo, u"Ende");
    // Joining every continued line again for each hit took 52 s.
    EXPECT_LT(took, std::chrono::seconds(10));
    mdl_VBAZettelwart::objAddInDoc.reset();
}

}  // namespace
