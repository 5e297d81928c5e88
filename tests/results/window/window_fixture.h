#pragma once
// A results window connected to an editor model in memory, with the fake
// platform answering message boxes and yields.

#include "Suchoptionen.h"
#include "addin_references.h"
#include "docAddIn.h"
#include "fake_platform.h"
#include "memory_model.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QTableView>

#include <gtest/gtest.h>

// The character `offset` places after `first`: short distinct names.
inline std::u16string letter(char16_t first, int offset) {
    return std::u16string(1, static_cast<char16_t>(first + offset));
}

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        vbe = std::make_shared<vbide::MemoryVBE>();
        project = std::make_shared<vbide::MemoryVBProject>(u"Projekt", u"/Projekte/Kunden.mdb");
        vbe->addProject(project);
        mdl_VBAZettelwart::objVBE = vbe;
        document = docAddIn::create();
        mdl_VBAZettelwart::objAddInDoc = document;
        document->show();  // a hidden widget gets its resize events only when shown
    }
    void TearDown() override {
        mdl_VBAZettelwart::objAddInDoc.reset();
        mdl_VBAZettelwart::objVBE.reset();
        document.reset();
    }

    // A standard module whose listed lines hold "' ToDo: <text>".
    void module(std::u16string name, int todos, int firstLine = 1) {
        std::vector<std::u16string> lines(static_cast<std::size_t>(firstLine - 1), u"Dim x");
        for (int i = 0; i < todos; ++i) lines.push_back(u"' ToDo: " + name + u" " + letter(u'a', i));
        project->addComponent(std::move(name), vbide::vbext_ComponentType::vbext_ct_StdModule,
                              vbide::LineBuffer(lines));
    }

    template <class T>
    T* child(const char* name) {
        T* found = document->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString panel(const char* name) { return child<QLabel>(name)->text(); }
    void click(int buttonIndex) {
        QWidget* widget = child<QToolBar>("symToolbar")->widgetForAction(document->button(buttonIndex));
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    // The cells the list shows; rows added outside a run show from the next turn of the event loop.
    std::vector<QString> column(int c) {
        QCoreApplication::processEvents();
        std::vector<QString> cells;
        auto* view = child<QTableView>("lvwErgebnis");
        for (int r = 0; r < view->model()->rowCount(); ++r) cells.push_back(view->model()->index(r, c).data().toString());
        return cells;
    }

    platform::FakePlatform fake;
    platform::PlatformScope scope{fake};
    std::shared_ptr<vbide::MemoryVBE> vbe;
    std::shared_ptr<vbide::MemoryVBProject> project;
    std::shared_ptr<docAddIn> document;
};
