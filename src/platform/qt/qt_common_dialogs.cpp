/*
 * Answers record-based file and folder dialogs with Qt's own dialogs. Both file calls go through
 * runFileDialog, which turns the record into dialog settings and writes the choice back into its
 * buffer as NUL-separated text. The folder dialog returns a token instead: the chosen path is kept
 * in folders_ until CoTaskMemFree removes it, and SHGetPathFromIDListA looks it up in between.
 */
#include "qt_common_dialogs.h"

#include "window_handles.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace platform {

namespace {

constexpr char16_t NUL = u'\0';

// Text without a NUL is taken whole, since find then returns npos and substr accepts that as a
// length.
QString upToNul(std::u16string_view text) {
    return QString::fromStdU16String(std::u16string(text.substr(0, text.find(NUL))));
}

std::u16string nativePath(const QString& path) { return QDir::toNativeSeparators(path).toStdU16String(); }

// Qt's dialog with the checks of the record's flags, asked in German.
class FlaggedFileDialog final : public QFileDialog {
public:
    FlaggedFileDialog(QWidget* owner, std::int32_t flags) : QFileDialog(owner), flags_(flags) {
        // A native dialog would not run the accept override below, and the flags would go
        // unchecked.
        setOption(QFileDialog::DontUseNativeDialog);
        // accept asks about replacing a file itself; with Qt's question left on, the user would be
        // asked twice.
        setOption(QFileDialog::DontConfirmOverwrite);
    }

    // Returning without calling the base class keeps the dialog open, so the user can correct the
    // name after a warning or a refused replacement.
    void accept() override {
        const QStringList files = selectedFiles();
        for (const QString& file : files) {
            const QFileInfo info(file);
            if (info.isDir()) break;  // the dialog changes into it
            if ((flags_ & OFN_PATHMUSTEXIST) && !info.absoluteDir().exists()) {
                warn(QStringLiteral("Der Pfad „%1“ ist nicht vorhanden.").arg(QDir::toNativeSeparators(info.absolutePath())));
                return;
            }
            if ((flags_ & OFN_FILEMUSTEXIST) && acceptMode() == AcceptOpen && !info.exists()) {
                warn(QStringLiteral("Die Datei „%1“ wurde nicht gefunden.").arg(info.fileName()));
                return;
            }
            if ((flags_ & OFN_OVERWRITEPROMPT) && acceptMode() == AcceptSave && info.exists()) {
                const auto answer = QMessageBox::question(
                    this, windowTitle(),
                    QStringLiteral("„%1“ ist bereits vorhanden.\nMöchten Sie die Datei ersetzen?").arg(info.fileName()));
                if (answer != QMessageBox::Yes) return;
            }
        }
        QFileDialog::accept();
    }

private:
    void warn(const QString& message) { QMessageBox::warning(this, windowTitle(), message); }

    std::int32_t flags_;
};

bool runFileDialog(OpenFileNameRecord& ofn, QFileDialog::AcceptMode mode) {
    FlaggedFileDialog dialog(windowForHandle(ofn.hwndOwner), ofn.Flags);
    dialog.setWindowTitle(upToNul(ofn.lpstrTitle));
    dialog.setAcceptMode(mode);
    // Multiple selection applies to opening only; the flag is ignored when saving.
    const bool multiSelect = mode == QFileDialog::AcceptOpen && (ofn.Flags & OFN_ALLOWMULTISELECT) != 0;
    if (multiSelect) {
        dialog.setFileMode(QFileDialog::ExistingFiles);
    } else if (mode == QFileDialog::AcceptOpen && (ofn.Flags & OFN_FILEMUSTEXIST) != 0) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
    }

    const QStringList filters = nameFiltersOf(ofn.lpstrFilter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const auto index = static_cast<qsizetype>(ofn.nFilterIndex);
        // nFilterIndex counts from 1: 2 selects the second filter, while 0 or a number beyond the
        // list selects the first.
        dialog.selectNameFilter(filters.at(index >= 1 && index <= filters.size() ? index - 1 : 0));
    }
    const QString directory = upToNul(ofn.lpstrInitialDir);
    if (!directory.isEmpty()) dialog.setDirectory(directory);
    dialog.setDefaultSuffix(upToNul(ofn.lpstrDefExt));
    const std::u16string_view buffer(ofn.lpstrFile);
    const QString proposed = upToNul(buffer.substr(0, ofn.nMaxFile));
    if (!proposed.isEmpty()) dialog.selectFile(proposed);

