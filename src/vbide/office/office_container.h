#pragma once
// The VBA project of an Office document on disk, opened with libgsf:
// OOXML packages (the vbaProject.bin part) and legacy compound files.
// Part of the Office reader library, which the loader loads only when it
// meets an Office document.

#include "vba_project_reader.h"

#include <filesystem>

namespace vbide::office {

// Raises FormatError for what is not an Office document with a readable VBA project.
VbaProject readOfficeDocument(const std::filesystem::path& path);

}  // namespace vbide::office
