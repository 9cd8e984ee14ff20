#pragma once
// The ways of the links no search found a way for: the lanes lines took before there was a search, each moved over to
// the nearest that keep off what the rule keeps lines off and, where room allows, off other lines, blocks and boxes; a
// line no such lanes keep clear for takes a way searched for that keeps the rule wherever one exists
// (routing/ways.h); a line the lanes keep clear takes its segments but the first and the last apart from the lines
// of other sources as a way does. Only the router includes it.
#include <QPointF>
#include <QRectF>

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "routing/parts.h"
#include "routing/router.h"
#include "routing/rule.h"
#include "routing/ways.h"

namespace linkroutes::grid {

// A link no search found a way for: the least its line runs along the row of an end, the most its lanes move over
// (50 at a time), the lanes left of its end whose rows a line around what is in its way tries as well, and the spans
// a routing works out for where such lanes keep clear: kLeastShiftChecks and kShiftChecksEach a link, at most
// kShiftChecks.
constexpr double kStub = 25;
constexpr int kShifts = 20;
constexpr int kLanesAround = 6;
constexpr int kShiftChecks = 8000;
constexpr int kLeastShiftChecks = 1600;
constexpr int kShiftChecksEach = 8;

// The boxes lines keep off (task blocks and column boxes, kBoxClearance about them), listed per stretch of columns
// and of rows they cover.
class Boxes {
public:
    Boxes() = default;
    explicit Boxes(const std::vector<QRectF>& boxes) {
        for (const QRectF& box : boxes)
            if (finite(box.topLeft()) && finite(box.bottomRight()) && !box.isEmpty())
                m_boxes.push_back(box.adjusted(-kBoxClearance, -kBoxClearance, kBoxClearance, kBoxClearance));
        m_columns = Stretches(m_boxes, true);
        m_rows = Stretches(m_boxes, false);
    }
    // The boxes the lines of a link keep off from now on: all but those that hold one of its ends (which it leaves or
    // reaches inside them).
    void lineOf(const Link& link) {
        m_open.clear();
        for (const QPointF& end : {link.start, link.end}) {
            const int s = m_columns.of(end.x());
            if (s < 0) continue;
            for (int b = m_columns.first[size_t(s)]; b < m_columns.first[size_t(s) + 1]; ++b)
                if (m_boxes[size_t(m_columns.boxes[size_t(b)])].contains(end))
                    m_open.push_back(m_columns.boxes[size_t(b)]);
        }
    }
    // Narrows the span a line of that link along a column (down) or a row `on` reaches from `at` by the boxes it
    // would enter.
    void keepOff(Span& span, bool down, double on, double at) const {
        const Stretches& stretches = down ? m_columns : m_rows;
        const int s = stretches.of(on);
        if (s < 0) return;
        for (int b = stretches.first[size_t(s)]; b < stretches.first[size_t(s) + 1]; ++b) {
            const int n = stretches.boxes[size_t(b)];
            const QRectF& box = m_boxes[size_t(n)];
            const bool across = down ? box.left() < on && on < box.right() : box.top() < on && on < box.bottom();
            if (!across || std::find(m_open.begin(), m_open.end(), n) != m_open.end()) continue;
            span.keepOff(at, down ? box.top() : box.left(), down ? box.bottom() : box.right());
        }
    }

private:
    // The boxes over each stretch of one axis, at most kMost stretches from the least of the boxes to the most.
    struct Stretches {
        static constexpr int kMost = 1024;
        double least = 0;
        double width = 1;
        std::vector<int> first;  // per stretch, where its boxes start; then their number
        std::vector<int> boxes;
        Stretches() = default;
        Stretches(const std::vector<QRectF>& all, bool columns) {
            if (all.empty()) return;
            const auto low = [columns](const QRectF& r) { return columns ? r.left() : r.top(); };
            const auto high = [columns](const QRectF& r) { return columns ? r.right() : r.bottom(); };
            least = low(all.front());
            double most = high(all.front());
            for (const QRectF& r : all) {
                least = std::min(least, low(r));
                most = std::max(most, high(r));
            }
            width = std::max(1000.0, (most - least) / (kMost - 1));
            const int count = static_cast<int>(std::floor((most - least) / width)) + 1;
            first.assign(size_t(count) + 1, 0);
            const auto each = [&](auto f) {
                for (size_t b = 0; b < all.size(); ++b)
                    for (int s = index(low(all[b])); s <= index(high(all[b])); ++s) f(s, int(b));
            };
            each([&](int s, int) { ++first[size_t(s) + 1]; });
            for (size_t s = 1; s < first.size(); ++s) first[s] += first[s - 1];
            boxes.resize(size_t(first.back()));
            std::vector<int> at(first.begin(), first.end() - 1);
            each([&](int s, int b) { boxes[size_t(at[size_t(s)]++)] = b; });
        }
        int index(double v) const { return static_cast<int>(std::floor((v - least) / width)); }
        // The stretch of v, or -1 beyond every box.
        int of(double v) const {
            if (first.empty() || !(v >= least)) return -1;
            const double s = std::floor((v - least) / width);
            return s < double(first.size() - 1) ? static_cast<int>(s) : -1;
        }
    };
    std::vector<QRectF> m_boxes;
    Stretches m_columns;
    Stretches m_rows;
    std::vector<int> m_open;  // the boxes that hold an end of the link whose line is taken
};

class Fallback {
public:
    // The ways of `count` links of a routing no search found a way for, keeping off the lines laid.
    Fallback(const std::vector<Link>& links, const std::vector<int>& nets, const Scene& scene, const Rule& rule,
             const Laid& laid, Ways::Arrays& ways, int count);

