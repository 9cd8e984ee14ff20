// The rule's check of a line: what it passes of the areas lines keep off, indexed by a coarse grid of cells.
#include "routing/rule.h"

#include <algorithm>
#include <cmath>

namespace linkroutes::grid {

namespace {

// How far lines keep off the middle of a connection point: a little farther than its drawn circle reaches.
constexpr double kDot = 55;

}  // namespace

// Gathers the areas first, then files them by cell, since the grid's bounds and cell size follow
// from all of them. An area holds only a view of its point's reference, so the scene has to
// outlive the rule and keep its points unchanged.
Rule::Rule(const Scene& scene) {
    const auto add = [&](const QRectF& r, unsigned kind, QStringView reference = {}) {
        // An infinite or NaN edge would spoil the common bounds and the cell numbers worked out
        // from them, and an area without width or height has no inside to pass through, so neither
        // is entered.
        if (finite(r.topLeft()) && finite(r.bottomRight()) && r.width() > 0 && r.height() > 0)
            m_areas.push_back({r, kind, reference});
    };
    const LabelEnds ends(scene.labels, scene.points);
    for (size_t e = 0; e < ends.byRow.size(); ++e) add(ends.zoneOf(e), kEnd);
    for (const QLineF& label : scene.labels) {
        if (!finite(label.p1()) || !finite(label.p2())) continue;
        // A label line may be given from either end, so its ends are put in order first; otherwise
        // one drawn leftwards would give a negative width and add() would drop its band.
        const double a = std::min(label.x1(), label.x2());
        const double b = std::max(label.x1(), label.x2());
        const double y = label.y1();
        add(QRectF(a, y - kNear, b - a, 2 * kNear), kAlongLabel);
        add(LabelEnds::ahead(label), kRowAhead);
    }
    for (const Scene::Point& p : scene.points) {
        // Only the middle of the zone counts, not its size: a zone centred on (100, 200) gives the
        // square from (45, 145) to (155, 255).
        const QPointF m = p.zone.center();
        add(QRectF(m.x() - kDot, m.y() - kDot, 2 * kDot, 2 * kDot), kPoint, p.reference);
    }
    for (const QRectF& name : scene.names) add(name, kName);
    for (const QRectF& box : scene.boxes)
        add(box, box.width() >= kBlock && box.height() >= kBlock ? kBlockBreach : kBox);
    m_seen.assign(m_areas.size(), 0);
    for (size_t a = 0; a < m_areas.size(); ++a)
        if (m_areas[a].kind == kPoint) m_points.push_back(static_cast<int>(a));
    // Points with equal references become neighbours, so those of one element can be found by a
    // binary search.
    std::sort(m_points.begin(), m_points.end(),
              [&](int a, int b) { return m_areas[size_t(a)].reference < m_areas[size_t(b)].reference; });
    if (m_areas.empty()) return;
    QRectF all = m_areas.front().rect;
    for (const Area& a : m_areas) all |= a.rect;
    m_bounds = all;
    m_origin = all.topLeft();
    while ((std::floor(all.width() / m_cell) + 1) * (std::floor(all.height() / m_cell) + 1) > kMostCells) m_cell *= 2;
    // The one added counts the cell in which the far edge falls: a width of 900 with cells of 300
    // gives 4 columns, and the edge at 900 lies in column 3.
    m_columns = static_cast<int>(std::floor(all.width() / m_cell)) + 1;
    m_rows = static_cast<int>(std::floor(all.height() / m_cell)) + 1;
    m_first.assign(size_t(m_columns) * size_t(m_rows) + 1, 0);
    const auto cells = [&](const QRectF& r, auto f) {
        for (int row = cellRow(r.top()); row <= cellRow(r.bottom()); ++row)
            for (int c = cellColumn(r.left()); c <= cellColumn(r.right()); ++c) f(cell(c, row));
    };
    // Counts go one place late, so that the running sum turns them into starts: cells with 2, 0
    // and 3 areas give 0, 2, 0, 3 and then 0, 2, 2, 5, where cell c owns the members from
    // m_first[c] up to m_first[c + 1]. An area is counted in each cell it reaches.
    for (const Area& a : m_areas) cells(a.rect, [&](size_t c) { ++m_first[c + 1]; });
    for (size_t c = 1; c < m_first.size(); ++c) m_first[c] += m_first[c - 1];
    m_members.resize(size_t(m_first.back()));
    // Each cell's areas that only a line along them breaks come last.
    std::vector<int> at(m_first.begin(), m_first.end() - 1);
    // The first pass leaves at[c] just past the cell's other areas. That place is kept in
    // m_alongOnly before the second pass fills the rest, so the copy must stay between the two
    // passes.
    for (const bool alongOnly : {false, true}) {
        for (size_t a = 0; a < m_areas.size(); ++a)
            if (bool(m_areas[a].kind & kAlongOnly) == alongOnly)
                cells(m_areas[a].rect, [&](size_t c) { m_members[size_t(at[c]++)] = static_cast<int>(a); });
        if (!alongOnly) m_alongOnly = at;
    }
}

// Builds the index that reach() searches: strips across the lines' direction, each listing its
// areas once by near edge and once by far edge. For vertical lines the areas that only a line
// along them breaks are left out. With no area to list, out stays as it was.
void Rule::stretches(Stretches& out, bool columns) const {
    // Across: the axis the stretches cover; along: the axis a line runs along.
    const auto low = [columns](const QRectF& r) { return columns ? r.left() : r.top(); };
    const auto high = [columns](const QRectF& r) { return columns ? r.right() : r.bottom(); };
    const auto near = [columns](const QRectF& r) { return columns ? r.top() : r.left(); };
    const auto far = [columns](const QRectF& r) { return columns ? r.bottom() : r.right(); };
    std::vector<int> kept;
    for (size_t a = 0; a < m_areas.size(); ++a)
        if (!columns || !(m_areas[a].kind & kAlongOnly)) kept.push_back(static_cast<int>(a));
    if (kept.empty()) return;
    double least = low(m_areas[size_t(kept.front())].rect);
    double most = high(m_areas[size_t(kept.front())].rect);
    for (const int a : kept) {
        least = std::min(least, low(m_areas[size_t(a)].rect));
        most = std::max(most, high(m_areas[size_t(a)].rect));
    }
    out.least = least;
    // Strips widen with the extent so that their number stays within kMostStretches: the quotient
    // below is then at most kMostStretches - 1, and one is added to it for the strip that holds
    // the far edge.
    out.width = std::max(Stretches::kStretch, (most - least) / (Stretches::kMostStretches - 1));
    const int count = static_cast<int>(std::floor((most - least) / out.width)) + 1;
    const auto index = [&](double v) {
        // The clamp keeps a value at the outer edge, or one rounded past it, within the lists.
        return std::clamp(static_cast<int>(std::floor((v - least) / out.width)), 0, count - 1);
    };
    out.first.assign(size_t(count) + 1, 0);
    for (const int a : kept)
        for (int s = index(low(m_areas[size_t(a)].rect)); s <= index(high(m_areas[size_t(a)].rect)); ++s)
            ++out.first[size_t(s) + 1];
    for (size_t s = 1; s < out.first.size(); ++s) out.first[s] += out.first[s - 1];
    out.byNear.resize(size_t(out.first.back()));
    std::vector<int> at(out.first.begin(), out.first.end() - 1);
    for (const int a : kept)
        for (int s = index(low(m_areas[size_t(a)].rect)); s <= index(high(m_areas[size_t(a)].rect)); ++s)
            out.byNear[size_t(at[size_t(s)]++)] = a;
    // Both orders hold the same areas strip by strip, so they share the offsets in first.
    out.byFar = out.byNear;
    out.longest.assign(size_t(count), 0);
    for (int s = 0; s < count; ++s) {
        const auto from = out.byNear.begin() + out.first[size_t(s)];
        const auto to = out.byNear.begin() + out.first[size_t(s) + 1];
        std::sort(from, to,
                  [&](int a, int b) { return near(m_areas[size_t(a)].rect) < near(m_areas[size_t(b)].rect); });
        std::sort(out.byFar.begin() + out.first[size_t(s)], out.byFar.begin() + out.first[size_t(s) + 1],
                  [&](int a, int b) { return far(m_areas[size_t(a)].rect) < far(m_areas[size_t(b)].rect); });
        // The greatest length along the line tells reach() how far before a position an area that
        // still holds it can begin.
        for (auto i = from; i != to; ++i)
            out.longest[size_t(s)] =
                std::max(out.longest[size_t(s)], far(m_areas[size_t(*i)].rect) - near(m_areas[size_t(*i)].rect));
    }
}

// Finds how far a line on the row or column "on" can run both ways from "at" before it meets an
// area of the given kinds that is not the link's own. With areas from 100 to 200 and from 600 to
// 700 across its way, a line at 400 gets low 200 and high 600. The strips are built on the first
// call and kept for later ones.
Span Rule::reach(const Link& link, bool down, double on, double at, unsigned kinds) const {
    if (!m_stretched) {
        stretches(m_byColumn, true);
        stretches(m_byRow, false);
        m_stretched = true;
    }
    Span span;
    const Stretches& stretches = down ? m_byColumn : m_byRow;
    const int s = stretches.of(on);
    if (s < 0) return span;
    const auto across = [&](const QRectF& r) {
        // Both comparisons are strict, so a line exactly on an area's edge passes it: an area from
        // 100 to 116 stops a line on 101 but not one on 100 or 116.
        return down ? r.left() < on && on < r.right() : r.top() < on && on < r.bottom();
    };
    const auto near = [down](const QRectF& r) { return down ? r.top() : r.left(); };
    const auto far = [down](const QRectF& r) { return down ? r.bottom() : r.right(); };
    const auto meets = [&](int a) {
        const Area& area = m_areas[size_t(a)];
        return (area.kind & kinds) && across(area.rect) && !own(area, link);
    };
    const int* first = stretches.byNear.data() + stretches.first[size_t(s)];
    const int* last = stretches.byNear.data() + stretches.first[size_t(s) + 1];
    // Onwards: the first area whose near edge is not before at, or one that holds at.
    const double from = at - stretches.longest[size_t(s)];
    // Starting at "from" misses no area that holds "at": with "at" 500 and a longest of 200, one
    // that begins at 290 ends by 490 at the latest.
    for (const int *a =
             std::lower_bound(first, last, from, [&](int a, double v) { return near(m_areas[size_t(a)].rect) < v; });
         a != last; ++a) {
        if (!meets(*a)) continue;
        const QRectF& r = m_areas[size_t(*a)].rect;
        // Inside an area there is no room either way, so the span shrinks to the position itself.
        if (near(r) < at && at < far(r)) return {at, at};
        // The list is in order of near edges, so the first such area is the closest. Those that
        // end at or before "at" are passed over here and left to the backward search.
        if (near(r) >= at) {
            span.high = near(r);
            break;
        }
    }
    // Backwards: the last area whose far edge is not beyond at.
    first = stretches.byFar.data() + stretches.first[size_t(s)];
    last = stretches.byFar.data() + stretches.first[size_t(s) + 1];
    // The search steps back from the first far edge beyond "at", so the first area it meets is the
    // closest behind. One that holds "at" has already ended the call above.
    for (const int *a =
             std::upper_bound(first, last, at, [&](double v, int a) { return v < far(m_areas[size_t(a)].rect); });
         a != first;) {
        --a;
        if (!meets(*a)) continue;
        span.low = far(m_areas[size_t(*a)].rect);
        break;
    }
    return span;
}

bool Rule::own(const Area& area, const Link& link) const {
    // Any area other than a point's is the link's own as soon as it holds one of the link's ends,
    // since the line could not reach that end otherwise.
    if (area.kind != kPoint) return holds(area.rect, link.start) || holds(area.rect, link.end);
    // A connection point is the link's own when it is one of its elements', or its drawn circle holds one of its ends.
    const QRectF drawn = area.rect.adjusted(kDot - kDrawnDot, kDot - kDrawnDot, kDrawnDot - kDot, kDrawnDot - kDot);
    return area.reference == link.source || area.reference == link.destination || holds(drawn, link.start) ||
           holds(drawn, link.end);
}

unsigned Rule::breaches(const Link& link, const QPointF& a, const QPointF& b, unsigned kinds) const {
    // A segment without length breaks nothing, and one with an infinite or NaN end has no cells to
    // look in.
    if (m_areas.empty() || a == b || !finite(a) || !finite(b)) return 0;
    if (a.x() == b.x()) kinds &= ~unsigned(kAlongOnly);  // a line across a label line's row does not run along it
    unsigned out = 0;
    // Normalizing lets a segment run either way: from (300, 50) to (100, 50) it becomes a
    // rectangle with left 100, width 200 and height 0.
    each(link, QRectF(a, b).normalized(), kinds, [&](const QRectF&, unsigned kind) { out |= kind; });
    return out;
}

// Joins the kinds broken by the single segments, so the caller can mask the result with the kinds
// it cares about; an empty route gives 0.
unsigned Rule::breaches(const Link& link, const Route& route) const {
    unsigned out = 0;
    for (const QLineF& segment : route) out |= breaches(link, segment.p1(), segment.p2());
    return out;
}

}  // namespace linkroutes::grid
