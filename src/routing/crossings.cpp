// Lines left crossing others: the search's links routed again, one at a time, while that crosses less; and, once every
// line is laid, lines moved over to where they cross and run along others less: staircases, lines with two bends and
// segments moved to the middles of gaps.
#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "routing/search.h"
#include "routing/ways.h"

namespace linkroutes::grid {

void Search::improve() {
    int retries = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<size_t> crossing;
        for (size_t k = 0; k < m_paths.size(); ++k)
            if (!m_paths[k].empty() && m_grid.crossingsOf(m_paths[k], m_net[k]) > 0) crossing.push_back(k);
        bool better = false;
        for (size_t t = 0; t < crossing.size() && retries < kMostRetries && m_steps < kBudget; ++t) {
            const int k = int(crossing[t]);
            std::vector<int> before = std::move(m_paths[size_t(k)]);
            const int crossings = m_grid.crossingsOf(before, m_net[size_t(k)]);
            if (crossings == 0) {
                m_paths[size_t(k)] = std::move(before);
                continue;
            }
            ++retries;
            m_grid.lay(k, before, false);
            m_paths[size_t(k)] = twoBends(k);
            if (!m_paths[size_t(k)].empty()) m_grid.lay(k, m_paths[size_t(k)], true);
            else search({k}, kRetrySteps);
            std::vector<int>& now = m_paths[size_t(k)];
            if (!now.empty() && m_grid.crossingsOf(now, m_net[size_t(k)]) < crossings) {
                better = true;
                continue;
            }
            if (!now.empty()) m_grid.lay(k, now, false);
            now = std::move(before);
            m_grid.lay(k, now, true);
        }
        if (!better) break;
    }
}

namespace {

// What a line pays for a crossing of another source's line, and per twip it runs along one nearer than kAlongside.
constexpr double kCrossing = kCross;

// The segments of the lines of a routing, by route, each along a column (down) or a row; and, for what a segment
// crosses and runs along, all of them by the row or column they lie on (sorted anew once they change).
class Segments {
public:
    struct Segment {
        bool down;
        double on;
        double from;
        double to;
        int net;
        size_t route = 0;
    };

    explicit Segments(size_t routes) : m_of(routes) {}