    // A link the search found no way for takes the lanes lines took before there was a search: forward across a
    // lane left of the middle, backward right of its start, left of its end and across a lane below the middle,
    // each lane 50 from the previous one, moved over to the nearest lanes, 50 apart, that keep off what the rule keeps
    // lines off: forward across one lane, or else around what is in the way by a row beyond it (as backward). Where
    // room allows, the lanes also keep off the lines of other sources laid before, and off task blocks and column
    // boxes. A routing works out at most m_shiftBudget spans of lanes for that; a line whose lanes break the rule,
    // leave the view or turn back along themselves (a lane left of the start) takes a way that keeps it
    // (keepingTheRule). The links are taken in turn, each once.
    Route take(int k);

private:
    // The line of link k as the lanes take it, or, where they break the rule, leave the view but to reach an end
    // beyond it, or turn back along themselves, a way that keeps the rule wherever one exists.
    Route keepingTheRule(int k, Route lanes);
    // Whether a line of link k runs along lines of other sources laid, nearer than kNear, or goes on nearer than a
    // lane beyond one's end or corner along its column or row.
    bool goesOn(int k, const Route& route) const;

    // The lanes a line without a search takes: across (forward), right of its start, left of its end and the row
    // between.
    struct Lane {
        double across;
        double right;
        double left;
        double row;
    };
    // The corners of such a line, at most six.
    struct Corners {
        std::array<QPointF, 6> at;
        size_t count = 0;
        void add(const QPointF& p) { at[count++] = p; }
        Route route() const { return Ways::routeOf({at.begin(), at.begin() + std::ptrdiff_t(count)}); }
    };

