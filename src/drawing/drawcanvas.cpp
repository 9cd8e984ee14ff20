/*
 * Draws a picture box in twips and tracks which part of it changed. DrawCanvas operations pass
 * their geometry to a hook of the derived canvas, then widen the touched rectangle and raise the
 * revision through reach. ImageCanvas implements the hooks on a retained QImage, converting twips
 * to pixels. Its QPainter opens on the first drawing call and is shared by later ones, so code
 * that reads, replaces or directly writes the image must end it first. Pictures stay apart from
 * the surface and are laid over a copy of it.
 */
#include "drawing/drawcanvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "platform/twips.h"
#include "taskeditor/surface.h"
#include "taskeditor/textmetrics.h"

namespace {

// Pinned-family metrics per font size in whole points, measured in twips (one point is 20 twips).
const TextMetrics& metricsForPoints(int points) {
    // Entries stay for the life of the program, and each sits behind its own pointer, so a
    // returned reference remains valid as the map grows.
    static std::map<int, std::unique_ptr<PinnedFontMetrics>> cache;
    auto& slot = cache[points];
    if (!slot) slot = std::make_unique<PinnedFontMetrics>(points * 20.0);
    return *slot;
}

// Twips to pixels, with the fraction kept: at 15 twips a pixel, 100 twips give about 6.67.
double px(double t) { return t / twips::kPerPixel; }

}  // namespace

// ---- DrawCanvas -------------------------------------------------------------------------------------------------

void DrawCanvas::setSize(double width, double height) {
    // Clamped before the comparison, so a negative size on a surface already at zero counts as no
    // change.
    width = std::max(0.0, width);
    height = std::max(0.0, height);
    if (width == m_width && height == m_height) return;
    m_width = width;
    m_height = height;
    ++m_revision;
    // The new size must be stored by now: ImageCanvas reads it back through width() and height().
    doResize();
}

void DrawCanvas::clear() {
    doClear(m_back);
    currentX = 0;
    currentY = 0;
    // The whole surface counts as touched; a fill has no pen or glyphs that reach past the edge,
    // so the margin is 0.
    reach(0, 0, m_width, m_height, 0);
}

// Accepts the corners in either order. A line from (300, 0) to (0, 0) with a margin of 60 gives
// the rectangle from (-60, -60) to (360, 60).
void DrawCanvas::reach(double x0, double y0, double x1, double y1, double margin) {
    ++m_revision;
    const QRectF r = QRectF(QPointF(std::min(x0, x1), std::min(y0, y1)), QPointF(std::max(x0, x1), std::max(y0, y1)))
                         .adjusted(-margin, -margin, margin, margin);
    m_reach = m_reach.isNull() ? r : m_reach.united(r);
}

// Hands over the collected rectangle and empties it in one step, so the next call covers just what
// is drawn in between.
QRectF DrawCanvas::takeReach() { return std::exchange(m_reach, QRectF()); }

DrawCanvas::State DrawCanvas::state() const {
    // The values follow the field order of State; a field added there needs its value at the same
    // place here.
    return State{foreColor, drawStyle, fillStyle, fillColor, fontName,   fontSize,
                 fontBold,  currentX,  currentY,  tag,       m_drawWidth};
}

// Restores the pen, fill, font, current point and tag. Size, back colour, pictures and revision
// are not part of a State and stay as they are.
void DrawCanvas::setState(const State& s) {
    foreColor = s.foreColor;
    drawStyle = s.drawStyle;
    fillStyle = s.fillStyle;
    fillColor = s.fillColor;
    fontName = s.fontName;
    fontSize = s.fontSize;
    fontBold = s.fontBold;
    currentX = s.currentX;
    currentY = s.currentY;
    tag = s.tag;
    m_drawWidth = s.drawWidth;
}

namespace {

// How far a pen of the width (pixels) may reach past the geometry it draws (twips): half its width for its round
// ends, and some pixels more.
double penReach(int width) { return (width / 2.0 + 3) * twips::kPerPixel; }

}  // namespace

