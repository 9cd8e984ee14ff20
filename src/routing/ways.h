#pragma once
// Ways that keep the rule, over the lattice of routing/lattice.h: the line of a link takes the first level of the rule
// a way keeps (all the rule keeps lines off, else the ends of label lines, the rows ahead of them and connection
// points, else the ends and the rows ahead, else the ends), which the regions of the lattice tell at once; at that
// level, a line with two bends across a lane, or with four around by a row, along lanes no line laid runs along where
// there are such (else those they take the least of, a stretch on one lane with another weighing more); else a search
// over the lattice, whose way never turns back the way it came, its segments then moved over to lanes no line of
// another source runs along. Then each segment but the first and the last moves off the lattice's line to the middle
// of a gap between the lines of other sources beside it, where they run along it the least. The search runs along the
// lattice's lines in one go as far as nothing beside them changes; it is bounded by the lattice alone, and ends, as a
// way exists. A link no level keeps the rule for takes a line with two or four bends within the view. Only the router
// includes it.
#include <QPointF>
#include <QRectF>

#include <bit>
#include <optional>
#include <utility>
#include <vector>

#include "routing/lattice.h"
#include "routing/parts.h"
#include "routing/router.h"
#include "routing/rule.h"

namespace linkroutes::grid {

// The steps of the lattice lines laid run along, nearer than kNear, by column and by row, a bit a step; and those
// they run along on one lane: how much of a stretch of a lattice's line other lines take, looked up at once.
class Taken {
public:
    explicit Taken(const Lattice& lattice);
    // Marks the steps a line along column (down) or row `on` from a to b runs along.
    void add(bool down, double on, double a, double b);
    // What lines take of column (down) or row `line` from node a to node b: the steps, those on one lane weighing
    // kOneLaneWeight.
    int weigh(bool down, int line, int a, int b) const;

private:
    // weigh() counting bits by the processor's instruction (kHardware) or by shifts and masks.
    template <bool kHardware>
    int weighing(bool down, int line, int a, int b) const;
    int weighByInstruction(bool down, int line, int a, int b) const;  // x86-64 builds by GCC or Clang
    template <bool kHardware>
    static int weight(quint64 near, quint64 one) {
        return near == 0 ? 0
                         : bits<kHardware>(near) + (one == 0 ? 0 : (int(kOneLaneWeight) - 1) * bits<kHardware>(one));
    }
    // The bits set: by the instruction (kHardware) where the processor has it (weighByInstruction); else by shifts
    // and masks, as a build for any processor calls a library for std::popcount.
    template <bool kHardware>
    static int bits(quint64 x) {
        if constexpr (kHardware) {
            return std::popcount(x);
        } else {
            x -= (x >> 1) & 0x5555555555555555ull;
            x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
            x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
            return int((x * 0x0101010101010101ull) >> 56);
        }
    }
    const Lattice& m_lattice;
    int m_wordsX;  // words of a row of bits a column
    int m_wordsY;
    std::vector<quint64> m_near[2];  // by row (across) and by column (down)
    std::vector<quint64> m_one[2];
    std::vector<quint32> m_before[2];  // per line, what the words before each weigh
};

// Where segment t of a line (from point t to point t + 1) may move over to within the span given: on its side of the
// far ends of the segments before and after it, kNear off them (else they would fold back); nowhere (an empty span)
// where a segment beside it runs its way, which its moving would slant.
Span unfolded(const std::vector<QPointF>& points, size_t t, Span within);

// Moves segment t of a line (from points[t] to points[t + 1]) across to `to` where the line then breaks nothing more
// of the rule than `broke`, what it broke with the segment where it runs (worked out here once anything breaks), and
// keeps within the area (but to reach an end beyond it); else leaves it where it runs. Answers whether it moved.
bool movedIfKept(const Rule& rule, const Link& link, const QRectF& area, std::vector<QPointF>& points, size_t t,
                 double to, std::optional<unsigned>& broke);

// Places columns a..b-1 (in order, each within its room) pitch apart, the first after `after` and the last before
// `before`, nearest where they stand from `first` on (at[n]): false where their rooms do not allow it.
bool placedEvenly(const std::vector<Span>& rooms, int a, int b, double first, double pitch, double after, double before,
                  std::vector<double>& at);

// How far apart() moves a segment at most, but where told.
constexpr double kGapsFrom = 2 * kPitch;

// Moves each segment of a line of link k, of source net, but the first and the last (between the points given, its
// start, corners and end) to the middle of a gap between the lines of other sources laid beside it where they run along
// it less, the least first, the widest gap first among equals: the first where the line breaks nothing more of the rule
// and keeps within the area (but to reach an end beyond it). A segment stays on its side of the far ends of those
// before and after it, and within reach; it tries the first `tries` places.
void apart(const Laid& laid, const Rule& rule, const Link& link, const QRectF& area, int net,
           std::vector<QPointF>& points, double reach = kGapsFrom, size_t tries = size_t(-1));


// Once every line is laid, before keepApart(): the columns, then the rows, of lines but their first and last segments
// that run along one of another source nearer than kApart for more than kApartAlong, taken in groups (a crowded
// corridor) with those that run along them within twice kApart. They take columns of their own where they run along
// one another, each the first free from the top down (lines of one source share one), in the order of where they run
// now, each within the room of its lines (between the far ends of the rows beside them and what the rule keeps lines
// off beside them): kApart apart about where they run, or, where the rooms are narrower, each run of them as far apart
// as its rooms leave (the others farther where theirs allow), no closer than kOnOneLane. A column moves where it
// and the rows beside it, where they grow, break nothing of the rule and keep within the area; else it stays (crossing,
// or on one pixel with another). Laid follows the lines moved; `packed` marks the segments moved closer than kApart
// (by the routes' segments in order), which keepApart() leaves where they are.
void spreadRisers(Laid& laid, const Rule& rule, const std::vector<Link>& links, const std::vector<int>& net,
                  const QRectF& area, std::vector<Route>& routes, std::vector<char>& packed);

// Once every line is laid: each segment but the first and the last of a line that runs along a line of another source
// nearer than kApart for more than kApartAlong (the two draw on one pixel), but those packed by spreadRisers(), moves
// over to the nearest place within kKeepApartReach where none runs so near along it; where there is none (a corridor
// without the room for every line), to the middle of a gap between them along which fewer run so near, or as many
// farther off. A first or a last segment so near another turns off its end's row sooner or later: at the first of up to
// forty places, a third of kApart apart, nearer its end where no line of another source runs so near along the column
// there, nor along the row beyond it where that grows; where none serves, it steps off its end's row where the other
// line begins along it (or up to forty such places nearer its end) to the nearest row kApart off every line of
// another source there, towards the column beside it or, within kGapsFrom, beyond its end's row, and runs on along
// that row to the column (within a bounded look at the lines beside, so that a crowded routing ends in bounded time).
// Each where the line breaks nothing more of the rule and keeps within the area; laid follows the lines moved.
constexpr double kKeepApartReach = 3 * kApart;
void keepApart(Laid& laid, const Rule& rule, const std::vector<Link>& links, const std::vector<int>& net,
               const QRectF& area, std::vector<Route>& routes, const std::vector<char>& packed);

// Once every line is laid, last: where two segments of lines of one source (branches) run along one another nearer
// than kAlongside for more than kApartAlong, each on a row or column of its own (drawn a few pixels apart, they read
// as one line drawn thick), the one whose row or column holds less of the source's lines, then the other, moves onto
// the other's, where it then runs along no more lines of other sources nearer than kApart (nor a pixel, nor a third
// of one); else, where they run nearer than kNear, each on a row or column of pixels of its own, one moves kNear apart
// from the other, or kApart where they run nearer, or the segment beside one moves so that it turns off its row or
// column kNear past where the other begins, or kNear short of where it ends (no longer along it), where it then runs
// along no more lines of other sources nearer than kAlongside. Each where the line neither folds nor turns nearer than
// kNear where it did not, crosses no more lines of other sources (in a routing of kMostSearched links at most: one of
// more seeks no fewer crossings), breaks nothing more of the rule and keeps within the area; source by source,
// kJoinRounds times over its lines while any moves. Laid follows the lines moved.
constexpr int kJoinRounds = 3;
void joinBranches(Laid& laid, const Rule& rule, const std::vector<Link>& links, const std::vector<int>& net,
                  const QRectF& area, std::vector<Route>& routes);

// Once every line is laid, in a view of few links, lines that cross those of other sources or run near them move over
// (routing/crossings.cpp): forward lines from one column to another that all rise, or all fall, to a staircase
// spread evenly between the two; then, kUncrossRounds times over the lines in the order laid, a forward line to the
// line with two bends down the middle of a gap between other sources' columns that weighs less (it runs along them
// less as one, nearer than kNear, or as little and pays less for the crossings, kCross each, and the stretches along
// them nearer than half a lane, kAlongside, or as much and is shorter), or together with the one line it crosses, or
// swapping columns with it where each column lies between its line's ends; and each segment but the first and the
// last to the middle of a gap between the lines beside it where it and those beside it weigh less, or where it runs
// farther from them than a line nearer than kAlongside and runs along them as one and crosses them no more. Each where
// the lines break nothing more of the rule and keep within the area (but to reach an end beyond it), and none turns
// back along itself. Laid follows the lines moved.
constexpr double kAlongside = kPitch / 2;
constexpr int kUncrossRounds = 4;
void uncross(Laid& laid, const Rule& rule, const std::vector<Link>& links, const std::vector<int>& net,
             const QRectF& area, std::vector<Route>& routes);

class Ways {
public:
    // What a router keeps of the searches from one routing to the next.
    struct Arrays {
        Reached reached;  // of the search from the start
        Frontier queue;
        Reached back;  // of the search back from the end
        Frontier backQueue;
    };

