// A task block swept over the whole application view and beyond its edges, its pins linked to the columns' variables
// by the editor's gesture, on the canvases of a 1024, a 1366 and a 1920 pixels wide screen: wherever it stands, no
// connection line passes the end of another element's label line or runs along the row ahead of its free end, nor
// runs through another element's connection point, the name of its label or its box in a column, where a way that
// keeps off them exists; and every line, there and in views as users draw them, is made of rows and columns that join,
// keeps within the view and never turns back.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "../../bench/appgen.h"  // the gesture the benchmarks link by
#include "../../bench/linepairs.h"
#include "store/filestest.h"
#include "taskeditor/editorcanvas.h"
#include "taskeditor/editortest.h"
#include "taskeditor/templatepins.h"
#include "taskeditor/textmetrics.h"

namespace {

using appgen::DropOn;
using editortest::DrawnLines;
using linkroutes::Link;
using linkroutes::Route;
using linkroutes::Scene;

// What the view lays out with its block at one place: the links and the scene the router takes, and what is drawn of
// the labels, the connection points and the boxes the lines are checked against.
struct Layout {
    std::vector<Link> links;
    Scene scene;
    DrawnLines drawn;
};

// The parts of a layout that are the block's, which move with it, a flag each, list by list.
struct Moving {
    std::vector<char> starts, ends, points, boxes, labels, names, drawnPoints, drawnLabels, drawnBoxes;
};

// The layout moved by `by`: its parts that move.
QPointF moved(const QPointF& p, QPointF by) { return p + by; }
QRectF moved(const QRectF& r, QPointF by) { return r.translated(by); }
QLineF moved(const QLineF& l, QPointF by) { return l.translated(by); }
Scene::Point moved(const Scene::Point& p, QPointF by) { return {p.zone.translated(by), p.reference}; }
// What is drawn of a label (its line and name), or of a connection point or a box.
DrawnLines::Drawn moved(const DrawnLines::Drawn& d, QPointF by) {
    const bool label = !d.line.isNull();
    return {label ? d.point : d.point.translated(by), label ? d.line.translated(by) : d.line,
            label ? d.name.translated(by) : d.name, d.element};
}

// Which parts of list a are those of list b moved by `by`, the others the same; false when any is neither.
template <class T>
bool compare(const T& a, const T& b, QPointF by, std::vector<char>& moving) {
    if (a.size() != b.size()) return false;
    moving.assign(size_t(a.size()), 0);
    for (qsizetype i = 0; i < qsizetype(a.size()); ++i) {
        if (a[i] == b[i]) continue;
        if (!(moved(a[i], by) == b[i])) return false;
        moving[size_t(i)] = 1;
    }
    return true;
}

template <class T>
void move(T& parts, const std::vector<char>& moving, QPointF by) {
    for (qsizetype i = 0; i < qsizetype(parts.size()); ++i)
        if (moving[size_t(i)]) parts[i] = moved(parts[i], by);
}

std::vector<QPointF> starts(const Layout& l) {
    std::vector<QPointF> out;
    for (const Link& link : l.links) out.push_back(link.start);
    return out;
}
std::vector<QPointF> ends(const Layout& l) {
    std::vector<QPointF> out;
    for (const Link& link : l.links) out.push_back(link.end);
    return out;
}

// The parts of layout a that moved in layout b, laid out with the block moved by `by`; false when anything else
// differs.
bool movingParts(const Layout& a, const Layout& b, QPointF by, Moving& m) {
    return a.scene.area == b.scene.area && compare(starts(a), starts(b), by, m.starts) &&
           compare(ends(a), ends(b), by, m.ends) && compare(a.scene.points, b.scene.points, by, m.points) &&
           compare(a.scene.boxes, b.scene.boxes, by, m.boxes) &&
           compare(a.scene.labels, b.scene.labels, by, m.labels) &&
           compare(a.scene.names, b.scene.names, by, m.names) &&
           compare(a.drawn.points, b.drawn.points, by, m.drawnPoints) &&
           compare(a.drawn.labels, b.drawn.labels, by, m.drawnLabels) &&
           compare(a.drawn.boxes, b.drawn.boxes, by, m.drawnBoxes);
}

// The layout with the block moved by `by`.
Layout movedBlock(Layout l, const Moving& m, QPointF by) {
    for (size_t k = 0; k < l.links.size(); ++k) {
        if (m.starts[k]) l.links[k].start += by;
        if (m.ends[k]) l.links[k].end += by;
    }
    move(l.scene.points, m.points, by);
    move(l.scene.boxes, m.boxes, by);
    move(l.scene.labels, m.labels, by);
    move(l.scene.names, m.names, by);
    move(l.drawn.points, m.drawnPoints, by);
    move(l.drawn.labels, m.drawnLabels, by);
    move(l.drawn.boxes, m.drawnBoxes, by);
    l.drawn.links = l.links;
    return l;
}

// Whether an orthogonal line of the link that leaves its start and reaches its end rightwards can keep off the
// insides of all areas, and along rows off the bands, within bounds. Every such line can be moved onto the lines at
// the areas' and the bands' edges and the ends' (it keeps within the stretches of free room between them): a flood
// over their crossings tells.
bool wayExists(const Link& link, const std::vector<QRectF>& areas, const std::vector<QRectF>& bands,
               const QRectF& bounds) {
    std::vector<double> xs{link.start.x(), link.end.x(), bounds.left(), bounds.right()};
    std::vector<double> ys{link.start.y(), link.end.y(), bounds.top(), bounds.bottom()};
    for (const std::vector<QRectF>* list : {&areas, &bands})
        for (const QRectF& r : *list) {
            xs.insert(xs.end(), {r.left(), r.right()});
            ys.insert(ys.end(), {r.top(), r.bottom()});
        }
    for (std::vector<double>* axis : {&xs, &ys}) {
        std::sort(axis->begin(), axis->end());
        axis->erase(std::unique(axis->begin(), axis->end()), axis->end());
    }
    const auto index = [](const std::vector<double>& axis, double v) {
        return int(std::lower_bound(axis.begin(), axis.end(), v) - axis.begin());
    };
    const int nx = int(xs.size());
    const int ny = int(ys.size());
    const auto inBounds = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < nx && j < ny && bounds.contains(QPointF(xs[size_t(i)], ys[size_t(j)]));
    };
    // Whether the step from (i, j) to (i2, j2) passes through an area (or, along a row, a band).
    const auto closed = [&](int i, int j, int i2, int j2) {
        const QLineF step(xs[size_t(i)], ys[size_t(j)], xs[size_t(i2)], ys[size_t(j2)]);
        if (std::any_of(areas.begin(), areas.end(), [&](const QRectF& r) { return editortest::passes(step, r); }))
            return true;
        return j == j2 &&
               std::any_of(bands.begin(), bands.end(), [&](const QRectF& r) { return editortest::passes(step, r); });
    };
    const int si = index(xs, link.start.x());
    const int sj = index(ys, link.start.y());
    const int ei = index(xs, link.end.x());
    const int ej = index(ys, link.end.y());
    if (!inBounds(si + 1, sj) || closed(si, sj, si + 1, sj) || !inBounds(ei - 1, ej) || closed(ei - 1, ej, ei, ej))
        return false;
    std::vector<char> seen(size_t(nx) * size_t(ny), 0);
    std::vector<std::pair<int, int>> flood{{si + 1, sj}};
    seen[size_t(sj * nx + si + 1)] = 1;
    for (size_t f = 0; f < flood.size(); ++f) {
        const auto [i, j] = flood[f];
        if (i == ei - 1 && j == ej) return true;
        for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int i2 = i + di;
            const int j2 = j + dj;
            if (!inBounds(i2, j2) || seen[size_t(j2 * nx + i2)] || closed(i, j, i2, j2)) continue;
            seen[size_t(j2 * nx + i2)] = 1;
            flood.emplace_back(i2, j2);
        }
    }
    return false;
}

