/*
 * Checks the route of an add-in from registration through connection to disconnection, using a
 * fake library and an editor window. The tests write class and add-in entries to the registry,
 * start the connection through connectStartupAddIns, the manager dialog or the add-in list itself,
 * and then read the outcome from the menu, the docks, the stored load behaviour and the messages
 * gathered in `fake`. The entries have to be in the registry before the start-up pass runs, since
 * that pass works from them. Two parameterised suites cover failure: registrations that cannot be
 * connected, and add-ins that throw from a later call.
 */
#include "addin_manager_dialog.h"
#include "com_registry.h"
#include "editor_fixture.h"
#include "server_registration.h"
#include "text_codec.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <sstream>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The inner #if stays nested because a preprocessor without __has_feature could not parse the call
// if it stood in the same condition as the defined() test.
#define ZW_LEAK_CHECKED 1
#include <sanitizer/lsan_interface.h>
#endif
#endif

namespace {

namespace fs = std::filesystem;

// UTF-16 copy of the library path, since classLibrary and the expected messages use that encoding.
// It stands above the suites whose expected texts are built from it, so it is initialised before
// them.
const std::u16string kFakeLibrary = text::fromUtf8(ZW_FAKE_ADDIN);
constexpr std::u16string_view kFakeAddIn = u"ZwFake.Connect";
// Docks are looked up by object name, and this is the name of the dock that appears when the fake
// add-in connects.
const QString kFakeGuid = QStringLiteral("{0F0E0D0C-0B0A-0908-0706-050403020100}");

class AddInLoadingTest : public EditorTest {
protected:
    // Lets the library register its own classes, then writes the add-in entry with the load
    // behaviour the test wants. Registration alone leaves 1, so a test that needs 0 depends on the
    // second write. A failed ASSERT leaves this helper but not the test that called it.
    void registerFake(std::int32_t loadBehavior) {
        std::ostringstream out, err;
        ASSERT_EQ(editor::runServerRegistration(editor::Registration::Register, ZW_FAKE_ADDIN, out, err), 0);
        auto reg = registry();
        // The same prog id as the entry the library wrote, so this replaces that entry instead of
        // adding another: the manager test still finds one row. The caption and description
        // checked there come from here.
        platform::registerAddIn(reg, {std::u16string(kFakeAddIn), u"Fake-Add-In", u"Ein Add-In für Tests.", loadBehavior});
    }
    // Compares the whole text including the "&" of the mnemonic. Null is a regular answer, which
    // tests use to show that disconnecting removed the entry.
    QAction* addInsEntry(const QString& text) const {
        for (QAction* action : editor->addInsMenu()->actions()) {
            if (action->text() == text) return action;
        }
        return nullptr;
    }
    // Searches anew at each call, so it gives null once the dock has been destroyed instead of a
    // stale pointer.
    QDockWidget* fakeDock() const { return editor->findChild<QDockWidget*>(kFakeGuid); }
};

TEST_F(AddInLoadingTest, RegisterWritesTheLibrarysClassesAndAddInAndUnregisterRemovesThem) {
    std::ostringstream out, err;
    EXPECT_EQ(editor::runServerRegistration(editor::Registration::Register, ZW_FAKE_ADDIN, out, err), 0);
    EXPECT_EQ(out.str(), "„" + std::string(ZW_FAKE_ADDIN) + "“ wurde registriert.\n");
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(platform::classLibrary(registry(), u"ZwFake.Connect"), kFakeLibrary);
    EXPECT_EQ(platform::classLibrary(registry(), u"ZwFake.Document"), kFakeLibrary);
    ASSERT_EQ(platform::registeredAddIns(registry()).size(), 1U);
    EXPECT_EQ(platform::registeredAddIns(registry())[0].loadBehavior, 1);

    // The stream accumulates, so without emptying it the next comparison would see the
    // registration line in front of the removal line.
    out.str("");
    EXPECT_EQ(editor::runServerRegistration(editor::Registration::Unregister, ZW_FAKE_ADDIN, out, err), 0);
    EXPECT_EQ(out.str(), "„" + std::string(ZW_FAKE_ADDIN) + "“ wurde aus der Registrierung entfernt.\n");
    EXPECT_EQ(platform::classLibrary(registry(), u"ZwFake.Connect"), std::nullopt);
    EXPECT_TRUE(platform::registeredAddIns(registry()).empty());
}

TEST_F(AddInLoadingTest, RegistrationOfABrokenLibraryIsOneLineNamingItAndExitCode2) {
    QTemporaryDir dir;
    const std::string text = (dir.path() + "/text.so").toStdString();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // library is opened.
    std::ofstream(text) << "keine Bibliothek\n";
    // Pairs of library path and expected part of the message. The first path lies in a fresh
    // temporary folder and so cannot exist; the last two libraries get as far as the search for,
    // or the call of, ZwRegisterServer.
    const std::vector<std::pair<std::string, std::string>> cases{
        {dir.path().toStdString() + "/fehlt.so", "wurde nicht gefunden"},
        {text, "lässt sich nicht als Bibliothek laden"},
        {ZW_NO_ENTRY_LIBRARY, "fehlt der Einstiegspunkt ZwRegisterServer"},
        {ZW_THROWING_ENTRY_LIBRARY, "ist im Einstiegspunkt ZwRegisterServer gescheitert: Fehler 51, Interner Fehler"}};
    for (const auto& [library, phrase] : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(editor::runServerRegistration(editor::Registration::Register, library, out, err), 2) << library;
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str().find("„" + library + "“"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(phrase), std::string::npos) << err.str();
        const std::string line = err.str();
        // Exactly one newline means one finished line: neither a missing line end nor a second
        // line of detail would pass.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    }
}

TEST_F(AddInLoadingTest, ProgramRegistersAndReportsFailuresByExitCode) {
    QTemporaryDir config;
    // Runs the real program and returns exit code, standard output and standard error.
    // XDG_CONFIG_HOME points into the temporary folder so that the program's registry lands there
    // and not in the user's configuration; the other variables are kept. A run that exceeds 20
    // seconds is recorded as a failure.
    const auto run = [&](const QStringList& arguments) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", config.path());
        program.setProcessEnvironment(environment);
        program.start(ZW_EDITOR_PROGRAM, arguments);
        EXPECT_TRUE(program.waitForFinished(20000));
        return std::tuple(program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
                          QString::fromUtf8(program.readAllStandardError()));
    };
    const auto [registered, out, err] = run({"--register", ZW_FAKE_ADDIN});
    EXPECT_EQ(registered, 0) << err.toStdString();
    EXPECT_EQ(out, QStringLiteral("„%1“ wurde registriert.\n").arg(ZW_FAKE_ADDIN));
    // Reads the file through a path put together here, after the process has ended, so the entry
    // must really have been written to disk below the given configuration folder.
    const platform::RegistryFile written((config.path() + "/kx-vba-zettelwart/registry.ini").toStdU16String());
    EXPECT_EQ(platform::classLibrary(written, u"ZwFake.Connect"), kFakeLibrary);

    const auto [missing, missingOut, missingErr] = run({"--unregister", config.path() + "/fehlt.so"});
    EXPECT_EQ(missing, 2);
    EXPECT_TRUE(missingOut.isEmpty());
    EXPECT_TRUE(missingErr.contains(config.path() + "/fehlt.so")) << missingErr.toStdString();
    // The option without a library is a failure too and shares exit code 2 with a library that
    // cannot be found.
    EXPECT_EQ(std::get<0>(run({"--register"})), 2);
}

TEST_F(AddInLoadingTest, LoadBehaviour1ConnectsAtStartUpAndClosingDisconnects) {
    registerFake(1);
    editor->connectStartupAddIns();
    // The fake add-in's calls show up as messages with the mode as a number: 1 for a connection at
    // start-up, while the manager test gets 0.
    EXPECT_EQ(messageTexts(), (std::vector<std::u16string>{u"OnConnection 1"}));
    EXPECT_TRUE(editor->addIns().isConnected(kFakeAddIn));
    ASSERT_NE(addInsEntry("&Fake-Add-In"), nullptr);
    ASSERT_NE(fakeDock(), nullptr);
    // Connecting creates the dock but leaves it hidden; triggering the menu entry is what shows
    // it.
    EXPECT_FALSE(fakeDock()->isVisible());

    addInsEntry("&Fake-Add-In")->trigger();
    EXPECT_TRUE(fakeDock()->isVisible());

    // Closing disconnects the add-in but does not destroy the window object, which is why menu and
    // docks can still be queried below.
    editor->close();
    EXPECT_EQ(messageTexts(), (std::vector<std::u16string>{u"OnConnection 1", u"OnDisconnection 0"}));
    EXPECT_FALSE(editor->addIns().isConnected(kFakeAddIn));
    EXPECT_EQ(addInsEntry("&Fake-Add-In"), nullptr);
    EXPECT_EQ(fakeDock(), nullptr);
}

TEST_F(AddInLoadingTest, LoadBehaviour0StaysDisconnectedAtStartUp) {
    registerFake(0);
    editor->connectStartupAddIns();
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_FALSE(editor->addIns().isConnected(kFakeAddIn));
}

// A FIFO in the registry's place is opened without blocking: the editor
// starts with no add-ins instead of freezing before its window appears.
TEST_F(AddInLoadingTest, AFifoAsTheRegistryDoesNotStopTheEditor) {
    // The fixture's window goes first, so that the one made below meets the FIFO from its
    // construction on.
    editor.reset();
    const fs::path path(platform::RegistryFile::defaultPath());
    fs::create_directories(path.parent_path());
    // mkfifo fails if the path already exists, so nothing may have written a registry file before
    // this point.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    editor = std::make_unique<editor::EditorWindow>(registry());
    editor->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    editor->connectStartupAddIns();
    EXPECT_TRUE(editor->addIns().registrations().empty());
    EXPECT_TRUE(fake.messages.empty());
    fs::remove(path);
}

TEST_F(AddInLoadingTest, ManagerFromTheAddInsMenuConnectsDisconnectsAndSetsTheLoadBehaviour) {
    registerFake(0);
    bool ran = false;
    // Triggering the manager entry blocks in the modal dialog until it closes. The steps are
    // therefore queued beforehand and run inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<editor::AddInManagerDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // An ASSERT in this lambda leaves just the lambda, so the flag, checked after the dialog
        // has closed, proves that the steps found their dialog.
        ran = true;
        QTreeWidget* list = dialog->list();
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->text(0), "Fake-Add-In");
        // The click goes to the viewport because visualItemRect gives viewport coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
        EXPECT_EQ(dialog->findChild<QLabel*>("lblBeschreibung")->text(), "Ein Add-In für Tests.");
        auto* loaded = dialog->findChild<QCheckBox*>("chkGeladen");
        auto* atStartup = dialog->findChild<QCheckBox*>("chkBeimStart");

