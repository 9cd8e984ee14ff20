// The edit engine's selection, placing, sizing and turning opcodes and the two hit tests.
#include "drawing/moduledraw_engine.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "drawing/drawgeometry.h"
#include "drawing/formdraw_view.h"
#include "drawing/moduledraw_connections.h"
#include "drawing/moduledraw_groups.h"
#include "drawing/moduledraw_properties.h"
#include "drawing/moduledraw_store.h"
#include "drawing/moduledraw_tags.h"
#include "drawing/moduledraw_texts.h"
#include "platform/basictext.h"

using drawtext::field;
using drawtext::num;
using drawtext::single;
using drawtext::whole;
using namespace txt;

namespace Moduledraw {
namespace {

// Turns opcodes into changes of one selected element, and finds which element or palette symbol
// lies under a point. FIND has to come first: it stores the selection in the edit state, and
// moving, resizing and turning read that element's record, change some of its fields, write it
// back and redraw. Without a selection they change nothing. Ubicaelemento is the hit test behind
// both FIND opcodes, and the palette keeps its own hit and choice in separate slots, so choosing a
// symbol does not disturb the drawing's selection.
constexpr int kHitFrame = 2;
constexpr int kSelection = 3;
constexpr int kPaletteHit = 6;
constexpr int kPaletteChoice = 7;
constexpr int kMaxFrames = 1000;

QString& slot(int n) { return Estadoedicion()[static_cast<size_t>(n)]; }

// The selected element's record split on "|" (field 0 its tag); empty without a selection.
QStringList readSelected() {
    const QString& selection = slot(kSelection);
    if (selection.isEmpty()) return {};
    int pos = 0;
    return Leeetiqueta(QStringLiteral("*|") + Left(selection, 13) + QStringLiteral("(PRP)"), drawingText(), pos)
        .split(QLatin1Char('|'));
}

// Writes the record back under its bare key, so that the store records an undo step.
void writeSelected(const QStringList& fields) {
    int pos = 0;
    // In DRW001.ETT004=Motor the bare key is the six characters from 8.
    Grabaetiqueta(Mid(slot(kSelection), 8, 6) + QStringLiteral("(SAV)"), fields.join(QLatin1Char('|')), drawingText(),
                  pos, QString());
}

// Int: the largest whole number not above v.
double floorOf(double v) { return std::floor(v); }

QString wholeText(double v) { return single(static_cast<float>(v)); }

QString find(float x, float y, FormdrawView& view) {
    int pos = 0;
    const QString content =
        Leeetiqueta(QStringLiteral("*|") + currentDrawing() + QStringLiteral("(CNT)"), drawingText(), pos);
    QString& selection = slot(kSelection);
    selection = Ubicaelemento(x, y, content, slot(kHitFrame), 0);
    // A miss empties the selection but leaves the view's frame as it was; CLEAR is what hides it.
    if (selection.isEmpty()) return QString();
    selection = currentDrawing() + QLatin1Char('.') + selection;
    const QStringList e = readSelected();
    if (e.size() < 41) return QString();
    const QStringList offsets = (Mid(e.at(18), 5) + QStringLiteral(";;;")).split(QLatin1Char(';'));
    const QStringList hit = (slot(kHitFrame) + QStringLiteral(";;;;")).split(QLatin1Char(';'));
    const double h0 = num(hit.at(0));
    const double h1 = num(hit.at(1));
    const double w = std::fabs(num(hit.at(2)));
    const double h = std::fabs(num(hit.at(3)));
    // The sizing corner and the size in the frame tag are those of the element hit, so that a resize scales by
    // its own frame.
    static const QStringList sizable{QStringLiteral("S;"), QStringLiteral("H;"), QStringLiteral("V;"),
                                     QStringLiteral("R;"), QStringLiteral("E;")};
    // A press in the last fifth of both width and height arms sizing. For a frame at 200;100 that
    // is 1000 wide and 500 high, x must be above 1000 and y above 500. Index 6 is the marker
    // between the drawing key and the element key.
    if (sizable.contains(Left(e.at(6), 2)) && x > h0 + 0.8 * w && y > h1 + 0.8 * h) selection[6] = QLatin1Char(',');
    ShapeFrame& frame = view.frame();
    frame.tag = rightAligned(offsets.at(0)) + QLatin1Char(';') + rightAligned(offsets.at(1)) + QLatin1Char(';') +
                rightAligned(wholeText(w)) + QLatin1Char(';') + rightAligned(wholeText(h)) + QLatin1Char(';') +
                Right(QLatin1Char(' ') + e.at(19), 1) + QLatin1Char(';') + e.at(8);
    frame.move(h0, h1, w, h);
    frame.visible = true;
    return selection;
}

QString puts(float x, float y, FormdrawView& view) {
    QStringList e = readSelected();
    if (e.size() < 40) return QString();
    if (e.at(18).split(QLatin1Char(';')).size() < 5) return QString();
    // Only the position changes. The frame in field 18 and the terminals in field 29 are offsets
    // from it, so they follow without being rewritten.
    e[16] = single(Modulegral::Ajustarejilla(x, 0));
    e[17] = single(Modulegral::Ajustarejilla(y, 0));
    writeSelected(e);
    redrawCurrent(&view.drawing());
    return QString();
}

QString resize(float fx, float fy, FormdrawView& view) {
    QString& selection = slot(kSelection);
    if (selection.isEmpty()) return QString();
    // The marker must be "." again before the record is read, because readSelected uses the first
    // 13 characters as the tag path and a "," left by FIND would be part of it.
    selection[6] = QLatin1Char('.');
    QStringList e = readSelected();
    if (e.size() < 40) return QString();
    QStringList fr = e.at(18).split(QLatin1Char(';'));
    const QString letter = Left(e.at(6), 1);
    const QString code = letter + e.at(19);
    double x = fx;
    double y = fy;
    double ratio = 0;
    if (letter == QLatin1String("R") || letter == QLatin1String("E")) {
        if (code.size() == 1 ||
            (code.size() == 2 && code.at(1) >= QLatin1Char('0') && code.at(1) <= QLatin1Char('3'))) {
            // These shapes grow evenly by the larger factor, and the proportion of the drag is
            // kept apart in ratio, which only "E" stores. Factors 1.5 and 3 give a ratio of about
            // 1.99 and 3 for both axes. The 0.01 keeps a zero x from dividing by zero.
            ratio = static_cast<float>(std::clamp(y / (x + 0.01), 0.2, 5.0));
            x = y = std::max(x, y);
        }
    } else if (code == QLatin1String("V1") || code == QLatin1String("V3")) {
        // "V" is scaled only by y below, and "H" only by x. After a quarter turn the element's own
        // length lies along the other screen axis, so the factor is taken from there.
        y = x;
    } else if (code == QLatin1String("H1") || code == QLatin1String("H3")) {
        x = y;
    } else if (code == QLatin1String("S1") || code == QLatin1String("S3")) {
        // "S" uses both factors, so a quarter turn exchanges them: a drag that doubles the width
        // on screen doubles the element's own height.
        std::swap(x, y);
    }
    if (fr.size() >= 5) {
        const bool quarter = e.at(19) == QLatin1String("1") || e.at(19) == QLatin1String("3");
        if (letter != QLatin1String("H")) {
            // After the split, item 0 is the FR$ mark, 1 and 2 are the frame's offsets, 3 and 4
            // its size. Rounding is always downwards, so a negative offset moves away from zero:
            // -25 times 1.5 gives -38.
            fr[2] = wholeText(floorOf(num(fr.at(2)) * y));
            fr[4] = wholeText(floorOf(num(fr.at(4)) * y));
            e[13] = wholeText(floorOf(num(e.at(13)) * y));
            const double before = num(e.at(15));
            e[15] = letter == QLatin1String("E") ? single(static_cast<float>(ratio)) : wholeText(floorOf(before * y));
            const int axis = quarter ? 16 : 17;
            // The position moves by half of what field 15 gained, so before has to be taken ahead
            // of the new value: from 400 to 800, a position of 1000 becomes 1200. After a quarter
            // turn this growth lies along x, hence field 16.
            e[axis] = single(static_cast<float>(num(e.at(axis)) + (num(e.at(15)) - before) / 2));
        }
        if (letter != QLatin1String("V")) {
            fr[1] = wholeText(floorOf(num(fr.at(1)) * x));
            fr[3] = wholeText(floorOf(num(fr.at(3)) * x));
            e[12] = wholeText(floorOf(num(e.at(12)) * x));
            const double before = num(e.at(14));
            e[14] = wholeText(floorOf(before * x));
            // The same shift for field 14, with the two axes the other way round.
            const int axis = quarter ? 17 : 16;
            e[axis] = single(static_cast<float>(num(e.at(axis)) + (num(e.at(14)) - before) / 2));
        }
        e[18] = fr.join(QLatin1Char(';'));
        QStringList steps = e.at(22).split(QLatin1Char(';'));
        if (steps.size() > 2) {
            // Field 22 holds x and y in turn, so even items take the x factor and odd ones the y
            // factor: 100;50;200;80 with factors 2 and 0.5 becomes 200;25;400;40.
            for (int i = 0; i < steps.size(); ++i) steps[i] = wholeText(floorOf(num(steps.at(i)) * (i % 2 ? y : x)));
            e[22] = steps.join(QLatin1Char(';'));
        }
        writeSelected(e);
    }
    redrawCurrent(&view.drawing());
    return QString();
}

QString turnByQuadrant(float x, float y, FormdrawView& view) {
    QStringList e = readSelected();
    if (e.size() < 41) return QString();
    if (Mid(e.at(6), 16, 3) != QLatin1String(";R;")) return QString();
    const double px = num(e.at(16));
    const double py = num(e.at(17));
    const QStringList f = (Mid(e.at(18), 5) + QStringLiteral(";;;")).split(QLatin1Char(';'));
    const double w = num(f.at(2));
    const double h = num(f.at(3));
    int at = 0;
    // y grows downwards, so the corners are tested from upper right clockwise to upper left.
    // Within 0.3 of the frame's size from the position, on either axis, no corner is chosen: with
    // a width of 1000 and a position of 2000, x has to be above 2300 or below 1700.
    if (x > px + 0.3 * w && y < py - 0.3 * h) at = 1;
    else if (x > px + 0.3 * w && y > py + 0.3 * h) at = 3;
    else if (x < px - 0.3 * w && y > py + 0.3 * h) at = 5;
    else if (x < px - 0.3 * w && y < py - 0.3 * h) at = 7;
    if (at == 0) return QString();
    // at is a character position in field 27, which holds one digit for each corner at 1, 3, 5 and
    // 7. With 0;1;2;3 the lower right corner gives 1. A missing digit leaves the element unturned.
    const QString digit = Mid(e.at(27), at, 1);
    if (digit.isEmpty()) return QString();
    e[19] = digit;
    writeSelected(e);
    redrawCurrent(&view.drawing());
    return QString();
}

QString shapeForPlacing(const QString& argument, FormdrawView& view) {
    // While an element is selected the frame belongs to it and is not reshaped.
    if (!slot(kSelection).isEmpty()) return QString();
    int pos = 0;
    const int eq = InStr(argument, QStringLiteral("="));
    // The name after "=" is cut off, so the answer of the palette's READ can be passed in as it
    // is.
    const QString path = eq > 0 ? Left(argument, eq - 1) : argument;
    const QStringList e =
        (Leeetiqueta(QStringLiteral("*|") + path + QStringLiteral("(PRP)"), Paletasimbolos(), pos) + QLatin1Char('|'))
            .split(QLatin1Char('|'));
    if (e.size() < 20) return QString();
    // The FR$ mark is not stripped here as it is in find, so the offsets are items 1 and 2 and the
    // size is 3 and 4. Without a positive size the frame keeps the one it had.
    const QStringList q = (e.at(18) + QStringLiteral(";;;;")).split(QLatin1Char(';'));
    ShapeFrame& frame = view.frame();
    frame.tag = rightAligned(q.at(1)) + QLatin1Char(';') + rightAligned(q.at(2));
    if (num(q.at(3)) > 0 && num(q.at(4)) > 0) {
        frame.width = std::fabs(num(q.at(3)));
        frame.height = std::fabs(num(q.at(4)));
    }
    return QString();
}

}  // namespace

QString rightAligned(const QString& text) { return Right(QStringLiteral("      ") + text, 6); }

QString Editadibujo(const QString& opcode, float x, float y, FormdrawView& view, const QString& argument) {
    if (opcode == QLatin1String("CLEAR")) {
        view.frame().visible = false;
        slot(kHitFrame).clear();
        slot(kSelection).clear();
        return QString();
    }
    if (opcode == QLatin1String("READ")) return slot(kSelection);
    if (opcode == QLatin1String("FIND")) return find(x, y, view);
    if (opcode == QLatin1String("PUTS")) return puts(x, y, view);
    if (opcode == QLatin1String("RSIZ")) return resize(x, y, view);
    if (opcode == QLatin1String("ROT_DIR")) return turnByQuadrant(x, y, view);
    if (opcode == QLatin1String("GETS")) {
        int pos = 0;
        return Leeetiqueta(QStringLiteral("*|") + argument, drawingText(), pos);
    }
    if (opcode == QLatin1String("INI_FRM")) return shapeForPlacing(argument, view);
    if (opcode == QLatin1String("EDIT_DRW") || opcode == QLatin1String("EDIT_TIT") ||
        opcode == QLatin1String("EDT_FONT") || opcode == QLatin1String("EDT_COLOR"))
        return propertyWord(opcode, view, argument);
    if (opcode == QLatin1String("MOVE_GRUP")) return groupWord(x, y, view, argument);
    // The suffix takes in every connection opcode; connectionWord answers "" for one it does not
    // know.
    if (opcode.endsWith(QLatin1String("_CONN"))) return connectionWord(opcode, x, y, view, argument);
    if (opcode == QLatin1String("GET_IMAG") || opcode == QLatin1String("CLR_IMAG") ||
        opcode == QLatin1String("GET_TEXT") || opcode == QLatin1String("EDT_TEXT") ||
        opcode == QLatin1String("IMG_COPY"))
        return textWord(opcode, view, argument);
    if (opcode == QLatin1String("GRD_TOGL")) {
        Estadorejilla(Estadorejilla(QString()) == -1 ? QStringLiteral("FALSE") : QStringLiteral("TRUE"));
        redrawCurrent(&view.drawing());
        return QString();
    }
    return QString();
}

QString Ubicaelemento(float x, float y, const QString& text, QString& frame, int offset) {
    const bool palette = text.startsWith(QLatin1String("LIB="));
    int search = 0;
    for (int i = 0; i < kMaxFrames; ++i) {
        // Each step finds the next frame mark, then the end of the record around it, then goes
        // back from that end to the record's opening tag. The search continues from the mark, so a
        // record passed over cannot stop the scan.
        const int marker = InStr(text, QStringLiteral("|FR$;"), search + 1);
        if (marker == 0) return QString();
        search = marker;
        const int end = InStr(text, QStringLiteral("|</"), marker);
        const int start = end > 0 ? InStrRev(text, QStringLiteral("<ETT"), end) : 0;
        if (start == 0 || start >= end) continue;
        // The closing "|" is kept in the piece, so a record of 40 fields splits into 41 parts, the
        // last one empty.
        const QStringList e = Mid(text, start, end - start + 1).split(QLatin1Char('|'));
        if (e.size() < 41) continue;
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
        if (palette) {
            // Palette cells beyond the last one the cell arithmetic reaches are never hit.
            if (i >= 110) return QString();
            // In the palette the place comes from the count alone: i is the cell number, and a
            // record that was passed over still uses up its cell.
            left = Modulegral::Celdapaletax(0, i);
            top = Modulegral::Celdapaletay(0, i);
            right = left + 500;
            bottom = top + 500;
        } else {
            const int r = whole(num(e.at(19)));
            const float s = static_cast<float>(num(e.at(8)));
            const QStringList f = (Mid(e.at(18), 5) + QStringLiteral(";;;")).split(QLatin1Char(';'));
            left = Modulegral::turnX(r, num(e.at(16)), num(f.at(0)), num(f.at(1)), s, true);
            top = Modulegral::turnY(r, num(e.at(17)), num(f.at(0)), num(f.at(1)), s, true);
            // The lower right corner is measured from the upper left one, so left and top must be
            // worked out first.
            right = Modulegral::turnX(r, left, num(f.at(2)), num(f.at(3)), s, true);
            bottom = Modulegral::turnY(r, top, num(f.at(2)), num(f.at(3)), s, true);
        }
        // The point moves down by twice the offset: 250 shifts it by 500, the height of one
        // palette cell.
        const double py = y + 2.0 * offset;
        // The borders count as inside, and where frames overlap the element that comes first in
        // the text is hit.
        if (left <= x && x <= right && top <= py && py <= bottom) {
            frame = wholeText(left) + QLatin1Char(';') + wholeText(top) + QLatin1Char(';') + wholeText(right - left) +
                    QLatin1Char(';') + wholeText(bottom - top);
            return Mid(e.at(0), 2, 6) + QLatin1Char('=') + e.at(2);
        }
    }
    return QString();
}

QString Buscasimbolo(const QString& opcode, float x, float y, ShapeFrame& frame, int offset, const QString& argument) {
    if (opcode == QLatin1String("CLEAR")) {
        frame.visible = false;
        slot(kPaletteHit).clear();
        slot(kPaletteChoice).clear();
        return QString();
    }
    if (opcode == QLatin1String("READ")) return slot(kPaletteChoice);
    if (opcode == QLatin1String("GETS")) {
        int pos = 0;
        return Leeetiqueta(QStringLiteral("*|") + argument, Paletasimbolos(), pos);
    }
    if (opcode != QLatin1String("FIND")) return QString();
    const QString category = Categoriaactual();
    int pos = 0;
    const QString content =
        Leeetiqueta(QStringLiteral("*|") + Mid(category, 4, 6) + QStringLiteral("(CNT)"), Paletasimbolos(), pos);
    const QString hit = Ubicaelemento(x, y, QStringLiteral("LIB=") + content, slot(kPaletteHit), offset);
    if (hit.isEmpty()) return QString();
    // A tooltip request returns before the choice and the frame are touched, but the hit rectangle
    // in its slot has already been replaced.
    if (argument == QLatin1String("TOOLTIP")) {
        pos = 0;
        return Leeetiqueta(QStringLiteral("*|") + Left(hit, 6) + QStringLiteral("([39])"), Paletasimbolos(), pos);
    }
    QString& choice = slot(kPaletteChoice);
    choice = Mid(category, 4) + QLatin1Char('.') + hit;
    const QStringList p = (slot(kPaletteHit) + QStringLiteral(";;;;")).split(QLatin1Char(';'));
    frame.move(num(p.at(0)), num(p.at(1)) - offset, std::fabs(num(p.at(2))), std::fabs(num(p.at(3))));
    frame.visible = true;
    return choice;
}

}  // namespace Moduledraw
