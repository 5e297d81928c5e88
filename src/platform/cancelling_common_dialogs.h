#pragma once
// Common dialogs for programs without windows: every dialog is cancelled.

#include "common_dialogs.h"

namespace platform {

class CancellingCommonDialogs final : public CommonDialogs {
public:
    bool GetOpenFileNameA(OpenFileNameRecord& ofn) override;
    bool GetSaveFileNameA(OpenFileNameRecord& ofn) override;
    ItemIdList SHBrowseForFolderA(const BrowseInfoRecord& bi) override;
    bool SHGetPathFromIDListA(ItemIdList pidl, std::u16string& path) override;
    void CoTaskMemFree(ItemIdList) override {}
};

}  // namespace platform
