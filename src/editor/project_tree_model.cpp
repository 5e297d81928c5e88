/*
 * Presents the open projects to a Qt view as a tree of three levels: project, component group,
 * component. reload builds all nodes anew from vbe_ inside a model reset, and the other methods
 * only read them. An index carries a raw pointer to its Node, which is owned through projects_, so
 * indexes from before a reload must not be used after it. The model does not notice changes in
 * vbe_ by itself: its owner has to call reload or activeProjectChanged.
 */
#include "project_tree_model.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QStyle>

#include <algorithm>
#include <array>

namespace editor {

using vbide::vbext_ComponentType;

// The level shows in the fields: a project has no parent, a component row has component set, and a
// group has a parent but no component. project is filled on all three levels, so projectAt works
// for groups and components too.
struct ProjectTreeModel::Node {
    Node* parent = nullptr;
    // Position among the siblings, stored so that an index for a parent can be made without a
    // search.
    int row = 0;
    QString text;
    std::shared_ptr<vbide::MemoryVBProject> project;
    std::shared_ptr<vbide::MemoryVBComponent> component;
    std::vector<std::unique_ptr<Node>> children;
};

QString componentGroupName(vbext_ComponentType type, std::u16string_view projectFileName) {
    switch (type) {
    case vbext_ComponentType::vbext_ct_Document: {
        // The suffix alone decides: "Brief.docm" gives "docm" and so Word, while "Mappe1.xlsm"
        // passes both tests and ends at Excel. A project without a file name ends there too.
        const QString suffix = QFileInfo(QString::fromStdU16String(std::u16string(projectFileName))).suffix().toLower();
        if (suffix.startsWith(QLatin1String("doc")) || suffix.startsWith(QLatin1String("dot"))) {
            return QStringLiteral("Microsoft Word Objekte");
        }
        if (suffix.startsWith(QLatin1String("pp")) || suffix.startsWith(QLatin1String("pot"))) {
            return QStringLiteral("Microsoft PowerPoint Objekte");
        }
        return QStringLiteral("Microsoft Excel Objekte");
    }
    case vbext_ComponentType::vbext_ct_MSForm: return QStringLiteral("Formulare");
    case vbext_ComponentType::vbext_ct_StdModule: return QStringLiteral("Module");
    case vbext_ComponentType::vbext_ct_ClassModule: return QStringLiteral("Klassenmodule");
    }
    return QStringLiteral("Module");
}

ProjectTreeModel::ProjectTreeModel(std::shared_ptr<vbide::MemoryVBE> vbe, QObject* parent)
    : QAbstractItemModel(parent), vbe_(std::move(vbe)) {
    reload();
}

ProjectTreeModel::~ProjectTreeModel() = default;

void ProjectTreeModel::reload() {
    // The editor's order of the groups; inside a group the components go by name.
    constexpr std::array kGroups{vbext_ComponentType::vbext_ct_Document, vbext_ComponentType::vbext_ct_MSForm,
                                 vbext_ComponentType::vbext_ct_StdModule, vbext_ComponentType::vbext_ct_ClassModule};
    // The old nodes may go only after this call, which tells the views to give up their indexes
    // into them.
    beginResetModel();
    projects_.clear();
    for (const auto& project : vbe_->projects()) {
        auto projectNode = std::make_unique<Node>();
        // The count before the push is the position the node will have.
        projectNode->row = static_cast<int>(projects_.size());
        projectNode->project = project;
        projectNode->text = QString::fromStdU16String(project->Name());
        // "VBAProject (Mappe1.xlsm)"; a folder named as its project shows the name once.
        if (const std::u16string file = project->FileName(); !file.empty()) {
            const QString fileName = QFileInfo(QString::fromStdU16String(file)).fileName();
            if (fileName != projectNode->text) projectNode->text += QStringLiteral(" (%1)").arg(fileName);
        }
        for (const vbext_ComponentType type : kGroups) {
            // One pass over the components per group keeps the groups in their fixed order. A
            // component of a type not listed in kGroups does not appear in the tree.
            std::vector<std::shared_ptr<vbide::MemoryVBComponent>> members;
            for (const auto& component : project->components()) {
                if (component->Type() == type) members.push_back(component);
            }
            // Empty groups are left out and take no row: in a project with only forms and standard
            // modules, "Formulare" is row 0 and "Module" row 1.
            if (members.empty()) continue;
            // Names are compared as text, so "Modul10" comes before "Modul2". Names that differ
            // only in case count as equal and keep the project's order.
            std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
                return QString::fromStdU16String(a->Name()).compare(QString::fromStdU16String(b->Name()),
                                                                    Qt::CaseInsensitive) < 0;
            });
            auto group = std::make_unique<Node>();
            group->parent = projectNode.get();
            group->row = static_cast<int>(projectNode->children.size());
            group->project = project;
            group->text = componentGroupName(type, project->FileName());
            for (auto& member : members) {
                auto leaf = std::make_unique<Node>();
                leaf->parent = group.get();
                leaf->row = static_cast<int>(group->children.size());
                leaf->project = project;
                leaf->text = QString::fromStdU16String(member->Name());
                // Moved only now, because the line above still reads the name through member.
                leaf->component = std::move(member);
                group->children.push_back(std::move(leaf));
            }
            projectNode->children.push_back(std::move(group));
        }
        projects_.push_back(std::move(projectNode));
    }
    endResetModel();
}