// What a link's line keeps off where a way exists, as drawn: the zones about the ends of label lines (120 twips across
// their rows, past a connection point there too, 40 along: editortest::endZone) and the rows ahead of their free ends
// (editortest::aheadOf), which only a line along them
// breaks, and for a line through another element (others) every name, drawn circle of a connection point (55 about its
// middle) and column box, and the bands along the label lines (40 about them), which only a line along them breaks;
// but those that hold one of the line's own ends and the connection points of its own elements.
struct KeptOff {
    std::vector<QRectF> areas;
    std::vector<QRectF> bands;
};

// Each of those of a drawn view, with whether it is an end's zone, the row ahead of a free end, a band or another area,
// and the element of a connection point.
struct Area {
    QRectF rect;
    enum Kind { End, Ahead, Band, Other } kind;
    QString element;  // of a connection point
    // Whether every line keeps off it, or only one through another element; whether only a line along it breaks it.
    bool ofEnds() const { return kind == End || kind == Ahead; }
    bool alongOnly() const { return kind == Ahead || kind == Band; }
};
std::vector<Area> areasOf(const DrawnLines& drawn) {
    std::vector<Area> out;
    for (const DrawnLines::Drawn& label : drawn.labels) {
        const QLineF& l = label.line;
        for (const QPointF& end : {l.p1(), l.p2()}) out.push_back({editortest::endZone(drawn, end), Area::End, {}});
        out.push_back({editortest::aheadOf(l), Area::Ahead, {}});
        out.push_back({QRectF(std::min(l.x1(), l.x2()), l.y1() - 40, std::abs(l.dx()), 80), Area::Band, {}});
        out.push_back({label.name, Area::Other, {}});
    }
    for (const DrawnLines::Drawn& point : drawn.points)
        out.push_back({point.point.adjusted(-5, -5, 5, 5), Area::Other, point.element});
    for (const DrawnLines::Drawn& box : drawn.boxes) out.push_back({box.point, Area::Other, {}});
    return out;
}

// Whether an area is one a line of link keeps off (of the kinds of a line through another element, others).
bool keptOff(const Area& a, const Link& link, bool others) {
    if (a.rect.contains(link.start) || a.rect.contains(link.end)) return false;
    if (!a.ofEnds() && !others) return false;
    return a.element.isEmpty() || (a.element != link.source && a.element != link.destination);
}

// The bounds a way keeps within: 1500 twips about the link and what it keeps off, within the view, 40 twips off its
// edges, but to reach an end beyond them, with 1500 twips of room about it.
QRectF boundsOf(const Link& link, const KeptOff& kept, const QRectF& view) {
    QRectF all = QRectF(link.start, link.end).normalized();
    for (const QRectF& r : kept.areas) all |= r;
    const QRectF in = view.adjusted(40, 40, -40, -40);
    const QRectF ends = QRectF(link.start, link.end).normalized();
    const QRectF region(QPointF(ends.left() < in.left() ? ends.left() - 1500 : in.left(),
                                ends.top() < in.top() ? ends.top() - 1500 : in.top()),
                        QPointF(ends.right() > in.right() ? ends.right() + 1500 : in.right(),
                                ends.bottom() > in.bottom() ? ends.bottom() + 1500 : in.bottom()));
    return all.adjusted(-1500, -1500, 1500, 1500) & region;
}

// Whether ways exist, for the lines of a drawn view, as wayExists() finds them, on one grid of the edges of everything
// they keep off, built once: the steps of a way closed by the areas over them, counted by sums over the grid. A way
// that keeps within the view, 40 twips off its edges, is looked for on it (from both ends at once, so that an end shut
// in tells at once); another by wayExists().
class Ways {
public:
    Ways(const DrawnLines& drawn, const QRectF& view) : m_areas(areasOf(drawn)), m_in(view.adjusted(40, 40, -40, -40)) {
        // The bounds of most ways: those of the areas (and the links within them), each kind of line's.
        for (int others = 0; others < 2; ++others) {
            QRectF all;
            for (const Area& a : m_areas)
                if (a.kind == Area::End || (others && a.kind == Area::Other)) all |= a.rect;
            const QRectF bounds = all.adjusted(-1500, -1500, 1500, 1500) & m_in;
            m_xs.insert(m_xs.end(), {bounds.left(), bounds.right()});
            m_ys.insert(m_ys.end(), {bounds.top(), bounds.bottom()});
        }
        m_xs.insert(m_xs.end(), {m_in.left(), m_in.right()});
        m_ys.insert(m_ys.end(), {m_in.top(), m_in.bottom()});
        for (const Area& a : m_areas) {
            m_xs.insert(m_xs.end(), {a.rect.left(), a.rect.right()});
            m_ys.insert(m_ys.end(), {a.rect.top(), a.rect.bottom()});
        }
        for (const Link& link : drawn.links) {
            m_xs.insert(m_xs.end(), {link.start.x(), link.end.x()});
            m_ys.insert(m_ys.end(), {link.start.y(), link.end.y()});
        }
        for (std::vector<double>* axis : {&m_xs, &m_ys}) {
            std::sort(axis->begin(), axis->end());
            axis->erase(std::unique(axis->begin(), axis->end()), axis->end());
        }
        m_nx = int(m_xs.size());
        m_ny = int(m_ys.size());
        // Per kind of line (past ends alone, through others), the areas over each step across and down, by sums of
        // what each adds over its stretch of the grid.
        for (int others = 0; others < 2; ++others) {
            std::vector<int>& across = m_across[others];
            std::vector<int>& down = m_down[others];
            across.assign(size_t(m_nx + 1) * size_t(m_ny + 1), 0);
            down.assign(across.size(), 0);
            const auto add = [&](std::vector<int>& sums, int i0, int i1, int j0, int j1) {
                if (i0 >= i1 || j0 >= j1) return;
                sums[at(i0, j0)] += 1;
                sums[at(i1, j0)] -= 1;
                sums[at(i0, j1)] -= 1;
                sums[at(i1, j1)] += 1;
            };
            for (const Area& a : m_areas) {
                if (!a.ofEnds() && !others) continue;
                const int l = index(m_xs, a.rect.left());
                const int r = index(m_xs, a.rect.right());
                const int t = index(m_ys, a.rect.top());
                const int b = index(m_ys, a.rect.bottom());
                add(across, l, r, t + 1, b);
                if (!a.alongOnly()) add(down, l + 1, r, t, b);
            }
            for (std::vector<int>* sums : {&across, &down}) {
                for (int j = 0; j <= m_ny; ++j)
                    for (int i = 1; i <= m_nx; ++i) (*sums)[at(i, j)] += (*sums)[at(i - 1, j)];
                for (int j = 1; j <= m_ny; ++j)
                    for (int i = 0; i <= m_nx; ++i) (*sums)[at(i, j)] += (*sums)[at(i, j - 1)];
            }
        }
        m_seen.assign(size_t(m_nx) * size_t(m_ny), 0);
    }

    // What a line of link keeps off.
    KeptOff keptOffBy(const Link& link, bool others) const {
        KeptOff out;
        for (const Area& a : m_areas)
            if (keptOff(a, link, others)) (a.alongOnly() ? out.bands : out.areas).push_back(a.rect);
        return out;
    }

