#pragma once
// The grid a link routing works on: lanes over the links' ends, what obstacles and label lines close on it for good,
// what the lines laid claim of it, and what of it is open to every link, in bits a node that let a line pass runs of
// open nodes at once. Built once a routing over arrays a router keeps; the search and the lines laid ask it what is
// open to a link. Only the router includes it.
#include <QPointF>
#include <QRectF>
#include <QStringView>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "routing/parts.h"
#include "routing/router.h"
#include "routing/rule.h"

namespace linkroutes::grid {

// The lanes a search runs along: every lane, every lane between blocks and every fourth beside them, every fourth,
// every eighth. A search along fewer lanes takes fewer steps; those it leaves out are there for the links it finds no
// way for.
enum Lanes { kEvery, kBetweenBlocks, kFourth, kEighth };

// Who a node or an edge is closed to: nobody, every link but those of one source (its number), every link.
constexpr int kFree = -1;
constexpr int kAll = -2;

// A claim on a node or an edge: none (0), of one source with a count of its lines (the count's top, 255, is kept for
// good), or of several sources.
using Claim = quint32;
constexpr Claim kShared = 0xFFFFFFFF;
constexpr quint32 kNetMask = 0xFFFFFF;
constexpr quint32 kOne = 1u << 24;

inline int owner(Claim c) {
    if (c == 0) return kFree;
    return c == kShared ? kAll : static_cast<int>(c & kNetMask) - 1;
}
inline void claim(Claim& c, int net) {
    if (c == 0) c = kOne | quint32(net + 1);
    else if (owner(c) != net) c = kShared;
    else if ((c >> 24) < 255) c += kOne;
}
inline void release(Claim& c, int net) {
    if (owner(c) != net || (c >> 24) == 255) return;
    c -= kOne;
    if ((c >> 24) == 0) c = 0;
}

// What label lines make of a node and the edges from it rightwards and downwards.
enum LabelFlag : quint8 {
    kAlong = 1,       // the edge rightwards runs on a label line
    kBeside = 2,      // ... or near one
    kAcrossNode = 4,  // the node lies on a label line, a line straight down through it crosses the label
    kAcrossDown = 8   // the edge downwards crosses a label line
};

// What the obstacles and labels make of a node of the grid and the edges from it rightwards and downwards.
struct Cover {
    quint16 cover = 0;   // obstacles over the node
    quint16 coverH = 0;  // over the edge rightwards
    quint16 coverV = 0;  // over the edge downwards
    quint8 label = 0;
    bool boxed = false;  // under a box
};

// What the lines laid claim of a node and the edges from it rightwards and downwards. Its fields hold for the routing
// whose stamp it bears, and are empty otherwise.
struct Claims {
    quint32 stamp = 0;
    Claim alongH = 0;  // lines along the edge rightwards or near it
    Claim alongV = 0;
    Claim touch = 0;  // bends and ends of lines at the node or near it
    Claim passH = 0;  // a line running straight across the node
    Claim passV = 0;
};

// What of a node is open to every link, whatever its ends: the node, the edges from it rightwards and downwards, and
// running straight through it costs nothing beyond its length.
enum Quick : quint8 { kFreeNode = 1, kFreeRight = 2, kFreeDown = 4, kPlain = 8, kOpen = 15 };

inline bool strictlyInside(const QRectF& r, double x, double y) {
    return r.left() < x && x < r.right() && r.top() < y && y < r.bottom();
}
// Whether the open segment from (x0, y) to (x1, y), x0 < x1, meets the inside of r; the same with the axes swapped.
inline bool meetsAcross(const QRectF& r, double x0, double x1, double y) {
    return r.top() < y && y < r.bottom() && x0 < r.right() && x1 > r.left();
}
inline bool meetsDown(const QRectF& r, double x, double y0, double y1) {
    return r.left() < x && x < r.right() && y0 < r.bottom() && y1 > r.top();
}

// Rows of bits, 64 a word: the first set bit of (~open | stop) after p, or before p, in a row of words (words * 64
// when there is none after it, -1 when there is none before it).
inline int nextSet(const quint64* open, const quint64* stop, int p, int words) {
    const int q = p + 1;
    int w = q >> 6;
    if (w >= words) return words * 64;
    quint64 bits = (~open[w] | stop[w]) & (~quint64(0) << (q & 63));
    while (bits == 0) {
        if (++w == words) return words * 64;
        bits = ~open[w] | stop[w];
    }
    return w * 64 + std::countr_zero(bits);
}
inline int previousSet(const quint64* open, const quint64* stop, int p) {
    const int q = p - 1;
    if (q < 0) return -1;
    int w = q >> 6;
    quint64 bits = (~open[w] | stop[w]) & (~quint64(0) >> (63 - (q & 63)));
    while (bits == 0) {
        if (--w < 0) return -1;
        bits = ~open[w] | stop[w];
    }
    return w * 64 + 63 - std::countl_zero(bits);
}

// The lines of the grid across one axis, sorted, with an index a pitch wide: where a value falls among them is looked
// for among the few lines of its stretch of the index.
class Axis {
public:
    Axis() = default;
    Axis(std::vector<double> lines, double pitch) : m_lines(std::move(lines)), m_pitch(pitch), m_perPitch(1 / pitch) {
        if (m_lines.empty()) return;
        const qint64 stretches = static_cast<qint64>(std::floor((m_lines.back() - m_lines.front()) / pitch)) + 1;
        m_index.resize(size_t(stretches) + 1);
        for (qint64 b = 0; b < stretches; ++b)
            m_index[size_t(b)] =
                static_cast<int>(std::lower_bound(m_lines.begin(), m_lines.end(), start(b)) - m_lines.begin());
        m_index.back() = static_cast<int>(m_lines.size());
    }
    double operator[](size_t i) const { return m_lines[i]; }
    size_t size() const { return m_lines.size(); }
    const double* data() const { return m_lines.data(); }
    // The first line not below v, and the first line above it (size() when there is none).
    int lowerBound(double v) const {
        if (m_lines.empty() || !(v > m_lines.front())) return 0;
        if (v > m_lines.back()) return static_cast<int>(m_lines.size());
        auto [from, to] = stretch(v);
        if (to - from > kScanned) return static_cast<int>(std::lower_bound(from, to, v) - m_lines.begin());
        while (from != to && *from < v) ++from;
        return static_cast<int>(from - m_lines.begin());
    }
    int upperBound(double v) const {
        if (m_lines.empty() || v < m_lines.front()) return 0;
        if (!(v < m_lines.back())) return static_cast<int>(m_lines.size());
        auto [from, to] = stretch(v);
        if (to - from > kScanned) return static_cast<int>(std::upper_bound(from, to, v) - m_lines.begin());
        while (from != to && !(v < *from)) ++from;
        return static_cast<int>(from - m_lines.begin());
    }

private:
    static constexpr qint64 kScanned = 8;  // the lines of a stretch looked at one by one, at most
    double start(qint64 b) const { return m_lines.front() + double(b) * m_pitch; }
    // The lines of the stretch of v, from the first not below its start to the first not below its end.
    std::pair<std::vector<double>::const_iterator, std::vector<double>::const_iterator> stretch(double v) const {
        const qint64 last = static_cast<qint64>(m_index.size()) - 2;
        qint64 b = std::clamp(static_cast<qint64>((v - m_lines.front()) * m_perPitch), qint64(0), last);
        while (b > 0 && start(b) > v) --b;
        while (b < last && start(b + 1) <= v) ++b;
        return {m_lines.begin() + m_index[size_t(b)], m_lines.begin() + m_index[size_t(b + 1)]};
    }
    std::vector<double> m_lines;
    double m_pitch = 1;
    double m_perPitch = 1;
    std::vector<int> m_index;  // per stretch, the first line not below its start; then the number of lines
};

// The references of elements, each with a number: a table open-addressed by a hash of the reference, for at most
// `most` of them.
class Elements {
public:
    explicit Elements(size_t most)
        : m_slots(std::bit_ceil(std::max<size_t>(2 * most, 16))), m_mask(m_slots.size() - 1) {}
    // The number of an element, a new one for an element not numbered yet (when add; else -1).
    int number(QStringView reference, bool add) {
        for (size_t s = hash(reference) & m_mask;; s = (s + 1) & m_mask) {
            Slot& slot = m_slots[s];
            if (slot.number < 0) {
                if (!add) return -1;
                slot = {reference, m_count++};
                return slot.number;
            }
            if (slot.reference == reference) return slot.number;
        }
    }

private:
    static size_t hash(QStringView reference) {
        quint64 h = 14695981039346656037ull;
        for (const QChar c : reference) h = (h ^ c.unicode()) * 1099511628211ull;
        return size_t(h ^ (h >> 32));
    }
    struct Slot {
        QStringView reference;
        int number = -1;
    };
    std::vector<Slot> m_slots;
    size_t m_mask;
    int m_count = 0;
};

// The links a search is for: one link, or those of one start searched for together.
struct Who {
    int net = 0;
    std::vector<int> links;
    std::vector<int> open;  // the obstacles open to them
};

class Grid {
public:
    // What a router keeps of the grid from one routing to the next.
    struct Arrays {
        std::vector<Cover> covers;  // per node
        std::vector<Claims> claims;
        quint32 stamp = 0;
        std::vector<quint8> quick;  // per node, what is open to every link (Quick)
        // Per row a bit a column, per column a bit a row: whether the node is open to every link in every way (kOpen).
        std::vector<quint64> openAcross;
        std::vector<quint64> openDown;
        std::vector<std::vector<int>> open;  // per link, the obstacles open to it
    };

