/*
 * Converts time texts to seconds and seconds to counter ticks, then judges both against the limit
 * kMaxTicks. The limit checks run through seconds() and ticks(), so they share one parsing and one
 * rounding. Nothing keeps state between calls.
 */
#include "editing/modeltime.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/basictext.h"
#include "platform/dialogvalues.h"

using namespace txt;

namespace modeltime {

double seconds(const QString& time) {
    const QString t = Replace(time, QStringLiteral(","), QStringLiteral("."));
    // A text without ":" or with it in first place goes to Val whole; "21:50.71" becomes 21 * 60 +
    // 50.71 = 1310.71.
    if (InStr(t, QStringLiteral(":")) <= 1) return Val(t);
    const QStringList parts = Split(t, QStringLiteral(":"));
    double total = 0;
    for (int i = 0; i < parts.size() && i < 3; ++i) total = total * 60 + Val(parts.at(i));
    return total;
}

qint64 ticks(double seconds, double rate) {
    const double product = seconds * rate;
    if (!(product >= 1)) return 1;  // also a product that is not a number
    // The relative margin lifts 0.29 * 100, which floating point holds just below 29, to 29 ticks.
    const double whole = std::floor(product + 1e-9 * product);
    if (whole >= static_cast<double>(std::numeric_limits<qint64>::max())) return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(whole);
}

bool countsSeconds(const QStringList& times, double frequency) {
    for (const QString& time : times)
        if (!time.isEmpty() && ticks(seconds(time), frequency) > kMaxTicks) return true;
    return false;
}

qint64 longestHundredths(double rate) {
    // A rate of at least 1 keeps the division below defined.
    rate = std::isfinite(rate) ? std::max(rate, 1.0) : 1.0;
    const auto fits = [rate](qint64 h) { return ticks(seconds(dlgval::hundredthsText(h)), rate) <= kMaxTicks; };
    // From the nearest whole hundredth, as far as a rounding error moves the last one that fits.
    qint64 h = static_cast<qint64>(std::floor(static_cast<double>(kMaxTicks) * 100 / rate));
    while (h > 0 && !fits(h)) --h;
    while (fits(h + 1)) ++h;
    return h;
}

}  // namespace modeltime
