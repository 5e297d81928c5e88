/*
 * Exercises the INI-backed settings store and its registry file against real files in a temporary
 * folder. The tests put raw bytes into the file or go through the store's write, then compare the
 * text read back or the exact bytes on disk. The fixture makes a new store for each get and set,
 * so what passes between the two does so by way of the file. The cases run from reading typed and
 * escaped values, over changing one line while its neighbours keep their bytes, to writes that are
 * refused or break off.
 */
#include "ini_settings_store.h"
#include "registry_file.h"
#include "text_codec.h"
#include "vb_error.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

constexpr std::u16string_view kApp = u"Brennholt-Tools";
constexpr std::u16string_view kSection = u"KX VBA-Zettelwart";
constexpr std::string_view kSectionLine = "[HKEY_CURRENT_USER]\n";
// The app and section as the file spells them: %20 for a blank, a backslash between levels, and
// one at the end so that a bare key name can follow. It must stay in step with kApp and kSection,
// because file() builds expected bytes from this prefix while get() and set() pass the two names.
constexpr std::string_view kKeyPrefix =
    "Software\\VB%20and%20VBA%20Program%20Settings\\Brennholt-Tools\\KX%20VBA-Zettelwart\\";

// Binary mode keeps CR LF and bytes that are not UTF-8 as they are, since callers compare whole
// files. A file that cannot be opened gives an empty string, not an error.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream ends with the statement, which flushes and closes the file, so the next
// line of a test can already read it. Existing content is truncated.
void writeAll(const fs::path& p, std::string_view bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::string utf8(std::u16string_view s) { return text::toUtf8(s); }

class Registry : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run in parallel processes out of each
        // other's folder.
        folder = fs::temp_directory_path() / ("zw-registry-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder of the same name, and its files would show
        // up in leftovers().
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = folder / "registry.ini";
    }
    void TearDown() override { fs::remove_all(folder); }
    // Built anew for each call, so a get() after a set() does not lean on anything the writing
    // object may still hold.
    platform::IniSettingsStore store() { return platform::IniSettingsStore(platform::RegistryFile(text::pathText(path))); }
    std::optional<std::u16string> get(std::u16string_view key) { return store().read(kApp, kSection, key); }
    void set(std::u16string_view key, std::u16string_view value) { store().write(kApp, kSection, key, value); }
    // The entry lines of a file in the layout the store has always used.
    static std::string file(std::initializer_list<std::pair<std::string_view, std::string_view>> entries) {
        // Values are put in without escaping, so callers pass them in the form the file holds.
        // With no pairs the result is just the section line, which is what file({}) is used for.
        std::string bytes(kSectionLine);
        for (const auto& [key, value] : entries) bytes += std::string(kKeyPrefix) + std::string(key) + "=" + std::string(value) + "\n";
        return bytes;
    }
    // Names of the folder's entries apart from registry.ini, without descending into subfolders. A
    // temporary file that a failed or refused write forgot would appear here.
    std::vector<fs::path> leftovers() const {
        std::vector<fs::path> names;
        for (const auto& e : fs::directory_iterator(folder)) {
            if (e.path().filename() != "registry.ini") names.push_back(e.path().filename());
        }
        return names;
    }
    fs::path folder;
    fs::path path;
};

