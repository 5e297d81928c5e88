#include "project_loader.h"

#include "load_error.h"
#include "module_source.h"
#include "procedure_map.h"
#include "office_document.h"
#include "text_codec.h"
#include "text_find.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>

namespace vbide {

namespace fs = std::filesystem;

namespace {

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
    if (!in) throw LoadError(text::pathText(file), reasonForErrno(errno));
    std::string bytes;
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) throw LoadError(text::pathText(file), u"kann nicht gelesen werden");
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) throw LoadError(text::pathText(file), u"kann nicht gelesen werden");
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

struct LoadedModule {
    std::u16string name;
    vbext_ComponentType type;
    LineBuffer code;
    ProcedureMap procedures;  // worked out on the loading thread, ahead of the first ProcOfLine
    SourceOrigin origin;
};

void addLoaded(MemoryVBProject& project, LoadedModule& module) {
    const auto component = project.addComponent(std::move(module.name), module.type, std::move(module.code));
    component->memoryModule()->adoptProcedureMap(std::move(module.procedures));
    component->setOrigin(std::move(module.origin));
}

LoadedModule parseModuleFile(const fs::path& file, ModuleFileKind kind) {
    const std::string bytes = readBytes(file);
    if (bytes.find('\0') != std::string::npos) {
        throw LoadError(text::pathText(file), u"ist keine Textdatei (enthält NUL-Bytes)");
    }
    const std::u16string source = decodeSourceBytes(bytes);
    const auto lines = splitPhysicalLines(source);
    const auto first = endOfVersionBlock(lines, kind);
    if (!first) throw LoadError(text::pathText(file), u"Kopfbereich nicht abgeschlossen (es fehlt END)");

    std::u16string name = componentNameOf(lines).value_or(u"");
    if (name.empty()) name = text::pathText(file.stem());
    vbext_ComponentType type = vbext_ComponentType::vbext_ct_StdModule;
    if (kind == ModuleFileKind::Form) type = vbext_ComponentType::vbext_ct_MSForm;
    if (kind == ModuleFileKind::Class) {
        type = hasBaseAttribute(lines) ? vbext_ComponentType::vbext_ct_Document
                                       : vbext_ComponentType::vbext_ct_ClassModule;
    }
    SourceOrigin origin{file, {}, false, {}};
    LineBuffer code = visibleCodeLines(lines, *first, &origin.hidden);
    ProcedureMap procedures = mapProcedures(code);
    return LoadedModule{std::move(name), type, std::move(code), std::move(procedures), std::move(origin)};
}

// Files are read and decoded on a few threads; the project is still built
// in path order, and the first failing file in that order is reported.
std::vector<LoadedModule> parseInParallel(const std::vector<std::pair<std::u8string, fs::path>>& files) {
    std::vector<std::optional<LoadedModule>> parsed(files.size());
    std::vector<std::exception_ptr> failures(files.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
            try {
                parsed[i] = parseModuleFile(files[i].second, *moduleKindOf(files[i].second));
                parsed[i]->origin.pathInFolder = fs::path(files[i].first);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    const std::size_t threads =
        std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), 4, files.size() / 16 + 1});
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    helpers.clear();
    std::vector<LoadedModule> modules;
    modules.reserve(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (failures[i]) std::rethrow_exception(failures[i]);
        modules.push_back(std::move(*parsed[i]));
    }
    return modules;
}

}  // namespace

std::optional<ModuleFileKind> moduleKindOf(const fs::path& file) {
    const std::u16string extension = foldText(text::pathText(file.extension()));
    if (extension == u".bas") return ModuleFileKind::Standard;
    if (extension == u".cls") return ModuleFileKind::Class;
    if (extension == u".frm") return ModuleFileKind::Form;
    return std::nullopt;
}

std::shared_ptr<MemoryVBProject> loadModuleFile(const fs::path& file) {
    const auto kind = moduleKindOf(file);
    if (!kind) throw LoadError(text::pathText(file), u"unbekannter Dateityp (erwartet .bas, .cls, .frm oder einen Ordner)");
    LoadedModule module = parseModuleFile(file, *kind);
    auto project = std::make_shared<MemoryVBProject>(text::pathText(file.stem()), text::pathText(fs::absolute(file)));
    addLoaded(*project, module);
    return project;
}

std::shared_ptr<MemoryVBProject> loadModuleFolder(const fs::path& folder, const PathFilter& excluded) {
    std::vector<std::pair<std::u8string, fs::path>> files;
    bool anyExcluded = false;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec), end;
    if (ec) throw LoadError(text::pathText(folder), reasonForErrno(ec.value()));
    for (; it != end; it.increment(ec)) {
        if (ec) throw LoadError(text::pathText(it->path()), reasonForErrno(ec.value()));
        if (excluded && excluded(it->path().lexically_relative(folder))) {
            anyExcluded = true;
            it.disable_recursion_pending();
            continue;
        }
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || !moduleKindOf(it->path())) continue;
        files.emplace_back(it->path().lexically_relative(folder).generic_u8string(), it->path());
    }
    if (ec) throw LoadError(text::pathText(folder), reasonForErrno(ec.value()));
    if (files.empty() && !anyExcluded) {
        throw LoadError(text::pathText(folder), u"enthält keine Moduldateien (.bas, .cls, .frm)");
    }
    // UTF-8 byte order is code point order.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    const fs::path absolute = fs::absolute(folder).lexically_normal();
    const fs::path named = absolute.has_filename() ? absolute : absolute.parent_path();
    auto project = std::make_shared<MemoryVBProject>(text::pathText(named.filename()), text::pathText(named));
    std::vector<LoadedModule> modules = parseInParallel(files);
    std::map<std::u16string, fs::path> seen;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path& file = files[i].second;
        LoadedModule& module = modules[i];
        const auto [where, fresh] = seen.emplace(foldText(module.name), file);
        if (!fresh) {
            throw LoadError(text::pathText(file), u"Komponentenname " + text::inQuotes(module.name) + u" kommt doppelt vor (auch in " +
                                                text::pathText(where->second) + u")");
        }
        addLoaded(*project, module);
    }
    return project;
}

std::shared_ptr<MemoryVBProject> loadProject(const fs::path& path, const PathFilter& excluded) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) throw LoadError(text::pathText(path), u"Datei oder Ordner nicht gefunden");
    if (fs::is_directory(status)) return loadModuleFolder(path, excluded);
    if (office::isOfficeDocument(path)) return office::loadOfficeDocument(path);
    return loadModuleFile(path);
}

}  // namespace vbide
