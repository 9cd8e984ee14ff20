/*
 * Converts gateway periods to and from a one-byte code, writes tables of numbers as text, and
 * fetches record lists. The three functions are independent and keep no state of their own; a mode
 * or word picks the operation, and an unknown one gives an empty text in the first and the last.
 * Only the lists reach beyond their arguments, through core().
 */
#include "tracer/modulegral_tracer.h"

#include <cmath>

#include "platform/basictext.h"
#include "store/classcore.h"

using namespace txt;

namespace Modulegral {

QString Codigotiempo(const QString& mode, const QString& text) {
    if (mode == QLatin1String("COD")) {
        double v = Val(Replace(text, QStringLiteral(","), QStringLiteral(".")));
        // Periods beyond any count of minutes keep their low six bits like every other; the bound only keeps
        // the conversion to a whole number defined.
        if (!std::isfinite(v)) v = 0;
        v = qBound(-1e15, v, 1e15);
        qint64 code = 0;
        // A boundary value stays with the finer unit: 60 gives 7C, sixty single seconds. The two
        // coarser units round down, so 90 gives 8F (15 times 6) and reads back as 90, while 400
        // gives C6 and reads back as 360.
        if (v > 360) code = 0xC0 + (qint64(std::floor(v / 60)) & 63);
        else if (v > 60) code = 0x80 + (qint64(std::floor(v / 6)) & 63);
        else if (v > 6) code = 0x40 + (RoundEven(v) & 63);
        else code = RoundEven(v * 10) & 63;
        return HexPad(code, 2);
    }
    if (mode == QLatin1String("TIM")) {
        // The "&H" makes Val read hexadecimal digits; the mask keeps one byte, so that n >> 6 is 0
        // to 3.
        const qint64 n = qint64(Val(QStringLiteral("&H") + Trim(text))) & 0xFF;
        const qint64 count = n & 63;
        double seconds = 0;
        switch (n >> 6) {
        case 1: seconds = double(count); break;
        case 2: seconds = double(count * 6); break;
        case 3: seconds = double(count * 60); break;
        default: seconds = std::round(double(count) * 10.0) / 100.0; break;
        }
        return NumText(seconds);
    }
    return QString();
}

QString Exportatabla(const std::vector<std::vector<qint32>>& table, int firstColumn, int lastColumn, int firstRow,
                     int lastRow, const QString& mode) {
    if (lastRow < firstRow) return QString();
    const bool number = mode == QLatin1String("NUMBER");
    // Each column is checked against its own length, so columns may differ; a missing cell still
    // gets its TAB, which keeps the later ones aligned.
    const auto cell = [&](int column, int row) -> QString {
        if (column < 0 || size_t(column) >= table.size()) return QString();
        const std::vector<qint32>& c = table[size_t(column)];
        if (row < 0 || size_t(row) >= c.size()) return QString();
        return number ? Str(c[size_t(row)]) : QString::number(c[size_t(row)]);
    };
    const auto lines = [&](int from, int to) {
        QString t;
        for (int row = from; row <= to; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) t += cell(column, row) + QLatin1Char('\t');
            t += QStringLiteral("\r\n");
        }
        return t;
    };
    if (number) return lines(firstRow, lastRow);
    // Built in groups that end at rows 200, 400, ... and at the last row, so that no text grows line by line
    // over the whole table.
    QString result;
    int next = firstRow;
    const int groups = lastRow / 200 + 1;
    for (int g = 0; g < groups; ++g) {
        const int end = qMin(200 * (g + 1), lastRow);
        // For rows 250 to 450 the ends are 200, 400 and 450: the first lies before next and is
        // skipped, the others write 250-400 and 401-450.
        if (end >= next) {
            result += lines(next, end);
            next = end + 1;
        }
    }
    if (next <= lastRow) result += lines(next, lastRow);
    return result;
}

QString Listagraficador(const QString& word, const QString& argument) {
    const auto list = [](const char* prefixes, const char* mode) {
        return QLatin1Char('|') + core().Listavariables(QLatin1String(prefixes), QLatin1String(mode)) +
               QLatin1Char('|');
    };
    if (word == QLatin1String("LISTA")) return list(":INP|:OUT|:MON", "");
    if (word == QLatin1String("LLENA_1")) return list(":TRZ", "");
    if (word == QLatin1String("LLENA_2")) return list(":TRZ", "M");
    if (word == QLatin1String("LIST_CMD")) return list(":CMD", "");
    if (word == QLatin1String("LIST_AJS")) return list(":AJS", "");
    // Mid counts from 1, so an argument of four characters or fewer clears and a longer one edits.
    if (word == QLatin1String("SELEC"))
        return core().Editatrazado(Mid(argument, 5).isEmpty() ? QStringLiteral("CLEAR") : QStringLiteral("EDIT"),
                                   argument);
    return QString();
}

}  // namespace Modulegral
