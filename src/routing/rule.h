#pragma once
// The rule a connection line keeps: it passes no end of a label line but those beside its own ends nearer than
// kEndClearance across the label's row or kNear along it (it would read as wired to that label); and, where a way
// exists, no connection point of another element, no name of a label, no box and no label line it would run along.
// The ends of the label lines with the spans of a row or a column a line reaches from a point without passing one,
// and the rule's check of a line. Only the router includes it.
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

// The ends of the label lines, sorted by row, and by the row and the column they lie on, and the label lines sorted
// by row: what lines keep off (a line passing an end nearer than kEndClearance across its row, or kNear along it,
// reads as wired to its label).
struct LabelEnds {
    std::vector<QPointF> byRow;  // by row, then column
    std::vector<QLineF> lines;   // left to right, by row

    LabelEnds() = default;
    // The label lines come as the view lays them out, mostly in order, left ends and right ends apart: sorted by
    // merging the runs already in order.
    explicit LabelEnds(const std::vector<QLineF>& labels) {
        for (const QLineF& label : labels) {
            if (!finite(label.p1()) || !finite(label.p2())) continue;
            lines.push_back(label.x1() <= label.x2() ? label : QLineF(label.p2(), label.p1()));
        }
        byRow.reserve(2 * lines.size());
        for (const QLineF& line : lines) byRow.push_back(line.p1());
        for (const QLineF& line : lines) byRow.push_back(line.p2());
        std::vector<QPointF> byColumn = byRow;
        sortByRuns(byRow, [](const QPointF& a, const QPointF& b) { return rowFirst(a, b); });
        byRow.erase(std::unique(byRow.begin(), byRow.end()), byRow.end());
        sortByRuns(byColumn, [](const QPointF& a, const QPointF& b) { return columnFirst(a, b); });
        byColumn.erase(std::unique(byColumn.begin(), byColumn.end()), byColumn.end());
        sortByRuns(lines, [](const QLineF& a, const QLineF& b) { return a.y1() < b.y1(); });
        m_rows = EndLines(byRow, false);
        m_columns = EndLines(byColumn, true);
    }
    static QRectF zone(const QPointF& end) {
        return {end.x() - kEndClearance, end.y() - kNear, 2 * kEndClearance, 2 * kNear};
    }
    // Whether the zone of an end holds p, edges included.
    static bool inZone(const QPointF& end, const QPointF& p) {
        return std::abs(p.x() - end.x()) <= kEndClearance && std::abs(p.y() - end.y()) <= kNear;
    }
    // Calls f with the index (in byRow) of every end whose zone holds p.
    template <class F>
    void beside(const QPointF& p, F f) const {
        auto e = std::lower_bound(byRow.begin(), byRow.end(), QPointF(-kFar - 1, p.y() - kNear), rowFirst);
        for (; e != byRow.end() && e->y() <= p.y() + kNear; ++e)
            if (inZone(*e, p)) f(size_t(e - byRow.begin()));
    }
    // The span of rows a vertical line at x reaches from row y, and of columns a line along row y reaches from x,
    // without passing the end of a label line not the link's own (one beside either of its ends) nor, along a row,
    // running along a label line not its own.
    Span down(double x, double y, const Link& link) const {
        Span span;
        keepOffEnds<true>(span, x, y, link);
        return span;
    }
    Span across(double x, double y, const Link& link) const {
        Span span;
        keepOffEnds<false>(span, y, x, link);
        auto l = std::upper_bound(lines.begin(), lines.end(), y - kNear,
                                  [](double v, const QLineF& line) { return v < line.y1(); });
        for (; l != lines.end() && l->y1() < y + kNear; ++l) {
            // A label line beside one of the link's ends is its own: every line there runs along it.
            const auto beside = [&](const QPointF& p) {
                return l->x1() <= p.x() && p.x() <= l->x2() && std::abs(p.y() - l->y1()) <= kNear;
            };
            if (!beside(link.start) && !beside(link.end)) span.keepOff(x, l->x1(), l->x2());
        }
        return span;
    }

private:
    // The ends on each line (column or row) they lie on: the lines in order, where each line's ends start, and how
    // far along it each end lies, in order.
    struct EndLines {
        std::vector<double> at;
        std::vector<int> first;  // then the number of ends
        std::vector<double> along;
        EndLines() = default;
        EndLines(const std::vector<QPointF>& ends, bool down) {
            along.reserve(ends.size());
            for (size_t e = 0; e < ends.size(); ++e) {
                const double on = down ? ends[e].x() : ends[e].y();
                if (at.empty() || at.back() != on) {
                    at.push_back(on);
                    first.push_back(static_cast<int>(e));
                }
                along.push_back(down ? ends[e].y() : ends[e].x());
            }
            first.push_back(static_cast<int>(ends.size()));
        }
    };

