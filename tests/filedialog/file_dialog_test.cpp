/*
 * Runs FileDialog against a fake platform that records what each dialog is asked for and answers
 * from a queue, so no window opens; one test uses the headless platform instead. A test sets
 * properties, queues an answer where it needs one, calls a Show method and then checks the record,
 * the returned name and the error messages. In the table tests a row's setup changes a new dialog
 * and the row holds what must come out. Several tests show two dialogs from one object, because
 * flags, title, name and count carry over.
 */
#include "FileDialog.h"

#include "error_report.h"
#include "fake_platform.h"
#include "headless_platform.h"
#include "memory_settings_store.h"
#include "text_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <vector>

using namespace std::string_literals;

namespace {

using platform::FakeCommonDialogs;
using Setup = std::function<void(FileDialog&)>;

// Makes embedded NULs visible in failure output: "a\0b" becomes a<NUL>b. Otherwise texts that
// differ only in their closing NULs would be hard to tell apart. Units are converted one by one,
// which suits characters that fit into one UTF-16 unit, such as ö.
std::string shown(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out += c == u'\0' ? std::string("<NUL>") : text::toUtf8(std::u16string(1, c));
    return out;
}

// Table rows print as their names.
template <class Case>
    requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Becomes part of the test name, so a row's name must be unique within its table and hold only
// letters, digits and underscores.
const auto caseName = [](const auto& param) { return std::string(param.param.name); };

// Fills the text up with NULs as a dialog's name buffer is. The length must not be below the
// text's own size, since resize would then cut the text.
std::u16string padded(std::u16string text, std::size_t length) {
    text.resize(length, u'\0');
    return text;
}

class FileDialogTest : public testing::Test {
protected:
    FakeCommonDialogs& dialogs() { return fake.commonDialogs; }
    // Must run before the Show call that is to receive the answer. A text is the content of the
    // returned name buffer, std::nullopt a cancelled dialog.
    void answerFile(FakeCommonDialogs::Answer answer) { dialogs().fileAnswers.push_back(std::move(answer)); }
    const platform::OpenFileNameRecord& lastOpen() { return dialogs().openRecords.back(); }
    const platform::OpenFileNameRecord& lastSave() { return dialogs().saveRecords.back(); }

    // The single error report shown, asserted to name this procedure and error number.
    void expectOneReport(std::u16string_view procedure, std::int32_t number) {
        // A failed ASSERT leaves only this helper, not the calling test, but it keeps the index
        // below from reaching into an empty list. Tests that provoke a second report must clear
        // the messages in between.
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].text,
                  vb::errorReportText({u"Klassenmodul FileDialog", procedure}, vb::Error(number)));
        EXPECT_EQ(fake.messages[0].icon, platform::MsgIcon::Critical);
    }

    // Declared before the scope that refers to it: members are destroyed in reverse order, so the
    // fake outlives its use as the current platform.
    platform::FakePlatform fake;
    platform::PlatformScope scope{fake};
};

// --- Filter list --------------------------------------------------------

struct FilterCase {
    const char* name;
    Setup setup;
    std::u16string expected;
};

class BuildFilterTest : public FileDialogTest, public testing::WithParamInterface<FilterCase> {};

TEST_P(BuildFilterTest, ComposesTheList) {
    FileDialog dialog;
    GetParam().setup(dialog);
    EXPECT_EQ(shown(dialog.BuildFilter()), shown(GetParam().expected));
    EXPECT_TRUE(fake.messages.empty());
}

// The s suffix keeps the embedded NULs; without it the text would end at the first one. The
// closing NUL belongs to the constant too, which makes 12 + 1 + 5 + 1 = 19 units.
const std::u16string kTextFilter = u"Text-Dateien\0*.txt\0"s;

