#pragma once
// One routing of links over a router's arrays, in steps: the grid and what is closed on it (linkroutes_grid.cpp),
// the search (linkroutes_search.cpp), the second pass over links left crossing others (linkroutes_crossings.cpp) and
// the ways of the links no search found a way for (linkroutes_fallback.cpp), each keeping the rule of
// linkroutes_rule.h. Only the router includes it.
#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "taskeditor/linkroutes.h"
#include "taskeditor/linkroutes_corridor.h"
#include "taskeditor/linkroutes_grid.h"
#include "taskeditor/linkroutes_rule.h"

namespace linkroutes {

// What a router keeps between routings: the last routing and the arrays.
struct Router::Work {
    bool valid = false;
    std::vector<Link> links;
    Scene scene;
    std::vector<Route> routes;
    Effort effort;
    std::vector<grid::Cover> covers;  // per node
    std::vector<grid::Claims> claims;
    quint32 stamp = 0;
    grid::Reached reached;
    grid::Frontier queue;
    std::vector<quint8> quick;  // per node, what is open to every link (Quick)
    // Per row a bit a column, per column a bit a row: whether the node is open to every link in every way (kOpen).
    std::vector<quint64> openAcross;
    std::vector<quint64> openDown;
    std::vector<quint32> ends;           // per node, the mark of the search whose ends lie there
    std::vector<quint32> rows;           // per row, the mark of the search whose ends lie on it
    std::vector<std::vector<int>> open;  // per link, the obstacles open to it
    quint32 mark = 0;
    grid::Laid laid;
    grid::Corridor corridor;
};

namespace grid {

// The links a search is for: one link, or those of one start searched for together.
struct Who {
    int net = 0;
    std::vector<int> links;
    std::vector<int> open;  // the obstacles open to them
};

// One routing over the router's arrays.
class Routing {
public:
    Routing(Router::Work& work, const std::vector<Link>& links, const Scene& scene);

    std::vector<Route> run(Effort& effort);

private:
    // ---- The grid -----------------------------------------------------------------------------------------------

    bool searchable(int k) const { return !m_hidden[size_t(k)]; }

    // Links that leave one start, or reach one end (two pins driving one variable), are of one source: their lines
    // may share their way. A source's number is the least of its links'.
    void nets();

    // Lays out the grid over the links that can be searched for, with room around them within the area, with lanes
    // from its top-left corner so far apart that it holds at most kMostNodes nodes; false when even the widest lanes
    // make it larger.
    bool grid(const QRectF& area);

    static std::vector<double> distinct(std::vector<double> v);

    // The lines of the ends and count lanes from first, pitch apart, but those nearer than kNear to an end's line.
    static std::vector<double> lines(const std::vector<double>& ends, double first, int count, double pitch);

    // Per line, 0 for the line of an end, else 1 for a lane, 2 for every fourth lane, 3 for every eighth.
    static std::vector<quint8> levels(const std::vector<double>& lines, const std::vector<double>& ends, double first,
                                      double pitch);

    int node(int i, int j) const { return j * m_nx + i; }
    int column(double x) const { return m_x.lowerBound(x); }
    int row(double y) const { return m_y.lowerBound(y); }
    QPointF point(int n) const { return {m_x[size_t(n % m_nx)], m_y[size_t(n / m_nx)]}; }

    // The indexes of the lines strictly between a and b.
    static std::pair<int, int> between(const Axis& lines, double a, double b) {
        const int first = lines.upperBound(a);
        return {first, std::max(first, lines.lowerBound(b))};
    }
    // The indexes of the lines nearer than kNear to v.
    static std::pair<int, int> near(const Axis& lines, double v) { return between(lines, v - kNear, v + kNear); }
    // The indexes of the edges between neighbouring lines that meet the open span from a to b.
    static std::pair<int, int> spans(const Axis& lines, double a, double b) {
        return {std::max(lines.upperBound(a) - 1, 0),
                std::min(lines.lowerBound(b), static_cast<int>(lines.size()) - 1)};
    }

