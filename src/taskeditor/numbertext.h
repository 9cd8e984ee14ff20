#pragma once
// Numbers read from the layout texts and zone keys, which are nearly always whole decimal numbers: those are read
// directly, anything else (fractions, blanks, hex, exponents) goes through txt::Val with its BASIC rules.
#include <QString>
#include <QStringView>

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

}  // namespace numbertext
