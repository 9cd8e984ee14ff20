#pragma once
// The grid a link routing works on: its tunings, what obstacles, labels and laid lines make of its nodes and edges,
// the bit sets of what is open, the search's reached states and queue, the lanes' axes and the elements' numbers.
// Only the router includes it.
#include <QPointF>
#include <QRectF>
#include <QStringView>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "taskeditor/linkroutes.h"

namespace linkroutes::grid {

constexpr double kPitch = 150;            // lanes 10 pixels apart
constexpr double kNear = 40;              // lines closer than this read as one
constexpr double kPointClearance = 5;     // the connection points of a column lie 10 apart
constexpr double kBoxClearance = 75;      // a line beside a block's frame would read as part of it
constexpr double kNameClearance = 15;     // a line may pass a name a pixel off (below it runs its label line)
constexpr double kEndClearance = 120;     // a line nearer a label line's end, across its row, reads as wired to it
constexpr double kMargin = 1500;          // room for detours around the links' ends
constexpr double kOwnRow = 3 * kPitch;    // how far from its ends a line may run beside a label on its ends' rows
constexpr double kApproach = 2 * kPitch;  // how far from its ends a line's row is its own
constexpr double kBend = 300;             // a bend costs as much as this length of line
constexpr double kCross = 2000;           // a crossing of another source's line
constexpr double kLabelCross = 600;       // a crossing of a label line
constexpr double kPull = 0.05;            // per twip a lane stands off the middle of its link
constexpr double kBlock = 1000;           // a box at least this wide and high is a block: lines pass beside it
constexpr double kFar = 1e7;              // a link with an end farther out than this is not searched for
constexpr int kMostNets = 1 << 23;
// Steps of a routing's searches: kBudget in all, each link searched for its even share and what the links before it
// left over, at least kLeastSteps and at most kMostSteps. A line with two bends costs a step per kNodesPerStep nodes
// it tries.
constexpr int kBudget = 30000;
constexpr int kMostSteps = 20000;
constexpr int kLeastSteps = 50;
constexpr int kNodesPerStep = 8;
constexpr int kLanesTried = 6;     // the lanes nearest the middle a line with two bends tries
constexpr int kRounds = 2;         // rounds of routing crossed links again
constexpr int kMostRetries = 64;   // links routed again in all
constexpr int kRetrySteps = 2000;  // steps of a search routing a link again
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
// The steps of a routing's corridor searches (ways built to keep the rule), each such link its even share; a link
// whose share is below kLeastCorridorSteps takes its lanes as they are.
constexpr int kCorridorSteps = 200000;
constexpr int kLeastCorridorSteps = 4000;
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

enum Dir { Right, Left, Down, Up };
constexpr int kStep[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
inline bool isHorizontal(int d) { return d == Right || d == Left; }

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

inline bool finite(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::abs(p.x()) <= kFar && std::abs(p.y()) <= kFar;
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
            if (!finite(segment.p1()) || !finite(segment.p2()) || segment.p1() == segment.p2()) continue;
            const bool down = segment.x1() == segment.x2();
            const double on = down ? segment.x1() : segment.y1();
            const double a = down ? segment.y1() : segment.x1();
            const double b = down ? segment.y2() : segment.x2();
            if (2 * (m_used + 1) > m_keys.size()) grow();
            const size_t slot = find(key(down, bucket(on)));
            if (m_keys[slot] == kEmpty) {
                m_keys[slot] = key(down, bucket(on));
                m_heads[slot] = -1;
                ++m_used;
            }
            m_lines.push_back({on, std::min(a, b), std::max(a, b), net, down, m_heads[slot]});
            m_heads[slot] = static_cast<int>(m_lines.size()) - 1;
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
            out += std::max(0.0, std::min(b, line.to) - std::max(a, line.from));
            return false;
        });
        return out;
    }

    // Calls f(down, on, from, to) for every line of another source than net laid.
    template <class F>
    void each(int net, F f) const {
        for (const Stretch& line : m_lines)
            if (line.net != net) f(line.down, line.on, line.from, line.to);
    }
    // Calls f(from, to) for every line of another source than net laid along a column (down) or a row nearer than
    // within to `on`.
    template <class F>
    void each(bool down, double on, double within, int net, F f) const {
        if (m_used == 0) return;
        for (qint64 n = bucket(on - within); n <= bucket(on + within); ++n) {
            const size_t slot = find(key(down, n));
            if (m_keys[slot] == kEmpty) continue;
            for (int l = m_heads[slot]; l >= 0; l = m_lines[size_t(l)].next) {
                const Stretch& line = m_lines[size_t(l)];
                if (line.net != net && std::abs(line.on - on) < within) f(line.from, line.to);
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
