#pragma once
// What a scan found: the rows as the result list orders them, and for each
// row (by its tag) where the hit stands and which word matched.

#include "result_list.h"
#include "run_counters.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cli {

struct SourceFile {
    std::u16string path;  // the path as given, joined with the path inside the folder
    bool document = false;  // an Office document: no file lines
    std::string rowTexts{};  // the texts of its rows, where they were made ahead
};

struct HitLocation {
    std::uint32_t source = 0;  // index into ScanResult::sources
    std::int32_t fileLine = 0;  // 1-based; 0 in a document
    std::int32_t column = 0;  // 1-based, in UTF-16 units, as the editor counts
    std::uint32_t marker = 0;  // index into ScanResult::markers
    bool declarations = false;  // in the declarations section (the row says "Deklaration")
    // The row's text in the output format, made ahead in its source's
    // rowTexts (a size of 0: none made).
    std::uint32_t madeAt = 0;
    std::uint32_t madeSize = 0;
};

struct ScanResult {
    std::vector<std::u16string> markers;
    results::ResultList list;
    results::RunCounters counters;
    std::vector<HitLocation> locations;
    std::vector<SourceFile> sources;

    const HitLocation& locationOf(const results::ResultRow& row) const { return locations.at(row.tag); }
    // The rows in order, their locations fetched ahead with them.
    results::ResultList::RowsInOrder rowsWithLocations() const { return list.rows(locations); }
    // The rows' tags in order, for writing the texts made ahead: the
    // locations and those texts are fetched ahead.
    results::ResultList::TagsInOrder tagsWithMadeTexts() const { return list.tags(locations, fetchMadeText, this); }
    const SourceFile& sourceOf(const HitLocation& location) const { return sources.at(location.source); }

private:
    static void fetchMadeText(const void* result, std::uint32_t tag) {
        const auto& self = *static_cast<const ScanResult*>(result);
        const HitLocation& location = self.locations[tag];
        if (location.madeSize > 0 && location.source < self.sources.size()) {
            results::fetchIntoCache(self.sources[location.source].rowTexts.data() + location.madeAt, location.madeSize);
        }
    }
};

}  // namespace cli
