/*
 * Follows a hit from counting to output: countAndAddHit raises the counters of a run and adds a
 * row to a ResultList, which keeps its rows ordered by one column, tells an observer of changes
 * and is read as rows, as tags or by the export. The list may hold added rows back and place them
 * in batches, so it is compared with plain models that insert or stably sort. Rows equal in the
 * sort column must keep the order they stood in, in both directions. Row storage, summary texts
 * and the document called by member name are tested on their own.
 */
#include "export_writer.h"
#include "fake_platform.h"
#include "headless_results_document.h"
#include "result_list.h"
#include "row_store.h"
#include "run_counters.h"
#include "run_summary.h"

#include "text_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <random>

namespace {

using results::ResultList;
using results::ResultRow;

ResultRow row(std::u16string modul, std::u16string zeile, std::u16string todo = u"t") {
    return ResultRow{{std::move(modul), u"P", std::move(todo), std::move(zeile)}};
}

std::u16string letter(char16_t first, int offset) { return std::u16string(1, static_cast<char16_t>(first + offset)); }

std::vector<std::u16string> column(const ResultList& list, int c) {
    std::vector<std::u16string> cells;
    for (const auto& r : list.rows()) cells.push_back(r.cells[static_cast<std::size_t>(c)]);
    return cells;
}

TEST(Counters, ComponentsCountedByChangeOfName) {
    ResultList list;
    results::RunCounters counters;
    for (std::u16string name : {u"A", u"A", u"B"}) {
        // Made anew for each hit, because countAndAddHit may write to it: an empty name comes back
        // as "Deklaration", as the next test shows.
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
    // The default name must reach both the caller's variable and the row, and the line number
    // becomes plain decimal text without grouping.
    results::countAndAddHit(counters, list, u"Modul1", proc, u"", 1234);
    EXPECT_EQ(proc, u"Deklaration");
    EXPECT_EQ(list.row(0).cells, (std::array<std::u16string, 4>{u"Modul1", u"Deklaration", u"", u"1234"}));
}

TEST(Counters, OverflowIsAnErrorNotAWrap) {
    ResultList list;
    results::RunCounters counters;
    // Starts at the largest 32-bit value, so one more hit would pass it.
    counters.lngAnzahlToDos = INT32_MAX;
    std::u16string proc = u"P";
    EXPECT_THROW(results::countAndAddHit(counters, list, u"A", proc, u"x", 1), vb::Error);
}

TEST(Order, HeadingClicksToggleAndSwitch) {
    ResultList list;
    for (auto z : {u"9", u"100", u"10"}) list.add(row(u"M", z));
    EXPECT_EQ(column(list, 3), (std::vector<std::u16string>{u"9", u"100", u"10"}));  // ordered by Modul, stable
    // Headings count from 1, sortColumn() from 0, so heading 4 is column 3. The first click on
    // another heading sorts upwards by it, and a second click on the same one turns the direction.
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
    // The two B rows are equal, and "1" stays ahead of "4" although the order is descending. A
    // descending list is therefore not simply the ascending one reversed.
    for (auto [m, t] : {std::pair{u"B", u"1"}, {u"A", u"2"}, {u"C", u"3"}, {u"B", u"4"}}) list.add(row(m, u"1", t));
    EXPECT_EQ(column(list, 0), (std::vector<std::u16string>{u"C", u"B", u"B", u"A"}));
    EXPECT_EQ(column(list, 2), (std::vector<std::u16string>{u"3", u"1", u"4", u"2"}));
    list.clear();
    EXPECT_FALSE(list.ascending());  // clearing keeps the order
}

// Each row inserted on arrival behind its equals, the list re-sorted stably
// on a change of order: the order the batched list must give.
class InsertedOneByOne {
public:
    void add(ResultRow r) {
        // upper_bound finds the place behind the last equal row, where lower_bound would put the
        // new row ahead of its equals. It needs rows already sorted by the present column and
        // direction, which setOrder sees to.
        const auto at = std::upper_bound(rows.begin(), rows.end(), r,
                                         [this](const ResultRow& a, const ResultRow& b) { return before(a, b); });
        rows.insert(at, std::move(r));
    }
    // Ties stay as the former order left them, so the result depends on the whole sequence of
    // orders and not just on the last one.
    void setOrder(std::int16_t c, bool up) {
        column = static_cast<std::size_t>(c);
        ascending = up;
        std::stable_sort(rows.begin(), rows.end(), [this](const ResultRow& a, const ResultRow& b) { return before(a, b); });
    }
    std::vector<ResultRow> rows;

private:
    bool before(const ResultRow& a, const ResultRow& b) const {
        // Descending swaps the operands instead of negating the result. A negated comparison would
        // put equal rows before each other, which the sorting functions do not allow.
        return ascending ? a.cells[column] < b.cells[column] : b.cells[column] < a.cells[column];
    }
    std::size_t column = 0;
    bool ascending = true;
};

// Checks that every reorder it is told of maps the rows it knew onto the new order.
class FollowingObserver : public results::ResultListObserver {
public:
    // Registers itself here and takes itself off in the destructor, so it has to be declared after
    // the list and end before it.
    explicit FollowingObserver(ResultList& l) : list(l) { list.setObserver(this); }
    ~FollowingObserver() override { list.setObserver(nullptr); }
    // Comes before the new rows are placed: they must start right behind those already shown. The
    // count is kept for the check in rowsAppended that no empty batch was announced.
    void rowsAboutToBeAppended(std::size_t first, std::size_t count) override {
        EXPECT_EQ(first, shown.size());
        appending = count;
    }
    void rowsAppended() override {
        for (std::size_t p = shown.size(); p < list.placedCount(); ++p) shown.push_back(idOf(p));
        EXPECT_EQ(shown.size(), list.placedCount());
        EXPECT_GT(appending, 0u);
    }
    // newPosition[p] is the place the row at p moves to, not the place it comes from. Rows x, y, z
    // with {2, 0, 1} become y, z, x. The length is asserted first, as the loop indexes by it.
    void reordered(std::span<const std::uint32_t> newPosition) override {
        ASSERT_EQ(newPosition.size(), shown.size());
        std::vector<std::u16string> moved(shown.size());
        for (std::size_t p = 0; p < shown.size(); ++p) moved[newPosition[p]] = shown[p];
        shown = moved;
        for (std::size_t p = 0; p < shown.size(); ++p) EXPECT_EQ(shown[p], idOf(p));
    }
    // No mapping comes with this call, so the ids are read again from the list.
    void changed() override {
        shown.clear();
        for (std::size_t p = 0; p < list.placedCount(); ++p) shown.push_back(idOf(p));
    }
    std::u16string idOf(std::size_t p) const { return list.placedRow(p).cells[results::SpalteToDo]; }  // unique
    ResultList& list;
    std::vector<std::u16string> shown;
    std::size_t appending = 0;
};

TEST(Order, RowsPlacedInBatchesStandAsIfInsertedOneByOne) {
    std::mt19937 random(7);
    // A fixed seed and a plain remainder give the same steps with any standard library, whereas
    // the results of the standard distributions may differ between them.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 10; ++round) {
        ResultList list;
        FollowingObserver observer(list);
        InsertedOneByOne expected;
        for (int step = 0; step < 1500; ++step) {  // long enough for sorts of many rows
            // Of a hundred draws 80 add a row, 12 place waiting rows and 8 change the order, which
            // makes about 1200 rows a round.
            const int what = pick(100);
            if (what < 80) {
                // few distinct texts, so that many rows are equal in the sort column
                ResultRow r{{letter(u'A', pick(4)), letter(u'a', pick(3)), text::decimal(step) + u"t", text::decimal(pick(12))}};
                // The model gets its copy first, because the row is moved from on the next line.
                expected.add(r);
                list.add(std::move(r));
            } else if (what < 92) {
                // The model has no matching step: the moment at which waiting rows are placed must
                // not show in the result.
                list.place();
            } else {
                const auto c = static_cast<std::int16_t>(pick(4));
                const bool up = pick(2) == 0;
                expected.setOrder(c, up);
                // Rows still waiting must count as inserted under the old order before the new one
                // applies, since the old order decides how they stand among their equals
                // afterwards.
                list.setOrder(c, up);
            }
        }
        ASSERT_EQ(list.size(), expected.rows.size());
        std::size_t i = 0;
        for (const ResultRow& r : list.rows()) EXPECT_EQ(r.cells, expected.rows[i++].cells) << "round " << round;
        // The observer knows placed rows while size() counts all added ones, so equality means
        // that nothing is waiting any more and no batch went unannounced.
        EXPECT_EQ(observer.shown.size(), list.size());
    }
}

// A walk of tags reads the tags apart from the rows: it must give each
// placed row's tag and row in order, also for rows added after a walk and
// after the list was cleared, and fetch ahead only entries that exist.
TEST(Order, TagsInOrderAreThoseOfTheRowsInOrder) {
    std::mt19937 random(5);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    ResultList list;
    InsertedOneByOne expected;
    std::vector<int> perTag;
    std::vector<std::uint32_t> followed;
    const auto follow = [](const void* into, std::uint32_t tag) {
        // The callback receives its context as const void*. Casting the const away is allowed
        // because the vector passed in is not const itself.
        static_cast<std::vector<std::uint32_t>*>(const_cast<void*>(into))->push_back(tag);
    };
    std::uint32_t tag = 0;
    for (int round = 0; round < 6; ++round) {
        if (round == 3) {
            list.clear();
            expected.rows.clear();
        }
        for (int i = 0; i < 400; ++i, ++tag) {
            // Tags run through 0 to 999 (143 * 7 % 1000 is 1), so some lie beyond the 900 entries
            // of perTag and must not reach the callback.
            ResultRow r{{letter(u'A', pick(5)), letter(u'a', pick(3)), text::decimal(tag), text::decimal(pick(40))},
                        tag * 7 % 1000};
            expected.add(r);
            list.add(std::move(r));
        }
        const auto c = static_cast<std::int16_t>(round % 4);
        expected.setOrder(c, round % 2 == 0);
        list.setOrder(c, round % 2 == 0);
        perTag.assign(900, 0);  // the tags from 900 up have no entry
        followed.clear();
        std::size_t i = 0;
        for (const auto& tagged : list.tags(perTag, follow, &followed)) {
            ASSERT_EQ(tagged.tag(), expected.rows.at(i).tag) << "round " << round << ", row " << i;
            ASSERT_EQ(tagged.row().cells, expected.rows.at(i).cells) << "round " << round << ", row " << i;
            ++i;
        }
        EXPECT_EQ(i, expected.rows.size());
        EXPECT_FALSE(followed.empty());
        for (const std::uint32_t t : followed) EXPECT_LT(t, perTag.size());
    }
}

// A list this long is numbered in parts, each with texts of its own and
// texts the others share; the order must be that of one stable sort.
TEST(Order, ManyRowsNumberedInPartsStandAsOneStableSortOrders) {
    std::mt19937 random(9);
    std::vector<std::u16string> texts;
    for (int i = 0; i < 300; ++i) texts.push_back(u"Text " + text::decimal(static_cast<std::int64_t>(random() % 1000)));
    constexpr std::size_t kRows = 140000;
    for (const auto& [c, ascending] : {std::pair{results::SpalteToDo, true}, {results::SpalteProzedur, false}}) {
        const bool up = ascending;
        ResultList list;
        list.setOrder(c, up);
        std::vector<std::pair<std::u16string, std::uint32_t>> expected;
        for (std::uint32_t i = 0; i < kRows; ++i) {
            // runs of one text, and texts that only some parts of the rows hold
            const std::u16string& t = texts[(i / 7 + (i * 13 / kRows) * 11) % texts.size()];
            expected.emplace_back(t, i);
            // The tag is the arrival number, so the comparison below also shows the order among
            // equal texts, which the cells alone could not.
            ResultRow r{{u"M", u"P", u"T", u"1"}, i};
            r.cells[static_cast<std::size_t>(c)] = t;
            list.add(std::move(r));
        }
        // Compares texts and leaves the number out, so equal texts stay in arrival order by the
        // sort's stability alone.
        std::stable_sort(expected.begin(), expected.end(),
                         [up](const auto& a, const auto& b) { return up ? a.first < b.first : b.first < a.first; });
        std::size_t i = 0;
        for (const ResultRow& r : list.rows()) {
            ASSERT_EQ(r.tag, expected[i].second) << "row " << i;
            ++i;
        }
    }
}

// Every column and direction, with ties, on enough rows to be sorted in
// parts, added in two batches (the second merged behind the placed rows):
// the rows and the walk of their tags stand as one stable sort orders.
TEST(Order, ManyRowsInEveryColumnAndDirectionWalkTheirTagsAsOneStableSort) {
    constexpr std::uint32_t kRows = 80000;
    constexpr std::uint32_t kFirstBatch = 10000;
    std::mt19937 random(17);
    const auto cellText = [&](std::size_t c) -> std::u16string {
        // Line numbers come from 3000 values and the other columns from 40 texts, so over 80000
        // rows each column has many ties. Multiples of three get an ä, as in "Text 6ä", which
        // mixes texts with and without a unit beyond ASCII.
        const auto n = static_cast<std::int64_t>(random() % (c == results::SpalteZeile ? 3000 : 40));
        return c == results::SpalteZeile ? text::decimal(n + 1) : u"Text " + text::decimal(n) + (n % 3 ? u"" : u"\u00e4");
    };
    std::vector<ResultRow> rows;
    for (std::uint32_t i = 0; i < kRows; ++i) {
        // 7919 shares no factor with 80000, so each tag from 0 to 79999 occurs exactly once and
        // differs from the arrival number: row 11 gets 87109 % 80000 = 7109. The cells are drawn
        // left to right, as braces guarantee, which keeps the data the same from run to run.
        ResultRow r{{cellText(0), cellText(1), cellText(2), cellText(3)}, (i * 7919u) % kRows};
        rows.push_back(std::move(r));
    }
    const std::vector<int> perTag(kRows);
    for (std::int16_t c = 0; c < 4; ++c) {
        for (const bool up : {true, false}) {
            ResultList list;
            list.setOrder(c, up);
            for (std::uint32_t i = 0; i < kFirstBatch; ++i) list.add(rows[i]);
            // Placing the first 10000 rows now forces the other 70000 to be merged with rows that
            // already stand in order.
            list.place();
            // append takes the vector over, so it gets a copy; rows is needed again for the other
            // columns and directions.
            std::vector<ResultRow> rest(rows.begin() + kFirstBatch, rows.end());
            list.append(std::move(rest));
            // Sorts indexes into rows instead of the rows, starting from arrival order, on which
            // the stable sort rests for its ties.
            std::vector<std::uint32_t> expected(kRows);
            std::iota(expected.begin(), expected.end(), 0u);
            const auto cellOf = [&](std::uint32_t i) -> const std::u16string& { return rows[i].cells[static_cast<std::size_t>(c)]; };
            std::stable_sort(expected.begin(), expected.end(),
                             [&](std::uint32_t a, std::uint32_t b) { return up ? cellOf(a) < cellOf(b) : cellOf(b) < cellOf(a); });
            std::size_t i = 0;
            for (const auto& tagged : list.tags(perTag, [](const void*, std::uint32_t) {}, nullptr)) {
                ASSERT_EQ(tagged.tag(), rows[expected[i]].tag) << "column " << c << " up " << up << " row " << i;
                ++i;
            }
            EXPECT_EQ(i, kRows);
            i = 0;
            for (const ResultRow& r : list.rows()) ASSERT_EQ(r.tag, rows[expected[i++]].tag) << "column " << c;
        }
    }
}

// Rows added one by one and in blocks keep their places while more arrive.
TEST(RowStore, RowsStayWhereTheyAreInArrivalOrder) {
    results::RowStore store;
    std::vector<const ResultRow*> first;
    std::uint32_t next = 0;
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 700; ++i) store.add(ResultRow{{u"M"}, next++});
        std::vector<ResultRow> block;
        block.reserve(300);  // spare room: filled by the next adds, no row moved
        // 200 of the 300 places are used, so the block has room for the first 100 adds of the next
        // round.
        for (int i = 0; i < 200; ++i) block.push_back(ResultRow{{u"B"}, next++});
        store.append(std::move(block));
        store.append({});
        // Notes the addresses of this round's rows once. Those of earlier rounds are not taken
        // again, since that would hide a row that moved in between.
        for (std::size_t i = first.size(); i < store.size(); ++i) first.push_back(&store[i]);
    }
    ASSERT_EQ(store.size(), next);
    for (std::uint32_t i = 0; i < next; ++i) {
        EXPECT_EQ(&store[i], first[i]);
        EXPECT_EQ(store[i].tag, i);
    }
    store.clear();
    EXPECT_TRUE(store.empty());
}

