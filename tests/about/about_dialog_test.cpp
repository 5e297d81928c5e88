/*
 * Checks the about dialog against a fake platform: its layout, fonts and separators, the version
 * and link that Form_Load fills in, the mouse and key handling, and modal showing. The fixture
 * installs the fake before it builds the dialog, so shell calls and messages land in lists that
 * the tests read. It doesn't call Form_Load; tests that need the loaded texts do so themselves,
 * while ZeigeModal is expected to load on its own. The FileVersion tests work on real files, among
 * them a restamped copy of the file that ownFilePath names.
 */
#include "frm_About.h"

#include "about_settings.h"
#include "fake_platform.h"
#include "file_version.h"
#include "twips.h"
#include "when_modal.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "vb_error.h"

namespace {

// In C++20 char8_t is a type of its own that doesn't convert to char, hence the cast; reading the
// bytes through a char pointer is allowed.
QString utf8(const char8_t* text) { return QString::fromUtf8(reinterpret_cast<const char*>(text)); }

class AboutDialogTest : public testing::Test {
protected:
    // Finds a control by object name and type anywhere below the dialog. A wrong name or type
    // throws with the name as its text, so the test fails readably instead of going on with a null
    // pointer.
    template <class T>
    static T& child(QWidget& dialog, const char* name) {
        auto* found = dialog.findChild<T*>(QString::fromUtf8(name));
        if (found == nullptr) throw std::runtime_error(name);
        return *found;
    }
    QLineEdit& link() { return child<QLineEdit>(dialog, "txtHyperlink"); }

    // Hands the event straight to the link, past the window system's hit testing, so a position
    // outside the field still reaches it. Only a press lists a button as held: a move has no
    // button at all, and a release names the left button but no longer counts it as down.
    void send(QEvent::Type type, QPointF at) {
        QMouseEvent event(type, at, link().mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&link(), &event);
    }

    // Order matters: members are built top to bottom and destroyed in reverse, so the dialog lives
    // wholly inside the scope, and the scope inside the life of the fake it was given.
    platform::FakePlatform fake;
    platform::PlatformScope scope{fake};
    frm_About dialog;
};

// One row of the expected layout: position and size in twips, font size in points.
struct Control {
    const char* name;
    double left, top, width, height;
    double points;
    bool bold;
};

TEST_F(AboutDialogTest, ControlsStandWhereTheTwipsTableSaysInTheirFonts) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(dialog.size(), QSize(382, 211));
    // Equal limits mean that the dialog can't be resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    const Control controls[] = {
        {"lblTitle", 1020, 180, 3885, 405, 15.75, true},      {"lblBeschreibung", 1020, 660, 3855, 255, 9, false},
        {"lblVersion", 1020, 1200, 3885, 225, 8.25, false},   {"lblCopyright", 1020, 1560, 3885, 270, 8.25, false},
        {"txtHyperlink", 1020, 1920, 3915, 315, 8.25, false},
    };
    for (const Control& c : controls) {
        const QWidget& widget = child<QWidget>(dialog, c.name);
        // With 15 twips to the pixel, lblTitle's 1020, 180, 3885, 405 become 68, 12, 259, 27.
        const twips::PixelRect r = twips::toPixels(c.left, c.top, c.width, c.height);
        EXPECT_EQ(widget.geometry(), QRect(r.left, r.top, r.width, r.height)) << c.name;
        EXPECT_EQ(widget.font().family(), QStringLiteral("Tahoma")) << c.name;
        EXPECT_DOUBLE_EQ(widget.font().pointSizeF(), c.points) << c.name;
        EXPECT_EQ(widget.font().bold(), c.bold) << c.name;
    }
    EXPECT_EQ(child<QWidget>(dialog, "cmdOK").geometry(), QRect(155, 175, 84, 23));
    EXPECT_EQ(child<QLabel>(dialog, "lblTitle").text(), QStringLiteral("KX VBA-Zettelwart"));
    EXPECT_EQ(child<QLabel>(dialog, "lblBeschreibung").text(), QStringLiteral("ToDos im VBA-Code finden."));
    EXPECT_EQ(child<QLabel>(dialog, "lblCopyright").text(), utf8(ZW_COPYRIGHT));
    EXPECT_EQ(child<QLabel>(dialog, "lblTitle").palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_TRUE(child<QPushButton>(dialog, "cmdOK").isDefault());
}

