/*
 * Drives the real Qt help viewer through QtShellServices, with the built help file, and checks
 * what a reader would see. Tests get a viewer from open(), reach its parts by object name, act
 * through clicks, keys or emitted link signals, and then compare the browser's source and the
 * visible text. The viewer is a single top-level window without an owner, so the fixture has to
 * delete it after each test. Several tests wait for the window to become active, because focus and
 * key handling depend on it; they need a display where windows can be activated.
 */
#include "fake_platform.h"
#include "qt_shell_services.h"
#include "window_handles.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace {

// The path comes from the build as a macro, so the tests read the help file that was built along
// with them.
QString helpFile() { return QStringLiteral(ZW_HELP_FILE); }

class HelpViewerTest : public testing::Test {
protected:
    // Viewers have no parent that would delete them, and one left over would be reused by the next
    // test. Hidden ones are collected too. The QPointers turn null if deleting one window takes
    // another along, so nothing is deleted twice. This body runs before the members go, so the
    // shell and the fake still exist.
    ~HelpViewerTest() override {
        QList<QPointer<QWidget>> viewers;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QStringLiteral("helpViewer")) viewers.append(window);
        }
        qDeleteAll(viewers);
    }
    // Goes the way the program does: HtmlHelpA with owner 0 returns a window handle, which is
    // mapped back to its widget. Without an argument it opens the built help file.
    QWidget* open(const QString& file = helpFile()) {
        return platform::windowForHandle(shell.HtmlHelpA(0, file.toStdU16String(), platform::HH_DISPLAY_TOPIC, 0));
    }
    // Counts visible viewers only, so one that is closed but not yet deleted doesn't count.
    static int viewerCount() {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QStringLiteral("helpViewer") && window->isVisible()) ++count;
        }
        return count;
    }
    // Looks a part up by type and object name, and throws with the name when there is none, so a
    // renamed part fails the test instead of crashing it.
    template <typename T>
    static T& part(QWidget* viewer, const char* name) {
        T* found = viewer->findChild<T*>(QString::fromLatin1(name));
        if (found == nullptr) throw std::runtime_error(name);
        return *found;
    }
    static QTextBrowser& browser(QWidget* viewer) { return part<QTextBrowser>(viewer, "helpBrowser"); }
    // Joins path and fragment into one string for comparing, such as /fenster.html#statusleiste;
    // without a fragment there is no trailing #.
    static QString shown(QWidget* viewer) {
        const QUrl source = browser(viewer).source();
        return source.path() + (source.hasFragment() ? u'#' + source.fragment() : QString());
    }
    // The toolbar button of an action, as drawn.
    static QToolButton& tool(QWidget* viewer, const char* action) {
        auto& toolbar = part<QToolBar>(viewer, "helpToolbar");
        return *qobject_cast<QToolButton*>(toolbar.widgetForAction(&part<QAction>(viewer, action)));
    }
    static void click(QWidget& widget) { QTest::mouseClick(&widget, Qt::LeftButton); }
    // Typed key by key, letters beyond ASCII too.
    static void type(QWidget& widget, const QString& text) {
        // The character travels as the event's text, so a letter like ü needs no key code. One
        // event per character lets the filter react to each step of the growing word.
        for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Whether a line of text of the page lies inside the browser's visible area.
    static bool lineIsVisible(QWidget* viewer, const QString& text) {
        QTextBrowser& view = browser(viewer);
        for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
            if (block.text() != text) continue;
            const QRectF area = view.document()->documentLayout()->blockBoundingRect(block);
            // Block positions count from the top of the document, so the scroll offset is taken
            // off. A block at 900, 20 high, in a view scrolled to 850 stands at 50 and ends at 70,
            // which is visible in a viewport of 400. The whole block has to fit, and the first
            // block with this exact text decides.
            const int top = static_cast<int>(area.top()) - view.verticalScrollBar()->value();
            return top >= 0 && top + static_cast<int>(area.height()) <= view.viewport()->height();
        }
        return false;
    }
    // An item that isn't laid out, for instance under a collapsed parent, has an empty rectangle
    // and must not pass as visible.
    static bool drawnInside(const QRect& rect, const QWidget& viewport) {
        return viewport.rect().contains(rect) && !rect.isEmpty();
    }
    // Every entry of the list shown whole: no scroll bar across.
    static bool showsWholeEntries(const QAbstractItemView& list) {
        return !list.horizontalScrollBar()->isVisible() && list.horizontalScrollBar()->maximum() == 0;
    }

    platform::FakePlatform fake;
    platform::PlatformScope scope{fake};
    platform::QtShellServices shell;
};

