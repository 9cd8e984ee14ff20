// The lattice of the ways that keep the rule: its lines, and per level of the rule the steps that meet its areas, where
// runs stop and the regions a line joins.
#include "routing/lattice.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

namespace linkroutes::grid {

namespace {

// Lanes between the lattice's lines, about kLane apart, where two lines stand at least two lanes apart; at most
// kMostLanes along an axis (they stand farther apart on a larger lattice). Runs stop at every kStopLane-th lane.
constexpr double kLane = 75;
constexpr int kMostLanes = 4096;
constexpr int kStopLane = 4;

// The lines given, sorted, with lanes added between two that stand two lanes apart or more; lanes and stops: a bit at
// every lane and at every kStopLane-th.
std::vector<double> withLanes(std::vector<double> v, std::vector<quint64>& lanes, std::vector<quint64>& stops) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    const double lane = v.empty() ? kLane : std::max(kLane, (v.back() - v.front()) / kMostLanes);
    std::vector<double> out;
    std::vector<quint8> kind;  // 0 a line given, 1 a lane, 2 a lane runs stop at
    for (size_t k = 0; k < v.size(); ++k) {
        out.push_back(v[k]);
        kind.push_back(0);
        if (k + 1 == v.size()) break;
        const double gap = v[k + 1] - v[k];
        if (gap < 2 * lane) continue;
        const int count = static_cast<int>(std::floor(gap / lane));
        for (int t = 1; t < count; ++t) {
            out.push_back(v[k] + gap * t / count);
            kind.push_back(t % kStopLane == 0 ? 2 : 1);
        }
    }
    lanes.assign((out.size() + 63) / 64, 0);
    stops.assign(lanes.size(), 0);
    for (size_t k = 0; k < kind.size(); ++k) {
        if (kind[k] >= 1) lanes[k >> 6] |= quint64(1) << (k & 63);
        if (kind[k] == 2) stops[k >> 6] |= quint64(1) << (k & 63);
    }
    return out;
}

// Sets bits from `from` to `to` (both included) of a row of words.
void setBits(quint64* words, int from, int to) {
    for (int w = from >> 6; w <= to >> 6; ++w) {
        quint64 bits = ~quint64(0);
        if (w == from >> 6) bits &= ~quint64(0) << (from & 63);
        if (w == to >> 6) bits &= ~quint64(0) >> (63 - (to & 63));
        words[w] |= bits;
    }
}

// The first bit at or after p of a row of count bits that is set (or, clear, not set), count when there is none; the
// last at or before p, -1 when there is none.
int nextBit(const quint64* words, int p, int count, bool clear = false) {
    if (p >= count) return count;
    const quint64 flip = clear ? ~quint64(0) : 0;
    int w = p >> 6;
    quint64 bits = (words[w] ^ flip) & (~quint64(0) << (p & 63));
    const int last = (count - 1) >> 6;
    while (bits == 0) {
        if (++w > last) return count;
        bits = words[w] ^ flip;
    }
    return std::min(count, w * 64 + std::countr_zero(bits));
}
int previousBit(const quint64* words, int p, bool clear = false) {
    if (p < 0) return -1;
    const quint64 flip = clear ? ~quint64(0) : 0;
    int w = p >> 6;
    quint64 bits = (words[w] ^ flip) & (~quint64(0) >> (63 - (p & 63)));
    while (bits == 0) {
        if (--w < 0) return -1;
        bits = words[w] ^ flip;
    }
    return w * 64 + 63 - std::countl_zero(bits);
}

// Marks in stops, on both sides, where the bits of a row of words change: bit p where it differs from bit p - 1, and
// bit p - 1.
void changes(const quint64* bits, quint64* stops, int words) {
    quint64 carry = 0;  // the top bit of the word before
    for (int w = 0; w < words; ++w) {
        const quint64 differs = bits[w] ^ ((bits[w] << 1) | carry);
        carry = bits[w] >> 63;
        stops[w] |= differs | (differs >> 1);
        if (w > 0) stops[w - 1] |= differs << 63;
    }
}

}  // namespace

int Lattice::lineAt(const std::vector<double>& lines, double v) {
    const auto at = std::lower_bound(lines.begin(), lines.end(), v);
    return at != lines.end() && *at == v ? static_cast<int>(at - lines.begin()) : -1;
}

int Lattice::columnFrom(double x) const {
    return static_cast<int>(std::lower_bound(m_xs.begin(), m_xs.end(), x) - m_xs.begin());
}
int Lattice::rowFrom(double y) const {
    return static_cast<int>(std::lower_bound(m_ys.begin(), m_ys.end(), y) - m_ys.begin());
}

