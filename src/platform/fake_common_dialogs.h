#pragma once
// Common dialogs for tests: every record is kept, every dialog answers from
// a script. An answer is the text the dialog leaves in the name buffer (or
// the folder's path); nullopt, or an empty script, is a cancel.

#include "common_dialogs.h"

#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace platform {

class FakeCommonDialogs final : public CommonDialogs {
public:
    using Answer = std::optional<std::u16string>;

    bool GetOpenFileNameA(OpenFileNameRecord& ofn) override;
    bool GetSaveFileNameA(OpenFileNameRecord& ofn) override;
    ItemIdList SHBrowseForFolderA(const BrowseInfoRecord& bi) override;
    bool SHGetPathFromIDListA(ItemIdList pidl, std::u16string& path) override;
    void CoTaskMemFree(ItemIdList pidl) override;

    // Open and save dialogs take their answers from one queue, in order.
    // An answer longer than nMaxFile fails the call as the real dialog does.
    std::deque<Answer> fileAnswers;
    std::deque<Answer> folderAnswers;

    std::vector<OpenFileNameRecord> openRecords;  // as received
    std::vector<OpenFileNameRecord> saveRecords;
    std::vector<BrowseInfoRecord> folderRecords;
    std::vector<ItemIdList> pathRequests;  // lists given to SHGetPathFromIDListA
    std::vector<ItemIdList> released;

private:
    bool answerFile(OpenFileNameRecord& ofn);

    std::map<std::uint64_t, std::u16string> folders_;
    std::uint64_t nextToken_ = 1;
};

}  // namespace platform
