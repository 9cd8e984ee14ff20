/*
 * Implements BASIC-style string and number functions on top of Qt strings. Callers pass positions
 * counted from 1, which are turned into Qt's indexes from 0 and back, with 0 for no match. InStr()
 * hands needles of two or more characters to a vector search that narrows down candidates by their
 * first and last characters. Val() drops blanks, then reads hex, octal or decimal, and ValInt()
 * passes its result through RoundEven() and SaturateInt(). The formatting functions build on each
 * other in the same way: Str() on NumText(), HexPad() and Hex16() on Hex().
 */
#include "platform/basictext.h"

#include "platform/ansicodec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TEXT_SEARCH_AVX2 1
#endif

namespace txt {
namespace {

// A needle of two characters or more: positions whose first and last characters both match are found many at a
// time and then compared whole. The application text is searched for line markers whose first character starts
// every line, where a search that looks at the first character alone stops at every line.
struct Needle {
    // The text must have at least two characters, or the size of the middle would wrap to a huge
    // count. Only a pointer is kept, so the searched-for string must outlive the Needle.
    explicit Needle(QStringView s)
        : text(s.utf16()),
          size(s.size()),
          first(text[0]),
          last(text[size - 1]),
          middle(static_cast<std::size_t>(size - 2) * sizeof(char16_t)) {}
    // Compares what lies between the first and last characters, which the caller has already
    // matched. For a needle of two characters this is zero bytes and succeeds.
    bool middleAt(const char16_t* h) const { return std::memcmp(h + 1, text + 1, middle) == 0; }

    const char16_t* text;
    qsizetype size;
    char16_t first;
    char16_t last;
    std::size_t middle;
};

// The match among the candidate bits of mask (two bits per character from position i on), or -1.
qsizetype matchIn(unsigned mask, const char16_t* h, qsizetype i, const Needle& k) {
    // The lowest bit is taken first, so the earliest match wins. With mask 0x30 the bit is 4 and
    // the candidate is i + 2; if its middle differs, both of its bits are cleared.
    while (mask != 0) {
        const int bit = std::countr_zero(mask);
        const qsizetype at = i + bit / 2;
        if (k.middleAt(h + at)) return at;
        mask &= ~(3u << bit);
    }
    return -1;
}

#ifdef TEXT_SEARCH_AVX2
// Sixteen positions at a time from i while all sixteen can start a match; i is left where the search goes on.
__attribute__((target("avx2"))) qsizetype findWide(const char16_t* h, qsizetype& i, qsizetype lastStart,
                                                   const Needle& k) {
    const __m256i firsts = _mm256_set1_epi16(static_cast<short>(k.first));
    const __m256i lasts = _mm256_set1_epi16(static_cast<short>(k.last));
    // The last position tried is i + 15, which may not pass lastStart. The second load then ends
    // at most at lastStart + k.size - 1, the last character of the text.
    for (; i + 16 <= lastStart + 1; i += 16) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i + k.size - 1));
        const auto mask = static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi16(a, firsts), _mm256_cmpeq_epi16(b, lasts))));
        if (mask != 0) {
            const qsizetype at = matchIn(mask, h, i, k);
            if (at >= 0) return at;
        }
    }
    return -1;
}

// Asked once during static initialization. A search that runs earlier sees false and takes the
// narrower loops, which give the same result.
const bool g_wide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// The first position at or after from where the needle stands in hay, or -1.
qsizetype findText(QStringView hay, const Needle& k, qsizetype from) {
    // The caller makes sure that the needle fits behind from, so lastStart is not negative.
    const qsizetype lastStart = hay.size() - k.size;
    const char16_t* h = hay.utf16();
    qsizetype i = from;
#ifdef TEXT_SEARCH_AVX2
    // findWide() moves i forward past the blocks it has ruled out, so the loops below go on from
    // there and need not start again.
    if (g_wide) {
        const qsizetype at = findWide(h, i, lastStart, k);
        if (at >= 0) return at;
    }
#endif
#ifdef __SSE2__
    const __m128i firsts = _mm_set1_epi16(static_cast<short>(k.first));
    const __m128i lasts = _mm_set1_epi16(static_cast<short>(k.last));
    for (; i + 8 <= lastStart + 1; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + k.size - 1));
        const auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, firsts), _mm_cmpeq_epi16(b, lasts))));
        if (mask != 0) {
            const qsizetype at = matchIn(mask, h, i, k);
            if (at >= 0) return at;
        }
    }