// Lines as a user types them: everything after the '=' is the value.
TEST_F(Registry, HandWrittenValuesAreReadAsWritten) {
    struct Case {
        std::string_view line;
        std::u16string_view value;
    };
    const Case cases[] = {
        {"FIX, ME", u"FIX, ME"},         {"  FIXME  ", u"  FIXME  "},   {"\"ToDo:\"", u"\"ToDo:\""},
        {"C:\\pfad\\x", u"C:\\pfad\\x"}, {"a; b", u"a; b"},             {"x=y", u"x=y"},
        {"Prüfen:", u"Prüfen:"},         {"@Invalid()", u"@Invalid()"}, {"", u""},
        {"\"a\", \"b\"", u"\"a\", \"b\""}, {"#kein Kommentar", u"#kein Kommentar"},
    };
    for (const auto& c : cases) {
        writeAll(path, file({{"ToDoSuchwort", c.line}}));
        EXPECT_EQ(get(u"ToDoSuchwort"), c.value) << c.line;
    }
    writeAll(path, "[HKEY_CURRENT_USER]\r\n" + std::string(kKeyPrefix) + "ToDoSuchwort = FIX ME \r\n");
    EXPECT_EQ(get(u"ToDoSuchwort"), u" FIX ME ") << "CR LF ends the line; the key's blanks are not the value's";
}

// What the earlier store wrote (its escaping of values) reads as the text it stood for.
TEST_F(Registry, FilesOfTheEarlierStoreReadAsBefore) {
    struct Case {
        std::string_view line;
        std::u16string_view value;
    };
    // Quotes around blanks or separators are dropped, a leading "@@" loses one '@' (so "@@@x"
    // gives "@@x"), and "\x1\x61" is two hex escapes: U+0001, then 0x61, which is 'a'.
    const Case cases[] = {
        {"\"  mit Leerzeichen  \"", u"  mit Leerzeichen  "},
        {"\"FIX, ME\"", u"FIX, ME"},
        {"\"a, b; c\"", u"a, b; c"},
        {"\\\"zitiert\\\"", u"\"zitiert\""},
        {"@@Invalid()", u"@Invalid()"},
        {"@@@x", u"@@x"},
        {"back\\\\slash", u"back\\slash"},
        {"C:\\\\pfad", u"C:\\pfad"},
        {"tab\\there", u"tab\there"},
        {"nl\\nx", u"nl\nx"},
        {"\\x1\\x61", u"\x01" u"a"},
        {"\"x=y\"", u"x=y"},
        {"\"end \"", u"end "},
        {"\"  \"", u"  "},
        {"Umlaute \xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F \xE2\x82\xAC", u"Umlaute äöüß €"},
        {"\xF0\x9F\x98\x80 emoji", u"\U0001F600 emoji"},
    };
    for (const auto& c : cases) {
        writeAll(path, file({{"ToDoSuchwort", c.line}}));
        EXPECT_EQ(get(u"ToDoSuchwort"), c.value) << c.line;
    }
    // Its key escaping, [General] and [%General] included.
    writeAll(path,
             "[General]\ntop=t\n\n[HKEY_CURRENT_USER]\nSoftware\\Schl%FCssel%20%E4\\%U20AC\\general=k\n\n"
             "[%General]\nx=g\n");
    const platform::RegistryFile registry(text::pathText(path));
    // The key name mixes two escapes: %FC and %E4 are two-digit code points (ü, ä), %U20AC is a
    // four-digit one (€). Backslashes in the file answer to slashes in the group path.
    EXPECT_EQ(registry.read(u"HKEY_CURRENT_USER/Software/Schlüssel ä/€", u"general"), u"k");
    // The group "General" is looked up in [%General], not in [General], which holds the entry
    // "top" instead.
    EXPECT_EQ(registry.read(u"General", u"x"), u"g");
    // Direct children are listed without their own subgroups, so "€" below "Schlüssel ä" does not
    // appear.
    EXPECT_EQ(registry.childGroups(u"HKEY_CURRENT_USER/Software"), std::vector<std::u16string>{u"Schlüssel ä"});
}

