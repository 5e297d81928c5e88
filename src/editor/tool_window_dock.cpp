/*
 * Remembers where a tool window was placed and keeps the window informed when the user shows or
 * closes its dock. ToolWindowDock::placement gives the present state, writePlacement stores it as
 * three text values under the window's GUID, and readPlacement turns them back into a
 * DockPlacement.
 */
#include "tool_window_dock.h"

#include "vb_error.h"

#include <QAction>
#include <QCloseEvent>
#include <QStringList>

namespace editor {

namespace {
std::u16string groupOf(std::u16string_view guid) {
    std::u16string group(kToolWindowsRoot);
    group += u'/';
    group += guid;
    return group;
}

// Accepts exactly one of the four sides. Qt's area values are bit flags, so 0 (no area) and
// combinations such as 3 (left and right) are refused.
bool knownArea(int area) {
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea || area == Qt::TopDockWidgetArea ||
           area == Qt::BottomDockWidgetArea;
}
}  // namespace

std::optional<DockPlacement> readPlacement(const platform::RegistryFile& registry, std::u16string_view guid) {
    try {
        const std::u16string group = groupOf(guid);
        const auto area = registry.read(group, u"Area");
        // Area decides whether a placement exists at all; the other values have fallbacks.
        if (!area) return std::nullopt;
        DockPlacement placement;
        bool ok = false;
        const int areaValue = QString::fromStdU16String(*area).toInt(&ok);
        // An unreadable or unknown number keeps the default bottom area, and the rest of the
        // placement is still read.
        if (ok && knownArea(areaValue)) placement.area = static_cast<Qt::DockWidgetArea>(areaValue);
        placement.floating = registry.read(group, u"Floating").value_or(u"0") == u"1";
        const QStringList parts =
            QString::fromStdU16String(registry.read(group, u"Geometry").value_or(u"")).split(u',');
        if (parts.size() == 4) {
            int values[4] = {};
            ok = true;
            for (int i = 0; i < 4 && ok; ++i) values[i] = parts[i].toInt(&ok);
            // "10,20,300,200" gives a rectangle at 10,20 of 300 by 200. A part that is no number,
            // or a width or height below 1, leaves the geometry empty. The position may be
            // negative.
            if (ok && values[2] > 0 && values[3] > 0) placement.geometry = QRect(values[0], values[1], values[2], values[3]);
        }
        return placement;
    } catch (const vb::Error&) {
        return std::nullopt;
    }
}

void writePlacement(platform::RegistryFile& registry, std::u16string_view guid, const DockPlacement& placement) {
    const std::u16string group = groupOf(guid);
    const QRect& g = placement.geometry;
    registry.write(group, u"Area", QString::number(static_cast<int>(placement.area)).toStdU16String());
    registry.write(group, u"Floating", placement.floating ? u"1" : u"0");
    registry.write(group, u"Geometry",
                   QStringLiteral("%1,%2,%3,%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()).toStdU16String());
}

// The dock keeps a reference, so the tool window must outlive it. The GUID serves as object name,
// by which Qt tells docks apart when a main window saves its state.
ToolWindowDock::ToolWindowDock(vbide::MemoryToolWindow& window, QWidget* parent)
    : QDockWidget(QString::fromStdU16String(window.Caption()), parent), window_(window) {
    setObjectName(QString::fromStdU16String(window.guidPosition()));
    connect(this, &QDockWidget::dockLocationChanged, this, [this](Qt::DockWidgetArea area) {
        if (knownArea(area)) lastArea_ = area;
    });
    // Shown or hidden by the user through the view menu.
    connect(toggleViewAction(), &QAction::triggered, this, [this](bool shown) { window_.setVisibleFromHost(shown); });
}

DockPlacement ToolWindowDock::placement() const {
    // A docked window has no position of its own worth keeping, so its size is stored at 0,0: 300
    // by 200 is written as "0,0,300,200".
    return DockPlacement{lastArea_, isFloating(), isFloating() ? geometry() : QRect(QPoint(), size())};
}

void ToolWindowDock::closeEvent(QCloseEvent* event) {
    QDockWidget::closeEvent(event);
    // The base class handles the event first; if the close is refused the dock stays open and the
    // window must not be told it is hidden.
    if (event->isAccepted()) window_.setVisibleFromHost(false);
}

}  // namespace editor
