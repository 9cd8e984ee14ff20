// Ways that keep the rule: the level a way keeps, the lines with two or four bends along free lanes, the search over
// the lattice, and the lanes a searched way moves over to.
#include "routing/ways.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

namespace linkroutes::grid {

namespace {

// What a line pays per twip it runs under a block (drawn over it) or beside its frame, beyond its length.
constexpr double kUnderBlock = 4;
// How much more than its length and bends the way left from a state counts in the order states are taken in: the
// search goes first where the end lies.
constexpr double kGreed = 2;
// What a line pays per twip it runs along a line of another source nearer than kNear (they would read as one).
constexpr double kAlongOne = 8;
// The lanes right of the start and left of the end a line with four bends tries, and the lines each way a segment of a
// searched way moves over to, at most.
constexpr int kLanesTried = 6;
constexpr int kRowsTried = 16;
// How far apart the lanes lines taken one after another prefer stand.
constexpr double kLaneStep = 50;
constexpr int kOutsTried = 64;
constexpr int kColumnsTried = 32;
// The lines with four bends a link weighs at most before it takes the one lines laid take the least of.
constexpr int kShapesWeighed = 16;
constexpr int kSpreadLines = 48;
// The lines beside a segment of a line whose gaps it may move to, at most.
constexpr int kGapsKept = 32;


// Calls f(word, bits) for the words of a row of bits that hold bits from `from` to `to` (both included).
template <class F>
void eachWord(int from, int to, F f) {
    for (int w = from >> 6; w <= to >> 6; ++w) {
        quint64 bits = ~quint64(0);
        if (w == from >> 6) bits &= ~quint64(0) << (from & 63);
        if (w == to >> 6) bits &= ~quint64(0) >> (63 - (to & 63));
        f(size_t(w), bits);
    }
}

}  // namespace

Taken::Taken(const Lattice& lattice)
    : m_lattice(lattice), m_wordsX((lattice.columns() + 63) / 64), m_wordsY((lattice.rows() + 63) / 64) {
    for (const bool down : {false, true}) {
        const size_t lines = size_t(down ? lattice.columns() : lattice.rows());
        const size_t words = size_t(down ? m_wordsY : m_wordsX);
        m_near[down].assign(lines * words, 0);
        m_one[down].assign(lines * words, 0);
        m_before[down].assign(lines * (words + 1), 0);
    }
}

void Taken::add(bool down, double on, double a, double b) {
    if (a > b) std::swap(a, b);
    const auto first = [&](bool columns, double v) { return columns ? m_lattice.columnFrom(v) : m_lattice.rowFrom(v); };
    const auto at = [&](bool columns, int l) { return columns ? m_lattice.x(l) : m_lattice.y(l); };
    const int lines = down ? m_lattice.columns() : m_lattice.rows();
    const int nodes = down ? m_lattice.rows() : m_lattice.columns();
    // The steps from node s0 to s1 (each from a node to the next) overlap the stretch.
    int s0 = std::max(0, first(!down, a) - 1);
    if (s0 + 1 < nodes && at(!down, s0 + 1) <= a) ++s0;
    const int s1 = std::min(nodes - 2, first(!down, b) - 1);
    if (s0 > s1) return;
    const size_t words = size_t(down ? m_wordsY : m_wordsX);
    for (int l = first(down, on - kNear); l < lines && at(down, l) < on + kNear; ++l) {
        if (!(at(down, l) > on - kNear)) continue;
        const bool one = std::abs(at(down, l) - on) < kOnOneLane;
        quint64* near = m_near[down].data() + size_t(l) * words;
        quint64* ones = m_one[down].data() + size_t(l) * words;
        eachWord(s0, s1, [&](size_t w, quint64 bits) {
            near[w] |= bits;
            if (one) ones[w] |= bits;
        });
        quint32* before = m_before[down].data() + size_t(l) * (words + 1);
        for (size_t w = size_t(s0 >> 6); w < words; ++w)
            before[w + 1] = before[w] + quint32(weight<false>(near[w], ones[w]));
    }
}

template <bool kHardware>
[[gnu::always_inline]] inline int Taken::weighing(bool down, int line, int a, int b) const {
    if (a > b) std::swap(a, b);
    if (a == b) return 0;
    const size_t words = size_t(down ? m_wordsY : m_wordsX);
    const quint64* near = m_near[down].data() + size_t(line) * words;
    const quint64* one = m_one[down].data() + size_t(line) * words;
    const quint32* before = m_before[down].data() + size_t(line) * (words + 1);
    const int from = a;
    const int to = b - 1;
    const int w0 = from >> 6;
    const int w1 = to >> 6;
    const quint64 low = ~quint64(0) << (from & 63);
    const quint64 high = ~quint64(0) >> (63 - (to & 63));
    if (w0 == w1) return weight<kHardware>(near[w0] & low & high, one[w0] & low & high);
    return weight<kHardware>(near[w0] & low, one[w0] & low) + int(before[w1] - before[w0 + 1]) +
           weight<kHardware>(near[w1] & high, one[w1] & high);
}

#if defined(__x86_64__) && defined(__GNUC__)
namespace {
const bool g_popcnt = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt") != 0;
}();
}  // namespace

__attribute__((target("popcnt"))) int Taken::weighByInstruction(bool down, int line, int a, int b) const {
    return weighing<true>(down, line, a, b);
}

int Taken::weigh(bool down, int line, int a, int b) const {
    return g_popcnt ? weighByInstruction(down, line, a, b) : weighing<false>(down, line, a, b);
}
#else
int Taken::weigh(bool down, int line, int a, int b) const { return weighing<false>(down, line, a, b); }
#endif

Ways::Ways(Arrays& arrays, const Rule& rule, const std::vector<Link>& links, const QRectF& area, const QRectF& outer,
           const Laid& laid)
    : m_arrays(arrays),
      m_rule(rule),
      m_links(links),
      m_area(area),
      m_outer(outer),
      m_laid(laid),
      m_lattice(rule, links, outer.isEmpty() || area.isEmpty() ? area : outer,
                outer.isEmpty() || area.isEmpty() ? QRectF() : area),
      m_taken(m_lattice) {
    laid.each(-1, [&](bool down, double on, double a, double b) { m_taken.add(down, on, a, b); });
}

void Ways::taken(const Route& route) {
    for (const QLineF& s : route) {
        if (!finite(s.p1()) || !finite(s.p2()) || s.p1() == s.p2()) continue;
        const bool down = s.x1() == s.x2();
        m_taken.add(down, down ? s.x1() : s.y1(), down ? s.y1() : s.x1(), down ? s.y2() : s.x2());
    }
}

bool Ways::meets(int level, int i, int j, int d) const {
    const int i2 = i + kStep[d][0];
    const int j2 = j + kStep[d][1];
    const bool across = isHorizontal(d);
    const int count = m_lattice.meeting(level, std::min(i, i2), std::min(j, j2), across);
    if (count == 0) return false;
    // What the lattice tells holds but where areas of the link's own meet the step: it meets another when more do.
    const QRectF step =
        QRectF(QPointF(m_lattice.x(i), m_lattice.y(j)), QPointF(m_lattice.x(i2), m_lattice.y(j2))).normalized();
    int own = 0;
    for (const auto& [rect, kind] : m_own)
        if ((kind & Lattice::kKindsAt[level]) && (across || !(kind & kAlongOnly)) && Rule::meets(rect, step)) ++own;
    return count > own || count == 255;
}

bool Ways::keeps(int level, bool across, int line, int a, int b) const {
    const int step = a < b ? 1 : -1;
    // From each step that meets an area on to the next: where the link's own areas alone meet it, the stretch goes on.
    for (int t = a; t != b; t += step) {
        t = m_lattice.reach(level, across, line, t, b);
        if (t == b) return true;
        if (across ? meets(level, t, line, step > 0 ? Right : Left) : meets(level, line, t, step > 0 ? Down : Up))
            return false;
    }
    return true;
}

bool Ways::along(bool across, int line, int a, int b) const {
    if (a > b) std::swap(a, b);
    return across ? m_laid.along(false, m_lattice.y(line), m_lattice.x(a), m_lattice.x(b), m_net)
                  : m_laid.along(true, m_lattice.x(line), m_lattice.y(a), m_lattice.y(b), m_net);
}

