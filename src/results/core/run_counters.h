#pragma once
// Counting the hits of a run and turning each into a row.

#include "result_list.h"

#include <cstdint>
#include <string>

namespace results {

struct RunCounters {
    std::u16string strLetzteVBC;
    std::int32_t lngAnzahlObjekte = 0;
    std::int32_t lngAnzahlToDos = 0;

    void reset();
};

inline constexpr std::u16string_view kDeklaration = u"Deklaration";

// The row of one hit (cells Modul, Prozedur, ToDo, Zeile), as the search
// reports it: the procedure still empty in the declarations.
ResultRow rowOfHit(std::u16string module, std::u16string procedure, std::u16string todo, std::int32_t line,
                   std::uint32_t tag = 0);
// The same into `row`, whose cells keep their room; its tag stays.
void assignRowOfHit(ResultRow& row, std::u16string_view module, std::u16string_view procedure, std::u16string_view todo,
                    std::int32_t line);
// Counts the hit and its component (by change of name), turns an empty
// procedure name into "Deklaration" (the caller sees it), then adds the row
// carrying `tag`.
void countAndAddHit(RunCounters& counters, ResultList& list, const std::u16string& strNameVBC,
                    std::u16string& strProcName, const std::u16string& strToDo, std::int32_t lngZeile,
                    std::uint32_t tag = 0);
// The same for a row built by the caller (cells Modul, Prozedur, ToDo, Zeile).
void countAndAddRow(RunCounters& counters, ResultList& list, ResultRow row);
// Counts the row and fills in "Deklaration" as countAndAddRow does, without adding it.
void countRow(RunCounters& counters, ResultRow& row);

}  // namespace results
