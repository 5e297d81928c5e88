/*
 * Checks the Qt implementation of the shell calls: opening addresses and files, choosing a
 * program, naming the system directory and capturing the mouse. The fixture replaces the hooks
 * openUrl and hasProgramFor, so URLs end up in a list and two flags decide what the desktop
 * answers. Some tests call the service directly, others go through DateiÖffnen, which reaches the
 * same object by way of the installed platform. A test that expects a dialog must queue its answer
 * with whenModal first, because the call that opens the dialog does not return until it is closed.
 */
#include "qt_shell_services.h"

#include "fake_platform.h"
#include "mdl_Hyperlink.h"
#include "when_modal.h"
#include "window_handles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps a plain pointer to shell, which therefore has to outlive the returned platform.
platform::FakePlatform withRealShell(platform::QtShellServices& shell) {
    platform::FakePlatform fake;
    fake.realShell = &shell;
    return fake;
}


// Provides a temporary folder, the service with its hooks replaced, and a platform that routes
// shell calls to that service.
class QtShellServicesTest : public testing::Test {
protected:
    QtShellServicesTest() {
        // The hooks read the flags when they are called, so a test can change an answer after
        // construction.
        shell.openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return desktopOpens;
        };
        shell.hasProgramFor = [this](const QString&) { return desktopHasProgram; };
    }
    // Creates the file in the temporary folder and returns its full path. It is closed before
    // returning, so the content is written out when a test opens or runs it.
    QString file(const QString& name, const QByteArray& content = "x") {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        f.close();
        return f.fileName();
    }
    // A program that writes its arguments, one a line, into `marker`.
    QString program() {
        // "$0.args" is the script's own path with ".args" added. A path wrongly split at its
        // spaces would show up there as several lines.
        const QString path = file(QStringLiteral("zeige"),
                                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
        // A newly written file is not executable, so the owner's execute right has to be set
        // before the script can be started.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir dir;
    platform::QtShellServices shell;
    // The order of these members matters: shell must exist before its address is taken here, and
    // qtPlatform before the scope that installs it.
    platform::FakePlatform qtPlatform = withRealShell(shell);
    platform::PlatformScope scope{qtPlatform};
    std::vector<QUrl> opened;
    bool desktopOpens = true;
    bool desktopHasProgram = true;
};

TEST_F(QtShellServicesTest, AddressesGoToTheDesktopUnchanged) {
    // As with the Windows call, a result above 32 means success.
    EXPECT_GT(shell.ShellExecuteA(0, u"Open", u"http://www.kx.de/a b", u"", u"", 3), 32);
    EXPECT_GT(shell.ShellExecuteA(0, u"Open", u"mailto:info@kx.de", u"", u"", 1), 32);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("http://www.kx.de/a b")));
    EXPECT_EQ(opened[1].scheme(), QStringLiteral("mailto"));
}

TEST_F(QtShellServicesTest, FilesOpenAsFileUrlsAndMissingOnesAreNotFound) {
    const QString existing = file(QStringLiteral("Bericht 1.txt"));
    EXPECT_GT(shell.ShellExecuteA(0, u"open", existing.toStdU16String(), std::nullopt, std::nullopt, 1), 32);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(existing));
    // The folder exists and just the file is missing, which gives "file not found". Below, the
    // folder "nein" is missing too, which gives "path not found".
    EXPECT_EQ(shell.ShellExecuteA(0, u"open", dir.filePath(QStringLiteral("fehlt.txt")).toStdU16String(),
                                  std::nullopt, std::nullopt, 1),
              platform::SE_ERR_FNF);
    EXPECT_EQ(shell.ShellExecuteA(0, u"open", dir.filePath(QStringLiteral("nein/fehlt.txt")).toStdU16String(),
                                  std::nullopt, std::nullopt, 1),
              platform::SE_ERR_PNF);
    // The file exists, but a verb other than "open" is answered as having no association.
    EXPECT_EQ(shell.ShellExecuteA(0, u"print", existing.toStdU16String(), std::nullopt, std::nullopt, 1),
              platform::SE_ERR_NOASSOC);
    // Still the one URL from the first call, so the three refused calls did not reach the desktop.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(QtShellServicesTest, AFileTheDesktopCannotOpenHasNoAssociation) {
    // hasProgramFor still says yes here; it is the refusal by openUrl that must turn into the
    // no-association result, on which DateiÖffnen offers the choice.
    desktopOpens = false;
    const QString existing = file(QStringLiteral("daten.xyz"));
    EXPECT_EQ(shell.ShellExecuteA(0, u"open", existing.toStdU16String(), std::nullopt, std::nullopt, 1),
              platform::SE_ERR_NOASSOC);
}

