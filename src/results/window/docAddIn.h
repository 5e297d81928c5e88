#pragma once
// The results window: the document the editor hosts in the add-in's tool
// window. Toolbar, progress bar, result list and status bar; it runs the
// scan over the active project, sorts, jumps to the code and exports.

#include "dispatch.h"
#include "result_list.h"
#include "results_document.h"
#include "run_counters.h"
#include "vbide.h"
#include "vbide_extensibility.h"

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QKeyEvent;
class QLabel;
class QStatusBar;
class QToolBar;
class QTableView;

namespace results {
class ResultTableModel;
class RunProgressBar;
class SearchAhead;
class TextCopies;
}

class docAddIn final : public QWidget,
                       public vb::Dispatch,
                       public vbide::HostedDocument,
                       public results::ResultsDocumentMembers,
                       public std::enable_shared_from_this<docAddIn> {
public:
    // Creates the document and raises its creation event.
    static std::shared_ptr<docAddIn> create();
    ~docAddIn() override;

    // Calls by member name: OberflächeZurücksetzen, ErgebnisAnzeigeAddIn.
    void invoke(std::u16string_view member, std::span<vb::ArgRef> args) override;
    void* documentWindow() override { return static_cast<QWidget*>(this); }

    void OberflächeZurücksetzen() override;
    void ErgebnisAnzeigeAddIn(std::u16string& strNameVBC, std::u16string& strProcName, std::u16string& strToDo,
                              std::int32_t& lngZeile) override;

    // Event handlers.
    void UserDocument_Initialize();
    void UserDocument_Resize();
    void symToolbar_ButtonClick(QAction* button);
    void lvwErgebnis_ColumnClick(std::int32_t columnIndex);
    void lvwErgebnis_DblClick();

    // The layout in twips as the resize rule last set it.
    struct Geometry {
        std::int32_t listLeft = 0, listTop = 540, listWidth = 4785;
        double listHeight = 2000;
        std::array<double, 4> columnWidths{957, 957, 2583.9, 239.25};
        double progressLeft = 15, progressTop = 2415, progressWidth = 4785, progressHeight = 255;
    };
    const Geometry& geometryTwips() const { return geometry_; }

    // Run state.
    results::RunCounters counters;  // strLetzteVBC, lngAnzahlObjekte, lngAnzahlToDos
    bool blnAbbruch = false;
    const results::ResultList& rows() const { return list_; }

    // Toolbar button by its 1-based index (separators count).
    QAction* button(int index) const;

    // The document as laid out, 4785 x 2700 twips, widened to show the whole toolbar.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    docAddIn();
    void buildControls();
    void buildToolbar();
    void applyGeometry();
    void PrüfungenDurchführen();
    void searchComponent(std::unique_ptr<results::SearchAhead>& ahead,
                         const std::vector<std::shared_ptr<vbide::VBComponent>>& components, std::size_t index);
    // Appends the rows in a block made on this thread.
    void appendHere(std::vector<results::ResultRow>&& rows);
    void ExportToDos();
    void stopCommand();
    void showSortOrder();
    bool isEnterOnARow(const QKeyEvent& key) const;

    results::ResultList list_;
    std::uint64_t runsStarted_ = 0;
    results::SearchAhead* searchAhead_ = nullptr;  // the innermost run's
    std::unique_ptr<results::TextCopies> textCopies_;  // the last run's
    Geometry geometry_;
    QToolBar* symToolbar_ = nullptr;
    std::array<QAction*, 9> buttons_{};
    QStatusBar* sbStatus_ = nullptr;
    std::array<QLabel*, 2> panels_{};
    results::RunProgressBar* pbFortschritt_ = nullptr;
    QTableView* lvwErgebnis_ = nullptr;
    results::ResultTableModel* model_ = nullptr;
};
