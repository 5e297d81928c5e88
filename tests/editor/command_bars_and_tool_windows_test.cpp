/*
 * Checks that command bars and tool windows made through the editor's object model appear as Qt
 * menus and docks, and that user actions travel back to the model. CommandBarsTest adds buttons to
 * a bar, compares the menu after changes and picks entries with the mouse to reach the click
 * handlers. ToolWindowsTest builds on it: it registers a document class from the fake library,
 * creates windows for it and follows dock, widget and stored placement. Ownership drives these
 * tests, since releasing the window pointer removes the dock, while the widget lives until the
 * document pointer is released.
 */
#include "code_pane_view.h"
#include "com_registry.h"
#include "command_bar_menu.h"
#include "editor_fixture.h"
#include "text_codec.h"
#include "tool_window_dock.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace {

// Serves as the dock's object name and as the last part of the registry group that stores its
// placement.
constexpr std::u16string_view kGuid = u"{12345678-9ABC-DEF0-1234-56789ABCDEF0}";

class CommandBarsTest : public EditorTest {
protected:
    // Sets caption, picture and group after the control has been added, so the menu has to follow
    // changes to a control it already shows. The cast to a button relies on the control type
    // requested in Add.
    std::shared_ptr<vbide::CommandBarControl> addButton(std::u16string_view bar, std::u16string_view caption,
                                                        bool beginGroup = false, std::int32_t faceId = 0) {
        auto control = editor->vbe()->CommandBars()->Item(bar)->Controls()->Add(
            vbide::MsoControlType::msoControlButton, {}, {}, {}, true);
        control->Caption(caption);
        auto button = std::dynamic_pointer_cast<vbide::CommandBarButton>(control);
        button->FaceId(faceId);
        control->BeginGroup(beginGroup);
        return control;
    }
    // The counter is captured by reference and must outlive the returned object, so callers
    // declare it first. They also hold the result in a local while they expect clicks.
    std::shared_ptr<vbide::CommandBarEvents> countClicks(const std::shared_ptr<vbide::CommandBarControl>& control,
                                                         int& clicks) {
        auto events = editor->vbe()->Events()->CommandBarEvents(control);
        events->setClickHandler([&clicks, control](const auto& clicked, bool&, bool&) {
            EXPECT_EQ(clicked, control);
            ++clicks;
        });
        return events;
    }
    // Texts of a menu's entries; a separator is "-".
    static std::vector<QString> entries(const QMenu& menu) {
        std::vector<QString> texts;
        for (const QAction* action : menu.actions()) texts.push_back(action->isSeparator() ? "-" : action->text());
        return texts;
    }
    static QAction* entry(const QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions()) {
            if (action->text() == text) return action;
        }
        return nullptr;
    }
    // Opens the menu and clicks the middle of the entry, so the pick passes through Qt's mouse
    // handling instead of a direct trigger(). popup() returns at once, unlike exec(), so no timer
    // is needed.
    void pickFromAddInsMenu(const QString& text) {
        QMenu* menu = editor->addInsMenu();
        menu->popup(editor->mapToGlobal(QPoint(40, 40)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction* action = entry(*menu, text);
        ASSERT_NE(action, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
};

TEST_F(CommandBarsTest, AddInsMenuStartsWithTheManager) {
    EXPECT_EQ(entries(*editor->addInsMenu()), (std::vector<QString>{"Add-In-&Manager…"}));
    EXPECT_TRUE(editor->codeWindowMenu()->actions().isEmpty());
}

TEST_F(CommandBarsTest, ButtonOfTheAddInsBarIsPickedFromTheMenuAndDeletedAgain) {
    auto control = addButton(u"Add-Ins", u"&KX VBA-Zettelwart", true, 183);
    int clicks = 0;
    auto events = countClicks(control, clicks);
    EXPECT_EQ(entries(*editor->addInsMenu()), (std::vector<QString>{"Add-In-&Manager…", "-", "&KX VBA-Zettelwart"}));
    EXPECT_FALSE(entry(*editor->addInsMenu(), "&KX VBA-Zettelwart")->icon().isNull());

    pickFromAddInsMenu("&KX VBA-Zettelwart");
    EXPECT_EQ(clicks, 1);

    // The lookup uses the caption with its "&". The separator belonged to the button's group and
    // disappears with it.
    editor->vbe()->CommandBars()->Item(u"Add-Ins")->Controls()->Item(u"&KX VBA-Zettelwart")->Delete();
    EXPECT_EQ(entries(*editor->addInsMenu()), (std::vector<QString>{"Add-In-&Manager…"}));
}

TEST_F(CommandBarsTest, MenuFollowsTheBarsOrderGroupsAndCaptions) {
    auto first = addButton(u"Add-Ins", u"&Erster");
    addButton(u"Add-Ins", u"&Zweiter", true);
    addButton(u"Add-Ins", u"&Dritter");
    EXPECT_EQ(entries(*editor->addInsMenu()),
              (std::vector<QString>{"Add-In-&Manager…", "&Erster", "-", "&Zweiter", "&Dritter"}));
    // The control is changed after two others were added. It keeps its place behind the manager
    // entry, and BeginGroup puts a separator directly in front of it.
    first->Caption(u"E&rster, umbenannt");
    first->BeginGroup(true);
    EXPECT_EQ(entries(*editor->addInsMenu()),
              (std::vector<QString>{"Add-In-&Manager…", "-", "E&rster, umbenannt", "-", "&Zweiter", "&Dritter"}));
}

TEST_F(CommandBarsTest, FaceIdsWithoutPictureShowNoIcon) {
    EXPECT_FALSE(editor::faceIcon(183).isNull());
    EXPECT_EQ(editor::faceIcon(183).pixmap(16, 16).size(), QSize(16, 16));
    // Covers both neighbours of 183, a negative number, and 0, which addButton uses by default.
    for (const std::int32_t faceId : {0, 1, 182, 184, -1}) EXPECT_TRUE(editor::faceIcon(faceId).isNull()) << faceId;
}

TEST_F(CommandBarsTest, CodeWindowBarIsTheCodePanesContextMenu) {
    auto control = addButton(u"Code Window", u"&KX VBA-Zettelwart", true, 183);
    int clicks = 0;
    auto events = countClicks(control, clicks);
    ASSERT_TRUE(editor->openProject(exampleProject()));
    auto project = std::dynamic_pointer_cast<vbide::MemoryVBProject>(editor->vbe()->ActiveVBProject());
    auto module = project->components().front()->memoryModule();
    module->CodePane()->Show();
    editor::CodePaneView* view = editor->codeView(module.get());

    std::vector<QString> shown;
    // The context menu blocks inside sendEvent below until an entry is chosen, so the pick is
    // queued first and runs while the menu is open. The entry texts are copied out for checking
    // afterwards.
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        shown = entries(*popup);
        QAction* action = entry(*popup, "&KX VBA-Zettelwart");
        ASSERT_NE(action, nullptr);
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(action).center());
    });
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(30, 10), view->viewport()->mapToGlobal(QPoint(30, 10)));
    QApplication::sendEvent(view->viewport(), &rightClick);
    EXPECT_EQ(clicks, 1);
    // Must be an ASSERT: with fewer than two entries the unsigned index size() - 2 would wrap
    // around.
    ASSERT_GE(shown.size(), 2U);
    EXPECT_EQ(shown.back(), "&KX VBA-Zettelwart");
    EXPECT_EQ(shown[shown.size() - 2], "-");
}