// Texts are compared several units at a time: long equal starts, a
// difference in any place, units whose bytes order otherwise (U+0100
// against U+00FF), one text the start of another.
TEST(Order, LongTextsInTheOrderOfTheirUnits) {
    const std::u16string start = u"Gemeinsamer Anfang ";
    // In little-endian memory U+0100 is 00 01 and U+00FF is FF 00, so comparing bytes would put
    // the larger unit first. Both also occur behind the long common start below, at different
    // offsets.
    std::vector<std::u16string> texts{u"", u"a", u"\u0100", u"\u00FF", u"\uFFFF"};
    for (const std::u16string tail : {u"", u"a", u"ab", u"abcd", u"abcde", u"abcdefgh", u"abcdefgi", u"\u0100", u"\u00FF"}) {
        texts.push_back(start + tail);
        texts.push_back(start + tail + u"\u0100");
        texts.push_back(start + tail + u"\u00FF");
    }
    std::mt19937 random(3);
    std::shuffle(texts.begin(), texts.end(), random);
    for (const bool ascending : {true, false}) {
        ResultList list;
        // There are 32 texts, 5 single ones and 9 * 3 with the common start, so over 300 rows each
        // comes up nine or ten times.
        for (std::size_t i = 0; i < 300; ++i) list.add(row(texts[i % texts.size()], text::decimal(static_cast<std::int64_t>(i))));
        // Ordering by Zeile first makes the sort by Modul start from something other than arrival
        // order. Ties then differ from the model's, which is why the check below compares the
        // Modul cell alone.
        list.setOrder(results::SpalteZeile, true);
        list.setOrder(results::SpalteModul, ascending);
        std::vector<std::u16string> expected;
        for (std::size_t i = 0; i < 300; ++i) expected.push_back(texts[i % texts.size()]);
        std::stable_sort(expected.begin(), expected.end(),
                         [&](const auto& a, const auto& b) { return ascending ? a < b : b < a; });
        std::size_t i = 0;
        for (const ResultRow& r : list.rows()) EXPECT_EQ(r.cells[results::SpalteModul], expected.at(i++));
    }
}

