#pragma once
// The per-user settings store behind VB's GetSetting and SaveSetting:
// text values under application, section and key.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // Absent application, section or key: no value (an empty text is a value).
    virtual std::optional<std::u16string> read(std::u16string_view application,
                                               std::u16string_view section,
                                               std::u16string_view key) = 0;
    // Creates whatever is missing; raises a vb::Error when the store cannot be written.
    virtual void write(std::u16string_view application, std::u16string_view section,
                       std::u16string_view key, std::u16string_view value) = 0;
};

}  // namespace platform

namespace vb {

std::u16string GetSetting(std::u16string_view application, std::u16string_view section,
                          std::u16string_view key, std::u16string_view fallback);
void SaveSetting(std::u16string_view application, std::u16string_view section,
                 std::u16string_view key, std::u16string_view value);

}  // namespace vb