#endif
    // Takes the positions too few for a whole block, or the entire search where no vector code is
    // built in.
    for (; i <= lastStart; ++i)
        if (h[i] == k.first && h[i + k.size - 1] == k.last && k.middleAt(h + i)) return i;
    return -1;
}

}  // namespace

int InStr(const QString& hay, const QString& needle, int start) {
    if (start < 1) start = 1;
    const int n = Len(hay);
    // In an empty text start 1 gives 1 and start 2 gives 0.
    if (needle.isEmpty()) return start <= qMax(n, 1) ? start : 0;
    if (start > n) return 0;
    // A single character cannot form a Needle, and one longer than the rest of the text would
    // break findText()'s precondition. For "ca" in "abcabc" from 2, the search starts at index 1,
    // finds index 2 and the result is 3.
    const qsizetype p = needle.size() == 1                         ? hay.indexOf(needle.front(), start - 1)
                        : needle.size() > hay.size() - (start - 1) ? -1
                                                                   : findText(hay, Needle(needle), start - 1);
    return p < 0 ? 0 : static_cast<int>(p) + 1;
}

int InStrRev(const QString& hay, const QString& needle, int start) {
    const int n = Len(hay);
    if (start == -1 || start > n) start = n;
    if (start < 1) return 0;
    if (needle.isEmpty()) return start;
    // The match must lie completely within the first `start` characters.
    const int from = start - Len(needle);
    // A negative index must not reach lastIndexOf(), which would count it from the end of the
    // text.
    if (from < 0) return 0;
    // For "bc" in "abcabc" with start 5, from is 3: the match at index 4 would end beyond
    // character 5, so index 1 is found and 2 returned.
    const qsizetype p = hay.lastIndexOf(needle, from);
    return p < 0 ? 0 : static_cast<int>(p) + 1;
}

QString Mid(const QString& s, int start, int length) {
    if (start < 1) start = 1;
    if (start > Len(s) || length == 0) return QString();
    if (length < 0) return s.mid(start - 1);
    return s.mid(start - 1, length);
}

QString Left(const QString& s, int n) { return n <= 0 ? QString() : s.left(n); }
QString Right(const QString& s, int n) { return n <= 0 ? QString() : s.right(n); }

QString LTrim(const QString& s) {
    int i = 0;
    while (i < Len(s) && s.at(i) == QLatin1Char(' ')) ++i;
    return s.mid(i);
}

QString RTrim(const QString& s) {
    int i = Len(s);
    while (i > 0 && s.at(i - 1) == QLatin1Char(' ')) --i;
    return s.left(i);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }
QString Space(int n) { return n <= 0 ? QString() : QString(n, QLatin1Char(' ')); }
QString String(int n, QChar c) { return n <= 0 ? QString() : QString(n, c); }

QString Replace(const QString& s, const QString& find, const QString& with) {
    if (find.isEmpty()) return s;
    QString r = s;
    return r.replace(find, with);
}

QStringList Split(const QString& s, const QString& delimiter) {
    // Qt would give a list with one empty item here.
    if (s.isEmpty()) return {};
    // Qt would split at every character for an empty delimiter; here the text stays whole.
    if (delimiter.isEmpty()) return {s};
    return s.split(delimiter, Qt::KeepEmptyParts);
}

QString Item(const QString& s, int n, const QString& delimiter) {
    // Without a delimiter the whole text is item 0 and there are no others.
    if (n < 0 || delimiter.isEmpty()) return n == 0 ? s : QString();
    int from = 0;
    // Each round steps over one delimiter. For item 1 of "a;b;c", from becomes 2, the next
    // delimiter is at 3 and "b" is returned.
    for (int i = 0; i < n; ++i) {
        const qsizetype p = s.indexOf(delimiter, from);
        if (p < 0) return QString();
        from = static_cast<int>(p + delimiter.size());
    }
    const qsizetype end = s.indexOf(delimiter, from);
    return end < 0 ? s.mid(from) : s.mid(from, end - from);
}

