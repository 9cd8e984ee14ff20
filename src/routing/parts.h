#pragma once
// What the steps of a link routing share: the tunings of the lines, the directions of a step, the queue of a search,
// the spans a line reaches along a row or a column, and the lines laid so far, which the lines of other sources keep
// off. Only the router includes it.
#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "routing/router.h"

namespace linkroutes::grid {

constexpr double kPitch = 150;            // lanes 10 pixels apart
constexpr double kNear = 40;              // lines closer than this read as one
constexpr double kOnOneLane = 0.5;        // lines closer than this run on one lane
constexpr double kApart = 30;             // lines closer than this draw on one pixel (two pixels)...
constexpr double kApartAlong = 45;        // ... where they run along one another farther than this (three pixels)
constexpr double kOneLaneWeight = 16;     // how much more a stretch on one lane with another line weighs than beside it
constexpr double kPointClearance = 5;     // the connection points of a column lie 10 apart
constexpr double kBoxClearance = 75;      // a line beside a block's frame would read as part of it
constexpr double kNameClearance = 15;     // a line may pass a name a pixel off (below it runs its label line)
constexpr double kEndClearance = 120;     // a line nearer a label line's end, across its row, reads as wired to it
constexpr double kAhead = kAheadOfLabel;  // a line along the row ahead of a label line's free end this far...
constexpr double kAheadAcross = 120;      // ... and nearer than this to it reads as the label line going on
constexpr double kMargin = 1500;          // room for detours around the links' ends
constexpr double kOwnRow = 3 * kPitch;    // how far from its ends a line may run beside a label on its ends' rows
constexpr double kApproach = 2 * kPitch;  // how far from its ends a line's row is its own
constexpr double kBend = 300;             // a bend costs as much as this length of line
constexpr double kCross = 2000;           // a crossing of another source's line
constexpr double kLabelCross = 600;       // a crossing of a label line
constexpr double kPull = 0.05;            // per twip a lane stands off the middle of its link
constexpr double kBlock = 1000;           // a box at least this wide and high is a block: lines pass beside it
constexpr double kRoundabout = 2;         // a line longer than this many times its ends' distance goes round
constexpr double kFar = 1e7;              // a link with an end farther out than this is not searched for

enum Dir { Right, Left, Down, Up };
constexpr int kStep[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
inline bool isHorizontal(int d) { return d == Right || d == Left; }

// QRectF::contains(), inline and alike (a coordinate that is no number is held): whether a rectangle that is not null
// holds the point, its edges included.
inline bool holds(const QRectF& r, const QPointF& p) {
    double l = r.x();
    double right = r.x();
    (r.width() < 0 ? l : right) += r.width();
    double t = r.y();
    double b = r.y();
    (r.height() < 0 ? t : b) += r.height();
    return l != right && t != b && !(p.x() < l || p.x() > right) && !(p.y() < t || p.y() > b);
}

inline bool finite(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::abs(p.x()) <= kFar && std::abs(p.y()) <= kFar;
}

// Whether a line of link leaves the area (empty: none), kNear off its edges, but to reach an end beyond them.
inline bool leaves(const QRectF& area, const Link& link, const Route& route) {
    if (area.isEmpty()) return false;
    const QRectF in = area.adjusted(kNear, kNear, -kNear, -kNear);
    const QRectF ends = QRectF(link.start, link.end).normalized();
    const QRectF room = QRectF(QPointF(ends.left() < in.left() ? ends.left() - kMargin : in.left(),
                                       ends.top() < in.top() ? ends.top() - kMargin : in.top()),
                               QPointF(ends.right() > in.right() ? ends.right() + kMargin : in.right(),
                                       ends.bottom() > in.bottom() ? ends.bottom() + kMargin : in.bottom()))
                            .united(ends);
    return std::any_of(route.begin(), route.end(),
                       [&](const QLineF& s) { return !room.contains(s.p1()) || !room.contains(s.p2()); });
}

// Whether a line turns back along the row or column it came on: a segment followed, past any of no length, by one the
// other way along its row or column. A line leaves its start and reaches its end rightwards: one that runs leftwards
// from its start or into its end runs back over its own label line.
inline bool turnsBack(const Route& route) {
    QPointF way(1, 0);
    for (const QLineF& s : route) {
        const QPointF d = s.p2() - s.p1();
        if (d.x() == 0 && d.y() == 0) continue;
        if (d.x() * way.x() < 0 || d.y() * way.y() < 0) return true;
        way = d;
    }
    return way.x() < 0;
}

// The states a search reached, two a node (the line running across it or down through it), each with its cost and
// how it was reached: from which node, straight on in which direction, and whether the line ran down through that
// node. An array over the grid, kept from one search to the next and emptied by a new mark; a state is closed once
// expanded.
class Reached {
public:
    static constexpr quint32 kDown = 4;     // the state before ran down
    static constexpr quint32 kCame = 8;     // reached by a step (not where the search began)
    static constexpr quint32 kClosed = 16;  // expanded
    struct Slot {
        float cost;
        quint32 tag;  // the search's mark (above 8 bits), kClosed, kCame, kDown, the direction of the step (two bits)
        qint32 from;
    };
    void reset(size_t states) {
        if (m_slots.size() < states) m_slots.resize(states, Slot{0, 0, -1});
        if (++m_mark >= (1u << 24)) {
            for (Slot& slot : m_slots) slot.tag = 0;
            m_mark = 1;
        }
    }
    bool reached(int state) const { return m_slots[size_t(state)].tag >> 8 == m_mark; }
    float cost(int state) const {
        return reached(state) ? m_slots[size_t(state)].cost : std::numeric_limits<float>::infinity();
    }
    quint32 how(int state) const { return reached(state) ? m_slots[size_t(state)].tag & 0xFF : 0; }
    int from(int state) const { return m_slots[size_t(state)].from; }
    bool closed(int state) const { return how(state) & kClosed; }
    // Records a cheaper way to a state not closed; false when there is none.
    bool improve(int state, float cost, quint32 how, int from) {
        Slot& slot = m_slots[size_t(state)];
        if (slot.tag >> 8 == m_mark && ((slot.tag & kClosed) || slot.cost <= cost)) return false;
        slot = {cost, m_mark << 8 | how, from};
        return true;
    }
    void close(int state) { m_slots[size_t(state)].tag |= kClosed; }
    int size() const { return static_cast<int>(m_slots.size()); }

private:
    std::vector<Slot> m_slots;
    quint32 m_mark = 0;
};

// A state waiting in a search's queue.
struct Queued {
    float estimate;
    float cost;
    int state;
};

// A search's queue: states in buckets of estimates kBucket twips wide, the cheapest bucket first, the last come first
// within one. A ring of buckets holds the estimates up to kRing buckets above the cheapest, a list the farther ones; a
// bit a bucket of the ring tells whether it holds any.
class Frontier {
public:
    void clear() {
        for (int slot = nextFull(0); slot < kRing; slot = nextFull(slot + 1)) m_ring[size_t(slot)].clear();
        std::fill(std::begin(m_full), std::end(m_full), 0);
        m_fullWords = 0;
        m_far.clear();
        m_size = 0;
        m_first = -1;
        m_last = -1;
    }
    bool empty() const { return m_size == 0; }
    void push(const Queued& q) {
        const qint64 b = bucketOf(q.estimate);
        if (m_first < 0) m_first = b;
        if (b - m_first >= kRing) {
            m_far.push_back(q);
        } else {
            put(std::max(b, m_first), q);
            m_last = std::max(m_last, b);
        }
        ++m_size;
    }
    // Queues every state again by a new estimate, but those estimate() drops (a negative estimate).
    template <class Estimate>
    void rekey(Estimate estimate) {
        m_moved.clear();
        // The buckets from the cheapest on, round the ring.
        const int first = m_size > 0 ? int(m_first % kRing) : 0;
        const auto take = [&](int from, int to) {
            for (int slot = nextFull(from); slot < to; slot = nextFull(slot + 1)) {
                std::vector<Queued>& bucket = m_ring[size_t(slot)];
                m_moved.insert(m_moved.end(), bucket.begin(), bucket.end());
                bucket.clear();
            }
        };
        take(first, kRing);
        take(0, first);
        std::fill(std::begin(m_full), std::end(m_full), 0);
        m_fullWords = 0;
        m_moved.insert(m_moved.end(), m_far.begin(), m_far.end());
        m_far.clear();
        m_size = 0;
        m_first = -1;
        m_last = -1;
        // The ring starts at the least estimate.
        float least = std::numeric_limits<float>::infinity();
        for (Queued& q : m_moved) {
            q.estimate = estimate(q);
            if (q.estimate >= 0) least = std::min(least, q.estimate);
        }
        if (least == std::numeric_limits<float>::infinity()) return;
        m_first = bucketOf(least);
        for (const Queued& q : m_moved)
            if (q.estimate >= 0) push(q);
    }
    Queued pop() {
        for (;;) {
            if (m_first % kRing == 0 && !m_far.empty()) refill();
            // The first bucket that holds any up to the ring's end (where the far states are looked at again).
            const int slot = int(m_first % kRing);
            const int full = nextFull(slot);
            m_first += full - slot;
            if (full == kRing) continue;
            std::vector<Queued>& bucket = m_ring[size_t(full)];
            const Queued q = bucket.back();
            bucket.pop_back();
            if (bucket.empty()) {
                m_full[full >> 6] &= ~(quint64(1) << (full & 63));
                if (m_full[full >> 6] == 0) m_fullWords &= ~(quint64(1) << (full >> 6));
            }
            --m_size;
            return q;
        }
    }

private:
    static constexpr double kBucket = 8;
    static constexpr int kRing = 4096;
    static_assert(kRing == 64 * 64, "a word of bits for the words of bits of the ring");
    static qint64 bucketOf(float estimate) {
        const double v = double(estimate) / kBucket;
        const qint64 b = static_cast<qint64>(v);
        return double(b) > v ? b - 1 : b;  // floor
    }
    void put(qint64 b, const Queued& q) {
        const int slot = int(b % kRing);
        m_ring[size_t(slot)].push_back(q);
        m_full[slot >> 6] |= quint64(1) << (slot & 63);
        m_fullWords |= quint64(1) << (slot >> 6);
    }
    // The first slot of the ring from slot on whose bucket holds any, or kRing.
    int nextFull(int slot) const {
        if (slot >= kRing) return kRing;
        int w = slot >> 6;
        const quint64 bits = m_full[w] & (~quint64(0) << (slot & 63));
        if (bits != 0) return w * 64 + std::countr_zero(bits);
        const quint64 words = w + 1 < 64 ? m_fullWords & (~quint64(0) << (w + 1)) : 0;
        if (words == 0) return kRing;
        w = std::countr_zero(words);
        return w * 64 + std::countr_zero(m_full[w]);
    }
    // Moves the far states that now fall within the ring into it.
    void refill() {
        size_t kept = 0;
        for (const Queued& q : m_far) {
            const qint64 b = bucketOf(q.estimate);
            if (b - m_first >= kRing) {
                m_far[kept++] = q;
            } else {
                put(std::max(b, m_first), q);
                m_last = std::max(m_last, b);
            }
        }
        m_far.resize(kept);
    }
    std::vector<std::vector<Queued>> m_ring = std::vector<std::vector<Queued>>(kRing);
    quint64 m_full[kRing / 64] = {};
    quint64 m_fullWords = 0;  // a bit a word of m_full: whether any of its bits is set
    std::vector<Queued> m_far;
    std::vector<Queued> m_moved;
    size_t m_size = 0;
    qint64 m_first = -1;  // the cheapest bucket that may hold a state
    qint64 m_last = -1;   // the dearest bucket of the ring that may
};

// Sorts v by merging the runs of it in order, two by two: as fast as v is near its order.
template <class T, class Less>
inline void sortByRuns(std::vector<T>& v, Less less) {
    std::vector<size_t> runs{0};  // where each run starts, then the end
    for (size_t i = 1; i < v.size(); ++i)
        if (less(v[i], v[i - 1])) runs.push_back(i);
    runs.push_back(v.size());
    std::vector<T> merged(v.size());
    std::vector<size_t> next;
    while (runs.size() > 2) {
        next.assign(1, 0);
        for (size_t r = 0; r + 1 < runs.size(); r += 2) {
            const size_t to = r + 2 < runs.size() ? runs[r + 2] : runs[r + 1];
            std::merge(v.begin() + qsizetype(runs[r]), v.begin() + qsizetype(runs[r + 1]),
                       v.begin() + qsizetype(runs[r + 1]), v.begin() + qsizetype(to),
                       merged.begin() + qsizetype(runs[r]), less);
            next.push_back(to);
        }
        v.swap(merged);
        runs.swap(next);
    }
}

// Transposes a square of 64 by 64 bits: bit c of row r becomes bit r of row c.
inline void transpose(quint64 rows[64]) {
    quint64 mask = 0x00000000FFFFFFFFull;
    for (int width = 32; width != 0; width >>= 1, mask ^= mask << width)
        for (int k = 0; k < 64; k = (k + width + 1) & ~width) {
            const quint64 t = ((rows[k] >> width) ^ rows[k + width]) & mask;
            rows[k] ^= t << width;
            rows[k + width] ^= t;
        }
}

// Rows of bits, rows of `columns` bits a row each, transposed: per column, its bits of the rows.
inline std::vector<quint64> transposed(const std::vector<quint64>& byRow, int rows, int columns) {
    const int wordsX = (columns + 63) / 64;
    const int wordsY = (rows + 63) / 64;
    std::vector<quint64> byColumn(size_t(columns) * size_t(wordsY), 0);
    quint64 block[64];
    for (int jw = 0; jw < wordsY; ++jw)
        for (int iw = 0; iw < wordsX; ++iw) {
            bool any = false;
            for (int r = 0; r < 64; ++r) {
                const int j = jw * 64 + r;
                block[r] = j < rows ? byRow[size_t(j) * size_t(wordsX) + size_t(iw)] : 0;
                any = any || block[r] != 0;
            }
            if (!any) continue;
            transpose(block);
            for (int c = 0; c < 64 && iw * 64 + c < columns; ++c)
                byColumn[size_t(iw * 64 + c) * size_t(wordsY) + size_t(jw)] = block[c];
        }
    return byColumn;
}

// A stretch of a row or a column a line reaches from a point on it, both ends included.
struct Span {
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    bool holds(double v) const { return low <= v && v <= high; }
    // Narrows the span reached from at so that the line overlaps nothing of the open stretch from a to b.
    void keepOff(double at, double a, double b) {
        if (a < at && at < b) {
            low = high = at;
        } else if (b <= at) {
            low = std::max(low, b);
        } else {
            high = std::min(high, a);
        }
    }
};

// A segment from p to q as the column (down) or the row it runs along, `on`, from `from` to `to`.
struct Stretch {
    bool down;
    double on;
    double from;
    double to;
};
inline Stretch stretchOf(const QPointF& p, const QPointF& q) {
    const bool down = p.x() == q.x();
    return {down, down ? p.x() : p.y(), down ? std::min(p.y(), q.y()) : std::min(p.x(), q.x()),
            down ? std::max(p.y(), q.y()) : std::max(p.x(), q.x())};
}

// The lines laid, by the row (or column) they run along, each with its source: what a line of another source keeps
// off, kNear across. Kept in buckets kNear wide, each a list through a table open-addressed by the bucket's number;
// its arrays are kept from one routing to the next.
class Laid {
public:
    void clear() {
        std::fill(m_keys.begin(), m_keys.end(), kEmpty);
        m_lines.clear();
        m_used = 0;
    }
    void add(const Route& route, int net) {
        for (const QLineF& segment : route) {
            Stretch line{};
            if (!stretchOf(segment, line)) continue;
            if (2 * (m_used + 1) > m_keys.size()) grow();
            const size_t slot = find(key(line.down, bucket(line.on)));
            if (m_keys[slot] == kEmpty) {
                m_keys[slot] = key(line.down, bucket(line.on));
                m_heads[slot] = -1;
                ++m_used;
            }
            line.net = net;
            line.next = m_heads[slot];
            m_lines.push_back(line);
            m_heads[slot] = static_cast<int>(m_lines.size()) - 1;
        }
    }
    // Takes the lines of a route added as of source net out of their buckets.
    void remove(const Route& route, int net) {
        for (const QLineF& segment : route) {
            Stretch s{};
            if (!stretchOf(segment, s)) continue;
            const size_t slot = find(key(s.down, bucket(s.on)));
            if (m_keys[slot] == kEmpty) continue;
            for (int* l = &m_heads[slot]; *l >= 0; l = &m_lines[size_t(*l)].next) {
                Stretch& line = m_lines[size_t(*l)];
                if (line.net != net || line.down != s.down || line.on != s.on || line.from != s.from || line.to != s.to)
                    continue;
                *l = line.next;
                line.from = 1;  // an empty stretch: each() passes it by
                line.to = 0;
                break;
            }
        }
    }
    // Narrows the span a line of source net along column (down) or row `on` reaches from `at` by the lines of other
    // sources laid along it nearer than kNear, and `beyond` past their ends and corners (a line there reads as the
    // other going on).
    void keepOff(Span& span, bool down, double on, double at, int net, double beyond = 0) const {
        near(down, on, net, [&](const Stretch& line) {
            span.keepOff(at, line.from - beyond, line.to + beyond);
            return false;
        });
    }

    // Whether a line of another source than net laid along column (down) or row `on`, nearer than kNear, overlaps the
    // open stretch from a to b, or comes nearer than `beyond` to it end to end.
    bool along(bool down, double on, double a, double b, int net, double beyond = 0) const {
        return near(down, on, net, [&](const Stretch& line) { return line.from - beyond < b && a < line.to + beyond; });
    }

    // How far lines of another source than net laid along column (down) or row `on`, nearer than kNear, run along
    // the stretch from a to b.
    double shared(bool down, double on, double a, double b, int net) const {
        double out = 0;
        near(down, on, net, [&](const Stretch& line) {
            const double overlap = std::max(0.0, std::min(b, line.to) - std::max(a, line.from));
            out += std::abs(line.on - on) < kOnOneLane ? kOneLaneWeight * overlap : overlap;
            return false;
        });
        return out;
    }

    // Calls f(down, on, from, to) for every line of another source than net laid.
    template <class F>
    void each(int net, F f) const {
        for (const Stretch& line : m_lines)
            if (line.net != net && line.from <= line.to) f(line.down, line.on, line.from, line.to);
    }
    // Calls f(on, from, to) for every line of another source than net laid along a column (down) or a row nearer
    // than within to `on`.
    template <class F>
    void each(bool down, double on, double within, int net, F f) const {
        if (m_used == 0) return;
        for (qint64 n = bucket(on - within); n <= bucket(on + within); ++n) {
            const size_t slot = find(key(down, n));
            if (m_keys[slot] == kEmpty) continue;
            for (int l = m_heads[slot]; l >= 0; l = m_lines[size_t(l)].next) {
                const Stretch& line = m_lines[size_t(l)];
                if (line.net != net && std::abs(line.on - on) < within) f(line.on, line.from, line.to);
            }
        }
    }

private:
    struct Stretch {
        double on;
        double from;
        double to;
        int net;
        bool down;
        int next;  // the line before it in its bucket, or -1
    };
    // The stretch a segment runs along (its net and next left as they are); false for a point or no number.
    static bool stretchOf(const QLineF& segment, Stretch& out) {
        if (!finite(segment.p1()) || !finite(segment.p2()) || segment.p1() == segment.p2()) return false;
        out.down = segment.x1() == segment.x2();
        out.on = out.down ? segment.x1() : segment.y1();
        const double a = out.down ? segment.y1() : segment.x1();
        const double b = out.down ? segment.y2() : segment.x2();
        out.from = std::min(a, b);
        out.to = std::max(a, b);
        return true;
    }
    // Calls f(line) for each line of another source than net laid along column (down) or row `on` nearer than
    // kNear, until f answers true; answers whether it did.
    template <class F>
    bool near(bool down, double on, int net, F f) const {
        if (m_used == 0) return false;
        const qint64 n = bucket(on);
        for (qint64 m = n - 1; m <= n + 1; ++m) {
            const size_t slot = find(key(down, m));
            if (m_keys[slot] == kEmpty) continue;
            for (int l = m_heads[slot]; l >= 0; l = m_lines[size_t(l)].next) {
                const Stretch& line = m_lines[size_t(l)];
                if (line.net != net && std::abs(line.on - on) < kNear && f(line)) return true;
            }
        }
        return false;
    }
    static constexpr quint64 kEmpty = ~quint64(0);
    static qint64 bucket(double v) { return static_cast<qint64>(std::floor(v / kNear)); }
    static quint64 key(bool down, qint64 bucket) { return (quint64(bucket) << 1) | (down ? 1 : 0); }
    size_t find(quint64 k) const {
        const size_t mask = m_keys.size() - 1;
        for (size_t s = size_t((k * 0x9E3779B97F4A7C15ull) >> 20) & mask;; s = (s + 1) & mask)
            if (m_keys[s] == k || m_keys[s] == kEmpty) return s;
    }
    void grow() {
        std::vector<quint64> keys = std::move(m_keys);
        std::vector<int> heads = std::move(m_heads);
        m_keys.assign(std::max<size_t>(64, 2 * keys.size()), kEmpty);
        m_heads.assign(m_keys.size(), -1);
        for (size_t s = 0; s < keys.size(); ++s)
            if (keys[s] != kEmpty) {
                const size_t slot = find(keys[s]);
                m_keys[slot] = keys[s];
                m_heads[slot] = heads[s];
            }
    }
    std::vector<quint64> m_keys;
    std::vector<int> m_heads;
    std::vector<Stretch> m_lines;
    size_t m_used = 0;
};

}  // namespace linkroutes::grid
