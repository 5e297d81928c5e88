#pragma once
// A file written beside its target and renamed over it once it is
// complete: the target holds either its old content or all of the new one,
// never a part. An uncommitted replacement is removed.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The file a path leads to: symbolic links followed to their end.
std::filesystem::path followLinks(std::filesystem::path path);

class ReplacementFile {
public:
    // `target` is written as named (follow links first). Raises the
    // editor's error for a folder that is missing or not writable, or a
    // target that may not be written.
    explicit ReplacementFile(std::filesystem::path target);
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    void write(std::string_view bytes);
    // Everything written reaches the disk, then replaces the target.
    void commit();

private:
    void flush();
    [[noreturn]] void fail(int code, bool writing);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    std::string buffer_;
};

}  // namespace platform
