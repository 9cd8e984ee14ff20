#pragma once
// Screen geometry is kept in twips, as the program's files and windows count it; widgets work in logical pixels.
// One logical pixel is 15 twips.
#include <QRect>

#include <cmath>

namespace twips {

constexpr int kPerPixel = 15;

// Twips to logical pixels, to the nearest pixel.
inline int toPx(double t) {
    if (!std::isfinite(t)) return 0;
    const double px = std::round(t / kPerPixel);
    if (px > 1e9) return 1000000000;
    if (px < -1e9) return -1000000000;
    return static_cast<int>(px);
}

inline int fromPx(int px) { return px * kPerPixel; }

// A rectangle given in twips (left, top, width, height) in logical pixels.
inline QRect rectPx(double left, double top, double width, double height) {
    return QRect(toPx(left), toPx(top), toPx(width), toPx(height));
}

}  // namespace twips
