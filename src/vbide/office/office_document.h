#pragma once
// Projects straight from Office documents: OOXML packages (the
// vbaProject.bin part) and legacy compound files (.xls, .doc, …).

#include "memory_model.h"
#include "vba_project_reader.h"

#include <filesystem>
#include <memory>
#include <string>

namespace vbide::office {

// A regular file starting with the compound-file or zip signature, or one
// whose extension names an Office document with macros.
bool isOfficeDocument(const std::filesystem::path& path);

// Raises LoadError naming the file.
std::shared_ptr<MemoryVBProject> loadOfficeDocument(const std::filesystem::path& path);

// The components the editor shows for `project`; `fallbackName` names a
// project without PROJECTNAME.
std::shared_ptr<MemoryVBProject> toMemoryProject(VbaProject project, std::u16string fallbackName,
                                                 std::u16string fileName);

}  // namespace vbide::office
