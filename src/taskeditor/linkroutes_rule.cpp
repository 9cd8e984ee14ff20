// The rule's check of a line: what it passes of the areas lines keep off, indexed by a coarse grid of cells.
#include "taskeditor/linkroutes_rule.h"

#include <algorithm>
#include <cmath>

namespace linkroutes::grid {

namespace {

// How far the drawn circle of a connection point reaches from its middle; lines keep a little farther off.
constexpr double kDrawnDot = 50;
constexpr double kDot = 55;

}  // namespace

Rule::Rule(const Scene& scene) {
    const auto add = [&](const QRectF& r, unsigned kind, QStringView reference = {}) {
        if (finite(r.topLeft()) && finite(r.bottomRight()) && r.width() > 0 && r.height() > 0)
            m_areas.push_back({r, kind, reference});
    };
    for (const QLineF& label : scene.labels) {
        if (!finite(label.p1()) || !finite(label.p2())) continue;
        const double a = std::min(label.x1(), label.x2());
        const double b = std::max(label.x1(), label.x2());
        const double y = label.y1();
        add(LabelEnds::zone({a, y}), kEnd);
        add(LabelEnds::zone({b, y}), kEnd);
        add(QRectF(a, y - kNear, b - a, 2 * kNear), kAlongLabel);
    }
    for (const Scene::Point& p : scene.points) {
        const QPointF m = p.zone.center();
        add(QRectF(m.x() - kDot, m.y() - kDot, 2 * kDot, 2 * kDot), kPoint, p.reference);
    }
    for (const QRectF& name : scene.names) add(name, kName);
    for (const QRectF& box : scene.boxes)
        add(box, box.width() >= kBlock && box.height() >= kBlock ? kBlockBreach : kBox);
    m_seen.assign(m_areas.size(), 0);
    if (m_areas.empty()) return;
    QRectF all = m_areas.front().rect;
    for (const Area& a : m_areas) all |= a.rect;
    m_bounds = all;
    m_origin = all.topLeft();
    while ((std::floor(all.width() / m_cell) + 1) * (std::floor(all.height() / m_cell) + 1) > kMostCells) m_cell *= 2;
    m_columns = static_cast<int>(std::floor(all.width() / m_cell)) + 1;
    m_rows = static_cast<int>(std::floor(all.height() / m_cell)) + 1;
    m_first.assign(size_t(m_columns) * size_t(m_rows) + 1, 0);
    const auto cells = [&](const QRectF& r, auto f) {
        for (int row = cellRow(r.top()); row <= cellRow(r.bottom()); ++row)
            for (int c = cellColumn(r.left()); c <= cellColumn(r.right()); ++c) f(cell(c, row));
    };
    for (const Area& a : m_areas) cells(a.rect, [&](size_t c) { ++m_first[c + 1]; });
    for (size_t c = 1; c < m_first.size(); ++c) m_first[c] += m_first[c - 1];
    // Sums over the cells up to each across and down, a row and a column more.
    m_sums.assign(size_t(m_columns + 1) * size_t(m_rows + 1), 0);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            m_sums[size_t(r + 1) * size_t(m_columns + 1) + size_t(c + 1)] =
                m_first[cell(c, r) + 1] - m_first[cell(c, r)] +
                m_sums[size_t(r) * size_t(m_columns + 1) + size_t(c + 1)] +
                m_sums[size_t(r + 1) * size_t(m_columns + 1) + size_t(c)] -
                m_sums[size_t(r) * size_t(m_columns + 1) + size_t(c)];
    m_members.resize(size_t(m_first.back()));
    std::vector<int> at(m_first.begin(), m_first.end() - 1);
    for (size_t a = 0; a < m_areas.size(); ++a)
        cells(m_areas[a].rect, [&](size_t c) { m_members[size_t(at[c]++)] = static_cast<int>(a); });
}

int Rule::atMost(const QRectF& within) const {
    if (m_areas.empty()) return 0;
    const size_t c0 = size_t(cellColumn(within.left()));
    const size_t c1 = size_t(cellColumn(within.right())) + 1;
    const size_t r0 = size_t(cellRow(within.top()));
    const size_t r1 = size_t(cellRow(within.bottom())) + 1;
    const size_t w = size_t(m_columns + 1);
    return m_sums[r1 * w + c1] - m_sums[r0 * w + c1] - m_sums[r1 * w + c0] + m_sums[r0 * w + c0];
}

int Rule::cellColumn(double x) const {
    return std::clamp(static_cast<int>(std::floor((x - m_origin.x()) / m_cell)), 0, std::max(m_columns - 1, 0));
}

int Rule::cellRow(double y) const {
    return std::clamp(static_cast<int>(std::floor((y - m_origin.y()) / m_cell)), 0, std::max(m_rows - 1, 0));
}

bool Rule::own(const Area& area, const Link& link) const {
    if (area.kind != kPoint) return area.rect.contains(link.start) || area.rect.contains(link.end);
    // A connection point is the link's own when it is one of its elements', or its drawn circle holds one of its ends.
    const QRectF drawn = area.rect.adjusted(kDot - kDrawnDot, kDot - kDrawnDot, kDrawnDot - kDot, kDrawnDot - kDot);
    return area.reference == link.source || area.reference == link.destination || drawn.contains(link.start) ||
           drawn.contains(link.end);
}

unsigned Rule::breaches(const Link& link, const QPointF& a, const QPointF& b, unsigned kinds) const {
    if (m_areas.empty() || a == b || !finite(a) || !finite(b)) return 0;
    if (a.x() == b.x()) kinds &= ~unsigned(kAlongLabel);  // a line across a label line does not run along it
    unsigned out = 0;
    each(link, QRectF(a, b).normalized(), kinds, [&](const QRectF&, unsigned kind) { out |= kind; });
    return out;
}

unsigned Rule::breaches(const Link& link, const Route& route) const {
    unsigned out = 0;
    for (const QLineF& segment : route) out |= breaches(link, segment.p1(), segment.p2());
    return out;
}

}  // namespace linkroutes::grid
