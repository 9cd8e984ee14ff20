// A way built to keep the rule: a best-first search over the lines of a corridor, each crossing of a row and a column
// two states (reached along the row or along the column), every area the line keeps off closing the stretches of the
// rows and columns through its inside.
#include "taskeditor/linkroutes_corridor.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace linkroutes::grid {

namespace {

// What a line pays per twip it runs along a line of another source nearer than kNear (they would read as one), and how
// far from one the lanes beside it stand.
constexpr double kAlongOne = 8;
constexpr double kApart = 75;
// How much more than its length and bends the way left from a state counts in the order states are expanded in: the
// search goes first where the end lies, and finds a way with few steps that is near the shortest.
constexpr double kGreed = 1.0;

int lineOf(const std::vector<double>& lines, double v) {
    return static_cast<int>(std::lower_bound(lines.begin(), lines.end(), v) - lines.begin());
}

}  // namespace

void Corridor::Stretches::build(std::vector<std::pair<int, std::pair<double, double>>>& pending, size_t lines) {
    std::sort(pending.begin(), pending.end());
    first.assign(lines + 1, 0);
    at.clear();
    for (size_t p = 0; p < pending.size();) {
        const int line = pending[p].first;
        std::pair<double, double> open = pending[p].second;
        for (++p; p < pending.size() && pending[p].first == line; ++p) {
            const std::pair<double, double>& next = pending[p].second;
            if (next.first < open.second) {
                open.second = std::max(open.second, next.second);
            } else {
                at.push_back(open);
                ++first[size_t(line) + 1];
                open = next;
            }
        }
        at.push_back(open);
        ++first[size_t(line) + 1];
    }
    for (size_t l = 1; l < first.size(); ++l) first[l] += first[l - 1];
}

bool Corridor::Stretches::meets(size_t i, double a, double b) const {
    const auto end = at.begin() + first[i + 1];
    const auto s = std::upper_bound(at.begin() + first[i], end, a,
                                    [](double v, const std::pair<double, double>& s) { return v < s.second; });
    return s != end && s->first < b;
}

double Corridor::Stretches::along(size_t i, double a, double b) const {
    double shared = 0;
    const auto end = at.begin() + first[i + 1];
    auto s = std::upper_bound(at.begin() + first[i], end, a,
                              [](double v, const std::pair<double, double>& s) { return v < s.second; });
    for (; s != end && s->first < b; ++s) shared += std::min(b, s->second) - std::max(a, s->first);
    return shared;
}

// The lines of one axis within the corridor from `from` to `to`: the edges of the areas, the link's ends (s, e) and
// midway between each two, and a lane either side of each line of another source laid along the axis (where the way
// may keep apart from it).
void Corridor::axis(std::vector<double>& lines, double from, double to, double s, double e, bool across,
                    const Laid& laid, int net) {
    m_edges.assign({from, to, s, e});
    for (const Area& a : m_areas) {
        const double low = across ? a.rect.left() : a.rect.top();
        const double high = across ? a.rect.right() : a.rect.bottom();
        if (low > from && low < to) m_edges.push_back(low);
        if (high > from && high < to) m_edges.push_back(high);
    }
    std::sort(m_edges.begin(), m_edges.end());
    m_edges.erase(std::unique(m_edges.begin(), m_edges.end()), m_edges.end());
    lines.clear();
    for (size_t k = 0; k < m_edges.size(); ++k) {
        lines.push_back(m_edges[k]);
        if (k + 1 == m_edges.size()) break;
        lines.push_back((m_edges[k] + m_edges[k + 1]) / 2);
    }
    laid.each(net, [&](bool down, double on, double, double) {
        if (down != across) return;
        for (const double lane : {on - kApart, on + kApart})
            if (lane > from && lane < to) lines.push_back(lane);
    });
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
}

// What the areas close along each line of an axis (rows: along each row; else along each column): the stretch across
// an area's inside of each line strictly inside it, the bands along label lines only along rows.
void Corridor::close(const std::vector<double>& lines, bool rows) {
    m_pending.clear();
    for (const Area& a : m_areas) {
        if (!rows && a.along) continue;
        const double low = rows ? a.rect.top() : a.rect.left();
        const double high = rows ? a.rect.bottom() : a.rect.right();
        const std::pair<double, double> stretch = rows ? std::make_pair(a.rect.left(), a.rect.right())
                                                       : std::make_pair(a.rect.top(), a.rect.bottom());
        const auto first = std::upper_bound(lines.begin(), lines.end(), low);
        const auto last = std::lower_bound(lines.begin(), lines.end(), high);
        for (auto l = first; l < last; ++l) m_pending.emplace_back(static_cast<int>(l - lines.begin()), stretch);
    }
    (rows ? m_closedRows : m_closedColumns).build(m_pending, lines.size());
}

