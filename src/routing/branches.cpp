// The branches of one source that run along one another a few pixels apart, once every line is laid: moved onto one
// line, or apart, or off one another sooner.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/twips.h"
#include "routing/ways.h"

namespace linkroutes::grid {

namespace {

// A segment of a line: the row or column it runs along, its source, its link and its place in the link's line.
struct Branch {
    int net;
    bool down;
    double on;
    double from;
    double to;
    size_t k;
    size_t t;
};

// How near lines of other sources run along one another: nearer than a third of a pixel, a pixel, kApart, kNear and
// kAlongside.
constexpr std::array<double, 5> kReaches = {5, twips::kPerPixel, kApart, kNear, kAlongside};
// A line moved onto a line of its source runs along what that one runs along: of the reaches, those within which it
// must run along no more lines of other sources (nearer than kNear and kAlongside it may).
constexpr size_t kJoinedReaches = 3;

// How many lines of other sources laid segments run along nearer than each reach (at all, and farther than
// kApartAlong), and, where counted, how many they cross.
struct Nearness {
    std::array<int, 2 * kReaches.size()> along{};
    int crossed = 0;

    void add(const Laid& laid, const QPointF& p, const QPointF& q, int net, bool crossings) {
        if (p == q) return;
        const Stretch s = stretchOf(p, q);
        laid.each(s.down, s.on, kReaches.back(), net, [&](double at, double from, double to) {
            const double overlap = std::min(s.to, to) - std::max(s.from, from);
            if (overlap <= 0) return;
            const size_t reach =
                size_t(std::upper_bound(kReaches.begin(), kReaches.end(), std::abs(at - s.on)) - kReaches.begin());
            if (reach == kReaches.size()) return;
            ++along[reach];
            if (overlap > kApartAlong) ++along[kReaches.size() + reach];
        });
        if (crossings)
            laid.each(!s.down, (s.from + s.to) / 2, (s.to - s.from) / 2, net, [&](double, double from, double to) {
                if (from < s.on && s.on < to) ++crossed;
            });
    }
    // Whether they run along as many at most nearer than each of the first `reaches`, and cross as many at most.
    bool noWorseThan(const Nearness& other, size_t reaches) const {
        for (const size_t first : {size_t(0), kReaches.size()})
            for (size_t n = first, mine = 0, theirs = 0; n < first + reaches; ++n) {
                mine += size_t(along[n]);
                theirs += size_t(other.along[n]);
                if (mine > theirs) return false;
            }
        return crossed <= other.crossed;
    }
};

// A segment of a line moved across: the line's link, the segment, where to, and how many reaches of kReaches the line
// must run along no more lines of other sources within.
struct Move {
    size_t k;
    size_t t;
    double to;
    size_t reaches;
};

// Moves a segment of a line, neither its first nor its last, where the line then neither folds (each segment beside it
// keeps its way) nor turns nearer than kNear where it did not, runs no more along lines of other sources (nor, where
// `crossings`, crosses more of them), breaks nothing more of the rule and keeps within the area. Laid follows the line.
bool moved(Laid& laid, const Rule& rule, const Link& link, const QRectF& area, int net, Route& route, const Move& m,
           bool crossings, std::vector<QPointF>& points) {
    const size_t t = m.t;
    const double to = m.to;
    if (t == 0 || t + 1 >= route.size() || !Ways::pointsOf(route, points)) return false;
    const QPointF p = points[t];
    const QPointF q = points[t + 1];
    const bool down = p.x() == q.x();
    const auto across = [down](const QPointF& v) { return down ? v.x() : v.y(); };
    const double on = across(p);
    if (to == on) return false;
    for (const auto& [far, near] : {std::pair(points[t - 1], p), std::pair(points[t + 2], q)}) {
        if ((down ? far.y() != near.y() : far.x() != near.x())) return false;
        const double before = across(far) - on;
        const double after = across(far) - to;
        if (before * after <= 0 || std::abs(after) < std::min(std::abs(before), kNear)) return false;
    }
    const auto at = [&](const QPointF& v) { return down ? QPointF(to, v.y()) : QPointF(v.x(), to); };
    Nearness before;
    Nearness after;
    for (size_t s = t - 1; s <= t + 1; ++s) before.add(laid, points[s], points[s + 1], net, crossings);
    after.add(laid, points[t - 1], at(p), net, crossings);
    after.add(laid, at(p), at(q), net, crossings);
    after.add(laid, at(q), points[t + 2], net, crossings);
    if (!after.noWorseThan(before, m.reaches)) return false;
    std::optional<unsigned> broke;
    if (!movedIfKept(rule, link, area, points, t, to, broke)) return false;
    laid.remove(route, net);
    route = Ways::routeOf(points);
    laid.add(route, net);
    return true;
}

// The moves of the segments beside branch x of a line that leave it running along branch y kNear at most: its end
// where y's ends, moved back to kNear past where y begins, or on to kNear short of where y ends.
void shortened(const Route& route, const Branch& x, const Branch& y, std::vector<Move>& moves) {
    const QLineF& s = route[x.t];
    const bool forward = (x.down ? s.y1() < s.y2() : s.x1() < s.x2());
    const qsizetype t = qsizetype(x.t);
    const qsizetype before = forward ? t - 1 : t + 1;  // the segment at its low end
    const qsizetype after = forward ? t + 1 : t - 1;
    const auto middle = [&](qsizetype n) { return n >= 1 && n + 1 < qsizetype(route.size()); };
    const double from = std::max(x.from, y.from);
    const double to = std::min(x.to, y.to);
    if (middle(before) && to - kNear > x.from) moves.push_back({x.k, size_t(before), to - kNear, kReaches.size()});
    if (middle(after) && from + kNear < x.to) moves.push_back({x.k, size_t(after), from + kNear, kReaches.size()});
}

}  // namespace

void joinBranches(Laid& laid, const Rule& rule, const std::vector<Link>& links, const std::vector<int>& net,
                  const QRectF& area, std::vector<Route>& routes) {
    const auto pixel = [](double v) { return std::floor(v / twips::kPerPixel + 0.5); };
    // A routing of many links seeks no fewer crossings.
    const bool crossings = links.size() <= kMostSearched;
    // The segments longer than kApartAlong of the lines given, by source, then by row or column.
    std::vector<Branch> all;
    const auto add = [&](size_t k, std::vector<Branch>& to) {
        for (size_t t = 0; t < routes[k].size(); ++t) {
            const QLineF& s = routes[k][t];
            if (s.p1() == s.p2() || !finite(s.p1()) || !finite(s.p2())) continue;
            const Stretch st = stretchOf(s.p1(), s.p2());
            if (st.to - st.from > kApartAlong) to.push_back({net[k], st.down, st.on, st.from, st.to, k, t});
        }
    };
    const auto sorted = [](std::vector<Branch>& v) {
        std::sort(v.begin(), v.end(), [](const Branch& a, const Branch& b) {
            return std::tie(a.net, a.down, a.on, a.k, a.t) < std::tie(b.net, b.down, b.on, b.k, b.t);
        });
    };
    for (size_t k = 0; k < routes.size(); ++k) add(k, all);
    sorted(all);
    std::vector<Branch> source;
    std::vector<size_t> lines;
    std::vector<double> held;  // per segment, how much of its source's lines runs along its row or column
    std::vector<char> changed(routes.size(), 0);
    std::vector<QPointF> points;
    std::vector<Move> moves;
    for (size_t begin = 0; begin < all.size();) {
        size_t end = begin;
        while (end < all.size() && all[end].net == all[begin].net) ++end;
        source.assign(all.begin() + std::ptrdiff_t(begin), all.begin() + std::ptrdiff_t(end));
        begin = end;
        lines.clear();
        for (const Branch& b : source) lines.push_back(b.k);
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        for (int round = 0; round < kJoinRounds; ++round) {
            if (round > 0) {
                // The source's segments as its lines now run.
                source.clear();
                for (const size_t k : lines) add(k, source);
                sorted(source);
            }
            held.assign(source.size(), 0);
            for (size_t i = 0; i < source.size();) {
                size_t j = i;
                double sum = 0;
                for (; j < source.size() && source[j].down == source[i].down && source[j].on == source[i].on; ++j)
                    sum += source[j].to - source[j].from;
                std::fill(held.begin() + std::ptrdiff_t(i), held.begin() + std::ptrdiff_t(j), sum);
                i = j;
            }
            for (const size_t k : lines) changed[k] = 0;
            bool any = false;
            for (size_t i = 0; i < source.size(); ++i)
                for (size_t j = i + 1;
                     j < source.size() && source[j].down == source[i].down && source[j].on - source[i].on < kAlongside;
                     ++j) {
                    const Branch& a = source[i];
                    const Branch& b = source[j];
                    if (a.on == b.on || a.k == b.k || changed[a.k] || changed[b.k] ||
                        std::min(a.to, b.to) - std::max(a.from, b.from) <= kApartAlong)
                        continue;
                    // The one whose row or column holds less of the source's lines onto the other's; else, nearer
                    // than kNear on rows or columns of pixels of their own, kNear apart, or kApart where they run
                    // nearer; else one turns off its row or column kNear past where the other begins, or kNear short
                    // of where it ends.
                    const Branch& first = held[i] <= held[j] ? a : b;
                    const Branch& second = held[i] <= held[j] ? b : a;
                    moves.clear();
                    moves.push_back({first.k, first.t, second.on, kJoinedReaches});
                    moves.push_back({second.k, second.t, first.on, kJoinedReaches});
                    if (b.on - a.on < kNear && pixel(a.on) != pixel(b.on)) {
                        for (const double by : {kNear, kApart})
                            if (by == kNear || b.on - a.on < kApart)
                                for (const auto& [mover, off] :
                                     {std::pair(&first, &second), std::pair(&second, &first)})
                                    moves.push_back({mover->k, mover->t, off->on + (mover->on < off->on ? -by : by),
                                                     kReaches.size()});
                        for (const auto& [mover, off] : {std::pair(&first, &second), std::pair(&second, &first)})
                            shortened(routes[mover->k], *mover, *off, moves);
                    }
                    for (const Move& m : moves) {
                        if (!moved(laid, rule, links[m.k], area, net[m.k], routes[m.k], m, crossings, points)) continue;
                        changed[m.k] = 1;
                        any = true;
                        break;
                    }
                }
            if (!any) break;
        }
    }
}

}  // namespace linkroutes::grid