        // The status column joins two independent facts. Starting from behaviour 0, loading gives
        // "Geladen", ticking start-up gives "Start/Geladen", unloading gives "Start/Entladen".
        QTest::mouseClick(loaded, Qt::LeftButton);
        EXPECT_TRUE(editor->addIns().isConnected(kFakeAddIn));
        EXPECT_EQ(list->topLevelItem(0)->text(1), "Geladen");
        EXPECT_NE(addInsEntry("&Fake-Add-In"), nullptr);

        QTest::mouseClick(atStartup, Qt::LeftButton);
        // The new behaviour is already in the registry while the dialog is still open; it does not
        // wait for the dialog to be closed.
        EXPECT_EQ(platform::registeredAddIns(registry())[0].loadBehavior, 1);
        EXPECT_EQ(list->topLevelItem(0)->text(1), "Start/Geladen");

        QTest::mouseClick(loaded, Qt::LeftButton);
        EXPECT_FALSE(editor->addIns().isConnected(kFakeAddIn));
        EXPECT_EQ(list->topLevelItem(0)->text(1), "Start/Entladen");
        EXPECT_EQ(addInsEntry("&Fake-Add-In"), nullptr);
        EXPECT_EQ(fakeDock(), nullptr);

        QTest::mouseClick(atStartup, Qt::LeftButton);
        EXPECT_EQ(platform::registeredAddIns(registry())[0].loadBehavior, 0);
        EXPECT_TRUE(dialog->findChild<QLabel*>("lblFehler")->text().isEmpty());
        // Ends the modal loop, without which the trigger() below would not return.
        dialog->reject();
    });
    addInsEntry("Add-In-&Manager…")->trigger();
    EXPECT_TRUE(ran);
    EXPECT_EQ(messageTexts(), (std::vector<std::u16string>{u"OnConnection 0", u"OnDisconnection 1"}));
}

