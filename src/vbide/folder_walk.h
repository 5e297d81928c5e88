#pragma once
// The module files below a project folder, found through directory file
// descriptors (openat, fdopendir) without a stat per entry where the
// directory tells the type.

#include "module_source.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vbide {

// Paths inside a project folder (files and folders) to leave out.
using PathFilter = std::function<bool(const std::filesystem::path& pathInFolder)>;

struct FoundFile {
    std::string relative;  // below the folder, '/'-separated, the bytes the system gave
    std::filesystem::path path;
    ModuleFileKind kind;
};

// In path order (bytes, which for UTF-8 is code point order). Links to
// files count, links to folders are not followed, links that lead nowhere
// are skipped. Entries (files and folders) `excluded` names by their path
// below the folder are passed over. Raises LoadError naming the folder
// that cannot be read.
struct FolderContents {
    std::vector<FoundFile> files;
    bool anyExcluded = false;
};
FolderContents findModuleFiles(const std::filesystem::path& folder, const PathFilter& excluded);

}  // namespace vbide
