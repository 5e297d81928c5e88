#pragma once
// Where the export's save dialog opens and what name it proposes, from the
// path of the active project's file.

#include "file_services.h"

#include <string>
#include <string_view>

namespace results {

struct ExportTarget {
    std::u16string folder;    // the path without its file part; the separator stays
    std::u16string baseName;  // the file part without its extension
};

// A project file's extension is cut at the last dot of its file part,
// whatever its length ("Kunden.accdb" gives "Kunden"); a file part without
// a dot stays whole. A project read from a folder of module files has no
// extension: its folder's name is the base name.
// Error 53 when the path names nothing on disk.
ExportTarget exportTargetOf(std::u16string_view projectFile, platform::FileServices& files);

std::u16string proposedExportName(const ExportTarget& target);  // "ToDos in <base name>"

}  // namespace results