    // A node's fields in this routing: as read, and to be changed.
    const Cover& coverAt(int n) const { return m_work.covers[size_t(n)]; }
    Cover& editCover(int n) { return m_work.covers[size_t(n)]; }
    const Claims& claimsAt(int n) const {
        static const Claims none;
        const Claims& claims = m_work.claims[size_t(n)];
        return claims.stamp == m_work.stamp ? claims : none;
    }
    Claims& editClaims(int n) {
        Claims& claims = m_work.claims[size_t(n)];
        if (claims.stamp != m_work.stamp) {
            claims = Claims();
            claims.stamp = m_work.stamp;
        }
        return claims;
    }

    // What of a node is open to every link (Quick).
    static quint8 quickOf(const Cover& c, const Claims& l) {
        quint8 q = 0;
        if (c.cover == 0 && l.touch == 0) q |= kFreeNode;
        if (c.coverH == 0 && l.alongH == 0 && !(c.label & (kAlong | kBeside))) q |= kFreeRight;
        if (c.coverV == 0 && l.alongV == 0) q |= kFreeDown;
        if (l.passH == 0 && l.passV == 0 && !(c.label & (kAcrossNode | kAcrossDown))) q |= kPlain;
        return q;
    }

    // Works out what of every node is open to every link, before any line is laid.
    void opened();

    // Works out again what of node n is open to every link.
    void refresh(int n);

    // ---- What is closed for good --------------------------------------------------------------------------------

    // Obstacles close the nodes inside them and the edges that meet their inside; a connection point is open to
    // the links of its element.
    void obstacles(const Scene& scene);

    // The links with what is open to them: the obstacles open to any of them (in an array kept for the purpose: one
    // for a link alone, one for the links of a search from one start).
    const Who& whoOf(int k) { return whoOf(&k, 1, m_one); }
    const Who& whoOf(const std::vector<int>& links) { return whoOf(links.data(), links.size(), m_some); }
    const Who& whoOf(const int* links, size_t count, Who& who) const;

    // Whether cover obstacles close a node, or an edge, to who: those open to it that meet the node or edge do not.
    template <class Meets>
    bool covered(int cover, const Who& who, Meets meets) const {
        if (cover == 0) return false;
        for (const int o : who.open)
            if (meets(m_obstacles[size_t(o)])) --cover;
        return cover > 0;
    }

    // A label line closes the edges along it and near it, those beside it but on the rows of a link's own ends next
    // to them only to other links, as the way out may leave no other way, and a line crossing it elsewhere pays (its
    // ends are obstacles: obstacles()).
    void labels(const Scene& scene);

    // ---- The lines laid -----------------------------------------------------------------------------------------

    // Lays link k's path, or takes it away: its edges claim the edges along them and near them, its bends and ends
    // the nodes around them; where it runs straight through a node, another source's line may cross it.
    void lay(int k, const std::vector<int>& path, bool add);

    int direction(int from, int to) const {
        if (to == from + 1) return Right;
        if (to == from - 1) return Left;
        return to > from ? Down : Up;
    }

    // How many lines of other sources than net, as laid, a path of the source crosses where it runs straight.
    int crossingsOf(const std::vector<int>& path, int net) const;

    // Whether a line of the source running straight through node n in direction d crosses another source's line.
    bool crossed(int n, int d, int net) const {
        if (m_work.quick[size_t(n)] & kPlain) return false;
        const int other = owner(isHorizontal(d) ? claimsAt(n).passV : claimsAt(n).passH);
        return other != kFree && other != net;
    }

    // ---- The search ---------------------------------------------------------------------------------------------

    // Whether node (i, j) is closed to who.
    bool nodeClosed(int i, int j, const Who& who) const {
        if (m_work.quick[size_t(node(i, j))] & kFreeNode) return false;
        const int touch = owner(claimsAt(node(i, j)).touch);
        if (touch != kFree && touch != who.net) return true;
        const double x = m_x[size_t(i)];
        const double y = m_y[size_t(j)];
        return covered(coverAt(node(i, j)).cover, who, [&](const QRectF& r) { return strictlyInside(r, x, y); });
    }

