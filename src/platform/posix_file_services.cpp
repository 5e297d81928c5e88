/*
 * Implements the file services on a POSIX system. createTextFile looks at the target and picks one
 * of two writers: regular or new files go through a replacement that takes effect at close, other
 * targets are written directly. Both writers encode lines the same way, and failures reach the
 * caller as numbered errors made from errno.
 */
#include "file_services.h"

#include "errno_error.h"
#include "replacement_file.h"
#include "text_codec.h"
#include "vb_error.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace platform {

namespace {

// Writes in place: for a target that cannot be replaced (a device, a FIFO).
class InPlaceTextFile final : public TextFileWriter {
public:
    // Takes over the open stream; from here on only this object closes it.
    explicit InPlaceTextFile(std::FILE* file) : file_(file) {}
    ~InPlaceTextFile() override {
        // Reached when close was not called. A destructor must not throw, so a failure here is not
        // reported.
        if (file_ != nullptr) std::fclose(file_);
    }

    void writeLine(std::u16string_view line) override {
        if (file_ == nullptr) vb::raise(vb::err::DateinameFalsch);
        const std::string bytes = ansiLine(line);
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) vb::raise(writeErrorNumber(errno));
    }

    void close() override {
        if (file_ == nullptr) return;
        std::FILE* file = file_;
        // Cleared before fclose, because the stream is gone even when fclose fails and the
        // destructor must not close it a second time.
        file_ = nullptr;
        // Output is buffered, so a full disk may show up only when fclose flushes the last bytes.
        if (std::fclose(file) != 0) vb::raise(writeErrorNumber(errno));
    }

    static std::string ansiLine(std::u16string_view line) { return text::toWindows1252(line) + "\r\n"; }

private:
    std::FILE* file_;
};

// Writes beside the target and replaces it at close, so a failure (a full
// disk) leaves the old file as it was.
class ReplacingTextFile final : public TextFileWriter {
public:
    explicit ReplacingTextFile(std::filesystem::path target) : file_(std::move(target)) {}

    void writeLine(std::u16string_view line) override { file_.write(InPlaceTextFile::ansiLine(line)); }
    void close() override { file_.commit(); }

private:
    ReplacementFile file_;
};

}  // namespace

bool PosixFileServices::isFile(std::u16string_view path) {
    std::error_code ec;
    // With the error code overload, a path that cannot be examined counts as no file instead of
    // throwing.
    return !path.empty() && std::filesystem::is_regular_file(text::textPath(path), ec);
}

bool PosixFileServices::isDirectory(std::u16string_view path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(text::textPath(path), ec);
}

std::u16string PosixFileServices::storedFileName(std::u16string_view path) {
    if (!isFile(path) && !isDirectory(path)) vb::raise(vb::err::DateiNichtGefunden);
    return text::pathText(text::textPath(path).filename());
}

std::unique_ptr<TextFileWriter> PosixFileServices::createTextFile(std::u16string_view path) {
    if (path.empty()) vb::raise(vb::err::DateinameFalsch);
    const std::filesystem::path target = followLinks(text::textPath(path));
    struct stat info {};
    // A failing stat, as for a file that does not exist yet, leads to the replacing writer. A
    // directory takes this branch, and its fopen for writing then fails and raises the error.
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        std::FILE* file = std::fopen(target.c_str(), "wb");
        if (file == nullptr) vb::raise(openErrorNumber(errno));
        return std::make_unique<InPlaceTextFile>(file);
    }
    return std::make_unique<ReplacingTextFile>(target);
}

}  // namespace platform
