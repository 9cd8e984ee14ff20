/*
 * Keeps two program-wide tables, one for value boxes and one for indicators, and paints from them.
 * An entry has to be written before a painter or indicatorAt can find it; painting an unknown key
 * does nothing. Both tables share one revision counter, which lets a reader notice that they may
 * have changed.
 */
#include "taskeditor/simdisplay.h"

#include <QHash>
#include <QVector>

#include "platform/basictext.h"
#include "taskeditor/numbertext.h"
#include "taskeditor/surface.h"

using namespace txt;

namespace Moduleedita {
namespace {

struct Entry {
    QString key;
    QString text;
    double values[4] = {0, 0, 0, 0};
};

// One position table: entries in writing order, one per key, found by their key.
class Table {
public:
    // The text ":ABC123=01200,00340,0600,0240$" gives the key ":ABC123=" and the values 1200, 340,
    // 600 and 240. Numbers that are missing stay 0, as the last two do for indicators, and a fifth
    // or later one is ignored.
    void write(const QString& text) {
        Entry e;
        e.key = Left(text, 8);
        e.text = text;
        // The numbers after the key, read in place (Mid(text, 9) without a closing "$", split at ",").
        QStringView body = QStringView(text).mid(8);
        if (body.endsWith(QLatin1Char('$'))) body.chop(1);
        qsizetype from = 0;
        for (int i = 0; i < 4; ++i) {
            const qsizetype comma = body.indexOf(QLatin1Char(','), from);
            e.values[i] = numbertext::value(body.mid(from, comma < 0 ? -1 : comma - from));
            if (comma < 0) break;
            from = comma + 1;
        }
        const auto hit = m_index.constFind(e.key);
        if (hit != m_index.constEnd()) {
            // Overwriting in place keeps the writing order and the indexes of the other entries.
            m_entries[*hit] = e;
        } else {
            m_index.insert(e.key, static_cast<int>(m_entries.size()));
            m_entries.push_back(e);
        }
    }
    void remove(const QString& word) {
        if (word == QLatin1String("ALL")) {
            m_entries.clear();
            m_index.clear();
            return;
        }
        const auto hit = m_index.constFind(Left(word, 8));
        if (hit == m_index.constEnd()) return;
        m_entries.removeAt(*hit);
        // Entries behind the removed one move down by one, so their stored indexes no longer fit
        // and the index is rebuilt.
        m_index.clear();
        for (int i = 0; i < m_entries.size(); ++i) m_index.insert(m_entries.at(i).key, i);
    }
    const QVector<Entry>& entries() const { return m_entries; }
    // Only the first eight characters count, so a painter can pass its whole argument. The pointer
    // holds until the table next changes.
    const Entry* find(const QString& argument) const {
        const auto hit = m_index.constFind(Left(argument, 8));
        return hit == m_index.constEnd() ? nullptr : &m_entries.at(*hit);
    }
    QString text() const {
        QString t;
        for (const Entry& e : m_entries) t += e.text;
        return t;
    }

private:
    QVector<Entry> m_entries;
    QHash<QString, int> m_index;
};

quint64& revision() {
    static quint64 r = 0;
    return r;
}

Table& values() {
    static Table t;
    return t;
}

Table& leds() {
    static Table t;
    return t;
}

QPointF& clockPlace() {
    static QPointF p(14760, 120);
    return p;
}

}  // namespace

// The revision rises even when the same text is written again, just as it does for a removal that
// finds nothing.
void Escribeposicion(const QString& entry) {
    ++revision();
    values().write(entry);
}
void Borraposicion(const QString& word) {
    ++revision();
    values().remove(word);
}
void Escribeled(const QString& entry) {
    ++revision();
    leds().write(entry);
}
void Borraled(const QString& word) {
    ++revision();
    leds().remove(word);
}
quint64 tablesRevision() { return revision(); }
QString positionTable() { return values().text(); }
QString ledTable() { return leds().text(); }

void Pintavalor(Surface& surface, const QString& argument, qint32 background) {
    const Entry* e = values().find(argument);
    if (!e) return;
    const double x = static_cast<double>(RoundEven(e->values[0]));
    const double y = static_cast<double>(RoundEven(e->values[1]));
    // The filled box wipes the previous value first; without it the new text would be printed over
    // the old.
    surface.box(x, y, static_cast<double>(RoundEven(e->values[2])), static_cast<double>(RoundEven(e->values[3])),
                background, true);
    surface.currentX = x;
    surface.currentY = y;
    surface.print(Mid(argument, 9));
}

// After the key, "00007>00005" is lit because 5 is below 7. With another character in the middle,
// values 6 and 3 share bit 2 and light it, while 4 and 3 share none.
void Pintaled(Surface& surface, const QString& argument, qint32 lit, qint32 unlit) {
    const Entry* e = leds().find(argument);
    if (!e) return;
    const double x = static_cast<double>(RoundEven(e->values[0]));
    const double y = static_cast<double>(RoundEven(e->values[1]));
    bool on;
    if (Mid(argument, 14, 1) == QLatin1String(">")) on = Val(Mid(argument, 15, 5)) < Val(Mid(argument, 9, 5));
    else on = (RoundEven(Val(Mid(argument, 9, 5))) & RoundEven(Val(Mid(argument, 15, 5)))) > 0;
    surface.box(x - 35, y - 35, 70, 70, on ? lit : unlit, true);
}

QString indicatorAt(double x, double y) {
    // The drawn circle's radius is 80: a point a little outside its line still counts, never one in the item's box.
    constexpr double kReach = 120;
    // Squared distances are compared, so no root is needed: offsets of 70 and 90 give 13000,
    // within 14400, while 90 and 90 give 16200 and miss. Where circles overlap, the entry written
    // first wins. The result drops the key's "=".
    for (const Entry& e : leds().entries()) {
        const double dx = x - e.values[0];
        const double dy = y - e.values[1];
        if (dx * dx + dy * dy <= kReach * kReach) return Left(e.key, 7);
    }
    return {};
}

void Ubicareloj(double canvasWidth, double canvasTop) {
    // A canvas 18000 wide puts the clock's left edge at 14425.
    clockPlace() = QPointF(canvasWidth - kClockWidth - 2480, canvasTop + 40);
}

QPointF clockPosition() { return clockPlace(); }

// Halves go to the even neighbour: 1234.5 at width 5 becomes "01234".
QString Posiciontexto(double value, int width) { return ZeroFill(RoundEven(value), width); }

}  // namespace Moduleedita
