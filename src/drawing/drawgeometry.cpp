/*
 * Converts numbers to and from the text of a drawing and computes rotated, scaled and grid-aligned
 * positions. Girax and Giray parse text fields and hand the values to turnX and turnY, which share
 * one table-driven helper for quarter turns. The other functions work out angles, ellipse aspects
 * and palette cells on their own, without shared state.
 */
#include "drawing/drawgeometry.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/basictext.h"

namespace drawtext {

QString single(float v) {
    if (!std::isfinite(v)) return QStringLiteral("0");
    // Catches negative zero as well, which would otherwise be written "-0".
    if (v == 0.0f) return QStringLiteral("0");
    // Seven significant digits hide the float's binary remainder: 0.1f gives "0.1".
    QString t = QString::number(static_cast<double>(v), 'g', 7);
    t.replace(QLatin1Char('e'), QLatin1Char('E'));
    return t;
}

double num(const QString& field) { return txt::Val(field); }

int whole(double v) {
    const qint64 r = txt::RoundEven(v);
    // Clamped before the cast, so a rounded 3000000000 becomes 2147483647 instead of overflowing.
    return static_cast<int>(std::clamp<qint64>(r, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace drawtext

namespace Modulegral {
namespace {

// Sign and component of the turn for rotation r, from the four-character tables indexed by r + 1; a rotation
// outside 0..3 finds no table entry: sign +1 and component 0.
struct Turn {
    double sign;
    // 0 takes the offset from dx, 1 from dy.
    int component;
};

Turn turn(int r, const char* signs, const char* components) {
    if (r < 0 || r > 3) return {1.0, 0};
    // The tables are read at r itself: rotation 1 uses their second character.
    return {signs[r] == '-' ? -1.0 : 1.0, components[r] - '0'};
}

double turned(int r, double base, double dx, double dy, float s, bool absolute, const char* signs,
              const char* components) {
    const Turn t = turn(r, signs, components);
    const double offset = t.component == 0 ? dx : dy;
    // An absolute offset loses the sign of the turn but still swaps dx and dy with it.
    return base + offset * (absolute ? 1.0 : t.sign) * static_cast<double>(s);
}

}  // namespace

// With x = 100, dx = 10, dy = 4 and s = 2, rotations 0 to 3 give 120, 92, 80 and 108.
float turnX(int r, double x, double dx, double dy, float s, bool absolute) {
    return static_cast<float>(turned(r, x, dx, dy, s, absolute, "+--+", "0101"));
}

// With y = 100 and the same offsets and scale, rotations 0 to 3 give 108, 120, 92 and 80.
float turnY(int r, double y, double dx, double dy, float s, bool absolute) {
    return static_cast<float>(turned(r, y, dx, dy, s, absolute, "++--", "1010"));
}

float Girax(int r, const QString& x, const QString& dx, const QString& dy, float s, const QString& mode) {
    // The mode must be exactly "ABS", in capitals; other text keeps the signs of the turn.
    return turnX(r, drawtext::num(x), drawtext::num(dx), drawtext::num(dy), s, mode == QLatin1String("ABS"));
}

float Giray(int r, const QString& y, const QString& dx, const QString& dy, float s, const QString& mode) {
    return turnY(r, drawtext::num(y), drawtext::num(dx), drawtext::num(dy), s, mode == QLatin1String("ABS"));
}

float Anguloradianes(int r, const QString& degrees) {
    const qint64 sum = txt::RoundEven(drawtext::num(degrees) + static_cast<double>(r) * 90.0);
    // 350 degrees at rotation 1 sum to 440 and leave 80; a sum of -450 leaves -90, so the result
    // can be negative.
    const qint64 kept = sum % 360;  // the remainder keeps the sign of the dividend
    return static_cast<float>(static_cast<double>(kept) * 3.14159265359 / 180.0);
}

float Aspectoelipse(int r, const QString& a, const QString& b) {
    const double va = drawtext::num(a);
    const double vb = drawtext::num(b);
    // An odd rotation swaps the axes: 200 and 100 give about 2 at rotation 0 and 0.5 at rotation
    // 1. The small addend keeps a zero axis from dividing by zero.
    if (r % 2 == 0) return static_cast<float>(std::fabs(va / (vb + 0.0001)));
    return static_cast<float>(std::fabs(vb / (va + 0.0001)));
}

// The lowest bit of n picks one of two columns, 100 or 700 from x.
float Celdapaletax(float x, int n) { return x + 100.0f + 600.0f * static_cast<float>(n & 1); }

// Dropping the lowest bit puts 2 and 3 on the same row, 700 from y; rows lie 600 apart.
float Celdapaletay(float y, int n) { return y + 100.0f + 300.0f * static_cast<float>(n & 254); }

float Ajustarejilla(float v, float step) {
    // A zero step stands for 125, which also avoids dividing by zero: 300 then snaps to 250.
    if (step == 0.0f) step = 125.0f;
    const float q = v / step;
    return static_cast<float>(txt::RoundEven(q)) * step;
}

}  // namespace Modulegral
