/*
 * Opens the options form and checks its layout, how it loads and what its buttons do. The values
 * exist twice: in the settings store and in the global Suchoptionen. Form_Load fills the controls
 * from memory; OK and Übernehmen write them to the store and bring memory in line with it, while
 * Abbrechen and Escape leave both alone. Only the last test goes through ZeigeModal, which blocks,
 * and answers the form from a callback.
 */
#include "frm_Optionen.h"

#include "Suchoptionen.h"
#include "fake_platform.h"
#include "mdl_Optionen.h"
#include "twips.h"
#include "when_modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using platform::FakePlatform;

class OptionsDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // Suchoptionen is global and outlives a test, so each one starts by resetting it. Store
        // and memory begin equal.
        Suchoptionen = {u"ToDo:", true};
        store(mdl_Optionen::kSchlüsselSuchwort, u"ToDo:");
        store(mdl_Optionen::kSchlüsselCaseSensitiv, u"1");
        // From here on the counter covers only what the form writes.
        fake.settingsStore.writeCount = 0;
    }

    void store(std::u16string_view key, std::u16string_view value) {
        fake.settingsStore.values[{std::u16string(mdl_Optionen::kAnwendung), std::u16string(mdl_Optionen::kAbschnitt),
                                   std::u16string(key)}] = std::u16string(value);
    }
    std::u16string stored(std::u16string_view key) {
        return fake.settingsStore.values[{std::u16string(mdl_Optionen::kAnwendung),
                                          std::u16string(mdl_Optionen::kAbschnitt), std::u16string(key)}];
    }

    // A loaded, shown dialog, as the modal showing would have it.
    std::unique_ptr<frm_Optionen> open() {
        auto dialog = std::make_unique<frm_Optionen>();
        dialog->Form_Load();
        dialog->show();
        return dialog;
    }

    template <class T>
    static T& child(QWidget& dialog, const char* name) {
        auto* found = dialog.findChild<T*>(QString::fromUtf8(name));
        // Throws with the missing name instead of asserting, because GoogleTest's fatal assertions
        // do not work in functions that return a value.
        if (found == nullptr) throw std::runtime_error(name);
        return *found;
    }

    FakePlatform fake;
    platform::PlatformScope scope{fake};
};

struct Place {
    const char* name;
    // In twips; 15 make one pixel here.
    double left, top, width, height;
};

TEST_F(OptionsDialogTest, ControlsStandWhereTheTwipsTableSays) {
    frm_Optionen dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Optionen"));
    EXPECT_EQ(dialog.size(), QSize(313, 128));  // 4695 x 1920 twips
    // Equal limits mean that the user cannot resize the form.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    const Place places[] = {
        {"lblToDoSuchwort", 240, 240, 1515, 195}, {"txtToDoSuchwort", 1920, 180, 2595, 285},
        {"lblCaseSensitiv", 240, 600, 1515, 195}, {"chkCaseSensitiv", 1920, 600, 255, 255},
        {"cmdOK", 990, 1395, 1095, 375},          {"cmdAbbrechen", 2205, 1395, 1095, 375},
        {"cmdÜbernehmen", 3420, 1395, 1095, 375},
    };
    // All measures in the table are multiples of 15, so no rounding is involved: lblToDoSuchwort
    // goes from 240, 240, 1515, 195 twips to 16, 16, 101, 13 pixels.
    for (const Place& p : places) {
        const twips::PixelRect r = twips::toPixels(p.left, p.top, p.width, p.height);
        EXPECT_EQ(child<QWidget>(dialog, p.name).geometry(), QRect(r.left, r.top, r.width, r.height)) << p.name;
    }
    EXPECT_EQ(child<QLabel>(dialog, "lblToDoSuchwort").text(), QStringLiteral("Suchwort für ToDos:"));
    EXPECT_EQ(child<QLabel>(dialog, "lblCaseSensitiv").text(), QStringLiteral("Case sensitiv:"));
    for (const char* label : {"lblToDoSuchwort", "lblCaseSensitiv"}) {
        EXPECT_TRUE(child<QLabel>(dialog, label).alignment() & Qt::AlignRight) << label;
    }
    EXPECT_TRUE(child<QCheckBox>(dialog, "chkCaseSensitiv").text().isEmpty());
    EXPECT_EQ(child<QPushButton>(dialog, "cmdAbbrechen").text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(child<QPushButton>(dialog, "cmdÜbernehmen").text(), QStringLiteral("Übernehmen"));
    EXPECT_TRUE(child<QPushButton>(dialog, "cmdOK").isDefault());
}

TEST_F(OptionsDialogTest, TabOrderRunsFromOkOverTheButtonsToTheWordAndTheBox) {
    frm_Optionen dialog;
    const QStringList order = {"cmdOK", "cmdAbbrechen", "cmdÜbernehmen", "txtToDoSuchwort", "chkCaseSensitiv"};
    QStringList seen;
    QWidget* at = &child<QWidget>(dialog, "cmdOK");
    // The focus chain is a ring that may also hold widgets outside this list, so other names are
    // skipped. The limit of 40 steps ends the walk if an expected control is missing.
    for (int i = 0; i < 40 && seen.size() < order.size(); ++i, at = at->nextInFocusChain()) {
        if (order.contains(at->objectName()) && !seen.contains(at->objectName())) seen << at->objectName();
    }
    EXPECT_EQ(seen, order);
}