class ToolWindowsTest : public CommandBarsTest {
protected:
    void SetUp() override {
        CommandBarsTest::SetUp();
        // The local variable hides the method of the same name, so the call has to be qualified
        // with the class.
        auto registry = EditorTest::registry();
        platform::registerClass(registry, u"ZwFake.Document", text::fromUtf8(ZW_FAKE_ADDIN));
    }
    // The document comes back through the reference parameter and is owned by the caller,
    // separately from the returned window. Dropping the returned pointer removes the dock, so
    // tests keep it in a local.
    std::shared_ptr<vbide::Window> create(std::shared_ptr<vb::Dispatch>& document,
                                          std::u16string_view progId = u"ZwFake.Document") {
        return editor->vbe()->Windows()->CreateToolWindow(addIn, progId, u"Testfenster", kGuid, document);
    }
    QDockWidget* dock() const { return editor->findChild<QDockWidget*>(QString::fromStdU16String(std::u16string(kGuid))); }

    std::shared_ptr<vbide::AddIn> addIn = std::make_shared<vbide::MemoryAddIn>(u"Test.Connect", u"Test");
};

TEST_F(ToolWindowsTest, CreatedWindowDocksTheDocumentAndFollowsVisible) {
    std::shared_ptr<vb::Dispatch> document;
    auto window = create(document);
    ASSERT_NE(document, nullptr);
    auto* hosted = dynamic_cast<vbide::HostedDocument*>(document.get());
    ASSERT_NE(hosted, nullptr);
    QDockWidget* docked = dock();
    ASSERT_NE(docked, nullptr);
    EXPECT_EQ(docked->widget(), static_cast<QWidget*>(hosted->documentWindow()));
    EXPECT_EQ(docked->windowTitle(), "Testfenster");
    EXPECT_FALSE(window->Visible());
    EXPECT_FALSE(docked->isVisible());

    // First the model drives the dock; further down the dock's own close button has to change what
    // the model reports.
    window->Visible(true);
    EXPECT_TRUE(docked->isVisible());
    window->Visible(false);
    EXPECT_FALSE(docked->isVisible());
    window->Visible(true);

    // The user closes the dock with its close button.
    auto* closeButton = docked->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
    ASSERT_NE(closeButton, nullptr);
    QTest::mouseClick(closeButton, Qt::LeftButton);
    EXPECT_FALSE(docked->isVisible());
    EXPECT_FALSE(window->Visible());
}

