#pragma once
// The desktop's association database (the XDG MIME and desktop-entry
// files, read through GIO): whether some program is the default for the
// content type of a local file.

#include <string>

namespace platform {

// The content type comes from the file's name and first bytes; a folder
// is "inode/directory". False for a path that does not exist.
bool hasDefaultProgram(const std::string& localPath);

}  // namespace platform
