/*
 * Puts the platform's services on Qt: a message box request is translated into a modal QMessageBox
 * and the pressed button back into a result, while settings, files, dialogs and shell are member
 * objects handed out by reference. The registry file given at construction is moved into the
 * settings store.
 */
#include "qt_platform.h"

#include "headless_platform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QString>

namespace platform {

QtPlatform::QtPlatform(RegistryFile registry) : settings_(std::move(registry)) {}

MsgResult QtPlatform::messageBox(const MessageBoxRequest& request) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (request.icon) {
    case MsgIcon::None: icon = QMessageBox::NoIcon; break;
    case MsgIcon::Critical: icon = QMessageBox::Critical; break;
    case MsgIcon::Question: icon = QMessageBox::Question; break;
    case MsgIcon::Exclamation: icon = QMessageBox::Warning; break;
    case MsgIcon::Information: icon = QMessageBox::Information; break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (request.buttons) {
    case MsgButtons::OK: buttons = QMessageBox::Ok; break;
    case MsgButtons::OKCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case MsgButtons::YesNoCancel: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    QString text = QString::fromStdU16String(request.text);
    // Qt breaks plain text at "\n", so "a\r\nb" becomes "a\nb" and no carriage return reaches the
    // label.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, QString::fromStdU16String(request.title), text, buttons, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("vbMsgBox"));
    // exec() blocks in a nested event loop until the box closes, so other slots can run before the
    // result is returned.
    switch (box.exec()) {
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: return MsgResult::OK;
    }
}

// Handles what is pending and returns without waiting for more; handlers may re-enter the calling
// code.
void QtPlatform::doEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

LocalSeconds QtPlatform::now() { return localNow(); }

}  // namespace platform