    // Narrows the span a line along a column (down) or a row `on` reaches from `at` by the ends of label lines not
    // the link's own nearer than kEndClearance across a column or kNear across a row, each reaching kNear along a
    // column or kEndClearance along a row: the nearest each way on each line of ends.
    template <bool down>
    void keepOffEnds(Span& span, double on, double at, const Link& link) const {
        const EndLines& ends = down ? m_columns : m_rows;
        const double reach = down ? kEndClearance : kNear;
        const double beyond = down ? kNear : kEndClearance;
        const auto foreign = [&](double line, double at) {
            const QPointF end = down ? QPointF(line, at) : QPointF(at, line);
            return !inZone(end, link.start) && !inZone(end, link.end);
        };
        const double* along = ends.along.data();
        for (auto l = std::upper_bound(ends.at.begin(), ends.at.end(), on - reach);
             l != ends.at.end() && *l < on + reach; ++l) {
            const size_t i = size_t(l - ends.at.begin());
            const double* begin = along + ends.first[i];
            const double* end = along + ends.first[i + 1];
            // The first end whose stretch reaches past at from after it, and the last from before it.
            for (const double* f = std::upper_bound(begin, end, at - beyond); f != end; ++f)
                if (foreign(*l, *f)) {
                    span.keepOff(at, *f - beyond, *f + beyond);
                    break;
                }
            for (const double* f = std::lower_bound(begin, end, at + beyond); f != begin;)
                if (foreign(*l, *--f)) {
                    span.keepOff(at, *f - beyond, *f + beyond);
                    break;
                }
        }
    }
    static bool rowFirst(const QPointF& a, const QPointF& b) {
        return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x());
    }
    static bool columnFirst(const QPointF& a, const QPointF& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    }
    EndLines m_rows;
    EndLines m_columns;
};

// What a line breaks, a bit each: the end of a label line not its own (the rule), and what it keeps off where a way
// exists: a connection point of another element, the name of a label, a box (a task block or a column's box), a label
// line it runs along.
enum Breach : unsigned {
    kEnd = 1,
    kPoint = 2,
    kName = 4,
    kBox = 8,
    kAlongLabel = 16,
    kBlockBreach = 32,
    kKept = kEnd | kPoint | kName | kBox | kAlongLabel,  // what lines keep off where a way exists
    kAnyBreach = 63
};

// What lines keep off, each an open rectangle with its kind of breach, indexed by the cells of a coarse grid they
// meet: the zones of the label lines' ends, the connection points (their drawn circles), the names, the boxes and the
// bands along the label lines (which only lines along them break). Those that hold an end of the link (an element's
// own point, a label line or box its line leaves or reaches inside) are the link's own.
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
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                for (int i = m_first[cell(c, r)]; i < m_first[cell(c, r) + 1]; ++i) {
                    const int a = m_members[size_t(i)];
                    if (m_seen[size_t(a)] == m_stamp) continue;
                    m_seen[size_t(a)] = m_stamp;
                    const Area& area = m_areas[size_t(a)];
                    if ((area.kind & kinds) && meets(area.rect, within)) f(area);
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
    mutable std::vector<quint32> m_seen;  // per area, the stamp of the last query that met it
    mutable quint32 m_stamp = 0;
};

}  // namespace linkroutes::grid
