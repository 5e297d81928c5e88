/*
 * Matches a path against a glob by cutting both at the slashes and carrying the set of coverable
 * path prefixes through the pattern, one segment at a time, so nothing backtracks.
 */
#include "path_pattern.h"

#include <fnmatch.h>

namespace cli {

namespace {

std::vector<std::string> split(std::string_view path) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, slash - start);
        // Empty and "." segments drop out: "./a//b/" gives the same segments as "a/b".
        if (!segment.empty() && segment != ".") segments.emplace_back(segment);
        start = slash + 1;
    }
    return segments;
}

}  // namespace

PathPattern::PathPattern(std::string_view pattern) : segments_(split(pattern)) {}

bool PathPattern::matches(const std::filesystem::path& pathInFolder) const {
    const std::vector<std::string> names = split(pathInFolder.generic_string());
    // reach[j]: the pattern's segments so far can cover the first j names.
    std::vector<char> reach(names.size() + 1, 0);
    reach[0] = 1;
    for (const std::string& segment : segments_) {
        std::vector<char> next(names.size() + 1, 0);
        if (segment == "**") {
            bool any = false;
            for (std::size_t j = 0; j <= names.size(); ++j) next[j] = any = any || reach[j];
        } else {
            for (std::size_t j = 0; j < names.size(); ++j) {
                // next[0] stays 0, since such a segment must use up exactly one name.
                next[j + 1] = reach[j] && ::fnmatch(segment.c_str(), names[j].c_str(), 0) == 0;
            }
        }
        reach.swap(next);
    }
    return reach[names.size()] != 0;
}

}  // namespace cli