TEST_F(Registry, EveryTextComesBackAsWrittenAndPlainTextIsWrittenRaw) {
    // Several of these would read back differently if written bare: "FIX, ME" with its quotes
    // would lose them by the rule for older files. The store has to escape such values and leave
    // the others raw. The NUL text needs its explicit length 5, as the constructor would otherwise
    // stop after "nul".
    const std::u16string values[] = {u"ToDo:", u"FIX, ME", u"  mit Leerzeichen  ", u"\"  x  \"", u"\"FIX, ME\"",
                                     u"a\\\\b", u"back\\slash", u"@@x", u"@Invalid()", u"zwei\nZeilen", u"cr\r",
                                     u"tab\t", u"\U0001F600", u"", u"x=y", u";kommentar", u"[Abschnitt]",
                                     std::u16string(u"nul\0x", 5)};
    for (const auto& v : values) {
        set(u"ToDoSuchwort", v);
        EXPECT_EQ(get(u"ToDoSuchwort"), v) << utf8(v);
    }
    set(u"ToDoSuchwort", u"FIX, ME");
    set(u"Leer", u"  x  ");
    // All the writes to one key above leave a single line for it, and the new key goes behind the
    // entry already there.
    EXPECT_EQ(readAll(path), file({{"ToDoSuchwort", "FIX, ME"}, {"Leer", "  x  "}}));
}

TEST_F(Registry, LinesItDoesNotUseAreKeptByteForByte) {
    const std::string kept = "; Kommentar\n\x01\x02 M\xFCll ohne Gleichheitszeichen\r\n[Fremd]\nSchl\xFCssel = \"roh\", 1\n"
                             "[HKEY_CURRENT_USER]\n" + std::string(kKeyPrefix) + "CaseSensitiv = 0 ; bleibt\n"
                             "abgeschnitt";
    writeAll(path, kept);
    set(u"ToDoSuchwort", u"ToDo:");
    const std::string after = readAll(path);
    // The new entry belongs directly behind the section's last entry and ahead of the final line,
    // which has no newline. rfind('\n') + 1 cuts the input just before "abgeschnitt", so the
    // fragment ends up last again and still unterminated.
    EXPECT_EQ(after, kept.substr(0, kept.rfind('\n') + 1) + std::string(kKeyPrefix) + "ToDoSuchwort=ToDo:\n" +
                         "abgeschnitt")
        << after;
    EXPECT_EQ(get(u"CaseSensitiv"), u" 0 ; bleibt");
    set(u"CaseSensitiv", u"1");
    // The blank typed before '=' survives as part of the kept line, while " 0 ; bleibt" goes as a
    // whole, since all of it counted as the value.
    EXPECT_NE(readAll(path).find(std::string(kKeyPrefix) + "CaseSensitiv =1\n"), std::string::npos) << readAll(path);
    EXPECT_NE(readAll(path).find("\x01\x02 M\xFCll ohne Gleichheitszeichen\r\n"), std::string::npos);
}

TEST_F(Registry, RegistrationsAreRemovedWithoutTouchingOtherLines) {
    platform::RegistryFile registry(text::pathText(path));
    // The registry object already exists at this point, yet the note has to survive its writes.
    // The content must therefore be taken from disk when a call is made, not when the object is
    // constructed.
    writeAll(path, "; meine Notiz\n");
    // The first part of the path becomes the section, the rest the key: Classes/C.d with
    // InprocServer32 ends up as Software\Classes\C.d\InprocServer32 under [HKEY_CURRENT_USER].
    registry.write(u"HKEY_CURRENT_USER/Software/Classes/A.b", u"InprocServer32", u"/x/a.so");
    registry.write(u"HKEY_CURRENT_USER/Software/Classes/C.d", u"InprocServer32", u"/x/c.so");
    EXPECT_EQ(registry.childGroups(u"HKEY_CURRENT_USER/Software/Classes"), (std::vector<std::u16string>{u"A.b", u"C.d"}));
    registry.removeGroup(u"HKEY_CURRENT_USER/Software/Classes/A.b");
    EXPECT_EQ(registry.childGroups(u"HKEY_CURRENT_USER/Software/Classes"), std::vector<std::u16string>{u"C.d"});
    // Removing the group takes out its line alone. The blank line after the note came with the
    // section when that was appended, and it stays.
    EXPECT_EQ(readAll(path), "; meine Notiz\n\n[HKEY_CURRENT_USER]\nSoftware\\Classes\\C.d\\InprocServer32=/x/c.so\n");
}

