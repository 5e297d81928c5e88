/*
 * Takes the add-in's connection object through connecting, use and disconnecting against an editor
 * held in memory. connect() places an entry on two command bars and has the editor create the tool
 * window, whose document comes from the factory installed in SetUp. Clicking an entry shows the
 * window, and disconnect() removes the entries, then hides and releases the window. Editor, window
 * and document are kept in globals of mdl_VBAZettelwart, which the tests read and TearDown clears.
 * Errors surface as texts in fake.messages, so their number and order show how far a procedure
 * got.
 */
#include "Suchoptionen.h"
#include "class_factory.h"
#include "docAddIn.h"
#include "dsrVBAZettelwart.h"
#include "fake_platform.h"
#include "mdl_VBAZettelwart.h"
#include "memory_model.h"

#include <QLabel>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace {

using vbide::MemoryCommandBarControl;

// The fixture is also the editor's listener, counting visibility changes and noting the captions
// of destroyed windows. Disconnecting can then be checked after the window is gone.
class Connection : public testing::Test, public vbide::ExtensibilityListener {
protected:
    void SetUp() override {
        vbe = std::make_shared<vbide::MemoryVBE>();
        vbe->setExtensibilityListener(this);
        // The editor asks this factory for a tool window's document. Recording the ProgID before
        // creating the object shows what was requested, even if creation fails.
        vbe->memoryWindows()->setDocumentFactory([this](std::u16string_view progId) {
            requested.emplace_back(progId);
            return factory.CreateObject(progId);
        });
        addIn = std::make_shared<vbide::MemoryAddIn>(std::u16string(addin::kAddInProgId), u"");
        connection = std::make_shared<dsrVBAZettelwart>();
    }
    // These globals outlive the fixture. Left set, they would carry one test's objects into the
    // next and release them after this test's platform is gone.
    void TearDown() override {
        mdl_VBAZettelwart::objAddInDoc.reset();
        mdl_VBAZettelwart::objAddInWindow.reset();
        mdl_VBAZettelwart::objVBE.reset();
        mdl_VBAZettelwart::objAddIn.reset();
    }

    void connect(vbide::ext_ConnectMode mode = vbide::ext_ConnectMode::ext_cm_Startup) {
        std::vector<std::u16string> custom;
        connection->OnConnection(vbe, mode, addIn, custom);
    }
    void disconnect() {
        std::vector<std::u16string> custom;
        connection->OnDisconnection(vbide::ext_DisconnectMode::ext_dm_UserClosed, custom);
    }
    // Returns the bar's entries whose caption matches exactly, including case, in bar order. The
    // shared pointers keep an entry usable after it has been deleted from the bar.
    std::vector<std::shared_ptr<MemoryCommandBarControl>> entries(const char16_t* bar, std::u16string_view caption) {
        std::vector<std::shared_ptr<MemoryCommandBarControl>> found;
        for (const auto& c : vbe->memoryCommandBars()->bar(bar)->controls()) {
            if (c->Caption() == caption) found.push_back(c);
        }
        return found;
    }
    // The most recently added tool window, or null when the editor has none.
    std::shared_ptr<vbide::MemoryToolWindow> window() {
        auto windows = vbe->memoryWindows()->toolWindows();
        return windows.empty() ? nullptr : windows.back();
    }
    // Needs a connection that succeeded in creating the window, because the global document is
    // dereferenced without a check.
    docAddIn& document() { return dynamic_cast<docAddIn&>(*mdl_VBAZettelwart::objAddInDoc); }

    void toolWindowVisibilityChanged(vbide::MemoryToolWindow&) override { ++visibilityChanges; }
    void toolWindowDestroyed(vbide::MemoryToolWindow& w) override { destroyed.push_back(w.Caption()); }

    // Platform and scope come first so that they are destroyed last, after the editor and the
    // connection that work with them.
    platform::FakePlatform fake;
    platform::PlatformScope scope{fake};
    addin::ClassFactory factory;
    std::shared_ptr<vbide::MemoryVBE> vbe;
    std::shared_ptr<vbide::MemoryAddIn> addIn;
    std::shared_ptr<dsrVBAZettelwart> connection;
    std::vector<std::u16string> requested;
    std::vector<std::u16string> destroyed;
    int visibilityChanges = 0;
};

