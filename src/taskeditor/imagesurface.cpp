#include "taskeditor/imagesurface.h"

#include <QFontMetricsF>
#include <QHash>
#include <QHashFunctions>
#include <QMutex>
#include <QPainter>
#include <QPen>
#include <QStaticText>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cwchar>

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

// Whether a rectangle of pixels (already normalised) can touch a picture of the size: drawing wholly outside it
// is skipped.
bool touches(int width, int height, double x0, double y0, double x1, double y1) {
    return x1 >= -4 && y1 >= -4 && x0 <= width + 4 && y0 <= height + 4;
}

// Sets n pixels of a row: through the C library's wide-character fill where a wide character is a pixel's size,
// which uses the widest stores of the machine.
void fillRow(QRgb* row, qsizetype n, QRgb c) {
    if constexpr (sizeof(wchar_t) == sizeof(QRgb)) {
        wchar_t value;
        std::memcpy(&value, &c, sizeof value);
        std::wmemset(reinterpret_cast<wchar_t*>(row), value, static_cast<size_t>(n));
    } else {
        std::fill_n(row, n, c);
    }
}

QRgb rgb(qint32 bgr) { return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Values of a function of one number, kept by the number's bits: arcs are drawn through a few hundred angles and
// radii that recur in every paint. A slot holds the last number that fell into it. Each drawing thread keeps its own.
template <int Width>
class Recalled {
public:
    template <class Compute>
    const std::array<double, Width>& get(double x, Compute compute) {
        quint64 bits = 0;
        std::memcpy(&bits, &x, sizeof bits);
        Slot& slot = m_slots[static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - kBits))];
        if (!slot.used || slot.bits != bits) {
            slot.values = compute(x);
            slot.bits = bits;
            slot.used = true;
        }
        return slot.values;
    }

private:
    static constexpr int kBits = 12;
    struct Slot {
        quint64 bits = 0;
        bool used = false;
        std::array<double, Width> values{};
    };
    std::array<Slot, size_t(1) << kBits> m_slots;
};

template <int Width>
Recalled<Width>& recalled(std::unique_ptr<Recalled<Width>>& kept) {
    if (!kept) kept = std::make_unique<Recalled<Width>>();
    return *kept;
}

// The cosine and sine of an angle.
const std::array<double, 2>& cosSin(double a) {
    static thread_local std::unique_ptr<Recalled<2>> kept;
    return recalled(kept).get(a, [](double v) { return std::array<double, 2>{std::cos(v), std::sin(v)}; });
}

double cosine(double a) { return cosSin(a)[0]; }

// Laid-out texts, kept so that a text drawn again is not shaped again (by each drawing thread).
QStaticText& laidOut(const QString& text, const QFont& font) {
    static thread_local QHash<int, QHash<QString, QStaticText>> caches;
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

// ---- Texts copied from earlier drawings
//
// Blending a text's glyphs into the picture is the costliest part of a paint, and a paint mostly draws the texts
// of the one before, at the same places over the same backgrounds. The pixels a text may touch are the pixels its
// glyphs cover, found once per text, font and fraction of a pixel by drawing it light on black (there the least
// coverage shows). A text drawn into the picture is kept with what lay under those pixels and what it changed;
// drawn again with the same font and colour at the same fraction of a pixel over the very same pixels, the change
// is copied, which is the very drawing. Anywhere else the text is drawn and kept anew.

struct GlyphsKey {
    QString text;
    int font;
    double fractionX;  // the position's fractions of a pixel
    double fractionY;
    bool operator==(const GlyphsKey&) const = default;
};

size_t qHash(const GlyphsKey& k, size_t seed = 0) { return qHashMulti(seed, k.text, k.font, k.fractionX, k.fractionY); }

struct TextKey {
    GlyphsKey glyphs;
    QRgb ink;
    bool operator==(const TextKey&) const = default;
};

size_t qHash(const TextKey& k, size_t seed = 0) { return qHashMulti(seed, k.glyphs, k.ink); }

// The pixels a text covers, from its whole-pixel position; not usable when the text is too large to be found.
struct Coverage {
    bool usable = false;
    QRect box;
};

// A text as drawn at a place: the pixels it covers, those of them inside the picture, what lay under these and
// what the drawing made of them.
struct Drawn {
    Coverage coverage;
    QRect box;  // the covered pixels inside the picture, from the text's whole-pixel position
    QRgb ground = 0;
    std::vector<QRgb> under;  // row by row; empty when every pixel was the ground colour
    // Stretches of rows holding the changed pixels (with short unchanged gaps, which copy as they were).
    struct Span {
        int y;
        int x;
        int length;
        qsizetype offset;  // into pixels
    };
    std::vector<Span> spans;
    std::vector<QRgb> pixels;
    mutable quint64 used = 0;  // the cache's clock when last drawn
    qsizetype weight() const { return static_cast<qsizetype>(pixels.size() + under.size()) + 32; }
};

// Whether every pixel of the rectangle holds the colour.
bool allOf(const uchar* base, qsizetype stride, const QRect& r, QRgb colour) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(base + y * stride) + r.left();
        QRgb other = 0;
        for (int x = 0; x < r.width(); ++x) other |= line[x] ^ colour;
        if (other != 0) return false;
    }
    return true;
}

