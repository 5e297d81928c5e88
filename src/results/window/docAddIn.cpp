#include "docAddIn.h"

#include "FileDialog.h"
#include "Suchoptionen.h"
#include "addin_references.h"
#include "checked_math.h"
#include "error_report.h"
#include "export_target.h"
#include "export_writer.h"
#include "mdl_FindeToDos.h"
#include "mdl_Optionen.h"
#include "object_ref.h"
#include "platform.h"
#include "result_table_model.h"
#include "run_progress_bar.h"
#include "run_summary.h"
#include "search_ahead.h"
#include "text_codec.h"
#include "toolbar_commands.h"
#include "toolbar_icons.h"
#include "toolbar_style.h"
#include "twips.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTableView>

#include <QPointer>

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace {

constexpr std::u16string_view kDokument = u"Benutzerdokument docAddIn";
constexpr double kToolbarHeight = 570;
constexpr double kStatusHeight = 315;
constexpr double kButtonWidth = 1005;
constexpr double kHinweisMinimum = 2000;
constexpr double kDauerWidth = 1200;
constexpr std::array<double, 4> kColumnShares{0.2, 0.2, 0.54, 0.05};

struct ButtonSpec {
    const char* key;  // nullptr: separator
    const char* caption;
    const char* tooltip;
    results::ToolbarIcon icon;
    bool enabled;
};

const std::array<ButtonSpec, 9> kButtons{{
    {"Refresh", "&Refresh", "Aktualisiert die Liste der ToDos", results::ToolbarIcon::Refresh, true},
    {"Stop", "&Stop", "Stoppt die Aktualisierung der ToDos", results::ToolbarIcon::Stop, false},
    {nullptr, nullptr, nullptr, results::ToolbarIcon::Refresh, true},
    {"Export", "&Export", "Export der gefundenen Todos", results::ToolbarIcon::Export, true},
    {nullptr, nullptr, nullptr, results::ToolbarIcon::Refresh, true},
    {"Optionen", "&Optionen", "Optionen einstellen", results::ToolbarIcon::Optionen, true},
    {nullptr, nullptr, nullptr, results::ToolbarIcon::Refresh, true},
    {"Info", "&Info", "Informationen zu Tool und Autor", results::ToolbarIcon::Info, true},
    {"Hilfe", "&Hilfe", "Aufruf der Dokumentation", results::ToolbarIcon::Hilfe, true},
}};

// Round to the nearest whole number, halves to the even neighbour.
std::int32_t roundHalfEven(double value) {
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    if (rounded < INT32_MIN || rounded > INT32_MAX) vb::raise(vb::err::Überlauf);
    return static_cast<std::int32_t>(rounded);
}

// VB's CLng of a cell text.
std::int32_t toLong(const std::u16string& text) {
    const QString q = QString::fromStdU16String(text).trimmed();
    bool ok = false;
    const qlonglong value = q.toLongLong(&ok);
    if (!ok) vb::raise(vb::err::TypenUnverträglich);
    return vb::checkedNarrow<std::int32_t>(value);
}

// While a run adds rows, the list takes them, and list and progress bar
// repaint, at most every 100 ms instead of in every yield: laying out and
// painting thousands of times would cost more than the scan.
class ThrottledRepaint {
public:
    ThrottledRepaint(QWidget* list, QWidget* progress, results::ResultTableModel& model)
        : widgets_{list, progress}, model_(&model), batch_(model), last_(std::chrono::steady_clock::now()) {}
    ~ThrottledRepaint() { finish(); }
    void beforeYield() {
        const auto now = std::chrono::steady_clock::now();
        const bool due = now - last_ >= std::chrono::milliseconds(100);
        if (due) last_ = now;
        if (due && widgets_[0]) model_->showWaitingRows();
        setUpdatesEnabled(due);
    }
    void afterYield() { setUpdatesEnabled(false); }
    void finish() { setUpdatesEnabled(true); }

private:
    void setUpdatesEnabled(bool enabled) {
        for (const auto& widget : widgets_) {
            if (widget) widget->setUpdatesEnabled(enabled);
        }
    }

    std::array<QPointer<QWidget>, 2> widgets_;  // the list, the progress bar
    results::ResultTableModel* model_;          // lives as long as the list
    results::ResultTableModel::RunBatch batch_;
    std::chrono::steady_clock::time_point last_;
};

// Counts `rows` rows whose module is `module`, as counting each would
// (one more component where the name changes); false, counting nothing,
// where a count would overflow: then each row is counted by itself.
bool countRowsOfOneModule(results::RunCounters& counters, const std::u16string& module, std::size_t rows) {
    if (rows == 0) return true;
    const bool another = !text::sameUnits(module, counters.strLetzteVBC);
    const auto most = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    if (rows > most - static_cast<std::size_t>(counters.lngAnzahlToDos)) return false;
    if (another && static_cast<std::size_t>(counters.lngAnzahlObjekte) == most) return false;
    if (another) {
        counters.strLetzteVBC = module;
        ++counters.lngAnzahlObjekte;
    }
    counters.lngAnzahlToDos += static_cast<std::int32_t>(rows);
    return true;
}

QString q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::shared_ptr<docAddIn> docAddIn::create() {
    std::shared_ptr<docAddIn> document(new docAddIn());
    document->UserDocument_Initialize();
    return document;
}

docAddIn::docAddIn() : textCopies_(std::make_unique<results::TextCopies>()) {
    setObjectName(QStringLiteral("docAddIn"));
    buildControls();
    resize(sizeHint());
    // The host keeps the document from becoming lower than the list needs.
    setMinimumHeight(twips::toPixels(700));
}

// As laid out, but at least as wide as all six toolbar buttons with their
// separators, so the window first docks without the toolbar's overflow menu.
QSize docAddIn::sizeHint() const {
    return {std::max(twips::toPixels(4785), symToolbar_->sizeHint().width()), twips::toPixels(2700)};
}

docAddIn::~docAddIn() {
    if (lvwErgebnis_) lvwErgebnis_->setModel(nullptr);
    delete model_;
}

void docAddIn::buildToolbar() {
    symToolbar_ = new QToolBar(this);
    symToolbar_->setObjectName(QStringLiteral("symToolbar"));
    symToolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    symToolbar_->setIconSize(QSize(16, 16));
    symToolbar_->setMovable(false);
    auto* toolbarStyle = new results::ToolbarStyle();
    toolbarStyle->setParent(symToolbar_);
    symToolbar_->setStyle(toolbarStyle);
    QFont captions = symToolbar_->font();
    captions.setPointSizeF(captions.pointSizeF() * 0.85);  // caption and icon fit the 570 twips
    symToolbar_->setFont(captions);
    symToolbar_->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        const ButtonSpec& spec = kButtons[i];
        QAction* action = nullptr;
        if (spec.key == nullptr) {
            action = symToolbar_->addSeparator();
        } else {
            action = symToolbar_->addAction(QIcon(results::toolbarIcon(spec.icon)), QString::fromUtf8(spec.caption));
            action->setIconText(QString::fromUtf8(spec.caption));
            action->setToolTip(QString::fromUtf8(spec.tooltip));
            action->setData(QString::fromUtf8(spec.key));
            action->setObjectName(QString::fromUtf8(spec.key));
            action->setEnabled(spec.enabled);
            connect(action, &QAction::triggered, this, [this, action] { symToolbar_ButtonClick(action); });
            // The access key belongs to the tool window: it works while the
            // focus is in the window, not anywhere in the editor.
            action->setShortcut(QKeySequence::mnemonic(action->iconText()));
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(action);  // the window and all its children are where the key works
            if (auto* widget = qobject_cast<QToolButton*>(symToolbar_->widgetForAction(action))) {
                // A button's own access key would reach the whole editor window.
                widget->setShortcut(QKeySequence());
                connect(action, &QAction::changed, widget, [widget] { widget->setShortcut(QKeySequence()); });
                widget->setFixedSize(twips::toPixels(kButtonWidth), twips::toPixels(kToolbarHeight));
            }
        }
        buttons_[i] = action;
    }
}

