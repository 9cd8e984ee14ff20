// The ways of the links no search found a way for: the lanes lines took before there was a search, each moved over to
// the nearest that keeps off what the rule keeps lines off and, where room allows, off other lines, blocks and boxes (a
// forward line where none keeps off other lines: the lane they run along the least); a line no lanes keep clear for
// takes a way searched for that keeps the rule (routing/ways.h).
#include "routing/fallback.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace linkroutes::grid {

namespace {

// Up to kShifts lanes each way from the lane of the span nearest first, 50 apart (a span without any: none), nearest
// first: each next() the next of them, while there is one. A first that has moved beyond the span the way lanes move
// on from one line to the next (wraps: down -1, up 1) comes round from its other end.
class Shifts {
public:
    Shifts(double first, const Span& span, int wraps = 0) : m_span(span) {
        if (!(span.low <= span.high)) {
            m_up = m_down = kShifts + 1;
            return;
        }
        // The lane of the span nearest first, or as far in from its other end as first lies beyond it.
        double from = std::clamp(first, span.low, span.high);
        const double width = span.high - span.low + 50;
        if (std::isfinite(width) && ((wraps < 0 && first < span.low) || (wraps > 0 && first > span.high))) {
            const double beyond = std::fmod(std::abs(first - from), width);
            from = wraps < 0 ? span.high - beyond : span.low + beyond;
        }
        // The lane 50 apart from first on nearest that, within the span; none when the span holds none.
        m_base = first + 50 * std::round((from - first) / 50);
        if (m_base < span.low) m_base += 50;
        else if (m_base > span.high) m_base -= 50;
        if (!span.holds(m_base)) m_up = m_down = kShifts + 1;
    }
    bool next(double& lane) {
        while (m_up <= kShifts || m_down <= kShifts) {
            const bool upward = m_up <= kShifts && (m_down > kShifts || m_up < m_down);
            const int t = upward ? m_up++ : -m_down++;
            lane = m_base + 50 * t;
            if (m_span.holds(lane)) return true;
            (upward ? m_up : m_down) = kShifts + 1;
        }
        return false;
    }

private:
    Span m_span;
    double m_base = 0;
    int m_up = 0;
    int m_down = 1;
};

}  // namespace

Fallback::Fallback(const std::vector<Link>& links, const std::vector<int>& nets, const Scene& scene, const Rule& rule,
                   const Laid& laid, Ways::Arrays& ways, int count)
    : m_links(links),
      m_net(nets),
      m_area(scene.area),
      m_outer(scene.outer),
      m_rule(rule),
      m_laid(laid),
      m_waysArrays(ways),
      m_boxes(scene.boxes),
      m_shiftBudget(std::min(kShiftChecks, kLeastShiftChecks + kShiftChecksEach * count)),
      m_fallbacksLeft(count) {}

