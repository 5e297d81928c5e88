/*
 * Exercises the hyperlink functions of mdl_Hyperlink on a QLineEdit while a fake platform stands
 * in for the Windows shell calls. The tests set up a box, send it moves or a click, and then read
 * two places: the box itself for text, palette, font and cursor, and fake.shellServices for the
 * mouse capture and the recorded calls. Hover state lives in the box and the capture together, so
 * a test that wants the resting look back has to move out of the box or click. Parameterised
 * suites cover the hover bounds, the accepted link targets and the shell's result codes.
 */
#include "mdl_Hyperlink.h"

#include "fake_platform.h"
#include "window_handles.h"

#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using platform::ShellExecuteCall;
// Made-up handle that the fake gives out as the desktop window. The expected ShellExecuteCall
// records repeat it, which shows that the link code passes on the handle it asked for.
constexpr platform::WindowHandle kDesktop = 0x10010;

class HyperlinkTest : public testing::Test {
protected:
    HyperlinkTest() {
        // The size matters to the Bounds suite, whose points lie on or just beyond 261 and 21.
        box.setGeometry(0, 0, 261, 21);
        fake.shellServices.desktopWindow = kDesktop;
    }
    QColor textColour() const { return box.palette().color(QPalette::Text); }

    platform::FakePlatform fake;
    // Must follow fake, which it refers to; being destroyed first, it ends while the fake still
    // exists.
    platform::PlatformScope scope{fake};
    QWidget container;
    // Declared after container so that it is destroyed first and leaves its parent. In the other
    // order the container would delete a child that is not on the heap.
    QLineEdit box{&container};
};

TEST_F(HyperlinkTest, SetupMakesAReadOnlyBorderlessLabelOutOfTheTabOrder) {
    QPalette palette = container.palette();
    // An unusual colour, so that finding it later as the box's Base shows that it was taken from
    // the container.
    palette.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
    container.setPalette(palette);
    mdl_Hyperlink::HyperlinkEinrichten(box, u"http://www.kx.de", u"www.kx.de", &container);
    EXPECT_EQ(box.text(), QStringLiteral("http://www.kx.de"));
    EXPECT_EQ(box.property("Tag").toString(), QStringLiteral("www.kx.de"));
    EXPECT_TRUE(box.isReadOnly());
    EXPECT_FALSE(box.hasFrame());
    // Tests the tab bit alone, so a policy that still allows focus by click would pass.
    EXPECT_FALSE(box.focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(0x12, 0x34, 0x56));
}

TEST_F(HyperlinkTest, SetupWithoutContainerKeepsTheBackground) {
    const QColor before = box.palette().color(QPalette::Base);
    mdl_Hyperlink::HyperlinkEinrichten(box, u"a", u"b");
    EXPECT_EQ(box.palette().color(QPalette::Base), before);
}

TEST_F(HyperlinkTest, FormatGivesBlueWithoutUnderlineOrTheGivenColourAndTheHand) {
    mdl_Hyperlink::HyperlinkFormatieren(box);
    EXPECT_EQ(textColour(), QColor(0, 0, 255));
    EXPECT_FALSE(box.font().underline());
    // Qt reports BitmapCursor for a cursor built from an image, which tells this hand from the
    // stock PointingHandCursor.
    EXPECT_EQ(box.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(box.cursor().hotSpot(), QPoint(5, 0));
    mdl_Hyperlink::HyperlinkFormatieren(box, 0x00FF00);
    EXPECT_EQ(textColour(), QColor(0, 255, 0));
}

TEST(HandCursor, IsA32By32HandWithItsHotSpotOnTheFingertip) {
    const QCursor cursor = mdl_Hyperlink::HandCursor();
    EXPECT_EQ(cursor.hotSpot(), QPoint(5, 0));
    // Converting to one fixed format lets the pixels below be compared exactly, whatever format
    // the pixmap uses.
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.pixel(5, 0), qRgba(0, 0, 0, 255));   // the fingertip's outline
    EXPECT_EQ(image.pixel(5, 3), qRgba(255, 255, 255, 255));  // inside the finger
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(31, 31)), 0);
}

