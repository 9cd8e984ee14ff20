#pragma once
// Counts the connection lines of different sources that run along one another: parallel segments closer than a
// lane's width (150 twips, ten pixels) that overlap; closer than kNear (40 twips) they read as one wire. Links that
// leave one start or reach one end are of one source; its lines drawn side by side read as one line drawn thick.
// Shared by the benchmarks and the task editor tests.
#include <QLineF>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "routing/router.h"

namespace linepairs {

constexpr double kLane = 150;
constexpr double kNear = 40;
constexpr double kExactly = 0.5;  // on one lane
// Lines that draw on one pixel: closer than two pixels across (30 twips) for more than three pixels (45 twips) along.
constexpr double kApart = 30;
constexpr double kAlong = 45;

struct Alongside {
    int pairs = 0;           // pairs of lines (links) of different sources with segments along one another
    int sourcePairs = 0;     // pairs of sources with lines along one another
    int segments = 0;        // pairs of such segments
    double longest = 0;      // the longest stretch two such segments share
    QLineF longestAt;        // ... where it lies
    int mostOnOne = 0;       // the most lines of different sources on one row or column (exactly)
    double mostOnOneAt = 0;  // ... which
};

// Per link, the least link of its source.
inline std::vector<size_t> sources(const std::vector<linkroutes::Link>& links) {
    std::vector<size_t> root(links.size());
    std::iota(root.begin(), root.end(), size_t(0));
    const auto find = [&](size_t k) {
        while (root[k] != k) k = root[k] = root[root[k]];
        return k;
    };
    std::vector<size_t> order(links.size());
    std::iota(order.begin(), order.end(), size_t(0));
    for (const bool byStart : {true, false}) {
        const auto at = [&](size_t k) {
            const QPointF p = byStart ? links[k].start : links[k].end;
            return std::make_pair(p.x(), p.y());
        };
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return at(a) < at(b); });
        for (size_t i = 1; i < order.size(); ++i)
            if (at(order[i]) == at(order[i - 1])) {
                const size_t a = find(order[i]);
                const size_t b = find(order[i - 1]);
                root[std::max(a, b)] = std::min(a, b);
            }
    }
    for (size_t k = 0; k < root.size(); ++k) root[k] = find(k);
    return root;
}

// A segment of a line: the row or column it runs along (down: a column), from where to where, the least link of its
// source and its link.
struct Segment {
    bool down;
    double on;
    double from;
    double to;
    size_t source;
    size_t link;
};

// The segments of the lines of the links, but those of no length.
inline std::vector<Segment> segmentsOf(const std::vector<linkroutes::Link>& links,
                                       const std::vector<linkroutes::Route>& routes) {
    const std::vector<size_t> source = sources(links);
    std::vector<Segment> segments;
    for (size_t k = 0; k < routes.size() && k < links.size(); ++k)
        for (const QLineF& s : routes[k]) {
            if (s.p1() == s.p2()) continue;
            const bool down = s.x1() == s.x2();
            const double a = down ? s.y1() : s.x1();
            const double b = down ? s.y2() : s.x2();
            segments.push_back({down, down ? s.x1() : s.y1(), std::min(a, b), std::max(a, b), source[k], k});
        }
    return segments;
}

