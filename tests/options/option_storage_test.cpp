/*
 * Checks how mdl_Optionen moves two options, a search word and a case flag, between the settings
 * store and the global Suchoptionen. Most tests seed a fake store, call OptionenLesen, and then
 * compare the global, the store and the messages shown. OptionenSchreiben goes the other way, into
 * the store alone. One test swaps the fake for an INI file on disk and a headless platform that
 * prints its messages to a stream. Since Suchoptionen is global and outlives a test, it has to be
 * reset wherever an earlier value could make a check pass.
 */
#include "Suchoptionen.h"
#include "fake_platform.h"
#include "mdl_Optionen.h"
#include "headless_platform.h"
#include "ini_settings_store.h"
#include "text_codec.h"
#include "vb_error.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::MemorySettingsStore;

class Optionen : public testing::Test {
protected:
    void SetUp() override { Suchoptionen = {}; }
    // Yields no value for a key that was never written, so comparing the result with a text also
    // fails when the entry is missing.
    std::optional<std::u16string> stored(std::u16string_view key) {
        return fake.settingsStore.read(u"Brennholt-Tools", u"KX VBA-Zettelwart", key);
    }
    void store(std::u16string_view key, std::u16string_view value) {
        fake.settingsStore.write(u"Brennholt-Tools", u"KX VBA-Zettelwart", key, value);
    }
    // Expects two messages because OptionLesen runs once for each option and reports for itself.
    // The failed ASSERT leaves only this helper, not the test that called it.
    void expectOneOptionLesenReportPerOption(std::u16string_view numberAndText) {
        ASSERT_EQ(fake.messages.size(), 2u);
        for (const auto& m : fake.messages) {
            EXPECT_EQ(m.text, u"Ein Fehler ist aufgetreten: \r\nModul mdl_Optionen\r\nProzedur: OptionLesen\r\n" +
                                  std::u16string(numberAndText));
        }
    }
    // Must stand before scope, which refers to it: members are destroyed in reverse order, so the
    // scope ends while the fake still exists.
    platform::FakePlatform fake;
    platform::PlatformScope scope{fake};
};

// A missing entry is no error: the default goes into memory and is also written back, the flag as
// "1" for true.
TEST_F(Optionen, EmptyStoreGetsTheDefaultsWritten) {
    mdl_Optionen::OptionenLesen();
    EXPECT_EQ(Suchoptionen.ToDoSuchwort, u"ToDo:");
    EXPECT_TRUE(Suchoptionen.CaseSensitiv);
    EXPECT_EQ(stored(u"ToDoSuchwort"), u"ToDo:");
    EXPECT_EQ(stored(u"CaseSensitiv"), u"1");
    EXPECT_TRUE(fake.messages.empty());
}

// "Unbekannt" stands for "no value" and is replaced by the default, in the store too. The
// comparison is case-sensitive, so "unbekannt" is an ordinary search word.
TEST_F(Optionen, SentinelIsReplacedOnlyInItsExactSpelling) {
    store(u"ToDoSuchwort", u"Unbekannt");
    mdl_Optionen::OptionenLesen();
    EXPECT_EQ(Suchoptionen.ToDoSuchwort, u"ToDo:");
    EXPECT_EQ(stored(u"ToDoSuchwort"), u"ToDo:");
    store(u"ToDoSuchwort", u"unbekannt");
    mdl_Optionen::OptionenLesen();
    EXPECT_EQ(Suchoptionen.ToDoSuchwort, u"unbekannt");
}

TEST_F(Optionen, StoredWordsComeBackVerbatim) {
    // The empty word counts as a stored value and must not bring back the default; blanks at both
    // ends are kept as well.
    for (const std::u16string word : {u"", u"  FIXME  ", u"Prüfen:"}) {
        mdl_Optionen::OptionenSchreiben(word, false);
        mdl_Optionen::OptionenLesen();
        EXPECT_EQ(Suchoptionen.ToDoSuchwort, word);
        EXPECT_FALSE(Suchoptionen.CaseSensitiv);
    }
}