    static Segment segment(const QPointF& p, const QPointF& q, int net) {
        const Stretch s = stretchOf(p, q);
        return {s.down, s.on, s.from, s.to, net};
    }
    // Calls f(route) for each line of another source than net that the segment from p to q crosses where neither
    // ends.
    template <class F>
    void crossing(const QPointF& p, const QPointF& q, int net, F f) const {
        if (p != q) eachCrossed(segment(p, q, net), [&](const Segment& b) { f(b.route); });
    }
    // How many lines of other sources than net the segment from p to q crosses where neither ends.
    int crossings(const QPointF& p, const QPointF& q, int net) const {
        return p == q ? 0 : crossed(segment(p, q, net));
    }
    const std::vector<std::vector<Segment>>& of() const { return m_of; }
    const std::vector<Segment>& of(size_t k) const { return m_of[k]; }
    void set(size_t k, const Route& route, int net) {
        m_of[k].clear();
        for (const QLineF& s : route)
            if (s.p1() != s.p2()) {
                m_of[k].push_back(segment(s.p1(), s.p2(), net));
                m_of[k].back().route = k;
            }
        m_sorted = false;
    }
    void set(size_t k, const std::vector<Segment>& segments) {
        m_of[k] = segments;
        m_sorted = false;
    }
    // How near the segment from p to q, of source net, runs along a line of another source, at most kPitch; and how
    // many such lines it crosses where neither ends.
    std::pair<double, int> clearance(const QPointF& p, const QPointF& q, int net) const {
        std::pair<double, int> out(kPitch, 0);
        if (p == q) return out;
        const Segment a = segment(p, q, net);
        out.second = crossed(a);
        along(a, kPitch, [&](const Segment& b) {
            if (std::min(a.to, b.to) > std::max(a.from, b.from)) out.first = std::min(out.first, std::abs(a.on - b.on));
        });
        return out;
    }
    // How far the segment from p to q, of source net, runs along lines of other sources nearer than kNear (they read
    // as one), and what it pays for those it crosses (where neither ends) and runs along nearer than kAlongside.
    std::pair<double, double> weigh(const QPointF& p, const QPointF& q, int net) const {
        std::pair<double, double> out(0, 0);
        if (p == q) return out;
        const Segment a = segment(p, q, net);
        out.second = kCrossing * crossed(a);
        along(a, kAlongside, [&](const Segment& b) {
            const double across = std::abs(a.on - b.on);
            const double length = std::max(0.0, std::min(a.to, b.to) - std::max(a.from, b.from));
            (across < kNear ? out.first : out.second) += length;
        });
        return out;
    }

private:
    void sort() const {
        if (m_sorted) return;
        for (std::vector<Segment>& lines : m_by) lines.clear();
        for (const std::vector<Segment>& route : m_of)
            for (const Segment& s : route) m_by[s.down].push_back(s);
        for (std::vector<Segment>& lines : m_by)
            std::sort(lines.begin(), lines.end(), [](const Segment& a, const Segment& b) { return a.on < b.on; });
        m_sorted = true;
    }
    // The segments of other sources than a's strictly between `from` and `to` across (along columns, down, or rows).
    template <class F>
    void between(bool down, double from, double to, int net, F f) const {
        sort();
        const std::vector<Segment>& lines = m_by[down];
        auto l =
            std::upper_bound(lines.begin(), lines.end(), from, [](double v, const Segment& s) { return v < s.on; });
        for (; l != lines.end() && l->on < to; ++l)
            if (l->net != net) f(*l);
    }
    // The lines of other sources that segment a crosses where neither ends.
    int crossed(const Segment& a) const {
        int out = 0;
        eachCrossed(a, [&](const Segment&) { ++out; });
        return out;
    }
    template <class F>
    void eachCrossed(const Segment& a, F f) const {
        between(!a.down, a.from, a.to, a.net, [&](const Segment& b) {
            if (b.from < a.on && a.on < b.to) f(b);
        });
    }
    // The segments of other sources than a's along it nearer than `within` across.
    template <class F>
    void along(const Segment& a, double within, F f) const {
        between(a.down, a.on - within, a.on + within, a.net, [&](const Segment& b) {
            if (std::abs(a.on - b.on) < within) f(b);
        });
    }

    std::vector<std::vector<Segment>> m_of;
    mutable std::vector<Segment> m_by[2];  // by row (across) and by column (down), sorted by where they lie
    mutable bool m_sorted = false;
};

// What a line runs along lines of other sources as one, what it pays for crossings and for running near them, and
// how long it is: the less, the better, in that order.
using Weight = std::tuple<double, double, double>;

Weight operator+(const Weight& a, const Weight& b) {
    return {std::get<0>(a) + std::get<0>(b), std::get<1>(a) + std::get<1>(b), std::get<2>(a) + std::get<2>(b)};
}

// The lines of a routing moved over, a segment or a line at a time, to where they cross and run along others less.
class Uncrossing {
public:
    Uncrossing(Laid& laid, const Rule& rule, const std::vector<Link>& links, const std::vector<int>& net,
               const QRectF& area, std::vector<Route>& routes)
        : m_laid(laid),
          m_rule(rule),
          m_links(links),
          m_net(net),
          m_area(area),
          m_routes(routes),
          m_segments(routes.size()) {
        for (size_t k = 0; k < routes.size(); ++k) m_segments.set(k, routes[k], net[k]);
    }