void docAddIn::buildControls() {
    buildToolbar();

    sbStatus_ = new QStatusBar(this);
    sbStatus_->setObjectName(QStringLiteral("sbStatus"));
    sbStatus_->setSizeGripEnabled(false);
    panels_[0] = new QLabel(sbStatus_);
    panels_[0]->setObjectName(QStringLiteral("Hinweis"));
    panels_[0]->setToolTip(QStringLiteral("Wieviele Hinweise gibt es in wievielen Objekten?"));
    panels_[0]->setMinimumWidth(twips::toPixels(kHinweisMinimum));
    panels_[1] = new QLabel(sbStatus_);
    panels_[1]->setObjectName(QStringLiteral("Dauer"));
    panels_[1]->setToolTip(QStringLiteral("Wie lange haben die Prüfungen gedauert."));
    panels_[1]->setFixedWidth(twips::toPixels(kDauerWidth));
    sbStatus_->addWidget(panels_[0], 1);
    sbStatus_->addPermanentWidget(panels_[1]);

    pbFortschritt_ = new results::RunProgressBar(this);
    pbFortschritt_->setObjectName(QStringLiteral("pbFortschritt"));
    pbFortschritt_->setRange(0, 100);
    pbFortschritt_->setTextVisible(false);

    // A table view without grid and row headings is the list view in report
    // mode; unlike a tree view it takes rows one by one without laying out
    // all rows again each time.
    lvwErgebnis_ = new QTableView(this);
    lvwErgebnis_->setObjectName(QStringLiteral("lvwErgebnis"));
    model_ = new results::ResultTableModel(list_);
    lvwErgebnis_->setModel(model_);
    lvwErgebnis_->setShowGrid(false);
    lvwErgebnis_->setWordWrap(false);
    lvwErgebnis_->setCornerButtonEnabled(false);
    QHeaderView* rowsHeader = lvwErgebnis_->verticalHeader();
    rowsHeader->hide();
    rowsHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowsHeader->setDefaultSectionSize(lvwErgebnis_->fontMetrics().height() + 4);
    lvwErgebnis_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwErgebnis_->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwErgebnis_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The columns share the list's width, so there is nothing to scroll to
    // sideways; a vertical scroll bar covers the free strip at the right.
    lvwErgebnis_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* header = lvwErgebnis_->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    header->setMinimumSectionSize(0);  // the resize rule's widths, however narrow
    header->setSortIndicatorShown(true);
    showSortOrder();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int logical) { lvwErgebnis_ColumnClick(static_cast<std::int32_t>(logical + 1)); });
    lvwErgebnis_->viewport()->installEventFilter(this);
    lvwErgebnis_->installEventFilter(this);

    // The list's top reaches 30 twips under the toolbar; the bars are drawn on top.
    symToolbar_->raise();
    sbStatus_->raise();
    pbFortschritt_->raise();
    applyGeometry();
}

