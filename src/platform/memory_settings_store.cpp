/*
 * Keeps settings in a map keyed by application, section and key together. Names are compared
 * exactly, so "Size" and "size" are two settings.
 */
#include "memory_settings_store.h"

#include "vb_error.h"

namespace platform {

std::optional<std::u16string> MemorySettingsStore::read(std::u16string_view application,
                                                        std::u16string_view section,
                                                        std::u16string_view key) {
    // Checked before the lookup, so a forced failure also hits keys that do not exist.
    if (failReadsWith) vb::raise(*failReadsWith);
    const auto found = values.find(Key{application, section, key});
    if (found == values.end()) return std::nullopt;
    return found->second;
}

void MemorySettingsStore::write(std::u16string_view application, std::u16string_view section,
                                std::u16string_view key, std::u16string_view value) {
    // A forced failure leaves both the stored value and writeCount unchanged.
    if (failWritesWith) vb::raise(*failWritesWith);
    values[Key{application, section, key}] = std::u16string(value);
    ++writeCount;
}

}  // namespace platform
