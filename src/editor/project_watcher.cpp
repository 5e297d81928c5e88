#include "project_watcher.h"

#include "project_loader.h"

#include <QFileSystemWatcher>

namespace editor {

namespace fs = std::filesystem;

namespace {

QString watchable(const fs::path& path) { return QString::fromStdString(path.string()); }

// The folder and every folder below it (new module files appear in them),
// or nothing for a file. Hidden folders (.git and the like) are left out:
// their churn is not the project's, and a module file in one is still
// watched as a file.
QStringList foldersBelow(const fs::path& source) {
    QStringList folders;
    std::error_code ec;
    if (!fs::is_directory(source, ec)) return folders;
    folders << watchable(source);
    for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_directory(typeError)) continue;
        if (it->path().filename().string().starts_with('.')) {
            it.disable_recursion_pending();
            continue;
        }
        folders << watchable(it->path());
    }
    return folders;
}

}  // namespace

ProjectWatcher::ProjectWatcher(Changed changed, QObject* parent)
    : QObject(parent), changed_(std::move(changed)), watcher_(new QFileSystemWatcher(this)) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, &ProjectWatcher::tellChanged);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &ProjectWatcher::pathChanged);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &ProjectWatcher::pathChanged);
}

void ProjectWatcher::watch(const std::shared_ptr<vbide::MemoryVBProject>& project, const fs::path& source) {
    Watched& watched = watched_[project.get()];
    unwatch(watched);
    watched.project = project;
    watched.source = source;
    watched.paths = foldersBelow(source);
    if (watched.paths.isEmpty()) watched.paths << watchable(source);
    for (const auto& component : project->components()) {
        const fs::path& file = component->origin().file;
        if (!file.empty() && !watched.paths.contains(watchable(file))) watched.paths << watchable(file);
    }
    // Paths that are gone already are left out; the reload they cause tells the user.
    watcher_->addPaths(watched.paths);
}

void ProjectWatcher::unwatch(Watched& watched) {
    if (watched.paths.isEmpty()) return;
    // A path that another open project also reads stays watched.
    QStringList stillUsed;
    for (const auto& [project, other] : watched_) {
        if (&other != &watched) stillUsed += other.paths;
    }
    QStringList released;
    for (const QString& path : watched.paths) {
        if (!stillUsed.contains(path)) released << path;
    }
    if (!released.isEmpty()) watcher_->removePaths(released);
    watched.paths.clear();
}

void ProjectWatcher::forget(const vbide::MemoryVBProject* project) {
    auto found = watched_.find(project);
    if (found == watched_.end()) return;
    unwatch(found->second);
    watched_.erase(found);
    pending_.erase(project);
}

void ProjectWatcher::keepOnly(const std::vector<std::shared_ptr<vbide::MemoryVBProject>>& open) {
    std::vector<const vbide::MemoryVBProject*> closed;
    for (const auto& entry : watched_) {
        const vbide::MemoryVBProject* project = entry.first;
        if (std::none_of(open.begin(), open.end(), [project](const auto& o) { return o.get() == project; })) {
            closed.push_back(project);
        }
    }
    for (const auto* project : closed) forget(project);
}

std::optional<fs::path> ProjectWatcher::sourceOf(const vbide::MemoryVBProject* project) const {
    auto found = watched_.find(project);
    if (found == watched_.end()) return std::nullopt;
    return found->second.source;
}

void ProjectWatcher::pathChanged(const QString& path) {
    for (const auto& [project, watched] : watched_) {
        if (watched.paths.contains(path)) pending_.insert(project);
    }
    if (!pending_.empty()) settle_.start();
}

void ProjectWatcher::tellChanged() {
    // A report of the last change may be on screen, running its own event loop.
    if (telling_) {
        settle_.start();
        return;
    }
    telling_ = true;
    while (!pending_.empty()) {
        const auto* key = *pending_.begin();
        pending_.erase(pending_.begin());
        auto found = watched_.find(key);
        if (found == watched_.end()) continue;
        if (auto project = found->second.project.lock()) changed_(project);
    }
    telling_ = false;
}

}  // namespace editor
