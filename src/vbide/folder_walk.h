#pragma once
// The module files below a project folder, found through directory file
// descriptors (openat, fdopendir) without a stat per entry where the
// directory tells the type.

#include "module_source.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vbide {

struct FoundFile {
    std::string relative;  // below the folder, '/'-separated, the bytes the system gave
    std::filesystem::path path;
    ModuleFileKind kind;
};

// In path order (bytes, which for UTF-8 is code point order). Links to
// files count, links to folders are not followed, links that lead nowhere
// are skipped. Raises LoadError naming the folder that cannot be read.
std::vector<FoundFile> findModuleFiles(const std::filesystem::path& folder);

}  // namespace vbide