Route Fallback::take(int k) {
    const Link& link = m_links[size_t(k)];
    const QPointF s = link.start;
    const QPointF e = link.end;
    const bool forward = s.x() < e.x();
    const double middle = (s.y() + e.y()) / 2;
    Corners corners;
    corners.add(s);
    // A forward line around what is in its way takes lanes near its ends, a lane farther off than the line
    // before, round a stretch kShifts lanes wide.
    const double off = forward ? std::fmod(m_laneA, 50 * kShifts) : 0;
    const Lane lane{(s.x() + e.x()) / 2 - m_laneA, forward ? s.x() + 50 + off : s.x() + m_laneA,
                    forward ? e.x() - 100 - off : e.x() - m_laneC, m_laneB + middle};
    m_laneA += 50;
    if (!forward) {
        m_laneB += 50;
        m_laneC += 50;
    }
    bool found = false;
    if (finite(s) && finite(e)) {
        // The rows of its ends; then lanes that keep off the lines of other sources, first off boxes too (within
        // half its even share of the spans left), then lanes that keep off boxes (within half its even share of
        // what is left then), then any (within its even share of what is left then). Lanes that keep off the lines
        // and boxes but start or end nearer than a lane beyond another line's end or corner, along its column or
        // row, give way to lanes that keep off that too, where there are any (within an eighth of its share more).
        if (m_spans.empty()) m_spans.resize(kSpansKept);
        if (++m_spansStamp == 0) {
            for (Spans& spans : m_spans) spans.stamp = 0;
            m_spansStamp = 1;
        }
        m_checksLeft = std::min(m_shiftChecks + 2, m_shiftBudget);
        acrossFrom(k, s.x(), s.y(), Pass{false, false});
        acrossFrom(k, e.x(), e.y(), Pass{false, false});
        m_boxes.lineOf(link);
        const int first = m_shiftChecks;
        const auto take = [&](const Pass& pass) {
            const Span from = narrowed(k, false, s.x(), s.y(), pass);
            const Span to = narrowed(k, false, e.x(), e.y(), pass);
            return (forward && straight(k, lane.across, from, to, pass, corners)) ||
                   around(k, lane, from, to, pass, corners);
        };
        if (first < m_shiftBudget)
            for (const Pass pass : {Pass{true, true}, Pass{true, false}, Pass{false, true}, Pass{false, false}}) {
                const int since = pass.apart ? first : m_shiftChecks;
                const int share = (m_shiftBudget - since) / std::max(m_fallbacksLeft, 1);
                m_checksLeft = since + (pass.apart || pass.boxed ? share / 2 : share);
                found = take(pass);
                if (found && pass.apart && pass.boxed && goesOn(k, corners.route())) {
                    const Corners taken = corners;
                    corners = Corners();
                    corners.add(s);
                    m_checksLeft = m_shiftChecks + share / 8;
                    if (!take(Pass{true, true, true})) corners = taken;
                }
                if (found) break;
            }
    }
    if (!found) {
        if (forward) {
            corners.add({lane.across, s.y()});
            corners.add({lane.across, e.y()});
        } else {
            corners.add({lane.right, s.y()});
            corners.add({lane.right, lane.row});
            corners.add({lane.left, lane.row});
            corners.add({lane.left, e.y()});
        }
    }
    corners.add(e);
    Route route = keepingTheRule(k, corners.route());
    if (m_ways) m_ways->taken(route);
    --m_fallbacksLeft;
    return route;
}

Route Fallback::keepingTheRule(int k, Route lanes) {
    const Link& link = m_links[size_t(k)];
    if (leaves(m_area, link, lanes) || turnsBack(lanes) || (m_rule.breaches(link, lanes) & kKept)) {
        if (!m_ways) m_ways.emplace(m_waysArrays, m_rule, m_links, m_area, m_outer, m_laid);
        Route way = m_ways->find(k, m_net[size_t(k)]);
        if (!way.empty()) lanes = std::move(way);
        return lanes;
    }
    std::vector<QPointF> points;
    if (lanes.size() < 3 || !Ways::pointsOf(lanes, points)) return lanes;
    apart(m_laid, m_rule, link, m_area, m_net[size_t(k)], points);
    return Ways::routeOf(points);
}

bool Fallback::goesOn(int k, const Route& route) const {
    for (const QLineF& segment : route) {
        const Stretch s = stretchOf(segment.p1(), segment.p2());
        if (m_laid.along(s.down, s.on, s.from, s.to, m_net[size_t(k)], kPitch)) return true;
    }
    return false;
}

Span Fallback::spanFrom(int k, bool down, double x, double y, const Pass& pass, double needs) {
    const double at = down ? y : x;
    if (m_shiftChecks >= m_checksLeft) return {at, at};
    ++m_shiftChecks;
    const Span& labels = spansAt(k, down, x, y).labels;
    return labels.holds(needs) ? narrowed(k, down, x, y, pass) : labels;
}

