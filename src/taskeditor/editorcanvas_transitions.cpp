// Transitions and origins inside a task window: a path from the source state (or the origin's label) through
// the label point to the target state, straight or made of quarter-ellipse arcs, with its arrowhead and the
// condition label "If " and the readable condition. The paths are drawn at once; the labels of origins and the
// condition labels go on the deferred list so that they lie over the states, a hovered state's widened box too.
#define QT_USE_QSTRINGBUILDER  // concatenations build each text in one allocation
#include "taskeditor/editorcanvas.h"

#include <cmath>

#include "platform/basictext.h"
#include "ports/optionport.h"
#include "store/classcore.h"
#include "taskeditor/numbertext.h"
#include "taskeditor/textmetrics.h"
#include "taskeditor/textviews.h"

using namespace txt;

namespace {

const QString kBar = QString(QChar(0xA6));

constexpr double kQ1 = 1.570796;
constexpr double kQ2 = 3.141592;
constexpr double kQ3 = 4.712388;
constexpr double kQ4 = 6.273184;

// One row of the arc tables: the centre as offsets from the two points' coordinates, the angles, the tip and
// its two strokes. Centre and tip coordinates pick x1/x2 and y1/y2 and add a shift.
struct ArcRow {
    bool cxFromEnd;
    double cxShift;
    bool cyFromEnd;
    double cyShift;
    double start;
    double end;
    bool txFromEnd;
    double txShift;
    bool tyFromEnd;
    double tyShift;
    double s1x, s1y, s2x, s2y;
};

// Rows by quadrant 1 to 4, form A then form B.
const ArcRow kDepartureArcs[4][2] = {
    {{false, 0, true, 0, 0, kQ1, true, 0, true, -120, 100, -100, -100, -100},
     {true, 0, false, 0, kQ2, kQ3, true, -120, true, 0, -100, 100, -100, -100}},
    {{true, 0, false, 0, kQ1, kQ2, true, -120, true, 0, -100, 100, -100, -100},
     {false, 0, true, 0, kQ3, kQ4, true, 0, true, 120, 100, 100, -100, 100}},
    {{false, 0, true, 0, kQ2, kQ3, true, 0, true, 120, 100, 100, -100, 100},
     {true, 0, false, 0, 0, kQ1, true, 120, true, 0, 100, 100, 100, -100}},
    {{true, 0, false, 0, kQ3, kQ4, true, 120, true, 0, 100, 100, 100, -100},
     {false, 0, true, 0, kQ1, kQ2, true, 0, true, -120, 100, -100, -100, -100}},
};

const ArcRow kArrivalArcs[4][2] = {
    {{false, 200, true, 0, 0, kQ1, false, 200, false, 0, -100, 100, -100, -100},
     {true, 0, false, 200, kQ2, kQ3, false, 0, false, 200, 100, -100, -100, -100}},
    {{true, 0, false, -200, kQ1, kQ2, false, 0, false, -200, 100, 100, -100, 100},
     {false, 200, true, 0, kQ3, kQ4, false, 200, false, 0, -100, 100, -100, -100}},
    {{false, -200, true, 0, kQ2, kQ3, false, -200, false, 0, 100, 100, 100, -100},
     {true, 0, false, -200, 0, kQ1, false, 0, false, -200, 100, 100, -100, 100}},
    {{true, 0, false, 200, kQ3, kQ4, false, 0, false, 200, 100, -100, -100, -100},
     {false, -200, true, 0, kQ1, kQ2, false, -200, false, 0, 100, 100, 100, -100}},
};

// The widest a condition label's lines are drawn: a label shows its first line whole, and every line when hovered.
constexpr double kLabelWidth = 10000;
// From the start origin's point to the right end of its condition label's box, without the text (the label's
// text starts 180 right of the point and its box ends 70 past the text), and a gap before the target's box,
// which begins 1000 left of the target's centre.
constexpr double kStartLabelRoom = 1000 + 60 + 180 + 70;
// How far the start origin's label box and condition reach above and below its point; the gap it keeps from a
// special block beside it, unless its condition would keep less room than the last.
constexpr double kStartLabelAbove = 280;
constexpr double kStartLabelBelow = 100;
constexpr double kBlockGap = 100;
constexpr double kLeastConditionRoom = 600;

int quadrant(double x1, double y1, double x2, double y2) {
    if (y2 > y1) return x2 > x1 ? 1 : 4;
    return x2 > x1 ? 2 : 3;
}

void drawArc(Surface& s, const ArcRow& row, double x1, double y1, double x2, double y2, bool arrowhead) {
    const double ex = std::fabs(x2 - x1);
    const double ey = std::fabs(y2 - y1);
    const double r = ex <= ey ? ey : ex;
    const double aspect = ey / (ex + 1);
    const double cx = (row.cxFromEnd ? x2 : x1) + row.cxShift;
    const double cy = (row.cyFromEnd ? y2 : y1) + row.cyShift;
    s.arc(cx, cy, r, row.start, row.end, aspect);
    if (!arrowhead) return;
    const double tx = (row.txFromEnd ? x2 : x1) + row.txShift;
    const double ty = (row.tyFromEnd ? y2 : y1) + row.tyShift;
    s.line(tx, ty, tx + row.s1x, ty + row.s1y);
    s.line(tx, ty, tx + row.s2x, ty + row.s2y);
}

}  // namespace

