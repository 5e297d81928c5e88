/*
 * Joins the in-memory editor model to Qt widgets and keeps the two in step. The window registers
 * itself as both listeners of vbe_, so changes in the model arrive here as calls such as
 * projectsChanged or codePaneShown. In the other direction, a click in the explorer or the
 * activation of a code window sets the active project or pane in vbe_. The flag shutDown_ is
 * shared by both directions: once shutDown has set it, the handlers that touch the tree or the
 * code windows return at once.
 */
#include "editor_window.h"

#include <utility>

#include "code_pane_view.h"
#include "command_bar_menu.h"
#include "addin_manager_dialog.h"
#include "editor_message.h"
#include "error_report.h"
#include "load_error.h"
#include "platform.h"
#include "project_loader.h"
#include "project_tree_model.h"
#include "project_watcher.h"
#include "text_codec.h"
#include "tool_window_dock.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTreeView>
#include <QtDebug>

namespace editor {

namespace fs = std::filesystem;

namespace {

// Brings a path to one form, so that two spellings of one place compare equal, such as
// "/p/./b.bas" and "/p/b.bas". weakly_canonical also takes a path whose last parts do not exist;
// if the file system reports an error, the path is only tidied as text.
fs::path comparable(const fs::path& path) {
    std::error_code ec;
    fs::path result = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : result;
}

// The cast is there because Parent() cannot be called on a const module. A module whose parent is
// not a MemoryVBComponent has no project and gives null.
std::shared_ptr<vbide::MemoryVBProject> projectOf(const vbide::MemoryCodeModule& module) {
    auto component = std::dynamic_pointer_cast<vbide::MemoryVBComponent>(const_cast<vbide::MemoryCodeModule&>(module).Parent());
    return component ? component->project() : nullptr;
}
}  // namespace

// Members are built in the order the class declares them, and addIns_ is given vbe_ and server_,
// so it has to stay declared after both.
EditorWindow::EditorWindow(platform::RegistryFile registry, QWidget* parent)
    : QMainWindow(parent), registry_(registry), vbe_(std::make_shared<vbide::MemoryVBE>()), server_(registry),
      addIns_(std::make_unique<AddInHost>(vbe_, server_, registry)) {
    setObjectName(QStringLiteral("zettelwartEditor"));
    vbe_->setListener(this);
    vbe_->setExtensibilityListener(this);
    // Documents for tool windows are created by the class server from their program id. A
    // ServerError is logged and becomes null, so the caller gets no document instead of an
    // exception.
    vbe_->memoryWindows()->setDocumentFactory([this](std::u16string_view progId) -> std::shared_ptr<vb::Dispatch> {
        try {
            return server_.createObject(progId);
        } catch (const ServerError& failure) {
            qWarning().noquote() << QString::fromStdU16String(failure.message())
                                 << QString::fromStdString(failure.systemDetail());
            return nullptr;
        }
    });

    watcher_ = new ProjectWatcher(
        [this](const std::shared_ptr<vbide::MemoryVBProject>& project) {
            if (!shutDown_) reloadProject(project);
        },
        this);

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("codeWindows"));
    setCentralWidget(mdi_);
    // Code windows shrink with the area (a tool window docks, the editor gets smaller).
    mdi_->viewport()->installEventFilter(this);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &EditorWindow::subWindowActivated);

    model_ = new ProjectTreeModel(vbe_, this);
    explorer_ = new QTreeView;
    explorer_->setObjectName(QStringLiteral("projectExplorer"));
    explorer_->setHeaderHidden(true);
    explorer_->setModel(model_);
    explorer_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // setModel gives the view a new selection model, so this connection has to come after it; made
    // earlier, it would hang on the wrong object.
    connect(explorer_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &EditorWindow::explorerCurrentChanged);
    connect(explorer_, &QTreeView::doubleClicked, this, &EditorWindow::explorerActivated);
    auto* explorerDock = new QDockWidget(QStringLiteral("Projekt-Explorer"), this);
    explorerDock->setObjectName(QStringLiteral("projectExplorerDock"));
    explorerDock->setWidget(explorer_);
    addDockWidget(Qt::LeftDockWidgetArea, explorerDock);

    // The menus have to exist before projectsChanged runs, because that call enables or disables
    // closeProjectAction_ and, through activeProjectChanged, reloadAction_. It also gives the
    // window its first title.
    buildMenus();
    viewMenu_->addAction(explorerDock->toggleViewAction());
    projectsChanged();
    resize(1000, 700);
}