// A launcher such as xdg-open starts whether or not a program takes the
// file; the association database decides before anything is launched.
TEST_F(QtShellServicesTest, AFileWithoutDefaultProgramIsNotLaunchedAndOffersTheChoice) {
    // openUrl would still succeed, so the empty list below shows that the association is checked
    // before it is called.
    desktopHasProgram = false;
    const QString target = file(QStringLiteral("daten.xyz"));
    EXPECT_EQ(shell.ShellExecuteA(0, u"open", target.toStdU16String(), std::nullopt, std::nullopt, 1),
              platform::SE_ERR_NOASSOC);
    EXPECT_TRUE(opened.empty());
    bool asked = false;
    whenModal<QFileDialog>([&](QFileDialog& dialog) {
        asked = true;
        EXPECT_EQ(dialog.objectName(), QStringLiteral("dlgOpenWith"));
        static_cast<QDialog&>(dialog).reject();
    });
    mdl_Hyperlink::DateiÖffnen(target.toStdU16String());
    EXPECT_TRUE(asked);
    EXPECT_TRUE(opened.empty());
}

TEST_F(QtShellServicesTest, WithoutAssociationTheChosenProgramGetsTheFileAsOneArgument) {
    desktopOpens = false;
    // A command shell would split this name at the semicolon and spaces and expand $HOME. Arriving
    // unchanged as one argument shows that no shell handles it.
    const QString target = file(QStringLiteral("Bericht; rm -rf $HOME.xyz"));
    const QString chosen = program();
    bool asked = false;
    whenModal<QFileDialog>([&](QFileDialog& dialog) {
        asked = true;
        EXPECT_EQ(dialog.objectName(), QStringLiteral("dlgOpenWith"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Öffnen mit"));
        // Typed as a user would: selectFile() resolves the folder in the
        // background and can lose the race against accept() on a busy machine.
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(chosen);
        // QFileDialog makes accept() protected, so it is called through QDialog, where it is
        // public; being virtual, it still runs the file dialog's own version.
        static_cast<QDialog&>(dialog).accept();
    });
    mdl_Hyperlink::DateiÖffnen(target.toStdU16String());
    EXPECT_TRUE(asked);
    QFile args(chosen + QStringLiteral(".args"));
    // The program runs as a separate process. Its output file is created before printf fills it,
    // so existence alone would be too early to read.
    QTRY_VERIFY_WITH_TIMEOUT(args.exists() && args.size() > 0, 5000);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()), target + QStringLiteral("\n"));
    EXPECT_TRUE(qtPlatform.messages.empty());
}

TEST_F(QtShellServicesTest, CancellingTheChoiceStartsNothing) {
    const QString target = file(QStringLiteral("a.xyz"));
    const QString chosen = program();
    whenModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    const std::u16string parameters = u"shell32.dll,OpenAs_RunDLL " + target.toStdU16String();
    // Cancelling still counts as success for the caller, with a result above 32.
    EXPECT_GT(shell.ShellExecuteA(0, std::nullopt, u"RUNDLL32.EXE", parameters, u"/usr/bin", 1), 32);
    // Leaves a wrongly started program time to write its file; checking at once could pass too
    // early.
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(chosen + QStringLiteral(".args")));
}

TEST_F(QtShellServicesTest, TheSystemDirectoryFitsTheCallersBuffer) {
    std::u16string buffer(platform::MAX_PATH, u'\0');
    const std::uint32_t length = shell.GetSystemDirectoryA(buffer, platform::MAX_PATH);
    // On success the result is the length without the terminator, 8 for "/usr/bin", and the buffer
    // keeps its full size.
    EXPECT_EQ(buffer.substr(0, length), u"/usr/bin");
    EXPECT_EQ(buffer.size(), platform::MAX_PATH);
    std::u16string small(4, u'\0');
    // Four characters are too few. The result is then the size needed, 8 characters plus the
    // terminator, and the buffer stays untouched.
    EXPECT_EQ(shell.GetSystemDirectoryA(small, 4), 9u);
    EXPECT_EQ(small, std::u16string(4, u'\0'));
}

TEST_F(QtShellServicesTest, CaptureIsTheMouseGrab) {
    QWidget window;
    window.show();
    const platform::WindowHandle handle = platform::handleForWindow(&window);
    // SetCapture returns the previous holder: 0 at first, then the window itself on the second
    // call.
    EXPECT_EQ(shell.SetCapture(handle), 0);
    EXPECT_EQ(QWidget::mouseGrabber(), &window);
    EXPECT_EQ(shell.SetCapture(handle), handle);
    EXPECT_TRUE(shell.ReleaseCapture());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

}  // namespace
