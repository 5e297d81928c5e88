#pragma once
// Link labels: a read-only, borderless text box that looks like a web link,
// lights up under the pointer and opens its target (kept in the box's
// "Tag" property) through the shell. Failures reach the caller.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QColor;
class QCursor;
class QLineEdit;
class QWidget;

namespace mdl_Hyperlink {

// Windows colour values, 0x00BBGGRR.
inline constexpr std::int32_t kFarbeNormal = 0xFF0000;  // blue
inline constexpr std::int32_t kFarbeHover = 0xFF;       // red

void HyperlinkEinrichten(QLineEdit& txtBox, std::u16string_view strText, std::u16string_view strZiel,
                         QWidget* objContainer = nullptr);
void HyperlinkFormatieren(QLineEdit& txtBox, std::optional<std::int32_t> lngFarbeNormal = std::nullopt);
// X and Y in pixels relative to the box's top-left corner.
void HyperlinkMouseMove(QLineEdit& txtBox, float X, float Y,
                        std::optional<std::int32_t> lngFarbeNormal = std::nullopt,
                        std::optional<std::int32_t> lngFarbeHover = std::nullopt);
void HyperlinkClick(QLineEdit& txtBox, std::optional<std::int32_t> lngFarbeNormal = std::nullopt);
void DateiÖffnen(std::u16string_view strPfad);

// A Windows colour value as a Qt colour.
QColor Farbe(std::int32_t lngFarbe);
// Cursor 1000 of the add-in's resources with its hot spot; raises error
// 53 when the resource is missing or unreadable.
QCursor HandCursor();

}  // namespace mdl_Hyperlink