TEST_F(AboutDialogTest, SeparatorsAreGreyOverWhiteBelowAndGreyAbove) {
    dialog.Form_Load();
    // The lines are checked as drawn pixels. Divided by 15, 2460 twips give row 164 and 975 give
    // row 65. Column 2 lies left of the lines' start at 90 / 15 = 6, so it must not be grey.
    const QImage image = dialog.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(200, 164)), QColor(0x80, 0x80, 0x80));  // 2460 twips
    EXPECT_EQ(QColor(image.pixel(200, 165)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(200, 65)), QColor(0x80, 0x80, 0x80));   // 975 twips
    EXPECT_NE(QColor(image.pixel(200, 66)), QColor(0x80, 0x80, 0x80));
    EXPECT_NE(QColor(image.pixel(2, 164)), QColor(0x80, 0x80, 0x80));   // the lines start at 90 twips
}

TEST_F(AboutDialogTest, LoadFillsTheVersionAndMakesTheWebAddressALink) {
    dialog.Form_Load();
    EXPECT_EQ(child<QLabel>(dialog, "lblVersion").text(),
              QStringLiteral("Version %1.%2.%3")
                  .arg(ZW_FILE_VERSION_MAJOR)
                  .arg(ZW_FILE_VERSION_MINOR)
                  .arg(ZW_FILE_VERSION_REVISION));
    EXPECT_EQ(link().text(), QStringLiteral("http://") + utf8(ZW_WEB_ADDRESS));
    // The visible text has the scheme in front; the Tag property keeps the bare address.
    EXPECT_EQ(link().property("Tag").toString(), utf8(ZW_WEB_ADDRESS));
    EXPECT_TRUE(link().isReadOnly());
    // With the dialog's own background colour the read-only field looks like a label, not like an
    // input.
    EXPECT_EQ(link().palette().color(QPalette::Base), dialog.palette().color(QPalette::Window));
    EXPECT_EQ(link().palette().color(QPalette::Text), QColor(0, 0, 255));
    // Qt reports this shape for a cursor made from a picture, so a stock shape fails here.
    EXPECT_EQ(link().cursor().shape(), Qt::BitmapCursor);
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(AboutDialogTest, HoverClickAndLeaveThroughTheMouseEvents) {
    dialog.Form_Load();
    dialog.show();
    send(QEvent::MouseMove, {10, 10});
    EXPECT_EQ(link().palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_TRUE(link().font().underline());
    // No leave event is sent: a move to x = -3, left of the field, has to count as leaving.
    send(QEvent::MouseMove, {-3, 10});
    EXPECT_EQ(link().palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_FALSE(link().font().underline());

    send(QEvent::MouseMove, {10, 10});
    send(QEvent::MouseButtonPress, {10, 10});
    send(QEvent::MouseButtonRelease, {10, 10});
    const std::u16string address = (QStringLiteral("http://") + utf8(ZW_WEB_ADDRESS)).toStdU16String();
    ASSERT_EQ(fake.shellServices.shellExecutes.size(), 1u);
    EXPECT_EQ(fake.shellServices.shellExecutes[0],
              (platform::ShellExecuteCall{fake.shellServices.desktopWindow, u"Open", address, u"", u"", 3}));
    // After the click the link is back in its resting state, without focus or mouse capture, so
    // the next hover starts afresh.
    EXPECT_EQ(link().palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_FALSE(link().hasFocus());
    EXPECT_EQ(fake.shellServices.capture, 0);
}

// The gesture is played on the native window at a point in dialog coordinates; opened is how many
// times the address must then have been opened.
struct ClickRow {
    const char* name;
    std::function<void(QWindow*, QPoint)> clicks;
    std::size_t opened;
};

class LinkClickTest : public AboutDialogTest, public testing::WithParamInterface<ClickRow> {};

TEST_P(LinkClickTest, OpensTheAddressOncePerClickAsTheWindowSystemDeliversIt) {
    dialog.Form_Load();
    dialog.show();
    // The clicks go to the QWindow, so Qt itself picks the widget and forms the press, release and
    // double-click events; the window has to be on screen for that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    GetParam().clicks(dialog.windowHandle(), link().geometry().center());
    EXPECT_EQ(fake.shellServices.shellExecutes.size(), GetParam().opened);
    EXPECT_TRUE(fake.messages.empty());
}

// A double click holds two presses but must open the address only once, while two separate clicks
// must open it twice.
INSTANTIATE_TEST_SUITE_P(
    Clicks, LinkClickTest,
    testing::Values(
        ClickRow{"OneClick", [](QWindow* w, QPoint at) { QTest::mouseClick(w, Qt::LeftButton, {}, at); }, 1},
        ClickRow{"DoubleClick", [](QWindow* w, QPoint at) { QTest::mouseDClick(w, Qt::LeftButton, {}, at); }, 1},
        ClickRow{"TwoClicksApart",
                 [](QWindow* w, QPoint at) {
                     QTest::mouseClick(w, Qt::LeftButton, {}, at);
                     QTest::mouseClick(w, Qt::LeftButton, {}, at);
                 },
                 2}),
    [](const auto& row) { return row.param.name; });

TEST_F(AboutDialogTest, TheLinkIsSkippedByTabAndOkHoldsTheFocus) {
    dialog.Form_Load();
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_TRUE(child<QPushButton>(dialog, "cmdOK").hasFocus());
    QTest::keyClick(&child<QPushButton>(dialog, "cmdOK"), Qt::Key_Tab);
    EXPECT_FALSE(link().hasFocus());
    // The key goes directly to the link although it has no focus, to show that typing can't alter
    // the text.
    QTest::keyClick(&link(), Qt::Key_X);
    EXPECT_EQ(link().text(), QStringLiteral("http://") + utf8(ZW_WEB_ADDRESS));
}

TEST_F(AboutDialogTest, EnterAndEscapeBothClose) {
    for (const auto key : {Qt::Key_Return, Qt::Key_Escape}) {
        // The first key closes its dialog, so each key gets a new one.
        frm_About about;
        about.Form_Load();
        about.show();
        QTest::keyClick(&about, key);
        EXPECT_FALSE(about.isVisible()) << key;
    }
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(AboutDialogTest, ShowsModallyOwnedAndLoadsAfreshEachTime) {
    QWidget owner;
    for (int showing = 0; showing < 2; ++showing) {
        bool answered = false;
        // ZeigeModal returns only after the dialog closes, so the checks are registered beforehand
        // and run while it is open. The Escape at their end lets the call return, and answered
        // proves that they ran at all.
        whenModal<frm_About>([&](frm_About& about) {
            answered = true;
            EXPECT_EQ(about.parentWidget(), &owner);
            EXPECT_TRUE(child<QLabel>(about, "lblVersion").text().startsWith(QStringLiteral("Version ")));
            QTest::keyClick(&about, Qt::Key_Escape);
        });
        frm_About::ZeigeModal(&owner);
        EXPECT_TRUE(answered);
        EXPECT_EQ(owner.findChild<frm_About*>(), nullptr);
    }
}

TEST_F(AboutDialogTest, ShownModallyTheWholeFrameStandsInTheMiddleOfTheScreen) {
    fake.shellServices.screen = {1600, 900};
    QRect frame, client;
    whenModal<frm_About>([&](frm_About& about) {
        frame = about.frameGeometry();
        client = about.geometry();
        QTest::keyClick(&about, Qt::Key_Escape);
    });
    frm_About::ZeigeModal(nullptr);
    // Without a frame wider than the client area, the test couldn't tell a centred frame from a
    // centred client area.
    ASSERT_GT(frame.width(), client.width());
    // Doubling avoids halves: a frame 389 wide on 1600 can stand at 605, and 1210 + 389 - 1600 =
    // -1, which the tolerance allows.
    EXPECT_LE(std::abs(2 * frame.left() + frame.width() - 1600), 1) << frame.left();
    EXPECT_LE(std::abs(2 * frame.top() + frame.height() - 900), 1) << frame.top();
}

struct VersionRow {
    file_version::FileVersion version;
    const char16_t* text;
};

class VersionTextTest : public testing::TestWithParam<VersionRow> {};

TEST_P(VersionTextTest, MajorMinorAndRevisionWithoutLeadingZeros) {
    EXPECT_EQ(frm_About::VersionText(GetParam().version), GetParam().text);
}

// The third number never shows: {10, 20, 30, 40} reads 10.20.40 and {0, 0, 9, 0} reads 0.0.0.
INSTANTIATE_TEST_SUITE_P(Versions, VersionTextTest,
                         testing::Values(VersionRow{{1, 0, 0, 7}, u"Version 1.0.7"},
                                         VersionRow{{1, 0, 0, 1}, u"Version 1.0.1"},
                                         VersionRow{{10, 20, 30, 40}, u"Version 10.20.40"},
                                         VersionRow{{0, 0, 9, 0}, u"Version 0.0.0"},
                                         VersionRow{{65535, 1, 2, 65535}, u"Version 65535.1.65535"}));

TEST(FileVersion, OwnFileCarriesTheBuildsFourPartVersion) {
    EXPECT_EQ(file_version::ownFileVersion(),
              (file_version::FileVersion{ZW_FILE_VERSION_MAJOR, ZW_FILE_VERSION_MINOR, ZW_FILE_VERSION_BUILD,
                                         ZW_FILE_VERSION_REVISION}));
}

TEST(FileVersion, IsReadFromTheFileSoARestampedCopyShowsItsNewVersion) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(file_version::ownFilePath()), copy));
    // The length 8 takes in the literal's closing NUL after seven letters. Four 16-bit parts
    // follow, low byte first, so 17 becomes 0x11 0x00 and the record is 16 bytes long.
    QByteArray record("ZWFILEV", 8);
    for (const int part : {2, 5, 0, 17}) record.append(char(part & 0xFF)).append(char(part >> 8));
    QFile recordFile(dir.filePath(QStringLiteral("record")));
    ASSERT_TRUE(recordFile.open(QIODevice::WriteOnly));
    recordFile.write(record);
    // Closing writes out buffered bytes before the other process reads the file.
    recordFile.close();
    const int exit = QProcess::execute(QStringLiteral("objcopy"),
                                       {QStringLiteral("--update-section"),
                                        QStringLiteral("zw_fileversion=") + recordFile.fileName(), copy});
    // Also stops the test when objcopy can't be started, as execute then returns a negative
    // number.
    ASSERT_EQ(exit, 0);
    const auto version = file_version::readFileVersion(copy.toStdString());
    EXPECT_EQ(version, (file_version::FileVersion{2, 5, 0, 17}));
    EXPECT_EQ(frm_About::VersionText(version), u"Version 2.5.17");
}

TEST(FileVersion, AMissingFileIs53AndAFileWithoutRecordIs75) {
    QTemporaryDir dir;
    // Gives the number of the error raised, or 0 when the read succeeds, so a missing exception
    // fails the comparison.
    const auto numberFor = [](const QString& path) {
        try {
            file_version::readFileVersion(path.toStdString());
        } catch (const vb::Error& error) {
            return error.number();
        }
        return 0;
    };
    EXPECT_EQ(numberFor(dir.filePath(QStringLiteral("nix"))), 53);
    QFile text(dir.filePath(QStringLiteral("text")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("kein ELF");
    text.close();
    EXPECT_EQ(numberFor(text.fileName()), 75);
    EXPECT_EQ(numberFor(QStringLiteral("/bin/true")), 75);  // an ELF file without the record
}

}  // namespace
