#pragma once
// Glob patterns for paths inside a project folder: `*`, `?` and `[...]`
// stay within one folder name, a `**` segment stands for any number of
// folders (also none). Matched against the whole relative path.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

class PathPattern {
public:
    explicit PathPattern(std::string_view pattern);
    bool matches(const std::filesystem::path& pathInFolder) const;

private:
    std::vector<std::string> segments_;
};

}  // namespace cli