// A mouse position relative to the box and whether it counts as inside. The coordinates are float
// so that a row can lie half a unit beyond an edge.
struct Move {
    float x, y;
    bool inside;
};

// GoogleTest finds this overload by argument lookup and prints the point in failure messages
// instead of raw bytes.
void PrintTo(const Move& m, std::ostream* out) { *out << "(" << m.x << ", " << m.y << ")"; }

class HyperlinkMoveTest : public HyperlinkTest, public testing::WithParamInterface<Move> {};

TEST_P(HyperlinkMoveTest, InsideIncludesTheEdgesAndTakesTheCapture) {
    const Move move = GetParam();
    mdl_Hyperlink::HyperlinkMouseMove(box, move.x, move.y);
    if (move.inside) {
        EXPECT_EQ(fake.shellServices.capture, platform::handleForWindow(&box));
        EXPECT_EQ(textColour(), QColor(255, 0, 0));
        EXPECT_TRUE(box.font().underline());
    } else {
        // Leaving calls ReleaseCapture even though no earlier move took the capture here, and it
        // makes no other shell call.
        EXPECT_EQ(fake.shellServices.calls, std::vector<std::u16string>{u"ReleaseCapture"});
        EXPECT_EQ(textColour(), QColor(0, 0, 255));
        EXPECT_FALSE(box.font().underline());
    }
}

// The bounds are closed on both sides: x = 261 and y = 21 equal the width and height and still
// count as inside, while 261.5, 21.5 and -0.5 do not.
INSTANTIATE_TEST_SUITE_P(Bounds, HyperlinkMoveTest,
                         testing::Values(Move{0, 0, true}, Move{261, 21, true}, Move{130.5f, 10, true},
                                         Move{261.5f, 10, false}, Move{10, 21.5f, false}, Move{-1, -1, false},
                                         Move{-0.5f, 5, false}, Move{5, -1, false}));

TEST_F(HyperlinkTest, HoverColoursCanBeGivenAndLeavingReleasesTheCapture) {
    // The first colour is for rest, the second for hover. Red sits in the lowest byte, so 0x00FFFF
    // means red 255, green 255, blue 0.
    mdl_Hyperlink::HyperlinkMouseMove(box, 3, 3, 0x00FF00, 0x00FFFF);
    EXPECT_EQ(textColour(), QColor(255, 255, 0));
    mdl_Hyperlink::HyperlinkMouseMove(box, 300, 3, 0x00FF00, 0x00FFFF);
    EXPECT_EQ(textColour(), QColor(0, 255, 0));
    EXPECT_EQ(fake.shellServices.capture, 0);
    EXPECT_EQ(fake.shellServices.calls, (std::vector<std::u16string>{u"SetCapture", u"ReleaseCapture"}));
}

// One link target and the shell calls a click on it must make; an empty list means that the click
// opens nothing.
struct Target {
    const char* name;
    std::u16string tag;
    std::vector<ShellExecuteCall> opened;
};

void PrintTo(const Target& row, std::ostream* out) { *out << row.name; }

class HyperlinkTargetTest : public HyperlinkTest, public testing::WithParamInterface<Target> {};

TEST_P(HyperlinkTargetTest, OpensByTheTargetsExactStart) {
    // HyperlinkClick receives just the box, so the target has to reach it through what the setup
    // stored there.
    mdl_Hyperlink::HyperlinkEinrichten(box, u"Link", GetParam().tag);
    mdl_Hyperlink::HyperlinkClick(box);
    EXPECT_EQ(fake.shellServices.shellExecutes, GetParam().opened);
}

// Gives a present but empty argument, which differs from the std::nullopt expected in the File
// row.
const std::u16string kEmpty;

