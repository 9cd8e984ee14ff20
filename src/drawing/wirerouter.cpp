/*
 * Turns the connections held in a drawing's element records into line segments and draws them. One
 * pass over the records gathers a table of terminal points by id and a list of wires that refer to
 * those ids. Wires are resolved only after that pass, so a connection may name an element whose
 * record comes later. Each resolved pair gets two stubs and a connecting shape chosen from the
 * directions and relative positions of its ends.
 */
#include "drawing/wirerouter.h"

#include <QHash>
#include <QStringList>

#include "drawing/drawcanvas.h"
#include "drawing/drawgeometry.h"
#include "drawing/moduledraw_tags.h"

using drawtext::field;
using drawtext::num;
using drawtext::whole;

namespace wires {
namespace {

constexpr int kMaxRecords = 10000;
constexpr int kMaxWires = 10000;
constexpr qint32 kWireColour = 0x101010;

// A terminal of the table: where it is, how it turns and whether it is a junction's.
struct Terminal {
    QPointF at;
    QChar turn;
    bool junction = false;
};

// A connection held by a terminal: the holding terminal (element key and number), its side letter, and the
// terminal it names.
struct Wire {
    QString holder;  // element key and two-digit number
    QChar holderSide;
    QString named;  // element key and two-digit number
    QChar namedSide;
};

// Only two digits of the number are kept, to match the reference form: key ETT004 gives "ETT00402"
// for number 2, and the same id for 102.
QString terminalId(const QString& key, int number) {
    return key + QStringLiteral("%1").arg(number % 100, 2, 10, QLatin1Char('0'));
}

// A terminal reference "S&ETTnnn[tt]" split into its side letter and its element key and number.
bool parseReference(const QString& ref, QChar& side, QString& id) {
    // The positions are fixed: "R&ETT004[02]" gives side R and id "ETT00402", the form terminalId
    // builds. On a mismatch neither output is written.
    if (ref.size() != 12 || ref.at(1) != QLatin1Char('&') || ref.at(8) != QLatin1Char('[') ||
        ref.at(11) != QLatin1Char(']'))
        return false;
    side = ref.at(0);
    id = ref.mid(2, 6) + ref.mid(9, 2);
    return true;
}

// The terminal table and the wire list of a drawing's content.
void collect(const QString& content, QHash<QString, Terminal>& table, QVector<Wire>& list) {
    // Every connection holds a terminal reference ("R&ETT004[02]"): without one there is no wire to route.
    if (!content.contains(QLatin1String("&ETT"))) return;
    int pos = 0;
    for (int i = 0; i < kMaxRecords; ++i) {
        const QString record = Moduledraw::Leeetiqueta(
            i == 0 ? QStringLiteral("*|ETT#I#(PRP)") : QStringLiteral("*|ETT#S#(PRP)"), content, pos);
        if (record.isEmpty()) break;
        const QStringList e = record.split(QLatin1Char('|'));
        // Shorter records are skipped, which keeps the fixed field indexes below, up to 30, within
        // the list.
        if (e.size() < 40) continue;
        const QString key = e.at(0).mid(1, 6);
        const bool junction = e.at(6).mid(1, 2) == QLatin1String(";G");
        const int r = whole(num(e.at(19)));
        const float s = static_cast<float>(num(e.at(8)));
        // The prefixed 0 makes an empty field count as turn 0 and ensures there is a last
        // character to take.
        const QChar turn = (QLatin1Char('0') + e.at(19)).back();
        const QStringList t = (e.at(29) + QLatin1Char(';')).split(QLatin1Char(';'));
        // A terminal's number is the index of its x value, so x and y pairs give numbers 0, 2, 4.
        // The first empty x ends the list.
        for (int n = 0; n < t.size() && !t.at(n).isEmpty(); n += 2) {
            Terminal terminal;
            terminal.turn = turn;
            terminal.junction = junction;
            if (junction) {
                // All terminals of a junction share the element's own position; their stored
                // offsets are not used.
                terminal.at = QPointF(num(e.at(16)), num(e.at(17)));
            } else {
                const double dx = num(t.at(n));
                const double dy = num(field(t, n + 1));
                terminal.at = QPointF(Modulegral::turnX(r, num(e.at(16)), dx, dy, s),
                                      Modulegral::turnY(r, num(e.at(17)), dx, dy, s));
            }
            const QString id = terminalId(key, n);
            // The first terminal to claim an id keeps it; a repeated record or a number past 99
            // does not replace it.
            if (!table.contains(id)) table.insert(id, terminal);
        }
        // A connection sits at the same even index as the terminal holding it, so an empty slot is
        // skipped instead of ending the list. After the four-character prefix, ";;L&ETT007[00];R"
        // joins the holder's terminal 02, side R, to ETT00700, side L.
        const QStringList c = (e.at(30).mid(4) + QLatin1Char(';')).split(QLatin1Char(';'));
        for (int n = 0; n < c.size(); n += 2) {
            if (c.at(n).isEmpty()) continue;
            const QString side = field(c, n + 1);
            Wire w;
            w.holder = terminalId(key, n);
            // Anything but a single letter leaves a null side, which facingOf rejects, so route
            // falls back to two right-facing ends.
            w.holderSide = side.size() == 1 ? side.at(0) : QChar();
            // An unreadable reference stays in the list with an empty name. It matches no terminal
            // and draws nothing, yet still counts as a connection in wiresOf.
            if (!parseReference(c.at(n), w.namedSide, w.named)) w.named.clear();
            list << w;
        }
    }
}

QVector<QLineF> routes(const QHash<QString, Terminal>& table, const QVector<Wire>& list) {
    QVector<QLineF> lines;
    for (int i = 0; i < list.size() && i < kMaxWires; ++i) {
        const Wire& w = list.at(i);
        const auto a = table.constFind(w.holder);
        const auto b = table.constFind(w.named);
        if (a == table.constEnd() || b == table.constEnd()) continue;
        lines += route({a->at, w.holderSide, a->turn, a->junction}, {b->at, w.namedSide, b->turn, b->junction});
    }
    return lines;
}

QPointF step(Facing f) {
    switch (f) {
    case Facing::Up: return {0, -1};
    case Facing::Down: return {0, 1};
    case Facing::Left: return {-1, 0};
    case Facing::Right: break;
    }
    return {1, 0};
}

// P has its corner at the x of a's stub end and the y of b's, Q the reverse. The two middle shapes
// cross halfway between the terminals and need three segments instead of two.
enum class Shape { P, Q, MiddleX, MiddleY };

// The connecting shape of a pair of directions, from the terminal points a and b.
Shape shapeOf(Facing da, Facing db, const QPointF& a, const QPointF& b) {
    // The comparisons use the terminal points, not the stub ends, so the choice does not depend on
    // the stub length or on junctions.
    const double xa = a.x(), ya = a.y(), xb = b.x(), yb = b.y();
    switch (da) {
    case Facing::Up:
        if (db == Facing::Up) return yb >= ya ? Shape::Q : Shape::P;
        if (db == Facing::Down) return yb >= ya ? Shape::MiddleX : Shape::P;
        return Shape::Q;
    case Facing::Down:
        if (db == Facing::Up) return yb >= ya ? Shape::Q : Shape::MiddleX;
        if (db == Facing::Down) return yb >= ya ? Shape::P : Shape::Q;
        return Shape::Q;
    case Facing::Left:
        if (db == Facing::Up) return xb < xa && yb > ya ? Shape::Q : Shape::P;
        if (db == Facing::Down) return xb < xa && yb < ya ? Shape::Q : Shape::P;
        if (db == Facing::Left) return xb <= xa ? Shape::Q : Shape::P;
        return xb >= xa ? Shape::MiddleY : Shape::Q;
    case Facing::Right: break;
    }
    if (db == Facing::Up) return xb > xa && yb > ya ? Shape::Q : Shape::P;
    if (db == Facing::Down) return xb > xa && yb < ya ? Shape::Q : Shape::P;
    if (db == Facing::Left) return xb >= xa ? Shape::P : Shape::MiddleY;
    return xb <= xa ? Shape::P : Shape::Q;
}

}  // namespace

bool facingOf(QChar side, QChar turn, Facing& facing) {
    // Clockwise order on screen: up, right, down, left.
    static const QString sides = QStringLiteral("URDL");
    static const Facing order[] = {Facing::Up, Facing::Right, Facing::Down, Facing::Left};
    const qsizetype s = sides.indexOf(side);
    if (s < 0 || turn < QLatin1Char('0') || turn > QLatin1Char('3')) return false;
    // Each turn moves one place clockwise: D is at index 2, and with turn 3 it gives (2 + 3) % 4 =
    // 1, which is Right.
    facing = order[(s + turn.digitValue()) % 4];
    return true;
}

QVector<QLineF> route(const WireEnd& a, const WireEnd& b) {
    Facing da = Facing::Right;
    Facing db = Facing::Right;
    // Both ends are reset even if only one fails, because the first call may already have set da.
    if (!facingOf(a.side, a.turn, da) || !facingOf(b.side, b.turn, db)) {
        da = Facing::Right;
        db = Facing::Right;
    }
    // A junction's stub has zero length but is still added, so the result begins with two stub
    // lines for every wire.
    const QPointF a1 = a.at + (a.junction ? 0.0 : kStub) * step(da);
    const QPointF b1 = b.at + (b.junction ? 0.0 : kStub) * step(db);
    QVector<QLineF> lines{QLineF(a.at, a1), QLineF(b.at, b1)};
    switch (shapeOf(da, db, a.at, b.at)) {
    // Example: a at (0,0) facing right and b at (1000,400) facing left have stub ends (125,0) and
    // (875,400). The path turns once, at (125,400).
    case Shape::P: {
        const QPointF p(a1.x(), b1.y());
        lines << QLineF(a1, p) << QLineF(p, b1);
        break;
    }
    case Shape::Q: {
        const QPointF q(b1.x(), a1.y());
        lines << QLineF(a1, q) << QLineF(q, b1);
        break;
    }
    case Shape::MiddleX: {
        const double mx = (a.at.x() + b.at.x()) / 2;
        lines << QLineF(a1, QPointF(mx, a1.y())) << QLineF(QPointF(mx, a1.y()), QPointF(mx, b1.y()))
              << QLineF(QPointF(mx, b1.y()), b1);
        break;
    }
    // Example: a at (1000,0) facing right and b at (0,400) facing left point away from each other.
    // From (1125,0) the path goes to y 200, across to x -125, then down to (-125,400).
    case Shape::MiddleY: {
        const double my = (a.at.y() + b.at.y()) / 2;
        lines << QLineF(a1, QPointF(a1.x(), my)) << QLineF(QPointF(a1.x(), my), QPointF(b1.x(), my))
              << QLineF(QPointF(b1.x(), my), b1);
        break;
    }
    }
    return lines;
}

QVector<QLineF> drawingWires(const QString& content) {
    QVector<QLineF> lines;
    wiresOf(content, lines);
    return lines;
}

bool wiresOf(const QString& content, QVector<QLineF>& lines) {
    QHash<QString, Terminal> table;
    QVector<Wire> list;
    collect(content, table, list);
    // True means that both kinds of entry exist, not that a wire was resolved; lines may still
    // come back empty.
    if (table.isEmpty() || list.isEmpty()) return false;
    lines = routes(table, list);
    return true;
}

}  // namespace wires

namespace Moduledraw {

void Dibujaconexiones(const QString& content, DrawCanvas* picture) {
    if (!picture) return;
    QVector<QLineF> lines;
    if (wires::wiresOf(content, lines)) drawWires(lines, picture);
}

// The picture must not be null here; only Dibujaconexiones checks it. Width and colour are set
// even when there are no lines.
void drawWires(const QVector<QLineF>& lines, DrawCanvas* picture) {
    picture->setDrawWidth(2);
    picture->foreColor = wires::kWireColour;
    for (const QLineF& l : lines) picture->line(l.x1(), l.y1(), l.x2(), l.y2(), wires::kWireColour);
}

}  // namespace Moduledraw