TEST(Order, ManyRowsArrivingAgainstTheOrderArePlacedAtLinearCost) {
    // 100 components whose names sort opposite to the order they are scanned in.
    ResultList list;
    results::RunCounters counters;
    const auto started = std::chrono::steady_clock::now();
    for (int component = 99; component >= 0; --component) {
        // Adding 100 keeps all numbers at three digits, 199 down to 100, so their order as text is
        // also their order as numbers.
        const std::u16string name = u"Modul" + text::decimal(component + 100);
        for (std::int32_t line = 1; line <= 1000; ++line) {
            std::u16string proc = u"P";
            results::countAndAddHit(counters, list, name, proc, u"x", line);
        }
    }
    EXPECT_EQ(list.row(0).cells[0], u"Modul100");
    EXPECT_EQ(list.row(99999).cells[0], u"Modul199");
    EXPECT_EQ(list.row(99999).cells[3], u"1000");
    // Inserting each row into place took over a minute; placed at once it takes milliseconds.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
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
    // Start and end are seconds. 3675 seconds are an hour and 75 seconds, and since full hours are
    // dropped, 01:15 remains.
    EXPECT_EQ(results::durationText(0, 3600 + 75), u"Dauer: 01:15");
    EXPECT_EQ(results::durationText(0, 59 * 60 + 59), u"Dauer: 59:59");
}

