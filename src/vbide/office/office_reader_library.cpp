/*
 * Finds the Office reader library at run time, calls its single entry point and turns the status
 * it returns back into exceptions. Programs that never meet an Office document therefore never
 * load it.
 */
#include "office_reader_library.h"

#include "load_error.h"
#include "text_codec.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <new>

namespace vbide::office {

namespace fs = std::filesystem;

namespace {

fs::path programFolder() {
    std::array<char, 4096> target{};
    const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size() - 1);
    if (length <= 0) return {};
    // readlink writes no terminating zero, so the string is built from the returned length.
    return fs::path(std::string(target.data(), static_cast<std::size_t>(length))).parent_path();
}

void* openReader() {
    const fs::path beside = programFolder() / kOfficeReaderFile;
    // Tried in order: beside the program, the bare name through the loader's own search path, then
    // the install folder.
    for (const std::string& candidate : {beside.string(), std::string(kOfficeReaderFile),
                                         (fs::path(ZW_OFFICE_READER_INSTALL_DIR) / kOfficeReaderFile).string()}) {
        // RTLD_NOW resolves all functions at once, so an unmet dependency fails here and the next
        // candidate gets its turn, instead of failing in a later call.
        if (void* library = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) return library;
    }
    return nullptr;
}

// Loaded once and kept: libgsf's type system does not survive an unload.
ReadOfficeDocumentEntry entry() {
    // Initialised once even with several threads. A failure is kept as well: null stays null until
    // the program ends.
    static const ReadOfficeDocumentEntry loaded = [] {
        void* library = openReader();
        return library ? reinterpret_cast<ReadOfficeDocumentEntry>(::dlsym(library, kOfficeReaderEntry)) : nullptr;
    }();
    return loaded;
}

}  // namespace

VbaProject readWithOfficeReader(const fs::path& path) {
    const ReadOfficeDocumentEntry read = entry();
    if (!read) {
        throw LoadError(text::pathText(path), u"Office-Dokumente können nicht gelesen werden (" +
                                                  text::fromUtf8(kOfficeReaderFile) + u" fehlt)");
    }
    VbaProject project;
    std::u16string reason;
    switch (read(path.c_str(), &project, &reason)) {
    case kOfficeRead: return project;
    // Carries no reason text; loadOfficeDocument catches it and names the file.
    case kOfficeOutOfMemory: throw std::bad_alloc();
    default: throw LoadError(text::pathText(path), reason);
    }
}

}  // namespace vbide::office
