/*
 * Turns hits into rows and keeps a run's two totals as they pass. A hit given as separate texts
 * becomes a row, which is counted against the last module name seen and then moved into the list.
 * Hits of one module therefore have to arrive together, and reset comes before a new run so that
 * its totals start from zero.
 */
#include "run_counters.h"

#include "checked_math.h"
#include "text_codec.h"

namespace results {

void RunCounters::reset() {
    strLetzteVBC.clear();
    lngAnzahlObjekte = 0;
    lngAnzahlToDos = 0;
}

ResultRow rowOfHit(std::u16string module, std::u16string procedure, std::u16string todo, std::int32_t line,
                   std::uint32_t tag) {
    return ResultRow{{std::move(module), std::move(procedure), std::move(todo), text::decimal(line)}, tag};
}

void assignRowOfHit(ResultRow& row, std::u16string_view module, std::u16string_view procedure, std::u16string_view todo,
                    std::int32_t line) {
    row.cells[SpalteModul] = module;
    row.cells[SpalteProzedur] = procedure;
    row.cells[SpalteToDo] = todo;
    row.cells[SpalteZeile] = text::decimal(line);
}

void countAndAddHit(RunCounters& counters, ResultList& list, const std::u16string& strNameVBC,
                    std::u16string& strProcName, const std::u16string& strToDo, std::int32_t lngZeile,
                    std::uint32_t tag) {
    if (strProcName.empty()) strProcName = kDeklaration;
    countAndAddRow(counters, list, rowOfHit(strNameVBC, strProcName, strToDo, lngZeile, tag));
}

void countAndAddRow(RunCounters& counters, ResultList& list, ResultRow row) {
    // Counted first, because the add moves the row away and countRow may still fill in its
    // procedure cell.
    countRow(counters, row);
    list.add(std::move(row));
}

void countRow(RunCounters& counters, ResultRow& row) {
    const std::u16string& strNameVBC = row.cells[SpalteModul];
    // Only the previous name is compared: modules A, A, B, A give 3 objects and 4 hits.
    if (!text::sameUnits(strNameVBC, counters.strLetzteVBC)) {
        counters.strLetzteVBC = strNameVBC;
        counters.lngAnzahlObjekte = vb::checkedAdd(counters.lngAnzahlObjekte, 1);
    }
    counters.lngAnzahlToDos = vb::checkedAdd(counters.lngAnzahlToDos, 1);
    if (row.cells[SpalteProzedur].empty()) row.cells[SpalteProzedur] = kDeklaration;
}

}  // namespace results