TEST_F(OptionsDialogTest, LoadCentresTheFrameOnTheScreenAndShowsTheValuesInMemory) {
    fake.shellServices.screen = {1920, 1080};
    Suchoptionen = {u" FIXME ", false};  // the store still says "ToDo:" and "1"
    frm_Optionen unshown;
    // The vertical position works out evenly: (16200 - 1920) / 2 = 7140 twips, which is 476 px.
    unshown.Form_Load();
    // Before the window system adds its frame: (28800 - 4695) / 2 = 12052.5 twips, 803.5 px,
    // rounded away from zero.
    EXPECT_EQ(unshown.pos(), QPoint(804, 476));

    const auto dialog = open();
    // Once shown, the whole frame is centred.
    const QRect frame = dialog->frameGeometry();
    // Needs a window system that adds a frame; without one, centring the frame could not be told
    // from centring the bare form.
    ASSERT_GT(frame.width(), dialog->width());
    // Doubled to stay in whole numbers: left + width / 2 should be 960, and a difference of 1
    // allows for the half pixel lost with an odd width.
    EXPECT_LE(std::abs(2 * frame.left() + frame.width() - 1920), 1) << frame.left();
    EXPECT_LE(std::abs(2 * frame.top() + frame.height() - 1080), 1) << frame.top();
    // Where the user puts it, it stays.
    dialog->move(20, 30);
    // Lets pending window events arrive, so that a renewed centring would show up here.
    QApplication::processEvents();
    EXPECT_EQ(dialog->frameGeometry().topLeft(), QPoint(20, 30));
    EXPECT_EQ(child<QLineEdit>(*dialog, "txtToDoSuchwort").text(), QStringLiteral(" FIXME "));
    EXPECT_FALSE(child<QCheckBox>(*dialog, "chkCaseSensitiv").isChecked());
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(OptionsDialogTest, AFailureWhileCentringEndsTheLoadBeforeTheControlsAreFilled) {
    fake.shellServices.failScreenSizeWith = 5;
    // The error is reported inside Form_Load and does not leave it, so the form can still be
    // shown, only with empty controls.
    const auto dialog = open();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, u"Ein Fehler ist aufgetreten: \r\nFormular frm_Optionen\r\nProzedur: Form_Load\r\n"
                                     u"Fehler-Nr.: 5\r\nUngültiger Prozeduraufruf oder ungültiges Argument");
    EXPECT_EQ(fake.messages[0].icon, platform::MsgIcon::Critical);
    EXPECT_TRUE(child<QLineEdit>(*dialog, "txtToDoSuchwort").text().isEmpty());
}

struct RoundTrip {
    const char* name;
    QString typed;
    bool ticked;
    // Works on the form after typed and ticked have been entered.
    std::function<void(QWidget&)> act;
    bool saved;  // the store and memory hold the typed values afterwards
    bool open;   // the dialog is still shown
};

void PrintTo(const RoundTrip& row, std::ostream* out) { *out << row.name; }

// The table's callbacks are not members of the fixture and cannot reach its protected child(). The
// name must exist, as the result is not checked.
QWidget& named(QWidget& dialog, const char* name) {
    return *dialog.findChild<QWidget*>(QString::fromUtf8(name));
}
void click(QWidget& dialog, const char* button) { QTest::mouseClick(&named(dialog, button), Qt::LeftButton); }

class OptionsRoundTripTest : public OptionsDialogTest, public testing::WithParamInterface<RoundTrip> {};

TEST_P(OptionsRoundTripTest, SavesReadsBackAndClosesAsTheButtonSays) {
    const RoundTrip& row = GetParam();
    const auto dialog = open();
    child<QLineEdit>(*dialog, "txtToDoSuchwort").setText(row.typed);
    child<QCheckBox>(*dialog, "chkCaseSensitiv").setChecked(row.ticked);
    row.act(*dialog);

    // Without saving, the values from SetUp must still stand, in the store as well as in memory.
    const std::u16string expectedWord = row.saved ? row.typed.toStdU16String() : u"ToDo:";
    EXPECT_EQ(stored(mdl_Optionen::kSchlüsselSuchwort), expectedWord);
    EXPECT_EQ(stored(mdl_Optionen::kSchlüsselCaseSensitiv), row.saved ? (row.ticked ? u"1" : u"0") : u"1");
    EXPECT_EQ(Suchoptionen.ToDoSuchwort, expectedWord);
    EXPECT_EQ(Suchoptionen.CaseSensitiv, row.saved ? row.ticked : true);
    EXPECT_EQ(dialog->isVisible(), row.open);
    EXPECT_TRUE(fake.messages.empty());
}