    // Whether the edge from node (i, j) rightwards or downwards is closed to who.
    bool edgeClosed(int i, int j, bool horizontal, const Who& who) const {
        if (m_work.quick[size_t(node(i, j))] & (horizontal ? kFreeRight : kFreeDown)) return false;
        const Claims& claims = claimsAt(node(i, j));
        const int along = owner(horizontal ? claims.alongH : claims.alongV);
        if (along != kFree && along != who.net) return true;
        const Cover& n = coverAt(node(i, j));
        const double x = m_x[size_t(i)];
        const double y = m_y[size_t(j)];
        if (!horizontal) {
            const double below = m_y[size_t(j + 1)];
            return covered(n.coverV, who, [&](const QRectF& r) { return meetsDown(r, x, y, below); });
        }
        const double right = m_x[size_t(i + 1)];
        if (n.label & (kAlong | kBeside)) {
            if (n.label & kAlong) return true;
            const auto own = [&](const Link& link) {
                return (y == link.start.y() && x >= link.start.x() && right <= link.start.x() + kOwnRow) ||
                       (y == link.end.y() && right <= link.end.x() && x >= link.end.x() - kOwnRow);
            };
            if (std::none_of(who.links.begin(), who.links.end(), [&](int k) { return own(m_links[size_t(k)]); }))
                return true;
        }
        return covered(n.coverH, who, [&](const QRectF& r) { return meetsAcross(r, x, right, y); });
    }

    // The edge from node (i, j) in direction d and the node it reaches are open to who.
    bool stepOpen(int i, int j, int d, const Who& who) const {
        const int i2 = i + kStep[d][0];
        const int j2 = j + kStep[d][1];
        if (i2 < 0 || i2 >= m_nx || j2 < 0 || j2 >= m_ny) return false;
        const int a = node(std::min(i, i2), std::min(j, j2));
        const quint8* quick = m_work.quick.data();
        if ((quick[size_t(a)] & (isHorizontal(d) ? kFreeRight : kFreeDown)) &&
            (quick[size_t(node(i2, j2))] & kFreeNode))
            return true;
        return !edgeClosed(std::min(i, i2), std::min(j, j2), isHorizontal(d), who) && !nodeClosed(i2, j2, who);
    }

    // A limit of openRun rightwards or downwards that stops no run.
    static constexpr int kNoLimit = std::numeric_limits<int>::max();
    // The farthest node from node (i, j) in direction d, no farther than limit (a column or row), that a line reaches
    // through nodes open to every link in every way without passing those marked in stops (a bit a column or row):
    // each step of the way is open to every link and costs its length alone.
    int openRun(int i, int j, int d, int limit, const quint64* stops) const {
        const bool horizontal = isHorizontal(d);
        const quint64* open = horizontal ? m_work.openAcross.data() + size_t(j) * size_t(m_wordsAcross)
                                         : m_work.openDown.data() + size_t(i) * size_t(m_wordsDown);
        const int at = horizontal ? i : j;
        if (d == Left || d == Up) return std::max(previousSet(open, stops, at) + 1, std::min(limit, at));
        if (!(open[at >> 6] >> (at & 63) & 1)) return at;  // the edge onwards may be closed
        return std::min(nextSet(open, stops, at, horizontal ? m_wordsAcross : m_wordsDown) - 1, std::max(limit, at));
    }

    // What running straight through node n costs: a crossing of another source's line, of a label line.
    double passing(int n, int d, int net) const { return crossing(n, d, net) + labelCrossing(n, d); }
    double crossing(int n, int d, int net) const {
        return !(m_work.quick[size_t(n)] & kPlain) && crossed(n, d, net) ? kCross : 0;
    }
    double labelCrossing(int n, int d) const {
        return !(m_work.quick[size_t(n)] & kPlain) && !isHorizontal(d) && (coverAt(n).label & kAcrossNode) ? kLabelCross
                                                                                                           : 0;
    }

