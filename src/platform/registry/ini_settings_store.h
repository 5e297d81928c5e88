/*
 * A settings store that owns its registry file object and holds no values of its own, so each read
 * asks the file again.
 */
#pragma once
// GetSetting/SaveSetting on the registry stand-in, under
// "HKEY_CURRENT_USER/Software/VB and VBA Program Settings/<application>/<section>".

#include "registry_file.h"
#include "settings_store.h"

namespace platform {

class IniSettingsStore final : public SettingsStore {
public:
    explicit IniSettingsStore(RegistryFile file);

    std::optional<std::u16string> read(std::u16string_view application, std::u16string_view section,
                                       std::u16string_view key) override;
    void write(std::u16string_view application, std::u16string_view section, std::u16string_view key,
               std::u16string_view value) override;

    // Static, so the group path can be built without a store or a file behind it.
    static std::u16string groupOf(std::u16string_view application, std::u16string_view section);

private:
    RegistryFile file_;
};

}  // namespace platform