QAction* docAddIn::button(int index) const {
    if (index < 1 || index > static_cast<int>(buttons_.size())) vb::raise(vb::err::IndexAußerhalb);
    return buttons_[static_cast<std::size_t>(index - 1)];
}

void docAddIn::applyGeometry() {
    const auto& g = geometry_;
    // The list reaches into the band of the status bar; it is drawn only
    // down to the bar's top, so its lower border and last row stay in sight.
    const int listTop = twips::toPixels(g.listTop);
    const int statusTop = height() - twips::toPixels(kStatusHeight);
    const int listHeight = std::min(twips::toPixels(g.listHeight), std::max(0, statusTop - listTop));
    lvwErgebnis_->setGeometry(twips::toPixels(g.listLeft), listTop, twips::toPixels(g.listWidth), listHeight);
    QHeaderView* header = lvwErgebnis_->horizontalHeader();
    for (int c = 0; c < 4; ++c) header->resizeSection(c, twips::toPixels(g.columnWidths[static_cast<std::size_t>(c)]));
    pbFortschritt_->setGeometry(twips::toPixels(g.progressLeft), twips::toPixels(g.progressTop),
                                twips::toPixels(g.progressWidth), twips::toPixels(g.progressHeight));
}

void docAddIn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width();
    symToolbar_->setGeometry(0, 0, w, twips::toPixels(kToolbarHeight));
    const int statusHeight = twips::toPixels(kStatusHeight);
    sbStatus_->setGeometry(0, height() - statusHeight, w, statusHeight);
    UserDocument_Resize();
}

