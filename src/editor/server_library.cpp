/*
 * Turns a ProgID into an object served by a shared library. ClassServer looks up the library
 * registered for the ProgID, opens it, asks its entry point for a class factory, and lets that
 * factory create the object. The factory found is kept per library path, so later objects from the
 * same library skip the opening. Each step reports its failure as a ServerError with a German
 * message, and calls into library code go through intoAddIn so that foreign exceptions arrive in
 * the same form.
 */
#include "server_library.h"

#include "com_registry.h"
#include "error_report.h"
#include "text_codec.h"

#include <dlfcn.h>

#include <filesystem>

namespace editor {

ServerError::ServerError(std::u16string message, std::string systemDetail)
    : std::runtime_error(text::toUtf8(message)), message_(std::move(message)),
      systemDetail_(std::move(systemDetail)) {}

// Works only inside a catch handler, since it reads the exception being handled. For error number
// 5 the text becomes the `failed` phrase followed by ": Fehler 5, " and the description.
ServerError addInFailure(std::u16string_view failed) {
    const vb::Error error = vb::errorOf(std::current_exception());
    return ServerError(std::u16string(failed) + u": Fehler " + text::decimal(error.number()) + u", " +
                       error.description());
}

namespace {
std::string lastDlError() {
    // dlerror returns null when no error is pending, and a std::string must not be built from
    // null. Reading the message also clears it, so it can be fetched just once.
    const char* detail = dlerror();
    return detail != nullptr ? detail : "";
}
}  // namespace

void* openServerLibrary(const std::u16string& libraryPath) {
    const std::string file = text::toUtf8(libraryPath);
    // A name without a folder is looked up on the library path, as dlopen does.
    if (file.find('/') != std::string::npos) {
        std::error_code ec;
        // With the error_code overload a path that cannot be examined counts as not found instead
        // of throwing a filesystem error past the ServerError contract. A folder is turned down
        // here too.
        if (!std::filesystem::is_regular_file(std::filesystem::u8path(file), ec)) {
            throw ServerError(u"Die Bibliothek " + inQuotes(libraryPath) + u" wurde nicht gefunden.");
        }
    }
    // RTLD_NOW resolves the symbols at once, so a missing dependency shows up here and not in the
    // middle of a later call. RTLD_LOCAL keeps this library's symbols from satisfying references
    // in libraries loaded afterwards.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        throw ServerError(u"Die Datei " + inQuotes(libraryPath) +
                              u" lässt sich nicht als Bibliothek laden (keine gültige Bibliothek oder "
                              u"eine ihrer Abhängigkeiten fehlt).",
                          lastDlError());
    }
    return handle;
}

void* serverEntryPoint(void* library, const std::u16string& libraryPath, const char* name) {
    // Drops any older message, so that lastDlError below reports on this lookup.
    dlerror();
    void* entry = dlsym(library, name);
    if (entry == nullptr) {
        throw ServerError(u"Der Bibliothek " + inQuotes(libraryPath) + u" fehlt der Einstiegspunkt " +
                              text::fromUtf8(name) + u".",
                          lastDlError());
    }
    return entry;
}

// Has no closing full stop because addInFailure continues the sentence with the error number.
std::u16string entryPointFailed(const std::u16string& libraryPath, const char* name) {
    return u"Die Bibliothek " + inQuotes(libraryPath) + u" ist im Einstiegspunkt " + text::fromUtf8(name) +
           u" gescheitert";
}

std::u16string ClassServer::libraryOf(std::u16string_view progId) const {
    std::optional<std::u16string> library;
    try {
        library = platform::classLibrary(registry_, progId);
    } catch (const vb::Error&) {
        throw ServerError(u"Die Registrierung " + inQuotes(registry_.path()) + u" kann nicht gelesen werden.");
    }
    // An entry with an empty library name is treated like a missing registration.
    if (!library || library->empty()) {
        throw ServerError(u"Die Klasse " + inQuotes(progId) + u" ist nicht registriert.");
    }
    return *library;
}

vbide::ClassFactory& ClassServer::factoryOf(const std::u16string& libraryPath) {
    if (auto known = factories_.find(libraryPath); known != factories_.end()) return *known->second;
    void* library = openServerLibrary(libraryPath);
    auto getClassObject = reinterpret_cast<vbide::GetClassObjectFunction>(
        serverEntryPoint(library, libraryPath, vbide::kGetClassObjectEntry));
    vbide::ClassFactory* factory =
        intoAddIn(entryPointFailed(libraryPath, vbide::kGetClassObjectEntry), getClassObject);
    if (factory == nullptr) {
        throw ServerError(u"Die Bibliothek " + inQuotes(libraryPath) + u" liefert keine Klassenfabrik.");
    }
    // Reached only with a non-null factory, which is why the lookup at the top can dereference
    // without a test. A failed attempt leaves no entry, so the next request tries again. The map
    // holds plain pointers and never deletes them.
    factories_.emplace(libraryPath, factory);
    return *factory;
}

std::shared_ptr<vb::Dispatch> ClassServer::createObject(std::u16string_view progId) {
    const std::u16string library = libraryOf(progId);
    vbide::ClassFactory& factory = factoryOf(library);
    const std::shared_ptr<vb::Dispatch> object =
        intoAddIn(u"Die Bibliothek " + inQuotes(library) + u" konnte kein Objekt " + inQuotes(progId) + u" erzeugen",
                  [&] { return factory.CreateObject(progId); });
    // An empty result means the library does not know the class, whereas an exception from
    // CreateObject has already become the "konnte kein Objekt" error above.
    if (!object) {
        throw ServerError(u"Die Bibliothek " + inQuotes(library) + u" kennt die Klasse " + inQuotes(progId) +
                          u" nicht.");
    }
    return object;
}

}  // namespace editor
