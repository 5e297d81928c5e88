/*
 * Gathers the settings for the open, save and folder dialogs, passes them to the platform's common
 * dialogs and turns the NUL-delimited buffers that come back into paths. ShowOpen and ShowSave
 * share runFileDialog, which builds the filter list, flags and file buffer; ShowFolder uses only
 * the owner window and title. After a multiple selection ShowOpen returns the first file and
 * leaves the others in restAuswahl_, from which GetNextFile takes one per call, so it has to
 * follow ShowOpen.
 */
#include "FileDialog.h"

#include "checked_math.h"
#include "common_dialogs.h"
#include "error_report.h"
#include "platform.h"
#include "text_codec.h"

#include <filesystem>
#include <system_error>

using namespace std::string_view_literals;

namespace {

constexpr std::u16string_view kKlasse = u"Klassenmodul FileDialog";
constexpr char16_t NUL = u'\0';
// The sv suffix keeps the length of the literal. Converted from a plain pointer, the text would
// end at its first NUL and this marker would be empty.
constexpr std::u16string_view kZweiNul = u"\0\0"sv;
constexpr std::int16_t kMehrfachPuffer = 2000;
constexpr std::size_t kOrdnerPuffer = 512;

// VB's Left$(text, InStr(text, marker) - 1): without the marker the length
// is negative, an invalid procedure call.
std::u16string textBefore(std::u16string_view text, std::u16string_view marker) {
    const std::size_t p = text.find(marker);
    // Callers therefore get an error, not the whole buffer, when a dialog returns text without its
    // end marker.
    if (p == std::u16string_view::npos) vb::raise(vb::err::UngültigerProzeduraufruf);
    return std::u16string(text.substr(0, p));
}

// The result is never empty, even for empty text. So a title set to "" through DialogTitle is not
// replaced by the default title in runFileDialog.
std::u16string terminated(std::u16string_view text) {
    std::u16string result(text);
    result += NUL;
    return result;
}

}  // namespace

// Members are initialised in the order of their declaration, so bufferLength_ has to be declared
// before fileName_ for this size to be valid.
FileDialog::FileDialog() : fileName_(static_cast<std::size_t>(bufferLength_), NUL) {
    vb::trap({kKlasse, u"Class_Initialize"}, [&] {
        std::error_code ec;
        const std::filesystem::path current = std::filesystem::current_path(ec);
        if (ec) vb::raise(vb::err::PfadNichtGefunden);
        initDir_ = terminated(text::pathText(current));
    });
}

void FileDialog::hWnd(std::int32_t lngAktHWnd) { hWnd_ = lngAktHWnd; }
void FileDialog::DefaultDir(std::u16string_view strAktDefaultDir) { initDir_ = terminated(strAktDefaultDir); }
void FileDialog::InitDir(std::u16string_view strAktDefaultDir) { DefaultDir(strAktDefaultDir); }
void FileDialog::DefaultFileName(std::u16string_view strAktDefaultFileName) {
    defaultFileName_ = strAktDefaultFileName;
}
void FileDialog::DefaultExt(std::u16string_view strAktDefaultExt) { defaultExt_ = terminated(strAktDefaultExt); }
void FileDialog::DialogTitle(std::u16string_view Title) { title_ = terminated(Title); }

// Makes sure the text ends in two NULs. An empty filter thus becomes two NULs, which BuildFilter
// recognises as no filter.
void FileDialog::Filter(std::u16string_view aktFilter) {
    freeFilter_ = aktFilter;
    if (!(aktFilter.size() >= 2 && aktFilter.ends_with(kZweiNul))) freeFilter_ += kZweiNul;
}

