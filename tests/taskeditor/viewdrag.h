#pragma once
// The application view's background found and dragged by the mouse events a user's drag gives its canvas.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "taskeditor/editorcanvas.h"
#include "taskeditor/zonemap.h"

namespace editortest {

// A pixel of the view's background, the lowest found at least fromBottom twips above the view's foot; (-1, -1) where
// it shows none.
inline QPoint backgroundPixel(EditorCanvas& view, double fromBottom = 0) {
    const ZoneMap& zones = view.zones();
    for (int py = int((view.canvas().height() - fromBottom) / 15) - 10; py > 5; py -= 7)
        for (int px = 5; px < int(view.canvas().width() / 15) - 5; px += 11) {
            const int z = zones.zoneAt(px * 15, py * 15);
            if (z >= 0 && ZoneMap::keyItem(zones.zone(z).key, 3) == u"APP") return QPoint(px, py);
        }
    return QPoint(-1, -1);
}

// The canvas dragged from a pixel by dy pixels (up, towards the view's end, where negative).
inline void dragFrom(QWidget* canvas, QPoint from, int dy) {
    const auto send = [canvas](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), canvas->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(canvas, &e);
    };
    send(QEvent::MouseMove, from, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(10, dy / 2), Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(20, dy), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPoint(20, dy), Qt::NoButton);
}

}  // namespace editortest