    // Whether a line of link can keep off what it keeps off (of a line through another element: others).
    bool exist(const Link& link, bool others) {
        const KeptOff kept = keptOffBy(link, others);
        const QRectF bounds = boundsOf(link, kept, m_in.adjusted(-40, -40, 40, 40));
        const auto onGrid = [](const std::vector<double>& axis, double v) {
            return std::binary_search(axis.begin(), axis.end(), v);
        };
        if (!onGrid(m_xs, bounds.left()) || !onGrid(m_xs, bounds.right()) || !onGrid(m_ys, bounds.top()) ||
            !onGrid(m_ys, bounds.bottom()))
            return wayExists(link, kept.areas, kept.bands, bounds);
        // The areas over a step that do not count for this link: its own.
        std::vector<const Area*> own;
        for (const Area& a : m_areas)
            if ((a.ofEnds() || others) && !keptOff(a, link, others)) own.push_back(&a);
        const auto closed = [&](int i, int j, bool across) {
            int count = (across ? m_across : m_down)[others][at(i, j)];
            if (count == 0) return false;
            const double x0 = m_xs[size_t(i)];
            const double y0 = m_ys[size_t(j)];
            const double x1 = across ? m_xs[size_t(i + 1)] : x0;
            const double y1 = across ? y0 : m_ys[size_t(j + 1)];
            for (const Area* a : own)
                if ((across || !a->alongOnly()) && editortest::passes(QLineF(x0, y0, x1, y1), a->rect)) --count;
            return count > 0;
        };
        const int i0 = index(m_xs, bounds.left());
        const int i1 = index(m_xs, bounds.right());
        const int j0 = index(m_ys, bounds.top());
        const int j1 = index(m_ys, bounds.bottom());
        const auto inside = [&](int i, int j) { return i >= i0 && i <= i1 && j >= j0 && j <= j1; };
        return joined(closed, inside, link);
    }

private:
    // Whether the nodes right of the link's start and left of its end are joined by open steps of nodes inside.
    template <class Closed, class Inside>
    bool joined(Closed closed, Inside inside, const Link& link) {
        const int si = index(m_xs, link.start.x());
        const int sj = index(m_ys, link.start.y());
        const int ei = index(m_xs, link.end.x());
        const int ej = index(m_ys, link.end.y());
        if (!inside(si + 1, sj) || closed(si, sj, true) || !inside(ei - 1, ej) || closed(ei - 1, ej, true))
            return false;
        // Two floods, from the start's side and from the end's, a node each in turn: a way where they meet, none once
        // either runs out of room.
        m_stamp += 2;
        std::vector<std::pair<int, int>> floods[2] = {{{si + 1, sj}}, {{ei - 1, ej}}};
        size_t next[2] = {0, 0};
        for (int f = 0; f < 2; ++f) m_seen[node(floods[f][0].first, floods[f][0].second)] = m_stamp + quint32(f);
        if (floods[0][0] == floods[1][0]) return true;
        for (int f = 0;; f = 1 - f) {
            if (next[f] == floods[f].size()) return false;
            const auto [i, j] = floods[f][next[f]++];
            for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int i2 = i + di;
                const int j2 = j + dj;
                if (!inside(i2, j2) || closed(std::min(i, i2), std::min(j, j2), dj == 0)) continue;
                quint32& seen = m_seen[node(i2, j2)];
                if (seen == m_stamp + quint32(1 - f)) return true;
                if (seen == m_stamp + quint32(f)) continue;
                seen = m_stamp + quint32(f);
                floods[f].emplace_back(i2, j2);
            }
        }
    }

    static int index(const std::vector<double>& axis, double v) {
        return int(std::lower_bound(axis.begin(), axis.end(), v) - axis.begin());
    }
    size_t at(int i, int j) const { return size_t(j) * size_t(m_nx + 1) + size_t(i); }
    size_t node(int i, int j) const { return size_t(j) * size_t(m_nx) + size_t(i); }
    std::vector<Area> m_areas;
    QRectF m_in;
    std::vector<double> m_xs;
    std::vector<double> m_ys;
    int m_nx = 0;
    int m_ny = 0;
    std::vector<int> m_across[2];
    std::vector<int> m_down[2];
    std::vector<quint32> m_seen;
    quint32 m_stamp = 0;
};

// The places where a line breaks the rule (linesPastOtherLabelEnds, linesAheadOfOtherLabels,
// linesThroughOtherElements) though a way that keeps off what the rule keeps lines off exists (KeptOff, boundsOf).
std::vector<std::string> breaches(const DrawnLines& drawn, const QRectF& view) {
    std::vector<std::string> out;
    std::vector<std::string> pastEnds = editortest::linesPastOtherLabelEnds(drawn);
    for (std::string& ahead : editortest::linesAheadOfOtherLabels(drawn)) pastEnds.push_back(std::move(ahead));
    std::vector<std::string> through = editortest::linesThroughOtherElements(drawn);
    if (pastEnds.empty() && through.empty()) return out;
    Ways ways(drawn, view);
    for (size_t k = 0; k < drawn.links.size(); ++k) {
        const Link& link = drawn.links[k];
        const std::string name = drawn.name(k);
        const auto of = [&](const std::vector<std::string>& found) {
            return std::any_of(found.begin(), found.end(),
                               [&](const std::string& f) { return f.rfind(name + " ", 0) == 0; });
        };
        const bool past = of(pastEnds);
        const bool others = of(through);
        if (!past && !others) continue;
        if (!ways.exist(link, others)) continue;
        for (const std::vector<std::string>* found : {&pastEnds, &through})
            for (const std::string& f : *found)
                if (f.rfind(name + " ", 0) == 0) out.push_back(f);
    }
    return out;
}

// The links of a drawn view whose lines leave the view, though both their ends lie within it: one text each.
std::vector<std::string> linesLeavingTheView(const DrawnLines& drawn, const QRectF& view) {
    std::vector<std::string> out;
    for (size_t k = 0; k < drawn.links.size(); ++k) {
        // An end on the view's edge lies beyond it as much as within (a line leaves its start rightwards).
        const auto inside = [&](const QPointF& p) {
            return view.left() < p.x() && p.x() < view.right() && view.top() < p.y() && p.y() < view.bottom();
        };
        if (!inside(drawn.links[k].start) || !inside(drawn.links[k].end)) continue;
        for (const QLineF& s : drawn.routes[k])
            if (!view.contains(s.p1()) || !view.contains(s.p2())) {
                out.push_back(drawn.name(k) + " from " + std::to_string(drawn.links[k].start.x()) + "," +
                              std::to_string(drawn.links[k].start.y()) + " to " +
                              std::to_string(drawn.links[k].end.x()) + "," + std::to_string(drawn.links[k].end.y()) +
                              " leaves the view at " + std::to_string(s.x2()) + "," + std::to_string(s.y2()));
                break;
            }
    }
    return out;
}

// The links of a drawn view whose lines are not made of rows and columns that join from their start to their end:
// one text each.
std::vector<std::string> linesNotJoined(const DrawnLines& drawn) {
    std::vector<std::string> out;
    for (size_t k = 0; k < drawn.links.size(); ++k) {
        const Route& route = drawn.routes[k];
        bool joined = !route.empty() && route.front().p1() == drawn.links[k].start &&
                      route.back().p2() == drawn.links[k].end;
        for (size_t t = 0; t < route.size() && joined; ++t)
            joined = (route[t].x1() == route[t].x2() || route[t].y1() == route[t].y2()) &&
                     (t == 0 || route[t].p1() == route[t - 1].p2());
        if (!joined)
            out.push_back(drawn.name(k) + " from " + std::to_string(drawn.links[k].start.x()) + "," +
                          std::to_string(drawn.links[k].start.y()) + " to " + std::to_string(drawn.links[k].end.x()) +
                          "," + std::to_string(drawn.links[k].end.y()) + " is not made of rows and columns that join");
    }
    return out;
}

// The links of a drawn view whose lines turn back along the row or column they came on: a segment followed, past any
// of no length, by one the other way along its row or column, or one that leaves its start or reaches its end
// leftwards, back over its own label line. One text each.
std::vector<std::string> linesTurningBack(const DrawnLines& drawn) {
    std::vector<std::string> out;
    for (size_t k = 0; k < drawn.links.size() && k < drawn.routes.size(); ++k) {
        QPointF way(1, 0);
        std::string fault;
        for (const QLineF& s : drawn.routes[k]) {
            const QPointF d = s.p2() - s.p1();
            if (d.isNull()) continue;
            if (d.x() * way.x() < 0 || d.y() * way.y() < 0) {
                fault = " turns back at " + std::to_string(s.x1()) + "," + std::to_string(s.y1()) + " to " +
                        std::to_string(s.x2()) + "," + std::to_string(s.y2());
                break;
            }
            way = d;
        }
        if (fault.empty() && way.x() < 0) fault = " reaches its end leftwards";
        if (fault.empty()) continue;
        std::string line;
        for (const QLineF& s : drawn.routes[k])
            line += " (" + std::to_string(int(s.x1())) + "," + std::to_string(int(s.y1())) + ")-(" +
                    std::to_string(int(s.x2())) + "," + std::to_string(int(s.y2())) + ")";
        out.push_back(drawn.name(k) + fault + ":" + line);
    }
    return out;
}

