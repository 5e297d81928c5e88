/*
 * Writes new content to a hidden temporary file in the target's folder and renames it over the
 * target on commit. The constructor checks the target and opens the temporary file, write collects
 * bytes in a buffer, and commit flushes, syncs, closes and renames in that order. While temporary_
 * is set, the destructor removes that file, so an error at any step leaves the target as it was.
 */
#include "replacement_file.h"

#include "errno_error.h"
#include "vb_error.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr int kMaxLinks = 40;

std::filesystem::path temporaryName(const std::filesystem::path& target, std::uint32_t tag) {
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuv";
    std::string suffix = ".";
    // Six digits of five bits each use 30 bits of the tag, lowest first: tag 33 gives 110000.
    for (int i = 0; i < 6; ++i, tag >>= 5) suffix += digits[tag & 31];
    // The same folder keeps both names on one file system, which rename requires.
    return target.parent_path() / ("." + target.filename().string() + suffix);
}

}  // namespace

std::filesystem::path followLinks(std::filesystem::path path) {
    std::error_code ec;
    // The hop limit ends a cycle of links; the path reached by then is returned.
    for (int hop = 0; hop < kMaxLinks && std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec)); ++hop) {
        const std::filesystem::path link = std::filesystem::read_symlink(path, ec);
        if (ec) break;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path;
}

ReplacementFile::ReplacementFile(std::filesystem::path target) : target_(std::move(target)) {
    if (target_.filename().empty()) vb::raise(vb::err::DateinameFalsch);
    struct stat old {};
    const bool replacing = ::stat(target_.c_str(), &old) == 0;
    // A file its owner made read-only stays as it is, as writing it in place would.
    if (replacing && ::access(target_.c_str(), W_OK) != 0) vb::raise(openErrorNumber(errno));
    std::random_device random;
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = temporaryName(target_, random());
        // O_EXCL refuses an existing name, so no other file is overwritten; a name already taken
        // leads to another try with a new tag.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            const int code = errno;
            temporary_.clear();
            vb::raise(openErrorNumber(code));
        }
    }
    if (replacing) {
        // The replacement keeps the old file's permissions and, where allowed, its owner.
        (void)::fchmod(fd_, old.st_mode & 07777);
        (void)::fchown(fd_, old.st_uid, old.st_gid);
    }
    buffer_.reserve(kBufferSize);
}

ReplacementFile::~ReplacementFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void ReplacementFile::write(std::string_view bytes) {
    if (fd_ < 0) vb::raise(vb::err::DateinameFalsch);
    buffer_ += bytes;
    if (buffer_.size() >= kBufferSize) flush();
}

void ReplacementFile::flush() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno, true);
        // write may accept only part of the buffer, so the loop goes on from there.
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

void ReplacementFile::commit() {
    if (fd_ < 0) vb::raise(vb::err::DateinameFalsch);
    flush();
    if (::fdatasync(fd_) != 0 && errno != EINVAL) fail(errno, true);
    const int fd = fd_;
    // Cleared before close, so the destructor cannot close the same descriptor number again if an
    // error is raised.
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) fail(errno, true);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail(errno, false);
    // The temporary name no longer exists after the rename; clearing it leaves the destructor
    // nothing to remove.
    temporary_.clear();
}

void ReplacementFile::fail(int code, bool writing) {
    vb::raise(writing ? writeErrorNumber(code) : openErrorNumber(code));
}

}  // namespace platform