TEST_F(AddInLoadingTest, ConnectingTwiceInOneRunLeavesOneEntryAndAFreshWindow) {
    registerFake(1);
    // auto makes a copy here, which is needed because the vector returned by registeredAddIns is
    // gone after this statement.
    const auto addIn = platform::registeredAddIns(registry()).front();
    for (int round = 0; round < 2; ++round) {
        editor->addIns().connect(addIn, vbide::ext_ConnectMode::ext_cm_AfterStartup);
        // The repeated connection must change nothing: there is still one dock and one control
        // afterwards.
        editor->addIns().connect(addIn, vbide::ext_ConnectMode::ext_cm_AfterStartup);
        EXPECT_EQ(editor->findChildren<QDockWidget*>(kFakeGuid).size(), 1);
        EXPECT_EQ(editor->vbe()->CommandBars()->Item(u"Add-Ins")->Controls()->Count(), 1);
        editor->addIns().disconnect(kFakeAddIn, vbide::ext_DisconnectMode::ext_dm_UserClosed);
        EXPECT_EQ(fakeDock(), nullptr);
    }
    // Two rounds with one connection and one disconnection each make 4 messages. Had the repeated
    // connect calls reached the add-in, there would be 6.
    EXPECT_EQ(fake.messages.size(), 4U);
}

