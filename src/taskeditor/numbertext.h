#pragma once
// Numbers read from the layout texts and zone keys, which are nearly always whole decimal numbers: those are read
// directly, anything else (fractions, blanks, hex, exponents) goes through txt::Val with its BASIC rules.
#include <QString>
#include <QStringView>

#include <cmath>

#include "platform/basictext.h"

namespace numbertext {

inline double value(QStringView s) {
    const qsizetype n = s.size();
    if (n == 0 || n > 15) return txt::Val(s.toString());
    qsizetype i = 0;
    const bool negative = s.at(0) == QLatin1Char('-');
    if (negative || s.at(0) == QLatin1Char('+')) i = 1;
    if (i == n) return txt::Val(s.toString());
    qint64 v = 0;
    for (; i < n; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9') return txt::Val(s.toString());
        v = v * 10 + (c - u'0');
    }
    return static_cast<double>(negative ? -v : v);
}

inline double value(const QString& s) { return value(QStringView(s)); }

// The same as an int: rounded half to even and saturated to 32 bits.
inline int intValue(QStringView s) { return txt::SaturateInt(txt::RoundEven(value(s))); }
inline int intValue(const QString& s) { return intValue(QStringView(s)); }

// Appends a number that is not negative in decimal: its last width digits with zeros in front, as ZeroFill gives
// them, or (width 0) all its digits.
inline void appendDigits(QString& out, qint64 v, int width = 0) {
    char16_t digits[20];
    int n = 0;
    do {
        digits[n++] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    } while (v > 0);
    for (int i = n; i < width; ++i) out += QLatin1Char('0');
    for (int i = (width > 0 ? qMin(n, width) : n) - 1; i >= 0; --i) out += QChar(digits[i]);
}

// Appends the number as txt::NumText writes it; whole numbers, the usual ones, are written directly.
inline void append(QString& out, double v) {
    if (v > -1e15 && v < 1e15 && v == std::floor(v)) {
        const auto n = static_cast<qint64>(v);
        if (n < 0) out += QLatin1Char('-');
        appendDigits(out, n < 0 ? -n : n);
        return;
    }
    out += txt::NumText(v);
}

}  // namespace numbertext