// A character outside the code page gives 63, the code of '?'.
int Asc(const QString& s) { return s.isEmpty() ? 0 : ansi::byteOf(s.at(0)); }
QString Chr(int code) { return QString(ansi::charOf(static_cast<unsigned char>(code & 0xFF))); }

namespace {

// A carriage return is not among the skipped characters, so it ends a number.
bool isSkipped(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }

// Text of s without the blanks Val() skips.
QString compact(const QString& s) {
    QString r;
    r.reserve(s.size());
    for (QChar c : s)
        if (!isSkipped(c)) r.append(c);
    return r;
}

double radixValue(const QString& digits, int radix) {
    // Digits are already validated; read as unsigned 64-bit, then fold to 16 or 32 bits signed.
    quint64 v = 0;
    for (QChar c : digits) {
        const int d = c.isDigit() ? c.digitValue() : (c.toUpper().unicode() - 'A' + 10);
        v = v * static_cast<quint64>(radix) + static_cast<quint64>(d);
        // Cutting back at each digit also keeps the 64-bit product from overflowing: "1FFFFFFFF"
        // ends as FFFFFFFF, which reads as -1.
        if (v > 0xFFFFFFFFull) v &= 0xFFFFFFFFull;  // overflow wraps like a 32-bit register
    }
    // The number of digits counts as well as the value: hex "FFFF" gives -1, but "0FFFF" has five
    // digits and gives 65535. No digits at all give 0.
    if (v <= 0xFFFF && ((radix == 16 && digits.size() <= 4) || (radix == 8 && digits.size() <= 6)))
        return static_cast<double>(static_cast<qint16>(static_cast<quint16>(v)));
    return static_cast<double>(static_cast<qint32>(static_cast<quint32>(v)));
}

}  // namespace

double Val(const QString& input) {
    const QString s = compact(input);
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        int i = 2;
        while (i < Len(s) && isxdigit(s.at(i).toLatin1()) && s.at(i).unicode() < 128) ++i;
        return radixValue(s.mid(2, i - 2), 16);
    }
    // A bare "&" also means octal, so "&17" gives 15. Hex has been handled above and cannot arrive
    // here.
    if (s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive) || s.startsWith(QLatin1String("&"))) {
        const int from = s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive) ? 2 : 1;
        int i = from;
        while (i < Len(s) && s.at(i) >= QLatin1Char('0') && s.at(i) <= QLatin1Char('7')) ++i;
        return radixValue(s.mid(from, i - from), 8);
    }
    // Decimal: [sign] digits [. digits] [E|D [sign] digits]
    int i = 0;
    QByteArray num;
    if (i < Len(s) && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) num += s.at(i++).toLatin1();
    bool digits = false;
    while (i < Len(s) && s.at(i).unicode() < 128 && s.at(i).isDigit()) {
        num += s.at(i++).toLatin1();
        digits = true;
    }
    if (i < Len(s) && s.at(i) == QLatin1Char('.')) {
        num += '.';
        ++i;
        while (i < Len(s) && s.at(i).unicode() < 128 && s.at(i).isDigit()) {
            num += s.at(i++).toLatin1();
            digits = true;
        }
    }
    // A sign or point alone is no number; ".5" and "5." both pass.
    if (!digits) return 0.0;
    if (i < Len(s) && (s.at(i).toUpper() == QLatin1Char('E') || s.at(i).toUpper() == QLatin1Char('D'))) {
        // The exponent is gathered apart and joined only if it has digits: "12E+" reads as 12, and
        // "1D3" becomes "1e3" and reads as 1000.
        int j = i + 1;
        QByteArray exp = "e";
        if (j < Len(s) && (s.at(j) == QLatin1Char('+') || s.at(j) == QLatin1Char('-'))) exp += s.at(j++).toLatin1();
        bool expDigits = false;
        while (j < Len(s) && s.at(j).unicode() < 128 && s.at(j).isDigit()) {
            exp += s.at(j++).toLatin1();
            expDigits = true;
        }
        if (expDigits) num += exp;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    // A number too large for a double, such as "1E999", gives 0 and not infinity.
    return ok && std::isfinite(v) ? v : 0.0;
}