EditorWindow::~EditorWindow() {
    // Covers a window that is destroyed without having been closed; after a close this call
    // returns at once.
    shutDown();
    // The windows go before the model they show.
    delete std::exchange(mdi_, nullptr);
}

void EditorWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
    file->setObjectName(QStringLiteral("menuDatei"));
    QAction* open = file->addAction(QStringLiteral("Ö&ffnen…"), this, &EditorWindow::openFileChosen);
    open->setShortcut(QKeySequence::Open);
    file->addAction(QStringLiteral("&Ordner öffnen…"), this, &EditorWindow::openFolderChosen);
    reloadAction_ = file->addAction(QStringLiteral("Neu &laden"), this, [this] {
        if (auto active = std::dynamic_pointer_cast<vbide::MemoryVBProject>(vbe_->ActiveVBProject())) {
            reloadProject(active);
        }
    });
    file->addSeparator();
    closeProjectAction_ = file->addAction(QStringLiteral("Projekt &schließen"), this, &EditorWindow::closeActiveProject);
    file->addSeparator();
    file->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);

    viewMenu_ = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    viewMenu_->setObjectName(QStringLiteral("menuAnsicht"));

    addInsMenu_ = menuBar()->addMenu(QStringLiteral("&Add-Ins"));
    addInsMenu_->setObjectName(QStringLiteral("menuAddIns"));
    // This entry is the fixed part of the menu: commandBarChanged passes it as keep, so a refill
    // replaces only what follows it.
    addInManagerAction_ = addInsMenu_->addAction(QStringLiteral("Add-In-&Manager…"), this, &EditorWindow::showAddInManager);

    // This menu is not in the menu bar; openSubWindow hands it to each code view for its context
    // actions.
    codeWindowMenu_ = new QMenu(this);
    codeWindowMenu_->setObjectName(QStringLiteral("menuCodeWindow"));

    for (const auto* name : {u"Add-Ins", u"Code Window"}) {
        // Bars that exist already are drawn here, which needs both menus from above; later changes
        // come in through the listener.
        if (auto bar = vbe_->memoryCommandBars()->bar(name)) commandBarChanged(*bar);
    }
}

// --- projects ---

std::shared_ptr<vbide::MemoryVBProject> EditorWindow::loadOrReport(const fs::path& path) {
    try {
        return vbide::loadProject(path);
    } catch (const vbide::LoadError& failure) {
        showEditorError(failure.message());
    } catch (...) {
        // current_exception passes on whatever is being handled, so errorOf can describe
        // exceptions of other types too. The path in front tells which project failed.
        showEditorError(text::pathText(path) + u": " + vb::errorOf(std::current_exception()).description());
    }
    return nullptr;
}

bool EditorWindow::openProject(const fs::path& path) {
    const fs::path wanted = comparable(path);
    // Projects without a file name have nothing to compare and are passed over. The others are
    // brought to the same form as wanted, so a second spelling of an open path activates that
    // project and does not load it twice.
    for (const auto& open : vbe_->projects()) {
        if (!open->FileName().empty() && comparable(fs::path(text::toUtf8(open->FileName()))) == wanted) {
            vbe_->setActiveProject(open);
            return true;
        }
    }
    auto project = loadOrReport(path);
    if (!project) return false;
    // The source has to be known before the model announces the project, because
    // activeProjectChanged asks the watcher for it to decide whether reloading is offered.
    watcher_->watch(project, path);
    vbe_->addProject(project);
    return true;
}

