#pragma once
// Projects from disk: a folder of exported module files (searched
// recursively), a single module file (.bas, .cls, .frm) or an Office
// document. Many at once: project_stream.h.

#include "memory_model.h"
#include "module_source.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace vbide {

// Paths inside a project folder (files and folders) to leave out.
using PathFilter = std::function<bool(const std::filesystem::path& pathInFolder)>;

// Raises LoadError naming the offending file. Each component remembers its
// origin (MemoryVBComponent::origin).
std::shared_ptr<MemoryVBProject> loadProject(const std::filesystem::path& path, const PathFilter& excluded = {});

// The module kind a file's extension names (any letter case), if any.
std::optional<ModuleFileKind> moduleKindOf(const std::filesystem::path& file);

}  // namespace vbide