bool Ways::exists(int level) {
    // A line leaves its start rightwards and reaches its end rightwards.
    if (m_is + 1 > m_i1 || m_ig - 1 < m_i0 || meets(level, m_is, m_js, Right) || meets(level, m_ig - 1, m_jg, Right))
        return false;
    // A link with an end beyond the room has more: its way is searched for.
    if (m_i0 < m_lattice.roomLeft() || m_i1 > m_lattice.roomRight() || m_j0 < m_lattice.roomTop() ||
        m_j1 > m_lattice.roomBottom())
        return true;
    // The regions about its ends: those the nodes reach through the steps that the areas of its own that hold an end
    // alone meet (a flood within those areas).
    const int nx = m_lattice.columns();
    const auto regionsFrom = [&](int i0, int j0, std::vector<int>& out) {
        std::vector<std::pair<int, int>> flood{{i0, j0}};
        std::vector<int> seen{j0 * nx + i0};
        const auto inOwn = [&](int i, int j) {
            const QPointF p(m_lattice.x(i), m_lattice.y(j));
            return std::any_of(m_own.begin(), m_own.end(), [&](const std::pair<QRectF, unsigned>& o) {
                return (o.second & Lattice::kKindsAt[level]) && o.first.contains(p) &&
                       (o.first.contains(m_link->start) || o.first.contains(m_link->end));
            });
        };
        for (size_t f = 0; f < flood.size(); ++f) {
            const auto [i, j] = flood[f];
            out.push_back(m_lattice.region(level, i, j));
            if (!inOwn(i, j)) continue;
            for (int d = 0; d < 4; ++d) {
                const int i2 = i + kStep[d][0];
                const int j2 = j + kStep[d][1];
                if (i2 < m_i0 || i2 > m_i1 || j2 < m_j0 || j2 > m_j1 || meets(level, i, j, d)) continue;
                if (std::find(seen.begin(), seen.end(), j2 * nx + i2) != seen.end()) continue;
                seen.push_back(j2 * nx + i2);
                flood.emplace_back(i2, j2);
            }
        }
    };
    std::vector<int> from;
    std::vector<int> to;
    regionsFrom(m_is + 1, m_js, from);
    regionsFrom(m_ig - 1, m_jg, to);
    for (const int r : from)
        if (r >= 0 && std::find(to.begin(), to.end(), r) != to.end()) return true;
    return false;
}

std::vector<std::pair<int, int>> Ways::shaped(int level) {
    // How far the start's row reaches rightwards, the end's row leftwards.
    int right = m_is;
    for (;;) {
        right = m_lattice.reach(level, true, m_js, right, m_i1);
        if (right >= m_i1 || meets(level, right, m_js, Right)) break;
        ++right;
    }
    int left = m_ig;
    for (;;) {
        left = m_lattice.reach(level, true, m_jg, left, m_i0);
        if (left <= m_i0 || meets(level, left - 1, m_jg, Right)) break;
        --left;
    }
    const auto lane = [&](int i) { return m_lattice.laneColumn(i); };
    // What lines laid take of column i from row a to row b (its steps, of its own source too).
    const auto shared = [&](int i, int a, int b) { return m_taken.weigh(true, i, a, b); };
    // Of the columns in order (next() answers them, -1 when there are no more) that keep clear (open), the lane
    // lines laid take the least of from row a to row b (the first they take none of), of the first kColumnsTried
    // lanes; else the first column that keeps clear; -1 when there is none. Given a bound, only a lane taken less than
    // it, or none.
    const auto least = [&](auto next, auto open, int a, int b, int bound = std::numeric_limits<int>::max()) {
        const bool bounded = bound < std::numeric_limits<int>::max();
        int best = -1;
        int any = -1;
        int leastShared = bound;
        for (int tried = 0, i = next(); i >= 0 && tried < kColumnsTried; i = next()) {
            // A lane no less taken than the best one need not be looked at further.
            const int along = lane(i) ? shared(i, a, b) : leastShared;
            if ((best >= 0 || bounded) && along >= leastShared) {
                ++tried;
                continue;
            }
            if (!open(i)) continue;
            if (any < 0) any = i;
            if (!lane(i)) continue;
            ++tried;
            if (along < leastShared) {
                best = i;
                leastShared = along;
                if (along == 0) break;
            }
        }
        return best >= 0 ? best : bounded ? -1 : any;
    };
    // Two bends: down the column nearest the middle that keeps clear from row to row.
    if (m_is < m_ig) {
        const int from = std::max(m_is + 1, left);
        const int to = std::min(m_ig - 1, right);
        // From the middle, a lane farther off for each line taken before (round the span): lines spread over it.
        const double x0 = m_lattice.x(from);
        const double width = m_lattice.x(to) - x0 + kLaneStep;
        const double wanted = (m_link->start.x() + m_link->end.x()) / 2 - kLaneStep * m_turn;
        const int middle =
            std::clamp(m_lattice.columnFrom(x0 + std::fmod(std::fmod(wanted - x0, width) + width, width)), from, to);
        int shift = 0;
        bool upper = false;
        const auto next = [&]() {
            for (; middle - shift >= from || middle + shift <= to; upper = !upper) {
                const int i = upper ? middle + shift : middle - shift;
                if (upper) ++shift;
                if (i >= from && i <= to && !(upper && shift == 1 && i == middle)) {
                    upper = !upper;
                    return i;
                }
            }
            return -1;
        };
        const int i = from <= to ? least(
                                       next, [&](int c) { return keeps(level, false, c, m_js, m_jg); }, m_js, m_jg)
                                 : -1;
        if (i >= 0) return {{m_is, m_js}, {i, m_js}, {i, m_jg}, {m_ig, m_jg}};
    }
    // Four bends: down (or up) a column right of the start, along a row, down (or up) a column left of the end: the
    // columns nearest the start first, on each the rows nearest the end's row (lines going round spread over the
    // bands beside the rows they reach, not into those about the middle of many), then nearest the middle of the ends'
    // rows, along which it reaches a column the end's row reaches that keeps clear from the row to the end's row, those
    // under no block first; of those weighed, the one lines laid take the least of.
    const auto stretch = [&](bool across, int line, int at, int low, int high) {
        // The farthest nodes each way from `at` along the line that the steps between reach.
        int a = at;
        int b = at;
        for (;;) {
            a = m_lattice.reach(level, across, line, a, low);
            if (a <= low || (across ? meets(level, a, line, Left) : meets(level, line, a, Up))) break;
            --a;
        }
        for (;;) {
            b = m_lattice.reach(level, across, line, b, high);
            if (b >= high || (across ? meets(level, b, line, Right) : meets(level, line, b, Down))) break;
            ++b;
        }
        return std::make_pair(a, b);
    };
    // Not along the rows of the ends, nor so near them that it reads as one.
    const auto off = [&](int j) {
        return std::abs(m_lattice.y(j) - m_link->start.y()) >= kEndClearance &&
               std::abs(m_lattice.y(j) - m_link->end.y()) >= kNear;
    };
    const int middle = (m_js + m_jg) / 2;
    // The runs of neighbouring columns right of the start that reach the same rows.
    struct Out {
        int first;
        int last;
        int low;
        int high;
    };
    // The runs of lanes first; where there are none, of all columns.
    std::vector<Out> outs;
    for (const bool lanes : {true, false}) {
        for (int i = m_is + 1; i <= std::min(right, m_is + kOutsTried) && int(outs.size()) < kLanesTried; ++i) {
            if (lanes && !lane(i)) continue;
            const auto [low, high] = stretch(false, i, m_js, m_j0, m_j1);
            if (!outs.empty() && outs.back().low == low && outs.back().high == high) {
                outs.back().last = i;
                continue;
            }
            if (low < high) outs.push_back({i, i, low, high});
        }
        if (!outs.empty()) break;
    }
    std::vector<quint64> rows;
    std::vector<quint64> more;
    std::vector<quint64> open;
    std::vector<quint64> free;
    std::vector<std::pair<int, int>> first;
    int leastAlong = 0;
    int weighed = 0;
    // The rows nearest the end's row, from the first run of columns that serves; then those nearest the middle of the
    // ends' rows, from every run.
    for (int pass = 0; pass < 2 && (pass == 0 || middle != m_jg); ++pass) {
        const int near = pass == 0 ? m_jg : middle;
        for (const Out& out : outs) {
            if (near != middle && !first.empty()) break;
            // The rows along which a line from the run reaches a column the end's row reaches: those clear from the
            // run's nearest column to the nearest such column on either side.
            const int eastmost = std::min(m_ig - 1, out.first - 1);
            const int westmost = std::max(left, out.last + 1);
            rows.assign((size_t(m_lattice.rows()) + 63) / 64, 0);
            open.assign(rows.size(), 0);
            for (const auto& [b0, b1] : {std::make_pair(eastmost, out.first), std::make_pair(out.last, westmost)}) {
                if (b0 >= b1 || (b0 == eastmost && eastmost < left) || (b1 == westmost && westmost > m_ig - 1))
                    continue;
                m_lattice.clearRows(level, b0, b1, out.low, out.high, more);
                m_lattice.openRows(b0, b1, out.low, out.high, free);
                for (size_t w = 0; w < rows.size(); ++w) {
                    rows[w] |= more[w];
                    open[w] |= more[w] & free[w];
                }
            }
            for (const std::vector<quint64>* choice : {&open, &rows})
                for (int skip = 0, tried = 0; tried < kRowsTried; ++skip) {
                    const int m = Lattice::nearestRow(*choice, out.low, out.high, near, skip);
                    if (m < 0) break;
                    if (!off(m)) continue;
                    ++tried;
                    // The column left of the end, then the column of the run.
                    const int west = stretch(true, m, out.first, m_i0, m_i1).first;
                    const int east = stretch(true, m, out.last, m_i0, m_i1).second;
                    const int low = std::max(west, left);
                    const int high = std::min(east, m_ig - 1);
                    // From the end, a lane farther off for each line taken before (round the span), then on round.
                    const double x0 = m_lattice.x(low);
                    const double width = m_lattice.x(high) - x0 + kLaneStep;
                    const double wanted = m_link->end.x() - 2 * kLaneStep - kLaneStep * m_turn;
                    const int top = std::clamp(
                        m_lattice.columnFrom(x0 + std::fmod(std::fmod(wanted - x0, width) + width, width)), low, high);
                    int d = top;
                    bool wrapped = false;
                    const int b = least(
                        [&]() {
                            if (d < low && !wrapped) {
                                wrapped = true;
                                d = high;
                            }
                            return d >= low && (!wrapped || d > top) ? d-- : -1;
                        },
                        [&](int i) { return (i < out.first || i > out.last) && keeps(level, false, i, m, m_jg); }, m,
                        m_jg, first.empty() ? std::numeric_limits<int>::max() : leastAlong);
                    if (b < 0) continue;
                    int c = out.first;
                    const int a = least([&]() { return c <= out.last ? c++ : -1; },
                                        [&](int i) { return keeps(level, true, m, i, b); }, m_js, m);
                    if (a < 0) continue;
                    std::vector<std::pair<int, int>> corners{{m_is, m_js}, {a, m_js}, {a, m},
                                                             {b, m},       {b, m_jg}, {m_ig, m_jg}};
                    const int along = shared(a, m_js, m) + shared(b, m, m_jg) + m_taken.weigh(false, m, a, b);
                    if (along == 0) return corners;
                    if (first.empty() || along < leastAlong) {
                        first = std::move(corners);
                        leastAlong = along;
                    }
                    if (++weighed == kShapesWeighed) return first;
                }
        }
    }
    return first;
}

