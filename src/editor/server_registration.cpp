/*
 * Carries out one register or unregister command for a library: it opens the library, finds the
 * matching entry point and calls it with the library's own path. Failures on the way arrive as
 * ServerError and end in the single error line and the return value 2.
 */
#include "server_registration.h"

#include "inproc_server.h"
#include "server_library.h"
#include "text_codec.h"

#include <ostream>

namespace editor {

int runServerRegistration(Registration what, const std::filesystem::path& library, std::ostream& out,
                          std::ostream& err) {
    std::error_code ec;
    // An absolute path contains a slash, so openServerLibrary checks for this very file instead of
    // letting dlopen search the library path: "x.so" in /work becomes "/work/x.so". If no absolute
    // path can be formed, the path is used as given.
    const std::filesystem::path absolute = std::filesystem::absolute(library, ec).lexically_normal();
    const std::u16string path = text::pathText(ec ? library : absolute);
    const bool registering = what == Registration::Register;
    try {
        void* handle = openServerLibrary(path);
        const char* entryName = registering ? vbide::kRegisterServerEntry : vbide::kUnregisterServerEntry;
        auto entry = reinterpret_cast<vbide::RegistrationFunction>(serverEntryPoint(handle, path, entryName));
        const int result = intoAddIn(entryPointFailed(path, entryName), [&] { return entry(path.c_str()); });
        // Zero is success; another value is raised as a ServerError, so it takes the same way out
        // as an exception thrown by the library.
        if (result != 0) {
            throw ServerError((registering ? u"Die Registrierung von " : u"Das Entfernen der Registrierung von ") +
                              inQuotes(path) + u" ist fehlgeschlagen (Rückgabewert " + text::decimal(result) + u").");
        }
    } catch (const ServerError& failure) {
        err << text::toUtf8(failure.message()) << '\n';
        return 2;
    }
    out << text::toUtf8(inQuotes(path) + (registering ? u" wurde registriert." : u" wurde aus der Registrierung entfernt."))
        << '\n';
    return 0;
}

}  // namespace editor