TEST_F(HelpViewerTest, OpensTheBuiltFileAtItsDefaultTopicInAWindowWithoutOwner) {
    QWidget* viewer = open();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isWindow());
    EXPECT_EQ(viewer->parentWidget(), nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("KX VBA-Zettelwart Hilfe"));
    EXPECT_EQ(browser(viewer).source().path(), QStringLiteral("/index.html"));
    EXPECT_EQ(browser(viewer).documentTitle(), QStringLiteral("KX VBA-Zettelwart"));
    EXPECT_TRUE(lineIsVisible(viewer, QStringLiteral("KX VBA-Zettelwart")));
}

TEST_F(HelpViewerTest, FollowsLinksInsideTheFile) {
    QWidget* viewer = open();
    for (const char* topic : {"optionen.html", "export.html", "fenster.html"}) {
        // Emitting the signal stands in for a click on the link, so the test needn't find the link
        // on the page. The relative address has to come out as a path inside the help file.
        emit browser(viewer).anchorClicked(QUrl(QString::fromLatin1(topic)));
        EXPECT_EQ(browser(viewer).source().path(), QStringLiteral("/") + QString::fromLatin1(topic));
    }
    emit browser(viewer).anchorClicked(QUrl(QStringLiteral("optionen.html")));
    EXPECT_TRUE(lineIsVisible(viewer, QStringLiteral("Suchwort für ToDos")));
}

TEST_F(HelpViewerTest, TwoCallsBringOneWindowToTheFrontInTheMiddleOfTheScreen) {
    // A QPointer turns null if the viewer is deleted, so the comparison below can't succeed by a
    // new window getting the old address.
    QPointer<QWidget> first = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(first));
    emit browser(first).anchorClicked(QUrl(QStringLiteral("export.html")));

    // Another window takes the activation first; otherwise the second call could pass without
    // bringing anything to the front.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    QWidget* second = open();
    EXPECT_EQ(second, first.data());
    EXPECT_EQ(viewerCount(), 1);
    EXPECT_TRUE(QTest::qWaitForWindowActive(second));
    // The same file again: its default topic, and Back leads to where the reader was.
    EXPECT_EQ(shown(second), QStringLiteral("/index.html"));
    click(tool(second, "helpBack"));
    EXPECT_EQ(shown(second), QStringLiteral("/export.html"));

    const QRect screen = second->screen()->availableGeometry();
    const QRect frame = second->frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height();
    // Each axis may be off by one from rounding, which makes 2 in the sum of both distances.
    EXPECT_LE((frame.center() - screen.center()).manhattanLength(), 2);
    EXPECT_GE(frame.width(), screen.width() / 2);
}

// Runs both shortcuts from three focus places, six viewers in all, because a text field, a tree or
// a browser could take the key for itself.
TEST_F(HelpViewerTest, EscapeAndCtrlWCloseTheViewer) {
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Escape, Qt::NoModifier}, std::pair{Qt::Key_W, Qt::ControlModifier}}) {
        for (const char* focus : {"helpBrowser", "helpContents", "helpIndexFilter"}) {
            QPointer<QWidget> viewer = open();
            ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
            // The filter sits on the second tab, and a widget on a hidden page can't take the
            // focus.
            if (QString::fromLatin1(focus) == QStringLiteral("helpIndexFilter")) {
                part<QTabWidget>(viewer, "helpTabs").setCurrentIndex(1);
            }
            QWidget& target = part<QWidget>(viewer, focus);
            target.setFocus();
            QTest::keyClick(&target, key, modifiers);
            // The viewer may already be deleted here, so the pointer is tested before it is used.
            // The deletion may also come later from the event loop, which the next line waits for.
            EXPECT_FALSE(viewer && viewer->isVisible()) << key << " in " << focus;
            QTRY_VERIFY(viewer.isNull());
        }
    }
    // After all that closing, a further call must still produce a working viewer.
    EXPECT_TRUE(open()->isVisible());
    EXPECT_EQ(viewerCount(), 1);
}

