/*
 * Carries out shell requests with Qt means and reports back in Windows-style result codes.
 * ShellExecuteA sorts a request into one of three paths: the "open with" call goes to
 * chooseProgram, an address goes straight to openUrl, and everything else goes to openFile, which
 * checks the file before handing it on. Windows cross this interface as the integer handles of
 * window_handles.h, with 0 for no window. The two std::function members are the only way to the
 * desktop's openers and associations, so replacing them redirects both paths that use them.
 */
#include "qt_shell_services.h"

#include "chm_viewer.h"
#include "desktop_associations.h"
#include "window_handles.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QString>
#include <QUrl>
#include <QWidget>

namespace platform {

namespace {
QString qs(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

constexpr std::u16string_view kSystemDirectory = u"/usr/bin";

// An address names its scheme: two or more letters before the colon
// ("C:" is a drive, not a scheme).
bool isAddress(const QString& file) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(file).hasMatch();
}
}  // namespace

// The association lookup takes a byte path, so the name is converted with QFile::encodeName, the
// encoding Qt itself uses for file names.
QtShellServices::QtShellServices()
    : openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      hasProgramFor([](const QString& path) { return hasDefaultProgram(QFile::encodeName(path).toStdString()); }) {}

std::int32_t QtShellServices::ShellExecuteA(WindowHandle hwnd, std::optional<std::u16string_view> operation,
                                            std::u16string_view file,
                                            std::optional<std::u16string_view> parameters,
                                            std::optional<std::u16string_view> directory, std::int32_t) {
    // Tested before the verb, so this form reaches the program choice whatever operation was
    // passed. What follows the prefix in the parameters is the file to open.
    if (qs(file).compare(qs(kOpenAsProgram), Qt::CaseInsensitive) == 0 && parameters &&
        parameters->starts_with(kOpenAsParametersPrefix)) {
        return chooseProgram(hwnd, parameters->substr(kOpenAsParametersPrefix.size()));
    }
    // Only the default verb exists here.
    if (operation && !operation->empty() && qs(*operation).compare(u"open", Qt::CaseInsensitive) != 0) {
        // A missing or empty operation means the default verb and passes; any other verb than
        // "open", for example "print", ends here.
        return SE_ERR_NOASSOC;
    }
    const QString target = qs(file);
    // A colon is legal in a file name here, so an existing file called "notes:old.txt" is opened
    // as a file although it looks like an address.
    if (isAddress(target) && !QFileInfo::exists(target)) {
        return openUrl(QUrl(target)) ? kShellExecuteSucceeded : SE_ERR_NOASSOC;
    }
    return openFile(file, directory);
}

std::int32_t QtShellServices::openFile(std::u16string_view file, std::optional<std::u16string_view> directory) {
    QString path = qs(file);
    if (path.isEmpty()) return SE_ERR_FNF;
    // Only a relative name is joined to the directory: "a.txt" with "/tmp" gives "/tmp/a.txt",
    // while "/home/a.txt" stays as it is. Without a directory the process's current one applies.
    if (QFileInfo(path).isRelative() && directory && !directory->empty()) path = QDir(qs(*directory)).filePath(path);
    const QFileInfo info(path);
    // Tells a missing file from a missing folder: for "/a/b.txt" the result is SE_ERR_FNF if "/a"
    // exists and SE_ERR_PNF if it does not.
    if (!info.exists()) return info.dir().exists() ? SE_ERR_FNF : SE_ERR_PNF;
    if (!hasProgramFor(info.absoluteFilePath())) return SE_ERR_NOASSOC;
    return openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? kShellExecuteSucceeded : SE_ERR_NOASSOC;
}

// The file is handed to the chosen program as one argument, never through
// a command line.
std::int32_t QtShellServices::chooseProgram(WindowHandle hwnd, std::u16string_view file) {
    const QString path = qs(file);
    QFileDialog dialog(windowForHandle(hwnd), QStringLiteral("Öffnen mit"), qs(kSystemDirectory));
    dialog.setObjectName(QStringLiteral("dlgOpenWith"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Öffnen"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Programm:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Suchen in:"));
    dialog.setNameFilter(QStringLiteral("Programme (*)"));
    // Cancelling counts as success, so the caller does not report an error for the user's own
    // decision.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return kShellExecuteSucceeded;
    const QString program = dialog.selectedFiles().constFirst();
    const QFileInfo programInfo(program);
    // Directories usually carry the execute permission too, hence the additional test for a
    // regular file.
    if (!programInfo.isFile() || !programInfo.isExecutable()) return SE_ERR_ACCESSDENIED;
    return QProcess::startDetached(program, {path}) ? kShellExecuteSucceeded : SE_ERR_ACCESSDENIED;
}

std::uint32_t QtShellServices::GetSystemDirectoryA(std::u16string& buffer, std::uint32_t size) {
    return fillDirectoryBuffer(kSystemDirectory, buffer, size);
}

WindowHandle QtShellServices::SetCapture(WindowHandle hwnd) {
    // Read before the grab below replaces it. With no grabber the result is 0, and an unknown hwnd
    // leaves the present grab untouched.
    const WindowHandle previous = handleForWindow(QWidget::mouseGrabber());
    if (QWidget* window = windowForHandle(hwnd)) {
        if (QWidget::mouseGrabber() != window) window->grabMouse();
    }
    return previous;
}

bool QtShellServices::ReleaseCapture() {
    // Releases whichever widget holds the grab; having none is no failure.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    return true;
}

WindowHandle QtShellServices::GetDesktopWindow() { return 0; }

ScreenSize QtShellServices::screenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the caller gets a default ScreenSize and must cope with it.
    if (screen == nullptr) return {};
    const QSize size = screen->geometry().size();
    return {size.width(), size.height()};
}

// The topic value selects the file's default topic; other topics are not
// addressed by number in these files.
WindowHandle QtShellServices::HtmlHelpA(WindowHandle, std::u16string_view file, std::uint32_t command,
                                        std::uintptr_t) {
    // Any other command opens nothing and reports 0, the value for no window.
    if (command != HH_DISPLAY_TOPIC) return 0;
    return handleForWindow(showHelpViewer(qs(file)));
}

}  // namespace platform