std::vector<std::pair<int, int>> Ways::searched(int level) {
    const int nx = m_lattice.columns();
    const int ends[2] = {m_js * nx + m_is, m_jg * nx + m_ig};
    // Two searches, from the start and back from the end, a state each in turn; the way is where they meet.
    Reached* reached[2] = {&m_arrays.reached, &m_arrays.back};
    Frontier* queue[2] = {&m_arrays.queue, &m_arrays.backQueue};
    const auto estimate = [&](int side, int state) {
        const int n = state / 2;
        const QPointF to = side == 0 ? m_link->end : m_link->start;
        const double x = m_lattice.x(n % nx);
        const double y = m_lattice.y(n / nx);
        return float(kGreed * (std::abs(x - to.x()) + std::abs(y - to.y()) + (x != to.x() && y != to.y() ? kBend : 0)));
    };
    for (int side = 0; side < 2; ++side) {
        reached[side]->reset(2 * size_t(nx) * size_t(m_lattice.rows()));
        queue[side]->clear();
        reached[side]->improve(ends[side] * 2, 0, 0, -1);
        queue[side]->push({estimate(side, ends[side] * 2), 0, ends[side] * 2});
    }
    int meet[2] = {-1, -1};
    for (int side = 0; meet[0] < 0 && !(queue[0]->empty() && queue[1]->empty()); side = 1 - side) {
        if (queue[side]->empty()) continue;
        const Queued q = queue[side]->pop();
        Reached& at = *reached[side];
        if (q.cost > at.cost(q.state) || at.closed(q.state)) continue;
        at.close(q.state);
        const int n = q.state / 2;
        const Reached& other = *reached[1 - side];
        // Where the other search reached the node, but going on the way this one came (the line would fold).
        const quint32 came = at.how(q.state);
        for (const int s : {n * 2, n * 2 + 1}) {
            const quint32 how = other.how(s);
            if (!other.reached(s) || meet[0] >= 0 ||
                ((came & Reached::kCame) && (how & Reached::kCame) && (came & 3) == (how & 3)))
                continue;
            meet[side] = q.state;
            meet[1 - side] = s;
        }
        if (meet[0] >= 0) break;
        const bool down = q.state % 2 == 1;
        const int i = n % nx;
        const int j = n / nx;
        for (int d = 0; d < 4; ++d) {
            // A line leaves its start rightwards and reaches its end rightwards: back from the end it leaves leftwards
            // and reaches the start leftwards. It never goes back the way it came.
            if ((n == ends[side] && d != (side == 0 ? Right : Left)) ||
                ((came & Reached::kCame) && d == (int(came & 3) ^ 1)))
                continue;
            const bool across = isHorizontal(d);
            const int i2 = i + kStep[d][0];
            const int j2 = j + kStep[d][1];
            if (i2 < m_i0 || i2 > m_i1 || j2 < m_j0 || j2 > m_j1 || meets(level, i, j, d)) continue;
            int ti = i2;
            int tj = j2;
            // A step of the link's own areas alone; or a run of steps that meet nothing, as far as the other end's row
            // or column.
            const int far = ends[1 - side];
            if (!m_lattice.blocked(level, std::min(i, i2), std::min(j, j2), across)) {
                if (across) {
                    int limit = d == Right ? m_i1 : m_i0;
                    const int fi = far % nx;
                    if (j == far / nx && (d == Right ? fi > i && fi < limit : fi < i && fi > limit)) limit = fi;
                    ti = m_lattice.run(level, i, j, d, limit);
                } else {
                    int limit = d == Down ? m_j1 : m_j0;
                    const int fj = far / nx;
                    if (d == Down ? fj > j && fj < limit : fj < j && fj > limit) limit = fj;
                    tj = m_lattice.run(level, i, j, d, limit);
                }
            }
            if (ti == i && tj == j) continue;
            const int to = tj * nx + ti;
            if (to == far && d != (side == 0 ? Right : Left)) continue;
            const double length = std::abs(m_lattice.x(ti) - m_lattice.x(i)) +
                                  std::abs(m_lattice.y(tj) - m_lattice.y(j));
            const bool under = m_lattice.underBlock(std::min(i, i2), std::min(j, j2), across);
            const int state = to * 2 + (across ? 0 : 1);
            const double a = across ? m_lattice.x(std::min(i, ti)) : m_lattice.y(std::min(j, tj));
            const double b = across ? m_lattice.x(std::max(i, ti)) : m_lattice.y(std::max(j, tj));
            const double along = m_laid.along(!across, across ? m_lattice.y(j) : m_lattice.x(i), a, b, m_net) ? b - a
                                                                                                              : 0;
            const double cost = double(q.cost) + (across == down ? kBend : 0) + length * (under ? 1 + kUnderBlock : 1) +
                                kAlongOne * along;
            if (at.improve(state, float(cost), Reached::kCame | quint32(d), q.state))
                queue[side]->push({float(cost) + estimate(side, state), float(cost), state});
        }
    }
    std::vector<std::pair<int, int>> corners;
    if (meet[0] < 0) return corners;
    const auto add = [&](int n) {
        const std::pair<int, int> p(n % nx, n / nx);
        const size_t c = corners.size();
        const bool straight = c >= 2 && ((corners[c - 2].first == p.first && corners[c - 1].first == p.first) ||
                                         (corners[c - 2].second == p.second && corners[c - 1].second == p.second));
        if (straight) corners.back() = p;
        else if (c == 0 || corners.back() != p) corners.push_back(p);
    };
    std::vector<int> forward;
    for (int state = meet[0]; state >= 0;
         state = (reached[0]->how(state) & Reached::kCame) ? reached[0]->from(state) : -1)
        forward.push_back(state / 2);
    for (auto n = forward.rbegin(); n != forward.rend(); ++n) add(*n);
    for (int state = meet[1]; state >= 0;
         state = (reached[1]->how(state) & Reached::kCame) ? reached[1]->from(state) : -1)
        add(state / 2);
    return corners;
}

