/*
 * Sends mouse and key events to the shown result list and checks the order of the rows and the
 * code pane that opens. The tests fill modules through the fixture, run a refresh and then click
 * headings or rows, so row numbers refer to the list as it is sorted at that moment. Opening a row
 * is judged by the editor model's active code pane and its selection, and failures by the messages
 * the fake platform collects.
 */
#include "window_fixture.h"

#include <QHeaderView>

namespace {

// Clicks are aimed by pixel position, so the window gets a fixed size and must be on screen before
// a test starts.
class Navigation : public WindowTest {
protected:
    QTableView* view() { return child<QTableView>("lvwErgebnis"); }
    void clickHeading(int column) {
        QHeaderView* header = view()->horizontalHeader();
        // The middle of the section keeps clear of its edges, where a press would take hold of the
        // column width instead of sorting.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    // A single click goes first, as in a real double-click, and makes the row current. The row
    // must lie in the visible part of the list, since the position comes from its visual
    // rectangle.
    void doubleClickRow(int row) {
        const QRect rect = view()->visualRect(view()->model()->index(row, 0));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void SetUp() override {
        WindowTest::SetUp();
        document->resize(600, 300);
        document->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(document.get()));
    }
};

TEST_F(Navigation, HeadingClicksSortByCellText) {
    std::vector<std::u16string> lines(100, u"x = 1");
    lines[8] = u"' ToDo: neun";
    lines[9] = u"' ToDo: zehn";
    lines[99] = u"' ToDo: hundert";
    project->addComponent(u"B", vbide::vbext_ComponentType::vbext_ct_StdModule, vbide::LineBuffer(lines));
    module(u"A", 1);
    click(1);
    EXPECT_EQ(column(0), (std::vector<QString>{"A", "B", "B", "B"}));
    // The list starts ascending by column 0, A before B although B was added first, so the first
    // click there already turns the order round.
    clickHeading(0);
    EXPECT_EQ(column(0), (std::vector<QString>{"B", "B", "B", "A"}));
    clickHeading(0);
    EXPECT_EQ(column(0), (std::vector<QString>{"A", "B", "B", "B"}));
    clickHeading(3);
    EXPECT_EQ(column(3), (std::vector<QString>{"1", "10", "100", "9"}));
    clickHeading(3);
    EXPECT_EQ(column(3), (std::vector<QString>{"9", "100", "10", "1"}));
    // Two clicks leave column 2 descending; the click on column 1 must then start ascending and
    // not take over that direction.
    clickHeading(2);
    clickHeading(2);
    clickHeading(1);
    EXPECT_EQ(document->rows().sortColumn(), 1);
    EXPECT_TRUE(document->rows().ascending());
    EXPECT_EQ(view()->horizontalHeader()->sortIndicatorSection(), 1);
}

TEST_F(Navigation, RowsArrivingDuringARunArePlacedByTheChosenOrder) {
    module(u"A", 2);
    module(u"B", 1);
    // Column 0 is ascending from the start, so one click makes it descending. B is found last and
    // still has to appear above the two rows of A.
    clickHeading(0);  // Modul descending, before the run
    click(1);
    EXPECT_EQ(column(0), (std::vector<QString>{"B", "A", "A"}));
}

TEST_F(Navigation, DoubleClickOpensTheCodeAtTheLine) {
    module(u"Modul1", 1, 42);
    click(1);
    doubleClickRow(0);
    EXPECT_TRUE(fake.messages.empty()) << (fake.messages.empty() ? "" : std::string(fake.messages[0].text.begin(), fake.messages[0].text.end()));
    auto pane = vbe->ActiveCodePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->CodeModule()->Parent()->Name(), u"Modul1");
    std::int32_t sl = 0, sc = 0, el = 0, ec = 0;
    pane->GetSelection(sl, sc, el, ec);
    EXPECT_EQ(std::make_tuple(sl, sc, el, ec), std::make_tuple(42, 1, 42, 1));
}

TEST_F(Navigation, EnterOnASelectedRowOpensTheCodeAsADoubleClickDoes) {
    module(u"Modul1", 1, 42);
    module(u"Modul2", 1, 7);
    click(1);
    // With no active pane to begin with, a pane seen later can only come from the key press.
    vbe->setActiveCodePane(nullptr);
    QTest::keyClick(view(), Qt::Key_Return);  // no row selected yet
    EXPECT_EQ(vbe->ActiveCodePane(), nullptr);
    struct Case {
        int row;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char16_t* component;
        std::int32_t line;
    };
    // Return and the keypad's Enter are different keys in Qt, so both are tried, on different
    // rows.
    const Case cases[] = {
        {1, Qt::Key_Return, Qt::NoModifier, u"Modul2", 7},
        {0, Qt::Key_Enter, Qt::KeypadModifier, u"Modul1", 42},
    };
    for (const auto& c : cases) {
        const QRect rect = view()->visualRect(view()->model()->index(c.row, 0));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, rect.center());
        vbe->setActiveCodePane(nullptr);
        QTest::keyClick(view(), c.key, c.modifiers);
        auto pane = vbe->ActiveCodePane();
        ASSERT_NE(pane, nullptr) << c.row;
        EXPECT_EQ(pane->CodeModule()->Parent()->Name(), c.component);
        std::int32_t sl = 0, sc = 0, el = 0, ec = 0;
        pane->GetSelection(sl, sc, el, ec);
        EXPECT_EQ(std::make_tuple(sl, sc, el, ec), std::make_tuple(c.line, 1, c.line, 1));
    }
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Navigation, DoubleClickLooksUpTheProjectActiveNow) {
    module(u"Modul1", 1, 5);
    click(1);
    auto other = std::make_shared<vbide::MemoryVBProject>(u"Anderes", u"");
    vbe->addProject(other);
    auto twin = other->addComponent(u"Modul1", vbide::vbext_ComponentType::vbext_ct_StdModule,
                                    vbide::LineBuffer(std::vector<std::u16string>(9, u"")));
    doubleClickRow(0);
    EXPECT_EQ(vbe->ActiveCodePane(), twin->CodeModule()->CodePane());
}