    void run() {
        staircases();
        std::vector<QPointF> points;
        for (int round = 0; round < kUncrossRounds; ++round) {
            bool moved = false;
            for (size_t k = 0; k < m_routes.size(); ++k) {
                if (m_routes[k].size() < 3 || !Ways::pointsOf(m_routes[k], points)) continue;
                bool changed = twoBends(k, points);
                for (size_t t = 1; t + 2 < points.size(); ++t) changed = segment(k, points, t) || changed;
                if (changed) {
                    take(k, points);
                    moved = true;
                }
            }
            if (!moved) break;
        }
    }

private:
    // Forward lines from one column to another that all rise, or all fall, take a staircase where they cross or run
    // along lines of other sources as one: each a line with two bends, their columns evenly spread between the two
    // (off the ends of label lines there, at least kAlongside apart, or as far apart as the rows ahead of the labels
    // their rows pass leave them, at least kNear), the line of the highest start nearest the start's
    // column where they rise (farthest where they fall), so that none crosses another. Taken where the lines so cross
    // fewer lines and run along none more as one, and each keeps the rule as well.
    void staircases() {
        std::map<std::tuple<double, double, bool>, std::vector<size_t>> groups;
        std::vector<Span> reaches;  // per line of a group, the columns its rows reach
        std::vector<double> columns;
        for (size_t k = 0; k < m_routes.size(); ++k) {
            const Link& link = m_links[k];
            if (!m_routes[k].empty() && link.start.x() + 2 * kPitch < link.end.x() && link.start.y() != link.end.y() &&
                finite(link.start) && finite(link.end))
                groups[{link.start.x(), link.end.x(), link.end.y() < link.start.y()}].push_back(k);
        }
        std::vector<QPointF> points;
        for (auto& entry : groups) {
            std::vector<size_t>& group = entry.second;
            if (group.size() < 2) continue;
            const double from = std::get<0>(entry.first);
            const double to = std::get<1>(entry.first);
            const bool rise = std::get<2>(entry.first);
            std::sort(group.begin(), group.end(), [&](size_t a, size_t b) {
                return rise ? m_links[a].start.y() < m_links[b].start.y() : m_links[a].start.y() > m_links[b].start.y();
            });
            // What the group's lines cross and run along as one.
            const auto weigh = [&] {
                std::pair<double, int> out(0, 0);
                for (const size_t k : group) {
                    if (!Ways::pointsOf(m_routes[k], points)) return std::pair<double, int>(kFar, 0);
                    out.first += std::get<0>(this->weigh(k, points));
                    out.second += crossings(k, points);
                }
                return out;
            };
            const std::pair<double, int> before = weigh();
            if ((before.first == 0 && before.second == 0) || before.first >= kFar) continue;
            std::vector<Route> kept;
            for (const size_t k : group) kept.push_back(m_routes[k]);
            // Off the ends of the label lines at either column, and each where its rows reach (off the rows ahead of
            // the labels they face): evenly spread where that holds them, else kAlongside apart within their reach.
            const double low = from + kEndClearance;
            const double step = (to - kEndClearance - low) / double(group.size() - 1);
            if (step < kAlongside) continue;
            reaches.clear();
            for (const size_t k : group) {
                const Link& link = m_links[k];
                Span reach{low, to - kEndClearance};
                const auto row = [&](const QPointF& end, bool rightwards) {
                    const QPointF far(rightwards ? reach.high : reach.low, end.y());
                    m_rule.each(link, QRectF(end, far).normalized(), kKept, [&](const QRectF& r, unsigned) {
                        if (rightwards) reach.high = std::min(reach.high, std::max(r.left(), end.x()));
                        else reach.low = std::max(reach.low, std::min(r.right(), end.x()));
                    });
                };
                row(link.start, true);
                row(link.end, false);
                reaches.push_back(reach);
            }
            columns.assign(group.size(), 0);
            const int n = static_cast<int>(group.size());
            if (!placedEvenly(reaches, 0, n, low, step, -kFar, kFar, columns) &&
                !placedEvenly(reaches, 0, n, -kFar, kAlongside, -kFar, kFar, columns)) {
                // Where their reaches are narrower, as far apart as they allow, no nearer than kNear.
                double apart = kNear;
                if (!placedEvenly(reaches, 0, n, -kFar, apart, -kFar, kFar, columns)) continue;
                for (double wider = kAlongside; wider - apart > 1;) {
                    const double pitch = (apart + wider) / 2;
                    (placedEvenly(reaches, 0, n, -kFar, pitch, -kFar, kFar, columns) ? apart : wider) = pitch;
                }
                placedEvenly(reaches, 0, n, -kFar, apart, -kFar, kFar, columns);
            }
            bool keep = true;
            for (size_t g = 0; g < group.size(); ++g) {
                const Link& link = m_links[group[g]];
                const double x = columns[g];
                const Route line{QLineF(link.start, QPointF(x, link.start.y())),
                                 QLineF(QPointF(x, link.start.y()), QPointF(x, link.end.y())),
                                 QLineF(QPointF(x, link.end.y()), link.end)};
                keep = keep && keeps(group[g], line, m_rule.breaches(link, kept[g]));
                m_segments.set(group[g], line, m_net[group[g]]);
                m_routes[group[g]] = line;
            }
            const std::pair<double, int> after = weigh();
            if (keep && after.first <= before.first && after < before) {
                for (size_t g = 0; g < group.size(); ++g) {
                    m_laid.remove(kept[g], m_net[group[g]]);
                    m_laid.add(m_routes[group[g]], m_net[group[g]]);
                }
                continue;
            }
            for (size_t g = 0; g < group.size(); ++g) {
                m_routes[group[g]] = kept[g];
                m_segments.set(group[g], kept[g], m_net[group[g]]);
            }
        }
    }