void FileDialog::Filter1Text(std::u16string_view FilterText) { filterTexts_[0] = FilterText; }
void FileDialog::Filter2Text(std::u16string_view FilterText) { filterTexts_[1] = FilterText; }
void FileDialog::Filter3Text(std::u16string_view FilterText) { filterTexts_[2] = FilterText; }
void FileDialog::Filter4Text(std::u16string_view FilterText) { filterTexts_[3] = FilterText; }
void FileDialog::Filter5Text(std::u16string_view FilterText) { filterTexts_[4] = FilterText; }
void FileDialog::Filter1Suffix(std::u16string_view FilterSuffix) { filterSuffixes_[0] = FilterSuffix; }
void FileDialog::Filter2Suffix(std::u16string_view FilterSuffix) { filterSuffixes_[1] = FilterSuffix; }
void FileDialog::Filter3Suffix(std::u16string_view FilterSuffix) { filterSuffixes_[2] = FilterSuffix; }
void FileDialog::Filter4Suffix(std::u16string_view FilterSuffix) { filterSuffixes_[3] = FilterSuffix; }
void FileDialog::Filter5Suffix(std::u16string_view FilterSuffix) { filterSuffixes_[4] = FilterSuffix; }

void FileDialog::Flags(std::int32_t lngAktFlags) { flags_ = lngAktFlags; }

void FileDialog::MultiSelect(bool blnAktMultiSelect) {
    multiSelect_ = blnAktMultiSelect;
    // The larger buffer has to hold the folder and all chosen names together. It is set for either
    // argument and takes effect the next time runFileDialog sizes fileName_.
    bufferLength_ = kMehrfachPuffer;
}

// In this mode ShowOpen returns the raw list instead of its first file. Passing true also turns on
// multiple selection and the large buffer; passing false changes only kompatibel_.
void FileDialog::MultiSelectOCXCompatible(bool blnAktKompatibel) {
    kompatibel_ = blnAktKompatibel;
    if (blnAktKompatibel) {
        multiSelect_ = true;
        bufferLength_ = kMehrfachPuffer;
    }
}

// Returns an empty string once the list is used up, and again on each further call.
std::u16string FileDialog::GetNextFile() { return ParseAuswahl(u"", false); }

// Builds the list of description and pattern pairs, each part closed by a NUL. A slot holding
// "Text" and "*.txt" adds "Text\0*.txt\0"; the two NULs appended last mark the end of the list.
std::u16string FileDialog::BuildFilter() {
    std::u16string liste;
    const bool ok = vb::trap({kKlasse, u"BuildFilter"}, [&] {
        for (std::size_t slot = 0; slot < kSlots; ++slot) {
            // A slot needs both halves; a lone one would shift the pairing of all the entries
            // after it.
            if (filterTexts_[slot].empty() || filterSuffixes_[slot].empty()) continue;
            liste += filterTexts_[slot] + NUL + filterSuffixes_[slot] + NUL;
        }
        if (!freeFilter_.empty()) {
            // The trailing NULs are cut back to one before the slots are joined on, as a double
            // NUL in the middle would end the list early. The free filter comes first; one made
            // only of NULs is ignored.
            const std::size_t last = freeFilter_.find_last_not_of(NUL);
            if (last != std::u16string::npos) liste = freeFilter_.substr(0, last + 1) + NUL + liste;
        }
        if (liste.empty()) liste = u"Alle Dateien\0*.*"sv;
        liste += kZweiNul;
    });
    return ok ? liste : std::u16string();
}

void FileDialog::CheckFlags(std::u16string_view intention) {
    vb::trap({kKlasse, u"CheckFlags"}, [&] {
        using namespace platform;
        constexpr std::int32_t mehrfach = OFN_ALLOWMULTISELECT | OFN_EXPLORER;
        // Flags that are already set are kept, with only the multiple-selection bits added. The
        // defaults below apply just when flags_ is 0.
        if (flags_ != 0) {
            if (multiSelect_) flags_ |= mehrfach;
        } else if (intention == u"Open") {
            flags_ = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
            if (multiSelect_) flags_ |= mehrfach;
        } else if (intention == u"Save") {
            flags_ = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
        } else {
            MessageBoxRequest request;
            request.text = std::u16string(u"Unbekannte Intention: ") + std::u16string(intention);
            request.icon = MsgIcon::Critical;
            request.title = u"CheckFlags";
            current().messageBox(request);
        }
    });
}