TEST_F(Registry, ASymlinkToAFileIsWrittenThrough) {
    fs::create_directories(folder / "echt");
    writeAll(folder / "echt" / "registry.ini", file({{"CaseSensitiv", "0"}}));
    // The target is relative, so it resolves from the folder of the link. Replacing the path
    // itself would turn the link into a file and leave the one in "echt" at its old content.
    fs::create_symlink("echt/registry.ini", path);
    set(u"ToDoSuchwort", u"FIXME");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
    EXPECT_EQ(readAll(folder / "echt" / "registry.ini"), file({{"CaseSensitiv", "0"}, {"ToDoSuchwort", "FIXME"}}));
    EXPECT_EQ(get(u"ToDoSuchwort"), u"FIXME");
}

// Nothing that is not a regular file is read (a FIFO would block) or replaced.
TEST_F(Registry, AnythingButARegularFileIsRefusedWithoutBlocking) {
    const auto fifo = [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
    const auto link = [&] { fs::create_symlink("/dev/null", path); };
    const auto directory = [&] { fs::create_directory(path); };
    for (const auto& make : {std::function<void()>(fifo), std::function<void()>(link), std::function<void()>(directory)}) {
        // Removing a symlink deletes the link and not its target, so the /dev/null round can be
        // cleared like the others.
        fs::remove_all(path);
        make();
        // symlink_status does not follow links. For the /dev/null round it reports the link
        // itself, so a link replaced by a regular file would be noticed below.
        const fs::file_type before = fs::symlink_status(path).type();
        const auto start = std::chrono::steady_clock::now();
        // Reading and writing answer differently: a path that cannot be read counts as an absent
        // value, while the write has to throw.
        EXPECT_EQ(get(u"ToDoSuchwort"), std::nullopt);
        try {
            set(u"ToDoSuchwort", u"ToDo:");
            ADD_FAILURE() << "written";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), 75);
            EXPECT_EQ(e.description(), u"Fehler beim Zugriff auf Pfad/Datei: „" + text::pathText(path) +
                                           u"“ ist keine reguläre Datei");
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(fs::symlink_status(path).type(), before);
        EXPECT_EQ(leftovers(), std::vector<fs::path>{});
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(Registry, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind) {
    const std::string old = file({{"ToDoSuchwort", "alt"}});
    writeAll(path, old);
    // A file size limit stands in for a full disk: writes beyond it fail.
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ is ignored before the limit drops, because its default action ends the process;
    // ignored, the oversized write returns an error that the store can report. The present limit
    // is saved since it holds for the whole process and the last write of the test needs it back.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Lowering just the soft limit lets the process raise it again without privileges. Sixteen
    // bytes beyond the old size are far too few for a value of 1000 characters.
    small.rlim_cur = old.size() + 16;
    ::setrlimit(RLIMIT_FSIZE, &small);
    try {
        set(u"ToDoSuchwort", std::u16string(1000, u'x'));
        ADD_FAILURE() << "written";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 61);
        EXPECT_EQ(e.description(), u"Datenträger voll: „" + text::pathText(path) + u"“");
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The old bytes survive only if the file is not truncated or overwritten before the new
    // content is complete.
    EXPECT_EQ(readAll(path), old);
    EXPECT_TRUE(leftovers().empty());
    set(u"ToDoSuchwort", u"neu");
    EXPECT_EQ(get(u"ToDoSuchwort"), u"neu");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(Registry, AReplacedFileKeepsItsPermissions) {
    writeAll(path, file({}));
    // Mode 0600 differs from the 0644 a new file gets under a common umask such as 022, so a
    // replacement that kept its default mode would be noticed.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    set(u"ToDoSuchwort", u"x");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
