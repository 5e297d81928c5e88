#include "project_loader.h"

#include "load_error.h"
#include "module_source.h"
#include "office_document.h"
#include "text_codec.h"
#include "text_find.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>

namespace vbide {

namespace fs = std::filesystem;

namespace {

std::u16string pathText(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return text::fromUtf8(std::string(utf8.begin(), utf8.end()));
}

std::u16string reasonForErrno(int code) {
    switch (code) {
    case ENOENT: return u"Datei nicht gefunden";
    case EACCES:
    case EPERM: return u"Zugriff verweigert";
    case EISDIR: return u"ist ein Ordner, keine Datei";
    default: return u"kann nicht gelesen werden";
    }
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(pathText(file), reasonForErrno(errno));
    std::string bytes;
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (!ec) bytes.reserve(static_cast<std::size_t>(size));
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) throw LoadError(pathText(file), u"kann nicht gelesen werden");
    return bytes;
}

struct LoadedModule {
    std::u16string name;
    vbext_ComponentType type;
    LineBuffer code;
};

LoadedModule parseModuleFile(const fs::path& file, ModuleFileKind kind) {
    const std::string bytes = readBytes(file);
    if (bytes.find('\0') != std::string::npos) {
        throw LoadError(pathText(file), u"ist keine Textdatei (enthält NUL-Bytes)");
    }
    const std::u16string source = decodeSourceBytes(bytes);
    const auto lines = splitPhysicalLines(source);
    const auto first = endOfVersionBlock(lines, kind);
    if (!first) throw LoadError(pathText(file), u"Kopfbereich nicht abgeschlossen (es fehlt END)");

    std::u16string name = componentNameOf(lines).value_or(u"");
    if (name.empty()) name = pathText(file.stem());
    vbext_ComponentType type = vbext_ComponentType::vbext_ct_StdModule;
    if (kind == ModuleFileKind::Form) type = vbext_ComponentType::vbext_ct_MSForm;
    if (kind == ModuleFileKind::Class) {
        type = hasBaseAttribute(lines) ? vbext_ComponentType::vbext_ct_Document
                                       : vbext_ComponentType::vbext_ct_ClassModule;
    }
    return LoadedModule{std::move(name), type, visibleCodeLines(lines, *first)};
}

}  // namespace

std::optional<ModuleFileKind> moduleKindOf(const fs::path& file) {
    const std::u16string extension = foldText(pathText(file.extension()));
    if (extension == u".bas") return ModuleFileKind::Standard;
    if (extension == u".cls") return ModuleFileKind::Class;
    if (extension == u".frm") return ModuleFileKind::Form;
    return std::nullopt;
}

std::shared_ptr<MemoryVBProject> loadModuleFile(const fs::path& file) {
    const auto kind = moduleKindOf(file);
    if (!kind) throw LoadError(pathText(file), u"unbekannter Dateityp (erwartet .bas, .cls, .frm oder einen Ordner)");
    LoadedModule module = parseModuleFile(file, *kind);
    auto project = std::make_shared<MemoryVBProject>(pathText(file.stem()), pathText(fs::absolute(file)));
    project->addComponent(std::move(module.name), module.type, std::move(module.code));
    return project;
}

std::shared_ptr<MemoryVBProject> loadModuleFolder(const fs::path& folder) {
    std::vector<std::pair<std::u8string, fs::path>> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec), end;
    if (ec) throw LoadError(pathText(folder), reasonForErrno(ec.value()));
    for (; it != end; it.increment(ec)) {
        if (ec) throw LoadError(pathText(it->path()), reasonForErrno(ec.value()));
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || !moduleKindOf(it->path())) continue;
        files.emplace_back(fs::relative(it->path(), folder).generic_u8string(), it->path());
    }
    if (ec) throw LoadError(pathText(folder), reasonForErrno(ec.value()));
    if (files.empty()) throw LoadError(pathText(folder), u"enthält keine Moduldateien (.bas, .cls, .frm)");
    // UTF-8 byte order is code point order.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    const fs::path absolute = fs::absolute(folder).lexically_normal();
    const fs::path named = absolute.has_filename() ? absolute : absolute.parent_path();
    auto project = std::make_shared<MemoryVBProject>(pathText(named.filename()), pathText(named));
    std::map<std::u16string, fs::path> seen;
    for (auto& [relative, file] : files) {
        LoadedModule module = parseModuleFile(file, *moduleKindOf(file));
        const auto [where, fresh] = seen.emplace(foldText(module.name), file);
        if (!fresh) {
            throw LoadError(pathText(file), u"Komponentenname „" + module.name + u"“ kommt doppelt vor (auch in " +
                                                pathText(where->second) + u")");
        }
        project->addComponent(std::move(module.name), module.type, std::move(module.code));
    }
    return project;
}

std::shared_ptr<MemoryVBProject> loadProject(const fs::path& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) throw LoadError(pathText(path), u"Datei oder Ordner nicht gefunden");
    if (fs::is_directory(status)) return loadModuleFolder(path);
    if (office::isOfficeDocument(path)) return office::loadOfficeDocument(path);
    return loadModuleFile(path);
}

}  // namespace vbide
