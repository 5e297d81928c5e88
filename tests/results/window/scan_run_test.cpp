/*
 * Drives whole runs with click(1) and checks the list, counters, panels and bars during and after
 * them. A run yields once after each component, and the fake then calls onDoEvents; doEventsCount
 * already includes that yield. The tests set this hook before the click and use it to look at the
 * window, stop the run, start another inside it or let the window go. What the hook changes takes
 * effect when the run goes on after the yield.
 */
#include "drawn.h"
#include "window_fixture.h"

#include <QGuiApplication>
#include <QScreen>

#include <chrono>
#include <thread>

namespace {

TEST_F(WindowTest, SummariesAfterARun) {
    struct Case {
        std::vector<int> todosPerModule;
        const char* summary;
    };
    const Case cases[] = {
        {{0, 0}, "Keine ToDos gefunden."},
        {{1}, "1 ToDo in 1 Objekt gefunden."},
        {{3, 0}, "3 ToDos in 1 Objekt gefunden."},
        {{2, 0, 2, 1}, "5 ToDos in 3 Objekten gefunden."},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets a project of its own, which becomes the active one, so the modules of
        // earlier cases are not scanned again.
        project = std::make_shared<vbide::MemoryVBProject>(u"P", u"");
        vbe->addProject(project);
        for (int todos : c.todosPerModule) module(u"M" + letter(u'0', n++), todos);
        click(1);
        EXPECT_EQ(panel("Hinweis"), QString::fromUtf8(c.summary));
        EXPECT_EQ(panel("Dauer"), QStringLiteral("Dauer: 00:00"));
        EXPECT_FALSE(document->button(2)->isEnabled());
        EXPECT_FALSE(child<QProgressBar>("pbFortschritt")->isVisibleTo(document.get()));
        EXPECT_TRUE(child<QStatusBar>("sbStatus")->isVisibleTo(document.get()));
        // The bar's maximum counts the components without hits too, so it is 4 in the last case
        // although the summary names 3 objects.
        EXPECT_EQ(child<QProgressBar>("pbFortschritt")->maximum(), static_cast<int>(c.todosPerModule.size()));
    }
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(WindowTest, DurationAndProgressDuringTheRun) {
    for (int i = 0; i < 3; ++i) module(u"M" + letter(u'1', i), 1);
    fake.clock = 1000;
    // The two readings lie 75 seconds apart, which is shown as 01:15. A further reading in between
    // would lengthen the duration.
    fake.clockStep = 75;  // start and end are read once each
    std::vector<int> progress;
    std::vector<bool> stopEnabled;
    fake.onDoEvents = [&] {
        progress.push_back(child<QProgressBar>("pbFortschritt")->value());
        stopEnabled.push_back(document->button(2)->isEnabled());
    };
    click(1);
    // The value has already moved on when the yield comes, so the first yield sees 1 and not 0.
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(stopEnabled, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(panel("Dauer"), QStringLiteral("Dauer: 01:15"));
    EXPECT_EQ(fake.doEventsCount, 3);
}

// The bar as the window shows it (what was painted, not drawn again)
// against a plain progress bar of the same size at `value` of `maximum`.
bool barShows(QWidget& window, QProgressBar& bar, int value, int maximum) {
    const QRect where = QRect(bar.mapTo(&window, QPoint(0, 0)), bar.size()) & window.rect();
    // The pixels are read from the screen because grabbing the widget would paint it afresh with
    // its current value and hide what was last painted.
    const QImage shown = QGuiApplication::primaryScreen()
                             ->grabWindow(window.winId(), where.x(), where.y(), where.width(), where.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    QProgressBar plain;
    plain.resize(bar.size());
    // The images are compared whole, so a percentage text on the plain bar would be enough to make
    // them differ.
    plain.setTextVisible(false);
    plain.setRange(0, maximum);
    plain.setValue(value);
    return shown == drawn::grab(plain, QRect(QPoint(0, 0), where.size()));
}

// The list and the bar are painted in a yield at most every 100 ms; what
// they show then is the run's state at that yield.
TEST_F(WindowTest, TheProgressBarShowsTheStepOfTheYieldItIsPaintedIn) {
    for (int i = 0; i < 8; ++i) module(u"M" + letter(u'1', i), 1);
    auto* bar = child<QProgressBar>("pbFortschritt");
    std::vector<bool> shows4, shows5;
    fake.onDoEvents = [&] {
        // The 120 ms spent here exceed the 100 ms limit, so the next yield, the fourth, is the one
        // that paints.
        if (fake.doEventsCount == 3) std::this_thread::sleep_for(std::chrono::milliseconds(120));
        QCoreApplication::processEvents();
        shows4.push_back(barShows(*document, *bar, 4, 8));
        shows5.push_back(barShows(*document, *bar, 5, 8));
    };
    click(1);
    // Painted in the fourth yield, then not again until the run ends.
    EXPECT_EQ(shows4, (std::vector<bool>{false, false, false, true, true, true, true, true}));
    // The value does go on to 8, but the later yields follow within the limit, so the painted bar
    // stays at step 4.
    EXPECT_EQ(shows5, std::vector<bool>(8, false));
}

TEST_F(WindowTest, StopInTheYieldAfterTheSecondOfFiveComponents) {
    for (int i = 0; i < 5; ++i) module(u"M" + letter(u'1', i), 2);
    fake.onDoEvents = [&] {
        // The stop is noticed when this yield returns: the third component is not scanned, and the
        // four rows found so far remain.
        if (fake.doEventsCount == 2) click(2);
    };
    click(1);
    EXPECT_EQ(column(0), (std::vector<QString>{"M1", "M1", "M2", "M2"}));
    EXPECT_EQ(panel("Hinweis"), QString::fromUtf8("Verarbeitung abgebrochen."));
    // A stopped run shows no duration at all, not even the time up to the stop.
    EXPECT_EQ(panel("Dauer"), QString());
    EXPECT_FALSE(document->button(2)->isEnabled());
    EXPECT_FALSE(child<QProgressBar>("pbFortschritt")->isVisibleTo(document.get()));
    EXPECT_EQ(fake.doEventsCount, 2);
    EXPECT_EQ(document->counters.lngAnzahlToDos, 4);
}

TEST_F(WindowTest, RefreshInsideAYieldEndsTheOlderRunOnceTheNewerHasEnded) {
    struct Case {
        int stopInYield;  // of all yields so far; 0: the newer run is not stopped
        std::vector<QString> modules;
        const char* hinweis;
        int yields;
    };
    // The older run yields once, and the newer one starts inside that yield. Left alone, the newer
    // run adds three yields, 4 in all. Stopped in yield 3, its own second, it has scanned M1 and
    // M2. The older run adds no yield after that in either case.
    const Case cases[] = {
        {0, {"M1", "M2", "M3"}, "3 ToDos in 3 Objekten gefunden.", 4},
        {3, {"M1", "M2"}, "Verarbeitung abgebrochen.", 3},
    };
    for (int i = 0; i < 3; ++i) module(u"M" + letter(u'1', i), 1);
    for (const auto& c : cases) {
        fake.doEventsCount = 0;
        fake.onDoEvents = [&] {
            // The newer run's yields come back to this same hook, so the test for 1 keeps it from
            // starting a third run. The inner click returns only when the newer run has ended.
            if (fake.doEventsCount == 1) click(1);
            if (fake.doEventsCount == c.stopInYield) click(2);
        };
        click(1);
        EXPECT_EQ(column(0), c.modules);
        // The counters belong to the newer run alone; had the older one gone on scanning, its hits
        // would be added here.
        EXPECT_EQ(document->counters.lngAnzahlToDos, static_cast<std::int32_t>(c.modules.size()));
        EXPECT_EQ(document->counters.lngAnzahlObjekte, static_cast<std::int32_t>(c.modules.size()));
        EXPECT_EQ(panel("Hinweis"), QString::fromUtf8(c.hinweis));
        EXPECT_EQ(panel("Dauer"), c.stopInYield == 0 ? QStringLiteral("Dauer: 00:00") : QString());
        EXPECT_FALSE(document->button(2)->isEnabled());
        EXPECT_FALSE(child<QProgressBar>("pbFortschritt")->isVisibleTo(document.get()));
        EXPECT_TRUE(child<QStatusBar>("sbStatus")->isVisibleTo(document.get()));
        EXPECT_EQ(fake.doEventsCount, c.yields);
    }
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(WindowTest, OptionsAppliedDuringAYieldCountForTheNextComponents) {
    project->addComponent(u"A", vbide::vbext_ComponentType::vbext_ct_StdModule, vbide::LineBuffer({u"' FIXME: a"}));
    project->addComponent(u"B", vbide::vbext_ComponentType::vbext_ct_StdModule, vbide::LineBuffer({u"' FIXME: b"}));
    // A is scanned with the old word before the first yield and gives no hit. The new word is in
    // force from B onwards.
    fake.onDoEvents = [&] { Suchoptionen.ToDoSuchwort = u"FIXME:"; };
    click(1);
    EXPECT_EQ(column(0), std::vector<QString>{"B"});
}

TEST_F(WindowTest, ReleasedDuringAYieldTheRunEnds) {
    module(u"M1", 1);
    module(u"M2", 1);
    fake.onDoEvents = [&] {
        // Both owning pointers, the global one and the fixture's, have to be dropped for the
        // window to be let go.
        mdl_VBAZettelwart::objAddInDoc.reset();
        document.reset();  // the editor let the window go
    };
    std::weak_ptr<docAddIn> watch = document;
    // The temporary pointer made from lock() keeps the window alive until trigger() has returned.
    // After this statement nothing here owns it, so an unexpired watch would mean that something
    // else still holds the window.
    std::static_pointer_cast<docAddIn>(watch.lock())->button(1)->trigger();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(WindowTest, NoActiveProjectLeavesTheWindowReset) {
    vbe->removeProject(project);
    click(1);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, u"Ein Fehler ist aufgetreten: \r\nBenutzerdokument docAddIn\r\n"
                                     u"Prozedur: PrüfungenDurchführen\r\nFehler-Nr.: 91\r\n"
                                     u"Objektvariable oder With-Blockvariable nicht festgelegt");
    // After this error the bars stay as they are during a run, progress shown and status hidden,
    // the reverse of a run that finishes or is stopped. Only the stop button is disabled as usual.
    EXPECT_TRUE(child<QProgressBar>("pbFortschritt")->isVisibleTo(document.get()));
    EXPECT_FALSE(child<QStatusBar>("sbStatus")->isVisibleTo(document.get()));
    EXPECT_FALSE(document->button(2)->isEnabled());
}

TEST_F(WindowTest, UnknownKeyShowsItsOwnMessage) {
    // The command is chosen by the button's data and not by its number. This text matches no
    // command, so no run starts and the yield count stays 0.
    document->button(1)->setData(QStringLiteral("refresh"));
    click(1);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, u"Auswahl nicht möglich!");
    EXPECT_EQ(fake.messages[0].title, u"symToolbar");
    EXPECT_EQ(fake.messages[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(fake.doEventsCount, 0);
}

TEST_F(WindowTest, RefreshTwiceStartsFromAnEmptyList) {
    module(u"M1", 2);
    click(1);
    click(1);
    EXPECT_EQ(document->rows().size(), 2u);
    // The counter starts again as well as the list; carried over from the first run it would be 4.
    EXPECT_EQ(document->counters.lngAnzahlToDos, 2);
}

}  // namespace
