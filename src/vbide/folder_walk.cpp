/*
 * Walks a project folder depth first and lists the files whose extension marks a module.
 * findModuleFiles opens the root, walk reads one directory completely, records its files and then
 * descends into its subfolders, and the result is sorted at the end. Descriptors are owned by
 * OpenFolder; a FoundFile may share its folder's descriptor, which keeps it open after the walk. A
 * process-wide count of open folders decides whether files get that share or have to be opened by
 * path.
 */
#include "folder_walk.h"

#include "load_error.h"
#include "module_file.h"
#include "project_loader.h"
#include "text_codec.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vbide {

namespace fs = std::filesystem;

namespace {

// Counts live OpenFolder objects across threads. Relaxed order is enough, since the number orders
// no other data and is just a guide.
std::atomic<std::size_t> openFolders{0};

// Folders held open for their files at most, so that a project of many
// folders (or many projects walked ahead) cannot use up the descriptors.
std::size_t folderBudget() {
    static const std::size_t budget = [] {
        constexpr std::size_t most = 256;
        rlimit limit{};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return most;
        // A quarter of the soft limit, within 8 to 256: 1024 gives 256, 64 gives 16, and 20 gives
        // 8, not 5.
        return std::clamp<std::size_t>(static_cast<std::size_t>(limit.rlim_cur) / 4, 8, most);
    }();
    return budget;
}

// moduleKindOf for a name, without building a path for the many names
// whose extension is plain ASCII.
std::optional<ModuleFileKind> kindOfName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // A leading dot starts a hidden name, not an extension, so ".bas" has no kind.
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

// Whole 64-bit words, so that the buffer is aligned for the dirent64 records read into it.
constexpr std::size_t kEntryBufferBytes = 32 * 1024;

struct Walk {
    const PathFilter& excluded;
    FolderContents found;
    // One buffer for the entries of every folder: a folder is read through
    // before its subfolders are walked.
    std::unique_ptr<std::uint64_t[]> entries{new std::uint64_t[kEntryBufferBytes / sizeof(std::uint64_t)]};
};

// The descriptor held by an OpenFolder (closed if that cannot be made).
std::shared_ptr<OpenFolder> held(int fd) {
    try {
        return std::make_shared<OpenFolder>(fd);
    } catch (...) {
        ::close(fd);
        throw;
    }
}

void walk(const std::shared_ptr<OpenFolder>& folder, const fs::path& shown, const std::string& relative, Walk& state) {
    // The count already includes this folder. Beyond the budget the files get no share, and the
    // descriptor closes once the folder's walk is over.
    const bool shared = openFolders.load(std::memory_order_relaxed) <= folderBudget();
    std::vector<std::string> subfolders;  // their paths below the project folder
    char* const buffer = reinterpret_cast<char*>(state.entries.get());
    while (true) {
        const ssize_t read = ::getdents64(folder->fd(), buffer, kEntryBufferBytes);
        if (read < 0) throw LoadError(text::pathText(shown), reasonForErrno(errno));
        if (read == 0) break;
        for (ssize_t at = 0; at < read;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            // Stepping on before the checks lets the continue statements below move to the next
            // entry.
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN || type == DT_LNK) {
                struct stat status {};
                // Links count as what they lead to, except folders.
                if (::fstatat(folder->fd(), name, &status, type == DT_LNK ? 0 : AT_SYMLINK_NOFOLLOW) != 0) continue;
                if (S_ISDIR(status.st_mode)) {
                    if (type == DT_LNK) continue;
                    type = DT_DIR;
                } else {
                    // DT_FIFO stands for whatever is neither folder nor regular file.
                    type = S_ISREG(status.st_mode) ? DT_REG : DT_FIFO;
                }
            }
            const auto kind = type == DT_DIR ? std::nullopt : kindOfName(name);
            // With a filter set, files of no kind go on too, because an excluded one must still
            // set anyExcluded.
            if (type != DT_DIR && !kind && !state.excluded) continue;
            std::string below = relative.empty() ? std::string(name) : relative + '/' + name;
            if (state.excluded && state.excluded(fs::path(below))) {
                state.found.anyExcluded = true;
                continue;
            }
            if (type == DT_DIR) {
                subfolders.push_back(std::move(below));
            } else if (kind) {
                // Anything else with a module's extension is read, and
                // refused there if it is no regular file.
                state.found.files.push_back(
                    FoundFile{std::move(below), *kind, shared ? folder : nullptr, type == DT_REG && entry->d_type != DT_LNK});
            }
        }
    }
    // Descending waits until here because the recursive call overwrites the shared entry buffer.
    for (const std::string& below : subfolders) {
        // The last path part: for relative "a" and below "a/b" it skips two characters.
        const char* name = below.c_str() + (relative.empty() ? 0 : relative.size() + 1);
        const fs::path path = shown / name;
        // O_NOFOLLOW makes the open fail if the folder has been replaced by a link since it was
        // listed.
        const int child = ::openat(folder->fd(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) throw LoadError(text::pathText(path), reasonForErrno(errno));
        walk(held(child), path, below, state);
    }
}

}  // namespace

OpenFolder::OpenFolder(int fd) : fd_(fd) { openFolders.fetch_add(1, std::memory_order_relaxed); }

OpenFolder::~OpenFolder() {
    ::close(fd_);
    openFolders.fetch_sub(1, std::memory_order_relaxed);
}

fs::path FoundFile::pathFrom(const fs::path& root) const { return relative.empty() ? root : root / relative; }

const char* FoundFile::name() const {
    const std::size_t slash = relative.rfind('/');
    return relative.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

FolderContents findModuleFiles(const fs::path& folder, const PathFilter& excluded) {
    // No O_NOFOLLOW here: the project folder itself may be a link.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw LoadError(text::pathText(folder), reasonForErrno(errno));
    Walk state{excluded, {}};
    walk(held(fd), folder, {}, state);
    auto& files = state.found.files;
    // Directory order is arbitrary. By bytes, "a-b/x.bas" comes before "a/x.bas", as '-' is below
    // '/'.
    std::sort(files.begin(), files.end(), [](const FoundFile& a, const FoundFile& b) { return a.relative < b.relative; });
    return std::move(state.found);
}

}  // namespace vbide