// The pairs of sources of a drawn view whose lines draw on one pixel: nearer than `closer` across (two pixels, kApart,
// 30 twips) along more than three pixels (kAlong, 45 twips).
int onOnePixel(const DrawnLines& drawn, double closer = linepairs::kApart) {
    return linepairs::alongside(drawn.links, drawn.routes, closer, linepairs::kAlong).sourcePairs;
}

// The faults of a drawn view: its lines that break the rule though a way that keeps it exists (breaches(), within
// view), those that leave the area the lines show in though both their ends lie within it, and those not made of rows
// and columns that join.
std::vector<std::string> checked(const DrawnLines& drawn, const QRectF& view, const QRectF& area) {
    std::vector<std::string> out = breaches(drawn, view);
    for (const std::string& f : linesLeavingTheView(drawn, area)) out.push_back(f);
    for (const std::string& f : linesNotJoined(drawn)) out.push_back(f);
    for (const std::string& f : linesTurningBack(drawn)) out.push_back(f);
    return out;
}

// How the blocks' pins are linked: the tasks (copies of the template's), the pins each has on each side (named as
// their kind's default, or after a long name), and the links made by the gesture, each from its source's connection
// point to its target.
struct Linking {
    std::string what;
    int pins;
    std::vector<std::pair<QString, QString>> links;
    std::vector<double> widths;  // of the canvases it is swept on
    int tasks = 1;
    bool longNames = false;
    // A pin that names no element (a file edited by hand): the view starts its line at the canvas's lower right
    // corner. Each link to a pin of the block has such a copy.
    bool fromCorner = false;
};

// The links of pairs of texts.
std::vector<std::pair<QString, QString>> linksOf(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    std::vector<std::pair<QString, QString>> out;
    for (const auto& [source, target] : pairs) out.emplace_back(QLatin1String(source), QLatin1String(target));
    return out;
}

// The pins and variables of the template: pin p of task t on the inputs' side or the outputs', and variable v of the
// input column (eight inputs, a command, a set-point) or of the output column (eight outputs, a monitor, a memory).
QString pin(int t, int p, bool input) {
    return QStringLiteral(":%1%2TSK%3")
        .arg(input ? QStringLiteral("TIN") : QStringLiteral("TOT"))
        .arg(p, 3, 10, QLatin1Char('0'))
        .arg(t, 3, 10, QLatin1Char('0'));
}
QString variable(int v, bool input) {
    if (v < 8)
        return QStringLiteral(":%1%2")
            .arg(input ? QStringLiteral("INP") : QStringLiteral("OUT"))
            .arg(v, 3, 10, QLatin1Char('0'));
    return v == 8 ? (input ? QStringLiteral(":CMD000") : QStringLiteral(":MON000"))
                  : (input ? QStringLiteral(":AJS000") : QStringLiteral(":ATR000"));
}

// Three inputs and three outputs, each linked to the block's pin of its number.
const auto kThreeInOrder = linksOf({{":INP000", ":TIN000TSK000"},
                                    {":INP001", ":TIN001TSK000"},
                                    {":INP002", ":TIN002TSK000"},
                                    {":TOT000TSK000", ":OUT000"},
                                    {":TOT001TSK000", ":OUT001"},
                                    {":TOT002TSK000", ":OUT002"}});

class SweptBlock : public FilesTest {
protected:
    // The default template with its task copied as more tasks, the blocks' pins added and linked, the view without
    // its task windows.
    void link(const Linking& linking) {
        ASSERT_EQ(core.Leerarchivo(testenv::dataDir() + QStringLiteral("/Kvn/Base.Kvn")), -1);
        if (linking.tasks > 1) {
            QString text = core.coreText();
            const qsizetype from = text.indexOf(QLatin1String("<;TSK000>"));
            const qsizetype to = text.indexOf(QLatin1String("</TSK000>")) + 9;
            const QString task = text.mid(from, to - from);
            for (int t = linking.tasks - 1; t >= 1; --t)
                text.insert(to, QStringLiteral("\r\n") +
                                    QString(task).replace(QLatin1String("TSK000"),
                                                          QStringLiteral("TSK%1").arg(t, 3, 10, QLatin1Char('0'))));
            setText(text);
        }
        for (int t = 0; t < linking.tasks; ++t) {
            const QString task = QStringLiteral("TSK%1").arg(t, 3, 10, QLatin1Char('0'));
            for (int p = 0; p < linking.pins; ++p)
                for (const QString& kind : {QStringLiteral("TIN"), QStringLiteral("TOT")}) {
                    QString name;
                    if (linking.longNames)
                        name = QStringLiteral("%1_de_la_camara_%2_%3")
                                   .arg(kind == QLatin1String("TIN") ? QStringLiteral("Temperatura")
                                                                     : QStringLiteral("Valvula_de_salida"))
                                   .arg(t + 1)
                                   .arg(p + 1);
                    ASSERT_FALSE(core.Agregaregistro(QLatin1Char(':') + kind + QStringLiteral("000") + task,
                                                     kind + task, name, 0, QString(), 0)
                                     .isEmpty());
                }
        }
        for (const auto& [source, target] : linking.links) {
            DropOn drop(core, target);
            core.setConnectionWait(&drop);
            core.Inicioconexion(source, QString(), QString(), QString());
            core.setConnectionWait(nullptr);
        }
        core.Regpropsave(QStringLiteral(":DVC010"), QStringLiteral("|||*"));
        view.Controledit(QStringLiteral("LOAD"), QString());
    }
    // The layout with the blocks at their places (task 0's first).
    Layout layoutAt(const std::vector<QPointF>& at) {
        for (size_t t = 0; t < at.size(); ++t)
            core.Regpropsave(QStringLiteral(";TSK%1").arg(t, 3, 10, QLatin1Char('0')),
                             QStringLiteral("||%1|%2").arg(at[t].x()).arg(at[t].y()));
        view.Controledit(QStringLiteral("PAINT"), QString());
        return {view.links(), view.routeScene(), DrawnLines(view)};
    }
    Layout layoutAt(QPointF at) { return layoutAt(std::vector<QPointF>{at}); }

    // A block of one to six pins a side, each linked to the input or output of its number, held against the inputs and
    // against the outputs, at the top and lower down, at 1024, 1366 and 1920: check(where, layout, routes, failures)
    // for each, and the failures it gives.
    template <class Check>
    void eachBlockBesideTheOutputs(Check check) {
        std::vector<std::string> failures;
        for (int pins = 1; pins <= 6; ++pins) {
            Linking linking{std::to_string(pins) + " output pins", pins, {}, {}};
            for (int p = 0; p < pins; ++p) {
                linking.links.emplace_back(variable(p, true), pin(0, p, true));
                linking.links.emplace_back(pin(0, p, false), variable(p, false));
            }
            link(linking);
            for (const double width : {15360.0, 20490.0, 28800.0}) {
                view.canvas().setGeometry(0, 0, width, 10170);
                for (const double x : {0.0, width})
                    for (const double y : {0.0, 330.0, 700.0, 1500.0}) {
                        const Layout l = layoutAt(QPointF(x, y));
                        linkroutes::Router router;
                        const std::vector<Route>& routes = router.route(l.links, l.scene);
                        check(linking.what + ", " + std::to_string(int(width)) + " wide, the block against the " +
                                  (x == 0 ? "inputs " : "outputs ") + std::to_string(int(y)) + " down: ",
                              l, routes, failures);
                    }
            }
        }
        EXPECT_EQ(failures.size(), 0u);
        for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
    }

    // What the view lays out with its block at a place where a block may stand, in the middle of the room between the
    // columns (its pins' names as long as they are), and one twip across and down, with the parts that are the
    // block's: the router's scene with the block anywhere else, beyond the view's edges and over the columns too, is
    // that layout with those parts moved.
    struct Movable {
        Layout layout;
        QPointF at;
        Moving across;
        Moving down;
        Layout movedTo(QPointF place) const {
            return movedBlock(movedBlock(layout, across, {place.x() - at.x(), 0}), down, {0, place.y() - at.y()});
        }
    };
    void movable(Movable& m) {
        layoutAt(QPointF(std::round(view.canvas().width() / 2) - 1000, 3000));
        ASSERT_FALSE(view.placedBlocks().empty());
        const QRectF reach = view.placedBlocks().front().reach;
        m.at = QPointF(
            std::round((view.columns()[0].right() + view.columns()[1].left() - reach.left() - reach.right()) / 2),
            3000);
        m.layout = layoutAt(m.at);
        ASSERT_EQ(view.placedBlocks().front().place, m.at);
        ASSERT_TRUE(movingParts(m.layout, layoutAt(m.at + QPointF(1, 0)), {1, 0}, m.across));
        ASSERT_TRUE(movingParts(m.layout, layoutAt(m.at + QPointF(0, 1)), {0, 1}, m.down));
        ASSERT_TRUE(std::count(m.across.starts.begin(), m.across.starts.end(), 1) +
                        std::count(m.across.ends.begin(), m.across.ends.end(), 1) ==
                    qsizetype(m.layout.links.size()));
    }