// A small number for each font, so that keys do not carry the font's description.
int fontNumber(const QFont& font) {
    static QMutex lock;
    static QHash<QString, int> numbers;
    const QString key = font.key();
    const QMutexLocker locked(&lock);
    auto hit = numbers.constFind(key);
    if (hit == numbers.constEnd()) hit = numbers.insert(key, static_cast<int>(numbers.size()));
    return *hit;
}

Coverage coverageOf(const QFont& font, const GlyphsKey& key) {
    Coverage coverage;
    // Line breaks and other control characters are left to the painter.
    for (const QChar ch : key.text)
        if (ch.unicode() < 0x20) return coverage;
    // A picture of the text's laid-out size with a margin; glyphs reach past their advances by a pixel or two.
    constexpr int kMargin = 8;
    const QSizeF size = laidOut(key.text, font).size();
    const QFontMetricsF measured(font);
    const int width = static_cast<int>(std::ceil(qMax(size.width(), measured.horizontalAdvance(key.text)) * 1.25)) +
                      2 * kMargin;
    const int height = static_cast<int>(std::ceil(qMax(size.height(), measured.height()) * 1.25)) + 2 * kMargin;
    // The same drawing as the picture's painter makes (same format, font, pen and hints), white on black, on a
    // picture kept for it (by each drawing thread) and cleared and clipped to the size needed.
    static thread_local QImage image;
    static thread_local std::unique_ptr<QPainter> p;
    static thread_local QFont current;
    if (image.width() < width || image.height() < height) {
        p.reset();
        image = QImage(qMax(width, image.width()), qMax(height, image.height()), QImage::Format_RGB32);
        image.fill(qRgb(0, 0, 0));
        p = std::make_unique<QPainter>(&image);
        p->setRenderHint(QPainter::Antialiasing, false);
        QPen pen(QColor(255, 255, 255));
        pen.setWidth(0);
        pen.setCosmetic(true);
        p->setPen(pen);
        p->setFont(font);
        current = font;
    }
    // Only what the last text drew is black no more.
    const QRgb black = qRgb(0, 0, 0);
    static thread_local QRect drawn;
    for (int row = drawn.top(); row <= drawn.bottom(); ++row) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        std::fill(line + drawn.left(), line + drawn.right() + 1, black);
    }
    drawn = QRect();
    if (font != current) {
        p->setFont(font);
        current = font;
    }
    p->setClipRect(QRect(0, 0, width, height));
    p->drawStaticText(QPointF(kMargin + key.fractionX, kMargin + key.fractionY), laidOut(key.text, p->font()));
    int x0 = width;
    int y0 = height;
    int x1 = -1;
    int y1 = -1;
    for (int row = 0; row < height; ++row) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        QRgb any = 0;
        for (int col = 0; col < width; ++col) any |= line[col] ^ black;
        if (any == 0) continue;
        int first = 0;
        while (line[first] == black) ++first;
        int last = width - 1;
        while (line[last] == black) --last;
        x0 = qMin(x0, first);
        x1 = qMax(x1, last);
        y0 = qMin(y0, row);
        y1 = row;
    }
    if (x1 >= 0) drawn = QRect(QPoint(x0, y0), QPoint(x1, y1));
    if (x1 < 0) {  // nothing covered: the text changes nothing
        coverage.usable = true;
        return coverage;
    }
    // A text that reaches the border of its picture may reach farther: it is always drawn.
    if (x0 < 1 || y0 < 1 || x1 >= width - 1 || y1 >= height - 1) return coverage;
    coverage.box = QRect(QPoint(x0 - kMargin, y0 - kMargin), QPoint(x1 - kMargin, y1 - kMargin));
    coverage.usable = true;
    return coverage;
}

