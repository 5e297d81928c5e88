// Projects read again: on a change on disk (after a short settling time)
// and through "Datei" → "Neu laden".

#include "code_pane_view.h"
#include "editor_fixture.h"
#include "project_watcher.h"
#include "text_codec.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// A module file in the editor's export layout.
void writeModule(const fs::path& file, const std::string& name, const std::vector<std::string>& code) {
    std::ofstream out(file, std::ios::binary);
    out << "Attribute VB_Name = \"" << name << "\"\r\n";
    for (const auto& line : code) out << line << "\r\n";
}

class ProjectReloadTest : public EditorTest {
protected:
    // The base SetUp must come first, as it makes the editor that opens the folder here. Each test
    // starts with Eins (four code lines) and Zwei (two) already loaded and watched.
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        fs::create_directory(root);
        writeModule(root / "Eins.bas", "Eins", {"Option Explicit", "' ToDo: alt", "Sub A()", "End Sub"});
        writeModule(root / "Zwei.bas", "Zwei", {"Sub B()", "End Sub"});
        ASSERT_TRUE(editor->openProject(root));
        project = std::dynamic_pointer_cast<vbide::MemoryVBProject>(editor->vbe()->ActiveVBProject());
        ASSERT_NE(project, nullptr);
    }
    // Searches the project afresh at each call and gives null for a missing name, which lets tests
    // wait for a component to appear or vanish.
    std::shared_ptr<vbide::MemoryVBComponent> component(std::u16string_view name) const {
        for (const auto& c : project->components()) {
            if (c->Name() == name) return c;
        }
        return nullptr;
    }
    // The component must exist, as the result of the search is used unchecked. Lines are joined by
    // \r\n, with none after the last.
    std::u16string linesOf(std::u16string_view name) const {
        auto module = component(name)->CodeModule();
        return module->Lines(1, module->CountOfLines());
    }
    // Waits for the watcher well past its settling time.
    static bool settlesTo(const std::function<bool()>& done) {
        // qWaitFor keeps the event loop running and returns as soon as the condition holds, so the
        // generous limit costs time only when a test fails.
        return QTest::qWaitFor(done, 20 * editor::ProjectWatcher::kSettleMilliseconds + 5000);
    }
    // A fixed wait for checks that nothing more happens, where there is no condition to wait for.
    static void settle() { QTest::qWait(4 * editor::ProjectWatcher::kSettleMilliseconds); }
    // The ampersand marks the menu's shortcut letter and is part of the text compared. Null when
    // the menu has no such entry.
    QAction* reloadEntry() const {
        for (QAction* action : editor->menuBar()->findChild<QMenu*>("menuDatei")->actions()) {
            if (action->text() == "Neu &laden") return action;
        }
        return nullptr;
    }

    QTemporaryDir dir;
    // Built from dir, so it has to stay declared after it: members are initialised in the order of
    // their declaration.
    const fs::path root = fs::path(dir.path().toStdString()) / "Projekt";
    std::shared_ptr<vbide::MemoryVBProject> project;
};