    if (dialog.exec() != QDialog::Accepted) return false;
    const std::u16string answer = bufferAnswer(dialog.selectedFiles(), multiSelect);
    // The length includes the terminating NULs, so with nMaxFile at 260 a single selection may
    // have 259 characters. A longer answer counts as failure and leaves the record's buffer
    // untouched.
    if (answer.empty() || answer.size() > ofn.nMaxFile) return false;
    ofn.lpstrFile = answer;
    // Padding with NULs brings the buffer back to nMaxFile characters.
    ofn.lpstrFile.resize(ofn.nMaxFile, NUL);
    return true;
}

}  // namespace

// The text holds pairs of description and patterns, each ended by a NUL: "Text", NUL,
// "*.txt;*.doc", NUL becomes "Text (*.txt *.doc)". An empty description ends the list, and a pair
// without its closing NUL is dropped.
QStringList nameFiltersOf(std::u16string_view lpstrFilter) {
    QStringList filters;
    std::size_t pos = 0;
    while (pos < lpstrFilter.size() && lpstrFilter[pos] != NUL) {
        const std::size_t endText = lpstrFilter.find(NUL, pos);
        const std::size_t endPattern =
            endText == std::u16string_view::npos ? endText : lpstrFilter.find(NUL, endText + 1);
        if (endPattern == std::u16string_view::npos) break;
        const QString description = QString::fromStdU16String(std::u16string(lpstrFilter.substr(pos, endText - pos)));
        QStringList patterns;
        const auto patternText = lpstrFilter.substr(endText + 1, endPattern - endText - 1);
        for (const QString& part : QString::fromStdU16String(std::u16string(patternText)).split(u';')) {
            const QString pattern = part.trimmed();
            // In Qt "*.*" would ask for a dot in the name and hide files without an ending, so it
            // becomes "*".
            if (!pattern.isEmpty()) patterns << (pattern == u"*.*" ? QStringLiteral("*") : pattern);
        }
        if (!patterns.isEmpty()) filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(u' '));
        pos = endPattern + 1;
    }
    return filters;
}

std::u16string bufferAnswer(const QStringList& files, bool multiSelect) {
    if (files.isEmpty()) return {};
    if (files.size() == 1) {
        std::u16string answer = nativePath(QFileInfo(files.first()).absoluteFilePath()) + NUL;
        // A multiple selection ends with an empty string, even when just one file was chosen.
        if (multiSelect) answer += NUL;
        return answer;
    }
    // Several files are written as their folder followed by the bare names: "/home/a.txt" and
    // "/home/b.txt" give "/home", "a.txt", "b.txt", each with its NUL, and one more NUL at the
    // end.
    const QDir directory = QFileInfo(files.first()).absoluteDir();
    std::u16string answer = nativePath(directory.absolutePath()) + NUL;
    for (const QString& file : files) answer += nativePath(directory.relativeFilePath(file)) + NUL;
    answer += NUL;
    return answer;
}

bool QtCommonDialogs::GetOpenFileNameA(OpenFileNameRecord& ofn) { return runFileDialog(ofn, QFileDialog::AcceptOpen); }

bool QtCommonDialogs::GetSaveFileNameA(OpenFileNameRecord& ofn) { return runFileDialog(ofn, QFileDialog::AcceptSave); }

ItemIdList QtCommonDialogs::SHBrowseForFolderA(const BrowseInfoRecord& bi) {
    QFileDialog dialog(windowForHandle(bi.hwndOwner));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setWindowTitle(upToNul(bi.lpszTitle));
    dialog.setDirectory(QDir::homePath());
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return {};
    // Each choice gets a new token, even for the same folder, so freeing one leaves the others
    // usable.
    const ItemIdList pidl{nextToken_++};
    folders_[pidl.token] = QDir::toNativeSeparators(QFileInfo(chosen.first()).absoluteFilePath());
    return pidl;
}

bool QtCommonDialogs::SHGetPathFromIDListA(ItemIdList pidl, std::u16string& path) {
    const auto folder = folders_.find(pidl.token);
    if (folder == folders_.end()) return false;
    const std::u16string text = folder->second.toStdU16String() + NUL;
    // The string's current length is the room available, so the caller sizes it beforehand. "/tmp"
    // needs 5 characters with its NUL; whatever follows the NUL in the buffer is left as it was.
    if (text.size() > path.size()) return false;
    path.replace(0, text.size(), text);
    return true;
}

// A token that is unknown or already freed is ignored.
void QtCommonDialogs::CoTaskMemFree(ItemIdList pidl) { folders_.erase(pidl.token); }

}  // namespace platform
