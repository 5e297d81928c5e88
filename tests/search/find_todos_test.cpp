/*
 * Runs the marker scan over small in-memory modules and checks what reaches the results document:
 * module name, procedure, marker text and line. The fixture sets the global search options and
 * puts a RecordingDocument into the global objAddInDoc; scan then adds a component, runs FindToDos
 * on it and returns the recorded hits. Tests that change an option or take the document away do so
 * before they scan, since the scan works on these globals. Errors are read from the messages of
 * the fake platform.
 */
#include "Suchoptionen.h"
#include "fake_platform.h"
#include "mdl_ErgebnisAnzeige.h"
#include "mdl_FindeToDos.h"
#include "memory_model.h"
#include "recording_document.h"

#include <gtest/gtest.h>

namespace {

class FindToDos : public testing::Test {
protected:
    // Sets the options in full for each test, because they are global and other tests change them.
    void SetUp() override {
        Suchoptionen = {u"ToDo:", true};
        document = std::make_shared<RecordingDocument>();
        mdl_VBAZettelwart::objAddInDoc = document;
        project = std::make_shared<vbide::MemoryVBProject>(u"P", u"");
    }
    // Lets go of the global reference, so that no later test reports into this document.
    void TearDown() override { mdl_VBAZettelwart::objAddInDoc.reset(); }

    // The hits add up over all scans of one test. A second scan in the same test therefore also
    // returns the hits of the first.
    std::vector<RecordedHit> scan(const std::vector<std::u16string>& lines, std::u16string name = u"Modul1") {
        auto component = project->addComponent(std::move(name), vbide::vbext_ComponentType::vbext_ct_StdModule,
                                               vbide::LineBuffer(lines));
        mdl_FindeToDos::FindToDos(component);
        return document->hits;
    }

    platform::FakePlatform fake;
    // Built from fake, so the order of these two members matters.
    platform::PlatformScope scope{fake};
    std::shared_ptr<RecordingDocument> document;
    std::shared_ptr<vbide::MemoryVBProject> project;
};

TEST_F(FindToDos, EmptyModuleReportsNothing) {
    EXPECT_TRUE(scan({}).empty());
    EXPECT_TRUE(fake.messages.empty());
}

// The text of a hit runs to the end of the line, so the first one contains the second marker,
// which is still reported as a hit of its own.
TEST_F(FindToDos, TwoMarkersOnOneLineInTextOrder) {
    EXPECT_EQ(scan({u"Sub A()", u"' ToDo: a ToDo: b", u"End Sub"}),
              (std::vector<RecordedHit>{{u"Modul1", u"A", u"a ToDo: b", 2}, {u"Modul1", u"A", u"b", 2}}));
}

TEST_F(FindToDos, TextCutAndTrimmedFromThePhysicalLine) {
    EXPECT_EQ(scan({u"' ToDo:", u"'ToDo:   x  ", u"' ToDo: prüfen _", u"  weiter", u"' Notiz _", u"ToDo: x",
                    u"'ToDo:\tTab"}),
              (std::vector<RecordedHit>{{u"Modul1", u"", u"", 1},
                                        {u"Modul1", u"", u"x", 2},
                                        {u"Modul1", u"", u"prüfen _", 3},
                                        {u"Modul1", u"", u"x", 6},
                                        {u"Modul1", u"", u"\tTab", 7}}));
}

// A letter or an underscore right before the marker makes it part of a longer word.
TEST_F(FindToDos, MarkersInStringsCodeAndLongerWordsAreNotToDos) {
    EXPECT_TRUE(scan({u"Sub A()", u"MsgBox \"ToDo: x\"", u"ToDo: x = 1", u"' xToDo: y", u"' _ToDo: y", u"End Sub"})
                    .empty());
}

// The option is changed between two scans with no other reset, so it must be read anew for each.
TEST_F(FindToDos, LetterCaseFollowsTheOptionAtEverySearch) {
    Suchoptionen.CaseSensitiv = true;
    EXPECT_TRUE(scan({u"' todo: klein"}).empty());
    Suchoptionen.CaseSensitiv = false;
    EXPECT_EQ(scan({u"' todo: klein"}, u"Modul2"), (std::vector<RecordedHit>{{u"Modul2", u"", u"klein", 1}}));
}

TEST_F(FindToDos, OtherSearchWordAndItsLength) {
    Suchoptionen.ToDoSuchwort = u"FIXME";
    EXPECT_EQ(scan({u"' FIXME jetzt", u"' ToDo: nicht"}), (std::vector<RecordedHit>{{u"Modul1", u"", u"jetzt", 1}}));
}

TEST_F(FindToDos, EmptySearchWordFindsNothing) {
    Suchoptionen.ToDoSuchwort = u"";
    EXPECT_TRUE(scan({u"' ToDo: a"}).empty());
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(FindToDos, ComponentWithoutCodeModuleGetsATitledReportAndTheRunGoesOn) {
    // With nullopt in place of a buffer the component has no code module, which leads to error 91,
    // titled with the component's name.
    auto broken = project->addComponent(u"Tabelle1", vbide::vbext_ComponentType::vbext_ct_Document, std::nullopt);
    mdl_FindeToDos::FindToDos(broken);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].title, u"Tabelle1");
    EXPECT_EQ(fake.messages[0].text,
              u"Ein Fehler ist aufgetreten: \r\nModul mdl_FindeToDos\r\nProzedur: FindToDos\r\n"
              u"Fehler-Nr.: 91\r\nObjektvariable oder With-Blockvariable nicht festgelegt");
    EXPECT_EQ(scan({u"' ToDo: danach"}).size(), 1u);
}

// Without a document each hit fails by itself. Two messages show that the second hit was still
// tried after the first had failed.
TEST_F(FindToDos, SinkFailureLosesOnlyThatHit) {
    mdl_VBAZettelwart::objAddInDoc.reset();
    scan({u"' ToDo: a", u"' ToDo: b"});
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.messages[0].text,
              u"Ein Fehler ist aufgetreten: \r\nModul mdl_ErgebnisAnzeige\r\nProzedur: ErgebnisAnzeige\r\n"
              u"Fehler-Nr.: 91\r\nObjektvariable oder With-Blockvariable nicht festgelegt");
}

// The document writes to its second argument, and the change must arrive in the caller's variable,
// which a copy on the way would prevent.
TEST_F(FindToDos, ForwarderPassesArgumentsByReference) {
    document->renameProcedureTo = u"Deklaration";
    std::u16string modul = u"M", prozedur, todo = u"x";
    std::int32_t zeile = 3;
    mdl_ErgebnisAnzeige::ErgebnisAnzeige(modul, prozedur, todo, zeile);
    EXPECT_EQ(prozedur, u"Deklaration");
    EXPECT_EQ(document->calls, std::vector<std::u16string>{u"ErgebnisAnzeigeAddIn"});
}

}  // namespace
