/*
 * Turns the text of dialog editors into numbers, times, day ticks and lists, and forms the answer
 * text from them, with no window involved. Numbers go through one tolerant reader, which gives 0
 * rather than an error for text without a number. Times are added up into one count of hundredths
 * and taken apart again, so that splitting, joining and checking agree on carries and on the
 * longest time. The functions keep no state between calls; the held-value functions return a
 * replacement text and a message only when the typed entry cannot stand.
 */
#include "platform/dialogvalues.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/basictext.h"

namespace dlgval {

namespace {

// The position tells the day, not the letter, since M stands twice. There must be kDayCount
// letters, because dayText indexes them by tick.
const QString kDayLetters = QStringLiteral("LMMJVSDE");
// These two bounds stand in for an empty minimum or maximum in parseRange.
constexpr double kLowest = std::numeric_limits<qint32>::min();
constexpr double kHighest = std::numeric_limits<qint32>::max();

bool has(const QString& mode, const char* word) { return mode.contains(QLatin1String(word)); }

// A time field's text read and made whole, held within 0 and maximum.
qint64 wholeField(const QString& text, qint64 maximum) {
    return std::clamp<qint64>(txt::RoundEven(readNumber(text)), 0, maximum);
}

// The values of time fields, hundredths to hours.
using TimeValues = std::array<qint64, 4>;

// The time the texts of time fields give, in hundredths of a second.
double hundredthsOf(const TimeFields& f) {
    // Works from hours down, multiplying by the size of each lower field: 1:02:03.04 gives 1 * 60
    // + 2 = 62, then 62 * 60 + 3 = 3723, then 3723 * 100 + 4 = 372304. Fields are held to the
    // 32-bit maximum and not to kTimeFieldMax, so that 75 seconds carries into the minutes instead
    // of being cut to 59.
    double total = static_cast<double>(wholeField(f[3], std::numeric_limits<qint32>::max()));
    for (int i = 2; i >= 0; --i)
        total = total * (kTimeFieldMax[i] + 1) +
                static_cast<double>(wholeField(f[i], std::numeric_limits<qint32>::max()));
    return total;
}

// The longest time the fields hold, 17:59:59.99, in hundredths of a second.
double longestHundredths() {
    // Built from kTimeFieldMax, so the limit follows the table: 6479999 hundredths as it stands.
    TimeFields longest;
    for (int i = 0; i < 4; ++i) longest[i] = QString::number(kTimeFieldMax[i]);
    return hundredthsOf(longest);
}

// A time in hundredths as field values, the hours not limited.
TimeValues fieldValues(qint64 hundredths) {
    // Undoes hundredthsOf by taking remainders from the smallest field up; the hours get all that
    // is left. 6553500 gives 0 hundredths, 15 seconds, 12 minutes and 18 hours.
    qint64 left = std::max<qint64>(hundredths, 0);
    TimeValues v{};
    for (int i = 0; i < 3; ++i) {
        v[i] = left % (kTimeFieldMax[i] + 1);
        left /= kTimeFieldMax[i] + 1;
    }
    v[3] = left;
    return v;
}

// A time in hundredths as field values, each within its range: the longest time taken (at most the longest the
// fields hold) when it is longer.
TimeValues timeValues(double hundredths, double longest = longestHundredths()) {
    // The minimum is taken on doubles, before the cast, and the fields' own limit is always among
    // the three, so a caller's larger limit cannot let the hours pass 17.
    return fieldValues(static_cast<qint64>(std::min({hundredths, longest, longestHundredths()})));
}

TimeFields timeFields(const TimeValues& v) {
    return {txt::ZeroFill(v[0], 2), QString::number(v[1]), QString::number(v[2]), QString::number(v[3])};
}

QString timeText(const TimeValues& v) {
    QString r;
    // Hours and minutes are left out while they lead with 0, but once hours are written the
    // minutes must be too: one hour and five seconds is "1:0:5", as "1:5" would read back as one
    // minute and five seconds.
    if (v[3] > 0) r = QString::number(v[3]) + QStringLiteral(":");
    if (v[2] > 0) r += QString::number(v[2]) + QStringLiteral(":");
    else if (!r.isEmpty()) r += QStringLiteral("0:");
    r += QString::number(v[1]);
    if (v[0] > 0) {
        r += QStringLiteral(".") + txt::ZeroFill(v[0], 2);
        // 50 hundredths is written ".5", which splitTime reads back as tenths, while 5 stays
        // ".05". Since the value is above 0, there is at most one final zero to drop.
        if (r.endsWith(QLatin1Char('0'))) r.chop(1);
    }
    return r;
}

// What was typed, as a word about it quotes it: its start, when it is longer than the dialog's two lines hold
// beside the rest of the word.
QString typedShown(const QString& typed) {
    constexpr int kShown = 16;
    return typed.size() <= kShown ? typed : typed.left(kShown - 1) + QChar(0x2026);
}

// The word of a value held at a bound of its range.
QString beyondRangeWord(const QString& typed, const QString& minimum, const QString& maximum, const QString& kept) {
    // The one call with four arguments fills all places in a single pass, so a "%2" typed by the
    // user is quoted and not replaced.
    return QStringLiteral("%1 está fuera de los límites, de %2 a %3: queda %4.")
        .arg(typedShown(typed), minimum, maximum, kept);
}

}  // namespace

DialogMode parseMode(const QString& mode) {
    DialogMode m;
    m.ok = has(mode, "OK");
    m.no = has(mode, "NO");
    m.esc = has(mode, "ESC");
    m.wait = has(mode, "WAIT");
    m.ucas = has(mode, "UCAS");
    m.titl = has(mode, "TITL");
    m.clr = has(mode, "CLR");
    m.apl = has(mode, "APL");
    m.keep = has(mode, "KEEP");
    // Positions count from 1 and 0 means absent; adding 5 steps over "TIME=". A number above 65535
    // is held there, and timed stays true even when the number comes out as 0.
    const int at = txt::InStr(mode, QStringLiteral("TIME="));
    m.timed = at > 0;
    if (m.timed) {
        const qint64 ms = txt::RoundEven(txt::Val(txt::Mid(mode, at + 5)));
        m.timeMs = static_cast<int>(std::clamp<qint64>(ms, 0, 65535));
    }
    return m;
}

double readNumber(const QString& text) {
    // Unlike the general number reading, no "&H" prefix and no blanks inside the number: "1 2" reads 1.
    const auto digitAt = [&text](qsizetype i) {
        // The end is checked first, so the loops below can run up to the end of the text. Only
        // ASCII digits pass, which makes the casts to char lossless.
        return i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
    };
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t'))) ++i;
    // The number is rebuilt with "." as its point, since QByteArray's conversion uses the C locale
    // whatever the user's settings.
    QByteArray number;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        number += static_cast<char>(text.at(i++).unicode());
    // Set by a digit on either side of the point: ".5" reads 0.5, while "-" or "." alone reads 0.
    bool digits = false;
    for (; digitAt(i); ++i, digits = true) number += static_cast<char>(text.at(i).unicode());
    if (i < text.size() && (text.at(i) == QLatin1Char('.') || text.at(i) == QLatin1Char(','))) {
        number += '.';
        for (++i; digitAt(i); ++i, digits = true) number += static_cast<char>(text.at(i).unicode());
    }
    if (!digits) return 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('E') || text.at(i) == QLatin1Char('e'))) {
        // The exponent is gathered apart and joined only when it has a digit, so "5e+" reads 5 and
        // "2E3" reads 2000. It is written with a small "e" in either case, which the search for
        // "e-" below relies on.
        qsizetype j = i + 1;
        QByteArray exponent = "e";
        if (j < text.size() && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            exponent += static_cast<char>(text.at(j++).unicode());
        if (digitAt(j)) {
            for (; digitAt(j); ++j) exponent += static_cast<char>(text.at(j).unicode());
            number += exponent;
        }
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    if (ok && std::isfinite(v)) return v;
    // Out of a double's range: too small reads as 0, too large as the largest number of its sign.
    if (number.contains("e-")) return 0;
    return number.startsWith('-') ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();
}

double readHex(const QString& text) {
    double v = 0;
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' ')) ++i;
    for (; i < text.size(); ++i) {
        // A character beyond ASCII becomes 0, which is no digit and ends the reading. A sign ends
        // it too, so "-1" reads 0.
        const char c = text.at(i).unicode() < 128 ? text.at(i).toLatin1() : '\0';
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else break;
        // "1Fg" gives 1, then 1 * 16 + 15 = 31, and stops at the "g". A double lets long texts
        // grow without integer overflow, though past 2^53 the low digits are rounded.
        v = v * 16 + d;
    }
    return v;
}

