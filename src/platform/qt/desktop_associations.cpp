/*
 * Finds the content type of a local path, a fixed one for folders and otherwise a guess from name
 * and leading bytes, and asks GIO whether a default program is registered for it.
 */
#include "desktop_associations.h"

#include <gio/gio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <memory>

namespace platform {

namespace {

// Enough of the file's start for the MIME database's magic rules; opened
// without blocking, so a FIFO answers by its name alone.
std::string firstBytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {};
    std::array<char, 4096> buffer{};
    struct stat info {};
    ssize_t n = 0;
    // Only a regular file is read. For anything else, or a failed read, n is not positive and the
    // result is empty.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) n = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    return std::string(buffer.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::unique_ptr<gchar, decltype(&g_free)> contentTypeOf(const std::string& path) {
    struct stat info {};
    // A null type stands for a path that stat cannot reach, and hasDefaultProgram turns it into
    // false.
    if (::stat(path.c_str(), &info) != 0) return {nullptr, &g_free};
    if (S_ISDIR(info.st_mode)) return {g_strdup("inode/directory"), &g_free};
    const std::string head = firstBytes(path);
    return {g_content_type_guess(path.c_str(), reinterpret_cast<const guchar*>(head.data()), head.size(), nullptr),
            &g_free};
}

}  // namespace

bool hasDefaultProgram(const std::string& localPath) {
    const auto type = contentTypeOf(localPath);
    if (!type) return false;
    GAppInfo* program = g_app_info_get_default_for_type(type.get(), FALSE);
    if (program == nullptr) return false;
    // The lookup hands over a reference, which must be released even though only its existence
    // matters.
    g_object_unref(program);
    return true;
}

}  // namespace platform
