#pragma once
// The six toolbar pictures, drawn at 16 × 16 pixels on the image list's
// mask colour RGB 192, 192, 192, which is then drawn transparent.

#include <QPixmap>

namespace results {

enum class ToolbarIcon { Refresh = 1, Stop = 2, Export = 3, Optionen = 4, Info = 5, Hilfe = 6 };

QPixmap toolbarIcon(ToolbarIcon icon);

}  // namespace results