// One registration that cannot be connected. The library is a function because the temporary
// folder exists only once the fixture has been built, later than the parameters. The name becomes
// part of the test's name.
struct BrokenCase {
    const char* name;
    std::u16string progId;
    // The library the class is registered with; empty: no class registration.
    std::function<std::u16string(const QString& folder)> library;
    // A part of the expected message, searched for in the full text; the library or class name is
    // checked separately through named().
    std::u16string phrase;
};

class BrokenRegistrationTest : public AddInLoadingTest, public testing::WithParamInterface<BrokenCase> {
protected:
    // Registers the case's class and a single add-in "Kaputt" with behaviour 1, so that the
    // start-up pass tries it. registerFake is not called, so the fake library's own add-in causes
    // no extra message. An empty library skips the class entry and leaves an add-in whose class is
    // unknown.
    void SetUp() override {
        AddInLoadingTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        std::ofstream((folder.path() + "/text.so").toStdString()) << "keine Bibliothek\n";
        auto reg = registry();
        library = GetParam().library(folder.path());
        if (!library.empty()) platform::registerClass(reg, GetParam().progId, library);
        platform::registerAddIn(reg, {GetParam().progId, u"Kaputt", u"", 1});
    }
    // What the message names: the library, or the class without one.
    std::u16string named() const { return library.empty() ? GetParam().progId : library; }

    QTemporaryDir folder;
    std::u16string library;
};

TEST_P(BrokenRegistrationTest, StartUpShowsOneMessageNamingTheLibrary) {
    editor->connectStartupAddIns();
    // One message in total, so the failure is neither repeated nor accompanied by another.
    ASSERT_EQ(fake.messages.size(), 1U);
    const std::u16string& text = fake.messages[0].text;
    EXPECT_EQ(fake.messages[0].icon, platform::MsgIcon::Critical);
    EXPECT_NE(text.find(u"„" + named() + u"“"), std::u16string::npos) << text::toUtf8(text);
    EXPECT_NE(text.find(GetParam().phrase), std::u16string::npos) << text::toUtf8(text);
    EXPECT_EQ(text.find(u'\n'), std::u16string::npos);
    EXPECT_FALSE(editor->addIns().isConnected(GetParam().progId));
}

