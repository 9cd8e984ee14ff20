#pragma once
// The windows the program places itself open wholly inside the screen's available area, their title bars included,
// so that each can be reached, moved and closed with the mouse. Rectangles are on the screen, in logical pixels.
#include <QMargins>
#include <QRect>

#include <optional>

class QWidget;

namespace windowplace {

// A window's frame rectangle moved, and made smaller where it is larger than the area, so that it lies wholly inside
// area.
QRect keepInside(const QRect& frame, const QRect& area);

// The available area of the screen that holds point, else of the window's own screen.
QRect availableArea(const QWidget* window, const QPoint& point);
// While alive, the available area is the one given, whatever the screens (tests whose windows stand for a screen
// larger than the one they run on).
class AreaOverride {
public:
    explicit AreaOverride(const QRect& area);
    ~AreaOverride();
    AreaOverride(const AreaOverride&) = delete;
    AreaOverride& operator=(const AreaOverride&) = delete;

private:
    std::optional<QRect> m_previous;
};
// What a window's frame adds around it, as the window system told it; none for a window shown where there is no
// window manager. Before the window is made a title bar of the style's height is reckoned in (without a window manager
// the window then only stands a little lower than it could).
QMargins frameMargins(const QWidget* window);

// Gives a top-level window the frame rectangle frame, which lies inside area (its size within the window's least and
// largest sizes). Should the window system, when the window shows, tell a frame elsewhere or of other margins than
// reckoned, the window is given that frame rectangle again with them, and brought inside area where its least size
// makes it larger.
void setFrame(QWidget* window, const QRect& frame, const QRect& area);
// Moves a top-level window so that its frame's top-left corner is at frameTopLeft, then into the available area as
// keepInside does; the window keeps its size unless it is larger than the area. Should the window system, when the
// window shows, tell a frame elsewhere or larger than reckoned, the window is placed so again.
void placeInside(QWidget* window, const QPoint& frameTopLeft);

}  // namespace windowplace