// The pixels covered by a text, found once for every picture and thread.
Coverage coverageFor(const QFont& font, const GlyphsKey& key) {
    static QMutex lock;
    static QHash<GlyphsKey, Coverage> kept;
    {
        const QMutexLocker locked(&lock);
        const auto found = kept.constFind(key);
        if (found != kept.constEnd()) return *found;
    }
    const Coverage coverage = coverageOf(font, key);
    const QMutexLocker locked(&lock);
    if (kept.size() > 100000) kept.clear();
    kept.insert(key, coverage);
    return coverage;
}

}  // namespace

// The texts kept by a picture, within a bound on their pixels (twice the picture's). The clock counts the clears
// of the picture (a paint clears each of its pictures): when the bound is reached, the texts not drawn in the last
// paints go first, and only when those drawn lately fill it alone does everything go.
struct ImageSurface::TextCache {
    static constexpr quint64 kRecent = 64;
    qsizetype maxPixels = 0;
    QHash<TextKey, Drawn> drawn;
    qsizetype pixels = 0;  // the weight of drawn
    quint64 clock = 0;

    void keep(const TextKey& key, Drawn&& d) {
        const auto old = drawn.find(key);
        if (old != drawn.end()) {
            pixels -= old->weight();
            drawn.erase(old);
        }
        const qsizetype weight = d.weight();
        if (pixels + weight > maxPixels) {
            for (auto it = drawn.begin(); it != drawn.end();) {
                if (clock - it->used <= kRecent) {
                    ++it;
                    continue;
                }
                pixels -= it->weight();
                it = drawn.erase(it);
            }
            if (pixels + weight > maxPixels) {
                drawn.clear();
                pixels = 0;
            }
        }
        d.used = clock;
        pixels += weight;
        drawn.insert(key, std::move(d));
    }
};

