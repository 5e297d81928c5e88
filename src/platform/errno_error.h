#pragma once
// The editor's error numbers for the system's failures on files.

#include <cstdint>

namespace platform {

// Opening, creating, renaming: 70 no access, 76 path not found, 61 disk
// full, 7 out of memory, otherwise 75.
std::int32_t openErrorNumber(int code);
// Writing and closing: 61 disk full (or file too large), otherwise 57.
std::int32_t writeErrorNumber(int code);

}  // namespace platform
