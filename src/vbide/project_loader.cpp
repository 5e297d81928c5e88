/*
 * Loads a single project as a one-source stream, which calls back into the extension check here
 * when that source is a lone module file.
 */
#include "project_loader.h"

#include "project_stream.h"
#include "text_codec.h"
#include "text_find.h"

namespace vbide {

namespace fs = std::filesystem;

std::optional<ModuleFileKind> moduleKindOf(const fs::path& file) {
    // Only the last suffix counts, dot included: "a.cls.bak" gives ".bak" and so no kind.
    const std::u16string extension = foldText(text::pathText(file.extension()));
    if (extension == u".bas") return ModuleFileKind::Standard;
    if (extension == u".cls") return ModuleFileKind::Class;
    if (extension == u".frm") return ModuleFileKind::Form;
    return std::nullopt;
}

std::shared_ptr<MemoryVBProject> loadProject(const fs::path& path, const PathFilter& excluded) {
    StreamOptions options;
    options.excluded = excluded;
    ProjectStream stream({path}, std::move(options));
    // The only source allows just this one call; a LoadError passes through to the caller after
    // the stream's destructor has joined its workers.
    return stream.next();
}

}  // namespace vbide
