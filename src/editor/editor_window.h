#pragma once
// The stand-in VBA editor: the project explorer, the code panes, the
// Add-Ins menu and the code window's context menu drawn from the command
// bars, the tool windows as docks, and the add-ins it loads.

#include "addin_host.h"
#include "memory_model.h"
#include "server_library.h"

#include <QMainWindow>

#include <filesystem>
#include <map>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTreeView;

namespace editor {

class CodePaneView;
class ProjectWatcher;
class ProjectTreeModel;
class ToolWindowDock;

class EditorWindow final : public QMainWindow,
                           public vbide::EditorListener,
                           public vbide::ExtensibilityListener {
    Q_OBJECT
public:
    explicit EditorWindow(platform::RegistryFile registry, QWidget* parent = nullptr);
    ~EditorWindow() override;

    const std::shared_ptr<vbide::MemoryVBE>& vbe() const { return vbe_; }
    AddInHost& addIns() { return *addIns_; }
    ClassServer& classServer() { return server_; }

    // Opens a folder of module files, a module file or an Office document;
    // a project that cannot be read is reported in a message box. A path
    // already open only becomes the active project again.
    bool openProject(const std::filesystem::path& path);
    void closeActiveProject();
    // Reads an opened project again from where it was opened (also when its
    // files change on disk): components of the same name keep their panes.
    // A source that cannot be read is reported and the project stays as it was.
    bool reloadProject(const std::shared_ptr<vbide::MemoryVBProject>& project);
    // Connects the add-ins that load at start-up; each failure is reported
    // in a message box.
    void connectStartupAddIns();
    void showAddInManager();

    QTreeView* projectExplorer() const { return explorer_; }
    ProjectTreeModel* projectModel() const { return model_; }
    QMdiArea* codeWindows() const { return mdi_; }
    QMenu* addInsMenu() const { return addInsMenu_; }
    QMenu* codeWindowMenu() const { return codeWindowMenu_; }
    QAction* reloadAction() const { return reloadAction_; }
    // The open code window of a module, or nullptr.
    CodePaneView* codeView(const vbide::MemoryCodeModule* module) const;
    ToolWindowDock* dockOf(const vbide::MemoryToolWindow* window) const;

    // EditorListener
    void codePaneShown(vbide::CodePane& pane) override;
    void selectionChanged(vbide::CodePane& pane) override;
    void activeProjectChanged(vbide::VBProject* project) override;
    void projectsChanged() override;
    void linesChanged(vbide::CodeModule& module) override;

    // ExtensibilityListener
    void commandBarChanged(vbide::MemoryCommandBar& bar) override;
    void toolWindowCreated(vbide::MemoryToolWindow& window) override;
    void toolWindowVisibilityChanged(vbide::MemoryToolWindow& window) override;
    void toolWindowDestroyed(vbide::MemoryToolWindow& window) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void openFileChosen();
    void openFolderChosen();
    void explorerCurrentChanged(const QModelIndex& current);
    void explorerActivated(const QModelIndex& index);
    void subWindowActivated(QMdiSubWindow* window);
    QMdiSubWindow* subWindowOf(const vbide::MemoryCodeModule* module) const;
    QMdiSubWindow* openSubWindow(const std::shared_ptr<vbide::MemoryCodeModule>& module);
    // A code window that sticks out of the area is brought back inside.
    void fitIntoArea(QMdiSubWindow& window) const;
    void closeOrphanedPanes();
    void savePlacement(const ToolWindowDock& dock);
    void shutDown();
    // The project read from `path`, or nothing after a message.
    std::shared_ptr<vbide::MemoryVBProject> loadOrReport(const std::filesystem::path& path);

    platform::RegistryFile registry_;
    std::shared_ptr<vbide::MemoryVBE> vbe_;
    ClassServer server_;
    std::unique_ptr<AddInHost> addIns_;
    ProjectTreeModel* model_ = nullptr;
    QTreeView* explorer_ = nullptr;
    QMdiArea* mdi_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* addInsMenu_ = nullptr;
    QAction* addInManagerAction_ = nullptr;
    QMenu* codeWindowMenu_ = nullptr;
    QAction* closeProjectAction_ = nullptr;
    QAction* reloadAction_ = nullptr;
    ProjectWatcher* watcher_ = nullptr;
    std::map<const vbide::MemoryToolWindow*, ToolWindowDock*> docks_;
    bool shutDown_ = false;
};

}  // namespace editor