// The position list read once per window: the "x:y" in front of each "=" and state id (the first entry of an
// id wins, as a search of the list would find it).
void EditorCanvas::readPositions(const QString& positions) {
    m_positions.clear();
    for (const QStringView entry : QStringView(positions).tokenize(u'|', Qt::SkipEmptyParts)) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq < 0) continue;
        const QStringView id = entry.mid(eq + 1);
        if (m_positions.contains(ViewKey{id})) continue;
        // "x:y": the parts before and after the first ":" (the second ending at a further ":").
        const QStringView xy = entry.left(eq);
        const qsizetype colon = xy.indexOf(u':');
        QStringView first = xy;
        QStringView second;
        if (colon >= 0) {
            first = xy.left(colon);
            second = xy.mid(colon + 1);
            const qsizetype more = second.indexOf(u':');
            if (more >= 0) second = second.left(more);
        }
        m_positions.insert(ViewKey{id}, QPointF(numbertext::value(first), numbertext::value(second)));
    }
}

void EditorCanvas::stateCentre(QStringView state, double wx, double wy, double dx, double dy, double& x,
                               double& y) const {
    const auto drawn = m_drawnStates.constFind(ViewKey{state});
    const QPointF p = drawn != m_drawnStates.constEnd() ? *drawn
                                                        : m_positions.value(ViewKey{state}) + QPointF(wx + dx, wy + dy);
    x = p.x() + 1000;
    y = p.y() + 500;
}

namespace {

// Empties a table keyed by views of the window's texts when its transitions are drawn.
template <class Table>
struct ForgetViews {
    Table& table;
    ~ForgetViews() { table.clear(); }
};

}  // namespace

