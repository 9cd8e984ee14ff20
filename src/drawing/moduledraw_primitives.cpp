// One element drawn by its kind: geometric primitives, the composite figures (grid, palette cell frame, polyline,
// wave, arc, labels), fonts, text blocks and pictures.
#include <QByteArray>
#include <QPointF>
#include <cmath>

#include "drawing/drawcanvas.h"
#include "drawing/drawgeometry.h"
#include "drawing/moduledraw_redraw.h"
#include "drawing/moduledraw_render.h"
#include "drawing/moduledraw_store.h"
#include "platform/basictext.h"

using drawtext::field;
using drawtext::num;
using drawtext::whole;

namespace Moduledraw {
namespace {

constexpr qint32 kGridColour = 0xE0E0E0;
constexpr int kMaxTextLines = 9999;

// Colour of a field of six hex digits (blue, green, red); "" is black.
qint32 colourOf(const QString& hex) { return static_cast<qint32>(num(QStringLiteral("&H") + hex)); }

// An element's place, turn and scale, and the three ways its offsets become points.
struct Place {
    // Takes a snapshot of turn (field 19) and position (fields 16 and 17); later changes to the
    // record do not reach it. The scale comes from the caller, not from field 8.
    Place(const QStringList& e, float scale)
        : r(whole(num(field(e, 19)))), s(scale), x(num(field(e, 16))), y(num(field(e, 17))) {}
    // The point at offset (dx, dy) from the position.
    QPointF at(double dx, double dy) const {
        return {Modulegral::turnX(r, x, dx, dy, s), Modulegral::turnY(r, y, dx, dy, s)};
    }
    QPointF at(const QString& dx, const QString& dy) const { return at(num(dx), num(dy)); }
    // The turned and scaled vector.
    QPointF vector(double dx, double dy) const {
        // Turning about 0 instead of the position leaves a pure displacement, which can be added
        // to a point without counting the position twice.
        return {Modulegral::turnX(r, 0, dx, dy, s), Modulegral::turnY(r, 0, dx, dy, s)};
    }
    QPointF vector(const QString& dx, const QString& dy) const { return vector(num(dx), num(dy)); }
    // The extents of a turned box.
    QPointF extents(double dx, double dy) const {
        return {Modulegral::turnX(r, 0, dx, dy, s, true), Modulegral::turnY(r, 0, dx, dy, s, true)};
    }
    QPointF extents(const QString& dx, const QString& dy) const { return extents(num(dx), num(dy)); }

