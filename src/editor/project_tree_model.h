#pragma once
// The project explorer's tree: projects, under each the component groups
// the editor shows (documents, forms, modules, class modules), under each
// group its components.

#include "memory_model.h"

#include <QAbstractItemModel>

#include <memory>
#include <vector>

namespace editor {

// The group heading of a component kind; the document group is named after
// the host application of the project's file.
QString componentGroupName(vbide::vbext_ComponentType type, std::u16string_view projectFileName);

class ProjectTreeModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit ProjectTreeModel(std::shared_ptr<vbide::MemoryVBE> vbe, QObject* parent = nullptr);
    ~ProjectTreeModel() override;

    // Reads the projects again.
    void reload();
    // Repaints the projects (the active one is bold).
    void activeProjectChanged();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The project an index stands for or lies in; nothing for an invalid index.
    std::shared_ptr<vbide::MemoryVBProject> projectAt(const QModelIndex& index) const;
    // The component of a component row; nothing for a project or group row.
    std::shared_ptr<vbide::MemoryVBComponent> componentAt(const QModelIndex& index) const;
    QModelIndex indexOf(const vbide::MemoryVBProject* project) const;
    QModelIndex indexOf(const vbide::MemoryVBComponent* component) const;

private:
    struct Node;
    Node* nodeAt(const QModelIndex& index) const;
    QModelIndex indexOfNode(const Node* node) const;

    std::shared_ptr<vbide::MemoryVBE> vbe_;
    std::vector<std::unique_ptr<Node>> projects_;
};

}  // namespace editor