    // Lays out the grid over the links that can be searched for (their sources given, nets: a number a source), with
    // room around them within the scene's area, and what the scene's obstacles and labels close on it; not built for
    // more than kMostSearched links, nor when even the widest lanes make it larger than kMostNodes.
    Grid(Arrays& arrays, const std::vector<Link>& links, const std::vector<int>& nets, const Scene& scene);

    bool built() const { return m_built; }
    // Whether link k is searched for: none of its ends lies under a box (or too far out).
    bool searchable(int k) const { return !m_hidden[size_t(k)]; }
    // The nodes of link k's start and end.
    int start(int k) const { return m_starts[size_t(k)]; }
    int goal(int k) const { return m_goals[size_t(k)]; }
    int columns() const { return m_nx; }
    int rows() const { return m_ny; }
    const Axis& xs() const { return m_x; }
    const Axis& ys() const { return m_y; }

    int node(int i, int j) const { return j * m_nx + i; }
    int column(double x) const { return m_x.lowerBound(x); }
    int row(double y) const { return m_y.lowerBound(y); }
    QPointF point(int n) const { return {m_x[size_t(n % m_nx)], m_y[size_t(n / m_nx)]}; }
    int direction(int from, int to) const {
        if (to == from + 1) return Right;
        if (to == from - 1) return Left;
        return to > from ? Down : Up;
    }
    // The segments of a path of nodes.
    Route segments(const std::vector<int>& path) const;