void DrawCanvas::line(double x1, double y1, double x2, double y2, qint32 colour) {
    doLine(x1, y1, x2, y2, colour);
    reach(x1, y1, x2, y2, penReach(m_drawWidth));
}

void DrawCanvas::box(double x1, double y1, double x2, double y2, qint32 colour) {
    doBox(x1, y1, x2, y2, colour);
    reach(x1, y1, x2, y2, penReach(m_drawWidth));
}

namespace {

// Half-axes of an ellipse of radius r and aspect.
void halfAxes(double r, double aspect, double& rx, double& ry) {
    // A negative radius draws the same ellipse as its absolute value.
    r = std::fabs(r);
    rx = r;
    ry = r;
    // An infinite or NaN aspect leaves a circle.
    if (!std::isfinite(aspect)) return;
    if (aspect < 1) {
        // With r = 300, an aspect of 0.5 gives half-axes 300 and 150, while 2 gives 150 and 300.
        // Negative aspects also come here and count by their absolute value.
        ry = r * std::fabs(aspect);
    } else if (aspect > 1) {
        rx = r / aspect;
    }
}

}  // namespace

void DrawCanvas::circle(double cx, double cy, double r, qint32 colour, double aspect) {
    double rx = 0;
    double ry = 0;
    halfAxes(r, aspect, rx, ry);
    doEllipse(cx, cy, rx, ry, colour);
    reach(cx - rx, cy - ry, cx + rx, cy + ry, penReach(m_drawWidth));
}

void DrawCanvas::arc(double cx, double cy, double r, qint32 colour, double start, double end, double aspect) {
    double rx = 0;
    double ry = 0;
    halfAxes(r, aspect, rx, ry);
    const auto radius = [&](double angle) {
        // The sine is subtracted because y grows downwards: an angle of pi/2 ends above the
        // centre.
        doLine(cx, cy, cx + rx * std::cos(angle), cy - ry * std::sin(angle), colour);
    };
    // The sign serves as a flag, so an angle of zero cannot ask for its radius.
    if (start < 0) radius(-start);
    if (end < 0) radius(-end);
    doArc(cx, cy, rx, ry, std::fabs(start), std::fabs(end), colour);
    // Reports the box of the whole ellipse, however short the arc; the radii end on the ellipse
    // and so fall inside it too.
    reach(cx - rx, cy - ry, cx + rx, cy + ry, penReach(m_drawWidth));
}

void DrawCanvas::point(double x, double y, qint32 colour) {
    doPoint(x, y, colour);
    reach(x, y, x, y, penReach(m_drawWidth));
}

const TextMetrics& DrawCanvas::metrics() const {
    // Sizes round to whole points, so 8.25 is measured and drawn as 8. The limits keep a zero or
    // huge size usable.
    const int points = std::clamp(static_cast<int>(std::lround(fontSize)), 1, 400);
    return metricsForPoints(points);
}

void DrawCanvas::print(const QString& text) {
    // Draws and reports the reach before the current point moves, since both need the old
    // position.
    doText(currentX, currentY, text);
    const double height = textHeight(text);
    // Glyphs may stand a few pixels out of the text's measured box.
    reach(currentX, currentY, currentX + textWidth(text), currentY + height, 6 * twips::kPerPixel);
    currentY += height;
    // The next line starts at the left edge of the surface, not below the start of this text.
    currentX = 0;
}

double DrawCanvas::textWidth(const QString& text) const { return metrics().width(text, fontBold); }

double DrawCanvas::textHeight(const QString& text) const { return metrics().height(text, fontBold); }

void DrawCanvas::showPicture(int i, const QRectF& box, const QByteArray& bytes) {
    if (i < 0) return;
    // Members skipped over by a higher index are created hidden and without an image.
    if (static_cast<size_t>(i) >= m_pictures.size()) m_pictures.resize(static_cast<size_t>(i) + 1);
    Picture& p = m_pictures[static_cast<size_t>(i)];
    p.box = box;
    // Undecodable bytes give a null image; the member still counts as visible, and composed()
    // passes over it.
    p.image = QImage::fromData(bytes);
    p.visible = true;
    // Raises the revision without calling reach: a picture lies over the surface and leaves its
    // pixels alone.
    ++m_revision;
}

