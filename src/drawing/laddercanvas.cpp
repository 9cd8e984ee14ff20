/*
 * Offers drawing in twips with a current point, and carries it out on an image in pixels. The
 * LadderCanvas methods pass each shape to a matching "do" method and then move the current point,
 * even if the shape itself was skipped as out of view. LadderImageCanvas implements those methods
 * with a painter that is created at the first stroke and kept for the next ones. That painter has
 * to be ended before the image is replaced, repainted from the stored picture or handed out.
 */
#include "drawing/laddercanvas.h"

#include <QPainter>
#include <QPen>

#include <cmath>

#include "platform/twips.h"
#include "taskeditor/textmetrics.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Colours hold red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
QColor toColour(qint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

double px(double t) { return t / twips::kPerPixel; }

}  // namespace

// ---- LadderCanvas ----------------------------------------------------------------------------------------------

void LadderCanvas::setSize(double width, double height) {
    m_width = width < 0 ? 0 : width;
    m_height = height < 0 ? 0 : height;
    doResize();
}

// Clearing brings back the stored picture, not a blank area; only a null picture leaves plain
// white.
void LadderCanvas::clear() {
    currentX = 0;
    currentY = 0;
    doClear(m_picture);
}

void LadderCanvas::setPicture(const QImage& picture) {
    // Stored first, because clear() paints whatever m_picture holds.
    m_picture = picture;
    clear();
}

void LadderCanvas::line(double x1, double y1, double x2, double y2, qint32 colour) {
    doLine(x1, y1, x2, y2, colour, m_drawWidth);
    currentX = x2;
    currentY = y2;
}

void LadderCanvas::box(double x, double y, double w, double h, qint32 colour, bool filled) {
    doBox(x, y, w, h, colour, filled, m_drawWidth);
    currentX = x + w;
    currentY = y + h;
}

void LadderCanvas::arc(double cx, double cy, double r, double start, double end, qint32 colour) {
    doArc(cx, cy, r, start, end, colour, m_drawWidth);
    currentX = cx;
    currentY = cy;
}

void LadderCanvas::point(double x, double y, qint32 colour) {
    doPoint(x, y, colour, m_drawWidth);
    currentX = x;
    currentY = y;
}

void LadderCanvas::print(const QString& text) {
    doText(currentX, currentY, text, foreColor);
    // The next text starts at the left edge one line lower, so successive prints stack as lines
    // whatever x the first one had.
    currentX = 0;
    currentY += lineHeight();
}

double LadderCanvas::lineHeight() const { return doLineHeight(); }

double LadderCanvas::textWidth(const QString& text) const { return doTextWidth(text); }

// ---- LadderImageCanvas -----------------------------------------------------------------------------------------

LadderImageCanvas::LadderImageCanvas() { doResize(); }

LadderImageCanvas::~LadderImageCanvas() = default;

const QImage& LadderImageCanvas::image() {
    // Ends the painter so that no painting is active on the image the caller receives; the next
    // stroke creates a new one.
    end();
    return m_image;
}

void LadderImageCanvas::end() { m_painter.reset(); }

QPainter& LadderImageCanvas::painter(qint32 colour, int width) {
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
    }
    QPen pen(toColour(colour));
    pen.setWidth(width);
    // A cosmetic pen keeps its width in pixels under any transformation.
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    m_painter->setPen(pen);
    // Without a brush, rectangles are drawn as outlines; filled shapes use fillRect instead.
    m_painter->setBrush(Qt::NoBrush);
    return *m_painter;
}

void LadderImageCanvas::doResize() {
    end();
    // At least one pixel each way, since a QImage of zero size is null and cannot be painted on.
    m_image = QImage(qMax(1, twips::toPx(width())), qMax(1, twips::toPx(height())), QImage::Format_RGB32);
    m_image.fill(Qt::white);
}

void LadderImageCanvas::doClear(const QImage& picture) {
    end();
    m_image.fill(Qt::white);
    if (!picture.isNull()) {
        QPainter p(&m_image);
        p.drawImage(0, 0, picture);
    }
}

