#pragma once
// The Office reader library (libgsf and the VBA storage reader), loaded on
// first use: a scan of module files never loads libgsf and what it pulls in.
// Looked for beside the program, then on the program's library path, then
// where it is installed.

#include "vba_project_reader.h"

#include <filesystem>
#include <string>

namespace vbide::office {

inline constexpr const char* kOfficeReaderFile = "libzw_office_reader.so";
inline constexpr const char* kOfficeReaderEntry = "zwReadOfficeDocument";

// The entry point's results.
enum OfficeReadResult : int { kOfficeRead = 0, kOfficeFormatError = 1, kOfficeOutOfMemory = 2 };
// Nothing escapes it: a failure comes back as one German phrase in `reason`.
using ReadOfficeDocumentEntry = int (*)(const char* path, VbaProject* project, std::u16string* reason);

// Raises LoadError naming `path` when the library is missing or the document cannot be read.
VbaProject readWithOfficeReader(const std::filesystem::path& path);

}  // namespace vbide::office
