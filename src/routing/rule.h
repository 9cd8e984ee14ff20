#pragma once
// The rule a connection line keeps: it passes no end of a label line (nor the connection point at it) but those beside
// its own ends nearer than kEndClearance across the label's row or kNear along it, nor runs along the row ahead of a
// label line's free end but from or to that end (it would read as wired to that label); and, where a way exists, no
// connection point of another element, no name of a label, no box and no label line it would run along. The ends of the
// label lines and the rule's check of a line. Only the router includes it.
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <vector>

#include "routing/parts.h"
#include "routing/router.h"

namespace linkroutes::grid {

// How far the drawn circle of a connection point reaches from its middle.
constexpr double kDrawnDot = 50;

// The ends of the label lines, sorted by row: what lines keep off (a line passing an end nearer than kEndClearance
// across its row, or kNear along it, reads as wired to its label); and the rows ahead of their free ends. A label
// whose free end carries a connection point ends where the point's circle does, on its row.
struct LabelEnds {
    std::vector<QPointF> byRow;  // by row, then column
    std::vector<double> past;    // per end, how far its point's circle reaches past it (0 without one)

    LabelEnds() = default;
    // The label lines come as the view lays them out, mostly in order, left ends and right ends apart: sorted by
    // merging the runs already in order.
    LabelEnds(const std::vector<QLineF>& labels, const std::vector<Scene::Point>& points) {
        std::vector<QPointF> dots;  // the middles of the points' circles
        for (const Scene::Point& point : points)
            if (finite(point.zone.center())) dots.push_back(point.zone.center());
        std::sort(dots.begin(), dots.end(), rowFirst);
        std::vector<std::pair<QPointF, double>> ends;
        ends.reserve(2 * labels.size());
        for (const bool second : {false, true})
            for (const QLineF& label : labels)
                if (finite(label.p1()) && finite(label.p2())) {
                    const QPointF end = (label.x1() <= label.x2()) == second ? label.p2() : label.p1();
                    double beyond = 0;
                    for (auto d = std::lower_bound(dots.begin(), dots.end(), QPointF(end.x() - kDrawnDot, end.y()),
                                                   rowFirst);
                         d != dots.end() && d->y() == end.y() && d->x() <= end.x() + kDrawnDot; ++d)
                        beyond = std::max(beyond, d->x() + kDrawnDot - end.x());
                    ends.emplace_back(end, beyond);
                }
        sortByRuns(ends, [](const auto& a, const auto& b) { return rowFirst(a.first, b.first); });
        for (const auto& [end, beyond] : ends) {
            if (!byRow.empty() && byRow.back() == end) {
                past.back() = std::max(past.back(), beyond);
                continue;
            }
            byRow.push_back(end);
            past.push_back(beyond);
        }
    }
    static QRectF zone(const QPointF& end, double beyond = 0) {
        return {end.x() - kEndClearance, end.y() - kNear, 2 * kEndClearance + beyond, 2 * kNear};
    }
    // The zone of end e (in byRow).
    QRectF zoneOf(size_t e) const { return zone(byRow[e], past[e]); }
    // The row ahead of a label line's free end (its second end, where its links attach), kAhead along it from the end
    // and kAheadAcross about it; empty for a line without length or direction.
    static QRectF ahead(const QLineF& label) {
        if (!finite(label.p1()) || !finite(label.p2()) || label.x1() == label.x2()) return {};
        const double x = label.x2() > label.x1() ? label.x2() : label.x2() - kAhead;
        return {x, label.y2() - kAheadAcross, kAhead, 2 * kAheadAcross};
    }
    // Calls f with the index (in byRow) of every end whose zone holds p, edges included.
    template <class F>
    void beside(const QPointF& p, F f) const {
        auto e = std::lower_bound(byRow.begin(), byRow.end(), QPointF(-kFar - 1, p.y() - kNear), rowFirst);
        for (; e != byRow.end() && e->y() <= p.y() + kNear; ++e) {
            const size_t n = size_t(e - byRow.begin());
            if (p.x() >= e->x() - kEndClearance && p.x() <= e->x() + kEndClearance + past[n] &&
                std::abs(p.y() - e->y()) <= kNear)
                f(n);
        }
    }

private:
    static bool rowFirst(const QPointF& a, const QPointF& b) {
        return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x());
    }
};

