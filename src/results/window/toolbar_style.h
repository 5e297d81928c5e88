#pragma once
// The toolbar's own metrics: no frame, margin or spacing around the buttons,
// so buttons as high as the toolbar keep their full height. Everything else
// is drawn by the style the application uses.

#include <QProxyStyle>

namespace results {

class ToolbarStyle final : public QProxyStyle {
public:
    ToolbarStyle();
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

}  // namespace results