bool EditorWindow::reloadProject(const std::shared_ptr<vbide::MemoryVBProject>& project) {
    const std::optional<fs::path> source = watcher_->sourceOf(project.get());
    if (!source) return false;
    auto fresh = loadOrReport(*source);
    // The project object itself stays and only takes over the components of the fresh one, so
    // pointers held to the project remain good. After a failed read nothing is touched.
    if (fresh) project->takeComponentsOf(*fresh);
    // Runs after a failed read as well, which keeps the source under watch for a later attempt.
    watcher_->watch(project, *source);
    return fresh != nullptr;
}

void EditorWindow::closeActiveProject() {
    if (auto active = std::dynamic_pointer_cast<vbide::MemoryVBProject>(vbe_->ActiveVBProject())) {
        // Only the model is told here. The code windows and the watch of the project are cleared
        // away in projectsChanged.
        vbe_->removeProject(active);
    }
}

void EditorWindow::openFileChosen() {
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Projekt öffnen"), QString(),
        QStringLiteral("VBA-Projekte (*.bas *.cls *.frm *.xlsm *.xlsb *.xlam *.xltm *.xls *.xla *.xlt *.docm *.dotm "
                       "*.doc *.dot);;Alle Dateien (*)"));
    // A cancelled dialog returns an empty name.
    if (!file.isEmpty()) openProject(fs::path(file.toStdU16String()));
}

void EditorWindow::openFolderChosen() {
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Ordner öffnen"));
    if (!folder.isEmpty()) openProject(fs::path(folder.toStdU16String()));
}

void EditorWindow::projectsChanged() {
    if (shutDown_) return;
    // The model reset loses the expanded branches and the current row. The branches are opened
    // again right here, the current row is set by activeProjectChanged at the end.
    model_->reload();
    explorer_->expandAll();
    closeOrphanedPanes();
    watcher_->keepOnly(vbe_->projects());
    closeProjectAction_->setEnabled(!vbe_->projects().empty());
    activeProjectChanged(vbe_->ActiveVBProject().get());
}

void EditorWindow::activeProjectChanged(vbide::VBProject* project) {
    if (shutDown_) return;
    model_->activeProjectChanged();
    reloadAction_->setEnabled(project != nullptr && watcher_->sourceOf(dynamic_cast<vbide::MemoryVBProject*>(project)));
    QString title = QString::fromStdU16String(std::u16string(kEditorTitle));
    if (project != nullptr) title += QStringLiteral(" - [%1]").arg(QString::fromStdU16String(project->Name()));
    setWindowTitle(title);
    // If the current row already lies in this project, it is left alone; otherwise picking a
    // component would make the selection jump up to the project row.
    if (project == nullptr || model_->projectAt(explorer_->currentIndex()).get() == project) return;
    // Without the block, moving the current row would call explorerCurrentChanged and set the
    // active project again from inside its own notice. The view misses these signals too, hence
    // the explicit repaint at the end.
    const QSignalBlocker quiet(explorer_->selectionModel());
    explorer_->setCurrentIndex(model_->indexOf(dynamic_cast<vbide::MemoryVBProject*>(project)));
    explorer_->viewport()->update();
}

void EditorWindow::explorerCurrentChanged(const QModelIndex& current) {
    auto project = model_->projectAt(current);
    // The comparison ends the round trip between explorer and model: a project that is active
    // already is not set again.
    if (project && project != vbe_->ActiveVBProject()) vbe_->setActiveProject(project);
}

void EditorWindow::explorerActivated(const QModelIndex& index) {
    auto component = model_->componentAt(index);
    // Project and group rows have no component, so a double click on them shows no code.
    if (!component || !component->memoryModule()) return;
    try {
        // This only asks the model to show the pane; the window for it is opened or raised in
        // codePaneShown.
        component->memoryModule()->CodePane()->Show();
    } catch (const vb::Error& failure) {
        showEditorError(failure.description());
    }
}

// --- code panes ---

CodePaneView* EditorWindow::codeView(const vbide::MemoryCodeModule* module) const {
    QMdiSubWindow* window = subWindowOf(module);
    return window != nullptr ? qobject_cast<CodePaneView*>(window->widget()) : nullptr;
}