    // Each linking at each of its widths, its block at every place given for the width: the places and the faults
    // found. Every place of the block is the view's layout with the block's parts moved (movable), routed on threads
    // of their own.
    struct Swept {
        size_t places = 0;
        std::vector<std::string> failures;
        int onOnePixel = 0;  // pairs of sources with lines on one pixel, over every place (onOnePixel())
    };
    template <class Places>
    Swept sweep(const std::vector<Linking>& linkings, Places placesAt) {
        struct Sweep {
            std::string what;
            Movable layout;
            std::vector<QPointF> places;
            QRectF view;
            bool fromCorner;
        };
        std::vector<Sweep> sweeps;
        for (const Linking& linking : linkings) {
            SCOPED_TRACE(linking.what);
            link(linking);
            for (const double width : linking.widths) {
                view.canvas().setGeometry(0, 0, width, 10170);
                Sweep s{linking.what + ", " + std::to_string(int(width)) + " wide",
                        {},
                        placesAt(width),
                        QRectF(0, 0, width, 10170),
                        linking.fromCorner};
                movable(s.layout);
                if (::testing::Test::HasFatalFailure()) return {};
                EXPECT_EQ(s.layout.layout.links.size(), linking.links.size());
                sweeps.push_back(std::move(s));
            }
        }
        std::vector<std::pair<size_t, size_t>> places;
        for (size_t s = 0; s < sweeps.size(); ++s)
            for (size_t p = 0; p < sweeps[s].places.size(); ++p) places.emplace_back(s, p);
        std::vector<std::vector<std::string>> found(places.size());
        std::vector<int> pixel(places.size(), 0);
        std::atomic<size_t> next{0};
        std::vector<std::thread> threads;
        for (size_t t = 0; t < std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8); ++t)
            threads.emplace_back([&] {
                linkroutes::Router router;
                for (size_t n = next++; n < places.size(); n = next++) {
                    const Sweep& s = sweeps[places[n].first];
                    const QPointF at = s.places[places[n].second];
                    Layout l = s.layout.movedTo(at);
                    if (s.fromCorner) {
                        for (size_t k = 0, n = l.links.size(); k < n; ++k)
                            if (l.links[k].destination.startsWith(QLatin1String("TIN"))) {
                                Link corner = l.links[k];
                                corner.start = QPointF(s.view.right(), s.view.bottom() - 25);
                                corner.source.clear();
                                l.links.push_back(corner);
                            }
                        l.drawn.links = l.links;
                    }
                    l.drawn.routes = router.route(l.links, l.scene);
                    l.drawn.findSources();
                    found[n] = checked(l.drawn, s.view, l.scene.area);
                    pixel[n] = onOnePixel(l.drawn);
                }
            });
        for (std::thread& t : threads) t.join();
        Swept out;
        out.places = places.size();
        for (const int p : pixel) out.onOnePixel += p;
        for (size_t n = 0; n < places.size(); ++n) {
            const Sweep& s = sweeps[places[n].first];
            const QPointF at = s.places[places[n].second];
            for (const std::string& f : found[n])
                out.failures.push_back(s.what + ", the block at " + std::to_string(int(at.x())) + "," +
                                       std::to_string(int(at.y())) + ": " + f);
        }
        return out;
    }

    editortest::FakePorts ports{&core};
    EditorCanvas view{TextMetrics::canvasFont()};
};

// The rows the block's top takes: every 70 twips down the first rows of the columns (a label's row is 230 below the one
// before, a pin's 250: 70 is no divisor of either, so that in 23 steps a pin's row takes every place, ten twips apart,
// between two rows of labels, and meets every row of labels it lines up with), below the columns and far below.
std::vector<double> rows() {
    std::vector<double> out;
    for (double y = 0; y <= 23 * 70; y += 70) out.push_back(y);
    for (const double y : {2500.0, 4000.0, 99999.0}) out.push_back(y);
    return out;
}

// The places across of the block's left edge: beyond the left edge, over and against the inputs, between the columns,
// against and over the outputs, beyond the right edge, and where a view saved on the widest screen holds it.
std::vector<double> columns(double width) {
    std::vector<double> out{-3000, -2100, -1200, -300, 600, 1500, 2400, 3000, 3400, 4200, width / 2};
    for (const double fromRight : {6600, 5700, 5000, 4500, 3600, 2700, 1800, 900, 0, -900})
        out.push_back(width - fromRight);
    for (const double x : {23800.0, 26800.0})
        if (x > width + 900) out.push_back(x);
    return out;
}

// Every place of the block's top left corner: each of the columns on each of the rows.
std::vector<QPointF> everyPlace(double width) {
    std::vector<QPointF> out;
    for (const double x : columns(width))
        for (const double y : rows()) out.emplace_back(x, y);
    return out;
}

TEST_F(SweptBlock, NoLinePassesAnotherElementsLabelEndPointNameOrBox) {
    const std::vector<Linking> linkings = {
        {"one input, one output",
         1,
         linksOf({{":INP000", ":TIN000TSK000"}, {":TOT000TSK000", ":OUT000"}}),
         {15360, 28800}},
        {"three inputs and outputs in order", 3, kThreeInOrder, {20490, 28800}},
        {"three inputs and outputs crossed, one input to two pins",
         3,
         linksOf({{":INP007", ":TIN000TSK000"},
                  {":INP001", ":TIN001TSK000"},
                  {":INP001", ":TIN002TSK000"},
                  {":TOT000TSK000", ":OUT002"},
                  {":TOT001TSK000", ":OUT007"},
                  {":TOT002TSK000", ":OUT000"}}),
         {20490, 28800}},
        {"a block of eight pins a side, three of each linked apart",
         8,
         linksOf({{":INP000", ":TIN004TSK000"},
                  {":INP003", ":TIN000TSK000"},
                  {":INP006", ":TIN007TSK000"},
                  {":TOT001TSK000", ":OUT005"},
                  {":TOT004TSK000", ":OUT000"},
                  {":TOT007TSK000", ":OUT003"}}),
         {15360, 28800}},
    };
    const Swept swept = sweep(linkings, everyPlace);
    EXPECT_GT(swept.places, 4000u);
    // Lines of different sources on one pixel where a corridor lacks the room (393 pairs of sources before lines
    // moved off them).
    EXPECT_LE(swept.onOnePixel, 228);
    EXPECT_EQ(swept.failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(swept.failures.size(), 30); ++f) ADD_FAILURE() << swept.failures[f];
}

// The block's input pins linked as well from a pin that names no element, whose line starts at the canvas's lower
// right corner, on the view's edge: it keeps the rule like any other (its way was left unsearched, past the ends of the
// input column's labels, where the corner lay beyond what the labels span).
TEST_F(SweptBlock, LinesFromTheViewsCornerKeepTheRule) {
    std::vector<Linking> linkings = {
        {"three inputs and outputs in order", 3, kThreeInOrder, {15360, 28800}},
        {"one input to two pins", 3, linksOf({{":INP001", ":TIN001TSK000"}, {":INP001", ":TIN002TSK000"}}), {20490}},
    };
    for (Linking& l : linkings) l.fromCorner = true;
    const Swept swept = sweep(linkings, everyPlace);
    EXPECT_GT(swept.places, 1500u);
    EXPECT_EQ(swept.failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(swept.failures.size(), 30); ++f) ADD_FAILURE() << swept.failures[f];
}

