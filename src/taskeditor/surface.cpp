/*
 * Drawing calls hand the work to the derived class's do functions, then record the touched area
 * and raise the revision. The area gathers in one rectangle until takeDirty returns and resets it,
 * so a second reader would find nothing. A clear or a resize marks the whole surface instead.
 */
#include "taskeditor/surface.h"

#include <cmath>

#include "taskeditor/textmetrics.h"

namespace colour {
// Red is the low byte, so &HFF0000 is blue. kFore would come out white here and has to be resolved
// first.
QColor toQColor(qint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
}  // namespace colour

Surface::Surface(const TextMetrics& metrics) : m_metrics(metrics) {}

void Surface::setGeometry(double left, double top, double width, double height) {
    m_left = left;
    m_top = top;
    const bool resized = width != m_width || height != m_height;
    m_width = qMax(0.0, width);
    m_height = qMax(0.0, height);
    if (resized) {
        // Runs after the new size is stored, so an override can read it through width() and
        // height().
        doResize();
        m_allDirty = true;
        ++m_revision;
    }
}

void Surface::touch(const QRectF& r) {
    ++m_revision;
    if (m_allDirty) return;
    // Lines may run left or up, hence the normalizing. The margin leaves room for the stroke and
    // gives a horizontal line's flat rectangle a height of 60.
    const QRectF n = r.normalized().adjusted(-30, -30, 30, 30);
    m_dirty = m_dirty.isNull() ? n : m_dirty.united(n);
}

QRectF Surface::takeDirty() {
    const QRectF d = m_allDirty ? QRectF(0, 0, m_width, m_height)
                                : m_dirty.intersected(QRectF(0, 0, m_width, m_height));
    m_dirty = QRectF();
    m_allDirty = false;
    return d;
}

void Surface::clear() {
    doClear(m_back);
    currentX = 0;
    currentY = 0;
    m_allDirty = true;
    ++m_revision;
}

void Surface::line(double x1, double y1, double x2, double y2, qint32 c) {
    doLine(x1, y1, x2, y2, resolve(c), m_lineWidth);
    touch(QRectF(QPointF(x1, y1), QPointF(x2, y2)));
}

void Surface::box(double x, double y, double w, double h, qint32 c, bool filled) {
    const QRectF r = QRectF(x, y, w, h).normalized();
    doBox(r, resolve(c), filled, m_lineWidth);
    touch(r);
}

void Surface::circle(double cx, double cy, double r, qint32 c) {
    doArc(cx, cy, r, r, 0, 2 * M_PI, true, resolve(c), m_lineWidth);
    touch(QRectF(cx - r, cy - r, 2 * r, 2 * r));
}

void Surface::arc(double cx, double cy, double r, double start, double end, double aspect, qint32 c) {
    double rx = r;
    double ry = r;
    // With r 100, aspect 0.5 gives half-axes 100 and 50, and aspect 2 gives 50 and 100.
    if (aspect < 1) ry = r * aspect;
    else if (aspect > 1) rx = r / aspect;
    doArc(cx, cy, std::fabs(rx), std::fabs(ry), start, end, false, resolve(c), m_lineWidth);
    touch(QRectF(cx - rx, cy - ry, 2 * rx, 2 * ry));
}

void Surface::print(const QString& text) {
    doText(currentX, currentY, text, m_fore, m_bold);
    const double height = textHeight(text);
    // With the whole surface already dirty, measuring the width is spared.
    if (m_allDirty) ++m_revision;
    else touch(QRectF(currentX, currentY, textWidth(text), height));
    // Returns to the left edge, not to where this text began.
    currentX = 0;
    currentY += height;
}

double Surface::textWidth(const QString& text) const { return m_metrics.width(text, m_bold); }

double Surface::textHeight(const QString& text) const { return m_metrics.height(text, m_bold); }
