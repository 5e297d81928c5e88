/*
 * Splits a project path into folder and base name by cutting off as many units as the stored file
 * name has.
 */
#include "export_target.h"

#include "vb_error.h"

namespace results {

ExportTarget exportTargetOf(std::u16string_view projectFile, platform::FileServices& files) {
    const std::u16string filePart = files.storedFileName(projectFile);
    // A longer stored name would make the unsigned subtraction below wrap around.
    if (filePart.size() > projectFile.size()) vb::raise(vb::err::UngültigerProzeduraufruf);
    ExportTarget target;
    target.folder = std::u16string(projectFile.substr(0, projectFile.size() - filePart.size()));
    if (files.isDirectory(projectFile)) {
        target.baseName = filePart;
    } else {
        // Without a dot, rfind returns npos and substr keeps everything.
        target.baseName = filePart.substr(0, filePart.rfind(u'.'));
    }
    return target;
}

std::u16string proposedExportName(const ExportTarget& target) { return u"ToDos in " + target.baseName; }

}  // namespace results