    // What the edge from node n downwards or upwards costs beyond its length: a crossing of a label line.
    double across(int i, int j, int d) const {
        if (isHorizontal(d)) return 0;
        const int n = node(i, d == Down ? j : j - 1);
        if (m_work.quick[size_t(n)] & kPlain) return 0;
        return (coverAt(n).label & kAcrossDown) ? kLabelCross : 0;
    }

    // A line of link k, forward, that runs from its start along its row to a lane, along the lane to the row of its
    // end and along it to the end, and crosses nothing: the lane nearest the middle of the link. Empty when there is
    // none (a lane farther off than kBend / kPull from the middle costs more than two more bends: the search decides).
    std::vector<int> twoBends(int k);

    // Routes the links of one start that no line with two bends joins, within most steps: first along every eighth
    // lane, then those left along every fourth, then along every lane between blocks and every fourth beside them,
    // then along every lane.
    void search(const std::vector<int>& group, int most);

    // Whether a line of the search marked mark may turn on row j: a lane, or the row of one of its ends.
    bool turns(int j, quint32 mark) const { return m_rowsAt[m_lanes][size_t(j)] || m_work.rows[size_t(j)] == mark; }
    // Whether a line of the search may run along column i.
    bool runsDown(int i) const { return m_columnsAt[m_lanes][size_t(i)]; }

    // Routes the links of one start (group, nearest first) within most steps by one search from the start along the
    // search's lanes (m_lanes): it goes on towards the end of each link in turn from what it reached before, and a
    // link's line is the way it reached its end, laid before the search goes on (the lines of one source do not
    // close the way to one another). A line leaves its start rightwards and reaches its end rightwards, and goes
    // straight on from one lane or row of its ends to the next. A state of the search is a node and whether the line
    // runs across or down through it.
    void searchFrom(const std::vector<int>& group, int most);

    // The nodes of the way the search reached a state by, from where it began.
    std::vector<int> pathTo(int state) const;

    // Routes links left crossing others again, one at a time with all others laid, while that crosses less: each
    // search at most kRetrySteps steps.
    void improve();

    // ---- Results ------------------------------------------------------------------------------------------------

    Route segments(const std::vector<int>& path) const;

    // A link the search found no way for takes the lanes lines took before there was a search: forward across a
    // lane left of the middle, backward right of its start, left of its end and across a lane below the middle,
    // each lane 50 from the previous one. Where those would pass the end of a label line not the link's own, or run
    // along a label line, the line takes the nearest lanes, 50 apart, that keep off them: forward across one lane,
    // or else around what is in the way by a row beyond it (as backward). Where room allows, the lanes also keep
    // off the lines of other sources laid before, and off task blocks and column boxes. A routing works out at most
    // m_shiftBudget spans of lanes for that; a line that finds no lanes clear within them takes those it came with.
    // Then the line keeps the rule (keepingTheRule).
    Route fallback(int k);
    // The rule's check over the scene.
    const Rule& rule() {
        if (!m_rule) m_rule.emplace(m_scene);
        return *m_rule;
    }
    // The line of link k as the lanes take it, or, where it breaks the rule, a way built to keep it: the way of the
    // corridor search that keeps off all the rule keeps lines off, or else off the ends of label lines and other
    // elements' connection points, or else off the ends alone; near the link, or else anywhere within the view. A line
    // that keeps the rule but runs along the lines of other sources takes the way that keeps off all, where it runs
    // along them less.
    Route keepingTheRule(int k, Route lanes);
    // How far a line of link k runs along lines of other sources laid, nearer than kNear.
    double alongOthers(int k, const Route& route) const;
    // Whether a line of link k runs along lines of other sources laid, nearer than kNear, or goes on nearer than a
    // lane beyond one's end or corner along its column or row.
    bool goesOn(int k, const Route& route) const;
    // The corridor of link k's way: its ends with room about them (whole: with all the rule's areas), within the area
    // but to reach an end beyond it.
    QRectF corridor(const Link& link, bool whole);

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
        Route route() const {
            Route out;
            out.reserve(count - 1);
            for (size_t t = 0; t + 1 < count; ++t)
                if (at[t] != at[t + 1]) out.emplace_back(at[t], at[t + 1]);
            return out;
        }
    };