// Blocks of one to sixteen pins a side with long names, every pin linked (an output takes one pin: the first ten),
// swept over every kind of place: beyond the edges, over and against each column, between them, below.
TEST_F(SweptBlock, BlocksOfOneToSixteenPinsWithLongNamesKeepTheRule) {
    std::vector<Linking> linkings;
    for (const int pins : {1, 4, 8, 12, 16}) {
        Linking l{
            "a block of " + std::to_string(pins) + " pins a side with long names", pins, {}, {15360, 20490, 28800}};
        l.longNames = true;
        for (int p = 0; p < pins; ++p) {
            l.links.emplace_back(variable(p % 10, true), pin(0, p, true));
            if (p < 10) l.links.emplace_back(pin(0, p, false), variable(p, false));
        }
        linkings.push_back(std::move(l));
    }
    const Swept swept = sweep(linkings, [](double width) {
        std::vector<QPointF> out;
        for (const double x :
             {-1200.0, 600.0, 1500.0, 2400.0, 3400.0, width / 2, width - 5000, width - 3600, width - 1800, width})
            for (const double y : {0.0, 280.0, 560.0, 840.0, 1120.0, 1400.0, 2500.0, 4000.0}) out.emplace_back(x, y);
        return out;
    });
    EXPECT_GT(swept.places, 1000u);
    EXPECT_LE(swept.onOnePixel, 1491);  // 1,920 before lines moved off lines on one pixel
    EXPECT_EQ(swept.failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(swept.failures.size(), 30); ++f) ADD_FAILURE() << swept.failures[f];
}

// Two blocks at once, one against the inputs and one against the outputs, of one to sixteen pins a side with short and
// long names: the inputs linked to the pins of both, both blocks' outputs to outputs of their own, so that lines cross
// the view both ways.
TEST_F(SweptBlock, TwoBlocksAgainstTheInputsAndTheOutputsKeepTheRule) {
    std::vector<std::string> failures;
    size_t scenes = 0;
    for (const int pins : {1, 2, 4, 8, 12, 16})
        for (const bool longNames : {false, true}) {
            Linking l{std::to_string(pins) + " pins", pins, {}, {}, 2, longNames};
            for (int p = 0; p < pins; ++p) {
                l.links.emplace_back(variable(p % 10, true), pin(0, p, true));
                l.links.emplace_back(variable((p + 3) % 10, true), pin(1, p, true));
                if (p < 5) {
                    l.links.emplace_back(pin(0, p, false), variable(p, false));
                    l.links.emplace_back(pin(1, p, false), variable(p + 5, false));
                }
            }
            link(l);
            for (const double width : {15360.0, 20490.0, 28800.0}) {
                view.canvas().setGeometry(0, 0, width, 10170);
                for (const auto& [a, b] : {std::pair{300.0, 300.0}, {1500.0, 600.0}, {300.0, 2500.0}}) {
                    const Layout layout = layoutAt({QPointF(3400, a), QPointF(width - 3500 - 2000, b)});
                    ++scenes;
                    for (const std::string& f : checked(layout.drawn, QRectF(0, 0, width, 10170), layout.scene.area))
                        failures.push_back(l.what + (longNames ? " with long names, " : ", ") +
                                           std::to_string(int(width)) + " wide, blocks at " + std::to_string(int(a)) +
                                           " and " + std::to_string(int(b)) + ": " + f);
                }
            }
        }
    EXPECT_EQ(scenes, 108u);
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
}

// Four tasks' blocks of eight pins a side, short and long names, the first input pin of each linked to the first input,
// the others to inputs of their own, two output pins each to outputs of their own: the blocks stacked against the
// inputs, and in two rows and two columns between the columns, moved about the view.
TEST_F(SweptBlock, BlocksOfSeveralTasksLinkedToOneInputKeepTheRule) {
    std::vector<std::string> failures;
    for (const bool longNames : {false, true}) {
        Linking l{longNames ? "four tasks with long names" : "four tasks", 8, {}, {}, 4, longNames};
        for (int t = 0; t < 4; ++t)
            for (int p = 0; p < 8; ++p) {
                l.links.emplace_back(variable(p == 0 ? 0 : (t + p) % 10, true), pin(t, p, true));
                if (p < 2) l.links.emplace_back(pin(t, p, false), variable(t * 2 + p, false));
            }
        link(l);
        for (const double width : {15360.0, 20490.0, 28800.0}) {
            view.canvas().setGeometry(0, 0, width, 10170);
            for (const double dx : {0.0, 1400.0})
                for (const double dy : {0.0, 700.0}) {
                    const double x = 3400 + dx;
                    const double x2 = std::max(x + 6000, width / 2);
                    for (const bool stacked : {true, false}) {
                        const Layout layout = stacked ? layoutAt({QPointF(x, 300 + dy), QPointF(x, 2700 + dy),
                                                                  QPointF(x, 5100 + dy), QPointF(x, 7500 + dy)})
                                                      : layoutAt({QPointF(x, 300 + dy), QPointF(x2, 300 + dy),
                                                                  QPointF(x, 3300 + dy), QPointF(x2, 3300 + dy)});
                        EXPECT_EQ(layout.links.size(), 40u);
                        for (const std::string& f :
                             checked(layout.drawn, QRectF(0, 0, width, 10170), layout.scene.area))
                            failures.push_back(l.what + ", " + std::to_string(int(width)) + " wide, " +
                                               (stacked ? "stacked" : "two by two") + ", moved by " +
                                               std::to_string(int(dx)) + "," + std::to_string(int(dy)) + ": " + f);
                    }
                }
        }
    }
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
}

// The default template with its block placed at the right of the view of a 1920 pixels wide screen, three inputs and
// three outputs linked, saved, and opened on a 1024 pixels wide screen, where the block lies beyond the view's right
// edge: no line passes the end of another element's label line or runs through another element's point, name or box.
TEST_F(SweptBlock, AViewSavedWideAndOpenedNarrowKeepsItsLinesOffOtherLabels) {
    const Linking linking{"three inputs and outputs", 3, kThreeInOrder, {}};
    for (const QPointF at : {QPointF(23800, 600), QPointF(25800, 300), QPointF(25800, 1500), QPointF(26800, 900)}) {
        SCOPED_TRACE(std::to_string(int(at.x())) + "," + std::to_string(int(at.y())));
        link(linking);
        view.canvas().setGeometry(0, 0, 28800, 15000);
        layoutAt(at);
        QString saved = workPath(QStringLiteral("Ancha.Kvr"));
        ASSERT_TRUE(core.Guardarchivo(saved, QString()));
        ASSERT_EQ(core.Leerarchivo(saved), -1);
        view.Controledit(QStringLiteral("LOAD"), QString());
        view.canvas().setGeometry(0, 0, 15360, 10170);
        view.Controledit(QStringLiteral("PAINT"), QString());
        const DrawnLines drawn(view);
        ASSERT_EQ(drawn.links.size(), 6u);
        editortest::expectLinesJoinTheirEnds(drawn);
        for (const std::string& breach : breaches(drawn, QRectF(0, 0, 15360, 10170))) ADD_FAILURE() << breach;
    }
}


// The places where a segment of one line lies on the column (or row) of a segment of another source's line, nearer
// than 40 across, and begins less than a lane (150) beyond its end or corner: on screen the two read as one wire with a
// junction, each line wired to the other's end. One text each.
std::vector<std::string> continuations(const DrawnLines& drawn) {
    std::vector<std::string> out;
    const auto low = [](const QLineF& s, bool h) { return h ? std::min(s.x1(), s.x2()) : std::min(s.y1(), s.y2()); };
    const auto high = [](const QLineF& s, bool h) { return h ? std::max(s.x1(), s.x2()) : std::max(s.y1(), s.y2()); };
    for (size_t k = 0; k < drawn.links.size(); ++k)
        for (size_t o = k + 1; o < drawn.links.size(); ++o) {
            if (drawn.source[k] == drawn.source[o]) continue;
            for (const QLineF& a : drawn.routes[k])
                for (const QLineF& b : drawn.routes[o]) {
                    const bool h = DrawnLines::horizontal(a);
                    if (DrawnLines::horizontal(b) != h || std::abs(h ? a.y1() - b.y1() : a.x1() - b.x1()) >= 40)
                        continue;
                    const double gap = std::max(low(b, h) - high(a, h), low(a, h) - high(b, h));
                    if (gap >= 0 && gap < 150)
                        out.push_back(drawn.name(k) + " and " + drawn.name(o) + " meet end to end, " +
                                      std::to_string(gap) + " apart");
                }
        }
    return out;
}