    // What the lanes of a pass keep off beyond label lines and their ends: the lines of other sources laid before (and
    // a lane beyond their ends and corners, along their columns and rows: ends), task blocks and column boxes.
    struct Pass {
        bool apart;
        bool boxed;
        bool ends = false;
    };
    // The spans a line of link k reaches along a column or a row from a point: off what the rule keeps lines off but
    // its own, within the area but to reach an end beyond it, and off what the pass
    // keeps off. Nothing but the point once the routing has worked out kShiftChecks spans. A span that must hold a
    // point (needs) to be of use is not narrowed further once it does not.
    Span downFrom(int k, double x, double y, const Pass& pass, double needs) {
        return spanFrom(k, true, x, y, pass, needs);
    }
    Span downFrom(int k, double x, double y, const Pass& pass) { return spanFrom(k, true, x, y, pass, y); }
    Span acrossFrom(int k, double x, double y, const Pass& pass) { return spanFrom(k, false, x, y, pass, x); }
    Span spanFrom(int k, bool down, double x, double y, const Pass& pass, double needs);
    // The spans of the link being taken from a point along a column (down) or a row: off what the rule keeps lines off
    // within the area, and, once asked for, off boxes and off the lines of other sources. Kept while the link is
    // taken: the passes ask for the same lanes again.
    struct Spans {
        double x = 0;
        double y = 0;
        bool down = false;
        quint32 stamp = 0;  // of the link taken
        Span labels;
        Span boxes;  // once boxed
        Span lines;  // once apart
        Span ends;   // once apart a lane off ends
        bool boxed = false;
        bool apart = false;
        bool offEnds = false;
    };
    static constexpr size_t kSpansKept = 1024;
    Spans& spansAt(int k, bool down, double x, double y);
    // The span of link k from (x, y) off what the rule keeps lines off narrowed by what the pass keeps off beyond.
    Span narrowed(int k, bool down, double x, double y, const Pass& pass);
    // Narrows a span from at to the area from low to high, or kMargin beyond an end that lies beyond it.
    void within(Span& span, double at, double low, double high, double a, double b) const;

    // A forward line of link k across the lane nearest first that keeps clear; in a pass that does not keep apart from
    // the lines of other sources, the lane nearest first along which they run the least.
    bool straight(int k, double first, const Span& out, const Span& in, const Pass& pass, Corners& corners);
    // How far lines of other sources than link k's run along column x from a to b (Laid::shared), x a lane 50 apart
    // from first: worked out once for the link taken.
    double sharedAlong(int k, double first, double x, double a, double b);

    // A line of link k right of its start to a row, along it to a lane left of its end and on to the end: the lanes
    // nearest those given that keep clear, the row nearest the one given that the lane right of the start reaches
    // (beyond what stands in its way), or that it and one of the lanes left of the end nearest theirs both reach.
    bool around(int k, const Lane& lane, const Span& out, const Span& in, const Pass& pass, Corners& corners);

    // Whether a line of link k around by lanes r and l and the row between would run back along itself, turn nearer
    // than kNear off one of its rows, or run back over its start nearer than kEndClearance (it would read as a loop).
    bool folds(int k, double r, double row, double l) const;

    const std::vector<Link>& m_links;
    const std::vector<int>& m_net;
    QRectF m_area;
    QRectF m_outer;
    const Rule& m_rule;
    const Laid& m_laid;  // the lines found and taken
    Ways::Arrays& m_waysArrays;
    std::optional<Ways> m_ways;  // the ways that keep the rule, worked out when a line first needs one
    Boxes m_boxes;
    std::array<double, 2 * kShifts + 1> m_lefts;  // around()'s lanes left of the end and the rows they reach
    std::array<Span, 2 * kShifts + 1> m_reached;
    std::array<std::pair<double, double>, 2 * kShifts + 1> m_shared;  // straight()'s lanes other lines run along
    // sharedAlong()'s, per lane from the first: the link taken (its stamp) and what runs along the lane
    static constexpr int kSharedKept = 256;
    std::array<std::pair<quint32, double>, kSharedKept> m_sharedAt{};
    std::vector<Spans> m_spans;  // spansAt()'s, by a hash of the point
    Spans m_spare;
    quint32 m_spansStamp = 0;
    int m_shiftBudget = 0;    // the spans a routing works out at most for them
    int m_shiftChecks = 0;    // spans worked out for the lanes of links no search found a way for
    int m_checksLeft = 0;     // ... the most the link being taken may have reached
    int m_fallbacksLeft = 0;  // the links no search found a way for still to take
    double m_laneA = 0;
    double m_laneB = 0;
    double m_laneC = 100;
};

}  // namespace linkroutes::grid
