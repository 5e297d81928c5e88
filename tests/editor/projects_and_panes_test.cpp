/*
 * The tests drive a shown editor through its object model, clicks in the explorer and calls on its
 * windows, then compare the project model, the code views and the recorded messages. Projects are
 * either opened from disk or built in memory and handed to the editor. Showing a module's code
 * pane opens a view, which is looked up by the module's address and is null while no pane is open.
 * Two parameterised fixtures build on the common one: the first checks numbering and text line by
 * line, the second where code windows lie at two editor sizes.
 */
#include "code_pane_view.h"
#include "editor_fixture.h"
#include "load_error.h"
#include "project_tree_model.h"
#include "text_codec.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTreeView>

#include <fstream>

namespace {

using vbide::vbext_ComponentType;
namespace fs = std::filesystem;

// The explorer's rows, indented by their depth.
std::vector<QString> explorerRows(const QAbstractItemModel& model, const QModelIndex& parent = {}, int depth = 0) {
    // Walks the model depth first, each row before its children, with two spaces per level: a
    // component below its group below its project gets four. It reads the model and not the view,
    // so collapsed rows are listed too.
    std::vector<QString> rows;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        rows.push_back(QString(depth * 2, u' ') + index.data().toString());
        for (QString& child : explorerRows(model, index, depth + 1)) rows.push_back(std::move(child));
    }
    return rows;
}

// Null when no component has the name; the tests mostly use the result unchecked, so a renamed
// example module shows up as a crash there.
std::shared_ptr<vbide::MemoryCodeModule> moduleOf(const std::shared_ptr<vbide::MemoryVBProject>& project,
                                                  std::u16string_view name) {
    for (const auto& component : project->components()) {
        if (component->Name() == name) return component->memoryModule();
    }
    return nullptr;
}

