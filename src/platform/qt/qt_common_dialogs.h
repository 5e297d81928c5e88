#pragma once
// The common dialogs on Qt's own (non-native) QFileDialog, so that the
// dialogs look the same everywhere and tests can drive them.

#include "common_dialogs.h"

#include <QString>

#include <map>

namespace platform {

class QtCommonDialogs final : public CommonDialogs {
public:
    bool GetOpenFileNameA(OpenFileNameRecord& ofn) override;
    bool GetSaveFileNameA(OpenFileNameRecord& ofn) override;
    ItemIdList SHBrowseForFolderA(const BrowseInfoRecord& bi) override;
    bool SHGetPathFromIDListA(ItemIdList pidl, std::u16string& path) override;
    void CoTaskMemFree(ItemIdList pidl) override;

private:
    std::map<std::uint64_t, QString> folders_;
    std::uint64_t nextToken_ = 1;
};

// The filter list of an open-file-name record as Qt name filters:
// "Description (pattern pattern)", patterns separated by ';' in the record.
// "*.*" matches every file, as it does on Windows.
QStringList nameFiltersOf(std::u16string_view lpstrFilter);

// The answer of a dialog in the shape the name buffer holds it, before
// padding: one file "path NUL" (with one more NUL when several files
// could have been chosen), several "directory NUL name NUL ... NUL".
std::u16string bufferAnswer(const QStringList& files, bool multiSelect);

}  // namespace platform