TEST_F(Navigation, DoubleClickFailures) {
    // A missing message gives a placeholder, so the comparison fails with a readable text instead
    // of reading past the end.
    auto reportOf = [&](std::size_t i) {
        return i < fake.messages.size() ? fake.messages[i].text : std::u16string(u"<none>");
    };
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));  // empty list
    EXPECT_EQ(reportOf(0), u"Ein Fehler ist aufgetreten: \r\nBenutzerdokument docAddIn\r\n"
                           u"Prozedur: lvwErgebnis_DblClick\r\nFehler-Nr.: 91\r\n"
                           u"Objektvariable oder With-Blockvariable nicht festgelegt");

    module(u"Modul1", 1, 3);
    click(1);
    auto module1 = project->components()[0];
    module1->CodeModule()->DeleteLines(1, 2);  // the module got shorter since the run
    doubleClickRow(0);
    EXPECT_NE(reportOf(1).find(u"Fehler-Nr.: 5"), std::u16string::npos);
    EXPECT_EQ(vbe->ActiveCodePane(), module1->CodeModule()->CodePane());  // shown before the failure

    vbe->setActiveProject(std::make_shared<vbide::MemoryVBProject>(u"Leer", u""));
    vbe->setActiveCodePane(nullptr);
    doubleClickRow(0);
    // The line break belongs to the pattern: without it, error 91 would match as well.
    EXPECT_NE(reportOf(2).find(u"Fehler-Nr.: 9\r\n"), std::u16string::npos);
    EXPECT_EQ(vbe->ActiveCodePane(), nullptr);
}

}  // namespace
