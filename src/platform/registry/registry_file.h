#pragma once
// The per-user registry stand-in: one INI file under the XDG config
// directory. Keys are laid out as the registry paths they stand for, for
// example group "HKEY_CURRENT_USER/Software/VB and VBA Program Settings/<app>/<section>".
//
// Every call reads the file afresh. Values are raw text (ini_text.h); lines
// the store does not use are kept as they are. A write replaces the file
// as a whole (through a symbolic link: the file it names), so a failure
// leaves the old file; a path that is not a regular file is never read
// nor written. Failures are vb::Errors whose text names the file.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace ini {
class Document;
}

class RegistryFile {
public:
    explicit RegistryFile(std::u16string path);

    // $XDG_CONFIG_HOME (default ~/.config) + "/kx-vba-zettelwart/registry.ini".
    static std::u16string defaultPath();

    const std::u16string& path() const { return path_; }
    // A path that is not a regular file holds no values.
    std::optional<std::u16string> read(std::u16string_view group, std::u16string_view key) const;
    void write(std::u16string_view group, std::u16string_view key, std::u16string_view value);
    void removeGroup(std::u16string_view group);
    std::vector<std::u16string> childGroups(std::u16string_view group) const;

private:
    ini::Document load() const;
    void update(const std::function<void(ini::Document&)>& change);
    [[noreturn]] void fail(std::int32_t number, std::u16string_view detail = {}) const;

    std::u16string path_;
};

}  // namespace platform