Lattice::Lattice(const Rule& rule, const std::vector<Link>& links, const QRectF& area, const QRectF& inner) {
    // What the areas and the links' ends span (a point is a null rectangle, which QRectF::united passes by).
    QRectF span = rule.bounds();
    bool spanned = !span.isNull();
    std::vector<double> xs;
    std::vector<double> ys;
    for (const Link& link : links)
        for (const QPointF& p : {link.start, link.end})
            if (finite(p)) {
                span = spanned ? QRectF(QPointF(std::min(span.left(), p.x()), std::min(span.top(), p.y())),
                                        QPointF(std::max(span.right(), p.x()), std::max(span.bottom(), p.y())))
                               : QRectF(p, QSizeF(0, 0));
                spanned = true;
                xs.push_back(p.x());
                ys.push_back(p.y());
            }
    QRectF extent = span.adjusted(-kMargin, -kMargin, kMargin, kMargin);
    if (!area.isEmpty()) {
        // Within the area, kNear off its edges, but to reach an end beyond them (each link's way its own room).
        const QRectF in = area.adjusted(kNear, kNear, -kNear, -kNear);
        extent &= QRectF(
            QPointF(std::min(in.left(), span.left() - kMargin), std::min(in.top(), span.top() - kMargin)),
            QPointF(std::max(in.right(), span.right() + kMargin), std::max(in.bottom(), span.bottom() + kMargin)));
        extent &= QRectF(
            QPointF(std::min(in.left(), span.left()) - kMargin, std::min(in.top(), span.top()) - kMargin),
            QPointF(std::max(in.right(), span.right()) + kMargin, std::max(in.bottom(), span.bottom()) + kMargin));
        xs.insert(xs.end(), {in.left(), in.right()});
        ys.insert(ys.end(), {in.top(), in.bottom()});
        for (const Link& link : links) {
            if (!finite(link.start) || !finite(link.end)) continue;
            const QRectF ends = QRectF(link.start, link.end).normalized();
            if (ends.left() < in.left()) xs.push_back(ends.left() - kMargin);
            if (ends.right() > in.right()) xs.push_back(ends.right() + kMargin);
            if (ends.top() < in.top()) ys.push_back(ends.top() - kMargin);
            if (ends.bottom() > in.bottom()) ys.push_back(ends.bottom() + kMargin);
        }
    }
    xs.insert(xs.end(), {extent.left(), extent.right()});
    ys.insert(ys.end(), {extent.top(), extent.bottom()});
    if (!inner.isEmpty()) {
        // The edges of an area within, kNear within them: a room of its own.
        const QRectF in = inner.adjusted(kNear, kNear, -kNear, -kNear);
        xs.insert(xs.end(), {in.left(), in.right()});
        ys.insert(ys.end(), {in.top(), in.bottom()});
    }
    std::vector<Kept> kept;
    rule.areas([&](const QRectF& r, unsigned kind) {
        // A block with room about it: a line beside its frame reads as part of it.
        const QRectF at =
            kind == kBlockBreach ? r.adjusted(-kBoxClearance, -kBoxClearance, kBoxClearance, kBoxClearance) : r;
        const QRectF clipped = at & extent;
        if (clipped.isEmpty()) return;
        kept.push_back({at, kind});
        xs.insert(xs.end(), {clipped.left(), clipped.right()});
        ys.insert(ys.end(), {clipped.top(), clipped.bottom()});
    });
    const auto outside = [](double low, double high) { return [=](double v) { return !(low <= v && v <= high); }; };
    xs.erase(std::remove_if(xs.begin(), xs.end(), outside(extent.left(), extent.right())), xs.end());
    ys.erase(std::remove_if(ys.begin(), ys.end(), outside(extent.top(), extent.bottom())), ys.end());
    m_xs = withLanes(std::move(xs), m_laneColumns, m_stopColumns);
    std::vector<quint64> laneRows;
    m_ys = withLanes(std::move(ys), laneRows, m_stopRows);
    m_nx = static_cast<int>(m_xs.size());
    m_ny = static_cast<int>(m_ys.size());
    m_wordsX = (m_nx + 63) / 64;
    m_wordsY = (m_ny + 63) / 64;
    const size_t byRow = size_t(m_ny) * size_t(m_wordsX);
    const size_t byColumn = size_t(m_nx) * size_t(m_wordsY);
    m_blockAcross.assign(byRow, 0);
    m_blockDown.assign(byColumn, 0);
    // Blocks: the steps under them; the other areas are counted per level when it is first asked for.
    for (const Kept& a : kept) {
        if (a.kind != kBlockBreach) {
            m_kept.push_back(a);
            continue;
        }
        const Cells c = cells(a.rect);
        if (c.left < c.right)
            for (int j = c.insideTop; j < c.bottom; ++j)
                setBits(m_blockAcross.data() + wordAtRow(j), c.left, c.right - 1);
        if (c.top < c.bottom)
            for (int i = c.insideLeft; i < c.right; ++i)
                setBits(m_blockDown.data() + wordAtColumn(i), c.top, c.bottom - 1);
    }
    m_room[0] = 0;
    m_room[1] = m_nx - 1;
    m_room[2] = 0;
    m_room[3] = m_ny - 1;
    if (!area.isEmpty()) {
        const QRectF in = area.adjusted(kNear, kNear, -kNear, -kNear);
        m_room[0] = std::min(columnFrom(in.left()), m_nx - 1);
        m_room[1] = std::max(std::min(columnFrom(in.right()), m_nx - 1), m_room[0]);
        m_room[2] = std::min(rowFrom(in.top()), m_ny - 1);
        m_room[3] = std::max(std::min(rowFrom(in.bottom()), m_ny - 1), m_room[2]);
    }
    m_blockDownByRow = transposed(m_blockDown, m_nx, m_ny);
    m_blockAcrossByColumn = transposed(m_blockAcross, m_ny, m_nx);
    m_blockAcrossByGroup = grouped(m_blockAcrossByColumn);
}

