#pragma once
// The result list as a Qt table model: a view over the rows the result core
// keeps in order. No copy of the rows exists.
//
// The view is told of new rows in batches. Outside a run, rows added are
// shown at the next turn of the event loop; while a run holds a
// `RunBatch`, only when the run asks (`showWaitingRows`) and when it ends.
// Whoever reads the rows in order (export, sorting) places them at once.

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

    // The row the view shows at `row`.
    const ResultRow& shownRow(int row) const;
    void showWaitingRows() { list_.place(); }

    class RunBatch {
    public:
        explicit RunBatch(ResultTableModel& model);
        ~RunBatch();
        RunBatch(const RunBatch&) = delete;
        RunBatch& operator=(const RunBatch&) = delete;

    private:
        ResultTableModel& model_;
    };

private:
    void rowsWaiting() override;
    void rowsAboutToBeAppended(std::size_t first, std::size_t count) override;
    void rowsAppended() override;
    void aboutToReorder() override;
    void reordered(std::span<const std::uint32_t> newPosition) override;
    void aboutToChange() override;
    void changed() override;

    ResultList& list_;
    int runs_ = 0;  // runs holding a batch (a Refresh may run inside another's yield)
    bool showPosted_ = false;
};

}  // namespace results
