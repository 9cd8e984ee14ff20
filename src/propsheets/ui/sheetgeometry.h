#pragma once
// The property window on screen. The sheets place their rows in twips, with widths designed for a font narrower
// than the program's pinned family at the same size; the window draws every horizontal place and width wider by
// kWidthScale, so that captions, labels, combo items and grid headers keep the room the design gave them.
// Vertical places are drawn as they are.
#include <QRect>

#include <cmath>

#include "platform/twips.h"

namespace sheetpx {

constexpr double kWidthScale = 1.25;

// A horizontal place or width in twips, in pixels.
inline int x(double twipsX) { return twips::toPx(twipsX * kWidthScale); }

// A rectangle in twips (left, top, width, height) in pixels; the width is measured between the scaled edges, so
// that rows sharing an edge in twips share it on screen.
inline QRect rect(double left, double top, double width, double height) {
    const int l = x(left);
    return QRect(l, twips::toPx(top), x(left + width) - l, twips::toPx(height));
}

// A horizontal place in pixels, in the sheet's twips.
inline int xTwips(int px) { return static_cast<int>(std::lround(twips::fromPx(px) / kWidthScale)); }

}  // namespace sheetpx
