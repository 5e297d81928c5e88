/*
 * Runs the export command against fake files, save dialogs and messages, and checks the proposed
 * name, the bytes written and the errors reported. A test fills the list with click(1), may queue
 * the dialog's answer, and then calls exportNow; with no answer queued the dialog counts as
 * cancelled. The project's own file has to exist among the fake files, or the export ends with an
 * error before the dialog is reached.
 */
#include "window_fixture.h"

#include "common_dialogs.h"
#include "text_codec.h"

namespace {

class Export : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Only the presence of this path matters, not its empty content: a project path that is
        // not found leads to error 53, as FailuresAreReported shows.
        fake.fileServices.files[u"/Projekte/Kunden.mdb"] = "";
    }
    void exportNow() { click(4); }
};

TEST_F(Export, EmptyListOnlyWarns) {
    exportNow();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, u"Es sind keine ToDos vorhanden.");
    EXPECT_EQ(fake.messages[0].title, u"Export nicht möglich!");
    EXPECT_EQ(fake.messages[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_TRUE(fake.commonDialogs.saveRecords.empty());
}

TEST_F(Export, DialogProposesTheProjectsFolderAndNameAndCancelWritesNothing) {
    module(u"Modul1", 1);
    click(1);
    exportNow();
    ASSERT_EQ(fake.commonDialogs.saveRecords.size(), 1u);
    const auto& record = fake.commonDialogs.saveRecords[0];
    EXPECT_EQ(record.lpstrInitialDir, std::u16string(u"/Projekte/") + u'\0');
    // The name has 15 characters, so 16 takes in the null that ends it; the rest of the buffer is
    // not compared.
    EXPECT_EQ(record.lpstrFile.substr(0, 16), u"ToDos in Kunden" + std::u16string(1, u'\0'));
    // The explicit length keeps the embedded nulls: 12 + 1 for the label, 5 for the pattern and 3
    // at the end make 21. Without it the string would stop at the first null.
    EXPECT_EQ(record.lpstrFilter, std::u16string(u"Text-Dateien\0*.txt\0\0\0", 21));
    EXPECT_EQ(record.Flags, 0x806);
    // The one file is the project's own from SetUp, so the cancelled export has added none.
    EXPECT_EQ(fake.fileServices.files.size(), 1u);
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Export, WritesTheRowsInTheListsOrderReplacingTheFile) {
    std::vector<std::u16string> lines(12, u"");
    lines[1] = u"' ToDo: zwei";
    lines[9] = u"' ToDo: zehn";
    lines[11] = u"' ToDo: Prüfung ergänzen";
    project->addComponent(u"Modul1", vbide::vbext_ComponentType::vbext_ct_StdModule, vbide::LineBuffer(lines));
    click(1);
    // Sorting by the fourth column compares the line numbers as text, which gives 10, 12, 2; the
    // file has to follow that order.
    document->lvwErgebnis_ColumnClick(4);
    fake.fileServices.files[u"/Projekte/ToDos.txt"] = "alter Inhalt, der ersetzt wird";
    fake.commonDialogs.fileAnswers.push_back(std::u16string(u"/Projekte/ToDos.txt") + u'\0');
    exportNow();
    // Umlauts are expected as single bytes, 0xFC and 0xE4. The literal is split after \xFC because
    // the f that follows would be read as a further hex digit.
    EXPECT_EQ(fake.fileServices.files[u"/Projekte/ToDos.txt"],
              "Modul: Modul1\r\n    Prozedur: Deklaration (Zeile 10)\r\n        ToDo: zehn\r\n\r\n"
              "Modul: Modul1\r\n    Prozedur: Deklaration (Zeile 12)\r\n        ToDo: Pr\xFC" "fung erg\xE4nzen\r\n\r\n"
              "Modul: Modul1\r\n    Prozedur: Deklaration (Zeile 2)\r\n        ToDo: zwei\r\n\r\n");
}

TEST_F(Export, FailuresAreReported) {
    module(u"Modul1", 2);
    click(1);
    struct Case {
        std::u16string projectFile;
        std::int32_t number;
    };
    const Case cases[] = {{u"", 53}, {u"/Projekte/weg.mdb", 53}};
    for (const auto& c : cases) {
        fake.messages.clear();
        auto p = std::make_shared<vbide::MemoryVBProject>(u"P", c.projectFile);
        // Adding a project also makes it the active one, while the list keeps the rows of Modul1,
        // so the export gets past the check for an empty list.
        vbe->addProject(p);
        exportNow();
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_NE(fake.messages[0].text.find(u"Prozedur: ExportToDos\r\nFehler-Nr.: " + text::decimal(c.number)),
                  std::u16string::npos);
    }
    EXPECT_TRUE(fake.commonDialogs.saveRecords.empty());
    vbe->setActiveProject(project);
    fake.messages.clear();
    // The first entry takes four lines including its blank one, and the second entry's Modul line
    // is the fifth. The sixth then fails with error 61, and the five lines before it stay in the
    // file.
    fake.fileServices.failLine = {6, 61};
    fake.commonDialogs.fileAnswers.push_back(std::u16string(u"/Projekte/voll.txt") + u'\0');
    exportNow();
    EXPECT_EQ(fake.fileServices.files[u"/Projekte/voll.txt"],
              "Modul: Modul1\r\n    Prozedur: Deklaration (Zeile 1)\r\n        ToDo: Modul1 a\r\n\r\nModul: Modul1\r\n");
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_NE(fake.messages[0].text.find(u"Fehler-Nr.: 61"), std::u16string::npos);
}

TEST_F(Export, TheProposedNameDropsTheExtensionAtTheLastDot) {
    module(u"Modul1", 1);
    click(1);
    struct Case {
        std::u16string projectFile;
        std::u16string proposed;
    };
    // Only the last extension goes: Bericht.2024.doc keeps its .2024. A dot in the folder, as in
    // /Pro.jekte/Kunden, must not cut the path.
    const Case cases[] = {
        {u"/Projekte/Kunden.mdb", u"ToDos in Kunden"},
        {u"/Projekte/Kunden.accdb", u"ToDos in Kunden"},
        {u"/Projekte/stdVBA-fullBuild.xlsm", u"ToDos in stdVBA-fullBuild"},
        {u"/Projekte/Bericht.2024.doc", u"ToDos in Bericht.2024"},
        {u"/Projekte/a.b", u"ToDos in a"},
        {u"/Pro.jekte/Kunden", u"ToDos in Kunden"},
    };
    for (const auto& c : cases) {
        fake.fileServices.files[c.projectFile] = "";
        vbe->addProject(std::make_shared<vbide::MemoryVBProject>(u"P", c.projectFile));
        fake.commonDialogs.saveRecords.clear();
        exportNow();
        ASSERT_EQ(fake.commonDialogs.saveRecords.size(), 1u);
        const std::u16string& file = fake.commonDialogs.saveRecords[0].lpstrFile;
        EXPECT_EQ(file.substr(0, file.find(u'\0')), c.proposed);
    }
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Export, FolderProjectsProposeTheFoldersName) {
    // The path is entered as a directory and not as a file, so no extension is looked for and the
    // folder's name is proposed whole.
    fake.fileServices.directories.insert(u"/Projekte/Beispielprojekt");
    auto p = std::make_shared<vbide::MemoryVBProject>(u"Beispielprojekt", u"/Projekte/Beispielprojekt");
    vbe->addProject(p);
    p->addComponent(u"M", vbide::vbext_ComponentType::vbext_ct_StdModule, vbide::LineBuffer({u"' ToDo: x"}));
    click(1);
    exportNow();
    ASSERT_EQ(fake.commonDialogs.saveRecords.size(), 1u);
    EXPECT_EQ(fake.commonDialogs.saveRecords[0].lpstrFile.substr(0, 25), u"ToDos in Beispielprojekt" + std::u16string(1, u'\0'));
}

}  // namespace