const Lattice::Level& Lattice::at(int level) const {
    if (!m_levels[level].built) build(level);
    return m_levels[level];
}

Lattice::Cells Lattice::cells(const QRectF& r) const {
    const auto after = [](const std::vector<double>& lines, double v) {
        return static_cast<int>(std::upper_bound(lines.begin(), lines.end(), v) - lines.begin());
    };
    return {columnFrom(r.left()),  std::min(columnFrom(r.right()), m_nx - 1),
            rowFrom(r.top()),      std::min(rowFrom(r.bottom()), m_ny - 1),
            after(m_xs, r.left()), after(m_ys, r.top())};
}

void Lattice::build(int level) const {
    Level& l = m_levels[level];
    // Each area of the level's kinds: on the rows strictly inside it, the steps across whose stretch meets its inside;
    // on the columns strictly inside it, the steps down likewise (a band only those across: only a line along it
    // breaks it).
    const size_t byRow = size_t(m_ny) * size_t(m_wordsX);
    for (std::vector<quint8>& c : m_counts[level]) c.assign(size_t(m_nx) * size_t(m_ny), 0);
    l.across.assign(byRow, 0);
    l.downByRow.assign(byRow, 0);
    // Counts the steps across (d 0) or down (1) from the nodes of row j from column i0 to before i1.
    const auto count = [&](int d, int j, int i0, int i1) {
        if (i0 >= i1) return;
        quint8* n = m_counts[level][d].data() + size_t(j) * size_t(m_nx);
        for (int i = i0; i < i1; ++i) n[i] = quint8(n[i] + (n[i] < 255 ? 1 : 0));
        setBits((d == 0 ? l.across : l.downByRow).data() + wordAtRow(j), i0, i1 - 1);
    };
    for (const Kept& a : m_kept) {
        if (!(a.kind & kKindsAt[level])) continue;
        const Cells c = cells(a.rect);
        for (int j = c.insideTop; j < c.bottom; ++j) count(0, j, c.left, c.right);
        if (a.kind & kAlongOnly) continue;
        for (int j = c.top; j < c.bottom; ++j) count(1, j, c.insideLeft, c.right);
    }
    l.acrossByColumn = transposed(l.across, m_ny, m_nx);
    l.acrossByGroup = grouped(l.acrossByColumn);
    l.down = transposed(l.downByRow, m_ny, m_nx);
    // Runs along a row stop at every fourth lane, where what meets the steps down from the row or up to it changes, and
    // where they pass under a block's edge; runs down a column likewise.
    // Per line of `count` (rows of `words` words), the stops: from `every`, where the steps off the line and off the
    // one before it change, and where blocks' edges lie.
    const auto stopsOf = [&](std::vector<quint64>& out, int count, int words, const std::vector<quint64>& every,
                             const std::vector<quint64>& off, const std::vector<quint64>& blocks) {
        out.assign(size_t(count) * size_t(words), 0);
        for (int n = 0; n < count; ++n) {
            const size_t at = size_t(n) * size_t(words);
            quint64* stops = out.data() + at;
            std::copy(every.begin(), every.end(), stops);
            changes(off.data() + at, stops, words);
            if (n > 0) changes(off.data() + at - size_t(words), stops, words);
            changes(blocks.data() + at, stops, words);
        }
    };
    stopsOf(l.stopsAcross, m_ny, m_wordsX, m_stopColumns, l.downByRow, m_blockAcross);
    stopsOf(l.stopsDown, m_nx, m_wordsY, m_stopRows, l.acrossByColumn, m_blockDown);
    l.built = true;
}

