#pragma once
// The file version of the library this code was linked into. The build
// stamps it into the library file as a record in its own section
// (`zw_fileversion`); it is read back from the file the library was loaded
// from, as a file's version is read from its resources, so a file restamped
// after the build (objcopy --update-section) shows its new version.

#include <cstdint>
#include <string>

namespace file_version {

struct FileVersion {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t build = 0;
    std::uint16_t revision = 0;
    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

inline constexpr const char* kSectionName = "zw_fileversion";
inline constexpr std::size_t kRecordSize = 16;  // "ZWFILEV\0", then four little-endian u16

// The record of an ELF file; raises 53 for a missing file, 75 for a file
// without a readable record.
FileVersion readFileVersion(const std::string& path);

// The path of the library (or program) file holding this code.
std::string ownFilePath();

FileVersion ownFileVersion();

}  // namespace file_version