// Without any usable setting the default entry ends in two NULs, while a list built from settings
// ends in three: one closes the last suffix and two more follow. A free filter of nothing but NULs
// counts as no setting and gives the default.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildFilterTest,
    testing::Values(
        FilterCase{"NoSettings", [](FileDialog&) {}, u"Alle Dateien\0*.*\0\0"s},
        FilterCase{"ExportSlot",
                   [](FileDialog& d) {
                       d.Filter1Text(u"Text-Dateien");
                       d.Filter1Suffix(u"*.txt");
                   },
                   kTextFilter + u"\0\0"s},
        FilterCase{"HalfFilledSlotsAreLeftOut",
                   [](FileDialog& d) {
                       // A slot needs both text and suffix. Slot 1 has no suffix and slot 2 no
                       // text, so only 3 and 5 yield entries, without a gap between them.
                       d.Filter1Text(u"Nur Text");
                       d.Filter2Suffix(u"*.nur");
                       d.Filter3Text(u"Basic");
                       d.Filter3Suffix(u"*.bas");
                       d.Filter5Text(u"Klassen");
                       d.Filter5Suffix(u"*.cls");
                   },
                   u"Basic\0*.bas\0Klassen\0*.cls\0\0\0"s},
        FilterCase{"SlotsTwoAndFour",
                   [](FileDialog& d) {
                       // Slot 4 is filled first, yet slot 2 leads the list: the slot number
                       // decides, not the order of assignment.
                       d.Filter4Text(u"Vier");
                       d.Filter4Suffix(u"*.4");
                       d.Filter2Text(u"Zwei");
                       d.Filter2Suffix(u"*.2");
                   },
                   u"Zwei\0*.2\0Vier\0*.4\0\0\0"s},
        FilterCase{"LastAssignmentWins",
                   [](FileDialog& d) {
                       d.Filter1Text(u"Alt");
                       d.Filter1Suffix(u"*.alt");
                       d.Filter1Text(u"Neu");
                   },
                   u"Neu\0*.alt\0\0\0"s},
        FilterCase{"FreeFilterWithoutNulsComesFirst",
                   [](FileDialog& d) {
                       d.Filter2Text(u"Basic");
                       d.Filter2Suffix(u"*.bas");
                       // The free filter is set last but goes in front of the slots. It lacks its
                       // closing NUL, which is added so that *.txt and Basic do not run together.
                       d.Filter(u"Text-Dateien\0*.txt"s);
                   },
                   kTextFilter + u"Basic\0*.bas\0\0\0"s},
        FilterCase{"FreeFilterWithTwoNuls",
                   [](FileDialog& d) {
                       d.Filter(kTextFilter + u'\0');
                       d.Filter2Text(u"Basic");
                       d.Filter2Suffix(u"*.bas");
                   },
                   kTextFilter + u"Basic\0*.bas\0\0\0"s},
        FilterCase{"FreeFilterWithOneNul", [](FileDialog& d) { d.Filter(kTextFilter); }, kTextFilter + u"\0\0"s},
        FilterCase{"EmptyFreeFilter",
                   [](FileDialog& d) {
                       d.Filter(u"");
                       d.Filter1Text(u"Basic");
                       d.Filter1Suffix(u"*.bas");
                   },
                   u"Basic\0*.bas\0\0\0"s},
        FilterCase{"FreeFilterOfNulsOnly", [](FileDialog& d) { d.Filter(u"\0\0\0"s); },
                   u"Alle Dateien\0*.*\0\0"s}),
    caseName);

TEST_F(FileDialogTest, TheDialogGetsTheFilterWithTheFirstEntrySelected) {
    FileDialog dialog;
    dialog.Filter2Text(u"Basic");
    dialog.Filter2Suffix(u"*.bas");
    dialog.ShowOpen();
    EXPECT_EQ(shown(lastOpen().lpstrFilter), shown(u"Basic\0*.bas\0\0\0"s));
    // The index counts entries of the list from 1, not slots: the only entry comes from slot 2 and
    // is still number 1.
    EXPECT_EQ(lastOpen().nFilterIndex, 1u);
}

// --- Flags --------------------------------------------------------------

enum class Show { Open, Save };

struct FlagsCase {
    const char* name;
    Setup setup;
    std::vector<std::pair<Show, std::int32_t>> dialogs;  // in order, with the flags each receives
};

class CheckFlagsTest : public FileDialogTest, public testing::WithParamInterface<FlagsCase> {};

