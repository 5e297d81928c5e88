/*
 * Checks what loadProject makes of folders, single module files and bad input, down to the wording
 * of its German error messages. Every test works in a folder of its own under the temp directory,
 * fills it mostly through write(), and then either inspects the components of the loaded project
 * or compares the text loadError() returns. Some tests take away access rights or lower a process
 * limit and have to restore them before they end.
 */
#include "load_error.h"
#include "project_loader.h"
#include "text_codec.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using vbide::vbext_ComponentType;

class Loader : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep parallel runs apart; the folder is still cleared first, in
        // case an earlier process with the same id left one behind.
        root = fs::temp_directory_path() /
               ("zw-loader-" + std::to_string(::getpid()) + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        // Restores the rights on root itself only. A test that locks a subfolder must unlock it
        // again, or remove_all cannot empty it.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }
    fs::path write(const fs::path& relative, const std::string& bytes) {
        const fs::path p = root / relative;
        fs::create_directories(p.parent_path());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // Only LoadError is turned into text; any other exception passes through and fails the test.
    std::string loadError(const fs::path& p) {
        try {
            vbide::loadProject(p);
        } catch (const vbide::LoadError& e) {
            return e.what();
        }
        return "<loaded>";
    }
    fs::path root;
};

// Order goes by the bytes of the path, so A/ and Dok.cls come before b.bas. The extension matches
// in any case, .txt and .frx files are left out, and a module without VB_Name takes its file's
// name. Dok.cls, which has a VB_Base line and no VERSION header, comes out as a document, not as a
// class.
TEST_F(Loader, FolderIsSearchedRecursivelyInPathOrder) {
    write("b.bas", "Attribute VB_Name = \"Zweites\"\r\nSub A()\r\nEnd Sub\r\n");
    write("A/z.CLS", "VERSION 1.0 CLASS\nBEGIN\nEND\nAttribute VB_Name = \"Klasse\"\nOption Explicit\n");
    write("A/y.frm", "VERSION 5.00\nBegin {X} Formular\nEnd\nAttribute VB_Name = \"Formular\"\n");
    write("Dok.cls", "Attribute VB_Name = \"DieseArbeitsmappe\"\nAttribute VB_Base = \"0{0}\"\n");
    write("ohne_name.bas", "Option Explicit\n");
    write("notiz.txt", "Attribute VB_Name = \"Keins\"\n");
    write("a.frx", std::string("\0\1\2", 3));

    const auto project = vbide::loadProject(root);
    std::vector<std::pair<std::u16string, vbext_ComponentType>> seen;
    for (const auto& c : project->components()) seen.emplace_back(c->Name(), c->Type());
    const std::vector<std::pair<std::u16string, vbext_ComponentType>> expected{
        {u"Formular", vbext_ComponentType::vbext_ct_MSForm},      // A/y.frm
        {u"Klasse", vbext_ComponentType::vbext_ct_ClassModule},   // A/z.CLS
        {u"DieseArbeitsmappe", vbext_ComponentType::vbext_ct_Document},
        {u"Zweites", vbext_ComponentType::vbext_ct_StdModule},
        {u"ohne_name", vbext_ComponentType::vbext_ct_StdModule},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(project->FileName(), text::fromUtf8(root.string()));
    // Index 3 is b.bas: three lines in the file, of which the Attribute line is hidden.
    EXPECT_EQ(project->components()[3]->memoryModule()->CountOfLines(), 2);
}

// One line end each of CR, LF and CRLF. All three must split, or the hidden first line would
// swallow the code after it.
TEST_F(Loader, SingleModuleFileWithLineEndsOfAllKinds) {
    const fs::path file = write("Modul1.bas", "Attribute VB_Name = \"Modul1\"\rOption Explicit\n' Tür\r\n");
    const auto project = vbide::loadProject(file);
    ASSERT_EQ(project->components().size(), 1u);
    const auto module = project->components()[0]->memoryModule();
    EXPECT_EQ(module->CountOfLines(), 2);
    EXPECT_EQ(module->Lines(2, 1), u"' T\u00c3\u00bcr");  // UTF-8 bytes without mark are Windows-1252
    EXPECT_EQ(project->FileName(), text::fromUtf8(file.string()));
    EXPECT_EQ(project->Name(), u"Modul1");
}

TEST_F(Loader, BadInputGetsOneLineNamingTheFile) {
    // The two names differ only in case, which makes them duplicates, since VBA names ignore case.
    // The message has to name both files.
    const fs::path dupA = write("dup/a.bas", "Attribute VB_Name = \"Gleich\"\n");
    const fs::path dupB = write("dup/sub/b.bas", "Attribute VB_Name = \"GLEICH\"\n");
    // The length of 10 keeps the zero byte at the end, which the bare literal would lose.
    const fs::path binary = write("bin/x.bas", std::string("Attribute\0", 10));
    const fs::path open = write("open/k.cls", "VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1\n");
    const fs::path other = write("x.txt", "hallo");
    fs::create_directories(root / "leer");

    const std::string duplicate = loadError(root / "dup");
    EXPECT_NE(duplicate.find(dupA.string()), std::string::npos) << duplicate;
    EXPECT_NE(duplicate.find(dupB.string()), std::string::npos) << duplicate;
    EXPECT_NE(duplicate.find("doppelt"), std::string::npos) << duplicate;

    struct Case {
        fs::path path;
        std::string reason;
    };
    const Case cases[] = {
        {binary, "keine Textdatei"},
        {open, "nicht abgeschlossen"},
        {other, "unbekannter Dateityp"},
        {root / "fehlt.bas", "nicht gefunden"},
        {root / "leer", "enthält keine Moduldateien"},
    };
    for (const auto& c : cases) {
        // The binary file is loaded through its folder, so the message must name the file inside
        // and not the path that was passed in.
        const std::string message = loadError(c.path.parent_path() == root / "bin" ? root / "bin" : c.path);
        EXPECT_NE(message.find(c.path.string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

TEST_F(Loader, UnreadableFileIsReported) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const fs::path file = write("geheim.bas", "Attribute VB_Name = \"G\"\n");
    fs::permissions(file, fs::perms::none);
    const std::string message = loadError(file);
    EXPECT_NE(message.find("Zugriff verweigert"), std::string::npos) << message;
}

// Opening a FIFO for reading blocks until someone opens it for writing, so the loader has to look
// at the file type first; otherwise this test would hang.
TEST_F(Loader, FifosAndOtherNonFilesAreRefusedWithoutWaiting) {
    const fs::path alone = root / "pipe.bas";
    ASSERT_EQ(::mkfifo(alone.c_str(), 0600), 0);
    write("ordner/a.bas", "Attribute VB_Name = \"A\"\n");
    const fs::path inside = root / "ordner" / "z.cls";
    ASSERT_EQ(::mkfifo(inside.c_str(), 0600), 0);
    // Each pair holds the path to load and the path the message must name. In the folder case the
    // valid a.bas does not save the load: z.cls has a module's extension and is reported, not
    // skipped.
    for (const auto& [argument, named] : {std::pair{alone, alone}, std::pair{root / "ordner", inside}}) {
        const std::string message = loadError(argument);
        EXPECT_NE(message.find(named.string() + ": ist keine Datei, sondern eine Pipe (FIFO)"), std::string::npos)
            << message;
    }
}

TEST_F(Loader, LinesLongerThanTheEditorTakesAreAnErrorNamingTheLine) {
    // One megabyte on one line, a marker every 64 bytes: refused at once,
    // where holding it cost memory with the square of the line's length.
    std::string line;
    while (line.size() < (1u << 20)) line += "' ToDo: " + std::string(56, 'x');
    const fs::path file = write("lang.bas", "Attribute VB_Name = \"L\"\r\nOption Explicit\r\n" + line + "\r\n");
    const auto start = std::chrono::steady_clock::now();
    const std::string message = loadError(file);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(message, file.string() + ": Zeile 3 ist länger als 1023 Zeichen (mehr nimmt der VBA-Editor nicht an)");
    // Exactly 1023 characters still load, here on a last line without a line end.
    write("grenze.bas", "Attribute VB_Name = \"G\"\n" + std::string(1023, 'x'));
    EXPECT_EQ(loadError(root / "grenze.bas"), "<loaded>");
    // A CR-only line end after the last LF still starts a line.
    const fs::path mixed =
        write("cr.bas", "Attribute VB_Name = \"C\"\n" + std::string(500, 'y') + "\nkurz\r" + std::string(1100, 'x'));
    EXPECT_EQ(loadError(mixed),
              mixed.string() + ": Zeile 4 ist länger als 1023 Zeichen (mehr nimmt der VBA-Editor nicht an)");
}

TEST_F(Loader, RunningOutOfMemoryIsALoadError) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's own memory does not fit under a limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer's own memory does not fit under a limit";
#endif
#endif
    const fs::path file = write("gross.bas", "Attribute VB_Name = \"G\"\r\n" + std::string(64u << 20, '\n'));
    rlimit now{};
    ::getrlimit(RLIMIT_DATA, &now);
    // Only the soft limit is lowered. With the hard one left alone, a process without privileges
    // can raise it again afterwards.
    rlimit tight = now;
    tight.rlim_cur = 48u << 20;  // less than the file: reading it must fail
    if (::setrlimit(RLIMIT_DATA, &tight) != 0) GTEST_SKIP();
    // The limit covers this call alone and is lifted before the comparison, which allocates
    // strings of its own.
    const std::string message = loadError(file);
    ::setrlimit(RLIMIT_DATA, &now);
    EXPECT_EQ(message, file.string() + ": nicht genügend Speicher zum Lesen der Datei");
}

// The bytes FE and FF are no UTF-8, so the names are read as Windows-1252, giving þ and ÿ. FE
// sorts first although it was written second.
TEST_F(Loader, FileNamesThatAreNoUtf8KeepTheirBytes) {
    write("p/\xff.bas", "Option Explicit\n");
    write("p/\xfe.bas", "Option Explicit\n");
    const auto project = vbide::loadProject(root / "p");
    ASSERT_EQ(project->components().size(), 2u);
    EXPECT_EQ(project->components()[0]->Name(), u"þ");
    EXPECT_EQ(project->components()[1]->Name(), u"ÿ");
    const fs::path single = write("single\xe9.bas", "Option Explicit\n");
    EXPECT_EQ(vbide::loadProject(single)->components()[0]->Name(), u"singleé");
    // Messages are UTF-8, so here the stray byte E9 appears as the replacement character, EF BF
    // BD, while the component name above kept it as é.
    EXPECT_EQ(loadError(root / "fehlt\xe9.bas"), (root / "fehlt").string() + "\xEF\xBF\xBD.bas: Datei oder Ordner nicht gefunden");
}

TEST_F(Loader, MessagesNameTheRealPathAndCause) {
    // The target is relative to the link's own folder, so the link points to itself.
    fs::create_symlink("schleife", root / "schleife");
    EXPECT_EQ(loadError(root / "schleife"), (root / "schleife").string() + ": Schleife aus symbolischen Verknüpfungen");
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    write("p/a.bas", "Attribute VB_Name = \"A\"\n");
    write("p/innen/b.bas", "Attribute VB_Name = \"B\"\n");
    fs::permissions(root / "p" / "innen", fs::perms::none);
    // The message names the locked subfolder, not the folder that was passed in. EXPECT rather
    // than ASSERT lets the test go on to the line that unlocks it, which TearDown relies on.
    EXPECT_EQ(loadError(root / "p"), (root / "p" / "innen").string() + ": Zugriff verweigert");
    fs::permissions(root / "p" / "innen", fs::perms::owner_all);
}

}  // namespace