bool docAddIn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvwErgebnis_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The first click of the pair has selected the row under the pointer.
        lvwErgebnis_DblClick();
        return true;
    }
    if (watched == lvwErgebnis_ && event->type() == QEvent::KeyPress && isEnterOnARow(*static_cast<QKeyEvent*>(event))) {
        lvwErgebnis_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool docAddIn::isEnterOnARow(const QKeyEvent& key) const {
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return enter && plain && lvwErgebnis_->selectionModel()->hasSelection();
}

void docAddIn::invoke(std::u16string_view member, std::span<vb::ArgRef> args) {
    results::invokeResultsDocument(*this, member, args);
}

void docAddIn::UserDocument_Initialize() {
    vb::trap({kDokument, u"UserDocument_Initialize"}, [&] {
        mdl_Optionen::OptionenLesen();
        OberflächeZurücksetzen();
    });
}

void docAddIn::OberflächeZurücksetzen() {
    vb::trap({kDokument, u"OberflächeZurücksetzen"}, [&] {
        list_.clear();
        sbStatus_->hide();
        pbFortschritt_->show();
        pbFortschritt_->setValue(0);
    });
}

void docAddIn::UserDocument_Resize() {
    vb::trap({kDokument, u"UserDocument_Resize"}, [&] {
        const double W = twips::fromPixels(width());
        const double H = twips::fromPixels(height());
        const double L = geometry_.listLeft;
        const std::int32_t w = roundHalfEven(W - 2 * L);
        geometry_.listWidth = w;
        const double listHeight = H - 700;
        if (listHeight < 0) {
            // The list refuses the height; it keeps the width it has just taken.
            applyGeometry();
            vb::raise(vb::err::UngültigerEigenschaftswert);
        }
        geometry_.listHeight = listHeight;
        for (std::size_t c = 0; c < 4; ++c) geometry_.columnWidths[c] = w * kColumnShares[c];
        geometry_.progressWidth = W - 2 * L;
        geometry_.progressTop = H - 285;
        applyGeometry();
    });
}

void docAddIn::ErgebnisAnzeigeAddIn(std::u16string& strNameVBC, std::u16string& strProcName,
                                    std::u16string& strToDo, std::int32_t& lngZeile) {
    vb::trap({kDokument, u"ErgebnisAnzeigeAddIn"},
             [&] { results::countAndAddHit(counters, list_, strNameVBC, strProcName, strToDo, lngZeile); });
}

void docAddIn::PrüfungenDurchführen() {
    // The editor may release this document while a yield runs (the add-in
    // is disconnected); the run keeps it alive and ends there.
    const std::shared_ptr<docAddIn> keepAlive = shared_from_this();
    // A Refresh inside this run's yield starts a newer run; once that has
    // ended, this one ends too and leaves the window as the newer run left it.
    const std::uint64_t thisRun = ++runsStarted_;
    vb::trap({kDokument, u"PrüfungenDurchführen"}, [&] {
        counters.reset();
        OberflächeZurücksetzen();
        const auto components = vb::deref(vb::deref(mdl_VBAZettelwart::objVBE).ActiveVBProject()).VBComponents();
        pbFortschritt_->setMaximum(vb::deref(components).Count());
        blnAbbruch = false;
        button(2)->setEnabled(true);
        symToolbar_->repaint();
        const platform::LocalSeconds start = platform::current().now();
        ThrottledRepaint listRepaint(lvwErgebnis_, pbFortschritt_, *model_);
        const auto all = components->Enumerate();
        // An older run whose yield this run is in ends with it: its workers stop now.
        if (searchAhead_) searchAhead_->cancel();
        auto ahead = std::make_unique<results::SearchAhead>(all, 0, Suchoptionen,
                                                            results::SearchAhead::workersForThisMachine(), *textCopies_);
        struct Innermost {
            results::SearchAhead*& current;
            results::SearchAhead* outer;
            ~Innermost() { current = outer; }
        } innermost{searchAhead_, std::exchange(searchAhead_, ahead.get())};
        std::int16_t counter = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            counter = vb::checkedAdd<std::int16_t>(counter, 1);
            pbFortschritt_->step(counter);
            searchComponent(ahead, all, i);
            listRepaint.beforeYield();
            platform::current().doEvents();
            listRepaint.afterYield();
            if (blnAbbruch || runsStarted_ != thisRun || mdl_VBAZettelwart::objAddInDoc.get() != this) return;
        }
        listRepaint.finish();
        button(2)->setEnabled(false);
        const platform::LocalSeconds end = platform::current().now();
        pbFortschritt_->hide();
        sbStatus_->show();
        panels_[0]->setText(q(results::summaryText(counters.lngAnzahlToDos, counters.lngAnzahlObjekte)));
        panels_[1]->setText(q(results::durationText(start, end)));
    });
}