TEST_F(ProjectReloadTest, AModuleChangedOnDiskIsReadAgainAndItsOpenPaneShowsIt) {
    const auto eins = component(u"Eins");
    eins->CodeModule()->CodePane()->Show();
    editor::CodePaneView* view = editor->codeView(eins->memoryModule().get());
    ASSERT_NE(view, nullptr);

    writeModule(root / "Eins.bas", "Eins", {"Option Explicit", "", "' ToDo: neu", "Sub A()", "End Sub"});
    // The file had four code lines before and has five now, so the count alone tells that the new
    // text was read.
    ASSERT_TRUE(settlesTo([&] { return eins->CodeModule()->CountOfLines() == 5; }));
    EXPECT_EQ(linesOf(u"Eins"), u"Option Explicit\r\n\r\n' ToDo: neu\r\nSub A()\r\nEnd Sub");
    // The same component and pane, showing the new lines; what a scan reads is the new text.
    EXPECT_EQ(component(u"Eins"), eins);
    EXPECT_EQ(editor->codeView(eins->memoryModule().get()), view);
    EXPECT_EQ(view->toPlainText(), "Option Explicit\n\n' ToDo: neu\nSub A()\nEnd Sub");
    std::int32_t line = 0, column = 0, endLine = -1, endColumn = -1;
    EXPECT_TRUE(eins->CodeModule()->Find(u"ToDo: neu", line, column, endLine, endColumn, false, true, false));
    EXPECT_EQ(line, 3);
    EXPECT_EQ(eins->CodeModule()->ProcOfLine(3, *std::make_unique<vbide::vbext_ProcKind>()), u"A");
    EXPECT_EQ(eins->origin().hidden.fileLine(3), 4);
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(ProjectReloadTest, ASaveByRenameIsSeenAndTheNewFileStaysWatchedInAFolderAndAsASingleFile) {
    // Lies beside the project folder, not in it, so the folder's project does not cover it and the
    // file needs a watch of its own.
    const fs::path single = fs::path(dir.path().toStdString()) / "Einzeln.bas";
    writeModule(single, "Einzeln", {"' alt"});
    ASSERT_TRUE(editor->openProject(single));
    const auto singleProject = std::dynamic_pointer_cast<vbide::MemoryVBProject>(editor->vbe()->ActiveVBProject());
    const auto firstLineOf = [](const std::shared_ptr<vbide::MemoryVBComponent>& c) {
        return c->CodeModule()->Lines(1, 1);
    };
    const std::vector<std::pair<fs::path, std::shared_ptr<vbide::MemoryVBComponent>>> cases{
        {root / "Eins.bas", component(u"Eins")}, {single, singleProject->components().front()}};
    for (const auto& [file, saved] : cases) {
        const std::string name = text::toUtf8(saved->Name());
        fs::path written = file;
        written += ".neu";
        writeModule(written, name, {"' umbenannt"});
        // The rename puts a different file under the watched path. The write after it shows that
        // the watch follows the path and does not stay with the replaced file.
        fs::rename(written, file);
        EXPECT_TRUE(settlesTo([&, saved = saved] { return firstLineOf(saved) == u"' umbenannt"; })) << name;
        writeModule(file, name, {"' danach"});
        EXPECT_TRUE(settlesTo([&, saved = saved] { return firstLineOf(saved) == u"' danach"; })) << name;
    }
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(ProjectReloadTest, AFileThatFailsToLoadIsOneLineAndTheOldModuleStaysUntilItIsMended) {
    const std::u16string before = linesOf(u"Eins");
    {
        // The enclosing block closes the stream, so the whole file is written before the wait
        // starts.
        std::ofstream out(root / "Eins.bas", std::ios::binary);
        out << "Attribute VB_Name = \"Eins\"\r\n' ToDo";
        // Written on its own because streaming a string literal stops at its first zero byte.
        out.put('\0');
        out << "kaputt\r\n";
    }
    ASSERT_TRUE(settlesTo([&] { return !fake.messages.empty(); }));
    // Leaves time for a second report of the same failure, which the count below would show.
    settle();
    ASSERT_EQ(fake.messages.size(), 1U);
    const std::u16string& text = fake.messages[0].text;
    EXPECT_EQ(fake.messages[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(text.find(u'\n'), std::u16string::npos);
    EXPECT_NE(text.find(text::pathText(root / "Eins.bas")), std::u16string::npos) << text::toUtf8(text);
    EXPECT_EQ(linesOf(u"Eins"), before);

    writeModule(root / "Eins.bas", "Eins", {"' ToDo: heil"});
    ASSERT_TRUE(settlesTo([&] { return linesOf(u"Eins") == u"' ToDo: heil"; }));
    EXPECT_EQ(fake.messages.size(), 1U);
}

TEST_F(ProjectReloadTest, FilesAddedOrRemovedInTheFolderAddOrRemoveTheirComponents) {
    // This reference keeps the component alive after the project drops it, so its module can still
    // be used to ask for the view.
    const auto zwei = component(u"Zwei");
    zwei->CodeModule()->CodePane()->Show();
    fs::create_directory(root / "Klassen");
    writeModule(root / "Klassen" / "Drei.bas", "Drei", {"' ToDo: drei"});
    fs::remove(root / "Zwei.bas");
    ASSERT_TRUE(settlesTo([&] { return component(u"Drei") != nullptr && component(u"Zwei") == nullptr; }));
    EXPECT_EQ(editor->codeView(zwei->memoryModule().get()), nullptr);
    // Zwei's pane was the only one open, so no other can take its place.
    EXPECT_EQ(editor->vbe()->ActiveCodePane(), nullptr);
    // Two at the start, plus Drei, minus Zwei.
    EXPECT_EQ(project->VBComponents()->Count(), 2);

    // A file in the new subfolder is watched as well.
    writeModule(root / "Klassen" / "Drei.bas", "Drei", {"' ToDo: drei", "' ToDo: vier"});
    ASSERT_TRUE(settlesTo([&] { return component(u"Drei")->CodeModule()->CountOfLines() == 2; }));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(ProjectReloadTest, NeuLadenReadsTheActiveProjectAgainAtOnce) {
    ASSERT_NE(reloadEntry(), nullptr);
    EXPECT_TRUE(reloadEntry()->isEnabled());
    writeModule(root / "Zwei.bas", "Zwei", {"' ToDo: sofort"});
    reloadEntry()->trigger();
    // Read before the watcher's settling time is over.
    EXPECT_EQ(linesOf(u"Zwei"), u"' ToDo: sofort");

    editor->closeActiveProject();
    EXPECT_FALSE(reloadEntry()->isEnabled());
    // A project made in the editor has no source to read again.
    auto made = std::make_shared<vbide::MemoryVBProject>(u"Neu", u"");
    editor->vbe()->addProject(made);
    EXPECT_FALSE(reloadEntry()->isEnabled());
    EXPECT_FALSE(editor->reloadProject(made));
}

TEST_F(ProjectReloadTest, AClosedProjectIsNoLongerWatched) {
    editor->closeActiveProject();
    { std::ofstream(root / "Eins.bas", std::ios::app) << std::string(1, '\0'); }
    // The zero byte just appended is what makes a load fail with a message in the test above, so a
    // project still watched would report it during this wait.
    settle();
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(editor->vbe()->projects().empty());
}

}  // namespace
