#pragma once
// The dock of one tool window, and where it was last placed, kept in the
// registry stand-in under the window's position GUID.

#include "memory_extensibility.h"
#include "registry_file.h"

#include <QDockWidget>
#include <QRect>

#include <optional>

namespace editor {

inline constexpr std::u16string_view kToolWindowsRoot = u"HKEY_CURRENT_USER/Software/Microsoft/VBA/VBE/6.0/ToolWindows";

struct DockPlacement {
    Qt::DockWidgetArea area = Qt::BottomDockWidgetArea;
    bool floating = false;
    QRect geometry;  // the floating window's geometry, or the docked size
};

// Nothing when none was kept or the registry cannot be read.
std::optional<DockPlacement> readPlacement(const platform::RegistryFile& registry, std::u16string_view guid);
// Raises vb::Error when the registry cannot be written.
void writePlacement(platform::RegistryFile& registry, std::u16string_view guid, const DockPlacement& placement);

class ToolWindowDock final : public QDockWidget {
    Q_OBJECT
public:
    ToolWindowDock(vbide::MemoryToolWindow& window, QWidget* parent);

    vbide::MemoryToolWindow& toolWindow() const { return window_; }
    // The area it was docked in last, also while it floats or is hidden.
    Qt::DockWidgetArea lastArea() const { return lastArea_; }
    DockPlacement placement() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    vbide::MemoryToolWindow& window_;
    Qt::DockWidgetArea lastArea_ = Qt::BottomDockWidgetArea;
};

}  // namespace editor