// The rows found ahead, while they are what the search would find now and
// the hits go to this document; otherwise the component is searched here.
void docAddIn::searchComponent(std::unique_ptr<results::SearchAhead>& ahead,
                               const std::vector<std::shared_ptr<vbide::VBComponent>>& components, std::size_t index) {
    const std::shared_ptr<vbide::VBComponent>& vbc = components[index];
    if (!ahead->searchesWith(Suchoptionen)) {
        // Options changed in a yield: what is left is searched ahead with the new ones.
        searchAhead_ = nullptr;
        ahead.reset();
        ahead = std::make_unique<results::SearchAhead>(components, index, Suchoptionen,
                                                       results::SearchAhead::workersForThisMachine(), *textCopies_);
        searchAhead_ = ahead.get();
    }
    std::optional<std::vector<results::ResultRow>> found;
    if (vbc && mdl_VBAZettelwart::objAddInDoc.get() == this) found = ahead->take(index, *vbc, Suchoptionen);
    if (!found) {
        mdl_FindeToDos::FindToDos(vbc);
        return;
    }
    std::vector<results::ResultRow>& rows = *found;
    const std::u16string* module = ahead->moduleOfEveryRow(index);
    if (module && countRowsOfOneModule(counters, *module, rows.size())) {
        appendHere(std::move(rows));
        return;
    }
    // Counted one by one as ErgebnisAnzeigeAddIn counts each hit; a row it
    // could not count is not added.
    std::size_t counted = 0;
    for (results::ResultRow& row : rows) {
        if (!vb::trap({kDokument, u"ErgebnisAnzeigeAddIn"}, [&] { results::countRow(counters, row); })) continue;
        if (&row != &rows[counted]) rows[counted] = std::move(row);
        ++counted;
    }
    rows.resize(counted);
    appendHere(std::move(rows));
}

// The list keeps each block it is handed. Blocks the workers made would be
// freed by the next run into the workers' heaps, where freeing them among
// their rows' texts sets the allocator merging its free chunks again and
// again: the next run's clearing took 7-8 ms of the UI thread instead of
// 3.5-4, where these moves cost it about 2.
void docAddIn::appendHere(std::vector<results::ResultRow>&& rows) {
    std::vector<results::ResultRow> here;
    here.reserve(rows.size());
    std::move(rows.begin(), rows.end(), std::back_inserter(here));
    list_.append(std::move(here));
}