    // What the lanes of a pass keep off beyond label lines and their ends: the lines of other sources laid before (and
    // a lane beyond their ends and corners, along their columns and rows: ends), task blocks and column boxes.
    struct Pass {
        bool apart;
        bool boxed;
        bool ends = false;
    };
    // The spans a line of link k reaches along a column or a row from a point: off the ends of label lines not its
    // own (and, along a row, off label lines), within the area but to reach an end beyond it, and off what the pass
    // keeps off. Nothing but the point once the routing has worked out kShiftChecks spans. A span that must hold a
    // point (needs) to be of use is not narrowed further once it does not.
    Span downFrom(int k, double x, double y, const Pass& pass, double needs) {
        return spanFrom(k, true, x, y, pass, needs);
    }
    Span downFrom(int k, double x, double y, const Pass& pass) { return spanFrom(k, true, x, y, pass, y); }
    Span acrossFrom(int k, double x, double y, const Pass& pass) { return spanFrom(k, false, x, y, pass, x); }
    Span spanFrom(int k, bool down, double x, double y, const Pass& pass, double needs);
    // The spans of the link being taken from a point along a column (down) or a row: off the ends of label lines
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
    // The span of link k from (x, y) off label ends narrowed by what the pass keeps off beyond them.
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

    Router::Work& m_work;
    const std::vector<Link>& m_links;
    std::vector<int> m_net;
    std::vector<std::vector<int>> m_paths;  // per link, the nodes of its line as laid, or none
    QRectF m_area;
    QRectF m_bounds;
    Axis m_x;
    Axis m_y;
    std::vector<quint8> m_columns;  // per column and row, its level (levels())
    std::vector<quint8> m_rows;
    // Per search's lanes (Lanes), per column and row, whether lines run along it.
    std::vector<char> m_columnsAt[kEighth + 1];
    std::vector<char> m_rowsAt[kEighth + 1];
    std::vector<quint64> m_columnBitsAt[kEighth + 1];  // the same, a bit a column or row
    std::vector<quint64> m_rowBitsAt[kEighth + 1];
    std::vector<quint64> m_stopRows;  // per row a bit: a search's line stops there (turns())
    int m_wordsAcross = 0;            // words of a row of bits a column, of a column of bits a row
    int m_wordsDown = 0;
    std::vector<quint64> m_noStops;  // no bit set, as long as the longest
    int m_nx = 0;
    int m_ny = 0;
    std::vector<QRectF> m_obstacles;
    LabelEnds m_labelEnds;
    const Scene& m_scene;
    std::optional<Rule> m_rule;  // the rule's check, worked out when a line is first checked
    Boxes m_boxes;
    Laid& m_laid;                // the lines found and taken, for the lanes of the links left
    std::vector<bool> m_hidden;  // per link, whether an end lies under a box (or too far out)
    Who m_one;                   // whoOf()'s arrays
    Who m_some;
    std::vector<int> m_starts;  // per link (with finite ends), the nodes of its start and end
    std::vector<int> m_goals;
    // Per column and row, the columns (rows) nearer than kNear to it.
    std::vector<std::pair<int, int>> m_nearColumns;
    std::vector<std::pair<int, int>> m_nearRows;
    bool m_searching = false;  // false when the grid would be too large: every link takes its earlier lanes
    int m_steps = 0;
    int m_lanes = kEvery;  // the lanes the search runs along
    Effort m_effort;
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
    int m_fallbacks = 0;      // the links no search found a way for
    double m_laneA = 0;
    double m_laneB = 0;
    double m_laneC = 100;
};

}  // namespace grid
}  // namespace linkroutes
