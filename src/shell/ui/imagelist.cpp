/*
 * Builds the toolbar pictures and the program icon in code, without image files. picture() hands a
 * list position to make(), which either asks the current Qt style for a standard icon or calls a
 * helper that paints on the canvas set up by drawn(). Nothing is cached here, so each call builds
 * its icon again, and a QApplication must exist first. programIcon() stands apart, with its own
 * canvas and scale.
 */
#include "shell/ui/imagelist.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace imagelist {
namespace {

// The drawing helpers write their coordinates for 20 pixels, so changing this alone would shift or
// crop the pictures rather than scale them.
constexpr int kSize = 20;

QIcon standard(QStyle::StandardPixmap which) { return QApplication::style()->standardIcon(which); }

// A picture drawn on a 20 x 20 canvas.
template <class Draw>
QIcon drawn(Draw draw) {
    QPixmap pix(kSize, kSize);
    // A new pixmap has undefined contents, so it is cleared before painting.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return QIcon(pix);
}

// A standard picture with a small coloured dot in its lower right corner (a pending change).
QIcon withDot(const QIcon& base, const QColor& dot) {
    return drawn([&](QPainter& p) {
        p.drawPixmap(0, 0, base.pixmap(kSize, kSize));
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
        p.setBrush(dot);
        // The dot reaches 12.5 + 6.5 = 19, and half of the 1-pixel outline brings it to 19.5,
        // still inside the canvas.
        p.drawEllipse(QRectF(12.5, 12.5, 6.5, 6.5));
    });
}

QIcon glyph(const QString& text, const QColor& colour, int pixelSize = 15) {
    return drawn([&](QPainter& p) {
        QFont f(QStringLiteral("DejaVu Sans"));
        // A pixel size, unlike a point size, does not depend on the screen's resolution, so the
        // glyph keeps fitting the canvas.
        f.setPixelSize(pixelSize);
        f.setBold(true);
        p.setFont(f);
        p.setPen(colour);
        p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, text);
    });
}

QIcon braces(const QColor& fill) {
    return drawn([&](QPainter& p) {
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
        p.setBrush(fill);
        // Half coordinates let a 1-pixel outline fill whole pixels: the left edge at 1.5 covers 1
        // to 2 and the right one at 18.5 covers 18 to 19, so antialiasing does not blur them.
        p.drawRoundedRect(QRectF(1.5, 1.5, 17, 17), 3, 3);
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("{}"));
    });
}

// A controller: a chip with pins, and an arrow or mark above it.
QIcon chip(const QString& mark, const QColor& colour) {
    return drawn([&](QPainter& p) {
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        // Four pins, at x = 5, 8, 11 and 14. They are drawn before the body, which covers their
        // middle and leaves only the ends showing.
        for (int x = 5; x <= 15; x += 3) p.drawLine(x, 10, x, 19);
        p.setBrush(QColor(0x30, 0x30, 0x30));
        p.drawRect(QRectF(3.5, 11.5, 13, 6));
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(colour);
        p.drawText(QRectF(0, -1, kSize, 12), Qt::AlignCenter, mark);
    });
}

QIcon chart() {
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        p.drawLine(3, 2, 3, 17);
        p.drawLine(3, 17, 18, 17);
        QPainterPath wave;
        wave.moveTo(4, 13);
        wave.lineTo(8, 6);
        wave.lineTo(11, 11);
        wave.lineTo(14, 4);
        wave.lineTo(18, 9);
        p.setPen(QPen(QColor(0x10, 0x70, 0xD0), 2));
        p.drawPath(wave);
    });
}

QIcon printer() {
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 2.5, 9, 6));
        p.setBrush(QColor(0xB0, 0xB0, 0xB0));
        p.drawRoundedRect(QRectF(2.5, 8.5, 15, 6), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 12.5, 9, 5));
    });
}

QIcon pages() {
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        p.setBrush(QColor(0xE8, 0xE8, 0xE8));
        // The rear sheet goes first, so that the front one, shifted by 4 both ways, covers part of
        // it.
        p.drawRect(QRectF(3.5, 2.5, 9, 11));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7.5, 6.5, 9, 11));
    });
}