bool ImageSurface::drawText(double left, double top, const QString& text, qint32 c, bool bold) {
    // Whole-pixel shifts keep every fraction of the drawing only for positions inside the picture.
    if (!(left >= 0 && top >= 0 && left < m_width && top < m_height)) return false;
    const int ox = static_cast<int>(std::floor(left));
    const int oy = static_cast<int>(std::floor(top));
    int& font = m_fontNumber[bold ? 1 : 0];
    if (font < 0) font = fontNumber(metrics().font(bold));
    TextCache& cache = *m_texts;
    const TextKey key{GlyphsKey{text, font, left - ox, top - oy}, rgb(c)};
    uchar* const base = bits();
    const qsizetype stride = m_stride;
    const auto line = [&](int y) { return reinterpret_cast<QRgb*>(base + y * stride); };

    const auto hit = cache.drawn.constFind(key);
    Coverage coverage;
    if (hit != cache.drawn.constEnd()) {
        const Drawn& d = *hit;
        d.used = cache.clock;
        if (!d.coverage.usable) return false;
        const QRect box = d.coverage.box.translated(ox, oy) & QRect(0, 0, m_width, m_height);
        if (box.isEmpty()) return true;  // nothing of it shows
        if (box.translated(-ox, -oy) == d.box) {
            bool same = true;
            if (d.under.empty()) {
                same = allOf(base, stride, box, d.ground);
            } else {
                const QRgb* under = d.under.data();
                for (int y = box.top(); y <= box.bottom() && same; ++y, under += box.width())
                    same = std::equal(under, under + box.width(), line(y) + box.left());
            }
            if (same) {
                for (const Drawn::Span& span : d.spans)
                    std::copy_n(d.pixels.data() + span.offset, span.length, line(oy + span.y) + ox + span.x);
                return true;
            }
        }
        coverage = d.coverage;
    } else {
        coverage = coverageFor(metrics().font(bold), key.glyphs);
    }

    // Painted, then kept with what lay under it.
    Drawn d;
    d.coverage = coverage;
    const QRect box = coverage.box.translated(ox, oy) & QRect(0, 0, m_width, m_height);
    if (!coverage.usable || box.isEmpty()) {
        cache.keep(key, std::move(d));
        return coverage.usable;
    }
    d.box = box.translated(-ox, -oy);
    d.ground = line(box.top())[box.left()];
    const bool uniform = allOf(base, stride, box, d.ground);
    if (!uniform) {
        d.under.reserve(static_cast<size_t>(box.width()) * static_cast<size_t>(box.height()));
        for (int y = box.top(); y <= box.bottom(); ++y)
            d.under.insert(d.under.end(), line(y) + box.left(), line(y) + box.right() + 1);
    }
    paintText(left, top, text, c, bold);
    // The changed pixels, in stretches that end where no changed pixel follows within a few pixels.
    const auto keep = [&](int y, const auto& changed) {
        const QRgb* l = line(y);
        for (int x = box.left(); x <= box.right();) {
            if (!changed(x)) {
                ++x;
                continue;
            }
            const int start = x;
            int end = x + 1;
            for (int k = end; k <= box.right() && k <= end + 8; ++k)
                if (changed(k)) end = k + 1;
            d.spans.push_back(Drawn::Span{y - oy, start - ox, end - start, static_cast<qsizetype>(d.pixels.size())});
            d.pixels.insert(d.pixels.end(), l + start, l + end);
            x = end;
        }
    };
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const QRgb* l = line(y);
        if (uniform) {
            const QRgb ground = d.ground;
            keep(y, [&](int x) { return l[x] != ground; });
        } else {
            const QRgb* under = d.under.data() + static_cast<qsizetype>(y - box.top()) * box.width() - box.left();
            keep(y, [&](int x) { return l[x] != under[x]; });
        }
    }
    cache.keep(key, std::move(d));
    return true;
}

ImageSurface::ImageSurface(const TextMetrics& metrics) : Surface(metrics), m_texts(std::make_unique<TextCache>()) {
    doResize();
}

ImageSurface::~ImageSurface() { endPainter(); }

QPainter& ImageSurface::painter() {
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
    }
    return *m_painter;
}

void ImageSurface::endPainter() {
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
    // The pen and the font were the painter's: the next painter starts with its own.
    m_penColour = -2;
    m_penWidth = -1;
    m_fontBold = -1;
}

void ImageSurface::flush() {
    replay();
    m_deferred = false;
    endPainter();
}

void ImageSurface::queue(Op&& op) {
    if (!m_deferred) {
        draw(op);
        return;
    }
    if (op.kind == Op::Clear) m_pending.clear();  // a clear hides whatever was queued before it
    m_pending.push_back(std::move(op));
}

void ImageSurface::replay() {
    for (const Op& op : m_pending) draw(op);
    m_pending.clear();
}

