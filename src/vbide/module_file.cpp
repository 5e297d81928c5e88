#include "module_file.h"

#include "load_error.h"
#include "narrow_text.h"
#include "text_codec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vbide {

namespace fs = std::filesystem;

namespace {

// A read buffer per loading thread, handed back by modules that are left out.
thread_local std::string spareBuffer;
constexpr std::size_t kKeptBufferBytes = std::size_t{16} << 20;

void giveBack(std::string&& bytes) {
    if (bytes.capacity() <= kKeptBufferBytes) spareBuffer = std::move(bytes);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::u16string notAFile(mode_t mode) {
    const char16_t* what = u"keine gewöhnliche Datei";
    if (S_ISFIFO(mode)) what = u"keine Datei, sondern eine Pipe (FIFO)";
    else if (S_ISSOCK(mode)) what = u"keine Datei, sondern ein Socket";
    else if (S_ISCHR(mode) || S_ISBLK(mode)) what = u"keine Datei, sondern ein Gerät";
    else if (S_ISDIR(mode)) what = u"ein Ordner, keine Datei";
    return std::u16string(u"ist ") + what + u" und kann nicht gelesen werden";
}

// The whole file into `bytes`, whose earlier size is kept where it can be,
// so a reused buffer is not filled with zeros first.
void readFile(const fs::path& file, std::string& bytes) {
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) throw LoadError(text::pathText(file), reasonForErrno(errno));
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) throw LoadError(text::pathText(file), reasonForErrno(errno));
    if (!S_ISREG(status.st_mode)) throw LoadError(text::pathText(file), notAFile(status.st_mode));
    std::size_t wanted = static_cast<std::size_t>(status.st_size) + 1;  // one more byte tells a grown file
    std::size_t got = 0;
    while (true) {
        if (bytes.size() < wanted) bytes.resize(wanted);
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw LoadError(text::pathText(file), reasonForErrno(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (got == bytes.size()) wanted = bytes.size() * 2;
    }
    bytes.resize(got);
}

std::u16string lineTooLong(std::int32_t line) {
    return u"Zeile " + text::decimal(line) + u" ist länger als " +
           text::decimal(static_cast<std::int64_t>(kMaxLineLength)) + u" Zeichen (mehr nimmt der VBA-Editor nicht an)";
}

}  // namespace

std::u16string reasonForErrno(int code) {
    switch (code) {
    case ENOENT: return u"Datei nicht gefunden";
    case EACCES:
    case EPERM: return u"Zugriff verweigert";
    case EISDIR: return u"ist ein Ordner, keine Datei";
    case ELOOP: return u"Schleife aus symbolischen Verknüpfungen";
    case ENOTDIR: return u"Pfad nicht gefunden (ein Teil davon ist kein Ordner)";
    case ENAMETOOLONG: return u"Pfad zu lang";
    case ENOMEM: return u"nicht genügend Speicher zum Lesen der Datei";
    case EMFILE:
    case ENFILE: return u"zu viele offene Dateien";
    case EIO: return u"Ein-/Ausgabefehler beim Lesen";
    default: return u"kann nicht gelesen werden (Fehler " + text::decimal(code) + u")";
    }
}

std::u16string nameFromFileName(const fs::path& stem) {
    const std::string& bytes = stem.native();
    std::u16string name = text::fromUtf8(bytes);
    if (name.find(u'\uFFFD') != std::u16string::npos && text::toUtf8(name) != bytes) return narrow::widen(bytes);
    return name;
}

LoadedModule loadModuleFileParts(const fs::path& file, ModuleFileKind kind, const std::vector<Needle>& filters) {
    try {
        std::string bytes = std::move(spareBuffer);
        readFile(file, bytes);
        if (std::memchr(bytes.data(), '\0', bytes.size()) != nullptr) {
            giveBack(std::move(bytes));
            throw LoadError(text::pathText(file), u"ist keine Textdatei (enthält NUL-Bytes)");
        }
        SourceText source = sourceTextOf(std::move(bytes));
        checkLineLengths(source);
        const auto head = moduleHeadOf(source, kind);
        if (!head) throw LoadError(text::pathText(file), u"Kopfbereich nicht abgeschlossen (es fehlt END)");

        LoadedModule module;
        module.name = head->name.value_or(u"");
        if (module.name.empty()) module.name = nameFromFileName(file.stem());
        module.type = vbext_ComponentType::vbext_ct_StdModule;
        if (kind == ModuleFileKind::Form) module.type = vbext_ComponentType::vbext_ct_MSForm;
        if (kind == ModuleFileKind::Class) {
            module.type = head->hasBase ? vbext_ComponentType::vbext_ct_Document
                                        : vbext_ComponentType::vbext_ct_ClassModule;
        }
        if (!filters.empty()) {
            const bool candidate = std::any_of(filters.begin(), filters.end(), [&](const Needle& needle) {
                return source.isWide
                           ? needle.findIn(std::u16string_view(source.wide), head->codeStart) != std::u16string_view::npos
                           : needle.findIn(std::string_view(source.narrow), head->codeStart) != std::string_view::npos;
            });
            if (!candidate) {
                if (!source.isWide) giveBack(std::move(source.narrow));
                return module;
            }
        }
        CodeLines code = codeLinesOf(std::move(source), head->codeStart);
        module.code = std::move(code.lines);
        module.origin = SourceOrigin{file, {}, false, std::move(code.hidden)};
        return module;
    } catch (const LineTooLong& e) {
        throw LoadError(text::pathText(file), lineTooLong(e.line));
    } catch (const std::bad_alloc&) {
        throw LoadError(text::pathText(file), u"nicht genügend Speicher zum Lesen der Datei");
    } catch (const std::length_error&) {
        throw LoadError(text::pathText(file), u"nicht genügend Speicher zum Lesen der Datei");
    }
}

}  // namespace vbide
