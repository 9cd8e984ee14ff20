#include "shell/ui/imagelist.h"

#include <QPainter>
#include <QPixmap>

namespace imagelist {
namespace {

struct Look {
    QColor fill;
    QString glyph;
};

// Colours and glyphs by position; positions not listed get a neutral tile with their number.
Look lookOf(int index) {
    switch (index) {
    case 1: return {QColor(0xF0, 0xF0, 0xF0), QStringLiteral("N")};
    case 2: return {QColor(0xF5, 0xD7, 0x7A), QStringLiteral("A")};
    case 3: return {QColor(0xE0, 0xE0, 0xE0), QStringLiteral("G")};
    case 4: return {QColor(0xD0, 0xD0, 0xF0), QStringLiteral("G+")};
    case 5: return {QColor(0xE8, 0xE8, 0xE8), QStringLiteral("I")};
    case 6: return {QColor(0xF0, 0xD0, 0xD0), QStringLiteral("X")};
    case 7: return {QColor(0xD0, 0xE8, 0xF0), QStringLiteral("C")};
    case 8: return {QColor(0xD8, 0xF0, 0xD0), QStringLiteral("P")};
    case 9: return {QColor(0xE0, 0xE0, 0xE0), QStringLiteral("{}")};
    case 10: return {QColor(0xF0, 0xE8, 0xD0), QStringLiteral("<")};
    case 22: return {QColor(0xF0, 0x60, 0x60), QStringLiteral("■")};
    case 37: return {QColor(0x80, 0xD0, 0x80), QStringLiteral("▶")};
    case 39: return {QColor(0x80, 0xFF, 0xFF), QStringLiteral("{}")};
    case 41: return {QColor(0x80, 0xFF, 0x80), QStringLiteral("G")};
    default: return {QColor(0xE8, 0xE8, 0xE8), QString::number(index)};
    }
}

QIcon draw(int index) {
    const Look look = lookOf(index);
    QPixmap pix(20, 20);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.setBrush(look.fill);
    p.drawRoundedRect(QRectF(1.5, 1.5, 17, 17), 3, 3);
    QFont f = p.font();
    f.setPixelSize(look.glyph.size() > 1 ? 9 : 12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, look.glyph);
    return QIcon(pix);
}

}  // namespace

QIcon picture(int index) { return draw(index); }

}  // namespace imagelist