void ImageSurface::draw(const Op& op) {
    const auto at = [&](int k) { return static_cast<int>(op.v[k]); };
    switch (op.kind) {
    case Op::Clear: clearNow(op.colour); break;
    case Op::Line:
        if (op.width <= 1) {
            plot(at(0), at(1), at(2), at(3), rgb(op.colour));
        } else {
            setPen(op.colour, op.width);
            painter().drawLine(QLine(at(0), at(1), at(2), at(3)));
        }
        break;
    case Op::Box:
        if (op.flag) {
            fill(at(0), at(1), at(2), at(3), rgb(op.colour));  // a filled box covers its outline's pixels too
        } else if (op.width <= 1) {
            const QRgb colour = rgb(op.colour);
            plot(at(0), at(1), at(2), at(1), colour);
            plot(at(0), at(3), at(2), at(3), colour);
            plot(at(0), at(1), at(0), at(3), colour);
            plot(at(2), at(1), at(2), at(3), colour);
        } else {
            QPainter& p = painter();
            setPen(op.colour, op.width);
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(at(0), at(1), at(2) - at(0), at(3) - at(1)));
        }
        break;
    case Op::Arc: arcNow(op.v[0], op.v[1], op.v[2], op.v[3], op.v[4], op.v[5], op.flag, op.colour, op.width); break;
    case Op::Text: textNow(op.v[0], op.v[1], op.text, op.colour, op.flag); break;
    }
}

const QImage& ImageSurface::image() {
    flush();
    // A copy of the picture may share its pixels: the next drawing asks for them anew.
    m_bits = nullptr;
    return m_image;
}

uchar* ImageSurface::bits() {
    if (!m_bits) m_bits = m_image.bits();
    return m_bits;
}

void ImageSurface::setPen(qint32 c, int width) {
    QPainter& p = painter();
    if (c == m_penColour && width == m_penWidth) return;
    QPen pen(colour::toQColor(c));
    pen.setWidth(width <= 1 ? 0 : width);
    pen.setCosmetic(true);
    p.setPen(pen);
    m_penColour = c;
    m_penWidth = width;
}

void ImageSurface::doResize() {
    const QSize size(pixels(width()), pixels(height()));
    if (!m_image.isNull() && m_image.size() == size) return;
    replay();
    endPainter();
    // As a retained picture does, a resized surface keeps what was drawn; new room shows the back colour.
    QImage resized(size, QImage::Format_RGB32);
    resized.fill(colour::toQColor(backColor()));
    if (!m_image.isNull() && !resized.isNull()) {
        QPainter p(&resized);
        p.drawImage(0, 0, m_image);
    }
    m_image = std::move(resized);
    m_bits = nullptr;
    m_width = m_image.width();
    m_height = m_image.height();
    m_stride = m_image.bytesPerLine();
    m_texts->maxPixels = 2 * qsizetype(m_width) * m_height + 65536;
}

void ImageSurface::doClear(qint32 back) { queue(Op{Op::Clear, false, 0, back, {}, {}}); }

void ImageSurface::clearNow(qint32 back) {
    ++m_texts->clock;
    endPainter();
    if (m_image.isNull()) return;
    uchar* base = bits();
    const qsizetype stride = m_stride;
    const QRgb c = rgb(back);
    if (stride == m_width * qsizetype(sizeof(QRgb))) {
        fillRow(reinterpret_cast<QRgb*>(base), stride / qsizetype(sizeof(QRgb)) * m_height, c);
        return;
    }
    for (int y = 0; y < m_height; ++y) fillRow(reinterpret_cast<QRgb*>(base + y * stride), m_width, c);
}

// ---- Thin lines and fills, written into the picture directly --------------------------------------------------------

void ImageSurface::fill(int x0, int y0, int x1, int y1, QRgb c) {
    x0 = qMax(x0, 0);
    y0 = qMax(y0, 0);
    x1 = qMin(x1, m_width - 1);
    y1 = qMin(y1, m_height - 1);
    if (x0 > x1 || y0 > y1) return;
    uchar* row = bits() + y0 * m_stride;
    const int n = x1 - x0 + 1;
    // Narrow fills (upright lines, small boxes) set their pixels in place: the library's fill pays off on wide rows.
    if (n <= 16) {
        for (int y = y0; y <= y1; ++y, row += m_stride) {
            QRgb* p = reinterpret_cast<QRgb*>(row) + x0;
            for (int k = 0; k < n; ++k) p[k] = c;
        }
        return;
    }
    for (int y = y0; y <= y1; ++y, row += m_stride) fillRow(reinterpret_cast<QRgb*>(row) + x0, n, c);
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
    const int w = m_width;
    const int h = m_height;
    if (qMax(x0, x1) < 0 || qMax(y0, y1) < 0 || qMin(x0, x1) >= w || qMin(y0, y1) >= h) return;
    uchar* base = bits();
    const qsizetype stride = m_stride;
    // Bresenham, both ends included; a line wholly inside the picture sets its pixels unchecked.
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    if (qMin(x0, x1) >= 0 && qMin(y0, y1) >= 0 && qMax(x0, x1) < w && qMax(y0, y1) < h) {
        const qsizetype step = sy * stride;
        uchar* row = base + y0 * stride;
        for (;;) {
            reinterpret_cast<QRgb*>(row)[x0] = c;
            if (x0 == x1 && y0 == y1) return;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
                row += step;
            }
        }
    }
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
    if (!touches(m_width, m_height, qMin(x1, x2) * kPx, qMin(y1, y2) * kPx, qMax(x1, x2) * kPx, qMax(y1, y2) * kPx))
        return;
    queue(Op{Op::Line, false, width, c, {double(px(x1)), double(px(y1)), double(px(x2)), double(px(y2))}, {}});
}