TEST_F(ToolWindowsTest, ReleasedWindowTakesItsDockButLeavesTheDocumentItsWidget) {
    std::shared_ptr<vb::Dispatch> document;
    auto window = create(document);
    window->Visible(true);
    // QPointer becomes null when its object is deleted, which tells a destroyed widget from one
    // that is merely hidden.
    QPointer<QWidget> widget = static_cast<QWidget*>(dynamic_cast<vbide::HostedDocument*>(document.get())->documentWindow());
    QPointer<QDockWidget> docked = dock();

    window.reset();
    EXPECT_TRUE(docked.isNull());
    ASSERT_FALSE(widget.isNull());
    // Qt deletes children together with their parent, so the widget must have been detached before
    // the dock went.
    EXPECT_EQ(widget->parent(), nullptr);
    EXPECT_FALSE(widget->isVisible());

    document.reset();
    EXPECT_TRUE(widget.isNull());
}

TEST_F(ToolWindowsTest, DocumentThatCannotBeMadeIsError429AndNoDock) {
    auto registry = EditorTest::registry();
    platform::registerClass(registry, u"ZwFake.Fehlt", u"/gibt/es/nicht/libfehlt.so");
    // A factory that throws for the class is one more document that cannot be made.
    platform::registerClass(registry, u"ZwFake.WirftBeimErzeugen", text::fromUtf8(ZW_FAKE_ADDIN));
    // Four ways to fail: a class nobody here registered, a library file that does not exist,
    // another unregistered class, and a factory that throws. The caller sees error 429 for each of
    // them.
    for (const std::u16string_view progId :
         {u"ZwFake.Unbekannt", u"ZwFake.Fehlt", u"Nie.Registriert", u"ZwFake.WirftBeimErzeugen"}) {
        std::shared_ptr<vb::Dispatch> document;
        try {
            create(document, progId);
            // Reached only if create returned without throwing, which is itself a failure.
            ADD_FAILURE() << text::toUtf8(progId);
        } catch (const vb::Error& error) {
            EXPECT_EQ(error.number(), vb::err::ObjekterstellungNichtMöglich);
        }
        EXPECT_EQ(document, nullptr);
        EXPECT_EQ(dock(), nullptr);
    }
}

TEST_F(ToolWindowsTest, PlacementIsRememberedPerGuid) {
    {
        std::shared_ptr<vb::Dispatch> document;
        // Declared after the document and so destroyed before it: at the closing brace the dock
        // goes first and the placement must be stored by then.
        auto window = create(document);
        window->Visible(true);
        editor->addDockWidget(Qt::RightDockWidgetArea, dock());
    }
    const auto group = std::u16string(editor::kToolWindowsRoot) + u"/" + std::u16string(kGuid);
    // The area is stored as the number of Qt's enumerator, and Qt::RightDockWidgetArea is 2.
    EXPECT_EQ(registry().read(group, u"Area"), u"2");
    {
        std::shared_ptr<vb::Dispatch> document;
        auto window = create(document);
        EXPECT_EQ(editor->dockWidgetArea(dock()), Qt::RightDockWidgetArea);
        EXPECT_FALSE(dock()->isFloating());
        window->Visible(true);
        // Floating comes before the geometry, because the main window's layout decides the
        // geometry of a docked widget.
        dock()->setFloating(true);
        dock()->setGeometry(QRect(120, 130, 300, 200));
    }
    std::shared_ptr<vb::Dispatch> document;
    auto window = create(document);
    window->Visible(true);
    EXPECT_TRUE(dock()->isFloating());
    EXPECT_EQ(dock()->geometry(), QRect(120, 130, 300, 200));
    // Another GUID starts at the default place.
    std::shared_ptr<vb::Dispatch> other;
    // Created while the first window still floats, to show that the placement is tied to the GUID
    // and not to the document class, which is the same.
    auto otherWindow =
        editor->vbe()->Windows()->CreateToolWindow(addIn, u"ZwFake.Document", u"Anders", u"{00000000-0000-0000-0000-000000000001}", other);
    auto* otherDock = editor->findChild<QDockWidget*>(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
    ASSERT_NE(otherDock, nullptr);
    EXPECT_EQ(editor->dockWidgetArea(otherDock), Qt::BottomDockWidgetArea);
    EXPECT_FALSE(otherDock->isFloating());
}

TEST_F(ToolWindowsTest, ToolWindowLeftAtCloseGivesItsWidgetBack) {
    std::shared_ptr<vb::Dispatch> document;
    auto window = create(document);
    QPointer<QWidget> widget = static_cast<QWidget*>(dynamic_cast<vbide::HostedDocument*>(document.get())->documentWindow());
    // The window pointer is still held here, so closing the editor has to remove the dock and
    // detach the widget by itself. Releasing the pointer afterwards must cope with a dock that is
    // already gone.
    editor->close();
    EXPECT_EQ(dock(), nullptr);
    ASSERT_FALSE(widget.isNull());
    EXPECT_EQ(widget->parent(), nullptr);
    window.reset();
    document.reset();
    EXPECT_TRUE(widget.isNull());
}

}  // namespace
