#include "mdl_Hilfe.h"

#include "fake_platform.h"
#include "qt_shell_services.h"
#include "window_handles.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(HilfeAnzeigen, MakesTheSameViewerCallEachTime) {
    platform::FakePlatform fake;
    platform::PlatformScope scope(fake);
    mdl_Hilfe::HilfeAnzeigen(u"/opt/addins/kxvbazettelwart.chm", 0);
    mdl_Hilfe::HilfeAnzeigen(u"/opt/addins/kxvbazettelwart.chm", 0);
    const platform::HtmlHelpCall expected{0, u"/opt/addins/kxvbazettelwart.chm", platform::HH_DISPLAY_TOPIC, 0};
    EXPECT_EQ(fake.shellServices.helpCalls, (std::vector<platform::HtmlHelpCall>{expected, expected}));
    EXPECT_TRUE(fake.messages.empty());
}

TEST(HilfeAnzeigen, AFailingViewerCallGetsTheStandardReport) {
    platform::FakePlatform fake;
    platform::PlatformScope scope(fake);
    fake.shellServices.failHtmlHelpWith = 429;
    mdl_Hilfe::HilfeAnzeigen(u"x.chm", 0);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, u"Ein Fehler ist aufgetreten: \r\nModul mdl_Hilfe\r\nProzedur: HilfeAnzeigen\r\n"
                                     u"Fehler-Nr.: 429\r\nObjekterstellung durch ActiveX-Komponente nicht möglich");
}

class HelpViewerTest : public testing::Test {
protected:
    ~HelpViewerTest() override {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QStringLiteral("helpViewer")) delete window;
        }
    }
    QWidget* open(const QString& file) {
        return platform::windowForHandle(shell.HtmlHelpA(0, file.toStdU16String(), platform::HH_DISPLAY_TOPIC, 0));
    }
    static QTextBrowser& browser(QWidget* viewer) {
        return *viewer->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
    }

    platform::FakePlatform fake;
    platform::PlatformScope scope{fake};
    platform::QtShellServices shell;
};

TEST_F(HelpViewerTest, OpensTheBuiltFileAtItsDefaultTopicInAWindowWithoutOwner) {
    QWidget* viewer = open(QStringLiteral(ZW_HELP_FILE));
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isWindow());
    EXPECT_EQ(viewer->parentWidget(), nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("KX VBA-Zettelwart Hilfe"));
    EXPECT_EQ(browser(viewer).source().path(), QStringLiteral("/index.html"));
    EXPECT_EQ(browser(viewer).documentTitle(), QStringLiteral("KX VBA-Zettelwart"));
    EXPECT_TRUE(browser(viewer).toPlainText().contains(QStringLiteral("ToDo-Vermerke")));
}

TEST_F(HelpViewerTest, FollowsLinksInsideTheFile) {
    QWidget* viewer = open(QStringLiteral(ZW_HELP_FILE));
    ASSERT_NE(viewer, nullptr);
    for (const char* topic : {"optionen.html", "export.html", "fenster.html"}) {
        emit browser(viewer).anchorClicked(QUrl(QString::fromLatin1(topic)));
        EXPECT_EQ(browser(viewer).source().path(), QStringLiteral("/") + QString::fromLatin1(topic));
    }
    emit browser(viewer).anchorClicked(QUrl(QStringLiteral("optionen.html")));
    EXPECT_TRUE(browser(viewer).toPlainText().contains(QStringLiteral("Suchwort für ToDos")));
}

TEST_F(HelpViewerTest, EachCallOpensAnotherViewer) {
    QWidget* first = open(QStringLiteral(ZW_HELP_FILE));
    QWidget* second = open(QStringLiteral(ZW_HELP_FILE));
    EXPECT_NE(first, second);
}

TEST_F(HelpViewerTest, AMissingOrBrokenFileIsShownByTheViewerOnly) {
    QTemporaryDir dir;
    QFile broken(dir.filePath(QStringLiteral("kaputt.chm")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    for (const QString& file : {dir.filePath(QStringLiteral("fehlt.chm")), broken.fileName()}) {
        QWidget* viewer = open(file);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(browser(viewer).toPlainText(),
                  QStringLiteral("Die Hilfedatei „%1“ kann nicht angezeigt werden.").arg(file));
    }
    EXPECT_TRUE(fake.messages.empty());
}

}  // namespace