QMdiSubWindow* EditorWindow::subWindowOf(const vbide::MemoryCodeModule* module) const {
    // The destructor sets mdi_ to null before it deletes the area, so a call during that time
    // finds no window.
    if (mdi_ == nullptr) return nullptr;
    for (QMdiSubWindow* window : mdi_->subWindowList()) {
        // A closed window waits hidden for its deletion.
        if (window->isHidden()) continue;
        auto* view = qobject_cast<CodePaneView*>(window->widget());
        // Modules are compared by identity, so two of the same name in different projects have
        // separate windows.
        if (view != nullptr && view->module().get() == module) return window;
    }
    return nullptr;
}

QMdiSubWindow* EditorWindow::openSubWindow(const std::shared_ptr<vbide::MemoryCodeModule>& module) {
    auto* view = new CodePaneView(module);
    view->setContextActions(codeWindowMenu_);
    QMdiSubWindow* window = mdi_->addSubWindow(view);
    window->setObjectName(QStringLiteral("codeWindow"));
    // Closing hides the window at once and deletes it later from the event loop. In between it is
    // still in subWindowList, which is why subWindowOf looks at isHidden.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // For component "Modul1" in project "Kasse" the finished title is "Kasse - Modul1 (Code)";
    // without a project the first part is missing.
    QString title = QString::fromStdU16String(module->Parent()->Name()) + QStringLiteral(" (Code)");
    if (auto project = projectOf(*module)) title.prepend(QString::fromStdU16String(project->Name()) + QStringLiteral(" - "));
    window->setWindowTitle(title);
    // A new code window takes the whole area, so none opens partly outside it.
    window->setGeometry(mdi_->viewport()->rect());
    // The filter lets eventFilter see the Hide event by which it notices that this window was
    // closed.
    window->installEventFilter(this);
    return window;
}

void EditorWindow::fitIntoArea(QMdiSubWindow& window) const {
    const QRect area = mdi_->viewport()->rect();
    if (window.isMaximized() || window.isMinimized() || area.contains(window.geometry())) return;
    // What sticks out is cut off; a window left with little inside takes the whole area.
    QRect fitted = window.geometry().intersected(area);
    // In an area of 800 by 600 the cut window is kept from 200 by 150 upwards. A window entirely
    // outside has an empty intersection, falls below that and gets the whole area.
    if (fitted.width() < area.width() / 4 || fitted.height() < area.height() / 4) fitted = area;
    window.setGeometry(fitted);
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && !shutDown_ && mdi_ != nullptr && watched == mdi_->viewport()) {
        for (QMdiSubWindow* window : mdi_->subWindowList()) fitIntoArea(*window);
    }
    // A code window closed (hidden on its own, not with the editor) stops being the active pane.
    auto* window = qobject_cast<QMdiSubWindow*>(watched);
    // Hiding the editor also sends Hide to its children, but isHidden stays false for them, so the
    // active pane survives that.
    if (event->type() == QEvent::Hide && window != nullptr && window->isHidden() && !shutDown_) {
        auto* view = qobject_cast<CodePaneView*>(window->widget());
        if (view != nullptr && view->pane() && vbe_->ActiveCodePane() == view->pane()) {
            QMdiSubWindow* next = mdi_->activeSubWindow();
            // The area may still name the closing window as its active one, so that one is ruled
            // out. If no other code window is left, the active pane becomes null.
            auto* nextView = next != nullptr && next != window ? qobject_cast<CodePaneView*>(next->widget()) : nullptr;
            vbe_->setActiveCodePane(nextView != nullptr ? nextView->pane() : nullptr);
        }
    }
    // Both branches only look on; the event goes to the base class in either case.
    return QMainWindow::eventFilter(watched, event);
}

void EditorWindow::closeOrphanedPanes() {
    const auto& open = vbe_->projects();
    // subWindowList returns a list of its own, so deleting windows inside the loop does not
    // disturb it. Windows that hold something other than a code view are left alone.
    for (QMdiSubWindow* window : mdi_->subWindowList()) {
        auto* view = qobject_cast<CodePaneView*>(window->widget());
        if (view == nullptr) continue;
        auto module = view->module();
        auto project = module ? projectOf(*module) : nullptr;
        if (!project || std::find(open.begin(), open.end(), project) == open.end()) delete window;
    }
}

