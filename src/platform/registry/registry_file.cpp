/*
 * Keeps the registry in one INI file and maps group and key to a path in an ini::Document. Reads
 * load the whole file and query the document. Changes go through update, which resolves links,
 * creates the folder, locks it, reads the file, applies the change and swaps in a complete
 * replacement. No content is cached between calls.
 */
#include "registry_file.h"

#include "errno_error.h"
#include "ini_document.h"
#include "regular_file.h"
#include "replacement_file.h"
#include "text_codec.h"
#include "vb_error.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

namespace fs = std::filesystem;

std::u16string fullKey(std::u16string_view group, std::u16string_view key) {
    std::u16string name(group);
    name += u'/';
    name += key;
    return name;
}

// Writers of one file take turns: each reads, changes and replaces it
// whole, so two at once would lose one's change.
class FolderLock {
public:
    // The lock is on the folder because each write renames a new file into place; a lock on the
    // file itself would stay with the replaced one. Closing the descriptor releases it.
    explicit FolderLock(const fs::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0) {
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }

private:
    int fd_;
};

}  // namespace

RegistryFile::RegistryFile(std::u16string path) : path_(std::move(path)) {}

std::u16string RegistryFile::defaultPath() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    fs::path base = configHome != nullptr ? fs::path(configHome) : fs::path();
    // A relative XDG_CONFIG_HOME counts as unset, since its meaning would change with the working
    // directory.
    if (base.empty() || base.is_relative()) {
        const char* home = std::getenv("HOME");
        base = fs::path(home != nullptr ? home : "") / ".config";
    }
    return text::pathText(base / "kx-vba-zettelwart" / "registry.ini");
}

void RegistryFile::fail(std::int32_t number, std::u16string_view detail) const {
    std::u16string description = vb::errorDescription(number) + u": " + text::inQuotes(path_);
    if (!detail.empty()) {
        description += u' ';
        description += detail;
    }
    vb::raise(number, std::move(description));
}

ini::Document RegistryFile::load() const {
    const RegularFileContent file = readRegularFile(text::textPath(path_));
    // Missing and NotRegular arrive with empty bytes, so readers see an empty document; update
    // refuses NotRegular instead.
    if (file.kind == RegularFileContent::Kind::Unreadable) fail(openErrorNumber(file.error));
    return ini::Document(file.bytes);
}

void RegistryFile::update(const std::function<void(ini::Document&)>& change) {
    // Links are resolved first, because renaming over a link would replace the link and not the
    // file it names.
    const fs::path target = followLinks(text::textPath(path_));
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // A file where the folder should be: the path cannot be used (75).
    if (ec) fail(ec.value() == ENOTDIR || ec.value() == EEXIST ? vb::err::PfadDateiZugriff : openErrorNumber(ec.value()));
    const FolderLock lock(target.parent_path());
    // Must come after the lock, so that the document includes what the previous writer stored.
    const RegularFileContent file = readRegularFile(target);
    switch (file.kind) {
    // fail does not return, so these cases cannot run into the next one.
    case RegularFileContent::Kind::NotRegular: fail(vb::err::PfadDateiZugriff, u"ist keine reguläre Datei");
    case RegularFileContent::Kind::Unreadable: fail(openErrorNumber(file.error));
    default: break;
    }
    ini::Document document(file.bytes);
    change(document);
    const std::string bytes = document.bytes();
    // Identical content leaves the file untouched. A missing file does not meet the condition and
    // is created even when the document is empty.
    if (file.kind == RegularFileContent::Kind::Regular && bytes == file.bytes) return;
    try {
        ReplacementFile replacement(target);
        replacement.write(bytes);
        replacement.commit();
    } catch (const vb::Error& e) {
        // ReplacementFile raises a number only; raising it again here adds the path to the text.
        fail(e.number());
    }
}

std::optional<std::u16string> RegistryFile::read(std::u16string_view group, std::u16string_view key) const {
    return load().value(fullKey(group, key));
}

void RegistryFile::write(std::u16string_view group, std::u16string_view key, std::u16string_view value) {
    update([&](ini::Document& document) { document.setValue(fullKey(group, key), value); });
}

void RegistryFile::removeGroup(std::u16string_view group) {
    update([&](ini::Document& document) { document.removeGroup(group); });
}

std::vector<std::u16string> RegistryFile::childGroups(std::u16string_view group) const {
    return load().childGroups(group);
}

}  // namespace platform
