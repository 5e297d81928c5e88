#pragma once
// The module files below a project folder, found through directory file
// descriptors (openat, getdents64) without a stat per entry where the
// directory tells the type. The folders that hold module files stay open,
// so their files are opened by name there, not by their whole path.

#include "module_source.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vbide {

// Paths inside a project folder (files and folders) to leave out.
using PathFilter = std::function<bool(const std::filesystem::path& pathInFolder)>;

// A folder's descriptor, closed with the last file that needs it.
class OpenFolder {
public:
    explicit OpenFolder(int fd);
    ~OpenFolder();
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

struct FoundFile {
    // Below the folder, '/'-separated, the bytes the system gave; empty for
    // a source that is the file itself.
    std::string relative;
    ModuleFileKind kind;
    // The folder the file is in; none when too many folders are open
    // already (the file is then opened by its path).
    std::shared_ptr<const OpenFolder> folder;
    // The folder listed the file as a regular file (not a link to one).
    bool regular = false;

    // The file as it is shown: `root` is the folder walked (or the file).
    std::filesystem::path pathFrom(const std::filesystem::path& root) const;
    // The file's name in `folder`.
    const char* name() const;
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