// OptionenSchreiben does not touch Suchoptionen, so a caller sees the new values there only after
// another OptionenLesen.
TEST_F(Optionen, WritingAloneLeavesMemoryUnchanged) {
    mdl_Optionen::OptionenLesen();
    mdl_Optionen::OptionenSchreiben(u"Neu", false);
    EXPECT_EQ(Suchoptionen.ToDoSuchwort, u"ToDo:");
    EXPECT_EQ(stored(u"CaseSensitiv"), u"0");
}

TEST_F(Optionen, CaseFlagConversion) {
    struct Case {
        std::u16string text;
        bool value;
    };
    // A text is converted to a number and any value but zero is true: "1e-3" is 0.001 and still
    // true, while "0E5" is 0 and false. D works as an exponent mark like E, &H starts hexadecimal
    // digits, and &O or a bare & starts octal ones. Blanks around the text are ignored, as is the
    // case of True and False.
    const Case cases[] = {{u"0", false},   {u"1", true},     {u"2", true},      {u"-1", true},
                          {u"True", true}, {u"false", false}, {u"TRUE", true},  {u" 0 ", false},
                          {u"0.0", false}, {u"1,5", true},  {u"1E3", true},   {u"0E5", false},
                          {u"1e-3", true}, {u"2D+2", true},  {u"&H1", true},   {u"&h0", false},
                          {u"&HfF", true}, {u"&O7", true},   {u"&o0", false},  {u"&7", true},
                          {u"-0", false},  {u"+0", false},   {u".5", true},    {u"1.", true},
                          {u"-0.0E-0", false}, {u" &H10 ", true}};
    for (const auto& c : cases) {
        // Starting from the opposite value makes a read that leaves the flag alone fail the check.
        Suchoptionen.CaseSensitiv = !c.value;
        store(u"CaseSensitiv", c.text);
        mdl_Optionen::OptionenLesen();
        EXPECT_EQ(Suchoptionen.CaseSensitiv, c.value) << std::string(c.text.begin(), c.text.end());
    }
    EXPECT_TRUE(fake.messages.empty());
}

// The word is taken over before the flag is converted, so a bad flag still leaves the new word
// "neu" in memory. The octal forms fail on the digit 8, and an exponent mark needs digits on both
// sides.
TEST_F(Optionen, UnconvertibleFlagReportsAndKeepsThePreviousValue) {
    for (const std::u16string text : {u"", u"ja", u"1x", u"-", u"&H", u"&HG", u"&O8", u"&8", u"1E", u"E3", u"1E+",
                                      u".", u"1.2.3"}) {
        fake.messages.clear();
        Suchoptionen = {u"alt", true};
        store(u"ToDoSuchwort", u"neu");
        store(u"CaseSensitiv", text);
        mdl_Optionen::OptionenLesen();
        EXPECT_EQ(Suchoptionen.ToDoSuchwort, u"neu");
        EXPECT_TRUE(Suchoptionen.CaseSensitiv);
        ASSERT_EQ(fake.messages.size(), 1u);
        // The conversion error is reported under OptionenLesen, while failures of the store are
        // reported under OptionLesen.
        EXPECT_EQ(fake.messages[0].text,
                  u"Ein Fehler ist aufgetreten: \r\nModul mdl_Optionen\r\nProzedur: OptionenLesen\r\n"
                  u"Fehler-Nr.: 13\r\nTypen unverträglich");
    }
}

// A failed read does not fall back to the defaults or the old values: the word becomes empty and
// the flag false. The second option is still read after the first fails, which gives two reports.
TEST_F(Optionen, StoreFailureReportsPerOptionAndReadsOn) {
    Suchoptionen = {u"alt", true};
    fake.settingsStore.failReadsWith = 75;
    mdl_Optionen::OptionenLesen();
    EXPECT_EQ(Suchoptionen.ToDoSuchwort, u"");
    EXPECT_FALSE(Suchoptionen.CaseSensitiv);
    expectOneOptionLesenReportPerOption(u"Fehler-Nr.: 75\r\nFehler beim Zugriff auf Pfad/Datei");
}

