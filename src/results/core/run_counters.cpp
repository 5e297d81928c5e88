#include "run_counters.h"

#include "checked_math.h"
#include "text_codec.h"

namespace results {

void RunCounters::reset() {
    strLetzteVBC.clear();
    lngAnzahlObjekte = 0;
    lngAnzahlToDos = 0;
}

void countAndAddHit(RunCounters& counters, ResultList& list, const std::u16string& strNameVBC,
                    std::u16string& strProcName, const std::u16string& strToDo, std::int32_t lngZeile,
                    std::uint32_t tag) {
    if (strNameVBC != counters.strLetzteVBC) {
        counters.strLetzteVBC = strNameVBC;
        counters.lngAnzahlObjekte = vb::checkedAdd(counters.lngAnzahlObjekte, 1);
    }
    counters.lngAnzahlToDos = vb::checkedAdd(counters.lngAnzahlToDos, 1);
    if (strProcName.empty()) strProcName = kDeklaration;
    list.add(ResultRow{{strNameVBC, strProcName, strToDo, text::decimal(lngZeile)}, tag});
}

}  // namespace results
