#include "widgets/ui/windowplace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace windowplace {
namespace {

std::optional<QRect> g_area;

// Whether the window system has told the window's frame: once the window was made and shown under a window manager.
bool frameKnown(const QWidget* window) {
    return window->testAttribute(Qt::WA_WState_Created) && window->frameGeometry() != window->geometry();
}

void place(QWidget* window, const QRect& frame, const QRect& area, bool fit);

// The inside a frame rectangle with the given margins leaves a window, within its least and largest sizes.
QSize insideOf(const QWidget* window, const QRect& frame, const QMargins& margins) {
    return frame.marginsRemoved(margins).size().expandedTo(window->minimumSize()).boundedTo(window->maximumSize());
}

// Once the window system tells a window's frame (after the window shows), the frame is put back where the window was
// placed, should the window system have put it elsewhere, and brought into the area should it be larger than
// reckoned. A window placed with a frame rectangle to fit is given that rectangle, its inside made to fit the frame.
class FrameCheck final : public QObject {
public:
    FrameCheck(QWidget* window, const QRect& frame, const QRect& area, bool fit)
        : QObject(window), m_window(window), m_frame(frame), m_area(area), m_fit(fit) {
        setObjectName(QStringLiteral("frameCheck"));
        window->installEventFilter(this);
    }
    void setFrame(const QRect& frame, const QRect& area, bool fit) {
        m_frame = frame;
        m_area = area;
        m_fit = fit;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched != m_window || (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize) ||
            !frameKnown(m_window))
            return false;
        m_window->removeEventFilter(this);
        const QMargins margins = frameMargins(m_window);
        const QSize inner = m_fit ? insideOf(m_window, m_frame, margins) : m_window->size();
        const QRect frame = keepInside(QRect(m_frame.topLeft(), inner.grownBy(margins)), m_area);
        if (frame != m_window->frameGeometry()) place(m_window, frame, m_area, m_fit);
        deleteLater();
        return false;
    }

private:
    QWidget* m_window;
    QRect m_frame;  // the frame the window was placed with
    QRect m_area;
    bool m_fit;
};

// Gives a window the frame rectangle frame, to be checked once the window system tells the frame.
void place(QWidget* window, const QRect& frame, const QRect& area, bool fit) {
    const QMargins m = frameMargins(window);
    const QSize inner = insideOf(window, frame, m);
    // A window not made yet is placed by its frame, which the window system puts where it is asked to; a made one by
    // its inside, around which the frame is drawn.
    if (window->testAttribute(Qt::WA_WState_Created)) {
        window->setGeometry(QRect(frame.topLeft() + QPoint(m.left(), m.top()), inner));
    } else {
        window->resize(inner);
        window->move(frame.topLeft());
    }
    if (frameKnown(window)) return;
    if (auto* check = window->findChild<FrameCheck*>(QStringLiteral("frameCheck"), Qt::FindDirectChildrenOnly))
        check->setFrame(frame, area, fit);
    else new FrameCheck(window, frame, area, fit);
}

}  // namespace

QRect keepInside(const QRect& frame, const QRect& area) {
    const QSize size = frame.size().boundedTo(area.size());
    const int x = qBound(area.left(), frame.left(), area.right() + 1 - size.width());
    const int y = qBound(area.top(), frame.top(), area.bottom() + 1 - size.height());
    return QRect(QPoint(x, y), size);
}

QRect availableArea(const QWidget* window, const QPoint& point) {
    if (g_area) return *g_area;
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen) screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(point, QSize(1, 1));
}

AreaOverride::AreaOverride(const QRect& area) : m_previous(g_area) { g_area = area; }

AreaOverride::~AreaOverride() { g_area = m_previous; }

QMargins frameMargins(const QWidget* window) {
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    if (window->testAttribute(Qt::WA_WState_Created))
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    return QMargins(0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), 0, 0);
}

void setFrame(QWidget* window, const QRect& frame, const QRect& area) { place(window, frame, area, true); }

void placeInside(QWidget* window, const QPoint& frameTopLeft) {
    const QRect frame(frameTopLeft, window->size().grownBy(frameMargins(window)));
    const QRect area = availableArea(window, frame.center());
    place(window, keepInside(frame, area), area, false);
}

}  // namespace windowplace