TEST_P(CheckFlagsTest, DerivesAndCarriesOver) {
    FileDialog dialog;
    GetParam().setup(dialog);
    for (const auto& [show, flags] : GetParam().dialogs) {
        if (show == Show::Open) {
            dialog.ShowOpen();
            EXPECT_EQ(lastOpen().Flags, flags) << std::hex << lastOpen().Flags;
        } else {
            dialog.ShowSave();
            EXPECT_EQ(lastSave().Flags, flags) << std::hex << lastSave().Flags;
        }
    }
    EXPECT_TRUE(fake.messages.empty());
}

const Setup kNoSetup = [](FileDialog&) {};
const Setup kMulti = [](FileDialog& d) { d.MultiSelect(true); };

// Flags are derived only while they are 0: 0x1804 for open, 0x806 for save. After that, or when
// the caller has set them, they stay, whichever dialog follows. Multiple selection adds 0x80200,
// as in 0x1804 | 0x80200 = 0x81A04. A save that derives its flags leaves these bits out, but the
// next save finds nonzero flags and adds them: 0x806 becomes 0x80A06.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckFlagsTest,
    testing::Values(
        FlagsCase{"Open", kNoSetup, {{Show::Open, 0x1804}, {Show::Open, 0x1804}}},
        FlagsCase{"OpenMultiSelect", kMulti, {{Show::Open, 0x81A04}, {Show::Open, 0x81A04}}},
        FlagsCase{"SaveOverwritePrompt", kNoSetup, {{Show::Save, 0x806}}},
        FlagsCase{"SaveIgnoresMultiSelectFirst", kMulti, {{Show::Save, 0x806}, {Show::Save, 0x80A06}}},
        FlagsCase{"OpenAfterSaveKeepsSaveFlags", kNoSetup, {{Show::Save, 0x806}, {Show::Open, 0x806}}},
        FlagsCase{"SaveAfterOpenKeepsOpenFlags", kNoSetup, {{Show::Open, 0x1804}, {Show::Save, 0x1804}}},
        FlagsCase{"CallerFlagsUnchanged", [](FileDialog& d) { d.Flags(0x2); },
                  {{Show::Open, 0x2}, {Show::Save, 0x2}}},
        FlagsCase{"CallerFlagsWithMultiSelect",
                  [](FileDialog& d) {
                      // Flags that are already set skip the derivation, so even a first save gets
                      // the multiple selection bits: 0x2 | 0x80200 = 0x80202.
                      d.Flags(0x2);
                      d.MultiSelect(true);
                  },
                  {{Show::Save, 0x80202}, {Show::Open, 0x80202}}},
        FlagsCase{"MultiSelectSwitchedOffAgain",
                  [](FileDialog& d) {
                      d.MultiSelect(true);
                      d.MultiSelect(false);
                  },
                  {{Show::Open, 0x1804}}},
        FlagsCase{"CompatibleFalseKeepsMultiSelect",
                  [](FileDialog& d) {
                      d.MultiSelect(true);
                      d.MultiSelectOCXCompatible(false);
                  },
                  {{Show::Open, 0x81A04}}},
        FlagsCase{"CompatibleTrueSwitchesMultiSelectOn",
                  [](FileDialog& d) { d.MultiSelectOCXCompatible(true); }, {{Show::Open, 0x81A04}}}),
    caseName);