void EditorWindow::codePaneShown(vbide::CodePane& pane) {
    if (shutDown_) return;
    auto* memoryPane = dynamic_cast<vbide::MemoryCodePane*>(&pane);
    auto module = memoryPane != nullptr ? memoryPane->module() : nullptr;
    if (!module) return;
    QMdiSubWindow* window = subWindowOf(module.get());
    if (window == nullptr) window = openSubWindow(module);
    // A window that was open before may have been dragged partly out of the area since.
    fitIntoArea(*window);
    window->show();
    window->raise();
    // If this changes the active window, subWindowActivated follows and makes the pane and its
    // project the active ones in vbe_.
    mdi_->setActiveSubWindow(window);
    auto* view = qobject_cast<CodePaneView*>(window->widget());
    view->applyPaneSelection();
    view->setFocus();
}

void EditorWindow::selectionChanged(vbide::CodePane& pane) {
    if (shutDown_) return;
    auto* memoryPane = dynamic_cast<vbide::MemoryCodePane*>(&pane);
    auto module = memoryPane != nullptr ? memoryPane->module() : nullptr;
    // Without an open window there is nothing to update; codePaneShown applies the pane's
    // selection when one opens.
    if (CodePaneView* view = module ? codeView(module.get()) : nullptr) view->applyPaneSelection();
}

void EditorWindow::linesChanged(vbide::CodeModule& module) {
    if (shutDown_) return;
    if (CodePaneView* view = codeView(dynamic_cast<vbide::MemoryCodeModule*>(&module))) view->reload();
}

void EditorWindow::subWindowActivated(QMdiSubWindow* window) {
    // Qt passes null when no sub-window is active any longer. The active pane is then kept; a
    // closed window is dealt with in eventFilter.
    if (shutDown_ || window == nullptr) return;
    auto* view = qobject_cast<CodePaneView*>(window->widget());
    auto module = view != nullptr ? view->module() : nullptr;
    if (!module) return;
    vbe_->setActiveCodePane(view->pane());
    auto project = projectOf(*module);
    if (project && project != vbe_->ActiveVBProject()) vbe_->setActiveProject(project);
}

// --- command bars ---

void EditorWindow::commandBarChanged(vbide::MemoryCommandBar& bar) {
    if (shutDown_) return;
    // Bars are told apart by name alone, and a bar with another name has no menu here.
    if (bar.Name() == u"Add-Ins") fillFromCommandBar(*addInsMenu_, bar, addInManagerAction_);
    if (bar.Name() == u"Code Window") fillFromCommandBar(*codeWindowMenu_, bar);
}

// --- tool windows ---

ToolWindowDock* EditorWindow::dockOf(const vbide::MemoryToolWindow* window) const {
    auto found = docks_.find(window);
    return found != docks_.end() ? found->second : nullptr;
}

