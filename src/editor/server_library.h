#pragma once
// In-process servers: libraries that serve classes by ProgID. A library is
// opened once and stays loaded for the life of the process, as the objects
// it made may outlive any single use of it.

#include "text_codec.h"
#include "inproc_server.h"
#include "registry_file.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace editor {

// Why a library or a class cannot be served: one German line naming the
// library (or the ProgID when no library is registered for it).
class ServerError : public std::runtime_error {
public:
    explicit ServerError(std::u16string message, std::string systemDetail = {});
    const std::u16string& message() const { return message_; }
    // What the system said (dlerror), for diagnostics; may be empty.
    const std::string& systemDetail() const { return systemDetail_; }

private:
    std::u16string message_;
    std::string systemDetail_;
};

// Runs one call into an add-in's code. Nothing the add-in throws crosses
// into the editor: it comes back as a ServerError reading `failed`, then
// ": Fehler <number>, <description>".
template <class Call>
decltype(auto) intoAddIn(std::u16string_view failed, Call&& call);

// The library's handle; raises ServerError for a missing file or a file
// that is no loadable library.
void* openServerLibrary(const std::u16string& libraryPath);
// The entry point `name` of an open library; raises ServerError without it.
void* serverEntryPoint(void* library, const std::u16string& libraryPath, const char* name);
// What a failed call of that entry point reports, for intoAddIn.
std::u16string entryPointFailed(const std::u16string& libraryPath, const char* name);

// Creates objects by ProgID through the class registrations of the registry.
class ClassServer {
public:
    explicit ClassServer(platform::RegistryFile registry) : registry_(std::move(registry)) {}

    // Raises ServerError; never returns nothing.
    std::shared_ptr<vb::Dispatch> createObject(std::u16string_view progId);
    // The library registered for `progId`; raises ServerError without one.
    std::u16string libraryOf(std::u16string_view progId) const;

private:
    vbide::ClassFactory& factoryOf(const std::u16string& libraryPath);

    platform::RegistryFile registry_;
    std::map<std::u16string, vbide::ClassFactory*> factories_;
};

using text::inQuotes;

// The ServerError for the exception being handled.
ServerError addInFailure(std::u16string_view failed);

template <class Call>
decltype(auto) intoAddIn(std::u16string_view failed, Call&& call) {
    try {
        return call();
    } catch (...) {
        throw addInFailure(failed);
    }
}

}  // namespace editor
