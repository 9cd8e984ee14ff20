// Lines left crossing others: the search's links routed again, one at a time, while that crosses less; and, once every
// line is laid, segments moved over to where their lines cross fewer others.
#include <algorithm>
#include <tuple>
#include <utility>

#include "taskeditor/linkroutes_search.h"
#include "taskeditor/linkroutes_ways.h"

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

// The segments of the lines of a routing, by route, each along a column (down) or a row.
struct Segments {
    struct Segment {
        bool down;
        double on;
        double from;
        double to;
        int net;
    };
    std::vector<std::vector<Segment>> of;

    static Segment segment(const QPointF& p, const QPointF& q, int net) {
        const bool down = p.x() == q.x();
        return {down, down ? p.x() : p.y(), down ? std::min(p.y(), q.y()) : std::min(p.x(), q.x()),
                down ? std::max(p.y(), q.y()) : std::max(p.x(), q.x()), net};
    }
    void set(size_t k, const Route& route, int net) {
        of[k].clear();
        for (const QLineF& s : route)
            if (s.p1() != s.p2()) of[k].push_back(segment(s.p1(), s.p2(), net));
    }
    // How far the segment from p to q, of source net, runs along lines of other sources nearer than kNear (they read
    // as one), and what it pays for those it crosses (where neither ends) and runs along nearer than kAlongside.
    std::pair<double, double> weigh(const QPointF& p, const QPointF& q, int net) const {
        std::pair<double, double> out(0, 0);
        if (p == q) return out;
        const Segment a = segment(p, q, net);
        for (const std::vector<Segment>& route : of)
            for (const Segment& b : route) {
                if (b.net == net) break;  // a route is of one source
                if (b.down != a.down) {
                    if (a.from < b.on && b.on < a.to && b.from < a.on && a.on < b.to) out.second += kCrossing;
                    continue;
                }
                const double across = std::abs(a.on - b.on);
                if (across >= kAlongside) continue;
                const double along = std::max(0.0, std::min(a.to, b.to) - std::max(a.from, b.from));
                (across < kNear ? out.first : out.second) += along;
            }
        return out;
    }
};

}  // namespace

void uncross(Laid& laid, const Rule& rule, const std::vector<Link>& links, const std::vector<int>& net,
             const QRectF& area, std::vector<Route>& routes) {
    Segments segments;
    segments.of.resize(routes.size());
    for (size_t k = 0; k < routes.size(); ++k) segments.set(k, routes[k], net[k]);
    std::vector<QPointF> points;
    std::vector<double> beside;
    std::vector<std::tuple<std::pair<double, double>, double, double>>
        places;  // what the line pays, less the gap, where
    for (int round = 0; round < kUncrossRounds; ++round) {
        bool moved = false;
        for (size_t k = 0; k < routes.size(); ++k) {
            Route& route = routes[k];
            if (route.size() < 3 || !Ways::pointsOf(route, points)) continue;
            const int n = net[k];
            // What the segment from point t to t + 1 and those beside it run along as one, then what they pay.
            const auto weigh = [&](size_t t) {
                std::pair<double, double> out(0, 0);
                for (size_t s = t - 1; s <= t + 1; ++s) {
                    const auto [near, pays] = segments.weigh(points[s], points[s + 1], n);
                    out.first += near;
                    out.second += pays;
                }
                return out;
            };
            bool changed = false;
            for (size_t t = 1; t + 2 < points.size(); ++t) {
                QPointF& p = points[t];
                QPointF& q = points[t + 1];
                const std::pair<double, double> pays = weigh(t);
                if (pays.first == 0 && pays.second == 0) continue;
                const bool down = p.x() == q.x();
                const double on = down ? p.x() : p.y();
                const double a = down ? std::min(p.y(), q.y()) : std::min(p.x(), q.x());
                const double b = down ? std::max(p.y(), q.y()) : std::max(p.x(), q.x());
                // It keeps on its side of the far ends of the segments before and after it (else they would fold
                // back).
                double low = -kFar;
                double high = kFar;
                for (const QPointF& end : {points[t - 1], points[t + 2]}) {
                    const double v = down ? end.x() : end.y();
                    if (v < on) low = std::max(low, v + kNear);
                    else high = std::min(high, v - kNear);
                }
                if (!(low < high) || low == -kFar || high == kFar) continue;
                beside.assign({low, high});
                for (const std::vector<Segments::Segment>& other : segments.of)
                    for (const Segments::Segment& s : other)
                        if (s.net != n && s.down == down && low < s.on && s.on < high && s.from < b && a < s.to)
                            beside.push_back(s.on);
                std::sort(beside.begin(), beside.end());
                const auto put = [&](double to) {
                    (down ? p.rx() : p.ry()) = to;
                    (down ? q.rx() : q.ry()) = to;
                };
                places.clear();
                for (size_t l = 0; l + 1 < beside.size(); ++l) {
                    const double gap = beside[l + 1] - beside[l];
                    const double to = (beside[l] + beside[l + 1]) / 2;
                    if (gap < 2 * kNear || to == on) continue;
                    put(to);
                    const std::pair<double, double> now = weigh(t);
                    if (now < pays) places.emplace_back(now, -gap, to);
                }
                put(on);
                if (places.empty()) continue;
                std::sort(places.begin(), places.end());
                const auto changedBy = [&] {
                    return Route{QLineF(points[t - 1], p), QLineF(p, q), QLineF(q, points[t + 2])};
                };
                const unsigned breaks = rule.breaches(links[k], changedBy());
                for (const auto& place : places) {
                    put(std::get<2>(place));
                    const Route now = changedBy();
                    if ((rule.breaches(links[k], now) & ~breaks) == 0 && !leaves(area, links[k], now)) {
                        changed = true;
                        break;
                    }
                    put(on);
                }
            }
            if (!changed) continue;
            laid.remove(route, n);
            route = Ways::routeOf(points);
            laid.add(route, n);
            segments.set(k, route, n);
            moved = true;
        }
        if (!moved) break;
    }
}

}  // namespace linkroutes::grid