void EditorCanvas::Dibujatransiciones(const QString& list, const QString& positions, double wx, double wy, double dx,
                                      double dy) {
    const ForgetViews<decltype(m_positions)> forget{m_positions};
    // The list is read in place: its items are views of it.
    textviews::Parts items;
    textviews::split(QStringView(list).mid(1), u'|', items);
    readPositions(positions);
    if (m_recording) m_recording->transitionIds.reserve(items.size() / 8);
    const bool curves = options().readOption(QStringLiteral("Opcion_LineasCurvas")) == QLatin1String("1");
    for (int g = 0; g + 7 < items.size(); g += 8) {
        const QStringView third = items.at(g + 2);
        const QStringView key = items.at(g + 3);
        const QStringView target = items.at(g + 4);
        const QStringView lock = items.at(g + 6);
        const int n = numbertext::intValue(key.right(3));
        if (!windowIndexValid(n) || key.isEmpty()) continue;
        Surface& s = window(n);
        const QChar digit = third.isEmpty() ? QLatin1Char('0') : third.at(0);
        const int curve = digit.isDigit() ? digit.digitValue() : 0;
        const QStringView id = key.mid(1);
        if (m_recording) m_recording->transitionIds << id.toString();
        const bool hovered = transitionMarked(id);
        const bool anterior = target == u";DTN006=Anterior";
        const QString link = anterior       ? QStringLiteral("ANTR")
                             : lock == u"X" ? QStringLiteral("BLOQ")
                                            : QStringLiteral("NOLK");
        const double width = kLabelWidth;
        const int limit = hovered ? 99 : 1;
        const qint32 background = lock == u"X" ? 0xD0D0D0 : hovered ? 0xFFFFFF : 0xF0F0EA;
        // The condition is read only for a label that will be drawn (within 1000 twips of its window).
        // The label's text after its kind ("S:" or "N:"), built in one piece.
        const auto label = [&](QLatin1String kind, double x, double y) -> QString {
            if (!nearWindow(n, x, y)) return kind;
            return kind + QLatin1String("If ") + readableCondition(items.at(g + 5)) + kBar + id + kBar + link;
        };

        double tx = 0;
        double ty = 0;
        stateCentre(target.mid(1), wx, wy, dx, dy, tx, ty);
        const double px = wx + dx + numbertext::value(items.at(g));
        const double py = wy + dy + numbertext::value(items.at(g + 1));
        const double L = s.left();
        const double T = s.top();

        // The box and text of a return's label, left of and above its point.
        const auto labelBox = [&](const QString& text, double X, double Y) {
            const double W = s.textWidth(text);
            s.box(X - 160 - L, Y - 80 - T, -W - 100, -200);
            Imprimetarea(text, X - W - 220, Y - 280, n);
        };
        // An origin's label (its box from a corner, of a size that reaches left and up, and its text) and its
        // condition go on the deferred list, over the states.
        const auto originLabel = [&](const QString& text, QPointF corner, QSizeF size, QPointF at) {
            DeferredItem item;
            item.kind = DeferredItem::OriginLabel;
            item.text = text;
            item.x = corner.x();
            item.y = corner.y();
            item.width = size.width();
            item.height = size.height();
            item.textAt = at;
            item.window = n;
            m_deferredItems.push_back(std::move(item));
        };
        const auto condition = [&](double X, double Y, double width, QLatin1String kind) {
            DeferredItem item;
            item.kind = DeferredItem::Condition;
            item.x = X;
            item.y = Y;
            item.width = width;
            item.lineLimit = limit;
            item.colour = background;
            item.window = n;
            item.text = label(kind, X, Y);
            m_deferredItems.push_back(std::move(item));
        };
        const auto arrival = [&](double X, double Y) {
            if (curves) Arcollegada(X, Y, tx, ty, curve, n);
            else Flecharecta(X, Y, tx, ty, n);
        };

        if (key.mid(1, 3) == u"ORG") {
            double fitted = 0;
            const QString text = fittedLine(s.bold(), third.mid(2), 1200, fitted);  // as Ajustatextotarea
            if (key.mid(1, 6) == u"ORG000") {
                // The start origin, by its number whatever its label, as the build and the simulator read it:
                // 2600 left of the target's centre, or further left when the condition's first line would reach
                // the target's box, as far as the window keeps its label box; where that is not far enough the
                // line is cut before the target's box. Its label box keeps right of the special blocks beside it
                // where the condition keeps some room there.
                const double W = s.textWidth(text);
                QString first = QStringLiteral("If ") + readableCondition(items.at(g + 5));
                first = first.section(QStringLiteral("\r\n"), 0, 0).replace(QLatin1Char(' '), QLatin1Char('"'));
                const double shown = qMin(kLabelWidth, s.metrics().width(first, s.bold()));
                const double Y = ty - 300;
                const double leftmost = L + kWindowFrame + W + 50;
                double clear = leftmost;
                for (const QRectF& block : m_blockBoxes)
                    if (block.top() < Y + kStartLabelBelow && Y - kStartLabelAbove < block.bottom())
                        clear = qMax(clear, block.right() + kBlockGap + W + 50);
                double X = qMax(qMin(tx - 2600, tx - kStartLabelRoom - shown), qMin(tx - 2600, leftmost));
                if (X < clear && clear <= tx - kStartLabelRoom - kLeastConditionRoom) X = clear;
                const double room = hovered ? width : qBound(0.0, tx - kStartLabelRoom - X, width);
                arrival(X, Y);
                originLabel(text, QPointF(X + 50, Y + 100), QSizeF(-W - 100, -200), QPointF(X - W, Y - 100));
                condition(X + 60, Y, room, QLatin1String("N:"));
            } else {
                const double W = s.textWidth(text);
                arrival(px, py);
                originLabel(text, QPointF(px - 160, py - 80), QSizeF(-W - 100, -200), QPointF(px - W - 220, py - 280));
                condition(px, py, width, QLatin1String("S:"));
            }
            continue;
        }

        double sx = 0;
        double sy = 0;
        stateCentre(key.mid(7), wx, wy, dx, dy, sx, sy);
        if (anterior) {
            labelBox(QStringLiteral("Anterior"), px, py);
            if (curves) Arcosalida(sx, sy, px, py, curve, n, -1);
            else Flecharecta(sx, sy, px, py, n);
        } else if (curves) {
            Arcosalida(sx, sy, px, py, curve, n, 0);
            Arcollegada(px, py, tx, ty, curve, n);
        } else {
            s.line(sx - L, sy - T, px - L, py - T);
            Flecharecta(px, py, tx, ty, n);
        }
        if (!nearWindow(n, px, py)) continue;  // its label would draw nothing
        condition(px, py, width, QLatin1String("S:"));
    }
}