void docAddIn::stopCommand() {
    if (searchAhead_) searchAhead_->cancel();
    blnAbbruch = true;
    button(2)->setEnabled(false);
    pbFortschritt_->hide();
    sbStatus_->show();
    panels_[0]->setText(QStringLiteral("Verarbeitung abgebrochen."));
    panels_[1]->setText(QString());
}

void docAddIn::symToolbar_ButtonClick(QAction* button) {
    vb::trap({kDokument, u"symToolbar_ButtonClick"}, [&] {
        if (button == nullptr) vb::raise(vb::err::ObjektErforderlich);
        const QString key = button->data().toString();
        if (key == QLatin1String("Refresh")) {
            PrüfungenDurchführen();
        } else if (key == QLatin1String("Stop")) {
            stopCommand();
        } else if (key == QLatin1String("Export")) {
            ExportToDos();
        } else if (key == QLatin1String("Optionen")) {
            toolbar_commands::zeigeOptionen();
        } else if (key == QLatin1String("Info")) {
            toolbar_commands::zeigeInfo(this);
        } else if (key == QLatin1String("Hilfe")) {
            toolbar_commands::zeigeHilfe();
        } else {
            platform::current().messageBox(
                {u"Auswahl nicht möglich!", platform::MsgButtons::OK, platform::MsgIcon::Critical, u"symToolbar"});
        }
    });
}

void docAddIn::lvwErgebnis_ColumnClick(std::int32_t columnIndex) {
    vb::trap({kDokument, u"lvwErgebnis_ColumnClick"}, [&] {
        list_.headingClicked(columnIndex);
        showSortOrder();
    });
}

// The header's style draws Qt's ascending order as an arrow pointing down;
// the list shows an ascending sort with the arrow up, as the host does.
void docAddIn::showSortOrder() {
    lvwErgebnis_->horizontalHeader()->setSortIndicator(list_.sortColumn(),
                                                       list_.ascending() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void docAddIn::lvwErgebnis_DblClick() {
    vb::trap({kDokument, u"lvwErgebnis_DblClick"}, [&] {
        const QModelIndexList selected = lvwErgebnis_->selectionModel()->selectedRows();
        if (selected.isEmpty()) vb::raise(vb::err::ObjektNichtFestgelegt);
        const results::ResultRow& row = model_->shownRow(selected.first().row());
        const std::u16string name = row.cells[results::SpalteModul];
        const std::int32_t line = toLong(row.cells[results::SpalteZeile]);
        vbide::VBE& vbe = vb::deref(mdl_VBAZettelwart::objVBE);
        const auto component = vb::deref(vb::deref(vbe.ActiveVBProject()).VBComponents()).Item(name);
        vb::deref(vb::deref(vb::deref(component).CodeModule()).CodePane()).Show();
        vb::deref(vbe.ActiveCodePane()).SetSelection(line, 1, line, 1);
    });
}

void docAddIn::ExportToDos() {
    vb::trap({kDokument, u"ExportToDos"}, [&] {
        if (list_.empty()) {
            platform::current().messageBox({u"Es sind keine ToDos vorhanden.", platform::MsgButtons::OK,
                                            platform::MsgIcon::Exclamation, u"Export nicht möglich!"});
            return;
        }
        platform::FileServices& files = platform::current().files();
        const std::u16string p = vb::deref(vb::deref(mdl_VBAZettelwart::objVBE).ActiveVBProject()).FileName();
        const results::ExportTarget target = results::exportTargetOf(p, files);

        FileDialog dialog;
        dialog.InitDir(target.folder);
        dialog.DefaultExt(u"TXT");
        dialog.DefaultFileName(results::proposedExportName(target));
        dialog.MultiSelect(false);
        dialog.Filter1Text(u"Text-Dateien");
        dialog.Filter1Suffix(u"*.txt");
        const std::u16string chosen = dialog.ShowSave();
        if (chosen.empty()) return;

        const auto file = files.createTextFile(chosen);
        results::writeExport(*file, list_);
        file->close();
    });
}
