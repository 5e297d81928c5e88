/*
 * Builds the fixed-size Info dialog in code, from positions in twips that are turned into pixels,
 * and shows it modally. ZeigeModal controls the sequence: construct, centre, fill in through
 * Form_Load, then run until the dialog is closed. Mouse events of the link field reach the form
 * through eventFilter, which turns them into the Click and MouseMove handlers; these pass the work
 * on to mdl_Hyperlink. The handlers run inside vb::trap, labelled with the form and procedure
 * name. OK, Escape and the title bar's close button all end in cmdOK_Click.
 */
#include "frm_About.h"

#include "about_settings.h"
#include "error_report.h"
#include "frame_centring.h"
#include "mdl_Hyperlink.h"
#include "platform.h"
#include "twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <utility>

namespace {

constexpr std::u16string_view kFormular = u"Formular frm_About";

struct Linie {
    std::int32_t farbe;  // 0x00BBGGRR
    int breite;          // pixels, drawn inside: downwards from the line
    double x1, y1, x2;   // twips; the lines are horizontal
};

// The control array Line1: the lower separator (white under grey) and the
// upper one.
constexpr Linie kLine1[] = {
    {0xFFFFFF, 2, 105, 2460, 5654},
    {0x808080, 1, 90, 2460, 5654},
    {0x808080, 1, 60, 975, 5624},
    {0x808080, 1, 75, 975, 5624},
};

QFont tahoma(double points, bool bold = false) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Creates a child of the given parent, which then owns and deletes it. The rectangle is in twips
// and is converted here, so callers can keep to form coordinates.
template <class Control>
Control* control(QWidget* parent, const char* name, double left, double top, double width, double height,
                 const QFont& font) {
    auto* result = new Control(parent);
    result->setObjectName(QString::fromUtf8(name));
    const twips::PixelRect r = twips::toPixels(left, top, width, height);
    result->setGeometry(r.left, r.top, r.width, r.height);
    result->setFont(font);
    return result;
}

// Sets the text colour in the label's own palette, so it stays black whatever colour the desktop
// theme gives to window text.
void black(QLabel& label) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
}

// u8 literals consist of char8_t, which QString::fromUtf8 does not take as a plain char pointer;
// the bytes themselves are unchanged.
QString utf8(const char8_t* text) { return QString::fromUtf8(reinterpret_cast<const char*>(text)); }

}  // namespace