TEST_P(BrokenRegistrationTest, ManagerShowsTheSameLineAndLeavesItUnloaded) {
    // The dialog is shown without a modal loop, so the test can click in it directly and needs no
    // timer.
    editor::AddInManagerDialog dialog(editor->addIns(), editor.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* loaded = dialog.findChild<QCheckBox*>("chkGeladen");
    QTest::mouseClick(loaded, Qt::LeftButton);
    const QString failure = dialog.findChild<QLabel*>("lblFehler")->text();
    EXPECT_TRUE(failure.contains(QString::fromStdU16String(u"„" + named() + u"“"))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QString::fromStdU16String(GetParam().phrase))) << failure.toStdString();
    // The click ticked the box; after the failure it has to be unticked again. The reason stands
    // in the dialog's label and no message box appears.
    EXPECT_FALSE(loaded->isChecked());
    EXPECT_TRUE(fake.messages.empty());
}

std::u16string fakeLibrary(const QString&) { return kFakeLibrary; }
// One of the libraries the build made.
std::function<std::u16string(const QString&)> built(const char* library) {
    // The closure copies the pointer, not the text, so the argument has to outlive the suite, as a
    // string literal does.
    return [library](const QString&) { return text::fromUtf8(library); };
}

// The cases fail at different stages: finding the file, loading it, finding the entry point,
// calling it, making the object, recognising it as an add-in, and connecting it. The two libraries
// without or with a throwing entry point also serve the registration test, but here the entry
// point concerned is ZwGetClassObject.
INSTANTIATE_TEST_SUITE_P(
    Registrations, BrokenRegistrationTest,
    testing::Values(
        BrokenCase{"MissingFile", u"ZwKaputt.Connect",
                   [](const QString& dir) { return (dir + "/fehlt.so").toStdU16String(); }, u"wurde nicht gefunden"},
        BrokenCase{"NotALibrary", u"ZwKaputt.Connect",
                   [](const QString& dir) { return (dir + "/text.so").toStdU16String(); },
                   u"lässt sich nicht als Bibliothek laden"},
        BrokenCase{"NoEntryPoint", u"ZwKaputt.Connect", built(ZW_NO_ENTRY_LIBRARY),
                   u"fehlt der Einstiegspunkt ZwGetClassObject"},
        BrokenCase{"ClassUnknownToTheFactory", u"ZwFake.Unbekannt", fakeLibrary,
                   u"kennt die Klasse „ZwFake.Unbekannt“ nicht"},
        BrokenCase{"ObjectIsNoAddIn", u"ZwFake.Document", fakeLibrary, u"ist kein Add-In"},
        BrokenCase{"ClassNotRegistered", u"ZwKaputt.Connect", [](const QString&) { return std::u16string(); },
                   u"ist nicht registriert"},
        BrokenCase{"EntryPointThrows", u"ZwKaputt.Connect", built(ZW_THROWING_ENTRY_LIBRARY),
                   u"ist im Einstiegspunkt ZwGetClassObject gescheitert: Fehler 51, Interner Fehler"},
        BrokenCase{"FactoryThrows", u"ZwFake.WirftBeimErzeugen", fakeLibrary,
                   u"konnte kein Objekt „ZwFake.WirftBeimErzeugen“ erzeugen: Fehler 51, Interner Fehler"},
        BrokenCase{"ConnectionThrows", u"ZwFake.WirftBeimVerbinden", fakeLibrary,
                   u"Das Add-In „Kaputt“ aus „" + kFakeLibrary + u"“ ist beim Verbinden gescheitert: Fehler 51, "
                   u"Interner Fehler"}),
    [](const auto& row) { return row.param.name; });

