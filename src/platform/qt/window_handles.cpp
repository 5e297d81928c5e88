/*
 * Keeps one process-wide table from integer handles to widgets. Numbers are handed out from 1
 * upwards and not reused, so a stale handle finds nothing instead of a newer widget.
 */
#include "window_handles.h"

#include <QPointer>
#include <QWidget>

#include <map>

namespace platform {

namespace {
struct Registry {
    std::map<std::int32_t, QPointer<QWidget>> windows;
    std::int32_t next = 1;
};

Registry& registry() {
    static Registry instance;
    return instance;
}
}  // namespace

std::int32_t handleForWindow(QWidget* window) {
    if (window == nullptr) return 0;
    Registry& r = registry();
    for (const auto& [handle, widget] : r.windows) {
        if (widget == window) return handle;
    }
    const std::int32_t handle = r.next++;
    r.windows.emplace(handle, window);
    // Drops the entry when the widget dies; the lambda captures the number, not the pointer.
    QObject::connect(window, &QObject::destroyed, [handle] { registry().windows.erase(handle); });
    return handle;
}

QWidget* windowForHandle(std::int32_t handle) {
    const Registry& r = registry();
    const auto found = r.windows.find(handle);
    return found == r.windows.end() ? nullptr : found->second.data();
}

}  // namespace platform