    Ways(Arrays& arrays, const Rule& rule, const std::vector<Link>& links, const QRectF& area, const QRectF& outer,
         const Laid& laid);

    // The line of link k, of source net: from its start rightwards to its end, reached rightwards, within the area but
    // to reach an end beyond it (and within the outer area, where one is given, at a level of the rule no way within
    // the area keeps), keeping off the lines of other sources laid where there is room. Empty when an end is no number.
    Route find(int k, int net);
    // Marks a line laid.
    void taken(const Route& route);
    // The segments from each point to the next.
    static Route routeOf(const std::vector<QPointF>& points);
    // The other way: the start of a route and the end of each of its segments; false when they do not join up.
    static bool pointsOf(const Route& route, std::vector<QPointF>& points);

private:
    // Whether the step from node (i, j) in direction d meets an area of the level's kinds that is not the link's own.
    bool meets(int level, int i, int j, int d) const;
    // Whether the stretch of row (across) or column `line` from node a to node b meets none.
    bool keeps(int level, bool across, int line, int a, int b) const;
    // Whether a way keeps the level: the regions the link's start and end lie in, joined by the steps its own areas
    // alone meet.
    bool exists(int level);
    // A line with two bends across a lane, or with four around by a row: its corners (nodes), or none.
    std::vector<std::pair<int, int>> shaped(int level);
    // The corners (nodes) of the way the search finds at the level.
    std::vector<std::pair<int, int>> searched(int level);
    // Moves each segment of a way but the first and the last over to the nearest line along which no line of another
    // source runs, where the way still keeps the level.
    void spread(int level, std::vector<std::pair<int, int>>& corners) const;

    // Whether a line laid runs along row (across) or column `line` from node a to node b.
    bool along(bool across, int line, int a, int b) const;
    // The nodes within the link's room in the area given: kNear off its edges, but to reach an end beyond them.
    void roomIn(const QRectF& area);

    Arrays& m_arrays;
    const Rule& m_rule;
    const std::vector<Link>& m_links;
    QRectF m_area;
    QRectF m_outer;
    const Laid& m_laid;
    Lattice m_lattice;
    Taken m_taken;
    // The link taken.
    const Link* m_link = nullptr;
    int m_net = 0;
    int m_is = 0;  // its start and end nodes
    int m_js = 0;
    int m_ig = 0;
    int m_jg = 0;
    int m_i0 = 0;  // the nodes within its room
    int m_i1 = 0;
    int m_j0 = 0;
    int m_j1 = 0;
    std::vector<std::pair<QRectF, unsigned>> m_own;  // its own areas
    int m_turn = 0;                                  // the links taken
};

}  // namespace linkroutes::grid