Fallback::Spans& Fallback::spansAt(int k, bool down, double x, double y) {
    const auto make = [&](Spans& s) -> Spans& {
        const Link& link = m_links[size_t(k)];
        s = Spans{};
        s.x = x;
        s.y = y;
        s.down = down;
        s.stamp = m_spansStamp;
        s.labels = m_rule.reach(link, down, down ? x : y, down ? y : x, kKept);
        if (down) within(s.labels, y, m_area.top(), m_area.bottom(), link.start.y(), link.end.y());
        else within(s.labels, x, m_area.left(), m_area.right(), link.start.x(), link.end.x());
        return s;
    };
    quint64 bits[2];
    std::memcpy(&bits[0], &x, sizeof x);
    std::memcpy(&bits[1], &y, sizeof y);
    const quint64 h = (bits[0] * 0x9E3779B97F4A7C15ull) ^ (bits[1] * 0xC2B2AE3D27D4EB4Full) ^ (down ? 1 : 0);
    for (size_t probe = 0; probe < 8; ++probe) {
        Spans& s = m_spans[(size_t(h >> 40) + probe) & (kSpansKept - 1)];
        if (s.stamp != m_spansStamp) return make(s);
        if (s.x == x && s.y == y && s.down == down) return s;
    }
    return make(m_spare);
}

Span Fallback::narrowed(int k, bool down, double x, double y, const Pass& pass) {
    Spans& s = spansAt(k, down, x, y);
    const double on = down ? x : y;
    const double at = down ? y : x;
    Span span = s.labels;
    const auto overlap = [&](const Span& other) {
        span.low = std::max(span.low, other.low);
        span.high = std::min(span.high, other.high);
    };
    if (pass.boxed) {
        if (!s.boxed) m_boxes.keepOff(s.boxes, down, on, at);
        s.boxed = true;
        overlap(s.boxes);
    }
    if (pass.apart && pass.ends) {
        if (!s.offEnds) m_laid.keepOff(s.ends, down, on, at, m_net[size_t(k)], kPitch);
        s.offEnds = true;
        overlap(s.ends);
    } else if (pass.apart) {
        if (!s.apart) m_laid.keepOff(s.lines, down, on, at, m_net[size_t(k)]);
        s.apart = true;
        overlap(s.lines);
    }
    return span;
}

void Fallback::within(Span& span, double at, double low, double high, double a, double b) const {
    if (m_area.isEmpty()) return;
    if (std::min(a, b) < low) low = std::min(a, b) - kMargin;
    if (std::max(a, b) > high) high = std::max(a, b) + kMargin;
    span.low = std::max(span.low, std::min(low, at));
    span.high = std::min(span.high, std::max(high, at));
}

bool Fallback::straight(int k, double first, const Span& out, const Span& in, const Pass& pass, Corners& corners) {
    const Link& link = m_links[size_t(k)];
    const double a = std::min(link.start.y(), link.end.y());
    const double b = std::max(link.start.y(), link.end.y());
    const auto clear = [&](double x) {
        if (!downFrom(k, x, link.start.y(), pass, link.end.y()).holds(link.end.y())) return false;
        corners.add({x, link.start.y()});
        corners.add({x, link.end.y()});
        return true;
    };
    // The lanes nearest first that no line of another source runs along; then, but in a pass that keeps apart, those
    // along which they run the least first.
    std::array<std::pair<double, double>, 2 * kShifts + 1>& taken = m_shared;
    size_t count = 0;
    Shifts shifts(first, {std::max(link.start.x() + kStub, in.low), std::min(link.end.x() - kStub, out.high)}, -1);
    for (double x; m_shiftChecks < m_checksLeft && shifts.next(x);) {
        if (pass.apart) {
            if (!m_laid.along(true, x, a, b, m_net[size_t(k)], pass.ends ? kPitch : 0) && clear(x)) return true;
            continue;
        }
        const double shared = sharedAlong(k, first, x, a, b);
        if (shared == 0) {
            if (clear(x)) return true;
        } else if (count < taken.size()) {
            taken[count++] = {shared, x};
        }
    }
    while (count > 0 && m_shiftChecks < m_checksLeft) {
        const auto least = std::min_element(taken.begin(), taken.begin() + std::ptrdiff_t(count));
        if (clear(least->second)) return true;
        *least = taken[--count];
    }
    return false;
}