// The lines of different sources running along one another, closer than `closer` across for more than `longer`.
inline Alongside alongside(const std::vector<linkroutes::Link>& links, const std::vector<linkroutes::Route>& routes,
                           double closer = kLane, double longer = 0) {
    std::vector<Segment> segments = segmentsOf(links, routes);
    std::sort(segments.begin(), segments.end(), [](const Segment& a, const Segment& b) {
        return std::make_pair(a.down, a.on) < std::make_pair(b.down, b.on);
    });
    Alongside out;
    std::set<std::pair<size_t, size_t>> pairs;
    std::set<std::pair<size_t, size_t>> sourcePairs;
    for (size_t i = 0; i < segments.size(); ++i) {
        const Segment& a = segments[i];
        for (size_t j = i + 1; j < segments.size(); ++j) {
            const Segment& b = segments[j];
            if (b.down != a.down || b.on - a.on >= closer) break;
            if (b.source == a.source) continue;
            const double shared = std::min(a.to, b.to) - std::max(a.from, b.from);
            if (shared <= longer) continue;
            ++out.segments;
            pairs.emplace(std::min(a.link, b.link), std::max(a.link, b.link));
            sourcePairs.emplace(std::min(a.source, b.source), std::max(a.source, b.source));
            if (shared > out.longest) {
                out.longest = shared;
                const double from = std::max(a.from, b.from);
                out.longestAt = a.down ? QLineF(a.on, from, a.on, from + shared)
                                       : QLineF(from, a.on, from + shared, a.on);
            }
        }
    }
    out.pairs = int(pairs.size());
    out.sourcePairs = int(sourcePairs.size());
    // Per row or column, the most sources whose segments overlap at one point of it.
    for (size_t i = 0; i < segments.size();) {
        size_t j = i;
        std::vector<std::pair<double, int>> events;  // where a segment starts (+1) or ends (-1), by its number
        while (j < segments.size() && segments[j].down == segments[i].down && segments[j].on == segments[i].on) {
            events.emplace_back(segments[j].from, int(j - i) + 1);
            events.emplace_back(segments[j].to, -int(j - i) - 1);
            ++j;
        }
        std::sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
            return a.first < b.first || (a.first == b.first && a.second < b.second);  // ends before starts
        });
        std::map<size_t, int> bySource;
        for (const auto& [at, e] : events) {
            const size_t src = segments[i + size_t(std::abs(e) - 1)].source;
            if (e > 0) ++bySource[src];
            else if (--bySource[src] == 0) bySource.erase(src);
            if (int(bySource.size()) > out.mostOnOne) {
                out.mostOnOne = int(bySource.size());
                out.mostOnOneAt = segments[i].on;
            }
        }
        i = j;
    }
    return out;
}

// Segments of one source's lines (of one line, or of two links of one source) that run along one another closer than
// `closer` across for more than `longer`, neither on the other's row or column nor on its row or column of pixels (a
// coordinate drawn at the nearest pixel, 15 twips a pixel): drawn apart but nearer than lines of different sources
// keep, they read as one line drawn thick. The pairs of such segments, and the longest stretch two of them share.
struct Branches {
    int segments = 0;
    double longest = 0;
    QLineF longestAt;  // from where it begins on the one to where it ends on the other
    size_t linkA = 0;  // ... and the links of the two segments
    size_t linkB = 0;
};
inline Branches branchesAlong(const std::vector<linkroutes::Link>& links, const std::vector<linkroutes::Route>& routes,
                              double closer = kApart, double longer = kAlong) {
    std::vector<Segment> segments = segmentsOf(links, routes);
    std::sort(segments.begin(), segments.end(), [](const Segment& a, const Segment& b) {
        return std::make_tuple(a.source, a.down, a.on) < std::make_tuple(b.source, b.down, b.on);
    });
    const auto pixel = [](double t) { return std::floor(t / 15 + 0.5); };
    Branches out;
    for (size_t i = 0; i < segments.size(); ++i) {
        const Segment& a = segments[i];
        for (size_t j = i + 1; j < segments.size(); ++j) {
            const Segment& b = segments[j];
            if (b.source != a.source || b.down != a.down || b.on - a.on >= closer) break;
            if (pixel(a.on) == pixel(b.on)) continue;
            const double shared = std::min(a.to, b.to) - std::max(a.from, b.from);
            if (shared <= longer) continue;
            ++out.segments;
            if (shared > out.longest) {
                out.longest = shared;
                const double from = std::max(a.from, b.from);
                out.longestAt = a.down ? QLineF(a.on, from, b.on, from + shared)
                                       : QLineF(from, a.on, from + shared, b.on);
                out.linkA = a.link;
                out.linkB = b.link;
            }
        }
    }
    return out;
}

// The crossings of lines of different sources: a row segment and a column segment that cross where neither ends.
inline int crossings(const std::vector<linkroutes::Link>& links, const std::vector<linkroutes::Route>& routes) {
    const std::vector<size_t> source = sources(links);
    std::vector<std::pair<QLineF, size_t>> rows;
    std::vector<std::pair<QLineF, size_t>> columns;
    for (size_t k = 0; k < routes.size() && k < links.size(); ++k)
        for (const QLineF& s : routes[k]) {
            if (s.p1() == s.p2()) continue;
            (s.x1() == s.x2() ? columns : rows).emplace_back(s, source[k]);
        }
    int out = 0;
    for (const auto& [r, a] : rows)
        for (const auto& [c, b] : columns) {
            if (a == b) continue;
            const double x = c.x1();
            const double y = r.y1();
            if (std::min(r.x1(), r.x2()) < x && x < std::max(r.x1(), r.x2()) && std::min(c.y1(), c.y2()) < y &&
                y < std::max(c.y1(), c.y2()))
                ++out;
        }
    return out;
}

}  // namespace linepairs