void LadderImageCanvas::doLine(double x1, double y1, double x2, double y2, qint32 colour, int width) {
    // Lines wholly above or below the picture are skipped: the Ladder view draws its whole listing clipped.
    const double margin = 4.0 * twips::kPerPixel;
    // Both ends must lie beyond the same edge, so a line that crosses the whole picture from above
    // to below is still drawn.
    if ((y1 < -margin && y2 < -margin) || (y1 > height() + margin && y2 > height() + margin)) return;
    painter(colour, width).drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
}

void LadderImageCanvas::doBox(double x, double y, double w, double h, qint32 colour, bool filled, int width) {
    const QRectF r = QRectF(px(x), px(y), px(w), px(h)).normalized();
    if (r.bottom() < -4 || r.top() > m_image.height() + 4) return;
    QPainter& p = painter(colour, width);
    if (filled) {
        // Both corners included, as a filled box of the picture box covers them.
        const QRect cells(QPoint(static_cast<int>(std::lround(r.left())), static_cast<int>(std::lround(r.top()))),
                          QPoint(static_cast<int>(std::lround(r.right())), static_cast<int>(std::lround(r.bottom()))));
        // A QRect built from two points includes both: corners at columns 10 and 15 fill six
        // columns.
        p.fillRect(cells, toColour(colour));
    } else {
        p.drawRect(r);
    }
}

void LadderImageCanvas::doArc(double cx, double cy, double r, double start, double end, qint32 colour, int width) {
    if (px(cy + r) < -4 || px(cy - r) > m_image.height() + 4) return;
    // Qt takes a start and a span in sixteenths of a degree. From 3π/2 to π/2 the span is -π,
    // raised by a full turn to π, which becomes 180 * 16 = 2880.
    double span = end - start;
    while (span < 0) span += 2 * kPi;
    const QRectF box(px(cx - r), px(cy - r), px(2 * r), px(2 * r));
    painter(colour, width)
        .drawArc(box, static_cast<int>(std::lround(start * 180 / kPi * 16)),
                 static_cast<int>(std::lround(span * 180 / kPi * 16)));
}

void LadderImageCanvas::doPoint(double x, double y, qint32 colour, int width) {
    const double d = width;
    painter(colour, width).fillRect(QRectF(px(x) - d / 2, px(y) - d / 2, d, d), toColour(colour));
}

const LadderImageCanvas::Font& LadderImageCanvas::font() const {
    // Every font name stands for the pinned family; sizes are points (20 twips each).
    const int pixels = qMax(1, static_cast<int>(std::lround(fontSize * 20 / twips::kPerPixel)));
    // The font and its metrics are rebuilt only when the pixel size or the weight changes, as
    // measuring and printing both ask for them each time.
    if (!m_font || m_font->pixels != pixels || m_font->bold != fontBold) {
        QFont f(PinnedFontMetrics::family());
        f.setPixelSize(pixels);
        f.setBold(fontBold);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setKerning(false);
        const QFontMetricsF fm(f);
        m_font = std::make_unique<Font>(Font{pixels, fontBold, f, fm, fm.ascent(), std::round(fm.height())});
    }
    return *m_font;
}

void LadderImageCanvas::doText(double x, double y, const QString& text, qint32 colour) {
    const Font& f = font();
    if (text.isEmpty() || px(y) > m_image.height() + 4 || px(y) + f.lineHeight < -4) return;
    QPainter& p = painter(colour, 1);
    p.setFont(f.font);
    // The caller's y is the top of the text, while drawText expects the baseline, so the ascent is
    // added.
    p.drawText(QPointF(px(x), px(y) + f.ascent), text);
}

// The height was rounded to whole pixels, so each printed line advances by the same number of
// pixels.
double LadderImageCanvas::doLineHeight() const { return font().lineHeight * twips::kPerPixel; }

double LadderImageCanvas::doTextWidth(const QString& text) const {
    return font().metrics.horizontalAdvance(text) * twips::kPerPixel;
}