QIcon clipboard() {
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        p.setBrush(QColor(0xC8, 0x9A, 0x5C));
        p.drawRoundedRect(QRectF(3.5, 3.5, 13, 15), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 6.5, 7, 9));
        p.setBrush(QColor(0x80, 0x80, 0x80));
        p.drawRect(QRectF(7.5, 1.5, 5, 3));
    });
}

QIcon make(int index) {
    // Positions without a case, such as 19 to 21 or 23 to 36, give a null icon.
    switch (index) {
    case 1: return standard(QStyle::SP_FileIcon);
    case 2: return standard(QStyle::SP_DirOpenIcon);
    case 3: return standard(QStyle::SP_DialogSaveButton);
    case 41: return withDot(standard(QStyle::SP_DialogSaveButton), QColor(0x80, 0xFF, 0x80));
    case 4: return withDot(standard(QStyle::SP_DialogSaveButton), QColor(0xF0, 0xC0, 0x40));
    case 5: return printer();
    case 6: return glyph(QStringLiteral("✂"), QColor(0x30, 0x30, 0x30), 16);
    case 7: return pages();
    case 8: return clipboard();
    case 9: return braces(QColor(0xE0, 0xE0, 0xE0));
    case 39: return braces(QColor(0x80, 0xFF, 0xFF));
    case 10: return standard(QStyle::SP_ArrowBack);
    case 11: return glyph(QStringLiteral("⇄"), QColor(0x20, 0x60, 0xA0), 16);
    case 12: return chip(QStringLiteral("↓"), QColor(0x10, 0x80, 0x10));
    case 13: return chip(QStringLiteral("±"), QColor(0x10, 0x60, 0xC0));
    case 14: return chip(QStringLiteral("✓"), QColor(0x10, 0x80, 0x10));
    case 15: return chip(QStringLiteral("↻"), QColor(0xC0, 0x50, 0x10));
    case 16: return chart();
    case 17: return glyph(QStringLiteral("⚙"), QColor(0x50, 0x50, 0x50), 17);
    case 18: return standard(QStyle::SP_DialogHelpButton);
    case 22: return standard(QStyle::SP_MediaStop);
    case 37: return standard(QStyle::SP_MediaPlay);
    default: return QIcon();
    }
}

}  // namespace

QIcon picture(int index) { return make(index); }

QIcon programIcon() {
    // Drawn on a 64-unit square at every size a window manager asks for: two states of a sequence joined by
    // a transition, and a lit indicator, on a tile.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pix(size, size);
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        // Everything painted after this is in units of the 64-unit square, pen widths included: a
        // 2-unit outline is 0.5 pixels wide at size 16 and 8 pixels at 256.
        p.scale(size / 64.0, size / 64.0);
        QLinearGradient tile(0, 0, 0, 64);
        tile.setColorAt(0, QColor(0x22, 0x7A, 0x96));
        tile.setColorAt(1, QColor(0x12, 0x45, 0x5A));
        p.setPen(Qt::NoPen);
        p.setBrush(tile);
        p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
        p.setPen(QPen(QColor(0x0C, 0x2C, 0x3A), 2));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(7, 9, 26, 17), 5, 5);
        p.setBrush(QColor(0xCC, 0xF2, 0xFF));
        p.drawRoundedRect(QRectF(31, 38, 26, 17), 5, 5);
        QPainterPath transition;
        transition.moveTo(20, 26);
        // The curve leaves the middle of the upper box's bottom edge, 7 + 26 / 2 = 20, and arrives
        // level at the lower box's mid-height, 38 + 17 / 2 = 46.5. It stops at 28 so that its
        // round cap stays under the arrow head, whose tip touches the box at 31.
        transition.quadTo(20, 46.5, 28, 46.5);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        // The pale brush of the lower box would otherwise fill the area inside the curve.
        p.setBrush(Qt::NoBrush);
        p.drawPath(transition);
        QPainterPath head;
        head.moveTo(31, 46.5);
        head.lineTo(24, 41.5);
        head.lineTo(24, 51.5);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(head);
        p.setPen(QPen(QColor(0x0C, 0x2C, 0x3A), 1.5));
        p.setBrush(QColor(0x7C, 0xE8, 0x3C));
        p.drawEllipse(QPointF(48, 18), 6, 6);
        p.end();
        icon.addPixmap(pix);
    }
    return icon;
}

}  // namespace imagelist