// The default template with its block at the top, right of the inputs (nearer them than the view places a block: the
// router's scene with the block moved there), its two input pins linked to the first two inputs, on each screen: the
// second input's line does not go on along the column of the first one's corner.
TEST_F(SweptBlock, LinesOfTwoInputsDoNotContinueOneAnother) {
    const Linking linking{"two inputs", 2, linksOf({{":INP000", ":TIN000TSK000"}, {":INP001", ":TIN001TSK000"}}), {}};
    link(linking);
    for (const double width : {15360.0, 20490.0, 28800.0}) {
        SCOPED_TRACE(std::to_string(int(width)) + " wide");
        view.canvas().setGeometry(0, 0, width, 10170);
        Movable m;
        ASSERT_NO_FATAL_FAILURE(movable(m));
        Layout l = m.movedTo({3400, 600});
        l.drawn.routes = linkroutes::route(l.links, l.scene);
        l.drawn.findSources();
        ASSERT_EQ(l.drawn.links.size(), 2u);
        editortest::expectLinesJoinTheirEnds(l.drawn);
        for (const std::string& c : continuations(l.drawn)) ADD_FAILURE() << c;
    }
}

// The benchmark's crowded views: six blocks over the input column (96 links, most with an end under a block), the
// largest view (24 blocks of 32 pins a side, 896 links) and the spread view (the same, every pin linked, 1,536 links).
// Where their corridors lack the room, lines of different sources draw on one pixel: at most as many pairs of sources
// as now, nearer than two pixels, one and a third of a pixel (before lines moved off them: 34, 26 and 3; 4,092, 3,896
// and 2,665; 7,384, 6,891 and 4,860; before crowded corridors were spread as one, their rows too: 14, 12 and 0; 2,781,
// 2,430 and 1,724; 5,409, 4,644 and 3,252; before lines kept off the rows ahead of the labels' free ends, where 368 of
// the largest view's lines and 554 of the spread view's ran, and took the rows between the blocks' rows instead:
// 1,145, 365 and 139; 3,309, 1,634 and 340; before a corridor too narrow for its lines apart took the rows ahead of the
// labels' free ends: 2,134, 969 and 253; 4,790, 3,097 and 1,271; before each run of a too narrow corridor's columns
// stood as far apart as its own rooms allow, not all as near as the narrowest: 1,578, 576 and 189; 3,879, 1,819 and
// 203; before a line around by a row took the rows nearest its end's row first, not the middle of its ends' rows,
// which piled the lines of the input column into the two bands between the middle rows of blocks: 1,491, 540 and 191;
// 3,815, 1,808 and 201; before the rows ahead of the labels' free ends reached 120 twips about them, not 60, the blocks
// stood kLanesBetween farther off the columns and the blocks they face, and lines stepped off their ends' rows where
// they ran along others: 848, 325 and 92; 2,370, 1,025 and 275; before the pins' label lines were as long as their
// names, which cut the views' pin names of two-digit numbers (Varinp_12_31 read Varinp_12_3): 684, 290 and 66; 2,360,
// 906 and 249, the names whole making each side's labels 138 twips longer and every corridor between two columns of
// blocks 276 narrower; before lines kept 120 twips off the connection points at labels' ends across their rows, not
// off the ends of their lines: 696, 359 and 97; 3,171, 1,578 and 130). Where it does, its lines run along those rows
// rather than on one pixel: at most as many rows as now (before: 125 and 196; before the rows ahead reached 120 about
// the labels: 40 and 113, where those 120 about them now count 200 and 305, those 60 about them 92 and 191).
TEST_F(SweptBlock, TheBenchmarksCrowdedViewsKeepTheRule) {
    struct Case {
        const char* what;
        QString text;
        QSizeF canvas;
        size_t links;
        std::array<int, 3> onOnePixel;  // pairs of sources nearer than 30, 15 and 5 twips
        size_t ahead;                   // rows of lines along the row ahead of a label line's free end
    };
    const Case cases[] = {
        {"six blocks over the input column", appgen::crowdedView(), {19335, 8895}, 96, {0, 0, 0}, 0},
        {"the largest view", appgen::largestView(), {28800, 15000}, 896, {689, 352, 113}, 204},
        {"the spread view", appgen::spreadView(), {28800, 15000}, 1536, {3314, 1721, 163}, 268},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setText(c.text);
        view.Controledit(QStringLiteral("LOAD"), QString());
        view.canvas().setGeometry(0, 0, c.canvas.width(), c.canvas.height());
        view.Controledit(QStringLiteral("PAINT"), QString());
        const DrawnLines drawn(view);
        ASSERT_EQ(drawn.links.size(), c.links);
        editortest::expectLinesJoinTheirEnds(drawn);
        const QRectF area = view.routeScene().area;
        std::vector<std::string> found = checked(drawn, area, area);
        const size_t ahead = editortest::linesAheadOfOtherLabels(drawn).size();
        const auto traded = std::remove_if(found.begin(), found.end(), [](const std::string& f) {
            return f.find(" along the row ahead of the label line of ") != std::string::npos;
        });
        found.erase(traded, found.end());
        EXPECT_EQ(found.size(), 0u);
        EXPECT_LE(ahead, c.ahead);
        EXPECT_LE(onOnePixel(drawn), c.onOnePixel[0]);
        EXPECT_LE(onOnePixel(drawn, 15), c.onOnePixel[1]);
        EXPECT_LE(onOnePixel(drawn, 5), c.onOnePixel[2]);
        for (size_t f = 0; f < std::min<size_t>(found.size(), 20); ++f) ADD_FAILURE() << found[f];
    }
}

// Fifty applications as users make them from the default template: one to 24 tasks (the first task with one to four
// pins a side, cloned), most input pins linked to one of the ten inputs, most output pins each to an output of its own,
// by the gesture, and the blocks stored where a user dropped them on a wide screen; which, by a fixed seed.
std::vector<QString> usersApplications(Classcore& core) {
    std::vector<QString> out;
    for (int n = 0; n < 50; ++n) {
        EXPECT_EQ(core.Leerarchivo(testenv::dataDir() + QStringLiteral("/Kvn/Base.Kvn")), -1);
        const int tasks = 1 + (n * 7) % 24;
        const int pins = 1 + (n * 5 / 3) % 4;
        for (int p = 0; p < pins; ++p)
            for (const QString& kind : {QStringLiteral("TIN"), QStringLiteral("TOT")}) {
                QString name;
                EXPECT_FALSE(core.Agregaregistro(QLatin1Char(':') + kind + QStringLiteral("000TSK000"),
                                                 kind + QStringLiteral("TSK000"), name, 0, QString(), 0)
                                 .isEmpty());
            }
        for (int t = 1; t < tasks; ++t) core.Adminedicion(QStringLiteral("TSK.CLONAR"), QStringLiteral(";TSK000"));
        unsigned seed = 12345u + unsigned(n) * 7919u;
        const auto drawn = [&](unsigned below) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) % below);
        };
        const auto gesture = [&](const QString& source, const QString& target) {
            DropOn drop(core, target);
            core.setConnectionWait(&drop);
            core.Inicioconexion(source, QString(), QString(), QString());
            core.setConnectionWait(nullptr);
        };
        std::vector<int> outputs{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        for (int t = 0; t < tasks; ++t)
            for (int p = 0; p < pins; ++p) {
                if (drawn(5) != 0) gesture(variable(drawn(10), true), pin(t, p, true));
                if (!outputs.empty() && drawn(3) != 0) {
                    const auto o = outputs.begin() + drawn(unsigned(outputs.size()));
                    gesture(pin(t, p, false), variable(*o, false));
                    outputs.erase(o);
                }
            }
        for (int t = 0; t < tasks; ++t)
            core.Regpropsave(QStringLiteral(";TSK%1").arg(t, 3, 10, QLatin1Char('0')),
                             QStringLiteral("||%1|%2").arg(3000 + 100 * drawn(230)).arg(300 + 100 * drawn(90)));
        out.push_back(core.coreText());
    }
    return out;
}