TEST_F(Connection, PlacesTwoEntriesAndCreatesTheHiddenToolWindow) {
    // With an entry already on the bar, the check against back() shows that the add-in's entry is
    // appended at the end.
    vbe->memoryCommandBars()->bar(u"Add-Ins")->addBuiltIn(u"Add-In-Manager...");
    connect();
    for (const char16_t* bar : {u"Add-Ins", u"Code Window"}) {
        const auto found = entries(bar, u"&KX VBA-Zettelwart");
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(vbe->memoryCommandBars()->bar(bar)->controls().back(), found[0]);
        EXPECT_EQ(found[0]->FaceId(), 183);
        EXPECT_TRUE(found[0]->BeginGroup());
        EXPECT_TRUE(found[0]->Temporary());
        EXPECT_EQ(found[0]->Type(), vbide::MsoControlType::msoControlButton);
    }
    // Exactly one request: connecting creates a single document.
    EXPECT_EQ(requested, std::vector<std::u16string>{u"KXVBAZettelwart.docAddIn"});
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->Caption(), u"KX VBA-Zettelwart");
    EXPECT_EQ(window()->guidPosition(), mdl_VBAZettelwart::kPositionsGuid);
    EXPECT_FALSE(window()->Visible());
    EXPECT_EQ(mdl_VBAZettelwart::objAddInDoc, window()->document());
    EXPECT_EQ(mdl_VBAZettelwart::objVBE, vbe);
    EXPECT_EQ(Suchoptionen.ToDoSuchwort, u"ToDo:");  // the document read the options
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Connection, LeftoversOfTheSameCaptionAreRemovedOthersStay) {
    // Two leftovers match the caption exactly and one differs in case. After connecting, a count
    // of one means that both exact matches went and one new entry came, while the lower-case entry
    // stays.
    auto bar = vbe->memoryCommandBars()->bar(u"Add-Ins");
    bar->addBuiltIn(u"&KX VBA-Zettelwart");
    bar->addBuiltIn(u"&kx vba-zettelwart");
    bar->addBuiltIn(u"&KX VBA-Zettelwart");
    connect();
    EXPECT_EQ(entries(u"Add-Ins", u"&KX VBA-Zettelwart").size(), 1u);
    EXPECT_EQ(entries(u"Add-Ins", u"&kx vba-zettelwart").size(), 1u);
    EXPECT_EQ(bar->controls().back()->Caption(), u"&KX VBA-Zettelwart");
    EXPECT_TRUE(bar->controls().back()->Temporary());
}

TEST_F(Connection, EitherEntryShowsTheWindowWithAnEmptyList) {
    connect();
    // The repeated bar clicks its entry a second time, when the window is already visible; the
    // list must be emptied then too.
    for (const char16_t* bar : {u"Add-Ins", u"Code Window", u"Add-Ins"}) {
        std::u16string m = u"M", p = u"P", t = u"t";
        std::int32_t z = 1;
        // Puts a row into the list first, so that finding it empty afterwards shows that the click
        // cleared it.
        document().ErgebnisAnzeigeAddIn(m, p, t, z);
        entries(bar, u"&KX VBA-Zettelwart")[0]->click();
        EXPECT_TRUE(window()->Visible());
        EXPECT_TRUE(document().rows().empty());
    }
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Connection, DisconnectRemovesEntriesHidesThenReleasesTheWindow) {
    connect();
    auto old = entries(u"Add-Ins", u"&KX VBA-Zettelwart")[0];
    old->click();
    // Taken after the click, which has already changed the visibility by showing the window.
    const int before = visibilityChanges;
    disconnect();
    EXPECT_TRUE(entries(u"Add-Ins", u"&KX VBA-Zettelwart").empty());
    EXPECT_TRUE(entries(u"Code Window", u"&KX VBA-Zettelwart").empty());
    // One further change means that the window was hidden before it was destroyed.
    EXPECT_EQ(visibilityChanges, before + 1);
    EXPECT_EQ(destroyed, std::vector<std::u16string>{u"KX VBA-Zettelwart"});
    EXPECT_EQ(mdl_VBAZettelwart::objAddInDoc, nullptr);
    EXPECT_EQ(mdl_VBAZettelwart::objAddInWindow, nullptr);
    EXPECT_EQ(mdl_VBAZettelwart::objVBE, vbe);  // kept until the next connection
    old->click();  // a deleted entry no longer fires
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Connection, ReconnectLeavesOneEntryEachAndAFreshWindow) {
    connect(vbide::ext_ConnectMode::ext_cm_AfterStartup);
    // Holding the first document keeps its memory in use, so the new one cannot get the same
    // address and the comparison below is reliable.
    const auto first = mdl_VBAZettelwart::objAddInDoc;
    disconnect();
    connect(vbide::ext_ConnectMode::ext_cm_Startup);
    EXPECT_EQ(entries(u"Add-Ins", u"&KX VBA-Zettelwart").size(), 1u);
    EXPECT_EQ(entries(u"Code Window", u"&KX VBA-Zettelwart").size(), 1u);
    EXPECT_NE(mdl_VBAZettelwart::objAddInDoc, first);
    EXPECT_EQ(window()->guidPosition(), mdl_VBAZettelwart::kPositionsGuid);
    // The window of the first connection is gone from the editor and not merely hidden.
    EXPECT_EQ(vbe->memoryWindows()->toolWindows().size(), 1u);
}

