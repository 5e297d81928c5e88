/*
 * Reads a whole regular file into memory and reports each other outcome as a kind instead of
 * raising an error.
 */
#include "regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

RegularFileContent readRegularFile(const std::filesystem::path& path) {
    using Kind = RegularFileContent::Kind;
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang; O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT || code == ENOTDIR) return {};
        return {Kind::Unreadable, {}, code};
    }
    RegularFileContent result{Kind::Regular, {}, 0};
    struct stat info {};
    // Asking the open descriptor ties the answer to the file that is then read.
    if (::fstat(fd, &info) != 0) {
        result = {Kind::Unreadable, {}, errno};
    } else if (!S_ISREG(info.st_mode)) {
        result.kind = Kind::NotRegular;
    } else {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                result.bytes.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                // Drops the bytes read so far, so partial content is not returned.
                result = {Kind::Unreadable, {}, errno};
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

}  // namespace platform
