/*
 * Answers each dialog request at once as a cancel, without touching the caller's record or path
 * buffer.
 */
#include "cancelling_common_dialogs.h"

namespace platform {

bool CancellingCommonDialogs::GetOpenFileNameA(OpenFileNameRecord&) { return false; }

bool CancellingCommonDialogs::GetSaveFileNameA(OpenFileNameRecord&) { return false; }

// The empty list has token 0, which callers read as no folder.
ItemIdList CancellingCommonDialogs::SHBrowseForFolderA(const BrowseInfoRecord&) { return {}; }

bool CancellingCommonDialogs::SHGetPathFromIDListA(ItemIdList, std::u16string&) { return false; }

}  // namespace platform
