/*
 * Checks the window's state apart from a run's results: its first appearance, the toolbar's texts,
 * the layout after a resize, the reset and the calls by name. Sizes are set in pixels and compared
 * in twips, 15 to the pixel, through the geometry the document keeps. Errors raised inside the
 * window arrive as messages at the fake platform, so an empty message list is part of a successful
 * layout.
 */
#include "window_fixture.h"

#include <QHeaderView>

namespace {

TEST_F(WindowTest, FreshWindow) {
    EXPECT_EQ(document->rows().size(), 0u);
    // Asked relative to the document, so the answer does not depend on whether the window itself
    // is on screen.
    EXPECT_FALSE(child<QStatusBar>("sbStatus")->isVisibleTo(document.get()));
    EXPECT_TRUE(child<QProgressBar>("pbFortschritt")->isVisibleTo(document.get()));
    EXPECT_EQ(child<QProgressBar>("pbFortschritt")->value(), 0);
    EXPECT_FALSE(document->button(2)->isEnabled());
    for (int i : {1, 4, 6, 8, 9}) EXPECT_TRUE(document->button(i)->isEnabled()) << i;
    // the options were read when the document was created
    EXPECT_EQ(Suchoptionen.ToDoSuchwort, u"ToDo:");
}

TEST_F(WindowTest, ToolbarButtons) {
    struct Button {
        int index;
        const char* key;
        const char* caption;
        const char* tooltip;
    };
    // The numbering has gaps because the separators between the groups are counted as buttons too.
    const Button buttons[] = {
        {1, "Refresh", "&Refresh", "Aktualisiert die Liste der ToDos"},
        {2, "Stop", "&Stop", "Stoppt die Aktualisierung der ToDos"},
        {4, "Export", "&Export", "Export der gefundenen Todos"},
        {6, "Optionen", "&Optionen", "Optionen einstellen"},
        {8, "Info", "&Info", "Informationen zu Tool und Autor"},
        {9, "Hilfe", "&Hilfe", "Aufruf der Dokumentation"},
    };
    for (const auto& b : buttons) {
        QAction* action = document->button(b.index);
        EXPECT_EQ(action->data().toString(), QString::fromUtf8(b.key));
        EXPECT_EQ(action->iconText(), QString::fromUtf8(b.caption));
        EXPECT_EQ(action->toolTip(), QString::fromUtf8(b.tooltip));
        const QPixmap icon = action->icon().pixmap(16, 16);
        EXPECT_EQ(icon.size(), QSize(16, 16));
        // Either form of transparency will do; without one the icon would be drawn on an opaque
        // square.
        EXPECT_TRUE(icon.hasAlphaChannel() || !icon.mask().isNull()) << b.key;
    }
    for (int separator : {3, 5, 7}) EXPECT_TRUE(document->button(separator)->isSeparator());
    EXPECT_EQ(child<QToolBar>("symToolbar")->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    auto* header = child<QTableView>("lvwErgebnis")->horizontalHeader();
    const QStringList headings{"Modul", "Prozedur", "ToDo", "Zeile"};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(header->model()->headerData(c, Qt::Horizontal).toString(), headings[c]);
    EXPECT_EQ(child<QLabel>("Hinweis")->toolTip(), QString::fromUtf8("Wieviele Hinweise gibt es in wievielen Objekten?"));
    EXPECT_EQ(child<QLabel>("Dauer")->toolTip(), QString::fromUtf8("Wie lange haben die Prüfungen gedauert."));
}

// One window size and the layout expected for it, all in twips. Widths and heights given here
// should be multiples of 15, because the test divides them as whole numbers to get pixels.
struct ResizeCase {
    int widthTwips, heightTwips;
    std::int32_t listWidth;
    double listHeight;
    std::array<double, 4> columns;
    double progressWidth, progressTop;
};

class ResizeTest : public WindowTest, public testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeTest, LaysOutInTwips) {
    const ResizeCase& c = GetParam();
    document->resize(c.widthTwips / 15, c.heightTwips / 15);
    const auto& g = document->geometryTwips();
    EXPECT_EQ(g.listWidth, c.listWidth);
    EXPECT_DOUBLE_EQ(g.listHeight, c.listHeight);
    // A tolerance, because the widths are fractions of the window width and need not come out
    // exact in floating point.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(g.columnWidths[i], c.columns[i], 1e-9) << i;
    EXPECT_DOUBLE_EQ(g.progressWidth, c.progressWidth);
    EXPECT_DOUBLE_EQ(g.progressTop, c.progressTop);
    EXPECT_EQ(g.listTop, 540);
    EXPECT_DOUBLE_EQ(g.progressLeft, 15);
    EXPECT_DOUBLE_EQ(g.progressHeight, 255);
    EXPECT_TRUE(fake.messages.empty());
    // one rounding rule at the pixel edge
    auto* view = child<QTableView>("lvwErgebnis");
    EXPECT_EQ(view->width(), c.listWidth / 15);
    // Column widths are rounded to the nearest pixel: 2583.9 twips are 172.26 pixels and give 172.
    EXPECT_EQ(view->horizontalHeader()->sectionSize(2), static_cast<int>(std::lround(c.columns[2] / 15)));
}

// In both cases the list is 700 twips lower than the window and the progress bar starts 285 above
// its lower edge: 3000 gives 2300 and 2715. The columns take 20, 20, 54 and 5 percent of the
// width, so 4785 gives 957, 957, 2583.9 and 239.25.
INSTANTIATE_TEST_SUITE_P(Cases, ResizeTest,
                         testing::Values(ResizeCase{6000, 3000, 6000, 2300, {1200, 1200, 3240, 300}, 6000, 2715},
                                         ResizeCase{4785, 2700, 4785, 2000, {957, 957, 2583.9, 239.25}, 4785, 2415}));

TEST_F(WindowTest, TooLowForTheListReportsAndKeepsColumnsAndProgressBar) {
    // Without this the minimum size could keep the window from shrinking to 40 pixels.
    document->setMinimumSize(0, 0);
    document->resize(400, 200);  // 6000 x 3000 twips
    // Leaves only the report of the second resize to be counted.
    fake.messages.clear();
    document->resize(500, 40);  // 7500 x 600 twips
    const auto& g = document->geometryTwips();
    // 600 twips less 700 would be a negative list height, which is refused. The new width was
    // already set by then, while height, columns and progress bar keep the values from the 6000 by
    // 3000 layout.
    EXPECT_EQ(g.listWidth, 7500);
    EXPECT_DOUBLE_EQ(g.listHeight, 2300);
    EXPECT_DOUBLE_EQ(g.columnWidths[0], 1200);
    EXPECT_DOUBLE_EQ(g.progressWidth, 6000);
    EXPECT_DOUBLE_EQ(g.progressTop, 2715);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, u"Ein Fehler ist aufgetreten: \r\nBenutzerdokument docAddIn\r\n"
                                     u"Prozedur: UserDocument_Resize\r\nFehler-Nr.: 380\r\nUngültiger Eigenschaftswert");
}

