#pragma once
// Message formats of the controller's two-line display: one character per display cell, variable fields in
// parentheses ("#" justified digit, "0" plain digit, "@" ASCII character, ".,:;+-*/=" punctuation inside a
// numeric value). The editors show a cell as its character and a tag of a count digit and a kind letter:
// "0$" static, "1I" field head, "1Q" field head that is punctuation, n"V" further digit or ASCII cell, n"P"
// punctuation inside a field. An ASCII cell shows "a" where the format holds "@". The numbered form
// "[nn] " + format is how the editors exchange a format; it is never stored.
#include <QList>
#include <QString>

namespace lcd {

constexpr int kCells = 32;     // 2 lines of 16
constexpr int kFields = 4;     // digit or ASCII cells of one field
constexpr int kMessages = 32;  // formats the display formats sheet lists

// The punctuation characters that may stand inside a numeric field, in the order of the "*" button.
inline const QString& punctuation() {
    static const QString p = QStringLiteral(".,:;+-*/=");
    return p;
}

struct Cell {
    QString text;  // one character, "" shows nothing
    QString tag;   // count digit and kind letter; "" for a cell never read into

    QChar kind() const { return tag.size() >= 2 ? tag.at(1) : QLatin1Char('$'); }
    int count() const { return tag.isEmpty() ? 0 : tag.at(0).digitValue() < 0 ? 0 : tag.at(0).digitValue(); }
    bool isStatic() const {
        return kind() != QLatin1Char('I') && kind() != QLatin1Char('Q') && kind() != QLatin1Char('V') &&
               kind() != QLatin1Char('P');
    }
    bool isHead() const { return kind() == QLatin1Char('I') || kind() == QLatin1Char('Q'); }
    bool operator==(const Cell& o) const { return text == o.text && tag == o.tag; }
};

inline Cell blankCell() { return Cell{QStringLiteral(" "), QStringLiteral("0$")}; }

// Reads a format text into count cells with their tags: a field head "1I" ("1Q" for punctuation), every further
// cell of the field the next count of the cycle 1, 2, 3, 4, 1 ... ("V" digits and ASCII, "P" punctuation),
// static cells "0$"; characters beyond the last cell are dropped, cells the text does not reach are blank.
QList<Cell> readFormat(const QString& format, int count = kCells);
// Writes cells as a format text: every field opened by "(" at its head and closed by ")" before the next static
// cell, the next head, or the end.
QString writeFormat(const QList<Cell>& cells);

// "[" + the last two digits of number (zero-filled) + "] " + format.
QString numbered(int number, const QString& format);
// The number and format text of a numbered form (characters 2 and 3, and from character 6).
int numberOf(const QString& numberedForm);
QString formatOf(const QString& numberedForm);

}  // namespace lcd