// Where the lines of other sources than net laid run along each line of an axis nearer than kNear.
void Corridor::near(const Laid& laid, int net, const std::vector<double>& lines, bool rows) {
    m_pending.clear();
    for (size_t l = 0; l < lines.size(); ++l)
        laid.each(!rows, lines[l], kNear, net, [&](double from, double to) {
            m_pending.emplace_back(static_cast<int>(l), std::make_pair(from, to));
        });
    (rows ? m_nearRows : m_nearColumns).build(m_pending, lines.size());
}

// Whether the edge from node n in direction d is open.
bool Corridor::open(int n, int d) const {
    const int i = n % m_nx;
    const int j = n / m_nx;
    const int i2 = i + kStep[d][0];
    const int j2 = j + kStep[d][1];
    if (i2 < 0 || i2 >= m_nx || j2 < 0 || j2 >= m_ny) return false;
    if (isHorizontal(d))
        return !m_closedRows.meets(size_t(j), std::min(m_x[size_t(i)], m_x[size_t(i2)]),
                                   std::max(m_x[size_t(i)], m_x[size_t(i2)]));
    return !m_closedColumns.meets(size_t(i), std::min(m_y[size_t(j)], m_y[size_t(j2)]),
                                  std::max(m_y[size_t(j)], m_y[size_t(j2)]));
}

bool Corridor::shut(int n, int to, int most) {
    if (++m_stamp >= (1u << 30)) {
        std::fill(m_mark.begin(), m_mark.end(), 0);
        m_stamp = 1;
    }
    m_flood.assign(1, n);
    m_mark[size_t(2 * n)] = 2 * m_stamp;
    for (size_t f = 0; f < m_flood.size(); ++f) {
        if (m_flood[f] == to || int(m_flood.size()) > most) return false;
        for (int d = 0; d < 4; ++d) {
            if (!open(m_flood[f], d)) continue;
            const int next = m_flood[f] + kStep[d][0] + kStep[d][1] * m_nx;
            if (m_mark[size_t(2 * next)] == 2 * m_stamp) continue;
            m_mark[size_t(2 * next)] = 2 * m_stamp;
            m_flood.push_back(next);
        }
    }
    return true;
}

