/*
 * Turns a line edit into a link label and opens its target through the shell services.
 * HyperlinkEinrichten stores the target in the box's "Tag" property, and HyperlinkClick reads it
 * back from there and chooses by prefix how to open it. HyperlinkMouseMove ties the look of the
 * box to the mouse capture, so the click goes through it as well to bring both back to normal.
 */
#include "mdl_Hyperlink.h"

#include "platform.h"
#include "vb_error.h"
#include "window_handles.h"

#include <QColor>
#include <QCursor>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QVariant>

namespace mdl_Hyperlink {

namespace {

constexpr auto kTag = "Tag";
constexpr auto kCursorResource = ":/kxvbazettelwart/cursor/1000.cur";

void setzeAussehen(QLineEdit& txtBox, std::int32_t lngFarbe, bool blnUnterstrichen) {
    QPalette palette = txtBox.palette();
    palette.setColor(QPalette::Text, Farbe(lngFarbe));
    txtBox.setPalette(palette);
    QFont font = txtBox.font();
    font.setUnderline(blnUnterstrichen);
    txtBox.setFont(font);
}

platform::ShellServices& shell() { return platform::current().shell(); }

}  // namespace

// Red sits in the lowest byte: 0xFF0000 gives QColor(0, 0, 255), which is blue, and 0xFF gives
// QColor(255, 0, 0), which is red.
QColor Farbe(std::int32_t lngFarbe) {
    return QColor(lngFarbe & 0xFF, (lngFarbe >> 8) & 0xFF, (lngFarbe >> 16) & 0xFF);
}

QCursor HandCursor() {
    QFile file(QString::fromLatin1(kCursorResource));
    if (!file.open(QIODevice::ReadOnly)) vb::raise(vb::err::DateiNichtGefunden);
    const QByteArray bytes = file.readAll();
    const QImage image = QImage::fromData(bytes, "CUR");
    // The hot spot is read from bytes 10 to 13 below, so a shorter buffer has to stop here.
    if (image.isNull() || bytes.size() < 14) vb::raise(vb::err::DateiNichtGefunden);
    // Qt reads the picture but not the hot spot of the first entry.
    const auto u16 = [&](int at) {
        // Little-endian: the bytes 05 00 give 5. The unsigned casts keep bytes from 0x80 upwards
        // from turning negative.
        return static_cast<int>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    // The file header takes 6 bytes and the first entry holds its hot spot at offsets 4 and 6,
    // hence 10 and 12.
    return QCursor(QPixmap::fromImage(image), u16(10), u16(12));
}

void HyperlinkEinrichten(QLineEdit& txtBox, std::u16string_view strText, std::u16string_view strZiel,
                         QWidget* objContainer) {
    txtBox.setText(QString::fromUtf16(strText.data(), static_cast<qsizetype>(strText.size())));
    txtBox.setReadOnly(true);
    txtBox.setProperty(kTag, QString::fromUtf16(strZiel.data(), static_cast<qsizetype>(strZiel.size())));
    txtBox.setFocusPolicy(Qt::ClickFocus);
    txtBox.setFrame(false);
    if (objContainer != nullptr) {
        QPalette palette = txtBox.palette();
        // Base is the fill behind the text; with the container's window colour the box blends into
        // its surroundings.
        palette.setColor(QPalette::Base, objContainer->palette().color(QPalette::Window));
        txtBox.setPalette(palette);
    }
}

void HyperlinkFormatieren(QLineEdit& txtBox, std::optional<std::int32_t> lngFarbeNormal) {
    setzeAussehen(txtBox, lngFarbeNormal.value_or(kFarbeNormal), false);
    try {
        txtBox.setCursor(HandCursor());
    } catch (const vb::Error&) {
        // Without the resource the label keeps the default pointer.
    }
}

void HyperlinkMouseMove(QLineEdit& txtBox, float X, float Y, std::optional<std::int32_t> lngFarbeNormal,
                        std::optional<std::int32_t> lngFarbeHover) {
    const bool innen = X >= 0 && Y >= 0 && X <= static_cast<float>(txtBox.width()) &&
                       Y <= static_cast<float>(txtBox.height());
    if (innen) {
        // With the mouse captured, moves beyond the edge still arrive here, so the other branch
        // can notice that the pointer has left.
        shell().SetCapture(platform::handleForWindow(&txtBox));
        setzeAussehen(txtBox, lngFarbeHover.value_or(kFarbeHover), true);
    } else {
        shell().ReleaseCapture();
        setzeAussehen(txtBox, lngFarbeNormal.value_or(kFarbeNormal), false);
    }
}

void HyperlinkClick(QLineEdit& txtBox, std::optional<std::int32_t> lngFarbeNormal) {
    // A disabled control loses the focus and with it the caret of the click.
    txtBox.setEnabled(false);
    txtBox.setEnabled(true);
    // The point -1, -1 is outside a box of any size, so this releases the capture and restores the
    // normal colour before another program opens.
    HyperlinkMouseMove(txtBox, -1, -1, lngFarbeNormal, std::nullopt);

    const std::u16string strZiel = txtBox.property(kTag).toString().toStdU16String();
    if (strZiel.starts_with(u"www.") || strZiel.starts_with(u"http://")) {
        const std::u16string strAdresse = strZiel.starts_with(u"http://") ? strZiel : u"http://" + strZiel;
        const platform::WindowHandle hwnd = shell().GetDesktopWindow();
        shell().ShellExecuteA(hwnd, u"Open", strAdresse, u"", u"", platform::SW_SHOWMAXIMIZED);
    } else if (strZiel.starts_with(u"mailto:")) {
        const platform::WindowHandle hwnd = shell().GetDesktopWindow();
        shell().ShellExecuteA(hwnd, u"Open", strZiel, u"", u"", platform::SW_SHOWNORMAL);
    } else if (strZiel.starts_with(u"App:")) {
        DateiÖffnen(std::u16string_view(strZiel).substr(4));
    }
}

void DateiÖffnen(std::u16string_view strPfad) {
    const platform::WindowHandle hwnd = shell().GetDesktopWindow();
    const std::int32_t lngErgebnis =
        shell().ShellExecuteA(hwnd, u"open", strPfad, std::nullopt, std::nullopt, platform::SW_SHOWNORMAL);
    // Only a missing file association leads on to the "open with" program below; success and other
    // errors end here.
    if (lngErgebnis != platform::SE_ERR_NOASSOC) return;

    std::u16string strSystem(platform::MAX_PATH, u'\0');
    const std::uint32_t lngLänge = shell().GetSystemDirectoryA(strSystem, platform::MAX_PATH);
    // Cuts the buffer to the length reported. The minimum matters when the call reports a needed
    // size larger than the buffer, as resize would otherwise pad the path with null characters.
    strSystem.resize(std::min<std::size_t>(lngLänge, strSystem.size()));
    const std::u16string strParameter = std::u16string(platform::kOpenAsParametersPrefix) + std::u16string(strPfad);
    shell().ShellExecuteA(hwnd, std::nullopt, platform::kOpenAsProgram, strParameter, strSystem,
                          platform::SW_SHOWNORMAL);
}

}  // namespace mdl_Hyperlink
