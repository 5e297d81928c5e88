#pragma once
// Which open projects were loaded from where, and which of them changed on
// disk since: the folder (with its subfolders) and the module files of a
// folder project, the file of a module-file or Office-document project.
// Changes that come in a burst (a save writes, renames, touches) are told
// once, a moment after the last.

#include "memory_model.h"

#include <QObject>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

class QFileSystemWatcher;

namespace editor {

class ProjectWatcher final : public QObject {
public:
    using Changed = std::function<void(const std::shared_ptr<vbide::MemoryVBProject>&)>;

    // `changed` runs for each project whose source changed; a change that
    // comes while it runs is told after it.
    ProjectWatcher(Changed changed, QObject* parent = nullptr);

    // Watches what `project`, loaded from `source`, was read from. Called
    // again after a reload, it watches what the project holds now.
    void watch(const std::shared_ptr<vbide::MemoryVBProject>& project, const std::filesystem::path& source);
    void forget(const vbide::MemoryVBProject* project);
    // Forgets every project that is not in `open`.
    void keepOnly(const std::vector<std::shared_ptr<vbide::MemoryVBProject>>& open);
    // Where the project was loaded from, if it was.
    std::optional<std::filesystem::path> sourceOf(const vbide::MemoryVBProject* project) const;

    // How long a burst of changes is waited out.
    static constexpr int kSettleMilliseconds = 150;

private:
    struct Watched {
        std::weak_ptr<vbide::MemoryVBProject> project;
        std::filesystem::path source;
        QStringList paths;
    };

    void pathChanged(const QString& path);
    void tellChanged();
    void unwatch(Watched& watched);

    Changed changed_;
    QFileSystemWatcher* watcher_;
    QTimer settle_;
    std::map<const vbide::MemoryVBProject*, Watched> watched_;
    std::set<const vbide::MemoryVBProject*> pending_;
    bool telling_ = false;
};

}  // namespace editor
