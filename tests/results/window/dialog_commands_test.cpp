/*
 * Clicks buttons by number that open a dialog or the help, and checks what each leaves behind: a
 * changed search word, a dialog with the right parent, a recorded help call. The handler passed to
 * whenModal has to be registered before the click, because the dialog is open only while that
 * click is being handled.
 */
#include "window_fixture.h"

#include "library_location.h"
#include "when_modal.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

namespace {

TEST_F(WindowTest, OptionenAppliesFromTheNextRunWithoutRefreshingTheList) {
    module(u"Modul1", 2);
    project->addComponent(u"Modul2", vbide::vbext_ComponentType::vbext_ct_StdModule, vbide::LineBuffer({u"' FIXME: b"}));
    click(1);
    ASSERT_EQ(document->rows().size(), 2u);
    bool shown = false;
    whenModal<QDialog>([&](QDialog& dialog) {
        shown = true;
        EXPECT_EQ(dialog.objectName(), QStringLiteral("frm_Optionen"));
        EXPECT_EQ(dialog.parentWidget(), nullptr);  // modal without owner
        dialog.findChild<QLineEdit*>(QStringLiteral("txtToDoSuchwort"))->setText(QStringLiteral("FIXME:"));
        QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    click(6);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Suchoptionen.ToDoSuchwort, u"FIXME:");
    EXPECT_EQ(document->rows().size(), 2u);
    click(1);
    EXPECT_EQ(column(0), std::vector<QString>{"Modul2"});
}

TEST_F(WindowTest, InfoIsOwnedByTheWindowAndLoadedAfreshEachTime) {
    std::vector<QDialog*> dialogs;
    for (int i = 0; i < 2; ++i) {
        whenModal<QDialog>([&](QDialog& dialog) {
            // The pointers serve only for counting and are not dereferenced later, so it does not
            // matter whether a dialog outlives its click.
            dialogs.push_back(&dialog);
            EXPECT_EQ(dialog.objectName(), QStringLiteral("frm_About"));
            EXPECT_EQ(dialog.parentWidget(), document.get());
            dialog.accept();
        });
        click(8);
    }
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(WindowTest, HilfeOpensTheHelpFileBesideTheLibrary) {
    click(9);
    ASSERT_EQ(fake.shellServices.helpCalls.size(), 1u);
    EXPECT_EQ(fake.shellServices.helpCalls[0].file, results::addInLibraryFolder() + u"/kxvbazettelwart.chm");
    EXPECT_FALSE(results::addInLibraryFolder().empty());
    EXPECT_NE(results::addInLibraryFolder().back(), u'/');
}

}  // namespace
