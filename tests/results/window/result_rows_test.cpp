/*
 * Checks how rows get from the document into the view. An added row counts in rows() at once but
 * is placed in sorted order only later: at the next turn of the event loop, at the end of a run,
 * or when the rows are read in order. The selection has to follow its row through this, and
 * placing rows together keeps large runs fast.
 */
#include "window_fixture.h"

#include "text_codec.h"

#include <QItemSelectionModel>

#include <chrono>

namespace {

class ResultRows : public WindowTest {
protected:
    QTableView* view() { return child<QTableView>("lvwErgebnis"); }
    int shownRows() { return view()->model()->rowCount(); }
    // Procedure and line are the same for each row, so the tests steer the order through the
    // module name alone.
    void add(std::u16string modul, std::u16string todo) {
        std::u16string proc = u"P";
        std::int32_t zeile = 1;
        document->ErgebnisAnzeigeAddIn(modul, proc, todo, zeile);
    }
    QString selectedToDo() {
        const QModelIndexList selected = view()->selectionModel()->selectedRows(2);
        return selected.size() == 1 ? selected[0].data().toString() : QString();
    }
};

TEST_F(ResultRows, AddedOutsideARunTheyShowAtTheNextTurnOfTheEventLoopInOrder) {
    add(u"C", u"c");
    add(u"A", u"a");
    add(u"B", u"b");
    EXPECT_EQ(document->rows().size(), 3u);
    EXPECT_EQ(shownRows(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownRows(), 3);
    EXPECT_EQ(column(0), (std::vector<QString>{"A", "B", "C"}));
}

TEST_F(ResultRows, TheSelectionStaysOnItsRowWhenRowsArePlacedBeforeIt) {
    add(u"M", u"gewählt");
    add(u"Z", u"z");
    QCoreApplication::processEvents();
    view()->selectRow(0);
    ASSERT_EQ(selectedToDo(), QStringLiteral("gewählt"));
    // A and B sort before M and N after it, so the selected row moves from 0 to 2.
    add(u"A", u"a");
    add(u"N", u"n");
    add(u"B", u"b");
    QCoreApplication::processEvents();
    EXPECT_EQ(column(0), (std::vector<QString>{"A", "B", "M", "N", "Z"}));
    EXPECT_EQ(selectedToDo(), QStringLiteral("gewählt"));
    EXPECT_EQ(view()->selectionModel()->selectedRows().at(0).row(), 2);
}

TEST_F(ResultRows, ADoubleClickInAYieldOpensTheSelectedRowWhileOthersWait) {
    module(u"B", 1, 7);
    module(u"A", 1, 3);  // scanned after B, sorts before it
    module(u"C", 1, 1);
    fake.onDoEvents = [&] {
        if (fake.doEventsCount == 1) {
            ASSERT_EQ(document->rows().row(0).cells[0], u"B");  // reading in order places the rows
            view()->selectRow(0);
        } else if (fake.doEventsCount == 2) {
            document->lvwErgebnis_DblClick();  // A's row waits and would stand at 0
        }
    };
    click(1);
    EXPECT_TRUE(fake.messages.empty());
    auto pane = vbe->ActiveCodePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->CodeModule()->Parent()->Name(), u"B");
    std::int32_t sl = 0, sc = 0, el = 0, ec = 0;
    pane->GetSelection(sl, sc, el, ec);
    EXPECT_EQ(sl, 7);
    EXPECT_EQ(column(0), (std::vector<QString>{"A", "B", "C"}));
    EXPECT_EQ(selectedToDo(), QStringLiteral("B a"));
}

TEST_F(ResultRows, ARunOverComponentsWhoseNamesSortAgainstTheirOrderTakesLinearTime) {
    // 100 components, 100,000 hits: placing each row on arrival took over a minute.
    for (int i = 99; i >= 0; --i) {
        // The names arrive from M199 down to M100, so each new block of 1000 rows belongs before
        // all the earlier ones, the worst order for inserting on arrival.
        std::u16string name = u"M";
        name += text::decimal(100 + i);
        module(std::move(name), 1000);
    }
    const auto started = std::chrono::steady_clock::now();
    click(1);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(panel("Hinweis"), QStringLiteral("100000 ToDos in 100 Objekten gefunden."));
    EXPECT_EQ(shownRows(), 100000);
    EXPECT_EQ(view()->model()->index(0, 0).data().toString(), QStringLiteral("M100"));
    EXPECT_EQ(view()->model()->index(99999, 0).data().toString(), QStringLiteral("M199"));
    EXPECT_LT(took, std::chrono::seconds(20));
}

}  // namespace