double readBox(const QString& text, bool hex) { return hex ? readHex(text) : readNumber(text); }

QString plainText(double v) { return txt::NumText(v); }

QString hexText(double v) { return txt::Hex(txt::RoundEven(v)); }

QString writeBox(double v, bool hex) { return hex ? hexText(v) : plainText(v); }

ValueRange parseRange(const QString& step, const QString& minimum, const QString& maximum) {
    ValueRange r;
    // Only an empty item takes the default; "0", or text without a number, gives a real 0 as step
    // or bound.
    r.step = step.isEmpty() ? 1 : readNumber(step);
    r.minimum = minimum.isEmpty() ? kLowest : readNumber(minimum);
    r.maximum = maximum.isEmpty() ? kHighest : readNumber(maximum);
    return r;
}

QString numberAnswer(const QString& box, bool hex, const ValueRange& range, std::optional<double> start) {
    double v = readBox(box, hex);
    // Must come before the limits: with a range of 0 to 10 and a start of 25, "25" answers "25"
    // but "26" answers "10".
    if (start && v == *start) return plainText(v);
    if (v > range.maximum) v = range.maximum;
    else if (v < range.minimum) v = range.minimum;
    return plainText(v);
}

std::optional<HeldNumber> heldNumber(const QString& box, bool hex, const ValueRange& range,
                                     std::optional<double> start) {
    const double v = readBox(box, hex);
    // The same test as in numberAnswer, so a word is given just when that answer would be changed.
    // Keep the two in step.
    if ((v >= range.minimum && v <= range.maximum) || (start && v == *start)) return std::nullopt;
    // Written in the box's own base, since the text goes back into the box: with a maximum of 255,
    // hexadecimal "1FF" is held at "FF".
    const QString bound = writeBox(v > range.maximum ? range.maximum : range.minimum, hex);
    return HeldNumber{
        bound, beyondRangeWord(box.trimmed(), writeBox(range.minimum, hex), writeBox(range.maximum, hex), bound)};
}