double Fallback::sharedAlong(int k, double first, double x, double a, double b) {
    const double at = std::round((x - first) / 50) + kSharedKept / 2;
    const int net = m_net[size_t(k)];
    if (!(at >= 0 && at < kSharedKept)) return m_laid.shared(true, x, a, b, net);
    std::pair<quint32, double>& kept = m_sharedAt[size_t(at)];
    if (kept.first != m_spansStamp) kept = {m_spansStamp, m_laid.shared(true, x, a, b, net)};
    return kept.second;
}

bool Fallback::around(int k, const Lane& lane, const Span& out, const Span& in, const Pass& pass, Corners& corners) {
    const Link& link = m_links[size_t(k)];
    const QPointF s = link.start;
    const QPointF e = link.end;
    const bool forward = s.x() < e.x();
    if (m_shiftChecks >= m_checksLeft) return false;
    std::array<double, 2 * kShifts + 1>& lefts = m_lefts;
    size_t count = 0;
    for (Shifts l(lane.left, {in.low, e.x() - kStub}, forward ? 0 : -1); count < lefts.size() && l.next(lefts[count]);)
        ++count;
    if (count == 0) return false;
    // Per lane left of the end, the rows it reaches from the end's, worked out when first asked for.
    std::array<Span, 2 * kShifts + 1>& reached = m_reached;
    quint64 known = 0;  // a bit a lane
    static_assert(2 * kShifts + 1 <= 64);
    const auto reach = [&](size_t i) -> const Span& {
        if (!(known >> i & 1)) reached[i] = downFrom(k, lefts[i], e.y(), pass);
        known |= quint64(1) << i;
        return reached[i];
    };
    Shifts rights(lane.right, {s.x() + kStub, out.high}, forward ? 0 : 1);
    for (double r; m_shiftChecks < m_checksLeft && rights.next(r);) {
        const Span from = downFrom(k, r, s.y(), pass);
        if (from.low == from.high) continue;  // along the start's row alone: as a forward line
        // The rows nearest the one given that the lane right of the start reaches; then, where it and a lane left
        // of the end nearest theirs both reach rows farther off only, the rows of both nearest the one given.
        for (size_t t = 0; t <= std::min(count, size_t(kLanesAround)); ++t) {
            const Span rows =
                t == 0 ? from : Span{std::max(from.low, reach(t - 1).low), std::min(from.high, reach(t - 1).high)};
            if (rows.low > rows.high) continue;
            const double nearest = std::clamp(lane.row, rows.low, rows.high);
            if (t > 0 && std::abs(nearest - lane.row) <= 50 * kShifts) continue;
            Shifts shifts(nearest, rows);
            for (double row; shifts.next(row);) {
                const Span along = acrossFrom(k, r, row, pass);
                for (size_t i = 0; i < count; ++i)
                    if (along.holds(lefts[i]) && !folds(k, r, row, lefts[i]) && reach(i).holds(row)) {
                        corners.add({r, s.y()});
                        corners.add({r, row});
                        corners.add({lefts[i], row});
                        corners.add({lefts[i], e.y()});
                        return true;
                    }
                if (m_shiftChecks >= m_checksLeft) return false;
            }
        }
    }
    return false;
}

bool Fallback::folds(int k, double r, double row, double l) const {
    const double s = m_links[size_t(k)].start.y();
    const double e = m_links[size_t(k)].end.y();
    const auto beside = [](double a, double b) { return a != b && std::abs(a - b) < kNear; };
    if (beside(row, s) || beside(row, e)) return true;
    if (l < r && (std::abs(row - s) < kEndClearance || row == e)) return true;
    const bool beyond = (row - s) * (row - e) > 0;  // both lanes on one side of the row
    return beyond && std::abs(r - l) < kNear;
}

}  // namespace linkroutes::grid
