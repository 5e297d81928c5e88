#pragma once
// A result list's rows packed for reading them in any order: each row as
// the numbers of its four texts and its tag, and each column's distinct
// texts copied together. Rows sorted by another column than their arrival
// lie scattered over many pages, and so do their texts (made on the
// threads that found them): read in that order, each row would cost
// several cache and TLB misses. A packed row is 20 bytes, and the few
// distinct texts stay in the cache. The numbers also sort the rows without
// comparing their texts again.

#include "distinct_texts.h"
#include "result_list_row.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace results {

struct PackedRows {
    struct Row {
        std::array<std::uint32_t, 4> text;  // each cell's number in its column
        std::uint32_t tag;
    };
    std::vector<Row> byArrival;             // in the order the rows were added
    std::array<DistinctTexts, 4> columns;

    RowView view(std::uint32_t row) const {
        const Row& packed = byArrival[row];
        return {{columns[0].text(packed.text[0]), columns[1].text(packed.text[1]), columns[2].text(packed.text[2]),
                 columns[3].text(packed.text[3])},
                packed.tag};
    }
};

PackedRows packRows(std::span<const ResultRow> rows);

// Whether reading rows in `order` (indices into them) would jump about in
// memory: more than one step in four goes elsewhere than to the next row.
bool liesScattered(std::span<const std::uint32_t> order);

}  // namespace results
