#include "folder_walk.h"

#include "load_error.h"
#include "module_file.h"
#include "project_loader.h"
#include "text_codec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vbide {

namespace fs = std::filesystem;

namespace {

class Directory {
public:
    Directory(int fd, const fs::path& shown) : dir_(::fdopendir(fd)) {
        if (!dir_) {
            const int code = errno;
            ::close(fd);
            throw LoadError(text::pathText(shown), reasonForErrno(code));
        }
    }
    ~Directory() { ::closedir(dir_); }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    DIR* get() const { return dir_; }
    int fd() const { return ::dirfd(dir_); }

private:
    DIR* dir_;
};

struct Walk {
    const std::function<bool(const fs::path&)>& excluded;
    FolderContents found;
};

void walk(int fd, const fs::path& shown, const std::string& relative, Walk& state) {
    const Directory directory(fd, shown);
    while (true) {
        errno = 0;
        const dirent* entry = ::readdir(directory.get());
        if (!entry) {
            if (errno != 0) throw LoadError(text::pathText(shown), reasonForErrno(errno));
            return;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN || type == DT_LNK) {
            struct stat status {};
            // Links count as what they lead to, except folders.
            if (::fstatat(directory.fd(), name, &status, type == DT_LNK ? 0 : AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (S_ISDIR(status.st_mode)) {
                if (type == DT_LNK) continue;
                type = DT_DIR;
            } else {
                type = S_ISREG(status.st_mode) ? DT_REG : DT_FIFO;
            }
        }
        const fs::path path = shown / name;
        const std::string below = relative.empty() ? std::string(name) : relative + '/' + name;
        if (state.excluded && state.excluded(fs::path(below))) {
            state.found.anyExcluded = true;
            continue;
        }
        if (type == DT_DIR) {
            const int child = ::openat(directory.fd(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0) throw LoadError(text::pathText(path), reasonForErrno(errno));
            walk(child, path, below, state);
            continue;
        }
        // Anything else with a module's extension is read, and refused
        // there if it is no regular file.
        if (const auto kind = moduleKindOf(fs::path(name))) state.found.files.push_back(FoundFile{below, path, *kind});
    }
}

}  // namespace

FolderContents findModuleFiles(const fs::path& folder, const std::function<bool(const fs::path&)>& excluded) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw LoadError(text::pathText(folder), reasonForErrno(errno));
    Walk state{excluded, {}};
    walk(fd, folder, {}, state);
    auto& files = state.found.files;
    std::sort(files.begin(), files.end(), [](const FoundFile& a, const FoundFile& b) { return a.relative < b.relative; });
    return std::move(state.found);
}

}  // namespace vbide