TEST(Export, FourLinesPerRowInListOrderAsAnsiCrLf) {
    ResultList list;
    list.add(ResultRow{{u"Modul1", u"Speichern", u"Prüfung ergänzen", u"12"}});
    list.add(ResultRow{{u"Modul1", u"Deklaration", u"x", u"2"}});
    // Line numbers sort as text, "12" ahead of "2". A numeric order would swap the two blocks in
    // the export.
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
    // The sixth line fails. A row takes four lines, the last of them blank, so the break comes
    // after the first line of row B and five lines must remain.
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
    // The arguments refer to the local variables, so the called member can write back: proc goes
    // in empty and comes out as "Deklaration".
    std::array<vb::ArgRef, 4> args{&modul, &proc, &todo, &zeile};
    vb::callByName(document, u"ErgebnisAnzeigeAddIn", args);
    EXPECT_EQ(proc, u"Deklaration");
    EXPECT_EQ(document->list.size(), 1u);
    vb::callByName(document, u"OberflächeZurücksetzen");
    EXPECT_TRUE(document->list.empty());
    // Resetting the surface empties the list but leaves the counters of the run alone.
    EXPECT_EQ(document->counters.lngAnzahlToDos, 1);
    // The second name differs from the real member in its first letter's case alone and is refused
    // like an unknown one.
    for (auto member : {u"Unbekannt", u"oberflächezurücksetzen"}) {
        try {
            vb::callByName(document, member);
            ADD_FAILURE();
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), 438);
        }
    }
    // A number stands where the procedure's text belongs, and the call has to throw instead of
    // converting it.
    std::array<vb::ArgRef, 4> wrongType{&modul, &zeile, &todo, &zeile};
    EXPECT_THROW(vb::callByName(document, u"ErgebnisAnzeigeAddIn", wrongType), vb::Error);
    EXPECT_THROW(vb::callByName(nullptr, u"OberflächeZurücksetzen"), vb::Error);
}

}  // namespace
