#pragma once
// Window geometry in twips, 1440 to the inch; at 96 dpi 15 twips make one
// pixel. Layout arithmetic stays in twips (exact), and is turned into pixels
// once, at the edge, by one rule: round to the nearest pixel, halves away
// from zero. Pixels to twips is exact.

#include <cmath>
#include <cstdint>

namespace twips {

inline constexpr double kPerPixel = 15.0;

inline int toPixels(double twips) { return static_cast<int>(std::lround(twips / kPerPixel)); }
inline double fromPixels(int pixels) { return pixels * kPerPixel; }

}  // namespace twips
