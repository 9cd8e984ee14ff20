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

// Appends the number as txt::NumText writes it; whole numbers, the usual ones, are written directly.
inline void append(QString& out, double v) {
    if (v > -1e15 && v < 1e15 && v == std::floor(v)) {
        qint64 n = static_cast<qint64>(v);
        char16_t digits[20];
        int k = 0;
        const bool negative = n < 0;
        if (negative) n = -n;
        do {
            digits[k++] = static_cast<char16_t>(u'0' + n % 10);
            n /= 10;
        } while (n > 0);
        if (negative) out += QLatin1Char('-');
        while (k > 0) out += QChar(digits[--k]);
        return;
    }
    out += txt::NumText(v);
}

}  // namespace numbertext
