// The entry points the editor looks up in the add-in library.

#include "class_factory.h"
#include "registry_file.h"

#include <exception>
#include <string>

namespace {
// C++ exceptions must not leave through the C entry points, so whatever is thrown becomes the
// return code 1.
int guarded(const auto& body) {
    try {
        body();
        return 0;
    } catch (...) {
        return 1;
    }
}
}  // namespace

extern "C" {

__attribute__((visibility("default"))) vbide::ClassFactory* ZwGetClassObject() {
    // One factory serves the whole library, created on the first call. The caller gets a plain
    // pointer to it and must not delete it.
    static addin::ClassFactory factory;
    return &factory;
}

__attribute__((visibility("default"))) int ZwRegisterServer(const char16_t* libraryPath) {
    return guarded([&] {
        platform::RegistryFile registry(platform::RegistryFile::defaultPath());
        // A null path is registered as empty text, because a string must not be built from a null
        // pointer.
        addin::registerServer(registry, libraryPath ? std::u16string(libraryPath) : std::u16string());
    });
}

__attribute__((visibility("default"))) int ZwUnregisterServer(const char16_t*) {
    return guarded([&] {
        platform::RegistryFile registry(platform::RegistryFile::defaultPath());
        addin::unregisterServer(registry);
    });
}

}  // extern "C"
