#pragma once
// The records of a VBA storage's streams that say which modules there are:
// the decompressed `dir` stream and the text of the `PROJECT` stream.

#include "vbide.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vbide::office {

struct DirModule {
    std::u16string name;        // the Unicode name record when there is one
    std::u16string codePageName;  // the name in the project code page
    std::u16string streamName;  // below VBA/
    std::uint32_t textOffset = 0;  // where the compressed source starts in the stream
    bool procedural = false;    // MODULETYPE 0x0021 (else 0x0022: class, form or document)
};

struct DirStream {
    std::uint16_t codePage = 1252;
    std::u16string projectName;
    std::vector<DirModule> modules;  // in the stream's order
};

// Raises FormatError for records that reach past the stream, a missing
// end record, a module count that does not match the modules, or a module
// without name.
DirStream parseDirStream(std::string_view decompressed);

// Module kinds from the `PROJECT` stream's lines before its first section:
// Module=, Class=, Document=Name/&H…, BaseClass= (key = folded name).
std::map<std::u16string, vbext_ComponentType> parseProjectStream(std::u16string_view text);

}  // namespace vbide::office
