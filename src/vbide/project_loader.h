#pragma once
// Projects from disk: a folder of exported module files (searched
// recursively) or a single module file (.bas, .cls, .frm).

#include "memory_model.h"
#include "module_source.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace vbide {

// Paths inside a project folder (files and folders) to leave out.
using PathFilter = std::function<bool(const std::filesystem::path& pathInFolder)>;

// Raises LoadError naming the offending file. Each component remembers its
// origin (MemoryVBComponent::origin).
std::shared_ptr<MemoryVBProject> loadProject(const std::filesystem::path& path, const PathFilter& excluded = {});

std::shared_ptr<MemoryVBProject> loadModuleFolder(const std::filesystem::path& folder,
                                                  const PathFilter& excluded = {});
std::shared_ptr<MemoryVBProject> loadModuleFile(const std::filesystem::path& file);

// The module kind a file's extension names (any letter case), if any.
std::optional<ModuleFileKind> moduleKindOf(const std::filesystem::path& file);

}  // namespace vbide
