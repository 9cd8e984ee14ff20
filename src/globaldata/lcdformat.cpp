/*
 * Converts a message format between its text and a list of display cells. In the text, parentheses
 * mark the variable fields; in the cells the tags carry this, as a count with a kind letter, or 0$
 * for static. readFormat and writeFormat are the two directions, and the functions after them add
 * or strip the number in brackets.
 */
#include "globaldata/lcdformat.h"

#include "platform/basictext.h"

namespace lcd {

namespace {

bool isDigitCell(QChar c) { return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('@'); }

// A variable "@" is held in its cell as "a"; writeFormat turns it back.
QString shown(QChar c) { return c == QLatin1Char('@') ? QStringLiteral("a") : QString(c); }

}  // namespace

QList<Cell> readFormat(const QString& format, int count) {
    QList<Cell> cells;
    bool inside = false;
    bool headNext = false;
    int fieldCount = 0;
    for (const QChar c : format) {
        if (cells.size() >= count) break;
        if (c == QLatin1Char('(')) {
            inside = true;
            headNext = true;
            continue;
        }
        if (c == QLatin1Char(')')) {
            inside = false;
            headNext = false;
            continue;
        }
        const bool digit = isDigitCell(c);
        const bool punct = punctuation().contains(c);
        // Field characters outside parentheses become static cells. In (#A#) the A ends the field,
        // so the second # is static as well.
        if (inside && (digit || punct)) {
            if (headNext) {
                fieldCount = 1;
                cells << Cell{shown(c), QStringLiteral("1") + (punct ? QLatin1Char('Q') : QLatin1Char('I'))};
                headNext = false;
            } else {
                fieldCount = fieldCount % kFields + 1;
                cells << Cell{shown(c), QString::number(fieldCount) + (punct ? QLatin1Char('P') : QLatin1Char('V'))};
            }
            continue;
        }
        // A static cell; any character that is not a field character also ends an open field.
        if (!digit && !punct) inside = false;
        headNext = false;
        cells << Cell{QString(c), QStringLiteral("0$")};
    }
    while (cells.size() < count) cells << blankCell();
    return cells;
}

QString writeFormat(const QList<Cell>& cells) {
    QString out;
    bool inField = false;
    for (const Cell& cell : cells) {
        // Only variable cells map back to "@"; a static letter a is ordinary text.
        const QString t = cell.text == QLatin1String("a") && !cell.isStatic() ? QStringLiteral("@") : cell.text;
        if (cell.isHead()) {
            // A head right after another field closes that field first: two adjacent "#" heads
            // give (#)(#).
            if (inField) out += QLatin1Char(')');
            out += QLatin1Char('(') + (t.isEmpty() ? QStringLiteral("#") : t);
            inField = true;
        } else if (!cell.isStatic()) {
            out += t.isEmpty() ? QStringLiteral("0") : t;
            inField = true;
        } else {
            if (inField) out += QLatin1Char(')');
            out += t.isEmpty() ? QStringLiteral(" ") : t;
            inField = false;
        }
    }
    if (inField) out += QLatin1Char(')');
    return out;
}

QString numbered(int number, const QString& format) {
    // Only the last two digits are kept: 5 and 105 both give [05].
    return QLatin1Char('[') + txt::Right(QStringLiteral("00") + QString::number(number), 2) + QStringLiteral("] ") +
           format;
}

// This and formatOf rely on the five-character prefix: in "[05] #" the number is at characters 2
// and 3, the format from 6.
int numberOf(const QString& numberedForm) { return txt::ValInt(txt::Mid(numberedForm, 2, 2)); }

QString formatOf(const QString& numberedForm) { return txt::Mid(numberedForm, 6); }

}  // namespace lcd