frm_About::frm_About(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frm_About"));
    setWindowTitle(QStringLiteral("Info"));
    // Where Tahoma is missing, a font of its narrow build keeps the texts in their boxes.
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"));
    setFixedSize(twips::toPixels(5730), twips::toPixels(3165));

    lblTitle = control<QLabel>(this, "lblTitle", 1020, 180, 3885, 405, tahoma(15.75, true));
    lblTitle->setText(QStringLiteral("KX VBA-Zettelwart"));
    black(*lblTitle);
    lblBeschreibung = control<QLabel>(this, "lblBeschreibung", 1020, 660, 3855, 255, tahoma(9));
    lblBeschreibung->setText(QStringLiteral("ToDos im VBA-Code finden."));
    lblVersion = control<QLabel>(this, "lblVersion", 1020, 1200, 3885, 225, tahoma(8.25));
    lblCopyright = control<QLabel>(this, "lblCopyright", 1020, 1560, 3885, 270, tahoma(8.25));
    lblCopyright->setText(utf8(ZW_COPYRIGHT));
    black(*lblCopyright);
    // A QLabel centres its text vertically by default; with AlignTop the text starts at the upper
    // edge of its box.
    for (QLabel* label : {lblTitle, lblBeschreibung, lblVersion, lblCopyright}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    txtHyperlink = control<QLineEdit>(this, "txtHyperlink", 1020, 1920, 3915, 315, tahoma(8.25));
    // Without tracking, Qt reports mouse moves only while a button is held down, and
    // txtHyperlink_MouseMove would miss plain hovering.
    txtHyperlink->setMouseTracking(true);
    txtHyperlink->installEventFilter(this);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    const twips::PixelRect ok = twips::toPixels(2325, 2625, 1260, 345);
    cmdOK->setGeometry(ok.left, ok.top, ok.width, ok.height);
    cmdOK->setDefault(true);
    // The link field was created first and accepts focus too, so the button has to ask for it.
    cmdOK->setFocus();
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

// The dialog lives on the stack: exec blocks until done is called, and the dialog is destroyed on
// return. Form_Load has to run before exec, or the version and the link would be missing while the
// dialog is shown.
void frm_About::ZeigeModal(QWidget* owner) {
    frm_About dialog(owner);
    platform::centreFrameOnScreen(dialog, platform::current().shell().screenSize());
    dialog.Form_Load();
    dialog.exec();
}

// Shows three of the four parts and leaves out build: 1, 2, 3, 4 becomes "Version 1.2.4".
std::u16string frm_About::VersionText(const file_version::FileVersion& version) {
    return QStringLiteral("Version %1.%2.%3")
        .arg(version.major)
        .arg(version.minor)
        .arg(version.revision)
        .toStdU16String();
}

void frm_About::Form_Load() {
    vb::trap({kFormular, u"Form_Load"}, [&] {
        // This step reads a file and can raise an error. The error leaves the lambda at once, so
        // the link below is then not set up.
        lblVersion->setText(QString::fromStdU16String(VersionText(file_version::ownFileVersion())));
        const QString adresse = utf8(ZW_WEB_ADDRESS);
        mdl_Hyperlink::HyperlinkEinrichten(*txtHyperlink, (QStringLiteral("http://") + adresse).toStdU16String(),
                                           adresse.toStdU16String(), this);
        mdl_Hyperlink::HyperlinkFormatieren(*txtHyperlink);
    });
}

void frm_About::cmdOK_Click() {
    vb::trap({kFormular, u"cmdOK_Click"}, [&] { done(QDialog::Accepted); });
}

void frm_About::txtHyperlink_Click() {
    vb::trap({kFormular, u"txtHyperlink_Click"}, [&] { mdl_Hyperlink::HyperlinkClick(*txtHyperlink); });
}

void frm_About::txtHyperlink_MouseMove(int, int, float X, float Y) {
    vb::trap({kFormular, u"txtHyperlink_MouseMove"},
             [&] { mdl_Hyperlink::HyperlinkMouseMove(*txtHyperlink, X, Y); });
}

// QDialog calls this for Escape and for closing the window. Sending it to cmdOK_Click makes
// ZeigeModal end the same way in each case; since that calls done and not reject, there is no
// recursion.
void frm_About::reject() { cmdOK_Click(); }

void frm_About::paintEvent(QPaintEvent* event) {
    // The base class paints first, so the lines lie on top of its background.
    QDialog::paintEvent(event);
    QPainter painter(this);
    for (const Linie& linie : kLine1) {
        const int x1 = twips::toPixels(linie.x1);
        // The + 1 includes the pixel at the right end: a line from pixel 7 to pixel 376 is 370
        // pixels wide.
        painter.fillRect(x1, twips::toPixels(linie.y1), twips::toPixels(linie.x2) - x1 + 1, linie.breite,
                         mdl_Hyperlink::Farbe(linie.farbe));
    }
}

// Only watches the link field: each event still goes on to the base class and from there to the
// field, so selecting and editing text keep working.
bool frm_About::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtHyperlink) {
        if (event->type() == QEvent::MouseMove) {
            const auto* move = static_cast<QMouseEvent*>(event);
            const QPointF at = move->position();
            // The position is in pixels relative to the link field, not to the form.
            txtHyperlink_MouseMove(static_cast<int>(move->buttons()), static_cast<int>(move->modifiers()),
                                   static_cast<float>(at.x()), static_cast<float>(at.y()));
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // A form raises Click once for a double-click: the release that ends it is no new click.
            doppelklickLäuft = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* release = static_cast<QMouseEvent*>(event);
            // Reads the flag and clears it in one step. A double-click arrives as press, release,
            // double-click, release: the first release raises Click, the second finds the flag set
            // and raises none, and the next single click works again.
            const bool endetDoppelklick = std::exchange(doppelklickLäuft, false);
            // As with a button, only the left button counts, and letting go outside the field
            // after dragging off it raises no Click.
            if (release->button() == Qt::LeftButton && !endetDoppelklick &&
                txtHyperlink->rect().contains(release->position().toPoint())) {
                txtHyperlink_Click();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