    // Per search's lanes (Lanes), per column and row, whether lines run along it, and the same a bit a column (row).
    const std::vector<char>& columnsAt(int lanes) const { return m_columnsAt[lanes]; }
    const std::vector<char>& rowsAt(int lanes) const { return m_rowsAt[lanes]; }
    const std::vector<quint64>& columnBitsAt(int lanes) const { return m_columnBitsAt[lanes]; }
    const std::vector<quint64>& rowBitsAt(int lanes) const { return m_rowBitsAt[lanes]; }
    // No bit set, as long as the longest row or column of bits.
    const quint64* noStops() const { return m_noStops.data(); }
    // What of each node is open to every link (Quick).
    const quint8* quick() const { return m_arrays.quick.data(); }

    // A node's fields in this routing.
    const Cover& coverAt(int n) const { return m_arrays.covers[size_t(n)]; }
    const Claims& claimsAt(int n) const {
        static const Claims none;
        const Claims& claims = m_arrays.claims[size_t(n)];
        return claims.stamp == m_arrays.stamp ? claims : none;
    }

    // The links with what is open to them: the obstacles open to any of them (in an array kept for the purpose: one
    // for a link alone, one for the links of a search from one start).
    const Who& whoOf(int k) { return whoOf(&k, 1, m_one); }
    const Who& whoOf(const std::vector<int>& links) { return whoOf(links.data(), links.size(), m_some); }

    // Lays link k's path, or takes it away: its edges claim the edges along them and near them, its bends and ends
    // the nodes around them; where it runs straight through a node, another source's line may cross it.
    void lay(int k, const std::vector<int>& path, bool add);

    // How many lines of other sources than net, as laid, a path of the source crosses where it runs straight.
    int crossingsOf(const std::vector<int>& path, int net) const;

    // Whether a line of the source running straight through node n in direction d crosses another source's line.
    bool crossed(int n, int d, int net) const {
        if (m_arrays.quick[size_t(n)] & kPlain) return false;
        const int other = owner(isHorizontal(d) ? claimsAt(n).passV : claimsAt(n).passH);
        return other != kFree && other != net;
    }

    // Whether node (i, j) is closed to who.
    bool nodeClosed(int i, int j, const Who& who) const {
        if (m_arrays.quick[size_t(node(i, j))] & kFreeNode) return false;
        const int touch = owner(claimsAt(node(i, j)).touch);
        if (touch != kFree && touch != who.net) return true;
        const double x = m_x[size_t(i)];
        const double y = m_y[size_t(j)];
        return covered(coverAt(node(i, j)).cover, who, [&](const QRectF& r) { return strictlyInside(r, x, y); });
    }

