#include "module_file.h"

#include "load_error.h"
#include "narrow_text.h"
#include "shared_bytes.h"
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

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(-1); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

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

// A file's bytes: in the thread's arena, or, for a file that grew while
// it was read, in a string of its own.
struct ReadBytes {
    std::string_view bytes;
    std::optional<std::string> grown;
};

// The file as messages name it, its path made only when one is needed.
struct ShownFile {
    const fs::path& root;
    const FoundFile& found;
    fs::path path() const { return found.pathFrom(root); }
    LoadError error(std::u16string reason) const { return LoadError(text::pathText(path()), std::move(reason)); }
};

// `mustBeFile`: fails with ELOOP where the name has become a link.
int openFile(const ShownFile& file, bool mustBeFile) {
    constexpr int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (file.found.folder) {
        return ::openat(file.found.folder->fd(), file.found.name(), mustBeFile ? flags | O_NOFOLLOW : flags);
    }
    return ::open(file.path().c_str(), flags);
}

// One read of up to `room` bytes into `at`, made again when a signal
// interrupts it.
ssize_t readSome(int fd, char* at, std::size_t room) {
    while (true) {
        const ssize_t n = ::read(fd, at, room);
        if (n >= 0 || errno != EINTR) return n;
    }
}

ReadBytes readFile(const ShownFile& file, ReadArena& arena) {
    // A file its folder listed as a regular file is read into the room left
    // in the block without asking its size first: a read that stops short
    // has met the end. Where that does not tell the whole file (it is
    // empty, fills the room, or is no regular file any more), the file is
    // read again as any other.
    bool listedAsFile = file.found.regular && file.found.folder;
    FileDescriptor fd(openFile(file, listedAsFile));
    if (fd.get() < 0 && listedAsFile && errno == ELOOP) {
        listedAsFile = false;  // now a link
        fd.reset(openFile(file, false));
    }
    if (fd.get() < 0) throw file.error(reasonForErrno(errno));
    bool readAgain = false;  // the bytes read so far are read once more
    if (listedAsFile) {
        std::size_t size = 0;
        char* room = arena.roomLeft(ReadArena::kOwnBlockFrom, size);
        const ssize_t n = readSome(fd.get(), room, size);
        if (n > 0 && static_cast<std::size_t>(n) < size) {
            return ReadBytes{std::string_view(room, static_cast<std::size_t>(n)), std::nullopt};
        }
        readAgain = n > 0;
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) throw file.error(reasonForErrno(errno));
    if (!S_ISREG(status.st_mode)) throw file.error(notAFile(status.st_mode));
    if (readAgain && ::lseek(fd.get(), 0, SEEK_SET) != 0) throw file.error(reasonForErrno(errno));
    const std::size_t expected = static_cast<std::size_t>(status.st_size);
    // A read that stops short at the size fstat gave has met the end of
    // the file: no second read to hear it again.
    const auto readInto = [&](char* at, std::size_t room, std::size_t endAt = SIZE_MAX) {
        std::size_t got = 0;
        while (got < room) {
            const ssize_t n = readSome(fd.get(), at + got, room - got);
            if (n < 0) throw file.error(reasonForErrno(errno));
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
            if (got == endAt) break;
        }
        return got;
    };
    char* room = arena.room(expected + 1);  // one more byte tells a grown file
    const std::size_t got = readInto(room, expected + 1, expected);
    if (got <= expected) return ReadBytes{std::string_view(room, got), std::nullopt};
    std::string grown(room, got);
    while (true) {
        const std::size_t before = grown.size();
        grown.resize(before * 2);
        const std::size_t more = readInto(grown.data() + before, before);
        grown.resize(before + more);
        if (more < before) break;
    }
    return ReadBytes{std::string_view(), std::move(grown)};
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

namespace {

// The module in the bytes read. A NUL byte outranks every other fault of
// the text: each failure looks for one first. The split looks for them (and
// for long lines) on its way; a module it does not split is checked whole.
LoadedModule moduleOf(const ShownFile& file, ReadBytes& read, ReadArena& arena, const std::vector<Needle>& filters) {
    const ModuleFileKind kind = file.found.kind;
    const std::string_view bytes = read.grown ? std::string_view(*read.grown) : read.bytes;
    const auto holdsNul = [&] { return std::memchr(bytes.data(), '\0', bytes.size()) != nullptr; };
    const auto notText = [&] { return file.error(u"ist keine Textdatei (enthält NUL-Bytes)"); };
    try {
        SourceText source = sourceTextOf(bytes);
        const auto checkUnsplit = [&] {
            if (holdsNul()) throw notText();
            checkLineLengths(source);
        };
        const auto head = moduleHeadOf(source, kind);
        if (!head) {
            checkUnsplit();
            throw file.error(u"Kopfbereich nicht abgeschlossen (es fehlt END)");
        }

        LoadedModule module;
        module.name = head->name.value_or(u"");
        if (module.name.empty()) module.name = nameFromFileName(file.path().stem());
        module.type = vbext_ComponentType::vbext_ct_StdModule;
        if (!filters.empty()) {
            const bool candidate = std::any_of(filters.begin(), filters.end(), [&](const Needle& needle) {
                return source.isWide
                           ? needle.findIn(std::u16string_view(source.wide), head->codeStart) != std::u16string_view::npos
                           : needle.findIn(source.narrow(), head->codeStart) != std::string_view::npos;
            });
            if (!candidate) {
                checkUnsplit();
                return module;
            }
        }
        if (kind == ModuleFileKind::Form) module.type = vbext_ComponentType::vbext_ct_MSForm;
        if (kind == ModuleFileKind::Class) {
            module.type = hasBaseAttribute(source) ? vbext_ComponentType::vbext_ct_Document
                                                   : vbext_ComponentType::vbext_ct_ClassModule;
        }
        CodeLines code = codeLinesOf(source, head->codeStart);
        if (source.isWide) {
            module.code = LineBuffer(std::move(source.wide), std::move(code.bounds));
        } else if (source.transcoded) {
            module.code = LineBuffer(SharedBytes::of(std::move(*source.transcoded)), std::move(code.bounds));
        } else if (read.grown) {
            module.code = LineBuffer(SharedBytes::of(std::move(*read.grown)), std::move(code.bounds));
        } else {
            module.code = LineBuffer(arena.keep(bytes.size()), std::move(code.bounds));
        }
        module.origin = SourceOrigin{file.path(), {}, false, std::move(code.hidden)};
        return module;
    } catch (const HoldsNul&) {
        throw notText();
    } catch (const LineTooLong& e) {
        if (holdsNul()) throw notText();
        throw file.error(lineTooLong(e.line));
    } catch (const std::bad_alloc&) {
        if (holdsNul()) throw notText();
        throw;
    } catch (const std::length_error&) {
        if (holdsNul()) throw notText();
        throw;
    }
}

}  // namespace

LoadedModule loadModuleFileParts(const fs::path& root, const FoundFile& found, const std::vector<Needle>& filters) {
    const ShownFile file{root, found};
    try {
        ReadArena& arena = threadArena();
        ReadBytes read = readFile(file, arena);
        return moduleOf(file, read, arena, filters);
    } catch (const std::bad_alloc&) {
        throw file.error(u"nicht genügend Speicher zum Lesen der Datei");
    } catch (const std::length_error&) {
        throw file.error(u"nicht genügend Speicher zum Lesen der Datei");
    }
}

}  // namespace vbide
