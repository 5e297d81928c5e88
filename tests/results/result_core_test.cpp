#include "export_writer.h"
#include "fake_platform.h"
#include "headless_results_document.h"
#include "result_list.h"
#include "run_counters.h"
#include "run_summary.h"

#include <gtest/gtest.h>

namespace {

using results::ResultList;
using results::ResultRow;

ResultRow row(std::u16string modul, std::u16string zeile, std::u16string todo = u"t") {
    return ResultRow{{std::move(modul), u"P", std::move(todo), std::move(zeile)}};
}

std::vector<std::u16string> column(const ResultList& list, int c) {
    std::vector<std::u16string> cells;
    for (const auto& r : list.rows()) cells.push_back(r.cells[static_cast<std::size_t>(c)]);
    return cells;
}

TEST(Counters, ComponentsCountedByChangeOfName) {
    ResultList list;
    results::RunCounters counters;
    for (std::u16string name : {u"A", u"A", u"B"}) {
        std::u16string proc = u"P";
        results::countAndAddHit(counters, list, name, proc, u"x", 1);
    }
    EXPECT_EQ(counters.lngAnzahlObjekte, 2);
    EXPECT_EQ(counters.lngAnzahlToDos, 3);
    EXPECT_EQ(column(list, 0), (std::vector<std::u16string>{u"A", u"A", u"B"}));
}

TEST(Counters, RowTextsAndDeklaration) {
    ResultList list;
    results::RunCounters counters;
    std::u16string proc;
    results::countAndAddHit(counters, list, u"Modul1", proc, u"", 1234);
    EXPECT_EQ(proc, u"Deklaration");
    EXPECT_EQ(list.row(0).cells, (std::array<std::u16string, 4>{u"Modul1", u"Deklaration", u"", u"1234"}));
}

TEST(Counters, OverflowIsAnErrorNotAWrap) {
    ResultList list;
    results::RunCounters counters;
    counters.lngAnzahlToDos = INT32_MAX;
    std::u16string proc = u"P";
    EXPECT_THROW(results::countAndAddHit(counters, list, u"A", proc, u"x", 1), vb::Error);
}

TEST(Order, HeadingClicksToggleAndSwitch) {
    ResultList list;
    for (auto z : {u"9", u"100", u"10"}) list.add(row(u"M", z));
    EXPECT_EQ(column(list, 3), (std::vector<std::u16string>{u"9", u"100", u"10"}));  // ordered by Modul, stable
    list.headingClicked(4);
    EXPECT_EQ(column(list, 3), (std::vector<std::u16string>{u"10", u"100", u"9"}));  // text, not number
    list.headingClicked(4);
    EXPECT_EQ(column(list, 3), (std::vector<std::u16string>{u"9", u"100", u"10"}));
    EXPECT_FALSE(list.ascending());
    list.headingClicked(1);
    EXPECT_EQ(list.sortColumn(), 0);
    EXPECT_TRUE(list.ascending());
    list.headingClicked(1);
    EXPECT_FALSE(list.ascending());
}

TEST(Order, AddedRowsArePlacedByTheOrderBehindEqualOnes) {
    ResultList list;
    list.setOrder(results::SpalteModul, false);
    for (auto [m, t] : {std::pair{u"B", u"1"}, {u"A", u"2"}, {u"C", u"3"}, {u"B", u"4"}}) list.add(row(m, u"1", t));
    EXPECT_EQ(column(list, 0), (std::vector<std::u16string>{u"C", u"B", u"B", u"A"}));
    EXPECT_EQ(column(list, 2), (std::vector<std::u16string>{u"3", u"1", u"4", u"2"}));
    list.clear();
    EXPECT_FALSE(list.ascending());  // clearing keeps the order
}

TEST(Summary, CountTexts) {
    EXPECT_EQ(results::summaryText(0, 0), u"Keine ToDos gefunden.");
    EXPECT_EQ(results::summaryText(1, 1), u"1 ToDo in 1 Objekt gefunden.");
    EXPECT_EQ(results::summaryText(3, 1), u"3 ToDos in 1 Objekt gefunden.");
    EXPECT_EQ(results::summaryText(5, 3), u"5 ToDos in 3 Objekten gefunden.");
    EXPECT_EQ(results::summaryText(12345, 1000), u"12345 ToDos in 1000 Objekten gefunden.");
}

TEST(Summary, DurationAsMinutesAndSecondsOfATimeOfDay) {
    EXPECT_EQ(results::durationText(100, 175), u"Dauer: 01:15");
    EXPECT_EQ(results::durationText(100, 100), u"Dauer: 00:00");
    EXPECT_EQ(results::durationText(0, 3600 + 75), u"Dauer: 01:15");
    EXPECT_EQ(results::durationText(0, 59 * 60 + 59), u"Dauer: 59:59");
}

TEST(Export, FourLinesPerRowInListOrderAsAnsiCrLf) {
    ResultList list;
    list.add(ResultRow{{u"Modul1", u"Speichern", u"Prüfung ergänzen", u"12"}});
    list.add(ResultRow{{u"Modul1", u"Deklaration", u"x", u"2"}});
    list.headingClicked(4);
    platform::MemoryFileServices files;
    auto writer = files.createTextFile(u"/x/ToDos.txt");
    results::writeExport(*writer, list);
    EXPECT_EQ(files.files[u"/x/ToDos.txt"],
              "Modul: Modul1\r\n    Prozedur: Speichern (Zeile 12)\r\n        ToDo: Pr\xFC" "fung erg\xE4nzen\r\n\r\n"
              "Modul: Modul1\r\n    Prozedur: Deklaration (Zeile 2)\r\n        ToDo: x\r\n\r\n");
}

TEST(Export, FailingLineKeepsTheLinesBefore) {
    ResultList list;
    list.add(row(u"A", u"1"));
    list.add(row(u"B", u"2"));
    platform::MemoryFileServices files;
    files.failLine = {6, 61};
    auto writer = files.createTextFile(u"t");
    EXPECT_THROW(results::writeExport(*writer, list), vb::Error);
    EXPECT_EQ(files.files[u"t"], "Modul: A\r\n    Prozedur: P (Zeile 1)\r\n        ToDo: t\r\n\r\nModul: B\r\n");
}

TEST(HeadlessDocument, AnswersByMemberName) {
    platform::FakePlatform fake;
    platform::PlatformScope scope(fake);
    auto document = std::make_shared<results::HeadlessResultsDocument>();
    std::u16string modul = u"M", proc, todo = u"t";
    std::int32_t zeile = 1;
    std::array<vb::ArgRef, 4> args{&modul, &proc, &todo, &zeile};
    vb::callByName(document, u"ErgebnisAnzeigeAddIn", args);
    EXPECT_EQ(proc, u"Deklaration");
    EXPECT_EQ(document->list.size(), 1u);
    vb::callByName(document, u"OberflächeZurücksetzen");
    EXPECT_TRUE(document->list.empty());
    EXPECT_EQ(document->counters.lngAnzahlToDos, 1);
    for (auto member : {u"Unbekannt", u"oberflächezurücksetzen"}) {
        try {
            vb::callByName(document, member);
            ADD_FAILURE();
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), 438);
        }
    }
    std::array<vb::ArgRef, 4> wrongType{&modul, &zeile, &todo, &zeile};
    EXPECT_THROW(vb::callByName(document, u"ErgebnisAnzeigeAddIn", wrongType), vb::Error);
    EXPECT_THROW(vb::callByName(nullptr, u"OberflächeZurücksetzen"), vb::Error);
}

}  // namespace
