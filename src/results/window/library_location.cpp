/*
 * Asks the dynamic loader which file holds this function's own address, so the function must be
 * linked into the add-in's library itself.
 */
#include "library_location.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <dlfcn.h>

namespace results {

std::u16string addInLibraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&addInLibraryFolder), &info) == 0 || info.dli_fname == nullptr) return {};
    const QString folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QDir::cleanPath(folder).toStdU16String();
}

}  // namespace results