bool FileDialog::runFileDialog(Dialog dialog, std::u16string& antwort) {
    platform::OpenFileNameRecord ofn;
    ofn.lpstrFilter = BuildFilter();
    CheckFlags(dialog == Dialog::Open ? u"Open" : u"Save");
    if (title_.empty()) title_ = terminated(dialog == Dialog::Open ? u"Datei öffnen" : u"Datei speichern unter");

    const auto laenge = static_cast<std::size_t>(bufferLength_);
    // The default name may fill the buffer but not exceed it; otherwise the resize below would cut
    // it off silently.
    if (defaultFileName_.size() > laenge) vb::raise(vb::err::UngültigerProzeduraufruf);
    fileName_ = defaultFileName_;
    // Padding with NULs ends the default name and gives the dialog a buffer of exactly the length
    // reported in nMaxFile.
    fileName_.resize(laenge, NUL);

    ofn.lStructSize = 76;
    ofn.hwndOwner = hWnd_;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = fileName_;
    ofn.nMaxFile = static_cast<std::uint32_t>(laenge);
    ofn.lpstrInitialDir = initDir_;
    ofn.lpstrTitle = title_;
    ofn.Flags = flags_;
    ofn.lpstrDefExt = defaultExt_;

    platform::CommonDialogs& dialogs = platform::current().dialogs();
    const bool bestätigt = dialog == Dialog::Open ? dialogs.GetOpenFileNameA(ofn) : dialogs.GetSaveFileNameA(ofn);
    // The answer is handed over whole, padding included, since only the caller knows whether one
    // NUL or two end it.
    antwort = std::move(ofn.lpstrFile);
    return bestätigt;
}

std::u16string FileDialog::ShowOpen() {
    std::u16string result;
    vb::trap({kKlasse, u"ShowOpen"}, [&] {
        std::u16string antwort;
        if (!runFileDialog(Dialog::Open, antwort)) {
            // Cancelling clears the previous choice, so the name and count do not describe an
            // older dialog.
            fileName_.clear();
            fileCount_ = 0;
            return;
        }
        if (!multiSelect_) {
            fileCount_ = 1;
            fileName_ = textBefore(antwort, u"\0"sv);
        } else if (!kompatibel_) {
            fileName_ = ParseAuswahl(antwort, true);
        } else {
            // Keeps the inner NULs: "dir\0a\0b\0\0" is returned as "dir\0a\0b" for the caller to
            // split.
            fileName_ = textBefore(antwort, kZweiNul);
        }
        result = fileName_;
    });
    return result;
}

std::u16string FileDialog::ShowSave() {
    std::u16string result;
    vb::trap({kKlasse, u"ShowSave"}, [&] {
        std::u16string antwort;
        fileName_ = runFileDialog(Dialog::Save, antwort) ? textBefore(antwort, u"\0"sv) : std::u16string();
        result = fileName_;
    });
    return result;
}

std::u16string FileDialog::ShowFolder() {
    std::u16string result;
    vb::trap({kKlasse, u"ShowFolder"}, [&] {
        platform::BrowseInfoRecord bi;
        bi.hwndOwner = hWnd_;
        bi.lpszTitle = title_;
        bi.ulFlags = platform::BIF_RETURNONLYFSDIRS;

        platform::CommonDialogs& dialogs = platform::current().dialogs();
        // Releases the item list on every way out, including an error raised by textBefore. The
        // destructor swallows exceptions because one leaving it would end the program.
        struct Released {
            platform::CommonDialogs& dialogs;
            platform::ItemIdList pidl;
            ~Released() {
                try {
                    dialogs.CoTaskMemFree(pidl);
                } catch (...) {
                }
            }
        } const ordner{dialogs, dialogs.SHBrowseForFolderA(bi)};

        // The buffer starts as blanks, so the end of the path can be recognised only by the NUL
        // that the call writes.
        std::u16string pfad(kOrdnerPuffer, u' ');
        fileName_ = dialogs.SHGetPathFromIDListA(ordner.pidl, pfad) ? textBefore(pfad, u"\0"sv) : std::u16string();
        result = fileName_;
    });
    return result;
}