void EditorWindow::toolWindowCreated(vbide::MemoryToolWindow& window) {
    if (shutDown_) return;
    auto* dock = new ToolWindowDock(window, this);
    // Only a HostedDocument has a widget to offer. For other documents, or when fetching the
    // widget fails, the dock is still made, just without content.
    if (auto* hosted = dynamic_cast<vbide::HostedDocument*>(window.document().get())) {
        try {
            // static_cast checks nothing, so documentWindow has to return a pointer that really is
            // a QWidget.
            const auto widget = intoAddIn(u"Das Dokument " + inQuotes(window.progId()) + u" liefert kein Fenster",
                                          [&] { return static_cast<QWidget*>(hosted->documentWindow()); });
            if (widget != nullptr) dock->setWidget(widget);
        } catch (const ServerError& failure) {
            showEditorError(failure);
        }
    }
    // With nothing stored, kept is empty: the dock goes to the default area and its size is left
    // to Qt.
    const std::optional<DockPlacement> kept = readPlacement(registry_, window.guidPosition());
    const DockPlacement placement = kept.value_or(DockPlacement{});
    addDockWidget(placement.area, dock);
    if (kept && placement.floating) {
        dock->setFloating(true);
        if (placement.geometry.isValid()) dock->setGeometry(placement.geometry);
    } else if (kept && placement.geometry.isValid()) {
        // A docked window can ask for one dimension only: its width at the left or right, its
        // height at the top or bottom. A stored 300 by 500 on the left asks for a width of 300.
        const bool sideways = placement.area == Qt::LeftDockWidgetArea || placement.area == Qt::RightDockWidgetArea;
        resizeDocks({dock}, {sideways ? placement.geometry.width() : placement.geometry.height()},
                    sideways ? Qt::Horizontal : Qt::Vertical);
    }
    dock->setVisible(window.Visible());
    // Connected only after the placement has been restored, so the moves made above do not write
    // half-restored values back to the registry.
    connect(dock, &QDockWidget::dockLocationChanged, this, [this, dock] { savePlacement(*dock); });
    connect(dock, &QDockWidget::topLevelChanged, this, [this, dock] { savePlacement(*dock); });
    viewMenu_->addAction(dock->toggleViewAction());
    // Until this entry exists dockOf finds nothing, so a visibility notice during the set-up is
    // ignored; the state was read from the window directly.
    docks_[&window] = dock;
}

void EditorWindow::toolWindowVisibilityChanged(vbide::MemoryToolWindow& window) {
    ToolWindowDock* dock = dockOf(&window);
    if (dock == nullptr) return;
    dock->setVisible(window.Visible());
    // Brings the dock to the front when it shares its place with others as a tab.
    if (window.Visible()) dock->raise();
}

void EditorWindow::toolWindowDestroyed(vbide::MemoryToolWindow& window) {
    ToolWindowDock* dock = dockOf(&window);
    if (dock == nullptr) return;
    // The entry goes first, so a notice that arrives during the rest no longer reaches this dock.
    // The placement is then saved while the dock still has one.
    docks_.erase(&window);
    savePlacement(*dock);
    // The document owns its window: it leaves the dock before the dock goes.
    if (QWidget* widget = dock->widget()) widget->setParent(nullptr);
    delete dock;
}

void EditorWindow::savePlacement(const ToolWindowDock& dock) {
    try {
        writePlacement(registry_, dock.toolWindow().guidPosition(), dock.placement());
    } catch (const vb::Error& failure) {
        // A failed write costs only the remembered position, so it is logged and the move or
        // removal carries on.
        qWarning().noquote() << QString::fromStdU16String(failure.description());
    }
}

// --- add-ins ---

void EditorWindow::connectStartupAddIns() {
    // The failures come back as a list, so the first box appears only after connectAtStartup has
    // returned.
    for (const ServerError& failure : addIns_->connectAtStartup()) showEditorError(failure);
}

void EditorWindow::showAddInManager() {
    AddInManagerDialog dialog(*addIns_, this);
    dialog.exec();
}

// --- closing ---

void EditorWindow::closeEvent(QCloseEvent* event) {
    shutDown();
    event->accept();
}

void EditorWindow::shutDown() {
    if (shutDown_) return;
    // Saved while all docks still exist, since disconnecting an add-in may destroy its tool
    // windows.
    for (const auto& [window, dock] : docks_) savePlacement(*dock);
    const std::vector<ServerError> failures = addIns_->disconnectAll(vbide::ext_DisconnectMode::ext_dm_HostShutdown);
    // Set only after disconnectAll, so that notices caused by the departing add-ins are still
    // handled, and before the boxes below, so that later ones leave tree and code windows alone.
    shutDown_ = true;
    for (const ServerError& failure : failures) showEditorError(failure);
    // Windows an add-in did not release: their documents keep their widgets.
    for (const auto& [window, dock] : docks_) {
        if (QWidget* widget = dock->widget()) widget->setParent(nullptr);
        delete dock;
    }
    docks_.clear();
    // vbe() hands out shared ownership, so the model may outlive this window and must not keep
    // pointers to it.
    vbe_->setListener(nullptr);
    vbe_->setExtensibilityListener(nullptr);
}

}  // namespace editor