// The word is kept exactly as typed, including an empty one and leading or trailing spaces. The
// two flags at the end of each row are saved and open; only Übernehmen on its own keeps the form
// open.
INSTANTIATE_TEST_SUITE_P(
    Buttons, OptionsRoundTripTest,
    testing::Values(
        RoundTrip{"OkSavesAndCloses", "FIXME", false, [](QWidget& d) { click(d, "cmdOK"); }, true, false},
        RoundTrip{"OkStoresAnEmptyWord", "", true, [](QWidget& d) { click(d, "cmdOK"); }, true, false},
        RoundTrip{"OkKeepsSpacesAndTheSentinel", "  Unbekannt ", true, [](QWidget& d) { click(d, "cmdOK"); }, true,
                  false},
        RoundTrip{"EnterInTheTextBoxActsLikeOk", "HACK", false,
                  [](QWidget& d) { QTest::keyClick(&named(d, "txtToDoSuchwort"), Qt::Key_Return); }, true, false},
        RoundTrip{"UebernehmenSavesAndStaysOpen", "XXX:", false, [](QWidget& d) { click(d, "cmdÜbernehmen"); }, true,
                  true},
        RoundTrip{"UebernehmenThenAbbrechenKeepsWhatWasApplied", "XXX:", false,
                  [](QWidget& d) {
                      click(d, "cmdÜbernehmen");
                      // This text comes after Übernehmen and is dropped by Abbrechen, so XXX:
                      // remains the expected word.
                      static_cast<QLineEdit&>(named(d, "txtToDoSuchwort")).setText(QStringLiteral("später"));
                      click(d, "cmdAbbrechen");
                  },
                  true, false},
        RoundTrip{"AbbrechenWritesNothing", "FIXME", false, [](QWidget& d) { click(d, "cmdAbbrechen"); }, false,
                  false},
        RoundTrip{"EscapeActsLikeAbbrechen", "FIXME", false,
                  [](QWidget& d) { QTest::keyClick(&named(d, "txtToDoSuchwort"), Qt::Key_Escape); }, false, false}),
    [](const testing::TestParamInfo<RoundTrip>& row) { return std::string(row.param.name); });

TEST_F(OptionsDialogTest, AbbrechenAndEscapeDoNotTouchTheStore) {
    // Key_unknown merely stands for the pass that clicks the button. The write count is checked
    // after both passes, each with a form of its own.
    for (const auto key : {Qt::Key_Escape, Qt::Key_unknown}) {
        const auto dialog = open();
        if (key == Qt::Key_Escape) {
            QTest::keyClick(dialog.get(), key);
        } else {
            click(*dialog, "cmdAbbrechen");
        }
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
    EXPECT_EQ(fake.settingsStore.writeCount, 0);
}

TEST_F(OptionsDialogTest, AFailedWriteIsReportedAndOkStillReadsBackAndCloses) {
    fake.settingsStore.failWritesWith = 70;
    Suchoptionen = {u"alt", false};
    const auto dialog = open();
    child<QLineEdit>(*dialog, "txtToDoSuchwort").setText(QStringLiteral("neu"));
    click(*dialog, "cmdOK");

    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, u"Ein Fehler ist aufgetreten: \r\nFormular frm_Optionen\r\n"
                                     u"Prozedur: OptionenSpeichern\r\nFehler-Nr.: 70\r\nZugriff verweigert");
    EXPECT_EQ(fake.settingsStore.writeCount, 0);  // the flag was not written after the failed word
    EXPECT_EQ(Suchoptionen.ToDoSuchwort, u"ToDo:");  // read back from the store
    EXPECT_TRUE(Suchoptionen.CaseSensitiv);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(OptionsDialogTest, ShowsModallyWithoutOwnerAndIsGoneAfterwards) {
    // Shows that the callback ran at all; otherwise its checks would be missing without notice.
    bool answered = false;
    // Planted before ZeigeModal, which blocks until the form is closed.
    whenModal<frm_Optionen>([&](frm_Optionen& dialog) {
        answered = true;
        EXPECT_EQ(dialog.parentWidget(), nullptr);
        EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(child<QLineEdit>(dialog, "txtToDoSuchwort").text(), QStringLiteral("ToDo:"));
        child<QLineEdit>(dialog, "txtToDoSuchwort").setText(QStringLiteral("Später:"));
        click(dialog, "cmdOK");
    });
    frm_Optionen::ZeigeModal();
    EXPECT_TRUE(answered);
    EXPECT_EQ(Suchoptionen.ToDoSuchwort, u"Später:");
    EXPECT_EQ(qApp->findChild<frm_Optionen*>(), nullptr);
    // A form without a parent is not a child of the application, so the list of top-level windows
    // is searched as well.
    for (QWidget* window : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<frm_Optionen*>(window), nullptr);

    // The next opening is loaded afresh from memory.
    whenModal<frm_Optionen>([&](frm_Optionen& dialog) {
        EXPECT_EQ(child<QLineEdit>(dialog, "txtToDoSuchwort").text(), QStringLiteral("Später:"));
        // Closes the form so that ZeigeModal returns.
        dialog.reject();
    });
    frm_Optionen::ZeigeModal();
}

}  // namespace
