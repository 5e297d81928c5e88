/*
 * Maps class and add-in registrations onto groups of the registry file, one group per ProgID below
 * a fixed root. Registering writes the values and unregistering removes the whole group, so the
 * list of add-ins is simply the list of child groups.
 */
#include "com_registry.h"

#include "text_codec.h"

namespace platform {

namespace {
std::u16string below(std::u16string_view root, std::u16string_view name) {
    std::u16string group(root);
    group += u'/';
    group += name;
    return group;
}

// std::stol throws when there is no number or it does not fit a long; both give 0. Trailing text
// is ignored, so "3x" gives 3.
std::int32_t toNumber(const std::u16string& text) {
    try {
        return static_cast<std::int32_t>(std::stol(text::toUtf8(text)));
    } catch (...) {
        return 0;
    }
}
}  // namespace

void registerClass(RegistryFile& registry, std::u16string_view progId, std::u16string_view libraryPath) {
    registry.write(below(kClassesRoot, progId), u"InprocServer32", libraryPath);
}

void unregisterClass(RegistryFile& registry, std::u16string_view progId) {
    registry.removeGroup(below(kClassesRoot, progId));
}

std::optional<std::u16string> classLibrary(const RegistryFile& registry, std::u16string_view progId) {
    return registry.read(below(kClassesRoot, progId), u"InprocServer32");
}

void registerAddIn(RegistryFile& registry, const AddInRegistration& addIn) {
    // The three values are written one after another, so an error raised midway leaves the earlier
    // ones stored.
    const std::u16string group = below(kVbeAddInsRoot, addIn.progId);
    registry.write(group, u"FriendlyName", addIn.friendlyName);
    registry.write(group, u"Description", addIn.description);
    registry.write(group, u"LoadBehavior", text::decimal(addIn.loadBehavior));
}

void unregisterAddIn(RegistryFile& registry, std::u16string_view progId) {
    registry.removeGroup(below(kVbeAddInsRoot, progId));
}

std::vector<AddInRegistration> registeredAddIns(const RegistryFile& registry) {
    std::vector<AddInRegistration> addIns;
    for (const std::u16string& progId : registry.childGroups(kVbeAddInsRoot)) {
        const std::u16string group = below(kVbeAddInsRoot, progId);
        // A value that is absent does not drop the add-in from the list: texts become empty and
        // the load behavior 0.
        addIns.push_back({progId, registry.read(group, u"FriendlyName").value_or(u""),
                          registry.read(group, u"Description").value_or(u""),
                          toNumber(registry.read(group, u"LoadBehavior").value_or(u"0"))});
    }
    return addIns;
}

}  // namespace platform
