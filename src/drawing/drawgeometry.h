#pragma once
// The geometry every drawing operation shares: quarter turns and scale of symbol offsets, arc angles and
// ellipse aspects under a turn, palette cells and the 125-twip drawing grid. Coordinates are twips, y growing
// downwards; one quarter turn maps an offset (dx, dy) to (-dy, dx), a clockwise turn on screen. Offsets and
// bases are record fields read as leading numbers; every result is single precision.
#include <QString>
#include <QStringList>

namespace Modulegral {

// x (Girax) or y (Giray) of the point at offset (dx, dy) from the base, turned by r quarter turns and scaled by
// s. Mode "ABS" takes the same component without the turn's signs (the extents of a turned box).
float Girax(int r, const QString& x, const QString& dx, const QString& dy, float s, const QString& mode = QString());
float Giray(int r, const QString& y, const QString& dx, const QString& dy, float s, const QString& mode = QString());
// The same with numbers already read.
float turnX(int r, double x, double dx, double dy, float s, bool absolute = false);
float turnY(int r, double y, double dx, double dy, float s, bool absolute = false);
// The angle (degrees) turned counter-clockwise by r quarter turns, made whole and kept below one turn, in radians.
float Anguloradianes(int r, const QString& degrees);
// Vertical-to-horizontal ratio of an ellipse with extents a and b under r quarter turns.
float Aspectoelipse(int r, const QString& a, const QString& b);
// x and y moved into palette cell n (two cells to a row, 600 twips apart, the first 100 twips in).
float Celdapaletax(float x, int n);
float Celdapaletay(float y, int n);
// v snapped to the grid (step 0: 125 twips), halves to the even multiple.
float Ajustarejilla(float v, float step);

}  // namespace Modulegral

namespace drawtext {

// The shortest decimal text of a single-precision value (at most seven significant digits, "." as point).
QString single(float v);
// A record field read as a number (leading blanks skipped, "&H" hex, "" and other texts 0).
double num(const QString& field);
// A number made whole, halves to the even neighbour, clamped to 32 bits.
int whole(double v);
// Field n of a split record; "" when the record has no such field.
inline QString field(const QStringList& fields, int n) {
    return n >= 0 && n < fields.size() ? fields.at(n) : QString();
}

}  // namespace drawtext