qint64 RoundEven(double v) {
    constexpr double kExact = 9007199254740992.0;  // 2^53
    if (std::isnan(v)) return 0;
    // Clamping comes before the cast, because converting a double outside the 64-bit range is
    // undefined; infinities end at the limits too. With the default rounding mode 2.5 gives 2 and
    // 3.5 gives 4.
    return static_cast<qint64>(std::nearbyint(std::clamp(v, -kExact, kExact)));  // to nearest, ties to even
}

qint32 SaturateInt(qint64 v) {
    return static_cast<qint32>(
        std::clamp<qint64>(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// "2.5" gives 2, and "9999999999" stops at 2147483647.
qint32 ValInt(const QString& s) { return SaturateInt(RoundEven(Val(s))); }

// Bits above the low 32 are dropped, so 4294967296 gives "0".
QString Hex(qint64 v) { return QString::number(static_cast<quint32>(static_cast<qint32>(v)), 16).toUpper(); }

QString Hex16(qint64 v) {
    // -1 gives "FFFF" here, while -32769 no longer fits and gives "FFFF7FFF".
    if (v >= -32768 && v <= 32767) return QString::number(static_cast<quint16>(static_cast<qint16>(v)), 16).toUpper();
    return Hex(v);
}

QString HexPad(qint64 v, int width) {
    const QString h = Hex(v);
    return h.size() >= width ? h : QString(width - h.size(), QLatin1Char('0')) + h;
}

// Minutes are not folded into hours: 360000 gives "60:00.00".
QString ClockText(qint64 hundredths) {
    const qint64 h = qMax<qint64>(0, hundredths);
    return QStringLiteral("%1:%2.%3")
        .arg(h / 6000)
        .arg(h / 100 % 60, 2, 10, QLatin1Char('0'))
        .arg(h % 100, 2, 10, QLatin1Char('0'));
}

QString NumText(double v) {
    if (!std::isfinite(v)) return QStringLiteral("0");
    // Whole numbers go through an integer, which also turns negative zero into "0". From 1e15 on
    // they take the general form, so 1e15 gives "1E+15".
    if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(static_cast<qint64>(v));
    QString t = QString::number(v, 'g', 15);
    // Qt writes "1e+20" and "1e-05"; BASIC writes "1E+20" and "1E-05".
    t.replace(QLatin1Char('e'), QLatin1Char('E'));
    return t;
}

QString Str(double v) {
    QString t = NumText(v);
    // Str() drops the zero before the point: " .5", "-.5".
    if (t.startsWith(QLatin1String("0."))) t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0."))) t.remove(1, 1);
    // The sign is taken from v, not from the text, so negative zero also gets the blank.
    return v >= 0 ? QLatin1Char(' ') + t : t;
}

QString ZeroFill(const QString& s, int width) {
    if (width <= 0) return QString();
    if (s.size() >= width) return s.right(width);
    return QString(width - s.size(), QLatin1Char('0')) + s;
}

QString ZeroFill(qint64 v, int width) {
    if (v >= 0) return ZeroFill(QString::number(v), width);
    const QString digits = QString::number(-v);
    // Digits of a negative number are never cut: -1234 at width 3 stays "-1234", whereas 1234
    // becomes "234".
    const int w = qMax(width - 1, static_cast<int>(digits.size()));
    return QLatin1Char('-') + QString(w - digits.size(), QLatin1Char('0')) + digits;
}

// Stricter than Val(), which reads "12abc" as 12: here the whole text must convert. Octal "&O17"
// is not accepted, although Val() reads it.
bool IsNumeric(const QString& s) {
    const QString t = Trim(s);
    if (t.isEmpty()) return false;
    bool ok = false;
    t.toDouble(&ok);
    if (ok) return true;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) && t.size() > 2) {
        // Hex digits that do not fit in 64 bits make the conversion fail, and the text is then not
        // numeric.
        t.mid(2).toULongLong(&ok, 16);
        return ok;
    }
    return false;
}

}  // namespace txt