void ProjectTreeModel::activeProjectChanged() {
    // Without projects there is no valid first or last row to announce.
    if (projects_.empty()) return;
    // Only the font of the project rows depends on the active project, so the rows below them need
    // no notice.
    emit dataChanged(index(0, 0), index(static_cast<int>(projects_.size()) - 1, 0), {Qt::FontRole});
}

ProjectTreeModel::Node* ProjectTreeModel::nodeAt(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

QModelIndex ProjectTreeModel::indexOfNode(const Node* node) const {
    // Null becomes the invalid index, Qt's sign for the root, so a project row correctly reports
    // that it has no parent.
    return node != nullptr ? createIndex(node->row, 0, const_cast<Node*>(node)) : QModelIndex();
}

QModelIndex ProjectTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    // An invalid parent stands for the invisible root, whose children are the projects.
    const auto& siblings = parent.isValid() ? nodeAt(parent)->children : projects_;
    if (row >= static_cast<int>(siblings.size())) return {};
    return createIndex(row, 0, siblings[static_cast<std::size_t>(row)].get());
}

QModelIndex ProjectTreeModel::parent(const QModelIndex& child) const {
    const Node* node = nodeAt(child);
    return node != nullptr ? indexOfNode(node->parent) : QModelIndex();
}

int ProjectTreeModel::rowCount(const QModelIndex& parent) const {
    // By Qt's convention only cells of the first column have children.
    if (parent.column() > 0) return 0;
    return static_cast<int>(parent.isValid() ? nodeAt(parent)->children.size() : projects_.size());
}

int ProjectTreeModel::columnCount(const QModelIndex& /*parent*/) const { return 1; }

QVariant ProjectTreeModel::data(const QModelIndex& index, int role) const {
    const Node* node = nodeAt(index);
    if (node == nullptr) return {};
    switch (role) {
    case Qt::DisplayRole: return node->text;
    case Qt::DecorationRole: {
        const QStyle::StandardPixmap picture = node->component ? QStyle::SP_FileIcon
                                               : node->parent  ? QStyle::SP_DirIcon
                                                               : QStyle::SP_DriveHDIcon;
        return QApplication::style()->standardIcon(picture);
    }
    case Qt::FontRole:
        // Groups and components carry the project as well, so the test for a missing parent keeps
        // the bold font to the project row.
        if (node->parent == nullptr && node->project == vbe_->ActiveVBProject()) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default: return {};
    }
}

std::shared_ptr<vbide::MemoryVBProject> ProjectTreeModel::projectAt(const QModelIndex& index) const {
    const Node* node = nodeAt(index);
    return node != nullptr ? node->project : nullptr;
}

std::shared_ptr<vbide::MemoryVBComponent> ProjectTreeModel::componentAt(const QModelIndex& index) const {
    const Node* node = nodeAt(index);
    return node != nullptr ? node->component : nullptr;
}

QModelIndex ProjectTreeModel::indexOf(const vbide::MemoryVBProject* project) const {
    for (const auto& node : projects_) {
        // Only projects known at the last reload are found; for others the result is the invalid
        // index.
        if (node->project.get() == project) return indexOfNode(node.get());
    }
    return {};
}

QModelIndex ProjectTreeModel::indexOf(const vbide::MemoryVBComponent* component) const {
    for (const auto& projectNode : projects_) {
        for (const auto& group : projectNode->children) {
            for (const auto& leaf : group->children) {
                // Project and group nodes have no component of their own, so only the leaves are
                // compared.
                if (leaf->component.get() == component) return indexOfNode(leaf.get());
            }
        }
    }
    return {};
}

}  // namespace editor