// Views as users draw them, each opened on the canvas of a 1024 x 768, a 1366 x 768 and a 1920 x 1080 screen: the
// shipped examples, Semaforo with its task cloned nine times, the default template with three pins a side linked and
// its task cloned one to ten times, and fifty applications users make (usersApplications). No line breaks the rule
// where a way exists, leaves the view, or is not made of rows and columns that join; none turns back (a search went
// right from a block's output, back past it and down: 3 routes of the 192 views).
TEST_F(SweptBlock, ViewsAsUsersDrawThemKeepTheRule) {
    std::vector<std::pair<std::string, QString>> texts;
    const auto opened = [&](const std::string& what, const QString& file, int clones, int pins) {
        ASSERT_EQ(core.Leerarchivo(testenv::dataDir() + file), -1);
        if (pins > 0) {
            ASSERT_TRUE(editortest::linkTemplatePins(core, pins));
        }
        for (int c = 0; c < clones; ++c) core.Adminedicion(QStringLiteral("TSK.CLONAR"), QStringLiteral(";TSK000"));
        texts.emplace_back(what, core.coreText());
    };
    for (const char* file : {"Semaforo.Kvr", "Bomba.Kvr", "Marcha_Paro.Kvr"})
        opened(file, QStringLiteral("/Kvz/") + QLatin1String(file), 0, 0);
    opened("Semaforo.Kvr cloned nine times", QStringLiteral("/Kvz/Semaforo.Kvr"), 9, 0);
    for (int clones = 1; clones <= 10; ++clones)
        opened("the default template cloned " + std::to_string(clones) + " times", QStringLiteral("/Kvn/Base.Kvn"),
               clones, 3);
    const std::vector<QString> applications = usersApplications(core);
    for (size_t a = 0; a < applications.size(); ++a)
        texts.emplace_back("application " + std::to_string(a), applications[a]);
    struct Screen {
        const char* name;
        double width;
        double height;
    };
    const Screen screens[] = {
        {"1024 x 768", 15360, 10170}, {"1366 x 768", 20490, 10170}, {"1920 x 1080", 28800, 14850}};
    std::vector<std::string> failures;
    size_t views = 0;
    for (const auto& [what, text] : texts) {
        setText(text);
        view.Controledit(QStringLiteral("LOAD"), QString());
        for (const Screen& screen : screens) {
            view.canvas().setGeometry(0, 0, screen.width, screen.height);
            view.Controledit(QStringLiteral("PAINT"), QString());
            ++views;
            const DrawnLines drawn(view);
            for (const std::string& f :
                 checked(drawn, QRectF(0, 0, screen.width, screen.height), view.routeScene().area))
                failures.push_back(what + " at " + screen.name + ": " + f);
        }
    }
    EXPECT_EQ(views, 192u);
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
}

// The example Semaforo and the default template (three inputs and outputs linked to its task's pins) with the task
// cloned by its menu command up to nine times (each clone linked as the task is), saved and opened, on the canvases
// of a 1024 x 768, a 1366 x 768 and a 1920 x 1080 screen: no line runs along the row ahead of another label line's
// free end, where it would read as that label wired to what the line reaches (TAREA_10's input reached along the row
// of TAREA_3's output, 290 twips past its end), nor breaks the rest of the rule, where a way that keeps it exists; and
// the blocks stand where no label line lies ahead of another.
TEST_F(SweptBlock, ClonedTasksKeepTheRowsAheadOfLabelsClear) {
    const struct {
        const char* name;
        QSizeF canvas;
    } screens[] = {{"1024 x 768", {15360, 10170}}, {"1366 x 768", {20490, 10170}}, {"1920 x 1080", {28800, 14850}}};
    std::vector<std::string> failures;
    int views = 0;
    for (const char* file : {"Kvz/Semaforo.Kvr", "Kvn/Base.Kvn"}) {
        ASSERT_EQ(core.Leerarchivo(testenv::dataDir() + QLatin1Char('/') + QLatin1String(file)), -1);
        if (QLatin1String(file).endsWith(QLatin1String(".Kvn"))) {
            ASSERT_TRUE(editortest::linkTemplatePins(core, 3));
        }
        for (int clones = 0; clones <= 9; ++clones) {
            if (clones > 0) core.Adminedicion(QStringLiteral("TSK.CLONAR"), QStringLiteral(";TSK000"));
            QString saved = workPath(QStringLiteral("Clonada.Kvr"));
            ASSERT_TRUE(core.Guardarchivo(saved, QString()));
            ASSERT_EQ(core.Leerarchivo(saved), -1);
            view.Controledit(QStringLiteral("LOAD"), QString());
            for (const auto& screen : screens) {
                view.canvas().setGeometry(0, 0, screen.canvas.width(), screen.canvas.height());
                view.Controledit(QStringLiteral("PAINT"), QString());
                ++views;
                const DrawnLines drawn(view);
                const std::string where = std::string(file) + ", " + std::to_string(clones) + " clones, " +
                                          screen.name + ": ";
                const QRectF area = view.routeScene().area;
                for (const std::string& f : checked(drawn, area, area)) failures.push_back(where + f);
                for (const std::string& f : editortest::labelsAheadOfOthers(drawn)) failures.push_back(where + f);
            }
        }
        EXPECT_FALSE(core.Regpropval(QStringLiteral(";TSK009"), QStringLiteral("0")).isEmpty()) << file;
    }
    EXPECT_EQ(views, 60);
    EXPECT_EQ(failures.size(), 0u);
    for (size_t f = 0; f < std::min<size_t>(failures.size(), 30); ++f) ADD_FAILURE() << failures[f];
}

}  // namespace

// Its lines reach the inputs and outputs beside it by short ways (a staircase, or one with a crossing), none runs round
// the block: a line is at most twice the distance across and down between its ends and 200 pixels.
TEST_F(SweptBlock, OutputsBesideTheBlockAreReachedByShortWays) {
    eachBlockBesideTheOutputs([](const std::string& where, const Layout& l, const std::vector<Route>& routes,
                                 std::vector<std::string>& failures) {
        for (size_t k = 0; k < routes.size(); ++k) {
            double length = 0;
            for (const QLineF& s : routes[k]) length += std::abs(s.dx()) + std::abs(s.dy());
            const QPointF span = l.links[k].end - l.links[k].start;
            if (length > 2 * (std::abs(span.x()) + std::abs(span.y())) + 3000)
                failures.push_back(where + "the line of " + l.links[k].source.toStdString() + " runs " +
                                   std::to_string(int(length)) + " twips");
        }
    });
}

// The lines between its pins and the inputs or the outputs beside it take a staircase (the three outputs of the default
// template rose 40 twips, under three pixels, apart, SALIDA_2 crossing SALIDA_1 twice): none crosses another, and none
// runs nearer than half a lane (75 twips, five pixels) along another.
TEST_F(SweptBlock, LinesBesideTheBlockTakeAStaircase) {
    eachBlockBesideTheOutputs([](const std::string& where, const Layout& l, const std::vector<Route>& routes,
                                 std::vector<std::string>& failures) {
        for (const bool toOutputs : {false, true}) {
            std::vector<Link> links;
            std::vector<Route> lines;
            for (size_t k = 0; k < routes.size(); ++k)
                if (l.links[k].destination.startsWith(QStringLiteral("OUT")) == toOutputs) {
                    links.push_back(l.links[k]);
                    lines.push_back(routes[k]);
                }
            const std::string which = where +
                                      (toOutputs ? "the lines to the outputs: " : "the lines from the inputs: ");
            if (const int crossings = linepairs::crossings(links, lines); crossings > 0)
                failures.push_back(which + std::to_string(crossings) + " crossings");
            const linepairs::Alongside along = linepairs::alongside(links, lines, 75);
            if (along.pairs > 0)
                failures.push_back(which + std::to_string(along.pairs) + " pairs along one another, " +
                                   std::to_string(int(along.longest)) + " twips at " +
                                   std::to_string(int(along.longestAt.x1())) + "," +
                                   std::to_string(int(along.longestAt.y1())));
        }
    });
}
