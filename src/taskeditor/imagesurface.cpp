#include "taskeditor/imagesurface.h"

#include <QHash>
#include <QPainter>
#include <QPen>
#include <QStaticText>

#include <algorithm>
#include <cmath>

#include "platform/twips.h"
#include "taskeditor/textmetrics.h"

namespace {

constexpr double kPx = 1.0 / twips::kPerPixel;

int pixels(double t) { return qMax(1, static_cast<int>(std::ceil(t * kPx))); }

// A coordinate in whole pixels.
int px(double t) {
    const double v = std::floor(t * kPx + 0.5);
    return static_cast<int>(qBound(-1.0e8, v, 1.0e8));
}

// Whether a rectangle of pixels (already normalised) can touch the image: drawing wholly outside it is skipped.
bool touches(const QImage& image, double x0, double y0, double x1, double y1) {
    return x1 >= -4 && y1 >= -4 && x0 <= image.width() + 4 && y0 <= image.height() + 4;
}

QRgb rgb(qint32 bgr) { return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Laid-out texts, kept so that a text drawn again is not shaped again.
QStaticText& laidOut(const QString& text, const QFont& font) {
    static QHash<int, QHash<QString, QStaticText>> caches;
    QHash<QString, QStaticText>& c = caches[font.pixelSize() * 2 + (font.bold() ? 1 : 0)];
    auto hit = c.find(text);
    if (hit == c.end()) {
        if (c.size() > 20000) c.clear();
        QStaticText s(text);
        s.setTextFormat(Qt::PlainText);
        s.setPerformanceHint(QStaticText::AggressiveCaching);
        s.prepare(QTransform(), font);
        hit = c.insert(text, s);
    }
    return *hit;
}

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

// ---- Thin lines and fills, written into the picture directly --------------------------------------------------------

void ImageSurface::fill(int x0, int y0, int x1, int y1, QRgb c) {
    x0 = qMax(x0, 0);
    y0 = qMax(y0, 0);
    x1 = qMin(x1, m_image.width() - 1);
    y1 = qMin(y1, m_image.height() - 1);
    if (x0 > x1 || y0 > y1) return;
    uchar* base = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    for (int y = y0; y <= y1; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(base + y * stride);
        std::fill(line + x0, line + x1 + 1, c);
    }
}

void ImageSurface::plot(int x0, int y0, int x1, int y1, QRgb c) {
    if (y0 == y1) {
        fill(qMin(x0, x1), y0, qMax(x0, x1), y0, c);
        return;
    }
    if (x0 == x1) {
        fill(x0, qMin(y0, y1), x0, qMax(y0, y1), c);
        return;
    }
    const int w = m_image.width();
    const int h = m_image.height();
    if (qMax(x0, x1) < 0 || qMax(y0, y1) < 0 || qMin(x0, x1) >= w || qMin(y0, y1) >= h) return;
    uchar* base = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    // Bresenham, both ends included.
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (x0 >= 0 && y0 >= 0 && x0 < w && y0 < h) reinterpret_cast<QRgb*>(base + y0 * stride)[x0] = c;
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void ImageSurface::doLine(double x1, double y1, double x2, double y2, qint32 c, int width) {
    if (!touches(m_image, qMin(x1, x2) * kPx, qMin(y1, y2) * kPx, qMax(x1, x2) * kPx, qMax(y1, y2) * kPx)) return;
    if (width <= 1) {
        plot(px(x1), px(y1), px(x2), px(y2), rgb(c));
        return;
    }
    QPainter& p = painter();
    setPen(c, width);
    p.drawLine(QLine(px(x1), px(y1), px(x2), px(y2)));
}

void ImageSurface::doBox(const QRectF& r, qint32 c, bool filled, int width) {
    const int x0 = px(r.left());
    const int y0 = px(r.top());
    const int x1 = px(r.right());
    const int y1 = px(r.bottom());
    if (!touches(m_image, x0, y0, x1, y1)) return;
    const QRgb colour = rgb(c);
    if (filled) {
        fill(x0, y0, x1, y1, colour);  // a filled box covers its outline's pixels too
    } else if (width <= 1) {
        plot(x0, y0, x1, y0, colour);
        plot(x0, y1, x1, y1, colour);
        plot(x0, y0, x0, y1, colour);
        plot(x1, y0, x1, y1, colour);
    } else {
        QPainter& p = painter();
        setPen(c, width);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(x0, y0, x1 - x0, y1 - y0));
    }
}

void ImageSurface::doArc(double cx, double cy, double rx, double ry, double start, double end, bool full, qint32 c,
                         int width) {
    if (!touches(m_image, (cx - rx) * kPx, (cy - ry) * kPx, (cx + rx) * kPx, (cy + ry) * kPx)) return;
    double span = full ? 2 * M_PI : end - start;
    if (span < 0) span += 2 * M_PI;
    // Drawn as polylines through the ellipse, counter-clockwise on the screen (y grows downwards), with segments
    // that stray at most half a pixel from the curve; a large arc is first cut into pieces of about 200 pixels,
    // and only the pieces that can reach the image are drawn.
    const double radius = qMax(rx, ry) * kPx;
    const double step = radius <= 0.5 ? M_PI : 2 * std::acos(1 - 0.5 / radius);
    const auto point = [&](double a) { return QPointF((cx + rx * std::cos(a)) * kPx, (cy - ry * std::sin(a)) * kPx); };
    const auto whole = [](const QPointF& q) {
        return QPoint(static_cast<int>(std::floor(q.x() + 0.5)), static_cast<int>(std::floor(q.y() + 0.5)));
    };
    const QRgb colour = rgb(c);
    const auto segment = [&](const QPoint& a, const QPoint& b) {
        if (width <= 1) {
            plot(a.x(), a.y(), b.x(), b.y(), colour);
        } else {
            setPen(c, width);
            painter().drawLine(a, b);
        }
    };
    const int pieces = qBound(1, static_cast<int>(std::ceil(span * radius / 200)), 64);
    QPointF from = point(start);
    for (int k = 0; k < pieces; ++k) {
        const double a0 = start + span * k / pieces;
        const double a1 = start + span * (k + 1) / pieces;
        const QPointF to = point(a1);
        // A piece stays within its chord's box widened by its bulge.
        const double bulge = radius * (1 - std::cos((a1 - a0) / 2)) + 2;
        if (touches(m_image, qMin(from.x(), to.x()) - bulge, qMin(from.y(), to.y()) - bulge,
                    qMax(from.x(), to.x()) + bulge, qMax(from.y(), to.y()) + bulge)) {
            const int segments = qBound(1, static_cast<int>(std::ceil((a1 - a0) / step)), 256);
            QPoint last = whole(from);
            for (int i = 1; i <= segments; ++i) {
                const QPoint next = whole(i == segments ? to : point(a0 + (a1 - a0) * i / segments));
                segment(last, next);
                last = next;
            }
        }
        from = to;
    }
}

void ImageSurface::doText(double x, double y, const QString& text, qint32 c, bool bold) {
    if (text.isEmpty()) return;
    const double left = x * kPx;
    const double top = y * kPx;
    if (!touches(m_image, left, top, left + metrics().width(text, bold) * kPx, top + metrics().lineHeight(bold) * kPx))
        return;
    QPainter& p = painter();
    if (m_fontBold != (bold ? 1 : 0)) {
        p.setFont(metrics().font(bold));
        m_fontBold = bold ? 1 : 0;
    }
    setPen(c, 1);
    p.drawStaticText(QPointF(left, top), laidOut(text, p.font()));
}