void Ways::spread(int level, std::vector<std::pair<int, int>>& corners) const {
    for (size_t t = 1; t + 2 < corners.size(); ++t) {
        std::pair<int, int>& c = corners[t];
        std::pair<int, int>& c2 = corners[t + 1];
        const bool down = c.first == c2.first;
        const int on = down ? c.first : c.second;
        const int a = down ? c.second : c.first;
        const int b = down ? c2.second : c2.first;
        if (!along(!down, on, a, b)) continue;
        // The segments before and after it, across it: their far ends bound where it may move without folding back.
        const int before = down ? corners[t - 1].first : corners[t - 1].second;
        const int after = down ? corners[t + 2].first : corners[t + 2].second;
        const int low = std::max(down ? m_i0 : m_j0, std::max(std::min(before, on), std::min(after, on)) + 1);
        const int high = std::min(down ? m_i1 : m_j1, std::min(std::max(before, on), std::max(after, on)) - 1);
        // The nearest line each way along which no other source's line runs, as long as the way keeps to it.
        bool open[2] = {true, true};
        for (int shift = 1; shift <= kSpreadLines && (open[0] || open[1]); ++shift)
            for (int way = 0; way < 2; ++way) {
                if (!open[way]) continue;
                const int l = way == 0 ? on - shift : on + shift;
                if (l < low || l > high || !keeps(level, down, a, before, l) || !keeps(level, down, b, after, l) ||
                    !keeps(level, !down, l, a, b)) {
                    open[way] = false;
                    continue;
                }
                if (along(!down, l, a, b)) continue;
                (down ? c.first : c.second) = l;
                (down ? c2.first : c2.second) = l;
                open[0] = open[1] = false;
                break;
            }
    }
}

Route Ways::find(int k, int net) {
    const Link& link = m_links[size_t(k)];
    if (!finite(link.start) || !finite(link.end)) return {};
    m_link = &link;
    m_net = net;
    m_is = m_lattice.column(link.start.x());
    m_js = m_lattice.row(link.start.y());
    m_ig = m_lattice.column(link.end.x());
    m_jg = m_lattice.row(link.end.y());
    if (m_is < 0 || m_js < 0 || m_ig < 0 || m_jg < 0) return {};
    ++m_turn;
    m_own.clear();
    m_rule.own(link, [&](const QRectF& r, unsigned kind) { m_own.emplace_back(r, kind); });
    // Each level within the area first, then within the outer area.
    const bool beyond = !m_area.isEmpty() && !m_outer.isEmpty() && m_outer != m_area;
    const auto wayIn = [&](const QRectF& room, int level) {
        roomIn(room);
        std::vector<std::pair<int, int>> corners = shaped(level);
        if (corners.empty() && exists(level)) {
            corners = searched(level);
            spread(level, corners);
        }
        std::vector<QPointF> points;
        for (const auto& [i, j] : corners) points.emplace_back(m_lattice.x(i), m_lattice.y(j));
        if (!points.empty()) apart(m_laid, m_rule, link, room, m_net, points);
        return points;
    };
    for (int level = 0; level < Lattice::kLevels; ++level) {
        std::vector<QPointF> points = wayIn(m_area, level);
        if (points.empty() && beyond) points = wayIn(m_outer, level);
        if (!points.empty()) return routeOf(points);
    }
    roomIn(m_area);
    // No level kept: two bends across the middle, or four around below both ends, within the room.
    const auto x = [&](double v) { return std::clamp(v, m_lattice.x(m_i0), m_lattice.x(m_i1)); };
    const QPointF s = link.start;
    const QPointF e = link.end;
    std::vector<QPointF> points{s};
    if (s.x() < e.x()) {
        const double middle = x((s.x() + e.x()) / 2);
        points.insert(points.end(), {QPointF(middle, s.y()), QPointF(middle, e.y())});
    } else {
        const double row = std::clamp(std::max(s.y(), e.y()) + kPitch, m_lattice.y(m_j0), m_lattice.y(m_j1));
        const double out = x(s.x() + kPitch);
        const double in = x(e.x() - kPitch);
        points.insert(points.end(), {QPointF(out, s.y()), QPointF(out, row), QPointF(in, row), QPointF(in, e.y())});
    }
    points.push_back(e);
    return routeOf(points);
}

void Ways::roomIn(const QRectF& area) {
    m_i0 = 0;
    m_i1 = m_lattice.columns() - 1;
    m_j0 = 0;
    m_j1 = m_lattice.rows() - 1;
    if (area.isEmpty()) return;
    const QRectF in = area.adjusted(kNear, kNear, -kNear, -kNear);
    const QRectF ends = QRectF(m_link->start, m_link->end).normalized();
    m_i0 = m_lattice.columnFrom(ends.left() < in.left() ? ends.left() - kMargin : in.left());
    m_i1 = std::min(m_i1, m_lattice.columnFrom(ends.right() > in.right() ? ends.right() + kMargin : in.right()));
    m_j0 = m_lattice.rowFrom(ends.top() < in.top() ? ends.top() - kMargin : in.top());
    m_j1 = std::min(m_j1, m_lattice.rowFrom(ends.bottom() > in.bottom() ? ends.bottom() + kMargin : in.bottom()));
}

Span unfolded(const std::vector<QPointF>& points, size_t t, Span within) {
    const bool down = points[t].x() == points[t + 1].x();
    const double on = down ? points[t].x() : points[t].y();
    // Segments beside it that run its way (a line turning back along its own row) would slant.
    const auto across = [&](const QPointF& a, const QPointF& b) { return down ? a.y() == b.y() : a.x() == b.x(); };
    if (!across(points[t - 1], points[t]) || !across(points[t + 1], points[t + 2])) return {0, 0};
    for (const QPointF& end : {points[t - 1], points[t + 2]}) {
        const double v = down ? end.x() : end.y();
        if (v < on) within.low = std::max(within.low, v + kNear);
        else within.high = std::min(within.high, v - kNear);
    }
    return within;
}

Route Ways::routeOf(const std::vector<QPointF>& points) {
    Route route;
    for (size_t c = 0; c + 1 < points.size(); ++c)
        if (points[c] != points[c + 1]) route.emplace_back(points[c], points[c + 1]);
    return route;
}

bool Ways::pointsOf(const Route& route, std::vector<QPointF>& points) {
    points.clear();
    if (route.empty()) return false;
    points.push_back(route.front().p1());
    for (const QLineF& s : route)
        if (points.back() == s.p1()) points.push_back(s.p2());
    return points.size() == route.size() + 1;
}

bool movedIfKept(const Rule& rule, const Link& link, const QRectF& area, std::vector<QPointF>& points, size_t t,
                 double to, std::optional<unsigned>& broke) {
    QPointF& p = points[t];
    QPointF& q = points[t + 1];
    const bool down = p.x() == q.x();
    const double on = down ? p.x() : p.y();
    const auto put = [&](double v) {
        (down ? p.rx() : p.ry()) = v;
        (down ? q.rx() : q.ry()) = v;
    };
    const auto line = [&] { return Route{QLineF(points[t - 1], p), QLineF(p, q), QLineF(q, points[t + 2])}; };
    put(to);
    const Route moved = line();
    const unsigned now = rule.breaches(link, moved);
    if (now != 0 && !broke) {
        put(on);
        broke = rule.breaches(link, line());
        put(to);
    }
    if ((now & ~broke.value_or(0)) == 0 && !leaves(area, link, moved)) return true;
    put(on);
    return false;
}

