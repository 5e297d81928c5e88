/*
 * Checks the result list's layout in pixels: column widths, the room left for the bars at the
 * bottom, and the direction of the sort arrow. Sizes are worked out in twips, 15 to the pixel, and
 * compared with what the widgets report. The arrow has no property that tells how it looks, so it
 * is found by comparing two renderings of the heading.
 */
#include "drawn.h"
#include "window_fixture.h"

#include <QHeaderView>
#include <QScrollBar>

#include <optional>

namespace {

class ListLayout : public WindowTest {
protected:
    QTableView* list() { return child<QTableView>("lvwErgebnis"); }
    QHeaderView* header() { return list()->horizontalHeader(); }
};

TEST_F(ListLayout, ColumnsAreDrawnAtTheirSharesLeavingTheStripFree) {
    // The shares add up to 0.99. At 4785 twips, 319 pixels, the columns round to 64, 64, 172 and
    // 16, together 316, which leaves 3 pixels over.
    const std::array<double, 4> shares{0.2, 0.2, 0.54, 0.05};
    for (int i = 0; i < 3; ++i) module(u"M" + letter(u'1', i), 1);
    click(1);
    for (int widthTwips : {4785, 6000, 15000}) {
        document->resize(widthTwips / 15, 200);
        QCoreApplication::processEvents();
        int drawnWidth = 0;
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(header()->sectionSize(c), static_cast<int>(std::lround(widthTwips * shares[c] / 15)))
                << widthTwips << " column " << c;
            drawnWidth += header()->sectionSize(c);
        }
        EXPECT_EQ(header()->length(), drawnWidth);
        EXPECT_GE(list()->viewport()->width() - drawnWidth, 1) << widthTwips;  // the strip at the right
        EXPECT_FALSE(list()->horizontalScrollBar()->isVisible()) << widthTwips;
    }
}

TEST_F(ListLayout, TheListEndsAboveTheBarAtTheBottomAndItsLastRowShows) {
    module(u"Modul1", 60);
    int listBottomDuringTheRun = 0, progressTop = 0;
    // The progress bar is shown only while the run lasts, so both positions have to be taken
    // inside a yield.
    fake.onDoEvents = [&] {
        listBottomDuringTheRun = list()->geometry().bottom();
        progressTop = child<QProgressBar>("pbFortschritt")->geometry().top();
    };
    click(1);
    EXPECT_LT(listBottomDuringTheRun, progressTop);
    auto* status = child<QStatusBar>("sbStatus");
    ASSERT_TRUE(status->isVisible());
    EXPECT_LT(list()->geometry().bottom(), status->geometry().top());
    // For a window 200 pixels high this is 3000 - 700 = 2300 twips.
    EXPECT_EQ(document->geometryTwips().listHeight, document->height() * 15.0 - 700);

    QCoreApplication::processEvents();
    list()->scrollToBottom();
    const QModelIndex last = list()->model()->index(59, 2);
    const QRect lastRow = list()->visualRect(last);
    EXPECT_TRUE(list()->viewport()->rect().contains(lastRow));
    EXPECT_LT(list()->viewport()->mapTo(document.get(), lastRow.bottomLeft()).y(), status->geometry().top());
    EXPECT_TRUE(list()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(list()->horizontalScrollBar()->isVisible());
}

// An arrow drawn in the heading: true when it points up (its rows widen downwards).
std::optional<bool> arrowPointsUp(QHeaderView& header, int section) {
    const QRect rect(header.sectionViewportPosition(section), 0, header.sectionSize(section), header.height());
    const QImage with = drawn::grab(*header.viewport(), rect);
    // Hiding the indicator leaves the arrow's pixels as the only difference between the two grabs.
    // It is switched on again so that the header can be measured once more.
    header.setSortIndicatorShown(false);
    const QImage without = drawn::grab(*header.viewport(), rect);
    header.setSortIndicatorShown(true);
    const auto arrow = drawn::changed(with, without);
    const QRect box = drawn::box(arrow);
    // Fewer than three rows, or a first and last row of equal width, show no direction. Row counts
    // of 1, 3, 5 would mean up.
    if (box.height() < 3) return std::nullopt;
    const auto rows = drawn::rowCounts(arrow, box);
    if (rows.front() == rows.back()) return std::nullopt;
    return rows.front() < rows.back();
}

TEST_F(ListLayout, TheSortArrowPointsUpForAnAscendingSort) {
    document->resize(600, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(arrowPointsUp(*header(), 0), std::optional<bool>(true));  // Modul, ascending
    document->lvwErgebnis_ColumnClick(1);
    EXPECT_EQ(arrowPointsUp(*header(), 0), std::optional<bool>(false));
    // Columns are counted from 1 here but from 0 in the header, so 3 is section 2. A newly chosen
    // column starts ascending, while choosing the current one again reverses it.
    document->lvwErgebnis_ColumnClick(3);
    EXPECT_EQ(arrowPointsUp(*header(), 2), std::optional<bool>(true));
}

}  // namespace
