// Refresh with the components searched ahead on worker threads: whatever
// happens in the yields, the run lists what the walk of one component after
// the other would list.
#include "window_fixture.h"

#include "headless_results_document.h"
#include "mdl_FindeToDos.h"
#include "search_ahead.h"

#include <chrono>
#include <thread>

namespace {

using Rows = std::vector<std::array<std::u16string, 4>>;

// Long enough for the workers to search a few small components ahead.
void letTheWorkersGetAhead() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

// The rows one component after the other gives, searched here.
Rows searchedOneAfterTheOther(const std::vector<std::shared_ptr<vbide::VBComponent>>& components) {
    // The search puts its rows into whatever document objAddInDoc holds, so a headless one takes
    // the window's place during the loop and the window's list stays untouched. The kept pointer
    // goes back before the rows are copied out.
    const auto kept = mdl_VBAZettelwart::objAddInDoc;
    auto document = std::make_shared<results::HeadlessResultsDocument>();
    mdl_VBAZettelwart::objAddInDoc = document;
    for (const auto& component : components) mdl_FindeToDos::FindToDos(component);
    mdl_VBAZettelwart::objAddInDoc = kept;
    Rows rows;
    for (std::size_t i = 0; i < document->list.size(); ++i) rows.push_back(document->list.row(i).cells);
    return rows;
}

Rows cellsOf(const std::vector<results::ResultRow>& rows) {
    Rows cells;
    for (const auto& row : rows) cells.push_back(row.cells);
    return cells;
}

// Lines of every kind the search tells apart, mixed by `n`.
std::vector<std::u16string> variedModule(int n) {
    // The divisors of n decide which kinds of line join the seven that are in every module: n = 1
    // gives just those seven, n = 7 adds only the line with the wide character, and n = 0 adds all
    // five optional kinds.
    std::vector<std::u16string> lines{u"Option Explicit"};
    if (n % 2 == 0) lines.push_back(u"' ToDo: in den Deklarationen " + letter(u'a', n % 26));
    lines.push_back(u"Public Sub Lauf" + letter(u'A', n % 26) + u"()");
    lines.push_back(u"    x = \"' ToDo: in einer Zeichenfolge\"");
    lines.push_back(u"    x = 1 ' ToDo: hinter Code");
    if (n % 3 == 0) lines.push_back(u"    Rem ToDo: nach Rem");
    // The marker stands on the second physical line, which is a comment only because the line
    // before ends in a continuation mark.
    if (n % 4 == 0) lines.insert(lines.end(), {u"    ' erste Zeile _", u"      ToDo: fortgesetzt"});
    if (n % 5 == 0) lines.push_back(u"    ' todo: klein geschrieben");
    if (n % 7 == 0) lines.push_back(u"    ' ToDo: mit Ω, das Windows-1252 nicht kennt");
    lines.push_back(u"End Sub");
    lines.push_back(u"Private Function Wert() As Long ' ToDo:");
    lines.push_back(u"End Function");
    return lines;
}

// Adds modules of mixed content and a way to edit them behind the window's back, as a user could
// do while a run yields.
class SearchAheadTest : public WindowTest {
protected:
    void varied(int components) {
        for (int n = 0; n < components; ++n) {
            // Two letters keep the names distinct beyond 26 modules: n = 27 gives ModulBb.
            project->addComponent(u"Modul" + letter(u'A', n / 26) + letter(u'a', n % 26),
                                  vbide::vbext_ComponentType::vbext_ct_StdModule, vbide::LineBuffer(variedModule(n)));
        }
    }
    // The index counts from 0 in the order the components were added, so code(3) is the fourth
    // module.
    vbide::MemoryCodeModule& code(std::size_t index) { return *project->components().at(index)->memoryModule(); }
    std::vector<std::shared_ptr<vbide::VBComponent>> all() { return project->VBComponents()->Enumerate(); }
    Rows listed() {
        Rows rows;
        for (std::size_t i = 0; i < document->rows().size(); ++i) rows.push_back(document->rows().row(i).cells);
        return rows;
    }
};

TEST_F(SearchAheadTest, ARunListsWhatTheSearchOfOneComponentAfterTheOtherFinds) {
    varied(40);
    for (const bool caseSensitive : {false, true}) {
        Suchoptionen.CaseSensitiv = caseSensitive;
        // The pause in the first yield lets workers finish components the walk has not reached, so
        // that rows found ahead really come into play.
        fake.onDoEvents = [&] {
            if (fake.doEventsCount == 1) letTheWorkersGetAhead();
        };
        click(1);
        // Searched after the run but under the same Suchoptionen, so both sides answer the same
        // question. In the second pass the lists can only match if the new run starts from an
        // empty list.
        const Rows expected = searchedOneAfterTheOther(all());
        EXPECT_EQ(listed(), expected) << caseSensitive;
        EXPECT_EQ(document->counters.lngAnzahlToDos, static_cast<std::int32_t>(expected.size()));
        EXPECT_EQ(document->counters.lngAnzahlObjekte, 40);
    }
    EXPECT_TRUE(fake.messages.empty());
}

// The faults a yield can bring, each after the workers have searched
// every component: which of components 1..4 keep the rows found ahead.
TEST_F(SearchAheadTest, RowsFoundAheadAreTakenOnlyWhileTheyAreWhatTheSearchWouldFindNow) {
    struct Case {
        const char* fault;
        std::function<void()> apply;
        std::vector<bool> taken;  // components 1..4
    };
    const std::vector<Case> cases{
        {"nothing", [] {}, {true, true, true, true}},
        {"a line of component 2 replaced", [this] { code(2).ReplaceLine(1, u"' ToDo: neu"); },
         {true, false, true, true}},
        {"lines inserted into component 1", [this] { code(1).InsertLines(1, u"' ToDo: neu"); },
         {false, true, true, true}},
        {"lines deleted from component 4 (wide text)", [this] { code(4).DeleteLines(1, 1); },
         {true, true, true, false}},
        {"another word", [] { Suchoptionen.ToDoSuchwort = u"ToDo"; }, {false, false, false, false}},
        {"case matters now", [] { Suchoptionen.CaseSensitiv = true; },
         {false, false, false, false}},
    };
    for (const auto& c : cases) {
        // A new project for each fault, because the edits change the modules for good.
        project = std::make_shared<vbide::MemoryVBProject>(u"P", u"");
        vbe->addProject(project);
        // The position in this list is the component index, not n: components 1 to 4 are built
        // from n = 2, 5, 3 and 7.
        for (int n : {1, 2, 5, 3, 7}) {  // 7: with a character outside Windows-1252
            project->addComponent(u"M" + letter(u'0', n), vbide::vbext_ComponentType::vbext_ct_StdModule,
                                  vbide::LineBuffer(variedModule(n)));
        }
        // The last two faults change the options, so they are set back before the next search
        // starts.
        Suchoptionen = {u"ToDo:", false};
        // Declared before ahead and therefore destroyed after it.
        results::TextCopies copies;
        results::SearchAhead ahead(all(), 0, Suchoptionen, 2, copies);
        // Waiting for the end of the search, instead of sleeping, makes certain that the fault
        // strikes after the rows were found.
        ahead.waitUntilSearched();
        c.apply();
        for (std::size_t i = 1; i <= 4; ++i) {
            const auto rows = ahead.take(i, *all()[i], Suchoptionen);
            EXPECT_EQ(rows.has_value(), c.taken[i - 1]) << c.fault << ", component " << i;
            if (rows) {
                // Compared with a search made after the fault, so rows that are handed out must
                // still be right now and not only when they were found.
                EXPECT_EQ(cellsOf(*rows), searchedOneAfterTheOther({all()[i]})) << c.fault << ", component " << i;
            }
        }
    }
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(SearchAheadTest, AModuleEditedDuringAYieldIsListedWithItsNewText) {
    for (int i = 0; i < 6; ++i) module(u"M" + letter(u'1', i), 1);
    fake.onDoEvents = [&] {
        if (fake.doEventsCount != 1) return;
        letTheWorkersGetAhead();
        code(3).ReplaceLine(1, u"' ToDo: neu");
        code(4).DeleteLines(1, 1);
        code(5).InsertLines(1, u"' ToDo: dazu");
    };
    click(1);
    EXPECT_EQ(column(0), (std::vector<QString>{"M1", "M2", "M3", "M4", "M6", "M6"}));
    EXPECT_EQ(column(2), (std::vector<QString>{"M1 a", "M2 a", "M3 a", "neu", "dazu", "M6 a"}));
}

TEST_F(SearchAheadTest, TheNextRunListsTheTextsEditedSinceTheLast) {
    for (int i = 0; i < 6; ++i) module(u"M" + letter(u'1', i), 1);
    fake.onDoEvents = [&] {
        if (fake.doEventsCount == 1) letTheWorkersGetAhead();
    };
    click(1);
    code(2).ReplaceLine(1, u"' ToDo: neu");
    code(4).DeleteLines(1, 1);
    // Starting the count again makes the second run pause in its first yield too, giving its
    // workers time to search the edited texts ahead.
    fake.doEventsCount = 0;
    click(1);
    EXPECT_EQ(column(2), (std::vector<QString>{"M1 a", "M2 a", "neu", "M4 a", "M6 a"}));
}

TEST_F(SearchAheadTest, OptionsChangedInAYieldCountForTheComponentsAfterIt) {
    struct Case {
        SuchoptionenTyp before, after;
        std::vector<QString> todos;
    };
    // The change comes in the second yield, so components 1 and 2 are listed by the old options
    // and 3 to 5 by the new. In the second case the lower-case marker k counts from component 3 on
    // and precedes t, as it does in the module.
    const Case cases[] = {
        {{u"ToDo:", true}, {u"FIXME:", true}, {"t1", "t2", "f3", "f4", "f5"}},
        {{u"ToDo:", true}, {u"ToDo:", false}, {"t1", "t2", "k3", "t3", "k4", "t4", "k5", "t5"}},
    };
    for (int n = 1; n <= 5; ++n) {
        const std::u16string d = letter(u'0', n);
        project->addComponent(u"M" + d, vbide::vbext_ComponentType::vbext_ct_StdModule,
                              vbide::LineBuffer({u"' todo: k" + d, u"' ToDo: t" + d, u"' FIXME: f" + d}));
    }
    for (const auto& c : cases) {
        Suchoptionen = c.before;
        fake.doEventsCount = 0;
        fake.onDoEvents = [&] {
            if (fake.doEventsCount == 1) letTheWorkersGetAhead();
            if (fake.doEventsCount == 2) Suchoptionen = c.after;
        };
        click(1);
        EXPECT_EQ(column(2), c.todos);
    }
}

TEST_F(SearchAheadTest, StopOrANestedRefreshEndsTheRunAsTheWalkWould) {
    struct Case {
        int button;  // clicked in the second yield
        std::size_t rows;
        const char* hinweis;
        int yields;
    };
    // Two yields mean two components of two rows, so Stop leaves 4 rows. The nested refresh starts
    // the list over and walks all 8 components with a yield for each; the outer run then ends
    // without another, which makes 2 + 8 = 10 yields and 16 rows rather than 20.
    const Case cases[] = {
        {2, 4, "Verarbeitung abgebrochen.", 2},
        {1, 16, "16 ToDos in 8 Objekten gefunden.", 10},
    };
    for (int i = 0; i < 8; ++i) module(u"M" + letter(u'1', i), 2);
    for (const auto& c : cases) {
        fake.doEventsCount = 0;
        fake.onDoEvents = [&] {
            if (fake.doEventsCount == 1) letTheWorkersGetAhead();
            if (fake.doEventsCount == 2) click(c.button);
        };
        click(1);
        EXPECT_EQ(document->rows().size(), c.rows);
        EXPECT_EQ(document->counters.lngAnzahlToDos, static_cast<std::int32_t>(c.rows));
        EXPECT_EQ(panel("Hinweis"), QString::fromUtf8(c.hinweis));
        EXPECT_EQ(fake.doEventsCount, c.yields);
    }
}

TEST_F(SearchAheadTest, ErrorReportsComeInTheOrderOfTheComponents) {
    module(u"A", 2);
    project->addComponent(u"B", vbide::vbext_ComponentType::vbext_ct_StdModule, std::nullopt);  // no code module
    module(u"C", 1);
    project->addComponent(u"D", vbide::vbext_ComponentType::vbext_ct_StdModule, std::nullopt);
    module(u"E", 1);
    // Recorded in each yield because the final list and messages alone would not show when a
    // report came. B adds a report but no row, and D's report must wait until C is listed, even if
    // a worker met D long before.
    std::vector<std::pair<std::int32_t, std::size_t>> seen;  // rows, reports in each yield
    fake.onDoEvents = [&] {
        if (fake.doEventsCount == 1) letTheWorkersGetAhead();
        seen.emplace_back(document->counters.lngAnzahlToDos, fake.messages.size());
    };
    click(1);
    EXPECT_EQ(seen, (std::vector<std::pair<std::int32_t, std::size_t>>{{2, 0}, {2, 1}, {3, 1}, {3, 2}, {4, 2}}));
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.messages[0].title, u"B");
    EXPECT_EQ(fake.messages[1].title, u"D");
}

TEST_F(SearchAheadTest, ReleasedWhileTheWorkersSearchTheRunEnds) {
    for (int i = 0; i < 30; ++i) module(u"M" + letter(u'A', i), 3);
    fake.onDoEvents = [&] {
        // Drops the fixture's own references in the middle of the run. Later yields may repeat
        // this, since resetting an empty pointer does nothing.
        mdl_VBAZettelwart::objAddInDoc.reset();
        document.reset();
        mdl_VBAZettelwart::objVBE.reset();  // the editor went as well
        project.reset();
        vbe.reset();
    };
    std::weak_ptr<docAddIn> watch = document;
    // The temporary from lock() is the test's only hold on the document and lasts until the end of
    // this statement. If the watch has expired on the next line, neither the run nor a worker has
    // kept the document alive.
    std::static_pointer_cast<docAddIn>(watch.lock())->button(1)->trigger();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(fake.messages.empty());
}

}  // namespace