    int r;
    float s;
    double x;
    double y;
};

// The grid points (short lines) of the surface, those reaching into the rectangle when one is given.
void drawGrid(DrawCanvas* picture, const QRectF& within = QRectF()) {
    if (Estadorejilla(QString()) != 0) return;
    picture->setDrawWidth(2);
    // A point reaches as far as its line and its pen: far less than this.
    constexpr double kReach = 150;
    for (double x = 1; x <= picture->width(); x += 250) {
        // A column at x is taken to reach from x - 150 to x + 180. With a left edge of 1000, the
        // column at 751 ends at 931 and is skipped, while the one at 1001 is drawn. A null
        // rectangle skips nothing.
        if (!within.isNull() && (x + 30 + kReach < within.left() || x - kReach > within.right())) continue;
        for (double y = 1; y <= picture->height(); y += 250) {
            if (!within.isNull() && (y + kReach < within.top() || y - kReach > within.bottom())) continue;
            picture->line(x, y, x + 30, y, kGridColour);
        }
    }
}

void drawCellFrame(const QStringList& e, DrawCanvas* picture, int offset) {
    picture->setDrawWidth(1);
    picture->drawStyle = 0;
    picture->fillStyle = 1;
    // Field 18 reads like "FR$;0;0;8000;2000": four characters are dropped, then come the offsets,
    // width and height. At position (2000, 1000) with no offset the frame runs to (10000, 3000).
    // The added semicolons keep f.at(3) valid for a short field.
    const QStringList f = (field(e, 18).mid(4) + QStringLiteral(";;;;")).split(QLatin1Char(';'));
    const double x = num(field(e, 16)) + num(f.at(0));
    const double y = num(field(e, 17)) + num(f.at(1)) - offset;
    picture->box(x, y, x + num(f.at(2)), y + num(f.at(3)), static_cast<qint32>(num(field(e, 7))));
}

void drawPolyline(const QStringList& e, DrawCanvas* picture, const Place& p, int offset) {
    const QStringList steps = (field(e, 22) + QLatin1Char(';')).split(QLatin1Char(';'));
    // The semicolon added above makes one extra empty piece, so a single pair "100;0" counts three
    // pieces and draws nothing; "100;0;0;50" counts five and draws two lines.
    if (steps.size() < 4) return;
    const qint32 colour = colourOf(field(e, 4));
    QPointF from = p.at(field(e, 12), field(e, 13));
    QPointF to = from + p.vector(steps.at(0), steps.at(1));
    picture->line(from.x(), from.y() - offset, to.x(), to.y() - offset, colour);
    // Each pair is a step from the last end point, not from the element's position. The offset is
    // applied only while drawing, so it does not add up along the chain. The loop ends at the
    // first empty step.
    for (int i = 2; i < steps.size() && !steps.at(i).isEmpty(); i += 2) {
        from = to;
        to = from + p.vector(steps.at(i), field(steps, i + 1));
        picture->line(from.x(), from.y() - offset, to.x(), to.y() - offset, colour);
    }
}

void drawWave(const QStringList& e, DrawCanvas* picture, const Place& p, int offset) {
    const QStringList q = (field(e, 22) + QLatin1Char(';')).split(QLatin1Char(';'));
    const double q0 = num(field(q, 0));
    if (q0 == 0) return;  // the first half wave has no length
    // The pairs are length and height of each half wave, and the first pair alone decides for the
    // whole wave whether lengths or heights set the spacing. For "100;200;100;-200" the ratio is
    // 2, so m is 100: the start lies at -100, the first centre at 0, the start then moves on by
    // 200 and the second centre lies at 200.
    const bool wide = std::fabs(num(field(q, 1)) / q0) > 1;
    const double m = wide ? std::fabs(q0) : std::fabs(num(field(q, 1)));
    const qint32 colour = colourOf(field(e, 4));
    QPointF start = p.at(-m, 0);
    for (int i = 0; i < q.size() && !q.at(i).isEmpty(); i += 2) {
        const double length = num(q.at(i));
        const double height = num(field(q, i + 1));
        const QPointF centre = start + p.vector(length, 0);
        const float aspect = Modulegral::Aspectoelipse(p.r, field(q, i + 1), q.at(i));
        const float up = Modulegral::Anguloradianes(p.r, QStringLiteral("0"));
        const float down = Modulegral::Anguloradianes(p.r, QStringLiteral("180"));
        // The radius has no sign, so the sign of the height is carried by the order of the end
        // angles: a negative height swaps them and gives the opposite half.
        picture->arc(centre.x(), centre.y() - offset, p.s * std::fabs(height), colour, height >= 0 ? up : down,
                     height >= 0 ? down : up, aspect);
        start += p.extents(2 * std::fabs(wide ? length : height), 0);
    }
}

void drawArc(const QStringList& e, DrawCanvas* picture, const Place& p, int offset) {
    const QStringList angles = (field(e, 22) + QLatin1Char(';')).split(QLatin1Char(';'));
    const QPointF c = p.at(field(e, 12), field(e, 13));
    picture->arc(c.x(), c.y() - offset, p.s * num(field(e, 14)), colourOf(field(e, 4)),
                 Modulegral::Anguloradianes(p.r, angles.at(0)), Modulegral::Anguloradianes(p.r, field(angles, 1)),
                 Modulegral::Aspectoelipse(p.r, field(e, 15), QStringLiteral("1")));
}

void drawLabels(QStringList& e, DrawCanvas* picture, float scale, int offset) {
    // Must come before the orientation is read below, since it puts field 10 into the canvas tag
    // whose first letter decides how the labels run.
    Fuentetexto(e, picture);
    const QStringList anchors = (field(e, 25) + QLatin1Char(';')).split(QLatin1Char(';'));
    // Padding with as many semicolons as there are anchor separators gives every anchor pair a
    // text, if only an empty one.
    const QStringList texts =
        (field(e, 24) + QString(static_cast<int>(anchors.size()) - 1, QLatin1Char(';'))).split(QLatin1Char(';'));
    const QString orientation = txt::Left(picture->tag, 1);
    for (int i = 0; i < anchors.size() && !anchors.at(i).isEmpty(); i += 2) {
        const QString t = field(texts, i / 2);
        const QString key = orientation + field(e, 19);
        double h = 0;
        double g = 0;
        if (key == QLatin1String("P0") || key == QLatin1String("P1") || key == QLatin1String("P2") ||
            key == QLatin1String("P3")) {
            // Turns 0 to 3 become 0, 3, 0, 3, so these labels use only two directions. The change
            // stays in the caller's record; a second label meets 0 or 3, which map to themselves,
            // so repeating it does no harm. Place is built anew afterwards because it copies the
            // turn.
            e[19] = QStringLiteral("0303").mid(field(e, 19).toInt(), 1);
            const QPointF shift = Place(e, scale).extents(field(e, 12), field(e, 13));
            h = shift.x();
            g = shift.y();
        } else if (key == QLatin1String("H0") || key == QLatin1String("H2") || key == QLatin1String("V1") ||
                   key == QLatin1String("V3")) {
            h = picture->textWidth(t) / 2;
            g = picture->textHeight(t) / 2;
        } else if (key == QLatin1String("H1") || key == QLatin1String("H3") || key == QLatin1String("V0") ||
                   key == QLatin1String("V2")) {
            h = picture->textWidth(t.left(1)) / 2;
            // Stacked letters are centred as a column: with a letter height of 200 and four
            // letters, the column starts 400 above the anchor. The width of the first letter
            // stands for all of them.
            g = picture->textHeight(t) * t.size() / 2;
        } else {
            const QPointF shift = Place(e, scale).extents(field(e, 12), field(e, 13));
            h = shift.x();
            g = shift.y();
        }
        const QPointF a = Place(e, scale).at(anchors.at(i), field(anchors, i + 1));
        const QString now = orientation + field(e, 19);
        if (now == QLatin1String("H1") || now == QLatin1String("H3") || now == QLatin1String("V0") ||
            now == QLatin1String("V2")) {
            picture->currentY = a.y() - g - offset;
            for (const QChar c : t) {
                picture->currentX = a.x() - h;
                picture->print(QString(c));
                // print() itself moves down a line, as the text loop in Dibujatexto also relies
                // on; taking 30 back closes up the stacked letters.
                picture->currentY -= 30;
            }
        } else {
            picture->currentX = a.x() - h;
            picture->currentY = a.y() - g - offset;
            picture->print(t);
        }
    }
}

}  // namespace

// Draws one element record by the kind in field 1; an unknown kind draws nothing. The record is
// not constant here because arcs and labels may rewrite fields 15 and 19, so a caller that needs
// the original must pass a copy.
void Dibujaprimitiva(QStringList& e, DrawCanvas* picture, int offset) {
    if (!picture) return;
    const double width = num(field(e, 9));
    picture->setDrawWidth(width >= 1 ? whole(width) : 1);
    const float s = static_cast<float>(num(field(e, 8)));
    const Place p(e, s);
    const QString kind = field(e, 1);
    const qint32 colour = colourOf(field(e, 4));
    const auto segment = [&] {
        const QPointF from = p.at(field(e, 12), field(e, 13));
        const QPointF to = from + p.vector(field(e, 14), field(e, 15));
        picture->line(from.x(), from.y() - offset, to.x(), to.y() - offset, colour);
    };
    if (kind == QLatin1String("NOD")) {
        // A node grows with the scale: scale 2 and width 3 give a pen of 6 and a point shifted by
        // 12 up and left. Below 1 nothing is drawn.
        const int w = whole(s * width);
        if (w >= 1) {
            picture->setDrawWidth(w);
            picture->point(p.x - 2 * w, p.y - 2 * w - offset, colour);
        }
    } else if (kind == QLatin1String("LIN")) {
        segment();
    } else if (kind == QLatin1String("TRZ")) {
        picture->drawStyle = whole(num(field(e, 20)));
        segment();
    } else if (kind == QLatin1String("REC")) {
        picture->fillStyle = whole(num(field(e, 21)));
        picture->fillColor = colourOf(field(e, 5));
        const QPointF from = p.at(field(e, 12), field(e, 13));
        const QPointF to = from + p.vector(field(e, 14), field(e, 15));
        picture->box(from.x(), from.y() - offset, to.x(), to.y() - offset, colour);
    } else if (kind == QLatin1String("CIR") || kind == QLatin1String("ELP")) {
        picture->fillStyle = whole(num(field(e, 21)));
        picture->fillColor = colourOf(field(e, 5));
        const QPointF c = p.at(field(e, 12), field(e, 13));
        const double aspect = kind == QLatin1String("ELP") ? num(field(e, 15)) : 1.0;
        picture->circle(c.x(), c.y() - offset, s * num(field(e, 14)), colour, aspect);
    } else if (kind == QLatin1String("ARC")) {
        // With field 15 forced to "1", the ellipse arc code below draws a circular arc; "EAR"
        // keeps its own aspect.
        if (e.size() > 15) e[15] = QStringLiteral("1");
        Trazabasico(QStringLiteral("ARC"), e, picture, s, offset);
    } else if (kind == QLatin1String("EAR")) {
        Trazabasico(QStringLiteral("ARC"), e, picture, s, offset);
    } else if (kind == QLatin1String("PLI") || kind == QLatin1String("SIN")) {
        Trazabasico(kind, e, picture, s, offset);
    } else if (kind == QLatin1String("LBL") || kind == QLatin1String("REF")) {
        Trazabasico(QStringLiteral("LBL"), e, picture, s, offset);
    }
    // The styles live on the shared canvas, so they are put back here; otherwise the dashes or
    // fill of this element would carry over to the next one.
    picture->drawStyle = 0;
    picture->fillStyle = 1;
}

void drawGridWithin(DrawCanvas* picture, const QRectF& within) {
    // A null rectangle has to be stopped here, because drawGrid takes it to mean the whole
    // surface.
    if (picture && !within.isNull()) drawGrid(picture, within);
}

// The composite figures use the scale passed in, but label fonts still follow field 8 through
// Fuentetexto. "GRD" uses neither record nor offset, and "FRM" ignores the scale.
void Trazabasico(const QString& word, QStringList& e, DrawCanvas* picture, float scale, int offset) {
    if (!picture) return;
    if (word == QLatin1String("GRD")) {
        drawGrid(picture);
    } else if (word == QLatin1String("FRM")) {
        drawCellFrame(e, picture, offset);
    } else if (word == QLatin1String("PLI")) {
        drawPolyline(e, picture, Place(e, scale), offset);
    } else if (word == QLatin1String("SIN")) {
        drawWave(e, picture, Place(e, scale), offset);
    } else if (word == QLatin1String("ARC")) {
        drawArc(e, picture, Place(e, scale), offset);
    } else if (word == QLatin1String("LBL")) {
        drawLabels(e, picture, scale, offset);
    }
}

int Fuentetexto(const QStringList& e, DrawCanvas* picture) {
    int size = whole(num(field(e, 11)) * num(field(e, 8)));
    // Without a canvas this only computes the size, and the minimum of 2 below is not applied to
    // it.
    if (!picture) return size;
    picture->fontName = size >= 8 ? QStringLiteral("MS Sans Serif") : QStringLiteral("Small Fonts");
    // The floor also protects Dibujatexto, which divides by the returned size.
    if (size < 2) size = 2;
    picture->fontSize = size;
    picture->tag = field(e, 10);
    // The tag holds letters joined by semicolons, so its second letter is the third character:
    // "H;B;n" is bold.
    picture->fontBold = txt::Mid(picture->tag, 3, 1) == QLatin1String("B");
    picture->foreColor = colourOf(field(e, 4));
    return size;
}

void Dibujatexto(const QString& kind, const QStringList& e, const QString& content, DrawCanvas* picture,
                 double offset) {
    if (!picture) return;
    const Place p(e, static_cast<float>(num(field(e, 8))));
    if (content.startsWith(QLatin1String("TXT="))) {
        const int size = Fuentetexto(e, picture);
        if (content.size() > 29999) return;
        // Line length is estimated from the font size, not measured: a width of 8000 at size 10
        // gives 8000 / 95, so 84 characters. Lines break at that count, even inside a word.
        const int perLine = whole(num(field(e, 14)) / (size * 9.5));
        if (perLine <= 0) return;
        const QPointF start = p.at(field(e, 12), field(e, 13));
        picture->currentY = start.y() - offset;
        qsizetype i = 4;
        for (int lines = 0; lines < kMaxTextLines && i < content.size(); ++lines) {
            picture->currentX = start.x();
            const QString piece = content.mid(i, perLine);
            const qsizetype cr = piece.indexOf(QLatin1Char('\r'));
            // A line end inside the piece cuts it short, and the next piece starts after CR LF.
            // With ten characters per line, "abc", CR LF, "defghij" prints "abc", moves on by 5
            // and goes on at "d".
            if (cr >= 0) {
                picture->print(piece.left(cr));
                i += cr + 2;
            } else {
                picture->print(piece);
                i += piece.size();
            }
        }
        return;
    }
    QString hex = content;
    hex.remove(QStringLiteral("\r\n"));
    // The first four characters are not picture data, so the upper limit allows 60000 hex digits,
    // or 30000 bytes. Anything outside the limits is left undrawn.
    if (hex.size() > 60004 || hex.size() <= 7) return;
    const QByteArray bytes = QByteArray::fromHex(hex.mid(4).toLatin1());
    const QPointF corner = p.at(field(e, 12), field(e, 13));
    const QPointF size = p.extents(field(e, 14), field(e, 15));
    // Held by reference so that the increment below lasts beyond this call and the next picture of
    // the same kind gets the next number.
    int& counter = pictureCounter(kind);
    picture->showPicture(counter, QRectF(corner.x(), corner.y() - offset, size.x(), size.y()), bytes);
    ++counter;
}

}  // namespace Moduledraw
