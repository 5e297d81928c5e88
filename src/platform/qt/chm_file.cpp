/*
 * Reads compiled help files through chmlib. The handle opened by open belongs to the shared object
 * and is closed with its last reference. Objects are fetched whole by path, and the title, default
 * topic and similar entries are found by reading the system record anew and walking through it on
 * each request.
 */
#include "chm_file.h"

#include <chm_lib.h>

#include <QFile>

namespace platform {

QString chmObjectPath(QString topic) {
    if (!topic.startsWith(u'/')) topic.prepend(u'/');
    return topic;
}

std::shared_ptr<ChmFile> ChmFile::open(const QString& path) {
    chmFile* handle = chm_open(QFile::encodeName(path).constData());
    if (handle == nullptr) return nullptr;
    // The constructor is private, which rules out std::make_shared. It only ever receives a valid
    // handle, so the destructor needs no null check.
    return std::shared_ptr<ChmFile>(new ChmFile(handle));
}

ChmFile::~ChmFile() { chm_close(file_); }

std::optional<QByteArray> ChmFile::read(const QString& objectPath) const {
    chmUnitInfo unit{};
    if (chm_resolve_object(file_, chmObjectPath(objectPath).toUtf8().constData(), &unit) != CHM_RESOLVE_SUCCESS) {
        return std::nullopt;
    }
    // The length comes from the file itself, so it is limited to 64 MiB before memory is reserved
    // for it.
    constexpr LONGUINT64 kLargest = 64 * 1024 * 1024;
    if (unit.length > kLargest) return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(unit.length), '\0');
    const auto length = static_cast<LONGINT64>(unit.length);
    // A short read counts as a failure, so callers never get a partly filled object.
    if (chm_retrieve_object(file_, &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0, length) != length) {
        return std::nullopt;
    }
    return bytes;
}

QStringList ChmFile::pages() const {
    QStringList found;
    // chmlib takes a plain function pointer, so the lambda captures nothing and receives the list
    // through the context argument.
    const auto collect = [](chmFile*, chmUnitInfo* unit, void* context) -> int {
        const QString path = QString::fromUtf8(unit->path);
        if (path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
            path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)) {
            static_cast<QStringList*>(context)->append(path);
        }
        return CHM_ENUMERATOR_CONTINUE;
    };
    chm_enumerate(file_, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collect, &found);
    return found;
}

// The system record: a version, then entries of code, length and data.
QString ChmFile::systemEntry(std::uint16_t wanted) const {
    const auto system = read(QStringLiteral("/#SYSTEM"));
    if (!system) return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(system->constData());
    const qsizetype size = system->size();
    // Skips the four-byte version.
    qsizetype at = 4;
    while (at + 4 <= size) {
        // Both numbers are stored low byte first: the bytes 02 00 0B 00 mean code 2 with 11 bytes
        // of data.
        const auto code = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
        const qsizetype length = bytes[at + 2] | bytes[at + 3] << 8;
        at += 4;
        // An entry that claims more data than is left ends the search, which keeps the copy below
        // within the record.
        if (at + length > size) break;
        if (code == wanted) {
            QByteArray text(system->constData() + at, length);
            const qsizetype nul = text.indexOf('\0');
            // The text ends at its first NUL: 11 bytes holding "index.html" and a NUL give 10
            // characters.
            if (nul >= 0) text.truncate(nul);
            return QString::fromLatin1(text);
        }
        at += length;
    }
    return {};
}

}  // namespace platform