// An add-in that throws later, where the editor calls it after connecting.
struct FaultyCase {
    const char* name;
    std::u16string progId;
    // What the user does after the connection at start-up.
    std::function<void(editor::EditorWindow&)> then;
    // The complete text, compared for equality, unlike the phrase in BrokenCase.
    std::u16string message;
    // The exception passes Qt's event delivery on its way to the editor's
    // guard. Qt is built without unwind tables, so the locals of those
    // frames (event copies, an accessibility entry) are never freed: that
    // is Qt's, and the sanitizer run is told not to count it in this case.
    bool throwsThroughQt = false;
};

class FaultyAddInTest : public AddInLoadingTest, public testing::WithParamInterface<FaultyCase> {
protected:
    void SetUp() override {
        AddInLoadingTest::SetUp();
        // Needed for the classes the library registers, among them the throwing ones. Behaviour 0
        // keeps the ordinary fake add-in out of the start-up pass, so the case's add-in,
        // registered with 1, is the one that connects.
        registerFake(0);
        auto reg = registry();
        platform::registerAddIn(reg, {GetParam().progId, u"Fake-Add-In", u"", 1});
    }
};

TEST_P(FaultyAddInTest, TheEditorReportsItInOneLineAndGoesOn) {
#if defined(ZW_LEAK_CHECKED)
    // The optional lets the disabler be created under a condition and still live until the end of
    // the test, so it also covers the event sent from `then`.
    std::optional<__lsan::ScopedDisabler> leaksOfQt;
    if (GetParam().throwsThroughQt) leaksOfQt.emplace();
#endif
    editor->connectStartupAddIns();
    GetParam().then(*editor);
    const std::vector<std::u16string> texts = messageTexts();
    ASSERT_FALSE(texts.empty());
    // Earlier messages may precede it, so the last one is compared; the count below makes sure the
    // same failure is not reported twice.
    EXPECT_EQ(texts.back(), GetParam().message);
    EXPECT_EQ(fake.messages.back().icon, platform::MsgIcon::Critical);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), GetParam().message), 1);
    // The editor still answers: the manager opens and closes.
    editor::AddInManagerDialog manager(editor->addIns(), editor.get());
    manager.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&manager));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FaultyAddInTest,
    testing::Values(
        FaultyCase{"ClickHandler", u"ZwFake.WirftBeimKlick",
                   [](editor::EditorWindow& window) {
                       // actions() returns a copy of the list, so the loop is not disturbed if the
                       // handler changes the menu. If the entry is missing, nothing is triggered
                       // and the missing message fails the test.
                       for (QAction* action : window.addInsMenu()->actions()) {
                           if (action->text() == "&Fake-Add-In") action->trigger();
                       }
                   },
                   u"Der Menüeintrag „Fake-Add-In“ ist gescheitert: Fehler 51, Interner Fehler"},
        FaultyCase{"DocumentWindow", u"ZwFake.FensterWirft", [](editor::EditorWindow&) {},
                   u"Das Dokument „ZwFake.DokumentWirft“ liefert kein Fenster: Fehler 51, Interner Fehler"},
        FaultyCase{"EventInItsWindow", u"ZwFake.WirftImEreignis",
                   [](editor::EditorWindow& window) {
                       auto* widget = window.findChild<QWidget*>("fakeDocumentWidget");
                       ASSERT_NE(widget, nullptr);
                       QTest::mouseClick(widget, Qt::LeftButton);
                   },
                   u"Das Fenster „fakeDocumentWidget“ ist bei einem Ereignis gescheitert: Fehler 51, Interner Fehler",
                   true},
        FaultyCase{"DisconnectionAtShutDown", u"ZwFake.WirftBeimTrennen",
                   [](editor::EditorWindow& window) {
                       window.close();
                       // An exception while disconnecting must not leave the add-in listed as
                       // connected.
                       EXPECT_FALSE(window.addIns().isConnected(u"ZwFake.WirftBeimTrennen"));
                   },
                   u"Das Add-In „Fake-Add-In“ aus „" + kFakeLibrary +
                       u"“ ist beim Trennen gescheitert: Fehler 51, Interner Fehler"}),
    [](const auto& row) { return row.param.name; });

}  // namespace