TEST_F(Connection, WindowThatCannotBeCreatedFailsEveryShowAndHide) {
    // Replaces the factory from SetUp before connecting, so the window gets no document.
    vbe->memoryWindows()->setDocumentFactory([](std::u16string_view) { return nullptr; });
    connect();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, u"Ein Fehler ist aufgetreten: \r\nModul mdl_VBAZettelwart\r\nProzedur: LoadAddIn\r\n"
                                     u"Fehler-Nr.: 429\r\nObjekterstellung durch ActiveX-Komponente nicht möglich");
    // The entry exists although loading failed: LoadAddIn reports error 429 and the connection
    // carries on. Each later step then adds one message with error 91, for the object that is not
    // set.
    entries(u"Add-Ins", u"&KX VBA-Zettelwart")[0]->click();
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_NE(fake.messages[1].text.find(u"Prozedur: ShowAddIn\r\nFehler-Nr.: 91"), std::u16string::npos);
    // HideAddIn reports its error, yet the entries are still removed.
    disconnect();
    ASSERT_EQ(fake.messages.size(), 3u);
    EXPECT_NE(fake.messages[2].text.find(u"Prozedur: HideAddIn\r\nFehler-Nr.: 91"), std::u16string::npos);
    EXPECT_TRUE(entries(u"Add-Ins", u"&KX VBA-Zettelwart").empty());
}

TEST_F(Connection, MissingEntryFailsTheConnectionAtItsEventSource) {
    // Without an editor there is no bar: AddToCommandBar reports, the
    // connection then fails asking for the event source of Nothing.
    std::vector<std::u16string> custom;
    connection->OnConnection(nullptr, vbide::ext_ConnectMode::ext_cm_Startup, addIn, custom);
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_NE(fake.messages[0].text.find(u"Modul mdl_VBAZettelwart\r\nProzedur: AddToCommandBar\r\nFehler-Nr.: 91"),
              std::u16string::npos);
    EXPECT_NE(fake.messages[1].text.find(u"Designer dsrVBAZettelwart\r\nProzedur: AddinInstance_OnConnection\r\n"
                                         u"Fehler-Nr.: 91"),
              std::u16string::npos);
    // No document was requested, so the connection ended before it came to creating the window.
    EXPECT_TRUE(requested.empty());
}

TEST_F(Connection, DisconnectWithoutConnectionStopsAtTheFirstStep) {
    disconnect();
    // A single message shows that the procedure ends at its first error; further steps on missing
    // objects would have added more.
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_NE(fake.messages[0].text.find(u"Prozedur: AddinInstance_OnDisconnection\r\nFehler-Nr.: 91"),
              std::u16string::npos);
}

}  // namespace