// The first call takes the dialog's answer apart, stores folder and remaining names and returns
// the first file; later calls ignore `antwort` and consume restAuswahl_. For "dir\0a\0b\0\0" the
// first call gives a in dir and sets the count to 2, the next gives b in dir, the one after that
// nothing.
std::u16string FileDialog::ParseAuswahl(std::u16string_view antwort, bool ersterAufruf) {
    std::u16string result;
    constexpr auto npos = std::u16string::npos;
    const auto imVerzeichnis = [this](std::u16string_view name) {
        return auswahlVerzeichnis_ + platform::kDirectorySeparator + std::u16string(name);
    };
    vb::trap({kKlasse, u"ParseAuswahl"}, [&] {
        if (!ersterAufruf) {
            const std::size_t p = restAuswahl_.find(NUL);
            // A NUL in front is the end of the list. Nothing is erased here, so the end is found
            // again on the next call.
            if (p == npos || p == 0) return;
            result = imVerzeichnis(std::u16string_view(restAuswahl_).substr(0, p));
            restAuswahl_.erase(0, p + 1);
            return;
        }
        restAuswahl_ = antwort;
        const std::size_t p = restAuswahl_.find(NUL);
        // Two NULs straight after the first part mean a single file, and that part is already its
        // full path, not a folder.
        if (p != npos && p + 1 < restAuswahl_.size() && restAuswahl_[p + 1] == NUL) {
            result = restAuswahl_.substr(0, p);
            fileCount_ = 1;
            restAuswahl_.clear();
            return;
        }
        // textBefore raises if there is no NUL at all, so p is a real position when the folder is
        // erased below.
        auswahlVerzeichnis_ = textBefore(restAuswahl_, u"\0"sv);
        // imVerzeichnis adds a separator itself, so one already at the end, as with a root folder,
        // would be doubled.
        if (auswahlVerzeichnis_.ends_with(platform::kDirectorySeparator)) auswahlVerzeichnis_.pop_back();
        restAuswahl_.erase(0, p + 1);
        // Counted before the first name is removed, so that fileCount_ includes it.
        fileCount_ = CountFiles(restAuswahl_);
        const std::u16string name = textBefore(restAuswahl_, u"\0"sv);
        restAuswahl_.erase(0, name.size() + 1);
        result = imVerzeichnis(name);
    });
    return result;
}

// Counts names up to the empty one that ends the list. For "a\0b\0\0" the NULs are found at 2, 4
// and 5; the starts after the first two are 3 and 5, and the NUL at 5 equals its start, which
// stops the loop at 2.
std::int16_t FileDialog::CountFiles(std::u16string_view liste) {
    std::int16_t anzahl = 0;
    const bool ok = vb::trap({kKlasse, u"CountFiles"}, [&] {
        // Positions are 1-based, 0 meaning "no NUL"; start 0 stands before
        // the first name.
        const auto nulAbPosition = [&](std::size_t start) -> std::size_t {
            const std::size_t p = liste.find(NUL, start == 0 ? 0 : start - 1);
            return p == std::u16string_view::npos ? 0 : p + 1;
        };
        std::size_t start = 0;
        std::size_t p = nulAbPosition(1);
        while (p != start && p != 0) {
            start = p + 1;
            // The checked addition raises an error past 32767 instead of wrapping round, and the
            // function then returns 0.
            anzahl = vb::checkedAdd<std::int16_t>(anzahl, 1);
            p = nulAbPosition(start);
        }
    });
    return ok ? anzahl : std::int16_t{0};
}
