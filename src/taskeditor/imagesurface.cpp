#include "taskeditor/imagesurface.h"

#include <QPainter>
#include <QPen>

#include <cmath>

#include "platform/twips.h"
#include "taskeditor/textmetrics.h"

namespace {

constexpr double kPx = 1.0 / twips::kPerPixel;

int pixels(double t) { return qMax(1, static_cast<int>(std::ceil(t * kPx))); }

}  // namespace

ImageSurface::ImageSurface(const TextMetrics& metrics) : Surface(metrics) { doResize(); }

ImageSurface::~ImageSurface() { flush(); }

QPainter& ImageSurface::painter() {
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_penColour = -2;
        m_penWidth = -1;
        m_fontBold = -1;
    }
    return *m_painter;
}

void ImageSurface::flush() {
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
}

const QImage& ImageSurface::image() {
    flush();
    return m_image;
}

void ImageSurface::setPen(qint32 c, int width) {
    if (c == m_penColour && width == m_penWidth) return;
    QPen pen(colour::toQColor(c));
    pen.setWidth(width <= 1 ? 0 : width);
    pen.setCosmetic(true);
    painter().setPen(pen);
    m_penColour = c;
    m_penWidth = width;
}

void ImageSurface::doResize() {
    const QSize size(pixels(width()), pixels(height()));
    if (!m_image.isNull() && m_image.size() == size) return;
    flush();
    m_image = QImage(size, QImage::Format_RGB32);
    m_image.fill(colour::toQColor(backColor()));
}

void ImageSurface::doClear(qint32 back) {
    flush();
    m_image.fill(colour::toQColor(back));
}

void ImageSurface::doLine(double x1, double y1, double x2, double y2, qint32 c, int width) {
    QPainter& p = painter();
    setPen(c, width);
    p.drawLine(QLineF(x1 * kPx, y1 * kPx, x2 * kPx, y2 * kPx));
}

void ImageSurface::doBox(const QRectF& r, qint32 c, bool filled, int width) {
    QPainter& p = painter();
    const QRectF px(r.x() * kPx, r.y() * kPx, r.width() * kPx, r.height() * kPx);
    if (filled) {
        p.fillRect(px, colour::toQColor(c));
    } else {
        setPen(c, width);
        p.setBrush(Qt::NoBrush);
        p.drawRect(px);
    }
}

void ImageSurface::doArc(double cx, double cy, double rx, double ry, double start, double end, bool full, qint32 c,
                         int width) {
    QPainter& p = painter();
    setPen(c, width);
    p.setBrush(Qt::NoBrush);
    const QRectF px((cx - rx) * kPx, (cy - ry) * kPx, 2 * rx * kPx, 2 * ry * kPx);
    if (full) {
        p.drawEllipse(px);
        return;
    }
    double span = end - start;
    if (span < 0) span += 2 * M_PI;
    // Qt counts sixteenths of a degree, counter-clockwise on the screen like the angles given here.
    p.drawArc(px, static_cast<int>(std::lround(start * 180 / M_PI * 16)), static_cast<int>(std::lround(span * 180 / M_PI * 16)));
}

void ImageSurface::doText(double x, double y, const QString& text, qint32 c, bool bold) {
    QPainter& p = painter();
    if (m_fontBold != (bold ? 1 : 0)) {
        p.setFont(metrics().font(bold));
        m_fontBold = bold ? 1 : 0;
    }
    setPen(c, 1);
    const double ascent = p.fontMetrics().ascent();
    p.drawText(QPointF(x * kPx, y * kPx + ascent), text);
}
