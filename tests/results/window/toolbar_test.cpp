/*
 * Checks the toolbar by what is drawn, by where its buttons lie and by which keys reach it.
 * Captions, icons and underlines are isolated by drawing a button twice with one part changed and
 * comparing the pixels, so no stored pictures are needed. The docking and access key tests put the
 * document into a small editor window, because room and keyboard focus depend on its surroundings.
 */
#include "drawn.h"
#include "window_fixture.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// 3, 5 and 7 are left out because they are separators.
constexpr int kButtons[] = {1, 2, 4, 6, 8, 9};

// The document docked in an editor window beside a code pane; it leaves
// the dock again before the editor goes, since the test owns it.
class DockedDocument {
public:
    DockedDocument(QWidget* document, Qt::DockWidgetArea area) : document_(document) {
        editor.setCentralWidget(codePane);
        dock->setWidget(document);
        editor.addDockWidget(area, dock);
        editor.resize(1000, 700);
        editor.show();
        editor.activateWindow();
    }
    // The document became a child of the dock, and Qt deletes children with their parent. It is
    // taken out here because the editor is destroyed right after this body, while the fixture's
    // shared pointer still owns the document.
    ~DockedDocument() {
        dock->setWidget(nullptr);
        document_->setParent(nullptr);
    }
    // Must stay the first member: the code pane and the dock are created with it as parent, and it
    // deletes them.
    QMainWindow editor;
    QPlainTextEdit* codePane = new QPlainTextEdit(&editor);
    QDockWidget* dock = new QDockWidget(QStringLiteral("KX VBA-Zettelwart"), &editor);

private:
    QWidget* document_;
};

class Toolbar : public WindowTest {
protected:
    QToolBar* toolbar() { return child<QToolBar>("symToolbar"); }
    QToolButton* buttonWidget(int index) {
        return qobject_cast<QToolButton*>(toolbar()->widgetForAction(document->button(index)));
    }
    // The button as drawn with another caption or icon for a moment.
    QImage drawnWith(int index, const QString& caption, const QIcon* icon = nullptr) {
        // Swaps caption and icon, draws the button's area of the document and puts both back, so
        // successive drawings differ only in what the caller asked for.
        QAction* action = document->button(index);
        const QString keptCaption = action->iconText();
        const QIcon keptIcon = action->icon();
        action->setIconText(caption);
        if (icon != nullptr) action->setIcon(*icon);
        QToolButton* widget = buttonWidget(index);
        const QImage image = drawn::grab(*document, QRect(widget->mapTo(document.get(), QPoint()), widget->size()));
        action->setIconText(keptCaption);
        action->setIcon(keptIcon);
        return image;
    }
    QImage withCaption(int index, const QString& caption) { return drawnWith(index, caption); }
    bool extensionShown() {
        // The name Qt gives the button it shows when a toolbar has no room for all its actions.
        auto* extension = toolbar()->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        return extension != nullptr && extension->isVisible();
    }
};