namespace {

// The first (fromStart) or the last segment of a line along its end's row, the column beside it from points[t] to
// points[t + 1], stepping off the row at `at` to a row towards the column's other end (kNear short of it) and running
// on along it to the column: the nearest such row kApart or more off the row and off every line of another source
// along it, where the line then breaks nothing more of the rule, keeps within the area and no line of another source
// runs along the step; else the nearest beyond the end's row, no farther than kGapsFrom (the column runs on past it);
// else the same a step nearer the end, up to `steps` steps of `pitch`; within `work` (what it looks at counted off).
// Answers whether it stepped.
constexpr int kRuleWork = 10;
constexpr int kStepWork = 2000;
constexpr int kStepWorkEach = 2;
bool stepsOff(const Laid& laid, const Rule& rule, const Link& link, const QRectF& area, int net,
              std::vector<QPointF>& points, size_t t, bool fromStart, double at, int steps, double pitch, int& work) {
    const QPointF column = fromStart ? points[t] : points[t + 1];  // where the segment meets the column
    const QPointF other = fromStart ? points[t + 1] : points[t];   // the column's other end
    const QPointF end = fromStart ? points.front() : points.back();
    const double y0 = column.y();
    const double way = other.y() > y0 ? 1 : -1;
    const double reach = std::min(std::abs(other.y() - y0) - kNear, kGapsFrom);
    if (reach < kApart) return false;
    // What the segment and the column broke where they run.
    const Route before = fromStart ? Route{QLineF(points[0], points[1]), QLineF(points[1], points[2])}
                                   : Route{QLineF(points[t], points[t + 1]), QLineF(points[t + 1], points[t + 2])};
    std::optional<unsigned> broke;
    std::vector<double> beside;
    std::vector<double> rows;
    for (int step = 0; step <= steps && work > 0; ++step, at += fromStart ? -pitch : pitch) {
        const double x0 = std::min(at, column.x());
        const double x1 = std::max(at, column.x());
        if ((fromStart ? at - end.x() : end.x() - at) < kNear || x1 - x0 <= kApartAlong) return false;
        // The lines of other sources along the rows the step may take.
        beside.clear();
        laid.each(false, y0 + way * (reach - kGapsFrom) / 2, (reach + kGapsFrom) / 2 + kApart, net,
                  [&](double on, double from, double to) {
                      if (std::min(x1, to) - std::max(x0, from) > kApartAlong) beside.push_back(on);
                  });
        work -= 1 + int(beside.size());
        // The rows kApart off them all (each end of a gap between them), nearest first; then those beyond the end's
        // row, within kGapsFrom.
        rows.assign({y0 + way * kApart, y0 - way * kApart});
        for (const double on : beside) rows.insert(rows.end(), {on - kApart, on + kApart});
        const auto order = [&](double row) {
            const double off = (row - y0) * way;
            return off > 0 ? off : kFar - off;
        };
        std::sort(rows.begin(), rows.end(), [&](double a, double b) { return order(a) < order(b); });
        for (const double row : rows) {
            const double off = (row - y0) * way;
            if (std::abs(off) < kApart - 0.01 || off > reach) continue;
            if (off < -kGapsFrom) break;
            if (std::any_of(beside.begin(), beside.end(),
                            [&](double on) { return std::abs(on - row) < kApart - 0.01; }))
                continue;
            bool crowded = false;
            laid.each(true, at, kApart, net, [&](double, double from, double to) {
                crowded = crowded || std::min(std::max(y0, row), to) > std::max(std::min(y0, row), from);
            });
            if (crowded) break;
            const Route after = Ways::routeOf(
                fromStart ? std::vector<QPointF>{points[0], {at, y0}, {at, row}, {column.x(), row}, points[2]}
                          : std::vector<QPointF>{points[t], {column.x(), row}, {at, row}, {at, y0}, points[t + 2]});
            const unsigned now = rule.breaches(link, after);
            if (now != 0 && !broke) broke = rule.breaches(link, before);
            work -= kRuleWork;
            if ((now & ~broke.value_or(0)) != 0 || leaves(area, link, after)) {
                if (work <= 0) return false;
                continue;
            }
            if (fromStart) {
                points[1] = {at, y0};
                points.insert(points.begin() + 2, {QPointF(at, row), QPointF(column.x(), row)});
            } else {
                points[t + 1] = {column.x(), row};
                points.insert(points.begin() + std::ptrdiff_t(t) + 2, {QPointF(at, row), QPointF(at, y0)});
            }
            return true;
        }
    }
    return false;
}

}  // namespace

void apart(const Laid& laid, const Rule& rule, const Link& link, const QRectF& area, int net,
           std::vector<QPointF>& points, double reach, size_t tries) {
    for (size_t t = 1; t + 2 < points.size(); ++t) {
        QPointF& p = points[t];
        QPointF& q = points[t + 1];
        const Stretch s = stretchOf(p, q);
        const double least = laid.shared(s.down, s.on, s.from, s.to, net);
        if (least == 0) continue;
        // No farther than reach.
        const Span room = unfolded(points, t, {s.on - reach, s.on + reach});
        const double low = room.low;
        const double high = room.high;
        if (low >= high) continue;
        // The middles of the gaps between the lines of other sources along it there taken less than where it runs,
        // the least taken first, the widest gap first among equals; the first where the line breaks nothing more.
        std::array<double, kGapsKept> beside;
        size_t lines = 0;
        beside[lines++] = low;
        beside[lines++] = high;
        bool full = false;  // lines left out: the gaps are checked
        laid.each(s.down, s.on, std::max(s.on - low, high - s.on), net, [&](double at, double from, double to) {
            if (!(low < at && at < high && from < s.to && s.from < to)) return;
            if (lines < beside.size()) beside[lines++] = at;
            else full = true;
        });
        std::sort(beside.begin(), beside.begin() + std::ptrdiff_t(lines));
        std::array<std::tuple<double, double, double>, kGapsKept> places;
        size_t count = 0;
        for (size_t l = 0; l + 1 < lines; ++l) {
            const double gap = beside[l + 1] - beside[l];
            const double to = (beside[l] + beside[l + 1]) / 2;
            if (gap < kOnOneLane || std::abs(to - s.on) < kOnOneLane) continue;
            // Between two lines kNear off it on each side, none runs along it.
            const bool clear = gap >= 2 * kNear && beside[l] != low && beside[l + 1] != high && !full;
            const double along = clear ? 0 : laid.shared(s.down, to, s.from, s.to, net);
            if (along < least) places[count++] = {along, -gap, to};
        }
        if (count == 0) continue;
        std::sort(places.begin(), places.begin() + std::ptrdiff_t(count));
        std::optional<unsigned> broke;
        for (size_t c = 0; c < std::min(count, tries); ++c)
            if (movedIfKept(rule, link, area, points, t, std::get<2>(places[c]), broke)) break;
    }
}

bool placedEvenly(const std::vector<Span>& rooms, int a, int b, double first, double pitch, double after, double before,
                  std::vector<double>& at) {
    for (int n = a; n < b; ++n)
        at[size_t(n)] =
            std::max({first + pitch * double(n - a), rooms[size_t(n)].low, n == a ? after : at[size_t(n - 1)] + pitch});
    for (int n = b; n-- > a;)
        at[size_t(n)] =
            std::min({at[size_t(n)], rooms[size_t(n)].high, n + 1 == b ? before : at[size_t(n + 1)] - pitch});
    for (int n = a; n < b; ++n)
        if (!rooms[size_t(n)].holds(at[size_t(n)]) ||
            at[size_t(n)] < (n == a ? after : at[size_t(n - 1)] + pitch) - 0.01 ||
            (n + 1 == b && at[size_t(n)] > before + 0.01))
            return false;
    return true;
}