    // What the line of link k from the points given weighs, from point `from` to point `to`.
    Weight weigh(size_t k, const std::vector<QPointF>& line, size_t from = 0, size_t to = size_t(-1)) const {
        Weight out(0, 0, 0);
        for (size_t s = from; s + 1 < line.size() && s < to; ++s) {
            const auto [near, pays] = m_segments.weigh(line[s], line[s + 1], m_net[k]);
            out = out +
                  Weight(near, pays, std::abs(line[s + 1].x() - line[s].x()) + std::abs(line[s + 1].y() - line[s].y()));
        }
        return out;
    }
    // Whether the line of link k from the points given breaks nothing of the rule that `before` does not, and keeps
    // within the area.
    bool keeps(size_t k, const Route& line, unsigned before) const {
        return (m_rule.breaches(m_links[k], line) & ~before) == 0 && !leaves(m_area, m_links[k], line);
    }
    void take(size_t k, const std::vector<QPointF>& points) {
        m_laid.remove(m_routes[k], m_net[k]);
        m_routes[k] = Ways::routeOf(points);
        m_laid.add(m_routes[k], m_net[k]);
        m_segments.set(k, m_routes[k], m_net[k]);
    }
    // The middles of the gaps, 2 kNear wide or more, between the lines of other sources than link k's along columns
    // (down) or rows from low to high that run along the stretch from a to b.
    std::vector<std::pair<double, double>> gaps(size_t k, bool down, double low, double high, double a, double b) {
        m_beside.assign({low, high});
        for (const std::vector<Segments::Segment>& other : m_segments.of())
            for (const Segments::Segment& s : other)
                if (s.net != m_net[k] && s.down == down && low < s.on && s.on < high && s.from < b && a < s.to)
                    m_beside.push_back(s.on);
        std::sort(m_beside.begin(), m_beside.end());
        std::vector<std::pair<double, double>> out;  // the middle, the gap
        for (size_t l = 0; l + 1 < m_beside.size(); ++l)
            if (m_beside[l + 1] - m_beside[l] >= 2 * kNear)
                out.emplace_back((m_beside[l] + m_beside[l + 1]) / 2, m_beside[l + 1] - m_beside[l]);
        return out;
    }
    static std::vector<QPointF> twoBendsAt(const std::vector<QPointF>& line, double x) {
        return {line.front(), QPointF(x, line.front().y()), QPointF(x, line.back().y()), line.back()};
    }
    // The lines with two bends of link k, forward, down the middles of the gaps between other sources' columns, that
    // weigh less than `than`, the least first.
    std::vector<std::pair<Weight, double>> twoBendsLighter(size_t k, const std::vector<QPointF>& line,
                                                           const Weight& than) {
        const QPointF s = line.front();
        const QPointF e = line.back();
        std::vector<std::pair<Weight, double>> out;
        for (const auto& [x, gap] :
             gaps(k, true, s.x() + kNear, e.x() - kNear, std::min(s.y(), e.y()), std::max(s.y(), e.y()))) {
            const Weight now = weigh(k, twoBendsAt(line, x));
            if (now < than) out.emplace_back(now, x);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static bool forward(const std::vector<QPointF>& line) {
        return line.front().x() + 2 * kNear < line.back().x() && line.front().y() != line.back().y();
    }

    // A forward line with more bends, or one that crosses or runs along others, takes the line with two bends down
    // the middle of a gap between the columns of other sources' lines beside it that weighs less, where it keeps the
    // rule as well. Else, where such a line crosses one other forward line with two bends alone, the two take the
    // lines with two bends that weigh less together (the two would cross either way, the one taken first standing in
    // the other's way: a staircase).
    bool twoBends(size_t k, std::vector<QPointF>& line) {
        if (!forward(line)) return false;
        const Weight before = weigh(k, line);
        if (line.size() == 4 && std::get<0>(before) == 0 && std::get<1>(before) == 0) return false;
        const unsigned breaks = m_rule.breaches(m_links[k], Ways::routeOf(line));
        for (const auto& [weight, x] : twoBendsLighter(k, line, before)) {
            if (!keeps(k, Ways::routeOf(twoBendsAt(line, x)), breaks)) continue;
            line = twoBendsAt(line, x);
            return true;
        }
        if (std::get<1>(before) < kCrossing) return false;
        // Together with the one line the way crosses.
        const QPointF s = line.front();
        const QPointF e = line.back();
        const std::vector<Segments::Segment> kept = m_segments.of(k);
        for (const auto& [x, gap] :
             gaps(k, true, s.x() + kNear, e.x() - kNear, std::min(s.y(), e.y()), std::max(s.y(), e.y()))) {
            const std::vector<QPointF> way = twoBendsAt(line, x);
            const size_t j = crossedAlone(k, way);
            std::vector<QPointF> other;
            if (j == size_t(-1) || !Ways::pointsOf(m_routes[j], other) || other.size() != 4 || !forward(other))
                continue;
            const Weight both = before + weigh(j, other);
            m_segments.set(k, Ways::routeOf(way), m_net[k]);
            const unsigned otherBreaks = m_rule.breaches(m_links[j], m_routes[j]);
            bool taken = false;
            for (const auto& [weight, y] : twoBendsLighter(j, other, Weight(kFar, kFar, kFar))) {
                const std::vector<QPointF> moved = twoBendsAt(other, y);
                const std::vector<Segments::Segment> kj = m_segments.of(j);
                m_segments.set(j, Ways::routeOf(moved), m_net[j]);
                const Weight now = weigh(k, way) + weight;
                m_segments.set(j, kj);
                if (!(now < both)) break;
                if (!keeps(k, Ways::routeOf(way), breaks) || !keeps(j, Ways::routeOf(moved), otherBreaks)) continue;
                take(j, moved);
                line = way;
                taken = true;
                break;
            }
            m_segments.set(k, kept);
            if (taken) return true;
        }
        // Or the two swap their columns, where they cross fewer lines so (lines crossing one another twice stand in
        // the wrong order along a staircase) and each column lies between its line's ends, kNear off them (beyond an
        // end, the line would turn back over its label line); the rounds after move them apart.
        const auto within = [](const std::vector<QPointF>& l, double x) {
            return l.front().x() + kNear <= x && x <= l.back().x() - kNear;
        };
        const size_t j = crossedAlone(k, line);
        std::vector<QPointF> other;
        if (j == size_t(-1) || line.size() != 4 || !Ways::pointsOf(m_routes[j], other) || other.size() != 4 ||
            !forward(other) || !within(line, other[1].x()) || !within(other, line[1].x()))
            return false;
        const int before2 = crossings(k, line) + crossings(j, other);
        const std::vector<QPointF> mine = twoBendsAt(line, other[1].x());
        const std::vector<QPointF> theirs = twoBendsAt(other, line[1].x());
        const std::vector<Segments::Segment> kj = m_segments.of(j);
        m_segments.set(k, Ways::routeOf(mine), m_net[k]);
        m_segments.set(j, Ways::routeOf(theirs), m_net[j]);
        const bool fewer = crossings(k, mine) + crossings(j, theirs) < before2;
        m_segments.set(k, kept);
        m_segments.set(j, kj);
        if (!fewer || !keeps(k, Ways::routeOf(mine), breaks) ||
            !keeps(j, Ways::routeOf(theirs), m_rule.breaches(m_links[j], m_routes[j])))
            return false;
        take(j, theirs);
        line = mine;
        return true;
    }
    // How many lines of other sources the line of link k from the points given crosses.
    int crossings(size_t k, const std::vector<QPointF>& line) const {
        int out = 0;
        for (size_t s = 0; s + 1 < line.size(); ++s) out += m_segments.crossings(line[s], line[s + 1], m_net[k]);
        return out;
    }
    // The one route other than link k's that the line from the points given crosses, or none (-1) where it crosses
    // none or more than one.
    size_t crossedAlone(size_t k, const std::vector<QPointF>& line) const {
        size_t out = size_t(-1);
        bool more = false;
        for (size_t s = 0; s + 1 < line.size() && !more; ++s)
            m_segments.crossing(line[s], line[s + 1], m_net[k], [&](size_t j) {
                more = more || (out != size_t(-1) && out != j);
                out = j;
            });
        return more ? size_t(-1) : out;
    }

    // How near the segment t of a line of link k and those beside it run along lines of other sources (the nearest
    // of the segment, at most kPitch), and how many they cross.
    std::pair<double, int> clearance(size_t k, const std::vector<QPointF>& points, size_t t) const {
        std::pair<double, int> out = m_segments.clearance(points[t], points[t + 1], m_net[k]);
        for (const size_t s : {t - 1, t + 1}) out.second += m_segments.crossings(points[s], points[s + 1], m_net[k]);
        return out;
    }
    // Segment t of the line moves to the middle of a gap between the lines of other sources beside it, between the
    // far ends of the segments before and after it, where it and those beside it weigh less (as long), or, where it
    // runs nearer than kAlongside along another line, where it runs farther from them and it and those beside it
    // run along them as one and cross them no more; and the line keeps the rule as well.
    bool segment(size_t k, std::vector<QPointF>& points, size_t t) {
        QPointF& p = points[t];
        QPointF& q = points[t + 1];
        const Weight before = weigh(k, points, t - 1, t + 2);
        if (std::get<0>(before) == 0 && std::get<1>(before) == 0) return false;
        const auto [clear, crossed] = clearance(k, points, t);
        const Segments::Segment at = Segments::segment(p, q, m_net[k]);
        const bool down = at.down;
        const double on = at.on;
        const Span room = unfolded(points, t, {-kFar, kFar});
        if (!(room.low < room.high) || room.low == -kFar || room.high == kFar) return false;
        const auto put = [&](double to) {
            (down ? p.rx() : p.ry()) = to;
            (down ? q.rx() : q.ry()) = to;
        };
        std::vector<std::tuple<double, double, double, double>> places;  // the weight but the length, less the gap
        for (const auto& [to, gap] : gaps(k, down, room.low, room.high, at.from, at.to)) {
            if (to == on) continue;
            put(to);
            const Weight now = weigh(k, points, t - 1, t + 2);
            if (std::make_pair(std::get<0>(now), std::get<1>(now)) <
                std::make_pair(std::get<0>(before), std::get<1>(before))) {
                places.emplace_back(std::get<0>(now), std::get<1>(now), -gap, to);
                continue;
            }
            if (clear >= kAlongside || std::get<0>(now) > std::get<0>(before)) continue;
            if (const auto [farther, crosses] = clearance(k, points, t); crosses <= crossed && farther > clear + 1)
                places.emplace_back(std::get<0>(now), kFar - farther, -gap, to);
        }
        put(on);
        if (places.empty()) return false;
        std::sort(places.begin(), places.end());
        const auto changed = [&] { return Route{QLineF(points[t - 1], p), QLineF(p, q), QLineF(q, points[t + 2])}; };
        const unsigned breaks = m_rule.breaches(m_links[k], changed());
        for (const auto& place : places) {
            put(std::get<3>(place));
            if (keeps(k, changed(), breaks)) return true;
            put(on);
        }
        return false;
    }

    Laid& m_laid;
    const Rule& m_rule;
    const std::vector<Link>& m_links;
    const std::vector<int>& m_net;
    QRectF m_area;
    std::vector<Route>& m_routes;
    Segments m_segments;
    std::vector<double> m_beside;
};

}  // namespace

void uncross(Laid& laid, const Rule& rule, const std::vector<Link>& links, const std::vector<int>& net,
             const QRectF& area, std::vector<Route>& routes) {
    Uncrossing(laid, rule, links, net, area, routes).run();
}

}  // namespace linkroutes::grid