TEST_F(WindowTest, ResetAfterARunKeepsCountersAndStopState) {
    module(u"Modul1", 2);
    click(1);
    ASSERT_EQ(document->rows().size(), 2u);
    // The handler counts columns from 1 and sortColumn() from 0, so 3 here is 2 below. The reset
    // empties the list but keeps this order.
    document->lvwErgebnis_ColumnClick(3);
    document->OberflächeZurücksetzen();
    EXPECT_EQ(document->rows().size(), 0u);
    EXPECT_FALSE(child<QStatusBar>("sbStatus")->isVisibleTo(document.get()));
    EXPECT_TRUE(child<QProgressBar>("pbFortschritt")->isVisibleTo(document.get()));
    EXPECT_EQ(child<QProgressBar>("pbFortschritt")->value(), 0);
    // The counter still tells of the last run although its rows are gone.
    EXPECT_EQ(document->counters.lngAnzahlToDos, 2);
    EXPECT_FALSE(document->button(2)->isEnabled());
    EXPECT_EQ(document->rows().sortColumn(), 2);
}

TEST_F(WindowTest, CallsByName) {
    std::u16string modul = u"M", proc, todo = u"x";
    std::int32_t zeile = 7;
    // The arguments are passed by address, so the called method can change the caller's variables:
    // proc goes in empty and comes back as "Deklaration".
    std::array<vb::ArgRef, 4> args{&modul, &proc, &todo, &zeile};
    vb::callByName(mdl_VBAZettelwart::objAddInDoc, u"ErgebnisAnzeigeAddIn", args);
    EXPECT_EQ(proc, u"Deklaration");
    EXPECT_EQ(column(3), std::vector<QString>{"7"});
    vb::callByName(mdl_VBAZettelwart::objAddInDoc, u"OberflächeZurücksetzen");
    EXPECT_TRUE(column(0).empty());
    EXPECT_THROW(vb::callByName(mdl_VBAZettelwart::objAddInDoc, u"PrüfungenDurchführen"), vb::Error);
}

}  // namespace
