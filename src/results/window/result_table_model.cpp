/*
 * Presents the result list to Qt's table view: reads go by placed position, and the list's
 * observer calls become Qt's begin and end notifications. Newly waiting rows are shown by one
 * queued call, or, while a RunBatch lives, when the run asks and when the batch ends.
 */
#include "result_table_model.h"

#include "vb_error.h"

namespace results {

ResultTableModel::ResultTableModel(ResultList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {
    list_.setObserver(this);
}

// The list is still used here, so it must outlive the model; docAddIn deletes the model in its
// destructor, before its member list_ goes.
ResultTableModel::~ResultTableModel() { list_.setObserver(nullptr); }

int ResultTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list_.placedCount());
}

int ResultTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kSpaltenköpfe.size());
}

const ResultRow& ResultTableModel::shownRow(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= list_.placedCount()) vb::raise(vb::err::IndexAußerhalb);
    return list_.placedRow(static_cast<std::size_t>(row));
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
    const auto& cell = list_.placedRow(static_cast<std::size_t>(index.row())).cells[static_cast<std::size_t>(index.column())];
    return QString::fromStdU16String(cell);
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 3) return {};
    const auto heading = kSpaltenköpfe[static_cast<std::size_t>(section)];
    return QString::fromUtf16(heading.data(), static_cast<qsizetype>(heading.size()));
}

// A count, not a flag, because a Refresh inside a run's yield nests a second batch.
ResultTableModel::RunBatch::RunBatch(ResultTableModel& model) : model_(model) { ++model_.runs_; }

ResultTableModel::RunBatch::~RunBatch() {
    --model_.runs_;
    model_.showWaitingRows();
}

void ResultTableModel::rowsWaiting() {
    // Three calls before the event loop turns post one showing, not three.
    if (runs_ > 0 || showPosted_) return;
    showPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            showPosted_ = false;
            // A run may have begun since the call was posted; its batch then shows the rows.
            if (runs_ == 0) showWaitingRows();
        },
        Qt::QueuedConnection);
}

void ResultTableModel::rowsAboutToBeAppended(std::size_t first, std::size_t count) {
    // Qt takes the last row inclusively: first 10 and count 5 give 10 to 14, so count must not be
    // 0.
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + count - 1));
}

void ResultTableModel::rowsAppended() { endInsertRows(); }

void ResultTableModel::aboutToReorder() {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ResultTableModel::reordered(std::span<const std::uint32_t> newPosition) {
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        // newPosition is indexed by the old row: if entry 2 holds 7, an index on row 2 moves to
        // row 7, which keeps the selection on the same hit.
        after.append(this->index(static_cast<int>(newPosition[static_cast<std::size_t>(index.row())]), index.column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ResultTableModel::aboutToChange() { beginResetModel(); }

void ResultTableModel::changed() { endResetModel(); }

}  // namespace results