namespace {

// Places columns a..b-1 (in order, each within its room) between the columns placed before (at[a-1], when left) and
// after (at[b], when right): pitch apart where their rooms allow, evenly about where they run (where); else the run of
// them whose rooms allow the least pitch evenly at that, then those either side of it the same way, each run as far
// apart as its rooms allow. False where a run would stand nearer than least.
bool spreadOut(const std::vector<Span>& rooms, const std::vector<double>& where, int a, int b, bool left, bool right,
               double pitch, double least, std::vector<double>& at) {
    if (a >= b) return true;
    const double first = (where[size_t(a)] + where[size_t(b - 1)]) / 2 - pitch * double(b - a - 1) / 2;
    if (placedEvenly(rooms, a, b, first, pitch, left ? at[size_t(a - 1)] + pitch : -kFar,
                     right ? at[size_t(b)] - pitch : kFar, at))
        return true;
    // The run from i to j (the columns placed either side included) whose rooms allow the least pitch.
    const auto low = [&](int n) { return n < a ? at[size_t(n)] : rooms[size_t(n)].low; };
    const auto high = [&](int n) { return n >= b ? at[size_t(n)] : rooms[size_t(n)].high; };
    double tightest = kFar;
    int ti = -1;
    int tj = -1;
    for (int i = left ? a - 1 : a; i < b; ++i) {
        if (!(low(i) > -kFar)) continue;
        for (int j = i + 1; j <= (right ? b : b - 1); ++j) {
            if (!(high(j) < kFar)) continue;
            const double p = (high(j) - low(i)) / double(j - i);
            if (p < tightest) {
                tightest = p;
                ti = i;
                tj = j;
            }
        }
    }
    if (ti < 0 || !(tightest >= least) || tightest >= pitch) return false;
    for (int n = std::max(ti, a); n <= std::min(tj, b - 1); ++n) at[size_t(n)] = low(ti) + tightest * double(n - ti);
    return spreadOut(rooms, where, a, ti, left, true, pitch, least, at) &&
           spreadOut(rooms, where, tj + 1, b, true, right, pitch, least, at);
}

// spreadRisers() for the columns (down) or the rows.
void spreadAlong(bool down, Laid& laid, const Rule& rule, const std::vector<Link>& links, const std::vector<int>& net,
                 const QRectF& area, std::vector<Route>& routes, std::vector<char>& packed,
                 const std::vector<size_t>& first) {
    const auto across = [down](const QPointF& p) { return down ? p.x() : p.y(); };
    const auto along = [down](const QPointF& p) { return down ? p.y() : p.x(); };
    const auto moved = [down](const QPointF& p, double to) { return down ? QPointF(to, p.y()) : QPointF(p.x(), to); };
    // The columns of lines but the first and the last segment, longer than kApartAlong, sorted by where they lie.
    struct Riser {
        double on;
        double from;
        double to;
        size_t k;
        size_t t;
        int net;
        bool near;
    };
    std::vector<Riser> all;
    size_t segments = 0;
    for (const Route& route : routes) segments += route.size();
    all.reserve(segments);
    for (size_t k = 0; k < routes.size(); ++k) {
        const Route& route = routes[k];
        for (size_t t = 1; t + 1 < route.size(); ++t) {
            const QLineF& s = route[t];
            if (across(s.p1()) != across(s.p2()) || std::abs(along(s.p2()) - along(s.p1())) <= kApartAlong) continue;
            all.push_back({across(s.p1()), std::min(along(s.p1()), along(s.p2())),
                           std::max(along(s.p1()), along(s.p2())), k, t, net[k], false});
        }
    }
    std::sort(all.begin(), all.end(),
              [](const Riser& a, const Riser& b) { return a.on != b.on ? a.on < b.on : a.k < b.k; });
    // Those that run along one of another source nearer than kApart, joined into groups (crowded corridors) by it.
    std::vector<size_t> group(all.size());
    for (size_t i = 0; i < all.size(); ++i) group[i] = i;
    const auto root = [&](size_t i) {
        while (group[i] != i) i = group[i] = group[group[i]];
        return i;
    };
    const double joined = 2 * kApart;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size() && all[j].on - all[i].on < joined; ++j)
            if (std::min(all[i].to, all[j].to) - std::max(all[i].from, all[j].from) > kApartAlong) {
                if (all[i].net != all[j].net && all[j].on - all[i].on < kApart) all[i].near = all[j].near = true;
                if (all[i].net != all[j].net || all[j].on - all[i].on < kApart) group[root(j)] = root(i);
            }
    // The groups, each left to right.
    std::vector<char> crowded(all.size(), 0);
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].near) crowded[root(i)] = 1;
    std::vector<std::pair<size_t, size_t>> grouped;  // root, riser
    for (size_t i = 0; i < all.size(); ++i)
        if (crowded[root(i)]) grouped.emplace_back(root(i), i);
    std::sort(grouped.begin(), grouped.end());
    // The four points about segment t of a route: the start of the one before, its own ends, the end of the one after.
    std::vector<QPointF> around(4);
    const auto aroundOf = [&](const Riser& r) {
        const Route& route = routes[r.k];
        const QLineF& before = route[r.t - 1];
        const QLineF& column = route[r.t];
        const QLineF& after = route[r.t + 1];
        around[0] = before.p1();
        around[1] = column.p1();
        around[2] = column.p2();
        around[3] = after.p2();
        return before.p2() == column.p1() && after.p1() == column.p2() && across(column.p1()) == r.on &&
               across(column.p2()) == r.on;
    };
    std::vector<size_t> members;
    std::vector<size_t> byFrom;
    std::vector<int> of(all.size(), 0);  // the column each takes
    std::vector<double> until;           // per column, where what it holds ends
    std::vector<int> holders;            // ... and their source
    std::vector<double> sums;
    std::vector<int> sizes;
    std::vector<std::pair<double, size_t>> order;
    std::vector<double> at;
    std::vector<double> columnAt;
    std::vector<char> nearer;  // per column, whether it stands nearer than kApart to one beside it
    std::vector<Span> squeezed;
    std::vector<double> where;
    std::vector<Span> rooms;
    std::vector<Span> grown;   // ... and where the rows beside their lines grow
    std::vector<Span> traded;  // ... and where they have room but for the rows ahead of labels
    // An area the rule keeps lines off: along from..to, across low..high; whether it is a row ahead of a label.
    struct Kept {
        double from;
        double to;
        double low;
        double high;
        bool ahead;
    };
    std::vector<Kept> kept;
    std::vector<Kept> tall;  // longer than kTall
    constexpr double kTall = 1000;
    constexpr size_t kTradedFrom = 24;  // the columns of a corridor crowded enough to trade the rows ahead of labels
    Route before(3);
    Route after(3);
    for (size_t begin = 0; begin < grouped.size();) {
        size_t end = begin;
        members.clear();
        for (; end < grouped.size() && grouped[end].first == grouped[begin].first; ++end)
            members.push_back(grouped[end].second);
        begin = end;
        if (members.size() < 2) continue;
        const double least = all[members.front()].on;
        const double most = all[members.back()].on;
        // The columns they need: those of other sources that run along one another take columns of their own, each
        // the first free from the top down.
        byFrom = members;
        std::sort(byFrom.begin(), byFrom.end(), [&](size_t a, size_t b) { return all[a].from < all[b].from; });
        size_t count = 0;  // the columns taken
        sums.clear();
        sizes.clear();
        until.clear();
        holders.clear();
        for (const size_t i : byFrom) {
            const Riser& r = all[i];
            // A column is free where what it holds ends before this one begins (kApartAlong over); what it holds is
            // of one source, which this one may share.
            size_t c = 0;
            while (c < count && until[c] - r.from > kApartAlong && holders[c] != r.net) ++c;
            if (c == count) {
                ++count;
                until.push_back(r.to);
                holders.push_back(r.net);
                sums.push_back(0);
                sizes.push_back(0);
            } else if (until[c] - r.from > kApartAlong) {
                until[c] = std::max(until[c], r.to);
            } else {
                until[c] = r.to;
                holders[c] = r.net;
            }
            of[i] = int(c);
        }
        // Each column's room: where every one of its lines has room.
        rooms.assign(count, Span{-kFar, kFar});
        grown.assign(count, Span{-kFar, kFar});
        traded.assign(count, Span{-kFar, kFar});
        // What the rule keeps lines off about the corridor, as far as they may spread (kApart apart about where they
        // run), kept across, then along; the long ones (boxes) apart.
        const double middle = (least + most) / 2;
        const double reach = kApart * double(count + 1) / 2;
        double top = kFar;
        double bottom = -kFar;
        for (const size_t i : members) {
            top = std::min(top, all[i].from);
            bottom = std::max(bottom, all[i].to);
        }
        const QRectF corridor = down ? QRectF(QPointF(middle - reach, top), QPointF(middle + reach, bottom))
                                     : QRectF(QPointF(top, middle - reach), QPointF(bottom, middle + reach));
        kept.clear();
        tall.clear();
        double longest = 0;
        rule.each(corridor, down ? kAnyBreach & ~unsigned(kAlongOnly) : kAnyBreach,
                  [&](const QRectF& a, unsigned kind) {
                      const bool ahead = kind == kRowAhead;
                      const Kept k = down ? Kept{a.top(), a.bottom(), a.left(), a.right(), ahead}
                                          : Kept{a.left(), a.right(), a.top(), a.bottom(), ahead};
                      if (k.to - k.from > kTall) {
                          tall.push_back(k);
                      } else {
                          kept.push_back(k);
                          longest = std::max(longest, k.to - k.from);
                      }
                  });
        const auto startsBefore = [](const Kept& area, double value) { return area.from < value; };
        std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.from < b.from; });
        for (const size_t i : members) {
            if (!aroundOf(all[i])) continue;
            const Riser& r = all[i];
            Span room = unfolded(around, 1, {-kFar, kFar});
            Span trade = room;
            // ... and where it passes nothing of the rule beside it (what it passes where it runs, it passes anyway).
            const auto keepOff = [&](const Kept& k) {
                if (k.to <= r.from || k.from >= r.to) return;
                if (k.high <= r.on) room.low = std::max(room.low, k.high);
                else if (k.low >= r.on) room.high = std::min(room.high, k.low);
                if (k.ahead) return;
                if (k.high <= r.on) trade.low = std::max(trade.low, k.high);
                else if (k.low >= r.on) trade.high = std::min(trade.high, k.low);
            };
            for (auto k = std::lower_bound(kept.begin(), kept.end(), r.from - longest, startsBefore);
                 k != kept.end() && k->from < r.to; ++k)
                keepOff(*k);
            for (const Kept& k : tall) keepOff(k);
            Span& in = rooms[size_t(of[i])];
            in.low = std::max(in.low, room.low);
            in.high = std::min(in.high, room.high);
            Span& out = traded[size_t(of[i])];
            out.low = std::max(out.low, trade.low);
            out.high = std::min(out.high, trade.high);
            // ... and where the rows beside it, where they grow, pass nothing of the rule either.
            for (const auto& [far, near] : {std::pair{around[0], around[1]}, std::pair{around[3], around[2]}}) {
                const Span row = rule.reach(links[r.k], !down, along(near), r.on, kAlongOnly);
                if (across(far) < r.on) room.high = std::min(room.high, row.high);
                else room.low = std::max(room.low, row.low);
            }
            Span& grows = grown[size_t(of[i])];
            grows.low = std::max(grows.low, room.low);
            grows.high = std::min(grows.high, room.high);
        }
        // Evenly, kApart apart where they have the room, about where they run; the columns in the order of where their
        // lines run now, on average, each within its room (one narrower than twice kApart as if it had any: its lines
        // stay where moving them breaks the rule). Closer where the rooms are narrower, each run of them as far apart
        // as its rooms allow, down to kOnOneLane.
        order.clear();
        for (const size_t i : members) {
            sums[size_t(of[i])] += all[i].on;
            ++sizes[size_t(of[i])];
        }
        for (size_t c = 0; c < count; ++c) order.emplace_back(sums[c] / double(sizes[c]), c);
        std::sort(order.begin(), order.end());
        bool rowsGrow = true;
        bool trading = false;
        const auto roomOf = [&](size_t n) {
            const Span& r = (trading ? traded : rowsGrow ? grown : rooms)[order[n].second];
            return r.high - r.low >= 2 * kApart ? r : Span{-kFar, kFar};
        };
        at.assign(count, 0);
        // Each column's room as the stage leaves it (squeezed).
        const auto roomsNow = [&]() {
            squeezed.clear();
            for (size_t n = 0; n < count; ++n) squeezed.push_back(roomOf(n));
        };
        // Placed pitch apart, each within its room, nearest where they would stand evenly about where they run.
        const auto place = [&](double pitch) {
            roomsNow();
            return placedEvenly(squeezed, 0, int(count), (least + most) / 2 - pitch * double(count - 1) / 2, pitch,
                                -kFar, kFar, at);
        };
        // kApart apart where they have the room; else each run of them as far apart as its rooms allow.
        bool placed = place(kApart);
        if (!placed) {
            rowsGrow = false;
            placed = place(kApart);
        }
        // Rows the rows ahead of labels leave too narrow for their lines kApart apart run along those rows rather than
        // nearer one another (down to one pixel), and closer only where that room is too narrow as well.
        if (!placed && !down && count >= kTradedFrom) {
            trading = true;
            placed = place(kApart);
        }
        if (!placed) {
            roomsNow();
            where.clear();
            for (size_t n = 0; n < count; ++n) where.push_back(order[n].first);
            placed = spreadOut(squeezed, where, 0, int(count), false, false, kApart, kOnOneLane, at);
        }
        if (!placed) continue;
        columnAt.assign(count, 0);
        nearer.assign(count, 0);
        for (size_t n = 0; n < count; ++n) {
            columnAt[order[n].second] = std::round(at[n]);
            nearer[order[n].second] = char((n > 0 && at[n] - at[n - 1] < kApart - 0.01) ||
                                           (n + 1 < count && at[n + 1] - at[n] < kApart - 0.01));
        }
        for (const size_t i : members) {
            const Riser& r = all[i];
            const double x = columnAt[size_t(of[i])];
            // Within its room as the lines moved before it leave it.
            if (std::abs(x - r.on) < 1) {
                if (nearer[size_t(of[i])]) packed[first[r.k] + r.t] = 1;
                continue;
            }
            if (!aroundOf(r) || !unfolded(around, 1, {-kFar, kFar}).holds(x)) continue;
            const QPointF p = around[1];
            const QPointF q = around[2];
            const QPointF p2 = moved(p, x);
            const QPointF q2 = moved(q, x);
            // The rows beside it where they grow, then the column there, break nothing (the rest is as it was); but for
            // the rows ahead of labels where they are traded, or where a column moves off one of another source.
            const unsigned kinds =
                trading || (down && r.near && count >= kTradedFrom) ? kAnyBreach & ~unsigned(kRowAhead) : kAnyBreach;
            if (std::abs(x - across(around[0])) > std::abs(r.on - across(around[0])) &&
                rule.breaches(links[r.k], p, p2, kinds) != 0)
                continue;
            if (std::abs(x - across(around[3])) > std::abs(r.on - across(around[3])) &&
                rule.breaches(links[r.k], q, q2, kinds) != 0)
                continue;
            if (rule.breaches(links[r.k], p2, q2, kinds) != 0) continue;
            before[0] = QLineF(around[0], p);
            before[1] = QLineF(p, q);
            before[2] = QLineF(q, around[3]);
            after[0] = QLineF(around[0], p2);
            after[1] = QLineF(p2, q2);
            after[2] = QLineF(q2, around[3]);
            // Within the area, kNear off its edges, as the column is (the rows beside it have their far ends kept).
            const QRectF in = area.adjusted(kNear, kNear, -kNear, -kNear);
            const auto inside = [&](const QPointF& v) {
                return in.left() <= v.x() && v.x() <= in.right() && in.top() <= v.y() && v.y() <= in.bottom();
            };
            if (!(inside(p2) && inside(q2)) && leaves(area, links[r.k], after)) continue;
            laid.remove(before, net[r.k]);
            laid.add(after, net[r.k]);
            std::copy(after.begin(), after.end(), routes[r.k].begin() + std::ptrdiff_t(r.t - 1));
            if (nearer[size_t(of[i])]) packed[first[r.k] + r.t] = 1;
        }
    }
}

}  // namespace

