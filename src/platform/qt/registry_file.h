#pragma once
// The per-user registry stand-in: one INI file under the XDG config
// directory. Keys are laid out as the registry paths they stand for, for
// example group "HKEY_CURRENT_USER/Software/VB and VBA Program Settings/<app>/<section>".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class RegistryFile {
public:
    explicit RegistryFile(std::u16string path);

    // $XDG_CONFIG_HOME (default ~/.config) + "/kx-vba-zettelwart/registry.ini".
    static std::u16string defaultPath();

    const std::u16string& path() const { return path_; }
    std::optional<std::u16string> read(std::u16string_view group, std::u16string_view key) const;
    // Raises vb::Error 75 when the file cannot be written.
    void write(std::u16string_view group, std::u16string_view key, std::u16string_view value);
    void removeGroup(std::u16string_view group);
    std::vector<std::u16string> childGroups(std::u16string_view group) const;

private:
    std::u16string path_;
};

}  // namespace platform