class ProjectsTest : public EditorTest {
protected:
    std::shared_ptr<vbide::MemoryVBProject> openExample() {
        // EXPECT and not ASSERT, because GoogleTest's fatal checks work only in functions
        // returning void.
        EXPECT_TRUE(editor->openProject(exampleProject()));
        return std::dynamic_pointer_cast<vbide::MemoryVBProject>(editor->vbe()->ActiveVBProject());
    }
    // Kunde and Modul_Allgemein of the example.
    std::pair<std::shared_ptr<vbide::MemoryCodeModule>, std::shared_ptr<vbide::MemoryCodeModule>> twoModules() {
        auto example = openExample();
        return {moduleOf(example, u"Kunde"), moduleOf(example, u"Modul_Allgemein")};
    }
    // Both shown, Modul_Allgemein last.
    std::pair<std::shared_ptr<vbide::MemoryCodeModule>, std::shared_ptr<vbide::MemoryCodeModule>> showTwoPanes() {
        auto modules = twoModules();
        modules.first->CodePane()->Show();
        modules.second->CodePane()->Show();
        return modules;
    }
    // Scrolls first, since visualRect is relative to the viewport and a row out of sight would
    // give a point outside it.
    void clickRow(const QModelIndex& index) {
        QTreeView* view = editor->projectExplorer();
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    void doubleClickRow(const QModelIndex& index) {
        QTreeView* view = editor->projectExplorer();
        view->scrollTo(index);
        // A double-click is a click, then the double-click on the same spot.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    // A project of its own, with one standard module per entry.
    std::shared_ptr<vbide::MemoryVBProject> addProject(
        const std::vector<std::pair<std::u16string, std::vector<std::u16string>>>& modules) {
        // Goes straight into the object model without openProject, so there are no files behind it
        // and the lines are exactly those passed in.
        auto project = std::make_shared<vbide::MemoryVBProject>(u"Testprojekt", u"");
        for (const auto& [name, lines] : modules) {
            project->addComponent(name, vbext_ComponentType::vbext_ct_StdModule, vbide::LineBuffer(lines));
        }
        editor->vbe()->addProject(project);
        return project;
    }
};

TEST_F(ProjectsTest, OpeningTheExampleShowsItsComponentsInTheEditorsGroups) {
    openExample();
    EXPECT_EQ(explorerRows(*editor->projectModel()),
              (std::vector<QString>{"Beispielprojekt", "  Microsoft Excel Objekte", "    DieseArbeitsmappe",
                                    "  Formulare", "    frmEingabe", "  Module", "    Modul_Allgemein",
                                    "  Klassenmodule", "    Kunde"}));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(ProjectsTest, DocumentGroupIsNamedAfterTheHostOfTheProjectFile) {
    // Covers extensions in capitals, templates such as .dot and, with no file at all, the Excel
    // name as the fallback.
    const std::vector<std::pair<std::u16string, QString>> cases{
        {u"/x/Mappe.xlsm", "Microsoft Excel Objekte"},  {u"/x/Mappe.XLS", "Microsoft Excel Objekte"},
        {u"/x/Brief.docm", "Microsoft Word Objekte"},   {u"/x/Vorlage.dot", "Microsoft Word Objekte"},
        {u"/x/Folien.pptm", "Microsoft PowerPoint Objekte"}, {u"", "Microsoft Excel Objekte"}};
    for (const auto& [file, group] : cases) {
        EXPECT_EQ(editor::componentGroupName(vbext_ComponentType::vbext_ct_Document, file), group)
            << text::toUtf8(file);
    }
}

TEST_F(ProjectsTest, ActiveProjectFollowsOpeningAndSelection) {
    auto example = openExample();
    // This file also belongs to the open example folder, but under its own path it becomes a
    // second project named after the file.
    ASSERT_TRUE(editor->openProject(exampleProject() / "Modul_Allgemein.bas"));
    auto single = std::dynamic_pointer_cast<vbide::MemoryVBProject>(editor->vbe()->ActiveVBProject());
    ASSERT_EQ(editor->vbe()->projects().size(), 2U);
    EXPECT_NE(single, example);
    EXPECT_EQ(single->Name(), u"Modul_Allgemein");

    // Clicks a component, then a project row, then a group row; each must make the project above
    // it active.
    clickRow(editor->projectModel()->indexOf(example->components()[1].get()));
    EXPECT_EQ(editor->vbe()->ActiveVBProject(), example);
    clickRow(editor->projectModel()->indexOf(single.get()));
    EXPECT_EQ(editor->vbe()->ActiveVBProject(), single);
    // A group row belongs to its project as well.
    clickRow(editor->projectModel()->index(0, 0, editor->projectModel()->indexOf(example.get())));
    EXPECT_EQ(editor->vbe()->ActiveVBProject(), example);
    EXPECT_TRUE(editor->windowTitle().contains("Beispielprojekt"));
}

TEST_F(ProjectsTest, OpeningAnOpenPathAgainOnlyMakesItActive) {
    auto example = openExample();
    // Makes another project active first, so that opening the folder again has something to switch
    // back from.
    ASSERT_TRUE(editor->openProject(exampleProject() / "Kunde.cls"));
    // The same folder spelled with a dot and a trailing separator, which must be recognised as
    // already open: the count stays at two.
    ASSERT_TRUE(editor->openProject(exampleProject() / "." / ""));
    EXPECT_EQ(editor->vbe()->projects().size(), 2U);
    EXPECT_EQ(editor->vbe()->ActiveVBProject(), example);
}

TEST_F(ProjectsTest, ClosingTheActiveProjectClosesItsPanes) {
    auto example = openExample();
    // Held past the closing, so the module's address can still be used to look for a view.
    auto kunde = moduleOf(example, u"Kunde");
    kunde->CodePane()->Show();
    ASSERT_NE(editor->codeView(kunde.get()), nullptr);
    editor->closeActiveProject();
    EXPECT_TRUE(editor->vbe()->projects().empty());
    EXPECT_EQ(editor->vbe()->ActiveVBProject(), nullptr);
    EXPECT_EQ(editor->codeView(kunde.get()), nullptr);
    EXPECT_EQ(editor->vbe()->ActiveCodePane(), nullptr);
    EXPECT_EQ(editor->projectModel()->rowCount(), 0);
}

TEST_F(ProjectsTest, UnreadableProjectIsOneMessageLineAndNoProject) {
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    fs::create_directory(root / "leer");
    std::ofstream(root / "notiz.txt") << "kein Modul\n";
    std::ofstream(root / "kaputt.cls") << "VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1\n";
    // A missing path, an empty folder, a file that is no module and a class file that breaks off
    // inside its BEGIN block.
    for (const fs::path& path : {root / "fehlt", root / "leer", root / "notiz.txt", root / "kaputt.cls"}) {
        // Emptied for each path, so the count of one below applies to this path alone.
        fake.messages.clear();
        EXPECT_FALSE(editor->openProject(path)) << path;
        ASSERT_EQ(fake.messages.size(), 1U) << path;
        const auto& message = fake.messages.front();
        EXPECT_EQ(message.icon, platform::MsgIcon::Critical);
        EXPECT_EQ(message.text.find(u'\n'), std::u16string::npos);
        // rfind with position 0 matches only at the start, so the text must begin with the path
        // and a colon.
        EXPECT_EQ(message.text.rfind(text::fromUtf8(path.string()) + u": ", 0), 0U) << text::toUtf8(message.text);
    }
    EXPECT_TRUE(editor->vbe()->projects().empty());
}

TEST_F(ProjectsTest, DoubleClickOnAComponentOpensItsPaneAndMakesItActive) {
    auto example = openExample();
    auto module = moduleOf(example, u"Modul_Allgemein");
    // Relies on Modul_Allgemein being the example's third component; the checks below use the
    // module found by name.
    doubleClickRow(editor->projectModel()->indexOf(example->components()[2].get()));
    editor::CodePaneView* view = editor->codeView(module.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(editor->codeWindows()->activeSubWindow()->widget(), view);
    EXPECT_EQ(editor->vbe()->ActiveCodePane(), module->CodePane());
    EXPECT_EQ(editor->codeWindows()->activeSubWindow()->windowTitle(), "Beispielprojekt - Modul_Allgemein (Code)");
}

TEST_F(ProjectsTest, ShowBringsThePaneToTheFrontAndSetSelectionPlacesTheCaret) {
    const auto [kunde, allgemein] = showTwoPanes();
    EXPECT_EQ(editor->codeWindows()->activeSubWindow()->widget(), editor->codeView(allgemein.get()));

    kunde->CodePane()->Show();
    kunde->CodePane()->SetSelection(5, 1, 5, 1);
    editor::CodePaneView* view = editor->codeView(kunde.get());
    EXPECT_EQ(editor->codeWindows()->activeSubWindow()->widget(), view);
    EXPECT_EQ(editor->vbe()->ActiveCodePane(), kunde->CodePane());
    EXPECT_EQ(view->textCursor().blockNumber(), 4);
    EXPECT_EQ(view->textCursor().positionInBlock(), 0);
    EXPECT_FALSE(view->textCursor().hasSelection());

    // A selection inside one line: from column 3 to the column before 8.
    kunde->CodePane()->SetSelection(3, 3, 3, 8);
    // The end column is not included: columns 3 to 8 are 8 - 3 = 5 characters, starting at index
    // 2.
    EXPECT_EQ(view->textCursor().selectedText(),
              QString::fromStdU16String(kunde->Lines(3, 1).substr(2, 5)));
    // Columns past the end of a line stop at its end.
    kunde->CodePane()->SetSelection(1, 200, 1, 300);
    // Both ends are cut to the line's length, so the selection shrinks to a caret there. This
    // needs a first line shorter than 199 characters.
    EXPECT_EQ(view->textCursor().positionInBlock(), static_cast<int>(kunde->Lines(1, 1).size()));
}

TEST_F(ProjectsTest, SelectionSetBeforeThePaneIsShownAppliesWhenItOpens) {
    auto example = openExample();
    auto kunde = moduleOf(example, u"Kunde");
    kunde->CodePane()->SetSelection(7, 1, 7, 1);
    EXPECT_EQ(editor->codeView(kunde.get()), nullptr);
    kunde->CodePane()->Show();
    EXPECT_EQ(editor->codeView(kunde.get())->textCursor().blockNumber(), 6);
}

TEST_F(ProjectsTest, ClickingIntoAPaneMakesItTheActiveCodePane) {
    const auto [kunde, allgemein] = twoModules();
    kunde->CodePane()->Show();
    QMdiSubWindow* kundeWindow = editor->codeWindows()->activeSubWindow();
    // One window goes to the corner and the other 300 to the right and 200 down, which keeps the
    // upper left of Kunde's pane clear for the click.
    kundeWindow->move(0, 0);
    allgemein->CodePane()->Show();
    editor->codeWindows()->activeSubWindow()->move(300, 200);
    ASSERT_EQ(editor->vbe()->ActiveCodePane(), allgemein->CodePane());

    editor::CodePaneView* view = editor->codeView(kunde.get());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(editor->codeWindows()->activeSubWindow(), kundeWindow);
    EXPECT_EQ(editor->vbe()->ActiveCodePane(), kunde->CodePane());
}

TEST_F(ProjectsTest, ClosingTheActivePaneLeavesTheOtherOneOrNothingActive) {
    const auto [kunde, allgemein] = showTwoPanes();
    // Modul_Allgemein was shown last and is the active window, so it closes first and Kunde moves
    // up; the second close leaves nothing active.
    editor->codeWindows()->activeSubWindow()->close();
    EXPECT_EQ(editor->codeView(allgemein.get()), nullptr);
    EXPECT_EQ(editor->vbe()->ActiveCodePane(), kunde->CodePane());
    editor->codeWindows()->activeSubWindow()->close();
    EXPECT_EQ(editor->vbe()->ActiveCodePane(), nullptr);
    // Shown again, it opens anew.
    kunde->CodePane()->Show();
    EXPECT_NE(editor->codeView(kunde.get()), nullptr);
    EXPECT_EQ(editor->vbe()->ActiveCodePane(), kunde->CodePane());
}

// The name becomes part of the test's name, where GoogleTest wants letters and digits; the lines
// are the module's text, one entry per line.
struct LineCase {
    const char* name;
    std::vector<std::u16string> lines;
};

class LineNumbersTest : public ProjectsTest, public testing::WithParamInterface<LineCase> {};

TEST_P(LineNumbersTest, OneNumberPerModuleLine) {
    auto project = addProject({{u"Modul1", GetParam().lines}});
    auto module = project->components().front()->memoryModule();
    module->CodePane()->Show();
    editor::CodePaneView* view = editor->codeView(module.get());
    ASSERT_NE(view, nullptr);
    const std::int32_t count = module->CountOfLines();
    EXPECT_EQ(count, static_cast<std::int32_t>(GetParam().lines.size()));
    EXPECT_EQ(view->numberedLines(), count);
    // A QTextDocument has at least one block even without text, so a module of 0 lines is compared
    // with max(0, 1) = 1 while it still shows no number.
    EXPECT_EQ(view->document()->blockCount(), std::max(count, 1));
    for (std::int32_t line = 1; line <= count; ++line) {
        // Compared through displayLine because Qt's documents give some characters a meaning of
        // their own: U+2029 ends a block, and U+FDD0 and U+FDD1 mark frames. Taken over raw, they
        // would upset the match of one block per line.
        EXPECT_EQ(view->document()->findBlockByNumber(line - 1).text(),
                  editor::CodePaneView::displayLine(module->Lines(line, 1)))
            << line;
    }
}

// Comment lines counted from 1: numbered(2) gives "' Zeile 1" and "' Zeile 2", and 0 gives an
// empty list.
std::vector<std::u16string> numbered(int count) {
    std::vector<std::u16string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back(u"' Zeile " + text::decimal(i));
    return lines;
}

// Empty and OneEmptyLine look alike in the document, one block without text each, but must show 0
// and 1 numbers.
INSTANTIATE_TEST_SUITE_P(
    Modules, LineNumbersTest,
    testing::Values(LineCase{"Empty", {}}, LineCase{"OneEmptyLine", {u""}},
                    LineCase{"TrailingEmptyLines", {u"Option Explicit", u"", u""}},
                    LineCase{"ParagraphSeparator", {u"a\u2029b", u"c"}},
                    LineCase{"FrameMarkers", {u"\uFDD0x\uFDD1", u"y"}},
                    LineCase{"LineSeparatorStaysInItsLine", {u"a\u2028b", u"c"}},
                    LineCase{"ThousandLines", numbered(1000)}),
    [](const auto& row) { return row.param.name; });

TEST_F(ProjectsTest, ExampleModulesShowAllTheirLinesAndNoHeader) {
    auto example = openExample();
    for (const auto& component : example->components()) {
        auto module = component->memoryModule();
        module->CodePane()->Show();
        editor::CodePaneView* view = editor->codeView(module.get());
        EXPECT_EQ(view->numberedLines(), module->CountOfLines()) << text::toUtf8(component->Name());
        // Splitting an empty text still gives one part, so this holds only because each example
        // module has at least one line.
        EXPECT_EQ(view->toPlainText().split(u'\n').size(), module->CountOfLines());
        EXPECT_FALSE(view->toPlainText().contains("Attribute VB_Name"));
    }
}

TEST_F(ProjectsTest, LineNumberAreaWidensWithTheDigits) {
    // 9 lines need one digit and 10000 need five, so the two areas differ by four digit widths and
    // the fixed margins cancel out.
    auto project = addProject({{u"Kurz", numbered(9)}, {u"Lang", numbered(10000)}});
    auto shortModule = project->components()[0]->memoryModule();
    auto longModule = project->components()[1]->memoryModule();
    shortModule->CodePane()->Show();
    longModule->CodePane()->Show();
    const int digit = editor->codeView(shortModule.get())->fontMetrics().horizontalAdvance(u'9');
    EXPECT_EQ(editor->codeView(longModule.get())->lineNumberAreaWidth() -
                  editor->codeView(shortModule.get())->lineNumberAreaWidth(),
              4 * digit);
}

TEST_F(ProjectsTest, EditedLinesReachTheOpenPane) {
    auto project = addProject({{u"Modul1", {u"a", u"b"}}});
    auto module = project->components().front()->memoryModule();
    module->CodePane()->Show();
    module->InsertLines(2, u"neu\r\nzwei");
    module->DeleteLines(1, 1);
    editor::CodePaneView* view = editor->codeView(module.get());
    EXPECT_EQ(view->numberedLines(), 3);
    EXPECT_EQ(view->toPlainText(), "neu\nzwei\nb");
}

class CodeWindowPlacementTest : public ProjectsTest, public testing::WithParamInterface<QSize> {
protected:
    // As the add-in jumps: show the pane, then select in the active pane.
    void jump(const std::shared_ptr<vbide::MemoryCodeModule>& module, std::int32_t line) {
        // Show has to come first: it makes this module's pane the active one, which the next line
        // selects in. The pending events are then handled, so that geometry read afterwards is up
        // to date.
        module->CodePane()->Show();
        editor->vbe()->ActiveCodePane()->SetSelection(line, 1, line, 1);
        QApplication::processEvents();
    }
    // The active code window lies inside the area and takes most of it; the
    // caret's line is drawn inside both the pane and the area.
    void expectShownInside(const std::shared_ptr<vbide::MemoryCodeModule>& module, std::int32_t line) {
        // The module must belong to the active code window, since the window is taken from the
        // area but the view from the module.
        const std::string name = text::toUtf8(module->Parent()->Name());
        const QRect area = editor->codeWindows()->viewport()->rect();
        QMdiSubWindow* window = editor->codeWindows()->activeSubWindow();
        EXPECT_TRUE(area.contains(window->geometry())) << name << " in " << area.width() << "x" << area.height();
        // Three quarters in whole numbers: an area 801 wide asks for at least 2403 / 4 = 600.
        EXPECT_GE(window->width(), area.width() * 3 / 4) << name;
        EXPECT_GE(window->height(), area.height() * 3 / 4) << name;

        editor::CodePaneView* view = editor->codeView(module.get());
        // This rectangle is relative to the pane's own viewport. It is checked there and, mapped,
        // against the area too, because a caret visible in its pane may still lie in a part of the
        // window outside the area.
        const QRect drawn = view->cursorRect();
        EXPECT_TRUE(view->viewport()->rect().contains(drawn)) << name << " line at " << drawn.y();
        const QRect onArea(view->viewport()->mapTo(editor->codeWindows()->viewport(), drawn.topLeft()), drawn.size());
        EXPECT_TRUE(area.contains(onArea)) << name << " line at " << onArea.y();
        EXPECT_EQ(view->cursorForPosition(drawn.center()).blockNumber(), line - 1) << name;
    }
};

TEST_P(CodeWindowPlacementTest, CodeWindowsOpenInsideTheAreaAndAJumpShowsItsLine) {
    // The size is set and its events handled before a window opens, so the windows are placed in
    // the final area.
    editor->resize(GetParam());
    QApplication::processEvents();
    auto project = addProject({{u"Eins", numbered(2000)}, {u"Zwei", numbered(2000)}, {u"Drei", numbered(2000)}});
    for (const auto& component : project->components()) {
        jump(component->memoryModule(), 1230);
        expectShownInside(component->memoryModule(), 1230);
    }
}

TEST_P(CodeWindowPlacementTest, AJumpBringsAWindowMovedMostlyOutOfTheAreaBackIn) {
    editor->resize(GetParam());
    QApplication::processEvents();
    auto project = addProject({{u"Eins", numbered(2000)}});
    const auto module = project->components().front()->memoryModule();
    jump(module, 10);
    const QRect area = editor->codeWindows()->viewport()->rect();
    // With its corner at seven eighths of the area, at most an eighth of the width and of the
    // height stays in sight. The next jump must therefore move the window as well as scroll.
    editor->codeWindows()->activeSubWindow()->move(area.width() * 7 / 8, area.height() * 7 / 8);
    jump(module, 1230);
    expectShownInside(module, 1230);
}

TEST_P(CodeWindowPlacementTest, CodeWindowsShrinkWithTheAreaAndKeepTheirPlaceInIt) {
    editor->resize(GetParam());
    QApplication::processEvents();
    auto project = addProject({{u"Eins", numbered(50)}, {u"Zwei", numbered(50)}});
    const auto eins = project->components()[0]->memoryModule();
    const auto zwei = project->components()[1]->memoryModule();
    jump(eins, 1);
    jump(zwei, 1);
    // QMdiArea lists its windows in the order of their creation by default, so the first is that
    // of Eins.
    QMdiSubWindow* left = editor->codeWindows()->subWindowList()[0];
    const QRect area = editor->codeWindows()->viewport()->rect();
    // Full height but half the width, so that shrinking the editor should cut the height and leave
    // the width alone.
    left->setGeometry(0, 0, area.width() / 2, area.height());

    // 1000 x 700 becomes 750 x 525, and 640 x 420 becomes 480 x 315.
    editor->resize(GetParam() * 3 / 4);
    QApplication::processEvents();
    const QRect smaller = editor->codeWindows()->viewport()->rect();
    // Makes sure the area really shrank; if a minimum size held the editor up, the checks below
    // would prove nothing.
    ASSERT_LT(smaller.height(), area.height());
    for (QMdiSubWindow* window : editor->codeWindows()->subWindowList()) {
        EXPECT_TRUE(smaller.contains(window->geometry())) << window->windowTitle().toStdString();
    }
    // Position and width stay, since half the old width still fits into the smaller area; the
    // height follows the area.
    EXPECT_EQ(left->geometry(), QRect(0, 0, area.width() / 2, smaller.height()));
}

// The sizes name the test instances, for example 1000x700, using letters and digits only.
INSTANTIATE_TEST_SUITE_P(EditorSizes, CodeWindowPlacementTest, testing::Values(QSize(1000, 700), QSize(640, 420)),
                         [](const auto& row) { return std::to_string(row.param.width()) + "x" +
                                                      std::to_string(row.param.height()); });

}  // namespace