// What a line breaks, a bit each: the end of a label line not its own and the row ahead of a free end not its own (the
// rule), and what it keeps off where a way exists: a connection point of another element, the name of a label, a box
// (a task block or a column's box), a label line it runs along.
enum Breach : unsigned {
    kEnd = 1,
    kPoint = 2,
    kName = 4,
    kBox = 8,
    kAlongLabel = 16,
    kBlockBreach = 32,
    kRowAhead = 64,
    kAlongOnly = kAlongLabel | kRowAhead,                            // what only a line along a row breaks
    kKept = kEnd | kPoint | kName | kBox | kAlongLabel | kRowAhead,  // what lines keep off where a way exists
    kAnyBreach = 127
};

// What lines keep off, each an open rectangle with its kind of breach, indexed by the cells of a coarse grid they
// meet: the zones of the label lines' ends, the connection points (their drawn circles), the names, the boxes, and the
// bands along the label lines and the rows ahead of their free ends (which only lines along them break). Those that
// hold an end of the link (an element's own point, a label line, free end or box its line leaves or reaches inside)
// are the link's own.
class Rule {
public:
    explicit Rule(const Scene& scene);
    // What all the areas cover.
    const QRectF& bounds() const { return m_bounds; }
    // What a route of link breaks (Breach bits).
    unsigned breaches(const Link& link, const Route& route) const;
    // What a segment of link from a to b breaks, of the kinds given.
    unsigned breaches(const Link& link, const QPointF& a, const QPointF& b, unsigned kinds = kAnyBreach) const;
    // Calls f(rect, kind) for every area.
    template <class F>
    void areas(F f) const {
        for (const Area& area : m_areas) f(area.rect, area.kind);
    }
    // Calls f(rect, kind) for every area that is the link's own.
    template <class F>
    void own(const Link& link, F f) const {
        if (m_areas.empty()) return;
        if (++m_stamp == 0) {
            std::fill(m_seen.begin(), m_seen.end(), 0);
            m_stamp = 1;
        }
        const auto take = [&](int a) {
            if (m_seen[size_t(a)] == m_stamp) return;
            m_seen[size_t(a)] = m_stamp;
            if (own(m_areas[size_t(a)], link)) f(m_areas[size_t(a)].rect, m_areas[size_t(a)].kind);
        };
        for (const QPointF& end : {link.start, link.end}) {
            if (!finite(end)) continue;
            const size_t c = cell(cellColumn(end.x()), cellRow(end.y()));
            for (int i = m_first[c]; i < m_first[c + 1]; ++i) take(m_members[size_t(i)]);
        }
        for (const QStringView reference : {QStringView(link.source), QStringView(link.destination)}) {
            auto p = std::lower_bound(m_points.begin(), m_points.end(), reference,
                                      [&](int a, QStringView r) { return m_areas[size_t(a)].reference < r; });
            for (; p != m_points.end() && m_areas[size_t(*p)].reference == reference; ++p) take(*p);
        }
    }
    // Calls f(rect, kind) for every area of the kinds given that meets the rectangle within and is not the link's
    // own.
    template <class F>
    void each(const Link& link, const QRectF& within, unsigned kinds, F f) const {
        meeting(within, kinds, [&](const Area& area) {
            if (!own(area, link)) f(area.rect, area.kind);
        });
    }
    // Calls f(rect, kind) for every area of the kinds given that meets the rectangle within, whosever it is.
    template <class F>
    void each(const QRectF& within, unsigned kinds, F f) const {
        meeting(within, kinds, [&](const Area& area) { f(area.rect, area.kind); });
    }

    // The span of a column (down) or a row `on` that a line of link reaches from `at` meeting no area of the kinds
    // given but its own (a band along a label line only along a row).
    Span reach(const Link& link, bool down, double on, double at, unsigned kinds) const;