    // Whether the edge from node (i, j) rightwards or downwards is closed to who.
    bool edgeClosed(int i, int j, bool horizontal, const Who& who) const {
        if (m_arrays.quick[size_t(node(i, j))] & (horizontal ? kFreeRight : kFreeDown)) return false;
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
        const quint8* quick = m_arrays.quick.data();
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
        const quint64* open = horizontal ? m_arrays.openAcross.data() + size_t(j) * size_t(m_wordsAcross)
                                         : m_arrays.openDown.data() + size_t(i) * size_t(m_wordsDown);
        const int at = horizontal ? i : j;
        if (d == Left || d == Up) return std::max(previousSet(open, stops, at) + 1, std::min(limit, at));
        if (!(open[at >> 6] >> (at & 63) & 1)) return at;  // the edge onwards may be closed
        return std::min(nextSet(open, stops, at, horizontal ? m_wordsAcross : m_wordsDown) - 1, std::max(limit, at));
    }

    // What running straight through node n costs: a crossing of another source's line, of a label line.
    double passing(int n, int d, int net) const { return crossing(n, d, net) + labelCrossing(n, d); }
    double crossing(int n, int d, int net) const {
        return !(m_arrays.quick[size_t(n)] & kPlain) && crossed(n, d, net) ? kCross : 0;
    }
    double labelCrossing(int n, int d) const {
        return !(m_arrays.quick[size_t(n)] & kPlain) && !isHorizontal(d) && (coverAt(n).label & kAcrossNode)
                   ? kLabelCross
                   : 0;
    }

    // What the edge from node n downwards or upwards costs beyond its length: a crossing of a label line.
    double across(int i, int j, int d) const {
        if (isHorizontal(d)) return 0;
        const int n = node(i, d == Down ? j : j - 1);
        if (m_arrays.quick[size_t(n)] & kPlain) return 0;
        return (coverAt(n).label & kAcrossDown) ? kLabelCross : 0;
    }

private:
    // Lays out the grid over the links that can be searched for, with room around them within the area, with lanes
    // from its top-left corner so far apart that it holds at most kMostNodes nodes; false when even the widest lanes
    // make it larger.
    bool layOut(const QRectF& area);

    static std::vector<double> distinct(std::vector<double> v);

    // The lines of the ends and count lanes from first, pitch apart, but those nearer than kNear to an end's line.
    static std::vector<double> lines(const std::vector<double>& ends, double first, int count, double pitch);

    // Per line, 0 for the line of an end, else 1 for a lane, 2 for every fourth lane, 3 for every eighth.
    static std::vector<quint8> levels(const std::vector<double>& lines, const std::vector<double>& ends, double first,
                                      double pitch);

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

    Cover& editCover(int n) { return m_arrays.covers[size_t(n)]; }
    Claims& editClaims(int n) {
        Claims& claims = m_arrays.claims[size_t(n)];
        if (claims.stamp != m_arrays.stamp) {
            claims = Claims();
            claims.stamp = m_arrays.stamp;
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

    // Obstacles close the nodes inside them and the edges that meet their inside; a connection point is open to
    // the links of its element.
    void obstacles(const Scene& scene);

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

    Arrays& m_arrays;
    const std::vector<Link>& m_links;
    const std::vector<int>& m_net;
    bool m_built = false;
    QRectF m_bounds;
    Axis m_x;
    Axis m_y;
    std::vector<quint8> m_columns;  // per column and row, its level (levels())
    std::vector<quint8> m_rows;
    std::vector<char> m_columnsAt[kEighth + 1];
    std::vector<char> m_rowsAt[kEighth + 1];
    std::vector<quint64> m_columnBitsAt[kEighth + 1];
    std::vector<quint64> m_rowBitsAt[kEighth + 1];
    int m_wordsAcross = 0;  // words of a row of bits a column, of a column of bits a row
    int m_wordsDown = 0;
    std::vector<quint64> m_noStops;
    int m_nx = 0;
    int m_ny = 0;
    std::vector<QRectF> m_obstacles;
    std::vector<bool> m_hidden;  // per link, whether an end lies under a box (or too far out)
    Who m_one;                   // whoOf()'s arrays
    Who m_some;
    std::vector<int> m_starts;  // per link (with finite ends), the nodes of its start and end
    std::vector<int> m_goals;
    // Per column and row, the columns (rows) nearer than kNear to it.
    std::vector<std::pair<int, int>> m_nearColumns;
    std::vector<std::pair<int, int>> m_nearRows;
};

}  // namespace linkroutes::grid
