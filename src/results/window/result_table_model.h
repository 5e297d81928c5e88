#pragma once
// The result list as a Qt table model: a view over the rows the result core
// keeps in order. No copy of the rows exists.

#include "result_list.h"

#include <QAbstractTableModel>

namespace results {

class ResultTableModel final : public QAbstractTableModel, private ResultListObserver {
public:
    explicit ResultTableModel(ResultList& list, QObject* parent = nullptr);
    ~ResultTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void rowAboutToBeInserted(std::size_t index) override;
    void rowInserted(std::size_t index) override;
    void aboutToChange() override;
    void changed() override;

    ResultList& list_;
};

}  // namespace results
