#pragma once
// Reading a file that may turn out to be a FIFO or a device: it is opened
// without blocking and read only when it is a regular file.

#include <filesystem>
#include <string>

namespace platform {

struct RegularFileContent {
    enum class Kind { Missing, Regular, NotRegular, Unreadable };
    Kind kind = Kind::Missing;
    std::string bytes;  // Regular only
    int error = 0;      // Unreadable only: the errno
};

// Missing: no such file, or a path component is not a folder.
RegularFileContent readRegularFile(const std::filesystem::path& path);

}  // namespace platform
