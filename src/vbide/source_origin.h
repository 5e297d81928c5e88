#pragma once
// Where a component's code came from: its file (or Office document) and,
// for a module file, the physical line each code line stands on. The
// editor hides header and attribute lines; a hit's file line adds them back.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vbide {

// The lines a loader left out before and between the code lines.
struct HiddenLines {
    std::int32_t atTop = 0;              // before code line 1 (VERSION block, header attributes)
    std::vector<std::int32_t> between;  // for each later hidden line: how many code lines precede it

    // The 1-based physical line of the 1-based code line `codeLine`.
    std::int32_t fileLine(std::int32_t codeLine) const;
};

struct SourceOrigin {
    std::filesystem::path file;          // the path as the caller named it, joined with the path inside the folder
    std::filesystem::path pathInFolder;  // relative to the project folder; empty for a single file or a document
    bool document = false;               // read from an Office document: the code has no file lines
    HiddenLines hidden;
};

}  // namespace vbide