QString sliderAnswer(const QString& box) { return plainText(readNumber(box)); }

QString textAnswer(const DialogMode& mode, const QString& text) {
    if (mode.ucas) return txt::UCase(text);
    if (mode.titl) return txt::UCase(txt::Left(text, 1)) + txt::LCase(txt::Mid(text, 2));
    return text;
}

QString cancelledNumberAnswer(const QString& joinedAnswer) {
    return joinedAnswer == QLatin1String("CLR") ? QStringLiteral("<.CLR.>") : QString();
}

int previewCode(const QString& box, bool hex) {
    const float v = static_cast<float>(readBox(box, hex));
    // The range is tested before rounding, so 31.6 gives 3 and not 32.
    if (v >= 32 && v < 128) return static_cast<int>(txt::RoundEven(v));
    return 3;
}

QString previewGlyph(int code) { return code == 3 ? QString(QChar(0x25A1)) : txt::Chr(code); }

TimeFields splitTime(const QString& time) {
    // Fields that the text does not give stay at "0".
    TimeFields text{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    QString t = txt::Replace(time, QStringLiteral(","), QStringLiteral("."));
    const int p = txt::InStrRev(t, QStringLiteral("."));
    if (p > 0) {
        // The first two digits after the point, a single one counting as tenths; what follows the digits is none
        // of them.
        QString digits;
        // p counts from 1, so as an index from 0 it is already the character after the point.
        for (qsizetype i = p;
             i < t.size() && digits.size() < 2 && t.at(i) >= QLatin1Char('0') && t.at(i) <= QLatin1Char('9'); ++i)
            digits += t.at(i);
        // "5" becomes "50", "05" stays 5 hundredths, and "123" counts as "12".
        text[0] = (digits + QStringLiteral("00")).left(2);
        // Earlier points become blanks as well, and readNumber stops at them: "1.30.5" has 1
        // second and 50 hundredths.
        t = txt::Replace(txt::Left(t, p), QStringLiteral("."), QStringLiteral(" "));
    }
    const int q = txt::InStrRev(t, QStringLiteral(":"));
    if (q == 0) {
        text[1] = t;
    } else {
        text[1] = txt::Mid(t, q + 1);
        // With the seconds cut off, "1:02:03.5" leaves "1:02 ", from which the minutes are "02 "
        // and the hours read as 1.
        t = txt::Left(t, q - 1) + QStringLiteral(" ");
        const int r = txt::InStrRev(t, QStringLiteral(":"));
        if (r > 0) {
            text[2] = txt::Mid(t, r + 1);
            text[3] = t;  // reading stops at the first ":"
        } else {
            text[2] = t;
        }
    }
    // Passing through the total makes the fields regular: "75" comes back as 1 minute and 15
    // seconds.
    return timeFields(timeValues(hundredthsOf(text)));
}

QString joinTime(const TimeFields& f) { return timeText(timeValues(hundredthsOf(f))); }

QString hundredthsText(qint64 hundredths) { return timeText(fieldValues(hundredths)); }

std::optional<HeldTime> heldTime(const TimeFields& boxes, const QString& longest) {
    const double hundredths = hundredthsOf(boxes);
    const double most = longest.isEmpty() ? longestHundredths() : hundredthsOf(splitTime(longest));
    const TimeValues kept = timeValues(hundredths, most);
    bool held = false;
    // Numbers are compared and not texts, so "05" stands for 5, while 75, 2.5 or -1 seconds differ
    // from the field kept and cause a hold.
    for (int i = 0; i < 4; ++i) held = held || readNumber(boxes[i]) != static_cast<double>(kept[i]);
    if (!held) return std::nullopt;
    // The boxes as they stand, hours to hundredths.
    const QString typed = QStringLiteral("%1:%2:%3.%4")
                              .arg(boxes[3].trimmed(), boxes[2].trimmed(), boxes[1].trimmed(), boxes[0].trimmed());
    const QString keptText = timeText(kept);
    // A total past the limit is told with the limits, from "0" up; otherwise a single field was at
    // fault, as with 75 seconds, kept as "1:15".
    const QString word =
        hundredths > most
            ? beyondRangeWord(typed, timeText({}), keptText, keptText)
            : QStringLiteral("%1 tiene un campo fuera de sus límites: queda %2.").arg(typedShown(typed), keptText);
    return HeldTime{timeFields(kept), word};
}

DayTicks dayTicks(const QString& dayText) {
    // Removing the points makes "..." read as no days, and the added blanks keep the index below
    // in range for a short or empty text. Anything but a blank ticks its day: "L M" ticks the
    // first and third.
    const QString s = txt::Replace(dayText, QStringLiteral("."), QString()) + txt::Space(kDayCount);
    DayTicks ticks{};
    for (int i = 0; i < kDayCount; ++i) ticks[i] = s.at(i) != QLatin1Char(' ');
    return ticks;
}

QString dayText(const DayTicks& ticks) {
    QString r = kDayLetters;
    for (int i = 0; i < kDayCount; ++i)
        if (!ticks[i]) r[i] = QLatin1Char(' ');
    // Trimmed only for the test: the blanks must stay in the result, as they hold each day's
    // position.
    return txt::Trim(r).isEmpty() ? QStringLiteral("...") : r;
}

bool toggleDays(QString& caption) {
    const bool tickAll = caption == QLatin1String("Todos");
    caption = tickAll ? QStringLiteral("Ninguno") : QStringLiteral("Todos");
    return tickAll;
}

ValueList loadValueList(const QString& list) {
    ValueList v;
    v.kind = txt::Left(list, 3);
    // The text from the eighth character on drops three letters, three digits and the point:
    // "ABC000.x = 1" gives "x = 1". The kind is taken from the first item alone.
    for (const QString& item : txt::Split(list, QStringLiteral("|"))) v.items << txt::Mid(item, 8);
    return v;
}

int valueListIndex(const QString& index, int count) {
    if (index.isEmpty()) {
        // Without an index the third item is chosen, or the first when there are fewer than three.
        if (count >= 3) return 2;
        return count > 0 ? 0 : -1;
    }
    const qint64 n = txt::RoundEven(txt::Val(index));
    // The index counts from 0, and one outside the list selects nothing instead of the nearest
    // item.
    return n >= 0 && n < count ? static_cast<int>(n) : -1;
}

QString buildValueList(const QString& kind, const QStringList& items) {
    QString r;
    int counter = 0;
    for (const QString& item : items) {
        const int eq = txt::InStr(item, QStringLiteral("="));
        const QString name = eq > 1 ? txt::Trim(txt::Left(item, eq - 1)) : QString();
        const QString value = eq > 0 ? txt::Trim(txt::Mid(item, eq + 1)) : QString();
        if (name.isEmpty() || value.isEmpty()) continue;
        // The counter moves only for items kept, so "x=1", "y=" and "z=3" are numbered 000 and
        // 001. Each item puts a "|" before itself, and the first one is cut off at the end.
        r += QStringLiteral("|") + kind + txt::ZeroFill(counter++, 3) + QStringLiteral(".") + name +
             QStringLiteral(" = ") + value;
    }
    return txt::Mid(r, 2);
}

QString lineFeedText(const QString& text) {
    QString t = text;
    // The pairs go first; otherwise each CR LF would turn into two line feeds.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

double dialogLeft(double x, double correctionX, double clientWidth, double width) {
    if (x == 0) return (clientWidth - width) / 2;
    // In a client width of 1000, an x of 800 with correction 50 and width 300 gives 550, so the
    // right edge stands at 850. An x of exactly half is still a left edge.
    if (x > clientWidth / 2) return x + correctionX - width;
    return x;
}

double dialogTop(double y, double clientHeight, double height) { return y == 0 ? (clientHeight - height) / 2 : y; }

}  // namespace dlgval

namespace Modulegral {

QString Pasovalor(double step, double minimum, double maximum, const QString& box, int spinPosition, bool hex) {
    double v = dlgval::readBox(txt::Trim(box), hex);
    if (spinPosition > 0) v -= step;
    else if (spinPosition < 0) v += step;
    // Limits apply after the step: "98" plus 5 with a maximum of 100 gives "100". They also apply
    // at position 0, and there is no exception for a starting number as in numberAnswer.
    if (v < minimum) v = minimum;
    if (v > maximum) v = maximum;
    return dlgval::writeBox(v, hex);
}

}  // namespace Modulegral