void Lattice::regions(Level& l) const {
    // The runs of each row within the room: a run starts at the room's first column and after every step across that
    // meets an area; a row beyond the room has one run, which no other joins.
    l.firstRun.assign(size_t(m_ny) + 1, 0);
    l.runStart.clear();
    for (int j = 0; j < m_ny; ++j) {
        l.firstRun[size_t(j)] = static_cast<int>(l.runStart.size());
        l.runStart.push_back(0);
        if (j < m_room[2] || j > m_room[3]) continue;
        if (m_room[0] > 0) l.runStart.push_back(m_room[0]);
        const quint64* across = l.across.data() + wordAtRow(j);
        for (int i = nextBit(across, m_room[0], m_room[1]); i < m_room[1]; i = nextBit(across, i + 1, m_room[1]))
            l.runStart.push_back(i + 1);
        if (m_room[1] + 1 < m_nx) l.runStart.push_back(m_room[1] + 1);
    }
    l.firstRun[size_t(m_ny)] = static_cast<int>(l.runStart.size());
    std::vector<int> parent(l.runStart.size());
    std::iota(parent.begin(), parent.end(), 0);
    const auto find = [&](int r) {
        while (parent[size_t(r)] != r) r = parent[size_t(r)] = parent[size_t(parent[size_t(r)])];
        return r;
    };
    // Runs of neighbouring rows that overlap where a step down between them meets nothing lie in one region.
    for (int j = m_room[2]; j < m_room[3]; ++j) {
        const quint64* down = l.downByRow.data() + wordAtRow(j);
        int a = l.firstRun[size_t(j)];
        int b = l.firstRun[size_t(j) + 1];
        const int aEnd = l.firstRun[size_t(j) + 1];
        const int bEnd = l.firstRun[size_t(j) + 2];
        while (a < aEnd && b < bEnd) {
            const int aLast = (a + 1 < aEnd ? l.runStart[size_t(a) + 1] : m_nx) - 1;
            const int bLast = (b + 1 < bEnd ? l.runStart[size_t(b) + 1] : m_nx) - 1;
            const int from = std::max({l.runStart[size_t(a)], l.runStart[size_t(b)], m_room[0]});
            const int to = std::min({aLast, bLast, m_room[1]});
            if (from <= to && nextBit(down, from, to + 1, true) <= to) {
                const int ra = find(a);
                const int rb = find(b);
                if (ra != rb) parent[size_t(std::max(ra, rb))] = std::min(ra, rb);
            }
            if (aLast < bLast) ++a;
            else ++b;
        }
    }
    l.regionOf.resize(parent.size());
    for (size_t r = 0; r < parent.size(); ++r) l.regionOf[r] = find(int(r));
}

int Lattice::region(int level, int i, int j) const {
    if (i < m_room[0] || i > m_room[1] || j < m_room[2] || j > m_room[3]) return -1;
    at(level);
    Level& l = m_levels[level];
    if (!l.regions) {
        regions(l);
        l.regions = true;
    }
    const auto first = l.runStart.begin() + l.firstRun[size_t(j)];
    const auto last = l.runStart.begin() + l.firstRun[size_t(j) + 1];
    return l.regionOf[size_t((std::upper_bound(first, last, i) - 1) - l.runStart.begin())];
}

bool Lattice::clear(int level, bool across, int line, int a, int b) const {
    if (a > b) std::swap(a, b);
    if (a == b) return true;
    const Level& l = at(level);
    const quint64* words = across ? l.across.data() + wordAtRow(line) : l.down.data() + wordAtColumn(line);
    return nextBit(words, a, b) >= b;
}

int Lattice::reach(int level, bool across, int line, int from, int to) const {
    const Level& l = at(level);
    const quint64* words = across ? l.across.data() + wordAtRow(line) : l.down.data() + wordAtColumn(line);
    if (to >= from) return std::min(to, nextBit(words, from, to));
    return std::max(to, previousBit(words, from - 1) + 1);
}

