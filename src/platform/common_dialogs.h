#pragma once
// The system's common dialogs as the file dialog class calls them: the open
// and save dialogs on an open-file-name record, and the folder browser with
// the resolution of its answer to a path. Texts are UTF-16 here; a Windows
// build would hand them to the ANSI functions in the ANSI code page.

#include <cstdint>
#include <string>

namespace platform {

// A window as the add-in passes it around: 0 is no window.
using WindowHandle = std::int32_t;

// The directory separator of the paths the dialogs return.
#ifdef _WIN32
inline constexpr char16_t kDirectorySeparator = u'\\';
#else
inline constexpr char16_t kDirectorySeparator = u'/';
#endif

// Flags of the open-file-name record.
inline constexpr std::int32_t OFN_OVERWRITEPROMPT = 0x2;
inline constexpr std::int32_t OFN_HIDEREADONLY = 0x4;
inline constexpr std::int32_t OFN_ALLOWMULTISELECT = 0x200;
inline constexpr std::int32_t OFN_PATHMUSTEXIST = 0x800;
inline constexpr std::int32_t OFN_FILEMUSTEXIST = 0x1000;
inline constexpr std::int32_t OFN_EXPLORER = 0x80000;

// The fields of OPENFILENAME (76-byte form) the file dialog fills; the
// custom filter, the file title, hooks and templates are not used.
// Texts that the caller terminates carry their NUL inside the string.
struct OpenFileNameRecord {
    std::uint32_t lStructSize = 76;
    WindowHandle hwndOwner = 0;
    // Pairs of description and pattern, each part closed by NUL, the list
    // closed by an extra NUL.
    std::u16string lpstrFilter;
    std::uint32_t nFilterIndex = 0;  // 1-based; 1 selects the first pair
    // The name buffer, nMaxFile characters: the proposed name (the text
    // before its first NUL, or all of it), then NULs. A confirmed dialog
    // leaves its answer here, padded with NULs to nMaxFile: one full path
    // and NUL, or for several files the directory, NUL, each name and NUL,
    // then one more NUL. An answer that does not fit makes the call fail.
    std::u16string lpstrFile;
    std::uint32_t nMaxFile = 0;
    std::u16string lpstrInitialDir;
    std::u16string lpstrTitle;
    std::int32_t Flags = 0;
    std::u16string lpstrDefExt;  // without the point; empty: none appended
};

// An item identifier list handed out by the folder browser: an opaque
// token only the implementation that issued it can resolve. 0 is none.
struct ItemIdList {
    std::uint64_t token = 0;
    explicit operator bool() const { return token != 0; }
    friend bool operator==(ItemIdList, ItemIdList) = default;
};

inline constexpr std::uint32_t BIF_RETURNONLYFSDIRS = 0x1;

// The fields of BROWSEINFO the file dialog fills; the display-name buffer,
// the callback, its parameter and the image index are not used.
struct BrowseInfoRecord {
    WindowHandle hwndOwner = 0;
    ItemIdList pidlRoot;  // none: the browser starts at the top
    std::u16string lpszTitle;  // shown up to its first NUL
    std::uint32_t ulFlags = 0;
};

class CommonDialogs {
public:
    virtual ~CommonDialogs() = default;

    // true when the user confirmed and the answer is in lpstrFile; false
    // for a cancel and for every failure of the dialog.
    virtual bool GetOpenFileNameA(OpenFileNameRecord& ofn) = 0;
    virtual bool GetSaveFileNameA(OpenFileNameRecord& ofn) = 0;

    // The chosen folder, or none when the user cancelled.
    virtual ItemIdList SHBrowseForFolderA(const BrowseInfoRecord& bi) = 0;
    // Writes the folder's path and a NUL to the start of `path` (the rest
    // of the buffer stays as it was) and returns true; false for none, an
    // unknown list or a path that does not fit.
    virtual bool SHGetPathFromIDListA(ItemIdList pidl, std::u16string& path) = 0;
    // Releases a list the browser handed out; none is ignored.
    virtual void CoTaskMemFree(ItemIdList pidl) = 0;
};

}  // namespace platform
