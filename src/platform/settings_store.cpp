/*
 * Forwards GetSetting and SaveSetting to the settings store of the current platform.
 */
#include "settings_store.h"

#include "platform.h"

namespace vb {

std::u16string GetSetting(std::u16string_view application, std::u16string_view section,
                          std::u16string_view key, std::u16string_view fallback) {
    auto value = platform::current().settings().read(application, section, key);
    // The fallback replaces only an absent value; a stored empty text is returned as it is.
    return value ? std::move(*value) : std::u16string(fallback);
}

void SaveSetting(std::u16string_view application, std::u16string_view section,
                 std::u16string_view key, std::u16string_view value) {
    platform::current().settings().write(application, section, key, value);
}

}  // namespace vb
