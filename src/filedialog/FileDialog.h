#pragma once
// The reusable wrapper around the system's open and save dialogs and its
// folder browser. A caller sets what it needs, runs one Show operation and
// reads the result. Stored texts keep their NUL terminators as the system
// dialogs receive them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class FileDialog {
public:
    // Class_Initialize: the initial directory is the current directory now.
    FileDialog();

    // Settings (write-only).
    void hWnd(std::int32_t lngAktHWnd);
    void DefaultDir(std::u16string_view strAktDefaultDir);
    void InitDir(std::u16string_view strAktDefaultDir);
    void DefaultFileName(std::u16string_view strAktDefaultFileName);
    void DefaultExt(std::u16string_view strAktDefaultExt);
    void DialogTitle(std::u16string_view Title);
    void Filter(std::u16string_view aktFilter);
    void Filter1Text(std::u16string_view FilterText);
    void Filter2Text(std::u16string_view FilterText);
    void Filter3Text(std::u16string_view FilterText);
    void Filter4Text(std::u16string_view FilterText);
    void Filter5Text(std::u16string_view FilterText);
    void Filter1Suffix(std::u16string_view FilterSuffix);
    void Filter2Suffix(std::u16string_view FilterSuffix);
    void Filter3Suffix(std::u16string_view FilterSuffix);
    void Filter4Suffix(std::u16string_view FilterSuffix);
    void Filter5Suffix(std::u16string_view FilterSuffix);
    void Flags(std::int32_t lngAktFlags);
    void MultiSelect(bool blnAktMultiSelect);
    void MultiSelectOCXCompatible(bool blnAktKompatibel);

    // Results (read-only).
    std::int16_t FileCount() const { return fileCount_; }
    std::u16string GetNextFile();
    const std::u16string& FileName() const { return fileName_; }

    // Operations: the chosen path, or an empty text.
    std::u16string ShowOpen();
    std::u16string ShowSave();
    std::u16string ShowFolder();

    // The steps behind the operations; not part of the class's interface
    // to other components.
    std::u16string BuildFilter();
    void CheckFlags(std::u16string_view intention);
    std::u16string ParseAuswahl(std::u16string_view antwort, bool ersterAufruf);
    std::int16_t CountFiles(std::u16string_view liste);

private:
    enum class Dialog { Open, Save };
    // Steps 1 to 5 of the open and save dialogs; returns whether the user
    // confirmed, with the record's buffer in `antwort`.
    bool runFileDialog(Dialog dialog, std::u16string& antwort);

    static constexpr std::size_t kSlots = 5;

    std::u16string title_;
    std::u16string freeFilter_;
    std::array<std::u16string, kSlots> filterTexts_;
    std::array<std::u16string, kSlots> filterSuffixes_;
    std::int32_t flags_ = 0;
    std::u16string defaultExt_;
    std::u16string initDir_;
    std::u16string defaultFileName_;
    std::int32_t hWnd_ = 0;
    bool multiSelect_ = false;
    bool kompatibel_ = false;
    std::int16_t bufferLength_ = 512;
    std::u16string fileName_;
    std::int16_t fileCount_ = 0;
    std::u16string auswahlVerzeichnis_;
    std::u16string restAuswahl_;
};
