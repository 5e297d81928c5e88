#include "result_table_model.h"

namespace results {

ResultTableModel::ResultTableModel(ResultList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {
    list_.setObserver(this);
}

ResultTableModel::~ResultTableModel() { list_.setObserver(nullptr); }

int ResultTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list_.size());
}

int ResultTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kSpaltenköpfe.size());
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
    const auto& cell = list_.row(static_cast<std::size_t>(index.row())).cells[static_cast<std::size_t>(index.column())];
    return QString::fromStdU16String(cell);
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 3) return {};
    const auto heading = kSpaltenköpfe[static_cast<std::size_t>(section)];
    return QString::fromUtf16(heading.data(), static_cast<qsizetype>(heading.size()));
}

void ResultTableModel::rowAboutToBeInserted(std::size_t index) {
    beginInsertRows({}, static_cast<int>(index), static_cast<int>(index));
}

void ResultTableModel::rowInserted(std::size_t) { endInsertRows(); }

void ResultTableModel::aboutToChange() { beginResetModel(); }

void ResultTableModel::changed() { endResetModel(); }

}  // namespace results