TEST_F(Toolbar, EveryButtonIs1005By570TwipsWithItsWholeCaptionAndTheAccessKeyUnderlined) {
    QFont captions = QApplication::font();
    // Captions are expected at 85 percent of the application's font size, for example 8.5 points
    // for 10.
    captions.setPointSizeF(captions.pointSizeF() * 0.85);
    EXPECT_EQ(toolbar()->height(), 38);
    for (int index : kButtons) {
        QToolButton* widget = buttonWidget(index);
        ASSERT_NE(widget, nullptr) << index;
        // At 15 twips to the pixel, 1005 by 570 twips are 67 by 38 pixels.
        EXPECT_EQ(widget->geometry(), QRect(widget->x(), 0, 67, 38)) << index;
        const QString caption = document->button(index)->iconText();
        const QString plain = QString(caption).remove(u'&');
        const std::string name = plain.toStdString();
        // Background and icon are the same in both drawings, so what differs from the single space
        // is the caption's ink.
        const QImage blank = withCaption(index, QStringLiteral(" "));
        const auto ink = drawn::changed(withCaption(index, caption), blank);
        const QRect box = drawn::box(ink);
        const QRect expected = drawn::textInk(captions, caption);
        EXPECT_NEAR(box.height(), expected.height(), 1) << name;
        EXPECT_NEAR(box.width(), expected.width(), 1) << name;
        EXPECT_GE(box.top(), 18) << name;  // under the 16-pixel icon

        // A transparent icon of the same size leaves the caption where it is, so only the icon's
        // own pixels differ.
        QPixmap nothing(16, 16);
        nothing.fill(Qt::transparent);
        const QIcon noPicture(nothing);
        const QRect icon = drawn::box(drawn::changed(withCaption(index, caption), drawnWith(index, caption, &noPicture)));
        EXPECT_GE(icon.top(), 1) << name;
        EXPECT_LT(icon.bottom(), box.top()) << name;
        EXPECT_GE(icon.width(), 12) << name;
        EXPECT_LE(icon.width(), 16) << name;
        EXPECT_LE(icon.height(), 16) << name;

        // Under the access key's letter the caption has one row more than the
        // same caption without an access key: the underline, about as wide as the letter.
        const int letterWidth = QFontMetrics(captions).horizontalAdvance(plain.left(1));
        // The access key is the first letter of each caption, so the strip below it starts at the
        // left edge of the ink.
        const QRect letter(box.left(), box.top(), letterWidth, box.height());
        const auto withKey = drawn::rowCounts(ink, letter);
        const auto withoutKey = drawn::rowCounts(drawn::changed(withCaption(index, plain), blank), letter);
        // The last row with any ink, or -1 if there is none.
        auto lowest = [](const std::vector<int>& rows) {
            int last = -1;
            for (int r = 0; r < static_cast<int>(rows.size()); ++r)
                if (rows[r] > 0) last = r;
            return last;
        };
        // Also guards the next line: a value greater than one that is at least -1 is a valid
        // index.
        ASSERT_GT(lowest(withKey), lowest(withoutKey)) << name;
        EXPECT_GE(withKey[lowest(withKey)], letterWidth - 2) << name;
    }
}

TEST_F(Toolbar, TheWindowFirstDocksWideEnoughForAllSixButtons) {
    EXPECT_FALSE(extensionShown());  // the document on its own, at its first size
    DockedDocument docked(document.get(), Qt::LeftDockWidgetArea);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&docked.editor));
    EXPECT_FALSE(extensionShown());
    for (int index : kButtons) {
        QToolButton* widget = buttonWidget(index);
        EXPECT_TRUE(widget->isVisible()) << index;
        // The right edge is measured in the document's coordinates, since a button can count as
        // visible and still be cut off.
        EXPECT_LE(widget->mapTo(document.get(), QPoint(widget->width(), 0)).x(), document->width()) << index;
    }
}

TEST_F(Toolbar, AccessKeysWorkOnlyWhileTheFocusIsInTheWindow) {
    DockedDocument docked(document.get(), Qt::BottomDockWidgetArea);
    // A widget gets the keyboard focus only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&docked.editor));
    QWidget* codePane = docked.codePane;
    module(u"Modul1", 1);
    auto* list = child<QTableView>("lvwErgebnis");
    struct Case {
        QWidget* focus;
        Qt::Key key;
        bool runs;
        std::size_t messages;
    };
    // The order matters: messages add up over the cases, and the export warns only while the list
    // is empty, so it comes before the refresh that fills it.
    const Case cases[] = {
        {codePane, Qt::Key_R, false, 0},
        {codePane, Qt::Key_E, false, 0},
        {list, Qt::Key_E, false, 1},  // the export's warning about the empty list
        {list, Qt::Key_R, true, 1},
    };
    for (const auto& c : cases) {
        c.focus->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.focus->hasFocus(); })) << c.key;
        // The refresh shows itself by its yields, so the count before the key press is the
        // measure.
        const int yields = fake.doEventsCount;
        QTest::keyClick(c.focus, c.key, Qt::AltModifier);
        EXPECT_EQ(fake.doEventsCount > yields, c.runs) << c.key;
        EXPECT_EQ(fake.messages.size(), c.messages) << c.key;
    }
    EXPECT_EQ(document->rows().size(), 1u);
}

}  // namespace