void spreadRisers(Laid& laid, const Rule& rule, const std::vector<Link>& links, const std::vector<int>& net,
                  const QRectF& area, std::vector<Route>& routes, std::vector<char>& packed) {
    std::vector<size_t> first(routes.size() + 1, 0);
    for (size_t k = 0; k < routes.size(); ++k) first[k + 1] = first[k] + routes[k].size();
    packed.assign(first.back(), 0);
    for (const bool down : {true, false}) spreadAlong(down, laid, rule, links, net, area, routes, packed, first);
}

void keepApart(Laid& laid, const Rule& rule, const std::vector<Link>& links, const std::vector<int>& net,
               const QRectF& area, std::vector<Route>& routes, const std::vector<char>& packed) {
    // How far a column beside a first or a last segment steps nearer its end, and how many times at most.
    constexpr double kEndStep = kApart / 3;
    constexpr int kEndSteps = 40;
    // What the steps off the ends' rows look at at most (lines beside a step and a tenth of a rule's check each): a
    // routing of few links never runs out of it, one of very many takes it in bounded time.
    int work = kStepWork + kStepWorkEach * int(links.size());
    // The segments that run so near along one of another source, found once among all sorted by where they lie.
    struct Along {
        bool down;
        double on;
        double from;
        double to;
        size_t at;  // in `near`
        int net;
    };
    std::vector<Along> all;
    std::vector<size_t> first(routes.size() + 1, 0);
    for (size_t k = 0; k < routes.size(); ++k) {
        first[k + 1] = first[k] + routes[k].size();
        for (size_t t = 0; t < routes[k].size(); ++t) {
            const QLineF& s = routes[k][t];
            if (s.p1() == s.p2()) continue;
            const bool down = s.x1() == s.x2();
            const double a = down ? s.y1() : s.x1();
            const double b = down ? s.y2() : s.x2();
            if (std::abs(b - a) > kApartAlong)
                all.push_back({down, down ? s.x1() : s.y1(), std::min(a, b), std::max(a, b), first[k] + t, net[k]});
        }
    }
    std::sort(all.begin(), all.end(),
              [](const Along& a, const Along& b) { return a.down != b.down ? a.down < b.down : a.on < b.on; });
    std::vector<char> near(first.back(), 0);
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size() && all[j].down == all[i].down && all[j].on - all[i].on < kApart; ++j)
            if (all[j].net != all[i].net &&
                std::min(all[i].to, all[j].to) - std::max(all[i].from, all[j].from) > kApartAlong)
                near[all[i].at] = near[all[j].at] = 1;
    std::vector<QPointF> points;
    std::vector<double> beside;
    std::vector<double> places;
    for (size_t k = 0; k < routes.size(); ++k) {
        Route& route = routes[k];
        if (route.size() < 3 || std::none_of(near.begin() + std::ptrdiff_t(first[k]),
                                             near.begin() + std::ptrdiff_t(first[k + 1]), [](char c) { return c; }))
            continue;
        if (!Ways::pointsOf(route, points)) continue;
        bool moved = false;
        for (size_t t = 1; t + 2 < points.size(); ++t) {
            if (!near[first[k] + t] || packed[first[k] + t]) continue;
            QPointF& p = points[t];
            QPointF& q = points[t + 1];
            const Stretch s = stretchOf(p, q);
            if (s.to - s.from <= kApartAlong) continue;
            // The lines of other sources that run along it farther than kApartAlong, nearest first, then within reach.
            const auto along = [&](double from, double to) {
                return std::min(s.to, to) - std::max(s.from, from) > kApartAlong;
            };
            double nearest = kApart;
            laid.each(s.down, s.on, kApart, net[k], [&](double at, double from, double to) {
                if (along(from, to)) nearest = std::min(nearest, std::abs(at - s.on));
            });
            if (nearest >= kApart) continue;
            const Span room = unfolded(points, t, {s.on - kKeepApartReach, s.on + kKeepApartReach});
            if (!(room.low < room.high)) continue;
            beside.clear();
            laid.each(s.down, s.on, kKeepApartReach + kApart, net[k], [&](double at, double from, double to) {
                if (along(from, to)) beside.push_back(at);
            });
            std::sort(beside.begin(), beside.end());
            // The places kApart off a line beside it that no other line runs nearer along, the nearest first; else the
            // middle of a gap between them (a corridor without the room) along which fewer run nearer than kApart than
            // where it runs, or as many farther off.
            places.clear();
            const auto clear = [&](double to) {
                const auto n = std::lower_bound(beside.begin(), beside.end(), to - kApart + 0.01);
                return n == beside.end() || *n > to + kApart - 0.01;
            };
            for (const double at : beside)
                for (const double to : {at - kApart, at + kApart})
                    if (room.holds(to) && clear(to)) places.push_back(to);
            if (places.empty()) {
                const auto count = [&](double to) {
                    return std::upper_bound(beside.begin(), beside.end(), to + kApart - 0.01) -
                           std::lower_bound(beside.begin(), beside.end(), to - kApart + 0.01);
                };
                auto best = std::make_pair(count(s.on), -nearest);
                double middle = s.on;
                size_t lo = 0;
                size_t hi = 0;
                for (size_t l = 0; l + 1 < beside.size(); ++l) {
                    const double to = (beside[l] + beside[l + 1]) / 2;
                    while (lo < beside.size() && beside[lo] <= to - kApart + 0.01) ++lo;
                    while (hi < beside.size() && beside[hi] < to + kApart - 0.01) ++hi;
                    const auto now = std::make_pair(std::ptrdiff_t(hi - lo), -(beside[l + 1] - beside[l]) / 2);
                    if (now < best && room.holds(to)) {
                        best = now;
                        middle = to;
                    }
                }
                if (middle == s.on) continue;
                places.push_back(middle);
            }
            std::sort(places.begin(), places.end(),
                      [&](double x, double y) { return std::abs(x - s.on) < std::abs(y - s.on); });
            std::optional<unsigned> broke;
            bool taken = false;
            for (size_t c = 0; c < std::min<size_t>(places.size(), 2) && !taken; ++c)
                taken = movedIfKept(rule, links[k], area, points, t, places[c], broke);
            moved = moved || taken;
        }
        // The first and the last segment, along their ends' rows, leave a line of another source that runs so near
        // along them within kApartAlong: the column beside them moves towards the end, where no line runs so near
        // along it.
        const size_t segments = route.size();
        for (const bool fromStart : {true, false}) {
            const size_t t = fromStart ? 1 : points.size() - 3;  // the column beside the segment
            if (t < 1 || t + 2 >= points.size() || !near[first[k] + (fromStart ? 0 : segments - 1)]) continue;
            const QPointF& end = fromStart ? points.front() : points.back();
            QPointF& p = points[t];
            QPointF& q = points[t + 1];
            const QPointF& turn = fromStart ? p : q;
            if (p.x() != q.x() || turn.y() != end.y() || (fromStart ? turn.x() <= end.x() : turn.x() >= end.x()))
                continue;
            const double a = std::min(end.x(), turn.x());
            const double b = std::max(end.x(), turn.x());
            if (b - a <= kApartAlong) continue;
            double to = turn.x();
            laid.each(false, end.y(), kApart, net[k], [&](double, double from, double till) {
                if (std::min(b, till) - std::max(a, from) <= kApartAlong) return;
                to = fromStart ? std::min(to, std::max(a, from) + kApartAlong - 1)
                               : std::max(to, std::min(b, till) - kApartAlong + 1);
            });
            if (to == turn.x()) continue;
            const double stepAt = to;
            const Span room = unfolded(points, t, {-kFar, kFar});
            const double y0 = std::min(p.y(), q.y());
            const double y1 = std::max(p.y(), q.y());
            const double on = p.x();
            std::optional<unsigned> broke;
            bool turned = false;
            // The column there, else kEndSteps steps nearer the end, the first no line runs so near along.
            for (int step = 0; step <= kEndSteps; ++step, to += fromStart ? -kEndStep : kEndStep) {
                if (fromStart ? to <= end.x() : to >= end.x()) break;
                if (!room.holds(to)) continue;
                bool crowded = false;
                laid.each(true, to, kApart, net[k], [&](double, double from, double till) {
                    crowded = crowded || std::min(y1, till) - std::max(y0, from) > kApartAlong;
                });
                // Nor along the row beyond it, where it grows.
                const QPointF& far = fromStart ? points[t + 2] : points[t - 1];
                const double row = fromStart ? q.y() : p.y();
                const double x0 = std::min(far.x(), to);
                const double x1 = std::max(far.x(), to);
                if (!crowded && std::abs(to - far.x()) > std::abs(on - far.x()))
                    laid.each(false, row, kApart, net[k], [&](double, double from, double till) {
                        crowded = crowded || std::min(x1, till) - std::max(x0, from) > kApartAlong;
                    });
                if (crowded) continue;
                if (movedIfKept(rule, links[k], area, points, t, to, broke)) {
                    moved = true;
                    turned = true;
                    break;
                }
            }
            // Where the column cannot move so far, the segment steps off its end's row there (or up to kEndSteps
            // steps nearer the end) to a row of its own towards the column's other end, kApart or more off the lines
            // of other sources beside it, and runs on along it to the column.
            if (!turned &&
                stepsOff(laid, rule, links[k], area, net[k], points, t, fromStart, stepAt, kEndSteps, kEndStep, work))
                moved = true;
        }
        if (!moved) continue;
        laid.remove(route, net[k]);
        route = Ways::routeOf(points);
        laid.add(route, net[k]);
    }
}

}  // namespace linkroutes::grid
