#include "packed_rows.h"

#include "text_codec.h"

namespace results {

PackedRows packRows(std::span<const ResultRow> rows) {
    PackedRows packed;
    packed.byArrival.resize(rows.size());
    // A cell like the one above it (hits of one component, one procedure)
    // is not looked up.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ResultRow& row = rows[i];
        PackedRows::Row& into = packed.byArrival[i];
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            const bool asAbove = i > 0 && text::sameUnits(row.cells[c], rows[i - 1].cells[c]);
            into.text[c] = asAbove ? packed.byArrival[i - 1].text[c] : packed.columns[c].numberOf(row.cells[c]);
        }
        into.tag = row.tag;
    }
    return packed;
}

bool liesScattered(std::span<const std::uint32_t> order) {
    std::size_t jumps = 0;
    for (std::size_t p = 1; p < order.size(); ++p) jumps += order[p] != order[p - 1] + 1;
    return jumps * 4 > order.size();
}

}  // namespace results
