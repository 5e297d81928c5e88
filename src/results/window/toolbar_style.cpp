/*
 * Zeroes three toolbar metrics and leaves the others to the base style.
 */
#include "toolbar_style.h"

#include <QApplication>

namespace results {

// Made by name, because a proxy given the application's style object would take ownership of it.
ToolbarStyle::ToolbarStyle() : QProxyStyle(QApplication::style()->name()) {}

int ToolbarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    case PM_ToolBarFrameWidth:
    case PM_ToolBarItemMargin:
    case PM_ToolBarItemSpacing:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

}  // namespace results