void ImageSurface::doBox(const QRectF& r, qint32 c, bool filled, int width) {
    const int x0 = px(r.left());
    const int y0 = px(r.top());
    const int x1 = px(r.right());
    const int y1 = px(r.bottom());
    if (!touches(m_width, m_height, x0, y0, x1, y1)) return;
    queue(Op{Op::Box, filled, width, c, {double(x0), double(y0), double(x1), double(y1)}, {}});
}

void ImageSurface::doArc(double cx, double cy, double rx, double ry, double start, double end, bool full, qint32 c,
                         int width) {
    if (!touches(m_width, m_height, (cx - rx) * kPx, (cy - ry) * kPx, (cx + rx) * kPx, (cy + ry) * kPx)) return;
    queue(Op{Op::Arc, full, width, c, {cx, cy, rx, ry, start, end}, {}});
}

void ImageSurface::arcNow(double cx, double cy, double rx, double ry, double start, double end, bool full, qint32 c,
                          int width) {
    double span = full ? 2 * M_PI : end - start;
    if (span < 0) span += 2 * M_PI;
    // Drawn as polylines through the ellipse, counter-clockwise on the screen (y grows downwards), with segments
    // that stray at most half a pixel from the curve; a large arc is first cut into pieces of about 200 pixels,
    // and only the pieces that can reach the image are drawn.
    const double radius = qMax(rx, ry) * kPx;
    static thread_local std::unique_ptr<Recalled<1>> steps;
    const double step = recalled(steps).get(
        radius, [](double r) { return std::array<double, 1>{r <= 0.5 ? M_PI : 2 * std::acos(1 - 0.5 / r)}; })[0];
    const auto point = [&](double a) {
        const std::array<double, 2>& cs = cosSin(a);
        return QPointF((cx + rx * cs[0]) * kPx, (cy - ry * cs[1]) * kPx);
    };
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
        const double bulge = radius * (1 - cosine((a1 - a0) / 2)) + 2;
        if (touches(m_width, m_height, qMin(from.x(), to.x()) - bulge, qMin(from.y(), to.y()) - bulge,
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
    // A text that begins inside the picture touches it; one that begins outside is measured.
    const bool inside = left >= 0 && top >= 0 && left <= m_width && top <= m_height;
    if (!inside && !touches(m_width, m_height, left, top, left + metrics().width(text, bold) * kPx,
                            top + metrics().lineHeight(bold) * kPx))
        return;
    queue(Op{Op::Text, bold, 0, c, {left, top}, text});
}

void ImageSurface::textNow(double left, double top, const QString& text, qint32 c, bool bold) {
    if (!drawText(left, top, text, c, bold)) paintText(left, top, text, c, bold);
}

void ImageSurface::paintText(double left, double top, const QString& text, qint32 c, bool bold) {
    QPainter& p = painter();
    if (m_fontBold != (bold ? 1 : 0)) {
        p.setFont(metrics().font(bold));
        m_fontBold = bold ? 1 : 0;
    }
    setPen(c, 1);
    p.drawStaticText(QPointF(left, top), laidOut(text, p.font()));
}
