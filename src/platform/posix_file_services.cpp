#include "file_services.h"

#include "text_codec.h"
#include "vb_error.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

std::int32_t errorForErrno(int code) {
    switch (code) {
    case EACCES:
    case EPERM:
    case EROFS: return vb::err::ZugriffVerweigert;
    case ENOENT:
    case ENOTDIR: return vb::err::PfadNichtGefunden;
    case ENOSPC:
    case EDQUOT: return vb::err::DatenträgerVoll;
    case ENOMEM: return vb::err::NichtGenügendSpeicher;
    default: return vb::err::PfadDateiZugriff;
    }
}

class PosixTextFile final : public TextFileWriter {
public:
    explicit PosixTextFile(std::FILE* file) : file_(file) {}
    ~PosixTextFile() override {
        if (file_ != nullptr) std::fclose(file_);
    }

    void writeLine(std::u16string_view line) override {
        if (file_ == nullptr) vb::raise(vb::err::DateinameFalsch);
        std::string bytes = text::toWindows1252(line);
        bytes += "\r\n";
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) fail();
    }

    void close() override {
        if (file_ == nullptr) return;
        std::FILE* file = file_;
        file_ = nullptr;
        if (std::fclose(file) != 0) vb::raise(errno == ENOSPC ? vb::err::DatenträgerVoll : vb::err::GeräteEAFehler);
    }

private:
    [[noreturn]] void fail() {
        const int code = errno;
        vb::raise(code == ENOSPC || code == EDQUOT ? vb::err::DatenträgerVoll : vb::err::GeräteEAFehler);
    }

    std::FILE* file_;
};

}  // namespace

bool PosixFileServices::isFile(std::u16string_view path) {
    std::error_code ec;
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
    std::FILE* file = std::fopen(text::textPath(path).c_str(), "wb");
    if (file == nullptr) vb::raise(errorForErrno(errno));
    return std::make_unique<PosixTextFile>(file);
}

}  // namespace platform
