#pragma once
// Projects from disk: a folder of exported module files (searched
// recursively), a single module file (.bas, .cls, .frm) or an Office
// document. Many at once: project_stream.h.

#include "folder_walk.h"
#include "memory_model.h"
#include "module_source.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace vbide {

// Raises LoadError naming the offending file. Each component remembers its
// origin (MemoryVBComponent::origin).
std::shared_ptr<MemoryVBProject> loadProject(const std::filesystem::path& path, const PathFilter& excluded = {});

// The module kind a file's extension names (any letter case), if any.
std::optional<ModuleFileKind> moduleKindOf(const std::filesystem::path& file);

}  // namespace vbide
