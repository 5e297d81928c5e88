/*
 * Checks the path of an error from the place it is raised to the message box. vb::trap runs a
 * body, catches what it throws, and builds the report text from the location, the error number and
 * its description. The report is shown through the current platform at once, unless a
 * vb::KeptReports lives on the failing thread and collects it. Kept reports are taken out of the
 * keeper before it dies and shown later with vb::showKeptReports.
 */
#include "error_report.h"
#include "fake_platform.h"
#include "kept_reports.h"
#include "vb_error.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

// The blank after the colon in the first line is part of the text.
TEST(ErrorReport, TextIsFiveLinesJoinedByCrLf) {
    const vb::Error error(9);
    EXPECT_EQ(vb::errorReportText({u"Modul mdl_Optionen", u"OptionLesen"}, error),
              u"Ein Fehler ist aufgetreten: \r\nModul mdl_Optionen\r\nProzedur: OptionLesen\r\n"
              u"Fehler-Nr.: 9\r\nIndex außerhalb des gültigen Bereichs");
}

// The extra line is optional and goes between the procedure and the number, which makes six lines.
TEST(ErrorReport, ExtraLineStandsBeforeTheNumber) {
    const vb::Error error(13);
    EXPECT_EQ(vb::errorReportText({u"Modul mdl_FindeToDos", u"IstPosInQuotes"}, error, u"Zeile: x = 1"),
              u"Ein Fehler ist aufgetreten: \r\nModul mdl_FindeToDos\r\nProzedur: IstPosInQuotes\r\n"
              u"Zeile: x = 1\r\nFehler-Nr.: 13\r\nTypen unverträglich");
}

TEST(ErrorReport, TrapShowsCriticalOkBoxWithoutTitleAndSwallows) {
    platform::FakePlatform fake;
    platform::PlatformScope scope(fake);
    bool after = false;
    // The result is false because the body threw; the flag "after" shows that vb::raise leaves the
    // body at once.
    const bool completed = vb::trap({u"Benutzerdokument docAddIn", u"UserDocument_Resize"}, [&] {
        vb::raise(vb::err::UngültigerEigenschaftswert);
        after = true;
    });
    EXPECT_FALSE(completed);
    EXPECT_FALSE(after);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(fake.messages[0].buttons, platform::MsgButtons::OK);
    EXPECT_EQ(fake.messages[0].title, u"");
    EXPECT_EQ(fake.messages[0].text,
              u"Ein Fehler ist aufgetreten: \r\nBenutzerdokument docAddIn\r\nProzedur: UserDocument_Resize\r\n"
              u"Fehler-Nr.: 380\r\nUngültiger Eigenschaftswert");
}

TEST(ErrorReport, TrapCarriesTitleAndLetsCompletedBodiesPass) {
    platform::FakePlatform fake;
    platform::PlatformScope scope(fake);
    // A body that completes gives true and no message, so the single message counted below comes
    // from the second trap.
    EXPECT_TRUE(vb::trap({u"Modul m", u"p"}, [] {}));
    vb::trap({u"Modul mdl_FindeToDos", u"FindToDos"}, [] { vb::raise(91); }, {u"Modul1", std::nullopt});
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].title, u"Modul1");
}

TEST(ErrorReport, ReportsKeptOnOtherThreadsAreShownLaterInTheOrderOfTheWork) {
    platform::FakePlatform fake;
    platform::PlatformScope scope(fake);
    // The failures share one text, so the title is what tells the reports apart.
    const auto failIn = [](std::u16string title) {
        vb::trap({u"Modul mdl_FindeToDos", u"FindToDos"}, [] { vb::raise(6); }, {std::move(title), std::nullopt});
    };
    // Carries the reports out of the threads. Each thread is joined before the next step, so the
    // vectors need no lock.
    std::vector<platform::MessageBoxRequest> first, second;
    // The second piece of work finishes first.
    std::thread([&] {
        vb::KeptReports kept;
        failIn(u"Modul2");
        second = kept.take();
    }).join();
    std::thread([&] {
        vb::KeptReports kept;
        failIn(u"Modul1a");
        {
            vb::KeptReports inner;  // an inner keeper takes the reports while it lives
            failIn(u"innen");
            // The inner keeper holds only "innen"; the outer one gets neither that report nor
            // loses "Modul1a", and collects again once the inner one is gone.
            EXPECT_EQ(inner.take().size(), 1u);
        }
        failIn(u"Modul1b");
        first = kept.take();
    }).join();
    EXPECT_TRUE(fake.messages.empty());
    // The order of these two calls decides the order on screen, whichever thread finished first.
    vb::showKeptReports(first);
    vb::showKeptReports(second);
    ASSERT_EQ(fake.messages.size(), 3u);
    EXPECT_EQ(fake.messages[0].title, u"Modul1a");
    EXPECT_EQ(fake.messages[1].title, u"Modul1b");
    EXPECT_EQ(fake.messages[2].title, u"Modul2");
    EXPECT_EQ(fake.messages[2].icon, platform::MsgIcon::Critical);
    EXPECT_NE(fake.messages[2].text.find(u"Fehler-Nr.: 6"), std::u16string::npos);
    // Without a keeper, a report is shown at once again.
    failIn(u"sofort");
    ASSERT_EQ(fake.messages.size(), 4u);
}

TEST(ErrorReport, LibraryExceptionsBecomeEditorErrors) {
    struct Case {
        std::exception_ptr failure;
        std::int32_t number;
    };
    // std::overflow_error derives from std::runtime_error, so the narrower type has to be matched
    // first to give 6 and not 51. A thrown value that is no exception class, such as 42, also
    // gives 51, and a vb::Error keeps its own number.
    const Case cases[] = {
        {std::make_exception_ptr(std::bad_alloc()), 7},
        {std::make_exception_ptr(std::overflow_error("x")), 6},
        {std::make_exception_ptr(std::runtime_error("x")), 51},
        {std::make_exception_ptr(42), 51},
        {std::make_exception_ptr(vb::Error(438)), 438},
    };
    for (const auto& c : cases) EXPECT_EQ(vb::errorOf(c.failure).number(), c.number);
}

TEST(ErrorReport, KnownNumbersCarryTheEditorsTexts) {
    EXPECT_EQ(vb::Error(91).description(), u"Objektvariable oder With-Blockvariable nicht festgelegt");
    EXPECT_EQ(vb::Error(438).description(), u"Objekt unterstützt diese Eigenschaft oder Methode nicht");
    EXPECT_EQ(vb::Error(75).description(), u"Fehler beim Zugriff auf Pfad/Datei");
    // A number without a text of its own gets the general description.
    EXPECT_EQ(vb::Error(12345).description(), u"Anwendungs- oder objektdefinierter Fehler");
}

}  // namespace
