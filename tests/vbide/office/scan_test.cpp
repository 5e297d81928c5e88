// A ToDo inside a document is found like one in an exported module.

#include "Suchoptionen.h"
#include "fake_platform.h"
#include "headless_results_document.h"
#include "mdl_ErgebnisAnzeige.h"
#include "mdl_FindeToDos.h"
#include "project_loader.h"
#include "sample_projects.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace {

using namespace office_test;

class DocumentScan : public TempFolderTest {};

TEST_F(DocumentScan, FindsTheToDoInTheWorkbooksModule) {
    platform::FakePlatform fake;
    // Declared after `fake`, so the scope ends before the platform object it refers to is
    // destroyed.
    platform::PlatformScope scope{fake};
    Suchoptionen = {u"ToDo:", true};
    auto document = std::make_shared<results::HeadlessResultsDocument>();
    // The scan reports into this global, so it has to be set before FindToDos runs.
    mdl_VBAZettelwart::objAddInDoc = document;

    writeFile(folder / "Mappe.xlsm", packageOf(compoundFileOf(sampleProject())));
    const auto project = vbide::loadProject(folder / "Mappe.xlsm");
    for (const auto& component : project->VBComponents()->Enumerate()) mdl_FindeToDos::FindToDos(component);
    // Reset before the first ASSERT, which would leave the test early and let the global keep this
    // document for later tests.
    mdl_VBAZettelwart::objAddInDoc.reset();

    ASSERT_EQ(document->list.size(), 1u);
    const auto expected = std::array<std::u16string, 4>{u"Modul1", u"Start", u"aufräumen", u"4"};
    EXPECT_EQ(document->list.row(0).cells, expected);
    EXPECT_TRUE(fake.messages.empty());
}

}  // namespace