TEST_F(FileDialogTest, UnknownIntentionShowsItsMessageAndLeavesTheFlagsZero) {
    FileDialog dialog;
    dialog.CheckFlags(u"open");
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, u"Unbekannte Intention: open");
    EXPECT_EQ(fake.messages[0].title, u"CheckFlags");
    EXPECT_EQ(fake.messages[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(fake.messages[0].buttons, platform::MsgButtons::OK);
    dialog.ShowSave();  // flags still 0, so they are derived afresh
    EXPECT_EQ(lastSave().Flags, 0x806);
}

// --- Buffer length ------------------------------------------------------

struct BufferCase {
    const char* name;
    Setup setup;
    std::uint32_t length;
};

class BufferLengthTest : public FileDialogTest, public testing::WithParamInterface<BufferCase> {};

TEST_P(BufferLengthTest, OnlyTheMultiSelectSettingsRaiseIt) {
    FileDialog dialog;
    GetParam().setup(dialog);
    dialog.ShowSave();
    EXPECT_EQ(lastSave().nMaxFile, GetParam().length);
    EXPECT_EQ(lastSave().lpstrFile, std::u16string(GetParam().length, u'\0'));
}

// The length is 512 at creation. Calling MultiSelect raises it to 2000 with either value, whereas
// MultiSelectOCXCompatible raises it only for true. A later false does not lower it again.
INSTANTIATE_TEST_SUITE_P(
    Cases, BufferLengthTest,
    testing::Values(BufferCase{"AtCreation", kNoSetup, 512},
                    BufferCase{"MultiSelectFalse", [](FileDialog& d) { d.MultiSelect(false); }, 2000},
                    BufferCase{"MultiSelectTrue", kMulti, 2000},
                    BufferCase{"CompatibleFalse", [](FileDialog& d) { d.MultiSelectOCXCompatible(false); }, 512},
                    BufferCase{"CompatibleTrueThenFalse",
                               [](FileDialog& d) {
                                   d.MultiSelectOCXCompatible(true);
                                   d.MultiSelectOCXCompatible(false);
                               },
                               2000}),
    caseName);

// --- The record ---------------------------------------------------------

TEST_F(FileDialogTest, SaveDialogGetsTheExportSettings) {
    FileDialog dialog;
    dialog.hWnd(4711);
    dialog.InitDir(u"/home/anna/Export");
    dialog.DefaultFileName(u"ToDo-Liste.txt");
    dialog.DefaultExt(u"txt");
    dialog.Filter1Text(u"Text-Dateien");
    dialog.Filter1Suffix(u"*.txt");
    answerFile(u"/home/anna/Export/ToDo-Liste.txt");

    EXPECT_EQ(dialog.ShowSave(), u"/home/anna/Export/ToDo-Liste.txt");

    const auto& ofn = lastSave();
    EXPECT_EQ(ofn.lStructSize, 76u);
    EXPECT_EQ(ofn.hwndOwner, 4711);
    EXPECT_EQ(shown(ofn.lpstrFilter), shown(kTextFilter + u"\0\0"s));
    EXPECT_EQ(ofn.nFilterIndex, 1u);
    EXPECT_EQ(shown(ofn.lpstrFile), shown(padded(u"ToDo-Liste.txt", 512)));
    EXPECT_EQ(ofn.nMaxFile, 512u);
    // Texts that were set reach the record with one NUL appended.
    EXPECT_EQ(shown(ofn.lpstrInitialDir), shown(u"/home/anna/Export\0"s));
    EXPECT_EQ(shown(ofn.lpstrTitle), shown(u"Datei speichern unter\0"s));
    EXPECT_EQ(shown(ofn.lpstrDefExt), shown(u"txt\0"s));
    EXPECT_TRUE(ofn.Flags & platform::OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(dialogs().openRecords.empty());
    EXPECT_EQ(dialog.FileName(), u"/home/anna/Export/ToDo-Liste.txt");
}

TEST_F(FileDialogTest, CreationTakesTheCurrentDirectoryOnce) {
    const auto before = std::filesystem::current_path();
    const auto other = std::filesystem::temp_directory_path();
    // Created before the directory changes, so it must keep the old one although it is shown only
    // later. The second dialog is created in between and must get the other one.
    FileDialog dialog;
    std::filesystem::current_path(other);
    FileDialog later;
    // Restored before the checks, since the current directory belongs to the whole process and not
    // to this test.
    std::filesystem::current_path(before);

    dialog.ShowOpen();
    later.ShowOpen();
    const std::u8string name = before.u8string();
    EXPECT_EQ(shown(dialogs().openRecords[0].lpstrInitialDir),
              shown(text::fromUtf8(std::string(name.begin(), name.end())) + u'\0'));
    // Holds only if the test is not started in the temporary directory itself.
    EXPECT_NE(dialogs().openRecords[1].lpstrInitialDir, dialogs().openRecords[0].lpstrInitialDir);
    EXPECT_EQ(dialogs().openRecords[0].lpstrDefExt, u"") << "present but empty";
}

TEST_F(FileDialogTest, CreationInADeletedDirectoryIsReported) {
    const auto before = std::filesystem::current_path();
    const auto gone = std::filesystem::temp_directory_path() / "zettelwart-filedialog-gone";
    // The order matters: created, entered, then removed, the directory leaves the process in a
    // place whose path can no longer be found.
    std::filesystem::create_directories(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    FileDialog dialog;
    std::filesystem::current_path(before);

    expectOneReport(u"Class_Initialize", vb::err::PfadNichtGefunden);
    dialog.ShowOpen();
    EXPECT_EQ(lastOpen().lpstrInitialDir, u"");
}

TEST_F(FileDialogTest, DefaultTitleOfTheFirstDialogIsKept) {
    FileDialog dialog;
    dialog.ShowOpen();
    // The default title is filled in by the first dialog and then counts as set, so the save
    // dialog gets the open dialog's title.
    dialog.ShowSave();
    EXPECT_EQ(shown(lastOpen().lpstrTitle), shown(u"Datei öffnen\0"s));
    EXPECT_EQ(shown(lastSave().lpstrTitle), shown(u"Datei öffnen\0"s));

    FileDialog titled;
    titled.DialogTitle(u"Liste exportieren");
    titled.ShowSave();
    EXPECT_EQ(shown(lastSave().lpstrTitle), shown(u"Liste exportieren\0"s));
}

TEST_F(FileDialogTest, DefaultNameAsLongAsTheBufferFillsIt) {
    FileDialog dialog;
    const std::u16string name(512, u'x');
    dialog.DefaultFileName(name);
    answerFile(u"/tmp/kurz.txt");
    EXPECT_EQ(dialog.ShowSave(), u"/tmp/kurz.txt");
    EXPECT_EQ(lastSave().lpstrFile, name);
    // The name leaves no room for a NUL inside the 512 units; the one at index 512 is the
    // terminator std::u16string keeps behind its content.
    EXPECT_EQ(lastSave().lpstrFile.c_str()[512], u'\0');
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(FileDialogTest, DefaultNameLongerThanTheBufferIsReported) {
    FileDialog dialog;
    answerFile(u"/tmp/vorher.txt");
    ASSERT_EQ(dialog.ShowSave(), u"/tmp/vorher.txt");
    dialog.DefaultFileName(std::u16string(513, u'x'));

    EXPECT_EQ(dialog.ShowSave(), u"");
    expectOneReport(u"ShowSave", vb::err::UngültigerProzeduraufruf);
    // Unlike a cancel, which clears the name, the failure leaves the result of the earlier dialog
    // in place.
    EXPECT_EQ(dialog.FileName(), u"/tmp/vorher.txt");
    EXPECT_EQ(dialogs().saveRecords.size(), 1u) << "no dialog for the second call";

    fake.messages.clear();
    EXPECT_EQ(dialog.ShowOpen(), u"");
    expectOneReport(u"ShowOpen", vb::err::UngültigerProzeduraufruf);
}

// --- Answers of the open dialog -----------------------------------------

struct OpenCase {
    const char* name;
    Setup setup;
    std::u16string answer;  // before padding
    std::u16string result;
    std::int16_t count;
    std::vector<std::u16string> next;  // further GetNextFile results
};

class ShowOpenTest : public FileDialogTest, public testing::WithParamInterface<OpenCase> {};

TEST_P(ShowOpenTest, ReadsTheAnswer) {
    const OpenCase& c = GetParam();
    FileDialog dialog;
    c.setup(dialog);
    answerFile(c.answer);
    EXPECT_EQ(shown(dialog.ShowOpen()), shown(c.result));
    EXPECT_EQ(shown(dialog.FileName()), shown(c.result));
    EXPECT_EQ(dialog.FileCount(), c.count);
    // ShowOpen has already delivered the first file, so these calls continue with the second.
    // Empty texts in a row check that asking beyond the end does no harm.
    for (const auto& next : c.next) EXPECT_EQ(dialog.GetNextFile(), next);
    EXPECT_TRUE(fake.messages.empty());
}

// With several files the answer lists the directory and then the names: /home/anna, a.bas, b.cls,
// c.frm give /home/anna/a.bas from ShowOpen, a count of 3, then the other two paths. In the root
// directory no second slash is added. Compatible mode returns the list itself without its closing
// NULs and leaves the count at 0. When adding rows, note that a digit from 0 to 7 directly after
// \0 would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowOpenTest,
    testing::Values(
        OpenCase{"OneFile", kNoSetup, u"/home/anna/a.bas\0"s, u"/home/anna/a.bas", 1, {u"", u""}},
        OpenCase{"MultiSelectOneFile", kMulti, u"/home/anna/a.bas\0\0"s, u"/home/anna/a.bas", 1, {u""}},
        OpenCase{"MultiSelectThreeFiles", kMulti, u"/home/anna\0a.bas\0b.cls\0c.frm\0\0"s, u"/home/anna/a.bas", 3,
                 {u"/home/anna/b.cls", u"/home/anna/c.frm", u"", u""}},
        OpenCase{"MultiSelectInTheRootDirectory", kMulti, u"/\0a.bas\0b.cls\0\0"s, u"/a.bas", 2, {u"/b.cls", u""}},
        OpenCase{"CompatibleModeGivesTheList", [](FileDialog& d) { d.MultiSelectOCXCompatible(true); },
                 u"/home/anna\0a.bas\0b.cls\0\0"s, u"/home/anna\0a.bas\0b.cls"s, 0, {u""}},
        OpenCase{"CompatibleModeOneFile", [](FileDialog& d) { d.MultiSelectOCXCompatible(true); },
                 u"/home/anna/a.bas\0\0"s, u"/home/anna/a.bas", 0, {}}),
    caseName);

TEST_F(FileDialogTest, CompatibleModeKeepsTheEarlierCount) {
    FileDialog dialog;
    dialog.MultiSelect(true);
    answerFile(u"/d\0a\0b\0c\0\0"s);
    dialog.ShowOpen();
    ASSERT_EQ(dialog.FileCount(), 3);
    dialog.MultiSelectOCXCompatible(true);
    answerFile(u"/e\0x\0y\0\0"s);
    EXPECT_EQ(dialog.ShowOpen(), u"/e\0x\0y"s);
    // The second answer names two files, yet the count remains that of the first dialog, because
    // compatible mode does not count.
    EXPECT_EQ(dialog.FileCount(), 3);
}

TEST_F(FileDialogTest, CancelledOpenClearsNameAndCount) {
    FileDialog dialog;
    dialog.MultiSelect(true);
    answerFile(u"/d\0a\0b\0\0"s);
    dialog.ShowOpen();
    answerFile(std::nullopt);
    EXPECT_EQ(dialog.ShowOpen(), u"");
    EXPECT_EQ(dialog.FileName(), u"");
    EXPECT_EQ(dialog.FileCount(), 0);
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(FileDialogTest, CancelledSaveKeepsCountAndSelection) {
    FileDialog dialog;
    dialog.MultiSelect(true);
    answerFile(u"/d\0a\0b\0\0"s);
    dialog.ShowOpen();
    answerFile(std::nullopt);
    EXPECT_EQ(dialog.ShowSave(), u"");
    EXPECT_EQ(dialog.FileName(), u"");
    // A cancelled save clears only the name. The earlier selection stays, and as ShowOpen has
    // delivered /d/a, the next file is /d/b.
    EXPECT_EQ(dialog.FileCount(), 2);
    EXPECT_EQ(dialog.GetNextFile(), u"/d/b");
}

TEST_F(FileDialogTest, SelectionTooLongForTheBufferEndsLikeACancel) {
    FileDialog dialog;
    dialog.MultiSelect(true);
    // The text starts with 3 units and grows by 10 per name, so the loop ends after 200 names at
    // 2003 units, just over the buffer of 2000.
    std::u16string answer = u"/d\0"s;
    while (answer.size() <= 2000) answer += u"datei.bas\0"s;
    answerFile(answer + u'\0');
    EXPECT_EQ(dialog.ShowOpen(), u"");
    EXPECT_EQ(dialog.FileCount(), 0);
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(FileDialogTest, HeadlessDialogsCancel) {
    platform::MemorySettingsStore store;
    std::ostringstream messages;
    platform::HeadlessPlatform headless(store, messages);
    platform::PlatformScope inner(headless);
    FileDialog dialog;
    EXPECT_EQ(dialog.ShowOpen(), u"");
    EXPECT_EQ(dialog.ShowSave(), u"");
    EXPECT_EQ(dialog.ShowFolder(), u"");
    EXPECT_EQ(messages.str(), "");
}

// --- Parsing the selection ----------------------------------------------

TEST_F(FileDialogTest, AnswerWithoutSeparatorIsReported) {
    FileDialog dialog;
    EXPECT_EQ(dialog.ParseAuswahl(u"/home/anna", true), u"");
    expectOneReport(u"ParseAuswahl", vb::err::UngültigerProzeduraufruf);
    fake.messages.clear();
    EXPECT_EQ(dialog.ParseAuswahl(u"/home/anna\0"s, true), u"") << "a directory without names";
    expectOneReport(u"ParseAuswahl", vb::err::UngültigerProzeduraufruf);
}

TEST_F(FileDialogTest, CountFilesCountsNamesUpToTheEmptyEntry) {
    // An entry counts only when a NUL closes it, and the first empty entry ends the count. So a,
    // NUL, b gives 1 because b is not closed, and in the last row c is not reached after the
    // double NUL, which gives 2.
    const std::vector<std::pair<std::u16string, std::int16_t>> cases = {
        {u"", 0}, {u"a.bas", 0}, {u"a.bas\0\0"s, 1}, {u"a\0b\0c\0\0\0\0"s, 3}, {u"a\0b"s, 1}, {u"a\0b\0\0c\0\0"s, 2},
    };
    FileDialog dialog;
    for (const auto& [list, count] : cases) EXPECT_EQ(dialog.CountFiles(list), count) << shown(list);
    EXPECT_TRUE(fake.messages.empty());
}

// --- Folder browser -----------------------------------------------------

TEST_F(FileDialogTest, FolderBrowserGetsTitleOwnerAndFlagAndReleasesTheList) {
    FileDialog dialog;
    dialog.hWnd(12);
    dialog.DialogTitle(u"Ordner wählen");
    dialogs().folderAnswers.push_back(u"/home/anna/Projekte");

    EXPECT_EQ(dialog.ShowFolder(), u"/home/anna/Projekte");
    EXPECT_EQ(dialog.FileName(), u"/home/anna/Projekte");
    EXPECT_EQ(dialog.FileCount(), 0);
    ASSERT_EQ(dialogs().folderRecords.size(), 1u);
    const auto& bi = dialogs().folderRecords[0];
    EXPECT_EQ(bi.hwndOwner, 12);
    EXPECT_EQ(shown(bi.lpszTitle), shown(u"Ordner wählen\0"s));
    EXPECT_EQ(bi.ulFlags, 1u);
    EXPECT_FALSE(bi.pidlRoot);
    ASSERT_EQ(dialogs().pathRequests.size(), 1u);
    ASSERT_EQ(dialogs().released.size(), 1u);
    // The identifier list that was asked for its path must be the one released, exactly once;
    // otherwise it would leak or be freed twice.
    EXPECT_EQ(dialogs().released[0], dialogs().pathRequests[0]);
}

TEST_F(FileDialogTest, FolderBrowserWithoutTitleAndCancelled) {
    FileDialog dialog;
    answerFile(u"/tmp/x.txt");
    dialog.ShowSave();
    dialogs().folderAnswers.push_back(std::nullopt);

    EXPECT_EQ(dialog.ShowFolder(), u"");
    EXPECT_EQ(dialog.FileName(), u"");
    EXPECT_EQ(shown(dialogs().folderRecords[0].lpszTitle), shown(u"Datei speichern unter\0"s))
        << "the title of the earlier dialog";
    ASSERT_EQ(dialogs().pathRequests.size(), 1u) << "asked also for none";
    EXPECT_FALSE(dialogs().pathRequests[0]);

    FileDialog fresh;
    dialogs().folderAnswers.push_back(u"/srv");
    EXPECT_EQ(fresh.ShowFolder(), u"/srv");
    EXPECT_EQ(dialogs().folderRecords[1].lpszTitle, u"");
    EXPECT_TRUE(fake.messages.empty());
}

}  // namespace