void DrawCanvas::parkPictures() {
    ++m_revision;
    for (Picture& p : m_pictures) {
        p.visible = false;
        // The box ends at -500 in both directions, above and to the left of the surface.
        p.box = QRectF(-1000, -1000, 500, 500);
    }
}

// ---- ImageCanvas ------------------------------------------------------------------------------------------------

struct ImageCanvas::Painter {
    explicit Painter(QImage& image) : p(&image) {}
    QPainter p;
};

ImageCanvas::ImageCanvas() = default;

// The painter must go before m_image, which is destroyed after this body has run.
ImageCanvas::~ImageCanvas() { endPainting(); }

// May be called with no painter open. Pen, brush and font settings go with the painter, so each
// drawing hook sets what it needs.
void ImageCanvas::endPainting() {
    delete m_painter;
    m_painter = nullptr;
}

ImageCanvas::Painter& ImageCanvas::painter() {
    if (!m_painter) {
        // A canvas that was never sized gets its image here, since a painter cannot work on a null
        // one.
        if (m_image.isNull()) doResize();
        m_painter = new Painter(m_image);
        // Shapes keep hard pixel edges while text is smoothed.
        m_painter->p.setRenderHint(QPainter::Antialiasing, false);
        m_painter->p.setRenderHint(QPainter::TextAntialiasing, true);
    }
    return *m_painter;
}

// The reference is to the live image: later drawing changes what it shows.
const QImage& ImageCanvas::image() {
    endPainting();
    if (m_image.isNull()) doResize();
    return m_image;
}

QImage ImageCanvas::composed() {
    // A deep copy, so the pictures painted below do not end up in the retained drawing.
    QImage out = image().copy();
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (int i = 0; i < pictureCount(); ++i) {
        const Picture& pic = picture(i);
        if (!pic.visible || pic.image.isNull()) continue;
        p.drawImage(QRectF(px(pic.box.left()), px(pic.box.top()), px(pic.box.width()), px(pic.box.height())),
                    pic.image);
    }
    return out;
}

void ImageCanvas::doResize() {
    endPainting();
    // Rounds up so that a partly covered pixel is kept, and makes at least one pixel so that the
    // image is never null.
    const int w = std::max(1, static_cast<int>(std::ceil(px(width()))));
    const int h = std::max(1, static_cast<int>(std::ceil(px(height()))));
    QImage next(w, h, QImage::Format_RGB32);
    next.fill(colour::toQColor(backColor()));
    // The old drawing stays at the top left: a smaller size crops it, and a larger one shows the
    // back colour around it.
    if (!m_image.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, m_image);
    }
    m_image = next;
}

void ImageCanvas::doClear(qint32 back) {
    endPainting();
    if (m_image.isNull()) doResize();
    m_image.fill(colour::toQColor(back));
}

void ImageCanvas::copyPixels(ImageCanvas& from, const QRect& pixels) {
    endPainting();
    from.endPainting();
    // Clips to both images, which keeps the row copies inside their buffers; a null image leaves
    // an empty rectangle.
    const QRect r = pixels & m_image.rect() & from.m_image.rect();
    if (r.isEmpty() || m_image.format() != from.m_image.format()) return;
    // Four bytes a pixel holds for the RGB32 format that doResize gives the images.
    const qsizetype bytes = static_cast<qsizetype>(r.width()) * 4;
    // QRect::bottom() is the last row inside the rectangle, hence the <=.
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(m_image.scanLine(y) + r.left() * 4, from.m_image.constScanLine(y) + r.left() * 4,
                    static_cast<size_t>(bytes));
}

// Writes the pixels directly, so neither the revision nor the touched rectangle changes; the same
// goes for copyPixels.
void ImageCanvas::clearPixels(const QRect& pixels) {
    endPainting();
    if (m_image.isNull()) doResize();
    const QRect r = pixels & m_image.rect();
    if (r.isEmpty()) return;
    const QRgb c = colour::toQColor(backColor()).rgb();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(m_image.scanLine(y)) + r.left();
        std::fill_n(line, r.width(), c);
    }
}

