/*
 * Plays the common dialogs from scripted queues. A dialog call first records its argument and then
 * takes one answer, so the records show what the caller passed in before the name buffer is
 * overwritten. A folder pick stores its path under a fresh token, and that token resolves until
 * CoTaskMemFree erases the entry.
 */
#include "fake_common_dialogs.h"

namespace platform {

namespace {
FakeCommonDialogs::Answer takeFirst(std::deque<FakeCommonDialogs::Answer>& script) {
    if (script.empty()) return std::nullopt;
    FakeCommonDialogs::Answer answer = std::move(script.front());
    script.pop_front();
    return answer;
}
}  // namespace

bool FakeCommonDialogs::answerFile(OpenFileNameRecord& ofn) {
    const auto answer = takeFirst(fileAnswers);
    // An answer that is too long is already off the queue, so the next dialog gets the one after
    // it.
    if (!answer || answer->size() > ofn.nMaxFile) return false;
    ofn.lpstrFile = *answer;
    ofn.lpstrFile.resize(ofn.nMaxFile, u'\0');
    return true;
}

bool FakeCommonDialogs::GetOpenFileNameA(OpenFileNameRecord& ofn) {
    openRecords.push_back(ofn);
    return answerFile(ofn);
}

bool FakeCommonDialogs::GetSaveFileNameA(OpenFileNameRecord& ofn) {
    saveRecords.push_back(ofn);
    return answerFile(ofn);
}

ItemIdList FakeCommonDialogs::SHBrowseForFolderA(const BrowseInfoRecord& bi) {
    folderRecords.push_back(bi);
    auto answer = takeFirst(folderAnswers);
    if (!answer) return {};
    const ItemIdList pidl{nextToken_++};
    folders_[pidl.token] = std::move(*answer);
    return pidl;
}

bool FakeCommonDialogs::SHGetPathFromIDListA(ItemIdList pidl, std::u16string& path) {
    pathRequests.push_back(pidl);
    const auto folder = folders_.find(pidl.token);
    // The path and its closing NUL must fit the string as the caller sized it: an 8-character
    // folder needs a size of at least 9. The replace below keeps that size, so what follows the
    // NUL stays as it was.
    if (folder == folders_.end() || folder->second.size() + 1 > path.size()) return false;
    path.replace(0, folder->second.size() + 1, folder->second + u'\0');
    return true;
}

void FakeCommonDialogs::CoTaskMemFree(ItemIdList pidl) {
    if (!pidl) return;
    released.push_back(pidl);
    folders_.erase(pidl.token);
}

}  // namespace platform