void Lattice::clearRows(int level, int a, int b, int r0, int r1, std::vector<quint64>& rows) const {
    const Level& l = at(level);
    rowsOff(l.acrossByColumn, l.acrossByGroup, a, b, r0, r1, rows);
}

std::vector<quint64> Lattice::grouped(const std::vector<quint64>& byColumn) const {
    const size_t words = size_t(m_wordsY);
    std::vector<quint64> groups((size_t(m_nx) + kGroup - 1) / kGroup * words, 0);
    for (size_t c = 0; c < size_t(m_nx); ++c)
        for (size_t w = 0; w < words; ++w) groups[c / kGroup * words + w] |= byColumn[c * words + w];
    return groups;
}

void Lattice::rowsOff(const std::vector<quint64>& byColumn, const std::vector<quint64>& byGroup, int a, int b, int r0,
                      int r1, std::vector<quint64>& rows) const {
    if (a > b) std::swap(a, b);
    rows.assign(size_t(m_wordsY), 0);
    if (r0 > r1) return;
    const int w0 = std::max(r0, 0) >> 6;
    const int w1 = std::min(r1, m_ny - 1) >> 6;
    for (int w = w0; w <= w1; ++w) rows[size_t(w)] = ~quint64(0);
    const auto off = [&](const quint64* marked) {
        for (int w = w0; w <= w1; ++w) rows[size_t(w)] &= ~marked[w];
    };
    // Single columns up to a group's first, whole groups, then the columns left.
    int c = a;
    for (; c < b && c % kGroup != 0; ++c) off(byColumn.data() + wordAtColumn(c));
    for (; c + kGroup <= b; c += kGroup) off(byGroup.data() + size_t(c / kGroup) * size_t(m_wordsY));
    for (; c < b; ++c) off(byColumn.data() + wordAtColumn(c));
}

bool Lattice::underBlocks(bool across, int line, int a, int b) const {
    if (a > b) std::swap(a, b);
    const quint64* words = across ? m_blockAcross.data() + wordAtRow(line) : m_blockDown.data() + wordAtColumn(line);
    return a < b && nextBit(words, a, b) < b;
}

void Lattice::openRows(int a, int b, int r0, int r1, std::vector<quint64>& rows) const {
    rowsOff(m_blockAcrossByColumn, m_blockAcrossByGroup, a, b, r0, r1, rows);
}

int Lattice::nearestRow(const std::vector<quint64>& rows, int r0, int r1, int near, int skip) {
    if (r0 > r1) return -1;
    near = std::clamp(near, r0, r1);
    // The skip-th nearest: alternately below and above.
    int below = near;
    int above = near - 1;
    for (int found = 0;;) {
        const int b = nextBit(rows.data(), below, r1 + 1);
        const int a = previousBit(rows.data(), above);
        const bool hasBelow = b <= r1;
        const bool hasAbove = a >= r0;
        if (!hasBelow && !hasAbove) return -1;
        const bool takeBelow = hasBelow && (!hasAbove || b - near <= near - a);
        const int row = takeBelow ? b : a;
        if (found++ == skip) return row;
        if (takeBelow) below = b + 1;
        else above = a - 1;
    }
}

int Lattice::run(int level, int i, int j, int d, int limit) const {
    const Level& l = at(level);
    switch (d) {
    case Right: {
        const quint64* met = l.across.data() + wordAtRow(j);
        if (i >= limit || bit(met, i)) return i;
        const int stop = std::min(nextBit(l.stopsAcross.data() + wordAtRow(j), i + 1, m_nx), nextBit(met, i + 1, m_nx));
        return std::min(stop, limit);
    }
    case Left: {
        const quint64* met = l.across.data() + wordAtRow(j);
        if (i <= limit || bit(met, i - 1)) return i;
        const int stop = std::max(previousBit(l.stopsAcross.data() + wordAtRow(j), i - 1), previousBit(met, i - 2) + 1);
        return std::max(stop, limit);
    }
    case Down: {
        const quint64* met = l.down.data() + wordAtColumn(i);
        if (j >= limit || bit(met, j)) return j;
        const int stop =
            std::min(nextBit(l.stopsDown.data() + wordAtColumn(i), j + 1, m_ny), nextBit(met, j + 1, m_ny));
        return std::min(stop, limit);
    }
    default: {
        const quint64* met = l.down.data() + wordAtColumn(i);
        if (j <= limit || bit(met, j - 1)) return j;
        const int stop =
            std::max(previousBit(l.stopsDown.data() + wordAtColumn(i), j - 1), previousBit(met, j - 2) + 1);
        return std::max(stop, limit);
    }
    }
}

}  // namespace linkroutes::grid
