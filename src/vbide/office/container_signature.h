#pragma once
// Which container a file is, by its first bytes.

#include <filesystem>

namespace vbide::office {

enum class ContainerKind { None, CompoundFile, ZipPackage };

// None also when the file cannot be opened.
ContainerKind containerKindOf(const std::filesystem::path& path);

}  // namespace vbide::office
