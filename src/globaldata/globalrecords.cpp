/*
 * Turns constants, value and redirection tables and set-point arrays into their stored text and
 * passes records to the Classcore instance from core(). The record builders only return strings;
 * the write functions join them with CR LF and replace a whole block. storedEntries settles what a
 * table stores, and both tableRecord and writeTables go through it, so printed counts and running
 * offsets agree.
 */
#include "globaldata/globalrecords.h"

#include "compiler/modulecompila_operands.h"
#include "platform/basictext.h"
#include "store/classcore.h"

using namespace txt;

namespace globaldata {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

}  // namespace

// ---- Numbers shown in the grids -------------------------------------------------------------------------------------

std::optional<QString> decimalToHex(const QString& cell) {
    // The range is tested before rounding, so 2147483647.4 is refused although it would round into
    // range. Halves go to the even neighbour: 2.5 becomes 2.
    const double v = Val(cell);
    if (v < -2147483648.0 || v > 2147483647.0) return std::nullopt;
    return Hex(RoundEven(v));
}

std::optional<QString> hexToDecimal(const QString& cell) {
    const QString t = cell.trimmed();
    int n = 0;
    while (n < t.size() && isHexDigit(t.at(n))) ++n;
    if (n == 0) return QStringLiteral("0");
    if (n > 8) return std::nullopt;
    const quint32 u = t.left(n).toUInt(nullptr, 16);
    // The digit count, not the value, picks the width: FFFF has four digits and gives -1, while
    // 0FFFF has five and gives 65535.
    const qint64 v = n <= 4 ? static_cast<qint64>(static_cast<qint16>(u)) : static_cast<qint64>(static_cast<qint32>(u));
    return QString::number(v);
}

// ---- Constants ----------------------------------------------------------------------------------------------------

QString constantRecord(const QString& key, const QString& name, const QString& value) {
    return QLatin1Char('<') + key + QLatin1Char('>') + name + QLatin1Char('|') + value +
           QStringLiteral("|Fix|||||||||");
}

void writeConstants(const QStringList& lines) {
    if (lines.isEmpty()) return;
    core().Reemplazabloque(lines.join(kCrLf), QStringLiteral("KTE"), QStringLiteral("/KTE"));
}

// ---- Value and redirection tables ----------------------------------------------------------------------------------

QStringList storedEntries(const QStringList& entries) {
    QStringList e = entries.mid(0, kMaxTableEntries);
    // The substituted "0" is a real entry: an empty table takes one place and moves the following
    // offsets by one.
    if (e.isEmpty()) e << QStringLiteral("0");
    return e;
}

QString tableRecord(const StoredTable& table, int offset) {
    const QStringList e = storedEntries(table.entries);
    const QString n = QString::number(e.size());
    return QLatin1Char('<') + table.key + QLatin1Char('>') + table.name + QLatin1Char('[') + n + QStringLiteral("]|") +
           n + QStringLiteral("|p=") + QString::number(offset) + QStringLiteral("||") + e.join(QLatin1Char(';')) +
           QStringLiteral("|||||||");
}

void writeTables(const QString& kind, const std::vector<StoredTable>& tables, const QString& listKey,
                 const QString& rdiKey) {
    if (tables.empty()) return;
    Classcore& c = core();
    int offset = 0;
    QStringList lines;
    QStringList all;
    // The offset counts the entries written so far: tables with 3, 0 and 5 entries get p=0, p=3
    // and p=4, and the total is 9.
    for (const StoredTable& t : tables) {
        lines << tableRecord(t, offset);
        const QStringList e = storedEntries(t.entries);
        offset += static_cast<int>(e.size());
        all << e;
    }
    c.Reemplazabloque(lines.join(kCrLf), kind, QLatin1Char('/') + kind);
    const QString total = QString::number(offset);
    if (!listKey.isEmpty()) c.Regpropsave(listKey, QLatin1Char('|') + total + QStringLiteral("||") + all.join(';'));
    // Split at the bars and counted from 0, the list record has its entries in field 3. That
    // record must be saved, and the rdiKey record given its total, before the translation names
    // field 03 of both.
    if (kind == QLatin1String("RDR") && !rdiKey.isEmpty() && !listKey.isEmpty()) {
        c.Regpropsave(rdiKey, QLatin1Char('|') + total);
        Modulecompila::Traduceoperandos(listKey + QStringLiteral("[03]"), rdiKey + QStringLiteral("[03]"));
    }
}

QString markedRecord(const QString& marker) {
    int position = 0;
    int start = 0;
    return core().GetRefName(marker, position, start, -1, QString(), QString());
}

// ---- Set-point arrays ------------------------------------------------------------------------------------------

QList<qint64> arrayWords(const QStringList& bytes, int position, int length) {
    QList<qint64> words;
    for (int k = 0; k < length; ++k) {
        const qint64 at = 2 * (static_cast<qint64>(position) + k);
        const auto byte = [&bytes](qint64 i) {
            return i >= 0 && i < bytes.size() ? RoundEven(Val(bytes.at(static_cast<int>(i)))) : 0;
        };
        // Bytes 1 and 44 give 300. Bytes from 0 to 255 make a non-negative word, so a stored -1
        // (255, 255) reads back as 65535.
        words << 256 * byte(at) + byte(at + 1);
    }
    return words;
}

std::optional<int> writeArrayWords(QStringList& bytes, int position, const QList<qint64>& words) {
    // A pass of its own: merged with the loop below, it would leave earlier words already written
    // when a later one is refused.
    for (int k = 0; k < words.size(); ++k)
        if (words.at(k) < kMinWord || words.at(k) > kMaxWord) return k;
    for (int k = 0; k < words.size(); ++k) {
        const qint64 at = 2 * (static_cast<qint64>(position) + k);
        if (at < 0 || at + 1 >= bytes.size()) continue;
        // The cast wraps modulo 65536: -2 becomes 65534 and is stored as 255, 254, the same bytes
        // as the word 65534.
        const quint16 w = static_cast<quint16>(words.at(k));
        bytes[static_cast<int>(at)] = QString::number(w >> 8);
        bytes[static_cast<int>(at + 1)] = QString::number(w & 0xFF);
    }
    return std::nullopt;
}

}  // namespace globaldata
