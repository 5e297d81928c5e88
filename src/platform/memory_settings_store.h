#pragma once
// A settings store held in memory, for tests and throw-away runs. Reads or
// writes can be made to fail, to exercise the callers' error paths.

#include "settings_store.h"

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>

namespace platform {

class MemorySettingsStore final : public SettingsStore {
public:
    using Key = std::tuple<std::u16string, std::u16string, std::u16string>;

    std::optional<std::u16string> read(std::u16string_view application, std::u16string_view section,
                                       std::u16string_view key) override;
    void write(std::u16string_view application, std::u16string_view section, std::u16string_view key,
               std::u16string_view value) override;

    std::optional<std::int32_t> failReadsWith;
    std::optional<std::int32_t> failWritesWith;
    std::map<Key, std::u16string> values;
    int writeCount = 0;
};

}  // namespace platform
