/*
 * Drives FileDialog through the real Qt dialogs and checks both what they display and what comes
 * back. Showing a dialog blocks the test, so whenModal first plants a timer callback that finds
 * the dialog from inside its event loop, looks at it, types or clicks, and closes it. The fake
 * platform still collects the messages but hands file dialogs on to the Qt implementation.
 */
#include "FileDialog.h"

#include "fake_platform.h"
#include "qt_common_dialogs.h"
#include "window_handles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace std::string_literals;

namespace {


// Must be called before the dialog is shown. It looks every 10 ms for an active modal widget of
// the wanted type, at most 301 times or about three seconds, and then gives up without a message.
// The answer has to get the dialog closed, or the blocking call does not return.
template <class Widget>
void whenModal(std::function<void(Widget&)> answer, int triesLeft = 300) {
    QTimer::singleShot(10, [answer, triesLeft] {
        if (auto* widget = qobject_cast<Widget*>(QApplication::activeModalWidget())) {
            answer(*widget);
        } else if (triesLeft > 0) {
            whenModal(answer, triesLeft - 1);
        }
    });
}

// fileNameEdit is the name field of Qt's own widget dialog, so this works only while no native
// dialog is used.
void typeName(QFileDialog& dialog, const QString& name) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
}

// What the dialog's accept button does.
void accept(QDialog& dialog) { dialog.accept(); }

platform::FakePlatform withRealDialogs(platform::QtCommonDialogs& dialogs) {
    platform::FakePlatform fake;
    // Only a pointer is kept, so the dialogs have to outlive the platform; the fixture ensures
    // this by declaring them first.
    fake.realDialogs = &dialogs;
    return fake;
}

class QtCommonDialogsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // QApplication keeps references to argc and argv, so both must live as long as it does.
        // There may be only one application per process, hence the check.
        static int argc = 1;
        static char name[] = "qt_common_dialogs_test";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr) new QApplication(argc, argv);
    }

    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString inFolder(const QString& name) const { return folder.path() + u'/' + name; }
    void createFile(const QString& name) const {
        QFile file(inFolder(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    platform::QtCommonDialogs qtDialogs;
    platform::FakePlatform fake = withRealDialogs(qtDialogs);
    platform::PlatformScope scope{fake};
    QTemporaryDir folder;
};

TEST_F(QtCommonDialogsTest, SaveDialogShowsTheSettingsAndReturnsTheChosenPath) {
    QWidget owner;
    FileDialog dialog;
    dialog.hWnd(platform::handleForWindow(&owner));
    dialog.DialogTitle(u"Liste exportieren");
    dialog.Filter1Text(u"Text-Dateien");
    dialog.Filter1Suffix(u"*.txt");
    dialog.Filter2Text(u"Alle Dateien");
    dialog.Filter2Suffix(u"*.*");
    dialog.InitDir(folder.path().toStdU16String());
    dialog.DefaultFileName(u"ToDo.txt");
    dialog.DefaultExt(u"txt");

    QString title, selectedFilter;
    QStringList filters, proposed;
    QWidget* parent = nullptr;
    bool saving = false;
    whenModal<QFileDialog>([&](QFileDialog& shown) {
        title = shown.windowTitle();
        filters = shown.nameFilters();
        selectedFilter = shown.selectedNameFilter();
        proposed = shown.selectedFiles();
        parent = shown.parentWidget();
        saving = shown.acceptMode() == QFileDialog::AcceptSave;
        // Typed without a suffix; DefaultExt supplies it, giving Bericht.txt.
        typeName(shown, QStringLiteral("Bericht"));
        accept(shown);
    });
    const std::u16string result = dialog.ShowSave();

    EXPECT_EQ(title, QStringLiteral("Liste exportieren"));
    // The suffix *.* turns into *, which in Qt also matches names without a dot.
    EXPECT_EQ(filters, QStringList({QStringLiteral("Text-Dateien (*.txt)"), QStringLiteral("Alle Dateien (*)")}));
    EXPECT_EQ(selectedFilter, filters.value(0));
    EXPECT_EQ(proposed, QStringList{inFolder(QStringLiteral("ToDo.txt"))});
    EXPECT_EQ(parent, &owner);
    EXPECT_TRUE(saving);
    EXPECT_EQ(QString::fromStdU16String(result), inFolder(QStringLiteral("Bericht.txt")));
    EXPECT_EQ(dialog.FileName(), result);
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(QtCommonDialogsTest, CancelledSaveDialogReturnsNothing) {
    FileDialog dialog;
    dialog.DefaultFileName(u"ToDo.txt");
    whenModal<QFileDialog>([](QFileDialog& shown) { shown.reject(); });
    EXPECT_EQ(dialog.ShowSave(), u"");
    EXPECT_EQ(dialog.FileName(), u"");
}

TEST_F(QtCommonDialogsTest, SaveOverAnExistingFileAsksFirst) {
    createFile(QStringLiteral("ToDo.txt"));
    FileDialog dialog;
    dialog.InitDir(folder.path().toStdU16String());
    dialog.DefaultFileName(u"ToDo.txt");
    QString question;
    whenModal<QFileDialog>([&](QFileDialog& shown) {
        // Planted before accept, so that it is waiting when the question comes up. Answering No
        // returns to the file dialog, which is still open and needs a callback of its own to end.
        whenModal<QMessageBox>([&](QMessageBox& box) {
            question = box.text();
            box.button(QMessageBox::No)->click();
            whenModal<QFileDialog>([](QFileDialog& stillShown) { stillShown.reject(); });
        });
        accept(shown);
    });
    EXPECT_EQ(dialog.ShowSave(), u"");
    EXPECT_EQ(question, QStringLiteral("„ToDo.txt“ ist bereits vorhanden.\nMöchten Sie die Datei ersetzen?"));
}

TEST_F(QtCommonDialogsTest, MultipleSelectionFillsTheBufferOrFailsWhenItDoesNotFit) {
    createFile(QStringLiteral("a.bas"));
    createFile(QStringLiteral("b.cls"));
    const auto openBoth = [&](std::uint32_t length) {
        platform::OpenFileNameRecord ofn;
        ofn.lpstrFile.assign(length, u'\0');
        ofn.nMaxFile = length;
        ofn.lpstrInitialDir = folder.path().toStdU16String() + u'\0';
        ofn.Flags = platform::OFN_FILEMUSTEXIST | platform::OFN_ALLOWMULTISELECT | platform::OFN_EXPLORER;
        whenModal<QFileDialog>([](QFileDialog& shown) {
            // Quoted names separated by a space are how the name field takes several files.
            typeName(shown, QStringLiteral("\"a.bas\" \"b.cls\""));
            accept(shown);
        });
        const bool confirmed = qtDialogs.GetOpenFileNameA(ofn);
        return std::pair{confirmed, ofn.lpstrFile};
    };
    std::u16string expected = folder.path().toStdU16String() + u"\0a.bas\0b.cls\0\0"s;

    const auto [fits, buffer] = openBoth(2000);
    EXPECT_TRUE(fits);
    expected.resize(2000, u'\0');
    EXPECT_EQ(buffer, expected);

    // The answer needs the path's length plus 14 units: 1 + 5 + 1 + 5 for the names and the NULs
    // before them, and 2 closing NULs. With 12 there is no room for those last two.
    const auto tooShort = static_cast<std::uint32_t>(folder.path().size() + 12);
    EXPECT_FALSE(openBoth(tooShort).first);
}

TEST_F(QtCommonDialogsTest, WindowHandlesFollowTheirWidgets) {
    EXPECT_EQ(platform::handleForWindow(nullptr), 0);
    EXPECT_EQ(platform::windowForHandle(0), nullptr);
    std::int32_t handle = 0;
    {
        // The inner block ends the window's life, after which its handle must lead to null rather
        // than to a dead widget.
        QWidget window;
        handle = platform::handleForWindow(&window);
        EXPECT_NE(handle, 0);
        EXPECT_EQ(platform::handleForWindow(&window), handle);
        EXPECT_EQ(platform::windowForHandle(handle), &window);
    }
    EXPECT_EQ(platform::windowForHandle(handle), nullptr);
}

}  // namespace
