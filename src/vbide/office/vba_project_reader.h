#pragma once
// Reads the modules of a VBA storage (the storage holding `PROJECT` and
// `VBA/`) as the editor would list them.

#include "vbide.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vbide::office {

// One storage of a compound file. Names compare in any letter case.
class VbaStorage {
public:
    virtual ~VbaStorage() = default;
    // The whole stream `name` directly below this storage; nothing when there
    // is no such stream. Raises FormatError for a stream longer than `maxBytes`
    // or one that cannot be read.
    virtual std::optional<std::string> readStream(std::u16string_view name, std::size_t maxBytes) = 0;
    // The storage `name` directly below this one; empty when there is none.
    virtual std::unique_ptr<VbaStorage> storage(std::u16string_view name) = 0;
};

// Bounds that keep garbage from allocating without end.
struct ReadLimits {
    std::size_t maxStreamBytes = std::size_t{64} << 20;
    std::size_t maxModuleSourceBytes = std::size_t{16} << 20;
    std::size_t maxTotalBytes = std::size_t{256} << 20;  // streams read plus source produced
};

struct VbaModule {
    std::u16string name;
    vbext_ComponentType type;
    std::u16string source;  // decoded from the project code page, attribute lines included
};

struct VbaProject {
    std::u16string name;  // PROJECTNAME; may be empty
    std::vector<VbaModule> modules;  // in the dir stream's order
};

// Raises FormatError for whatever is missing or corrupt.
VbaProject readVbaProject(VbaStorage& root, const ReadLimits& limits = {});

}  // namespace vbide::office