TEST_F(HelpViewerTest, BackAndForwardWalkTheVisitedTopics) {
    QWidget* viewer = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    QToolButton& back = tool(viewer, "helpBack");
    QToolButton& forward = tool(viewer, "helpForward");
    EXPECT_EQ(back.text(), QStringLiteral("Zurück"));
    EXPECT_EQ(forward.text(), QStringLiteral("Vorwärts"));
    EXPECT_FALSE(back.isEnabled());
    EXPECT_FALSE(forward.isEnabled());

    // The history is now index, fenster, optionen. Back leads to fenster and Alt+Left to index,
    // where Back goes grey; Forward and Alt+Right retrace the way to optionen, where Forward goes
    // grey.
    emit browser(viewer).anchorClicked(QUrl(QStringLiteral("fenster.html")));
    emit browser(viewer).anchorClicked(QUrl(QStringLiteral("optionen.html")));
    click(back);
    EXPECT_EQ(shown(viewer), QStringLiteral("/fenster.html"));
    EXPECT_TRUE(forward.isEnabled());
    QTest::keyClick(&browser(viewer), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(shown(viewer), QStringLiteral("/index.html"));
    EXPECT_FALSE(back.isEnabled());
    click(forward);
    EXPECT_EQ(shown(viewer), QStringLiteral("/fenster.html"));
    QTest::keyClick(&browser(viewer), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(shown(viewer), QStringLiteral("/optionen.html"));
    EXPECT_FALSE(forward.isEnabled());
    click(tool(viewer, "helpHome"));
    EXPECT_EQ(shown(viewer), QStringLiteral("/index.html"));
}

TEST_F(HelpViewerTest, ContentsEntriesOpenTheirPages) {
    QWidget* viewer = open();
    auto& contents = part<QTreeWidget>(viewer, "helpContents");
    ASSERT_TRUE(contents.isVisible());
    QStringList books;
    for (int i = 0; i < contents.topLevelItemCount(); ++i) books << contents.topLevelItem(i)->text(0);
    EXPECT_EQ(books, (QStringList{"Übersicht", "Das Fenster und seine Symbolleiste", "Die Optionen",
                                  "Das Exportformat"}));
    // The default topic belongs to the first book, so its entry is marked without a click.
    EXPECT_EQ(contents.currentItem(), contents.topLevelItem(0));
    // Sub-entries are indented and may be the widest, so they are opened before the width is
    // checked; the event loop then gets to lay them out.
    contents.expandAll();
    QApplication::processEvents();
    EXPECT_TRUE(showsWholeEntries(contents));

    // Both numbers count from 0: {1, 2} is the third sub-entry of the second book.
    struct Case {
        int book;
        int entry;  // -1: the book itself
        const char* topic;
        const char* heading;
    };
    for (const Case& c : {Case{1, -1, "/fenster.html", "Das Fenster und seine Symbolleiste"},
                          Case{1, 2, "/fenster.html#statusleiste", "Fortschritt und Statusleiste"},
                          Case{3, 1, "/export.html#format", "Der Inhalt der Datei"},
                          Case{0, 2, "/index.html#hilfe", "Diese Hilfe"}}) {
        QTreeWidgetItem* item = contents.topLevelItem(c.book);
        if (c.entry >= 0) {
            item->setExpanded(true);
            item = item->child(c.entry);
        }
        const QRect drawn = contents.visualItemRect(item);
        // A click outside the viewport would hit nothing, so the test stops here if the entry
        // isn't in sight.
        ASSERT_TRUE(drawnInside(drawn, *contents.viewport())) << c.topic;
        // Item views receive mouse events on their viewport, and visualItemRect is in its
        // coordinates.
        QTest::mouseClick(contents.viewport(), Qt::LeftButton, {}, drawn.center());
        EXPECT_EQ(shown(viewer), QString::fromUtf8(c.topic));
        EXPECT_TRUE(lineIsVisible(viewer, QString::fromUtf8(c.heading))) << c.heading;
    }
    // Following a link marks the page's entry.
    emit browser(viewer).anchorClicked(QUrl(QStringLiteral("optionen.html")));
    EXPECT_EQ(contents.currentItem()->text(0), QStringLiteral("Die Optionen"));
}

TEST_F(HelpViewerTest, IndexEntriesOpenTheirPages) {
    QWidget* viewer = open();
    auto& tabs = part<QTabWidget>(viewer, "helpTabs");
    EXPECT_EQ(tabs.tabText(1), QStringLiteral("In&dex"));
    tabs.setCurrentIndex(1);
    auto& filter = part<QLineEdit>(viewer, "helpIndexFilter");
    auto& index = part<QTreeWidget>(viewer, "helpIndex");
    QApplication::processEvents();
    EXPECT_TRUE(showsWholeEntries(index));
    struct Case {
        const char* typed;
        const char* keyword;
        const char* topic;
        const char* heading;
    };
    // The typed text is the start of a keyword, in either case: fort leads to Fortschrittsbalken
    // and über to Übernehmen. Return in the filter opens the marked entry without moving the focus
    // to the list.
    for (const Case& c : {Case{"fort", "Fortschrittsbalken", "/fenster.html#statusleiste", "Fortschritt und Statusleiste"},
                          Case{"Win", "Windows-1252", "/export.html#format", "Der Inhalt der Datei"},
                          Case{"über", "Übernehmen", "/optionen.html#schaltflaechen", "Die Schaltflächen"},
                          Case{"Case", "Case sensitiv", "/optionen.html", "Die Optionen"}}) {
        // Without clearing, the new letters would be added to the previous word and match nothing.
        filter.clear();
        type(filter, QString::fromUtf8(c.typed));
        ASSERT_NE(index.currentItem(), nullptr) << c.typed;
        EXPECT_EQ(index.currentItem()->text(0), QString::fromUtf8(c.keyword));
        EXPECT_TRUE(drawnInside(index.visualItemRect(index.currentItem()), *index.viewport())) << c.keyword;
        QTest::keyClick(&filter, Qt::Key_Return);
        EXPECT_EQ(shown(viewer), QString::fromUtf8(c.topic));
        EXPECT_TRUE(lineIsVisible(viewer, QString::fromUtf8(c.heading))) << c.heading;
    }
    // A keyword's sub-entry, opened with the button.
    QTreeWidgetItem* exportEntry = index.findItems(QStringLiteral("Export"), Qt::MatchExactly).value(0);
    // value(0) gives null when no entry is called Export, so this check has to come before the
    // children are read.
    ASSERT_NE(exportEntry, nullptr);
    ASSERT_EQ(exportEntry->childCount(), 2);
    // Only the selection is set here; the page must not be expected to change until the button is
    // clicked.
    index.setCurrentItem(exportEntry->child(0));
    EXPECT_EQ(exportEntry->child(0)->text(0), QStringLiteral("Dateiname"));
    click(part<QPushButton>(viewer, "helpIndexShow"));
    EXPECT_EQ(shown(viewer), QStringLiteral("/export.html#dateiname"));
}

TEST_F(HelpViewerTest, TheSearchFindsPagesByTheWordsOnThem) {
    QWidget* viewer = open();
    part<QTabWidget>(viewer, "helpTabs").setCurrentIndex(2);
    auto& text = part<QLineEdit>(viewer, "helpSearchText");
    auto& results = part<QListWidget>(viewer, "helpSearchResults");
    auto& status = part<QLabel>(viewer, "helpSearchStatus");
    struct Case {
        const char* query;
        QStringList titles;
        const char* status;
    };
    const QString window = QStringLiteral("Das Fenster und seine Symbolleiste");
    // Covers case (suchwort ÜBERNEHMEN), several words, a trailing star, and the status text for
    // one, several and no pages. The titles are compared as lists, so their order counts as well.
    for (const Case& c : {Case{"überlauf", {"KX VBA-Zettelwart"}, "1 Thema gefunden."},
                          Case{"Windows-1252", {"Das Exportformat"}, "1 Thema gefunden."},
                          Case{"Fortschrittsbalken", {window}, "1 Thema gefunden."},
                          Case{"suchwort ÜBERNEHMEN", {"Die Optionen"}, "1 Thema gefunden."},
                          Case{"Refresh", {"KX VBA-Zettelwart", window, "Die Optionen"}, "3 Themen gefunden."},
                          Case{"Fortschritt", {window}, "1 Thema gefunden."},
                          Case{"Komponente*", {window, "Das Exportformat"}, "2 Themen gefunden."},
                          Case{"Quetzalcoatl", {}, "Keine Themen gefunden."}}) {
        text.setText(QString::fromUtf8(c.query));
        QTest::keyClick(&text, Qt::Key_Return);
        QStringList found;
        // Each result has to be drawn in full, which also means the list must be tall enough for
        // three of them.
        for (int i = 0; i < results.count(); ++i) {
            found << results.item(i)->text();
            EXPECT_TRUE(drawnInside(results.visualItemRect(results.item(i)), *results.viewport()))
                << results.visualItemRect(results.item(i)).y() << " in " << results.viewport()->height();
        }
        EXPECT_EQ(found, c.titles) << c.query;
        EXPECT_TRUE(showsWholeEntries(results)) << c.query;
        EXPECT_EQ(status.text(), QString::fromUtf8(c.status));
        EXPECT_TRUE(status.isVisible());
    }

    text.setText(QStringLiteral("windows-1252"));
    // This time the buttons do the work instead of Return. The test selects no result itself, so
    // the search has to leave one selected for the second button to open.
    click(part<QPushButton>(viewer, "helpSearchList"));
    click(part<QPushButton>(viewer, "helpSearchShow"));
    EXPECT_EQ(shown(viewer), QStringLiteral("/export.html"));
    QTextBrowser& page = browser(viewer);
    // Only the first part of windows-1252 is selected, so the hyphen separates words. Lower-casing
    // leaves the page's own spelling open, and the cursor check proves that the page was scrolled
    // to the match.
    EXPECT_EQ(page.textCursor().selectedText().toLower(), QStringLiteral("windows"));
    EXPECT_TRUE(page.viewport()->rect().contains(page.cursorRect()));
}

TEST_F(HelpViewerTest, AMissingOrBrokenFileIsShownByTheViewerOnly) {
    QTemporaryDir dir;
    QFile broken(dir.filePath(QStringLiteral("kaputt.chm")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    // Starting with a good file fills the contents tree, so the loop can show that a failing file
    // empties it and reuses the same window.
    open();
    for (const QString& file : {dir.filePath(QStringLiteral("fehlt.chm")), broken.fileName()}) {
        QWidget* viewer = open(file);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(browser(viewer).toPlainText(),
                  QStringLiteral("Die Hilfedatei „%1“ kann nicht angezeigt werden.").arg(file));
        EXPECT_EQ(part<QTreeWidget>(viewer, "helpContents").topLevelItemCount(), 0);
        EXPECT_EQ(viewerCount(), 1);
    }
    EXPECT_EQ(shown(open()), QStringLiteral("/index.html"));
    // A file that appears after a failed call is shown by the next one.
    const QString late = dir.filePath(QStringLiteral("spaeter.chm"));
    // This call fails because the file doesn't exist yet. Once it has been copied there, the same
    // path has to be read again, so a failure must not be remembered.
    open(late);
    ASSERT_TRUE(QFile::copy(helpFile(), late));
    EXPECT_EQ(shown(open(late)), QStringLiteral("/index.html"));
    // The failures appear as text in the viewer's page, never as a message on the platform.
    EXPECT_TRUE(fake.messages.empty());
}

}  // namespace
