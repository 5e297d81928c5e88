#pragma once
// One exported module file, read and turned into a component's parts.

#include "folder_walk.h"
#include "line_buffer.h"
#include "module_source.h"
#include "source_origin.h"
#include "text_find.h"
#include "vbide.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vbide {

struct LoadedModule {
    std::u16string name;
    vbext_ComponentType type;  // worked out only for a module with code
    // Nothing when a filter showed that the module cannot hold the word.
    std::optional<LineBuffer> code;
    SourceOrigin origin;
};

// The reason for a failed system call, as the messages give it.
std::u16string reasonForErrno(int code);

// Reads the file found below `root` (never blocking on a FIFO or device:
// anything but a regular file is refused). With filters, a module whose
// text can hold none of the needles comes back without code. Raises
// LoadError naming the file.
LoadedModule loadModuleFileParts(const std::filesystem::path& root, const FoundFile& file,
                                 const std::vector<Needle>& filters);

// A component name from a file name: its UTF-8, or, for bytes that are no
// UTF-8, their Windows-1252 characters, so distinct names stay distinct.
std::u16string nameFromFileName(const std::filesystem::path& stem);

}  // namespace vbide