void EditorCanvas::Etiquetacondicion(double x, double y, double w, int lineLimit, qint32 colour, int n,
                                     const QString& text) {
    if (!nearWindow(n, x, y)) return;
    const double L = window(n).left();
    const double T = window(n).top();
    const QStringView body = QStringView(text).mid(2);  // Mid(text, 3)
    const QString key = body + QStringLiteral("¦CND¦TRN¦0¦0¦1¦1");
    const double h = Textotarea(x + 120, y - 280, w, lineLimit, colour, 0, n, key);
    m_zones.Agregazona(x + 120, y - 280, w, h, key);
    if (text.startsWith(QLatin1String("S:"))) {
        QString move;
        move.reserve(body.size() + 48);
        move += body + QStringLiteral("¦MVC¦TRN¦");
        numbertext::append(move, x - 120);
        move += kBar;
        numbertext::append(move, y - 280);
        move += kBar;
        numbertext::append(move, w);
        move += kBar + QStringLiteral("240");
        Manijamover(x - 120, y - 120, 240, 240, n, move);
    }
    if (lineLimit >= 99) Marcoredondeado(x - L + 120, y - T - 310, w + 60, h + 80, n, 60);
}

void EditorCanvas::Flecharecta(double x1, double y1, double x2, double y2, int n) {
    Surface& s = window(n);
    x1 -= s.left();
    x2 -= s.left();
    y1 -= s.top();
    y2 -= s.top();
    s.line(x1, y1, x2, y2);
    const double ex = x2 - x1;
    const double ey = y2 - y1;
    const double len = std::floor(std::sqrt(ex * ex + ey * ey));
    const double u = ex / (len + 1) * 100;
    const double v = ey / (len + 1) * 100;
    const double mx = (4 * x1 + 4 * x2) / 8;
    const double my = (4 * y1 + 4 * y2) / 8;
    s.line(mx, my, mx - v - u, my + u - v);
    s.line(mx, my, mx + v - u, my - v - u);
}

void EditorCanvas::Arcosalida(double x1, double y1, double x2, double y2, int curve, int n, int arrowhead) {
    Surface& s = window(n);
    x1 -= s.left();
    x2 -= s.left();
    y1 -= s.top();
    y2 -= s.top();
    if (x1 + 500 < x2) x1 += 500;
    else if (x2 + 500 < x1) x1 -= 500;
    const int q = quadrant(x1, y1, x2, y2);
    const int form = (curve == 0 || curve == 3) ? 0 : 1;
    drawArc(s, kDepartureArcs[q - 1][form], x1, y1, x2, y2, arrowhead == -1);
}

void EditorCanvas::Arcollegada(double x1, double y1, double x2, double y2, int curve, int n) {
    Surface& s = window(n);
    x1 -= s.left();
    x2 -= s.left();
    y1 -= s.top();
    y2 -= s.top();
    if (x2 + 500 < x1) x2 += 500;
    else if (x1 + 500 < x2) x2 -= 500;
    const int q = quadrant(x1, y1, x2, y2);
    const int form = (curve == 0 || curve == 1) ? 0 : 1;
    drawArc(s, kArrivalArcs[q - 1][form], x1, y1, x2, y2, true);
}