Route Corridor::find(const Link& link, int net, const Rule& rule, unsigned kinds, const QRectF& bounds,
                     const Laid& laid, int& most) {
    const QPointF s = link.start;
    const QPointF e = link.end;
    if (!finite(s) || !finite(e) || !bounds.contains(s) || !bounds.contains(e) || rule.atMost(bounds) > most) return {};
    m_areas.clear();
    rule.each(link, bounds, kinds, [&](const QRectF& r, unsigned kind) {
        m_areas.push_back({r, kind == kAlongLabel});
    });
    most -= static_cast<int>(m_areas.size());
    axis(m_x, bounds.left(), bounds.right(), s.x(), e.x(), true, laid, net);
    axis(m_y, bounds.top(), bounds.bottom(), s.y(), e.y(), false, laid, net);
    m_nx = static_cast<int>(m_x.size());
    m_ny = static_cast<int>(m_y.size());
    most -= m_nx + m_ny;
    if (double(m_nx) * double(m_ny) > kMostNodes || most <= 0) return {};
    close(m_y, true);
    most -= static_cast<int>(m_pending.size());
    close(m_x, false);
    most -= static_cast<int>(m_pending.size());
    near(laid, net, m_y, true);
    near(laid, net, m_x, false);
    const size_t states = 2 * size_t(m_nx) * size_t(m_ny);
    if (m_cost.size() < states) {
        m_cost.resize(states);
        m_from.resize(states);
        m_mark.resize(states, 0);
    }
    const int start = lineOf(m_y, s.y()) * m_nx + lineOf(m_x, s.x());
    const int goal = lineOf(m_y, e.y()) * m_nx + lineOf(m_x, e.x());
    if (start == goal) return {QLineF(s, e)};
    // A start that no line leaves rightwards, an end no line reaches rightwards: no way; nor from or to a room shut in.
    if (!open(start, Right) || !open(goal, Left)) return {};
    const int flood = std::min(most, 4 * (m_nx + m_ny));
    if (shut(goal - 1, start + 1, flood) || shut(start + 1, goal - 1, flood)) {
        most -= static_cast<int>(m_flood.size());
        return {};
    }
    if (++m_stamp >= (1u << 30)) {
        std::fill(m_mark.begin(), m_mark.end(), 0);
        m_stamp = 1;
    }
    const quint32 reached = 2 * m_stamp;
    const quint32 closed = reached + 1;
    // The length left and the bends a line needs at least to reach the end rightwards from a state.
    const auto estimate = [&](int state) {
        const int n = state / 2;
        const double x = m_x[size_t(n % m_nx)];
        const double y = m_y[size_t(n / m_nx)];
        const int bends = state % 2 ? (x < e.x() ? 1 : 3) : (y == e.y() && x <= e.x() ? 0 : 2);
        return std::abs(x - e.x()) + std::abs(y - e.y()) + kBend * bends;
    };
    m_queue.clear();
    m_cost[size_t(2 * start)] = 0;
    m_from[size_t(2 * start)] = -1;
    m_mark[size_t(2 * start)] = reached;
    m_queue.push({float(kGreed * estimate(2 * start)), 0.0f, 2 * start});
    int found = -1;
    while (!m_queue.empty() && most > 0) {
        const int state = m_queue.pop().state;
        if (m_mark[size_t(state)] == closed) continue;
        m_mark[size_t(state)] = closed;
        --most;
        if (state == 2 * goal) {
            found = state;
            break;
        }
        const int n = state / 2;
        const bool down = state % 2;
        const int i = n % m_nx;
        const int j = n / m_nx;
        for (int d = 0; d < 4; ++d) {
            if (n == start && d != Right) continue;  // a line leaves its start rightwards
            const int i2 = i + kStep[d][0];
            const int j2 = j + kStep[d][1];
            if (i2 < 0 || i2 >= m_nx || j2 < 0 || j2 >= m_ny) continue;
            const int n2 = j2 * m_nx + i2;
            if (n2 == goal && d != Right) continue;  // ... and reaches its end rightwards
            const bool vertical = !isHorizontal(d);
            const double a = vertical ? std::min(m_y[size_t(j)], m_y[size_t(j2)])
                                      : std::min(m_x[size_t(i)], m_x[size_t(i2)]);
            const double b = vertical ? std::max(m_y[size_t(j)], m_y[size_t(j2)])
                                      : std::max(m_x[size_t(i)], m_x[size_t(i2)]);
            if (vertical ? m_closedColumns.meets(size_t(i), a, b) : m_closedRows.meets(size_t(j), a, b)) continue;
            const int next = 2 * n2 + (vertical ? 1 : 0);
            if (m_mark[size_t(next)] == closed) continue;
            double cost = double(m_cost[size_t(state)]) + (b - a) + (vertical != down ? kBend : 0);
            cost += kAlongOne * (vertical ? m_nearColumns.along(size_t(i), a, b) : m_nearRows.along(size_t(j), a, b));
            if (m_mark[size_t(next)] == reached && double(m_cost[size_t(next)]) <= cost) continue;
            m_mark[size_t(next)] = reached;
            m_cost[size_t(next)] = float(cost);
            m_from[size_t(next)] = state;
            m_queue.push({float(cost + kGreed * estimate(next)), float(cost), next});
        }
    }
    if (found < 0) return {};
    std::vector<QPointF> corners;
    for (int state = found; state >= 0; state = m_from[size_t(state)]) {
        const int n = state / 2;
        const QPointF p(m_x[size_t(n % m_nx)], m_y[size_t(n / m_nx)]);
        const size_t c = corners.size();
        const bool straight = c >= 2 && ((corners[c - 2].x() == p.x() && corners[c - 1].x() == p.x()) ||
                                         (corners[c - 2].y() == p.y() && corners[c - 1].y() == p.y()));
        if (straight) corners.back() = p;
        else corners.push_back(p);
    }
    std::reverse(corners.begin(), corners.end());
    Route route;
    for (size_t c = 0; c + 1 < corners.size(); ++c) route.emplace_back(corners[c], corners[c + 1]);
    return route;
}

}  // namespace linkroutes::grid
