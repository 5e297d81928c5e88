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

namespace twips {

// A rectangle given in twips (left, top, width, height), each part turned
// into pixels by the rule above.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

inline PixelRect toPixels(double left, double top, double width, double height) {
    return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)};
}

}  // namespace twips