void ImageCanvas::usePen(qint32 colour) {
    static const Qt::PenStyle styles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine,  Qt::DashDotLine,
                                          Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
    // Dashed styles apply to one-pixel pens only; wider pens draw solid.
    Qt::PenStyle style = drawStyle >= 0 && drawStyle <= 6 ? styles[drawStyle] : Qt::SolidLine;
    if (drawWidth() > 1 && style != Qt::NoPen) style = Qt::SolidLine;
    // Width 0 is Qt's cosmetic pen, which draws one pixel wide.
    QPen pen(colour::toQColor(colour), drawWidth() <= 1 ? 0 : drawWidth(), style, Qt::RoundCap, Qt::RoundJoin);
    painter().p.setPen(pen);
}

namespace {

Qt::BrushStyle brushStyle(int fillStyle) {
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
                                            Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return fillStyle >= 0 && fillStyle <= 7 ? styles[fillStyle] : Qt::NoBrush;
}

}  // namespace

void ImageCanvas::doLine(double x1, double y1, double x2, double y2, qint32 colour) {
    usePen(colour);
    painter().p.drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
}

void ImageCanvas::doBox(double x1, double y1, double x2, double y2, qint32 colour) {
    const QRectF r = QRectF(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2))).normalized();
    QPainter& p = painter().p;
    // Filled before the outline is drawn, so the border stays on top.
    if (fillStyle != 1) p.fillRect(r, QBrush(colour::toQColor(fillColor), brushStyle(fillStyle)));
    usePen(colour);
    // drawRect would otherwise fill the box again with whatever brush the shared painter holds.
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void ImageCanvas::doEllipse(double cx, double cy, double rx, double ry, qint32 colour) {
    QPainter& p = painter().p;
    usePen(colour);
    p.setBrush(fillStyle == 1 ? QBrush(Qt::NoBrush) : QBrush(colour::toQColor(fillColor), brushStyle(fillStyle)));
    p.drawEllipse(QPointF(px(cx), px(cy)), px(rx), px(ry));
    p.setBrush(Qt::NoBrush);
}

void ImageCanvas::doArc(double cx, double cy, double rx, double ry, double start, double end, qint32 colour) {
    double span = end - start;
    // An arc whose end lies before its start runs on through angle 0: from 3pi/2 to pi/2 the span
    // is -pi, which becomes pi.
    if (span < 0) span += 2 * M_PI;
    usePen(colour);
    const QRectF r(px(cx - rx), px(cy - ry), px(2 * rx), px(2 * ry));
    // Qt takes arc angles in sixteenths of a degree, counter-clockwise: pi/2 becomes 1440.
    painter().p.drawArc(r, static_cast<int>(std::lround(start * 180 / M_PI * 16)),
                        static_cast<int>(std::lround(span * 180 / M_PI * 16)));
}

void ImageCanvas::doPoint(double x, double y, qint32 colour) {
    QPainter& p = painter().p;
    const double d = drawWidth();
    if (d <= 1) {
        // Sets the pen without usePen, so drawStyle has no effect on dots.
        p.setPen(QPen(colour::toQColor(colour), 0));
        p.drawPoint(QPointF(px(x), px(y)));
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour::toQColor(colour));
    // The pen width is already in pixels, so the radius d / 2 does not go through px.
    p.drawEllipse(QPointF(px(x), px(y)), d / 2, d / 2);
    p.setBrush(Qt::NoBrush);
}

void ImageCanvas::doText(double x, double y, const QString& text) {
    QPainter& p = painter().p;
    // The font comes from the same metrics that textWidth and textHeight measure with.
    QFont f = metrics().font(fontBold);
    p.setFont(f);
    p.setPen(colour::toQColor(foreColor));
    const QFontMetricsF fm(f);
    // Qt places text by its baseline; adding the ascent puts the top of the text at y.
    p.drawText(QPointF(px(x), px(y) + fm.ascent()), text);
}
