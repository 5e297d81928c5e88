#pragma once
// Class and add-in registrations in the registry stand-in:
//   HKEY_CURRENT_USER/Software/Classes/<ProgID>/InprocServer32 = library path
//   HKEY_CURRENT_USER/Software/Microsoft/VBA/VBE/6.0/Addins/<ProgID>/
//       FriendlyName, Description, LoadBehavior

#include "registry_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

inline constexpr std::u16string_view kClassesRoot = u"HKEY_CURRENT_USER/Software/Classes";
inline constexpr std::u16string_view kVbeAddInsRoot = u"HKEY_CURRENT_USER/Software/Microsoft/VBA/VBE/6.0/Addins";

struct AddInRegistration {
    std::u16string progId;
    std::u16string friendlyName;
    std::u16string description;
    std::int32_t loadBehavior = 0;
};

void registerClass(RegistryFile& registry, std::u16string_view progId, std::u16string_view libraryPath);
void unregisterClass(RegistryFile& registry, std::u16string_view progId);
// The library that serves `progId`, if registered.
std::optional<std::u16string> classLibrary(const RegistryFile& registry, std::u16string_view progId);

void registerAddIn(RegistryFile& registry, const AddInRegistration& addIn);
void unregisterAddIn(RegistryFile& registry, std::u16string_view progId);
std::vector<AddInRegistration> registeredAddIns(const RegistryFile& registry);

}  // namespace platform