INSTANTIATE_TEST_SUITE_P(
    Kinds, HyperlinkTargetTest,
    testing::Values(
        Target{"Web", u"www.kx.de", {{kDesktop, u"Open", u"http://www.kx.de", kEmpty, kEmpty, 3}}},
        Target{"WebWithScheme", u"http://kx.de/a?b", {{kDesktop, u"Open", u"http://kx.de/a?b", kEmpty, kEmpty, 3}}},
        Target{"Mail", u"mailto:info@kx.de", {{kDesktop, u"Open", u"mailto:info@kx.de", kEmpty, kEmpty, 1}}},
        Target{"File", u"App:/home/a/Bericht 1.txt",
               {{kDesktop, u"open", u"/home/a/Bericht 1.txt", std::nullopt, std::nullopt, 1}}},
        Target{"CapitalWeb", u"WWW.kx.de", {}}, Target{"MixedWeb", u"Www.kx.de", {}},
        Target{"CapitalScheme", u"HTTP://kx.de", {}}, Target{"SecureScheme", u"https://www.kx.de", {}},
        Target{"CapitalMail", u"MAILTO:info@kx.de", {}}, Target{"SmallApp", u"app:/home/a/b.txt", {}},
        Target{"Empty", u"", {}}, Target{"Plain", u"kx.de", {}}),
    [](const testing::TestParamInfo<Target>& row) { return std::string(row.param.name); });

TEST_F(HyperlinkTest, ClickLeavesTheRestingLookWithoutCaptureOrFocus) {
    container.show();
    mdl_Hyperlink::HyperlinkEinrichten(box, u"Link", u"www.kx.de");
    mdl_Hyperlink::HyperlinkMouseMove(box, 5, 5);
    box.setFocus();
    mdl_Hyperlink::HyperlinkClick(box);
    EXPECT_EQ(textColour(), QColor(0, 0, 255));
    EXPECT_FALSE(box.font().underline());
    EXPECT_EQ(fake.shellServices.capture, 0);
    EXPECT_FALSE(box.hasFocus());
    // Qt sends no mouse events to a disabled widget, so a box left disabled could not show its
    // hover again.
    EXPECT_TRUE(box.isEnabled());
    // The next move over it brings the hover back.
    mdl_Hyperlink::HyperlinkMouseMove(box, 5, 5);
    EXPECT_EQ(textColour(), QColor(255, 0, 0));
}

// The value the first ShellExecuteA returns and whether a second call offering a choice of program
// must follow.
struct FileResult {
    std::int32_t result;
    bool offersChoice;
};

void PrintTo(const FileResult& r, std::ostream* out) { *out << "result " << r.result; }

class DateiOeffnenTest : public HyperlinkTest, public testing::WithParamInterface<FileResult> {};

TEST_P(DateiOeffnenTest, OnlyAFileWithoutAssociationGetsTheChoiceOfProgram) {
    fake.shellServices.shellExecuteAnswers = {GetParam().result};
    mdl_Hyperlink::DateiÖffnen(u"C:\\Daten\\Bericht 1.xyz");
    std::vector<ShellExecuteCall> expected = {
        {kDesktop, u"open", u"C:\\Daten\\Bericht 1.xyz", std::nullopt, std::nullopt, 1}};
    std::vector<std::u16string> calls = {u"GetDesktopWindow", u"ShellExecuteA"};
    if (GetParam().offersChoice) {
        // The path follows the entry point after one space and without quotes, although it
        // contains a space itself.
        expected.push_back({kDesktop, std::nullopt, u"RUNDLL32.EXE",
                            u"shell32.dll,OpenAs_RunDLL C:\\Daten\\Bericht 1.xyz", u"C:\\WINDOWS\\system32", 1});
        // The system directory is fetched before the second ShellExecuteA because that call uses
        // it as its working directory.
        calls.insert(calls.end(), {u"GetSystemDirectoryA", u"ShellExecuteA"});
    }
    EXPECT_EQ(fake.shellServices.shellExecutes, expected);
    EXPECT_EQ(fake.shellServices.calls, calls);
    EXPECT_TRUE(fake.messages.empty());
}

// ShellExecute signals success by a value above 32, as 42 does here. 31 means no association and
// brings the choice; the failures 0, 2, 3 and 5 bring neither a choice nor a message.
INSTANTIATE_TEST_SUITE_P(Results, DateiOeffnenTest,
                         testing::Values(FileResult{31, true}, FileResult{2, false}, FileResult{3, false},
                                         FileResult{5, false}, FileResult{0, false}, FileResult{42, false}));

}  // namespace