// Here the reads succeed and find nothing, and only writing the defaults back fails. Memory gets
// the defaults all the same.
TEST_F(Optionen, DefaultsThatCannotBeStoredAreReportedAndUsed) {
    fake.settingsStore.failWritesWith = 70;
    mdl_Optionen::OptionenLesen();
    EXPECT_EQ(Suchoptionen.ToDoSuchwort, u"ToDo:");
    EXPECT_TRUE(Suchoptionen.CaseSensitiv);
    expectOneOptionLesenReportPerOption(u"Fehler-Nr.: 70\r\nZugriff verweigert");
}

// The real store: the settings path is a folder, its folder is a file, or
// its folder is read-only.
TEST(OptionenOnTheRegistryFile, AnUnwritableSettingsFileIsNamedAndTheDefaultsHold) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running at the same time out of each other's folders.
    const fs::path folder = fs::temp_directory_path() / ("zw-optionen-" + std::to_string(::getpid()));
    const fs::path asFolder = folder / "a" / "registry.ini";
    const fs::path belowAFile = folder / "b" / "datei" / "registry.ini";
    // Creates a folder at the very path of the settings file, so that it cannot be opened as a
    // file.
    fs::create_directories(asFolder);
    // Goes up two levels to create only "b", because "datei" has to become a plain file in the
    // next step.
    fs::create_directories(belowAFile.parent_path().parent_path());
    std::ofstream(belowAFile.parent_path()) << "kein Ordner";
    struct Case {
        fs::path path;
        std::string report;
    };
    // Each expected text stops at the opening quotation mark; the check below adds the path and
    // the closing one.
    std::vector<Case> cases{{asFolder, "Fehler-Nr.: 75\nFehler beim Zugriff auf Pfad/Datei: „"},
                            {belowAFile, "Fehler-Nr.: 75\nFehler beim Zugriff auf Pfad/Datei: „"}};
    const fs::path readOnly = folder / "c" / "registry.ini";
    std::error_code ec;
    if (::geteuid() != 0) {  // root may write anywhere
        fs::create_directories(readOnly.parent_path());
        // Without write permission the folder can be entered and listed, but no file can be
        // created in it.
        fs::permissions(readOnly.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({readOnly, "Fehler-Nr.: 70\nZugriff verweigert: „"});
    }
    for (const auto& [path, report] : cases) {
        platform::IniSettingsStore store{platform::RegistryFile(text::pathText(path))};
        std::ostringstream reports;
        platform::HeadlessPlatform headless(store, reports);
        platform::PlatformScope scope(headless);
        // Clears the defaults left by the previous case, which would otherwise satisfy the checks
        // below.
        Suchoptionen = {};
        mdl_Optionen::OptionenLesen();
        EXPECT_EQ(Suchoptionen.ToDoSuchwort, u"ToDo:");
        EXPECT_TRUE(Suchoptionen.CaseSensitiv);
        EXPECT_EQ(headless.messagesShown(), 2) << reports.str();
        EXPECT_NE(reports.str().find(report + path.string() + "“"), std::string::npos) << reports.str();
    }
    // Write permission comes back first, since entries of a folder can be deleted only with it.
    // For root the folder was never created, and ec takes up that error instead of an exception.
    fs::permissions(readOnly.parent_path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(folder);
}

// Unlike OptionenLesen, which turns failures into messages, OptionenSchreiben passes the error on
// to its caller.
TEST_F(Optionen, FailingWriteOfTheWordLeavesTheFlagUnwritten) {
    fake.settingsStore.failWritesWith = 70;
    EXPECT_THROW(mdl_Optionen::OptionenSchreiben(u"x", true), vb::Error);
    EXPECT_EQ(fake.settingsStore.writeCount, 0);
}

}  // namespace
