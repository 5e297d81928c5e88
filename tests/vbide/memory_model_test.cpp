/*
 * Exercises the in-memory VBA editor model: projects own components, a component with code has a
 * module, and a module has a pane. The Editor cases start from a freshly built editor with one
 * project, change it through the model's calls, and check return values, object identity and
 * listener callbacks. Refused calls raise vb::Error, which errorOf turns into a number that can be
 * compared. Listeners are locals of a test body while the editor belongs to the fixture, so a test
 * that sets one clears it before it ends.
 */
#include "memory_model.h"
#include "vb_error.h"

#include <gtest/gtest.h>

namespace {

using vbide::LineBuffer;
using vbide::vbext_ComponentType;

// Returns 0 when the call completes, so an expected 5 or 9 also fails the test if nothing was
// raised. Other exception types pass through and end the test as a failure.
std::int32_t errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

// GoogleTest builds a new fixture for each test, so edits made in one case never reach another.
struct Editor : testing::Test {
    void SetUp() override {
        vbe = std::make_shared<vbide::MemoryVBE>();
        project = std::make_shared<vbide::MemoryVBProject>(u"Projekt", u"/tmp/Projekt.xlsm");
        vbe->addProject(project);
        // Three lines make 1 to 3 the valid line numbers; the tests use 0 and 4 as the nearest bad
        // ones.
        modul1 = project->addComponent(u"Modul1", vbext_ComponentType::vbext_ct_StdModule,
                                       LineBuffer({u"Zeile 1", u"Zeile 2", u"Zeile 3"}));
        // std::nullopt means no code at all, which is not the same as an empty buffer:
        // CodeModule() is null for this component.
        project->addComponent(u"Ohne", vbext_ComponentType::vbext_ct_Document, std::nullopt);
    }
    std::shared_ptr<vbide::MemoryVBE> vbe;
    std::shared_ptr<vbide::MemoryVBProject> project;
    std::shared_ptr<vbide::MemoryVBComponent> modul1;
};

TEST_F(Editor, ComponentsByIndexAndName) {
    auto components = project->VBComponents();
    EXPECT_EQ(components->Count(), 2);
    EXPECT_EQ(components->Item(1)->Name(), u"Modul1");
    EXPECT_EQ(components->Item(u"modul1")->Name(), u"Modul1");  // letter case ignored, as in the editor
    // An unknown name and an index past Count give the same error number, 9.
    EXPECT_EQ(errorOf([&] { components->Item(u"Modul2"); }), 9);
    EXPECT_EQ(errorOf([&] { components->Item(3); }), 9);
    EXPECT_EQ(components->Item(u"Ohne")->CodeModule(), nullptr);
}

TEST_F(Editor, LinesJoinWithCrLfAndRefuseBadRanges) {
    auto module = modul1->CodeModule();
    EXPECT_EQ(module->Lines(2, 1), u"Zeile 2");
    EXPECT_EQ(module->Lines(1, 2), u"Zeile 1\r\nZeile 2");
    // A count of 0 is a valid request for no text; only the start line is refused below, on either
    // side of 1 to 3.
    EXPECT_EQ(module->Lines(1, 0), u"");
    EXPECT_EQ(errorOf([&] { module->Lines(0, 1); }), 5);
    EXPECT_EQ(errorOf([&] { module->Lines(4, 1); }), 5);
}

TEST(CodeModuleLines, SeveralLinesOfBytesAndOfWideText) {
    // Bytes 0x80..0x9F and lines longer than one vector step; a character
    // without a Windows-1252 byte keeps the module in UTF-16.
    const std::u16string lang(40, u'x');
    for (const std::u16string& other : {std::u16string(u"Preis 5 € – „gut“"), std::u16string(u"Ж")}) {
        SCOPED_TRACE(std::string(other.begin(), other.end()));
        auto project = std::make_shared<vbide::MemoryVBProject>(u"P", u"");
        auto module = project->addComponent(u"M", vbext_ComponentType::vbext_ct_StdModule,
                                            LineBuffer({lang + u"€", u"", other, lang}))
                          ->CodeModule();
        // The empty second line still counts, so two line ends follow each other in the joined
        // text.
        EXPECT_EQ(module->Lines(1, 3), lang + u"€\r\n\r\n" + other);
        EXPECT_EQ(module->Lines(3, 5), other + u"\r\n" + lang);
        EXPECT_EQ(module->Lines(2, 1), u"");
        // Start plus count does not fit into 32 bits here, so the cut has to work without forming
        // that sum as an std::int32_t.
        EXPECT_EQ(module->Lines(4, 2147483647), lang);
    }
}

TEST_F(Editor, ShowMakesThePaneActiveAndSelectionIsChecked) {
    struct Listener : vbide::EditorListener {
        int shown = 0;
        void codePaneShown(vbide::CodePane&) override { ++shown; }
    } listener;
    vbe->setListener(&listener);
    // Adding a project and its components activates no pane; that takes Show().
    EXPECT_EQ(vbe->ActiveCodePane(), nullptr);
    auto pane = modul1->CodeModule()->CodePane();
    pane->Show();
    EXPECT_EQ(vbe->ActiveCodePane(), pane);
    EXPECT_EQ(listener.shown, 1);
    // Set through the active pane and read back through the pane held above, which shows that both
    // are one object.
    vbe->ActiveCodePane()->SetSelection(3, 1, 3, 1);
    std::int32_t sl = 0, sc = 0, el = 0, ec = 0;
    pane->GetSelection(sl, sc, el, ec);
    EXPECT_EQ(std::make_tuple(sl, sc, el, ec), std::make_tuple(3, 1, 3, 1));
    EXPECT_EQ(errorOf([&] { pane->SetSelection(4, 1, 4, 1); }), 5);
    vbe->setListener(nullptr);
}

TEST_F(Editor, ActiveProjectFollowsOpeningAndClosing) {
    auto second = std::make_shared<vbide::MemoryVBProject>(u"Zweites", u"");
    // Adding a project makes it the active one, so the first has to be set active again before its
    // removal can test the fallback.
    vbe->addProject(second);
    EXPECT_EQ(vbe->ActiveVBProject(), second);
    vbe->setActiveProject(project);
    EXPECT_EQ(vbe->ActiveVBProject(), project);
    // Removing the active project passes the role to the one that remains; removing the last
    // leaves null.
    vbe->removeProject(project);
    EXPECT_EQ(vbe->ActiveVBProject(), second);
    vbe->removeProject(second);
    EXPECT_EQ(vbe->ActiveVBProject(), nullptr);
    EXPECT_EQ(vbe->VBProjects()->Count(), 0);
}

TEST_F(Editor, EditsChangeTheLines) {
    auto module = modul1->CodeModule();
    // Leaves only "Zeile 3", which now has number 1 and is the line replaced next.
    module->DeleteLines(1, 2);
    EXPECT_EQ(module->CountOfLines(), 1);
    module->ReplaceLine(1, u"' ToDo: neu");
    module->InsertLines(2, u"a\r\nb");
    EXPECT_EQ(module->Lines(1, 3), u"' ToDo: neu\r\na\r\nb");
    EXPECT_EQ(errorOf([&] { module->DeleteLines(2, 5); }), 5);
}

TEST_F(Editor, AFreshLoadKeepsComponentsOfTheSameNameAndTypeAndTakesTheRest) {
    struct Listener : vbide::EditorListener {
        std::vector<std::u16string> heard;
        void projectsChanged() override { heard.push_back(u"Projekte"); }
        void linesChanged(vbide::CodeModule& module) override { heard.push_back(module.Parent()->Name()); }
    } listener;
    auto pane = modul1->CodeModule()->CodePane();
    pane->Show();
    // Held here so that the component can still be asked for its project after the load has
    // dropped it.
    const auto ohne = project->components()[1];
    auto unchanged = project->addComponent(u"Gleich", vbext_ComponentType::vbext_ct_StdModule, LineBuffer({u"x"}));
    // Set only after the preparations, so that only the load itself is heard.
    vbe->setListener(&listener);

    auto fresh = std::make_shared<vbide::MemoryVBProject>(u"Projekt", u"/tmp/Projekt.xlsm");
    fresh->addComponent(u"Neu", vbext_ComponentType::vbext_ct_ClassModule, LineBuffer({u"neu"}));
    fresh->addComponent(u"Gleich", vbext_ComponentType::vbext_ct_StdModule, LineBuffer({u"x"}));
    auto incoming = fresh->addComponent(u"Modul1", vbext_ComponentType::vbext_ct_StdModule, LineBuffer({u"A", u"B"}));
    incoming->setOrigin({"/tmp/Modul1.bas", "Modul1.bas", false, {3, {}}});
    // Name and type decide the match: Modul1 and Gleich stay the same objects, Neu moves over, and
    // Ohne, which has no counterpart, is detached. The order is that of the fresh project.
    project->takeComponentsOf(*fresh);

    // Stops the test here on a wrong size, since the checks below index up to 2.
    ASSERT_EQ(project->components().size(), 3U);
    EXPECT_EQ(project->components()[0]->Name(), u"Neu");
    EXPECT_EQ(project->components()[0]->project(), project);
    EXPECT_EQ(project->components()[1], unchanged);
    EXPECT_EQ(project->components()[2], modul1);
    EXPECT_EQ(modul1->CodeModule()->Lines(1, 2), u"A\r\nB");
    EXPECT_EQ(modul1->origin().hidden.atTop, 3);
    EXPECT_EQ(modul1->CodeModule()->CodePane(), pane);
    EXPECT_EQ(vbe->ActiveCodePane(), pane);
    EXPECT_EQ(ohne->project(), nullptr);
    EXPECT_TRUE(fresh->components().empty());
    // The list first, then the module whose lines changed; the unchanged one stays quiet.
    EXPECT_EQ(listener.heard, (std::vector<std::u16string>{u"Projekte", u"Modul1"}));
    vbe->setListener(nullptr);
}

TEST_F(Editor, AFreshLoadWithoutTheActivePanesComponentLeavesNoActivePane) {
    modul1->CodeModule()->CodePane()->Show();
    auto fresh = std::make_shared<vbide::MemoryVBProject>(u"Projekt", u"/tmp/Projekt.xlsm");
    // Same name, another type: a new component.
    fresh->addComponent(u"Modul1", vbext_ComponentType::vbext_ct_ClassModule, LineBuffer({u"a"}));
    project->takeComponentsOf(*fresh);
    // The fixture still holds the old Modul1, so it can be compared with its replacement; its pane
    // must not stay active once it has left the project.
    EXPECT_NE(project->components().front(), modul1);
    EXPECT_EQ(modul1->project(), nullptr);
    EXPECT_EQ(vbe->ActiveCodePane(), nullptr);
}

}  // namespace
