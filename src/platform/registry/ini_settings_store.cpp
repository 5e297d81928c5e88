/*
 * Builds the registry group for an application and section and passes each read or write on to
 * RegistryFile. Both go through groupOf, so a written value is found again.
 */
#include "ini_settings_store.h"

namespace platform {

IniSettingsStore::IniSettingsStore(RegistryFile file) : file_(std::move(file)) {}

// The names go in unchanged, so a slash inside a section name adds another group level.
std::u16string IniSettingsStore::groupOf(std::u16string_view application, std::u16string_view section) {
    std::u16string group = u"HKEY_CURRENT_USER/Software/VB and VBA Program Settings/";
    group += application;
    group += u'/';
    group += section;
    return group;
}

std::optional<std::u16string> IniSettingsStore::read(std::u16string_view application,
                                                     std::u16string_view section, std::u16string_view key) {
    return file_.read(groupOf(application, section), key);
}

void IniSettingsStore::write(std::u16string_view application, std::u16string_view section,
                             std::u16string_view key, std::u16string_view value) {
    file_.write(groupOf(application, section), key, value);
}

}  // namespace platform
