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

// moduleKindOf for a name, without building a path for the many names
// whose extension is plain ASCII.
std::optional<ModuleFileKind> kindOfName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    const std::string_view extension = name.substr(dot + 1);
    if (std::any_of(extension.begin(), extension.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        return moduleKindOf(fs::path(name));
    }
    if (extension.size() != 3) return std::nullopt;
    std::string lower(extension);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
    if (lower == "bas") return ModuleFileKind::Standard;
    if (lower == "cls") return ModuleFileKind::Class;
    if (lower == "frm") return ModuleFileKind::Form;
    return std::nullopt;
}

struct Walk {
    const PathFilter& excluded;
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
        const auto kind = type == DT_DIR ? std::nullopt : kindOfName(name);
        if (type != DT_DIR && !kind && !state.excluded) continue;
        const std::string below = relative.empty() ? std::string(name) : relative + '/' + name;
        if (state.excluded && state.excluded(fs::path(below))) {
            state.found.anyExcluded = true;
            continue;
        }
        if (type != DT_DIR && !kind) continue;
        const fs::path path = shown / name;
        if (type == DT_DIR) {
            const int child = ::openat(directory.fd(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0) throw LoadError(text::pathText(path), reasonForErrno(errno));
            walk(child, path, below, state);
            continue;
        }
        // Anything else with a module's extension is read, and refused
        // there if it is no regular file.
        state.found.files.push_back(FoundFile{below, path, *kind});
    }
}

}  // namespace

FolderContents findModuleFiles(const fs::path& folder, const PathFilter& excluded) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw LoadError(text::pathText(folder), reasonForErrno(errno));
    Walk state{excluded, {}};
    walk(fd, folder, {}, state);
    auto& files = state.found.files;
    std::sort(files.begin(), files.end(), [](const FoundFile& a, const FoundFile& b) { return a.relative < b.relative; });
    return std::move(state.found);
}

}  // namespace vbide