    // Whether the insides of two rectangles meet; a rectangle without height or width (a segment) meets one whose
    // inside it passes through.
    static bool meets(const QRectF& r, const QRectF& s) {
        return r.left() < s.right() && s.left() < r.right() && r.top() < s.bottom() && s.top() < r.bottom();
    }

private:
    struct Area {
        QRectF rect;
        unsigned kind;
        QStringView reference;  // a connection point's element
    };
    // Calls f(area) for every area of the kinds given that meets the rectangle within.
    template <class F>
    void meeting(const QRectF& within, unsigned kinds, F f) const {
        if (m_areas.empty()) return;
        if (++m_stamp == 0) {
            std::fill(m_seen.begin(), m_seen.end(), 0);
            m_stamp = 1;
        }
        const int c0 = cellColumn(within.left());
        const int c1 = cellColumn(within.right());
        const int r0 = cellRow(within.top());
        const int r1 = cellRow(within.bottom());
        // Within one cell, no area comes twice.
        const bool once = c0 == c1 && r0 == r1;
        const int* members = m_members.data();
        const bool others = kinds & ~unsigned(kAlongOnly);
        const bool alongOnly = kinds & kAlongOnly;
        for (int r = r0; r <= r1; ++r) {
            const int* first = m_first.data() + cell(0, r);
            const int* along = m_alongOnly.data() + cell(0, r);
            for (int c = c0; c <= c1; ++c)
                for (int i = others ? first[c] : along[c], end = alongOnly ? first[c + 1] : along[c]; i < end; ++i) {
                    const int a = members[i];
                    if (!once) {
                        if (m_seen[size_t(a)] == m_stamp) continue;
                        m_seen[size_t(a)] = m_stamp;
                    }
                    const Area& area = m_areas[size_t(a)];
                    if ((area.kind & kinds) && meets(area.rect, within)) f(area);
                }
        }
    }
    // The areas over each stretch of columns (or rows), in order of their near edge along the column (row) and of
    // their far edge, for reach(): at most kMostStretches stretches, each at least kStretch wide.
    struct Stretches {
        static constexpr int kMostStretches = 2048;
        static constexpr double kStretch = 150;
        double least = 0;
        double width = 1;
        std::vector<int> first;  // per stretch, where its areas start; then their number
        std::vector<int> byNear;
        std::vector<int> byFar;
        std::vector<double> longest;  // per stretch, the longest of its areas along the axis
        int of(double v) const {
            if (first.size() < 2 || !(v >= least)) return -1;
            const double s = std::floor((v - least) / width);
            return s < double(first.size() - 1) ? static_cast<int>(s) : -1;
        }
    };
    void stretches(Stretches& out, bool columns) const;
    // The areas a line down a column, along a row, meets: worked out when first asked for.
    mutable Stretches m_byColumn;
    mutable Stretches m_byRow;
    mutable bool m_stretched = false;
    static constexpr double kCell = 600;
    static constexpr int kMostCells = 1 << 18;
    bool own(const Area& area, const Link& link) const;
    int cellColumn(double x) const {
        return std::clamp(static_cast<int>(std::floor((x - m_origin.x()) / m_cell)), 0, std::max(m_columns - 1, 0));
    }
    int cellRow(double y) const {
        return std::clamp(static_cast<int>(std::floor((y - m_origin.y()) / m_cell)), 0, std::max(m_rows - 1, 0));
    }
    size_t cell(int c, int r) const { return size_t(r) * size_t(m_columns) + size_t(c); }
    std::vector<Area> m_areas;
    QRectF m_bounds;
    QPointF m_origin;
    double m_cell = kCell;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<int> m_points;            // the connection points, by their elements' references
    std::vector<int> m_first;             // per cell, where its areas start in m_members; then their number
    std::vector<int> m_members;           // the areas of each cell
    std::vector<int> m_alongOnly;         // per cell, where those only a line along them breaks start in m_members
    mutable std::vector<quint32> m_seen;  // per area, the stamp of the last query that met it
    mutable quint32 m_stamp = 0;
};

}  // namespace linkroutes::grid
