// The grid of one routing: its lanes over the links' ends, what obstacles, label lines and their ends close on it for
// good, what is open to every link, and the claims of the lines laid.
#include "routing/grid.h"

#include <QStringView>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <type_traits>
#include <utility>

namespace linkroutes::grid {

// Lays out the lanes first, then counts what covers each node, and works out the open bits last,
// since opened() reads the finished covers. Where there are too many links, or layOut() finds no
// grid that fits, it returns early and m_built is not set here.
Grid::Grid(Arrays& arrays, const std::vector<Link>& links, const std::vector<int>& nets, const Scene& scene)
    : m_arrays(arrays), m_links(links), m_net(nets) {
    if (links.size() > kMostSearched || !layOut(scene.area)) return;
    // Raising the stamp takes the place of clearing the claims array for each routing. When the
    // counter wraps to 0, the old stamps are zeroed and counting goes on from 1, so that no claim
    // of a long past routing matches the new stamp.
    if (++m_arrays.stamp == 0) {
        for (Claims& n : m_arrays.claims) n.stamp = 0;
        m_arrays.stamp = 1;
    }
    const size_t nodes = size_t(m_nx) * size_t(m_ny);
    // The arrays are kept from routing to routing and only grow here, so they may hold more than
    // this grid's nodes; only the first m_nx * m_ny entries belong to it, and only these covers
    // are zeroed.
    if (m_arrays.covers.size() < nodes) m_arrays.covers.resize(nodes);
    static_assert(std::is_trivially_copyable_v<Cover> && sizeof(Cover) == sizeof(quint64));
    std::memset(static_cast<void*>(m_arrays.covers.data()), 0, nodes * sizeof(Cover));
    if (m_arrays.claims.size() < nodes) m_arrays.claims.resize(nodes);
    if (m_arrays.quick.size() < nodes) m_arrays.quick.resize(nodes);
    m_wordsAcross = (m_nx + 63) / 64;
    m_wordsDown = (m_ny + 63) / 64;
    m_noStops.assign(size_t(std::max(m_wordsAcross, m_wordsDown)), 0);
    m_nearColumns.resize(size_t(m_nx));
    // The lanes near each lane are found once here, as half-open ranges, because lay() needs them
    // for every step and corner of a path.
    for (int i = 0; i < m_nx; ++i) m_nearColumns[size_t(i)] = near(m_x, m_x[size_t(i)]);
    m_nearRows.resize(size_t(m_ny));
    for (int j = 0; j < m_ny; ++j) m_nearRows[size_t(j)] = near(m_y, m_y[size_t(j)]);
    obstacles(scene);
    labels(scene);
    opened();
    m_built = true;
}

// Takes the distinct coordinates of all finite ends, bounds the grid about them, then tries lane
// pitches of 1, 2, 4 and 8 times kPitch until the nodes number at most kMostNodes. Returns false
// if no link has two finite ends or even the widest pitch gives too many nodes.
bool Grid::layOut(const QRectF& area) {
    std::vector<double> xs;
    std::vector<double> ys;
    const auto add = [&](const QPointF& p) {
        xs.push_back(p.x());
        ys.push_back(p.y());
    };
    for (const Link& link : m_links)
        if (finite(link.start) && finite(link.end)) {
            add(link.start);
            add(link.end);
        }
    if (xs.empty()) return false;
    xs = distinct(std::move(xs));
    ys = distinct(std::move(ys));
    const QRectF span(QPointF(xs.front(), ys.front()), QPointF(xs.back(), ys.back()));
    m_bounds = span.adjusted(-kMargin, -kMargin, kMargin, kMargin);
    if (!area.isEmpty()) {
        // Lines keep within the area, kNear off its edges, but to reach an end beyond them.
        const QRectF in = area.adjusted(kNear, kNear, -kNear, -kNear);
        // With the area's inner left edge at 100 and the leftmost end at 60, the left bound
        // becomes 60: it reaches the end but takes no margin beyond it. With that end at 300 it is
        // 300 - kMargin, or 100 if that is more. The other sides work alike.
        m_bounds.setLeft(std::max(m_bounds.left(), std::min(in.left(), span.left())));
        m_bounds.setTop(std::max(m_bounds.top(), std::min(in.top(), span.top())));
        m_bounds.setRight(std::min(m_bounds.right(), std::max(in.right(), span.right())));
        m_bounds.setBottom(std::min(m_bounds.bottom(), std::max(in.bottom(), span.bottom())));
    }
    for (double pitch = kPitch; pitch <= 8 * kPitch; pitch *= 2) {
        const double columns = std::floor(m_bounds.width() / pitch) + 1;
        const double rows = std::floor(m_bounds.height() / pitch) + 1;
        // Counted in doubles before any cast to int, so that ends very far apart lead to a wider
        // pitch and not to an overflow.
        if (columns * rows > double(kMostNodes)) continue;
        std::vector<double> x = lines(xs, m_bounds.left(), int(columns), pitch);
        std::vector<double> y = lines(ys, m_bounds.top(), int(rows), pitch);
        // The ends' own lanes come on top of the regular ones, so the real number of nodes has to
        // be checked again.
        if (qint64(x.size()) * qint64(y.size()) > kMostNodes) continue;
        m_nx = static_cast<int>(x.size());
        m_ny = static_cast<int>(y.size());
        // The levels have to be taken before x and y are moved into the axes below.
        m_columns = levels(x, xs, m_bounds.left(), pitch);
        m_rows = levels(y, ys, m_bounds.top(), pitch);
        m_x = Axis(std::move(x), pitch);
        m_y = Axis(std::move(y), pitch);
        return true;
    }
    return false;
}

// Compares exactly: two ends a tiny fraction apart keep a lane each, so each end lies exactly on a
// lane of its own.
std::vector<double> Grid::distinct(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// Each end keeps its lane, and a regular lane nearer than kNear to an end is left out; one exactly
// kNear away stays. Ends must be sorted, as only the neighbours on either side of v are looked at.
// Two ends' lanes may still lie nearer than kNear to each other.
std::vector<double> Grid::lines(const std::vector<double>& ends, double first, int count, double pitch) {
    std::vector<double> out = ends;
    for (int i = 0; i < count; ++i) {
        const double v = first + i * pitch;
        const auto e = std::lower_bound(ends.begin(), ends.end(), v);
        if ((e != ends.end() && *e - v < kNear) || (e != ends.begin() && v - *(e - 1) < kNear)) continue;
        out.push_back(v);
    }
    return distinct(std::move(out));
}

// Gives 0 to the lanes of ends, 1 to regular lanes, 2 to every fourth and 3 to every eighth. With
// first 0 and pitch 25, the lane at 25 gets 1, the one at 100 (lane 4) gets 2 and the one at 200
// (lane 8) gets 3. obstacles() picks the lanes of coarser searches by these levels.
std::vector<quint8> Grid::levels(const std::vector<double>& lines, const std::vector<double>& ends, double first,
                                 double pitch) {
    std::vector<quint8> out(lines.size(), 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (std::binary_search(ends.begin(), ends.end(), lines[i])) continue;
        const qint64 lane = std::llround((lines[i] - first) / pitch);
        out[i] = quint8(1 + (lane % 4 == 0 ? 1 : 0) + (lane % 8 == 0 ? 1 : 0));
    }
    return out;
}

// Fills the quick codes and both sets of open bits from the covers alone, so it has to run after
// obstacles() and labels() and before any line is laid. From then on refresh() keeps them up to
// date node by node.
void Grid::opened() {
    m_arrays.openAcross.assign(size_t(m_ny) * size_t(m_wordsAcross), 0);
    m_arrays.openDown.assign(size_t(m_nx) * size_t(m_wordsDown), 0);
    for (int j = 0; j < m_ny; ++j) {
        quint64* across = m_arrays.openAcross.data() + size_t(j) * size_t(m_wordsAcross);
        const Cover* covers = m_arrays.covers.data() + size_t(node(0, j));
        quint8* quick = m_arrays.quick.data() + size_t(node(0, j));
        for (int w = 0; w < m_wordsAcross; ++w) {
            quint64 bits = 0;
            for (int i = w * 64; i < std::min(m_nx, w * 64 + 64); ++i) {
                quint64 raw;  // a node under nothing is all nought (a box's node is covered)
                std::memcpy(&raw, &covers[i], sizeof raw);
                const quint8 q = raw == 0 ? quint8(kOpen) : quickOf(covers[i], Claims());
                quick[i] = q;
                // Column i is bit i % 64 of word i / 64: column 70 is bit 6 of word 1.
                bits |= quint64(q == kOpen) << (i & 63);
            }
            across[w] = bits;
        }
    }
    // The columns' bits are the rows' bits transposed, 64 by 64.
    quint64 block[64];
    for (int jw = 0; jw < m_wordsDown; ++jw)
        for (int iw = 0; iw < m_wordsAcross; ++iw) {
            for (int r = 0; r < 64; ++r) {
                const int j = jw * 64 + r;
                // Rows past the last go in as nought, so the spare bits at the end of each
                // column's words stay clear. For column 70 and row 130, the bit comes in as bit 6
                // of block[2] and, transposed, goes out as bit 2 of block[6], into word 2 of
                // column 70.
                block[r] = j < m_ny ? m_arrays.openAcross[size_t(j) * size_t(m_wordsAcross) + size_t(iw)] : 0;
            }
            transpose(block);
            for (int c = 0; c < 64 && iw * 64 + c < m_nx; ++c)
                m_arrays.openDown[size_t(iw * 64 + c) * size_t(m_wordsDown) + size_t(jw)] = block[c];
        }
}

// Has to follow each change to a node's cover or claims once the grid is built. The quick code,
// the row's bit and the column's bit all tell of the same node, and a bit is set only where the
// code is kOpen.
void Grid::refresh(int n) {
    const quint8 q = quickOf(coverAt(n), claimsAt(n));
    m_arrays.quick[size_t(n)] = q;
    const int i = n % m_nx;
    const int j = n / m_nx;
    quint64& across = m_arrays.openAcross[size_t(j) * size_t(m_wordsAcross) + size_t(i >> 6)];
    quint64& down = m_arrays.openDown[size_t(i) * size_t(m_wordsDown) + size_t(j >> 6)];
    if (q == kOpen) {
        across |= quint64(1) << (i & 63);
        down |= quint64(1) << (j & 63);
    } else {
        across &= ~(quint64(1) << (i & 63));
        down &= ~(quint64(1) << (j & 63));
    }
}

// Numbers each obstacle that meets the grid, counts it into the covers of the nodes and edges it
// takes, and lists for each link the obstacles open to it. Names and boxes are opened to no link.
// The end of the method sets the lanes of each search and each link's start and goal.
void Grid::obstacles(const Scene& scene) {
    m_arrays.open.resize(m_links.size());
    for (std::vector<int>& open : m_arrays.open) open.clear();
    // Stops at 0xFFFF: a count that wrapped round to 0 would make a node under many obstacles look
    // free.
    const auto more = [](quint16& count) { count = quint16(count + (count != 0xFFFF)); };
    // Adds an obstacle (one that only lines along its rows break: alongOnly); the links it is open to take it next.
    const auto add = [&](const QRectF& r, bool box, bool alongOnly = false) {
        // Mere touching of the bounds does not count. The overlap is tested negated so that a
        // rectangle with a NaN coordinate is turned away too. Callers that open an obstacle to
        // links have to check for the -1 returned here.
        if (r.isEmpty() || !(r.left() < m_bounds.right() && m_bounds.left() < r.right() &&
                             r.top() < m_bounds.bottom() && m_bounds.top() < r.bottom()))
            return -1;
        const int o = static_cast<int>(m_obstacles.size());
        m_obstacles.push_back(r);
        // The lines strictly inside, and the edges between lines that meet the inside.
        const int afterLeft = m_x.upperBound(r.left());
        const int toRight = m_x.lowerBound(r.right());
        const int afterTop = m_y.upperBound(r.top());
        const int toBottom = m_y.lowerBound(r.bottom());
        const int i0 = afterLeft;
        const int i1 = std::max(afterLeft, toRight);
        const int j0 = afterTop;
        const int j1 = std::max(afterTop, toBottom);
        // An edge belongs to the node at its left or upper end, so the ranges start one lane
        // earlier. With columns at 0, 25, 50 and 75, a rectangle from 30 to 40 holds no column,
        // yet h0 = 1 and h1 = 2 still close the edge from 25 to 50.
        const int h0 = std::max(afterLeft - 1, 0);
        const int h1 = std::min(toRight, m_nx - 1);
        const int v0 = std::max(afterTop - 1, 0);
        const int v1 = std::min(toBottom, m_ny - 1);
        for (int j = j0; j < j1; ++j) {
            Cover* row = m_arrays.covers.data() + size_t(node(0, j));
            for (int i = i0; i < i1 && !alongOnly; ++i) {
                more(row[i].cover);
                row[i].boxed = row[i].boxed || box;
            }
            for (int i = h0; i < h1; ++i) more(row[i].coverH);
        }
        // Obstacles that are alongOnly leave nodes and downward edges alone, so that lines may
        // still cross them.
        for (int j = v0; j < v1 && !alongOnly; ++j) {
            Cover* row = m_arrays.covers.data() + size_t(node(0, j));
            for (int i = i0; i < i1; ++i) more(row[i].coverV);
        }
        return o;
    };
    // The links of each element at an end, by the element's number.
    Elements elements(2 * m_links.size());
    std::vector<std::pair<int, int>> ends;
    ends.reserve(2 * m_links.size());
    for (size_t k = 0; k < m_links.size(); ++k) {
        ends.emplace_back(elements.number(m_links[k].source, true), int(k));
        // A link from an element to itself is listed once, or the element's obstacle would be
        // opened to it twice.
        if (m_links[k].destination != m_links[k].source)
            ends.emplace_back(elements.number(m_links[k].destination, true), int(k));
    }
    std::sort(ends.begin(), ends.end());
    for (const Scene::Point& p : scene.points) {
        const int o = add(p.zone.adjusted(-kPointClearance, -kPointClearance, kPointClearance, kPointClearance), false);
        const int element = o < 0 ? -1 : elements.number(p.reference, false);
        if (element < 0) continue;
        // The pairs are sorted and link numbers start at 0, so the search for (element, 0) lands
        // on the element's first link.
        for (auto e = std::lower_bound(ends.begin(), ends.end(), std::make_pair(element, 0));
             e != ends.end() && e->first == element; ++e)
            m_arrays.open[size_t(e->second)].push_back(o);
    }
    // The way out of a start and the way into an end, along their rows, are kept for the links there: one obstacle
    // a way (by its corner), open to the links that take it.
    std::vector<std::tuple<double, double, int>> ways;
    ways.reserve(2 * m_links.size());
    for (size_t k = 0; k < m_links.size(); ++k) {
        const Link& link = m_links[k];
        if (!finite(link.start) || !finite(link.end)) continue;
        ways.emplace_back(link.start.x(), link.start.y() - kNear, int(k));
        ways.emplace_back(link.end.x() - kApproach, link.end.y() - kNear, int(k));
    }
    std::sort(ways.begin(), ways.end());
    // The inner loop moves w on, past all links whose way has the same corner; they share one
    // obstacle, so links at one end do not close its way to each other. Ends that are not finite
    // are left out above, since a NaN corner never equals itself and w would stand still.
    for (size_t w = 0; w < ways.size();) {
        const auto [left, top, first] = ways[w];
        const int o = add(QRectF(left, top, kApproach, 2 * kNear), false);
        for (; w < ways.size() && std::get<0>(ways[w]) == left && std::get<1>(ways[w]) == top; ++w)
            if (o >= 0) m_arrays.open[size_t(std::get<2>(ways[w]))].push_back(o);
    }
    // The ends of the label lines, open to the links with an end beside them (a line that passes one reads as
    // wired to its label).
    const LabelEnds labelEnds(scene.labels, scene.points);
    std::vector<int> endObstacle(labelEnds.byRow.size(), -1);
    for (size_t e = 0; e < labelEnds.byRow.size(); ++e) endObstacle[e] = add(labelEnds.zoneOf(e), false);
    for (size_t k = 0; k < m_links.size(); ++k)
        for (const QPointF& p : {m_links[k].start, m_links[k].end})
            labelEnds.beside(p, [&](size_t e) {
                if (endObstacle[e] >= 0) m_arrays.open[k].push_back(endObstacle[e]);
            });
    // The rows ahead of the label lines' free ends, closed along them but to the links with an end there.
    struct Ahead {
        QRectF zone;
        int obstacle;
    };
    std::vector<Ahead> ahead;
    ahead.reserve(scene.labels.size());
    for (const QLineF& label : scene.labels) {
        const QRectF zone = LabelEnds::ahead(label);
        // Zones off the grid stay in the list with obstacle -1 and are passed over below. The
        // number is kept beside its zone because the sort reorders them.
        if (!zone.isEmpty()) ahead.push_back({zone, add(zone, false, true)});
    }
    sortByRuns(ahead, [](const Ahead& a, const Ahead& b) { return a.zone.top() < b.zone.top(); });
    const auto above = [](const Ahead& a, double y) { return a.zone.top() < y; };
    // With the zones sorted by their tops, only those that start at most 2 * kAheadAcross above an
    // end are tried; holds() then decides. The window relies on no zone being taller than that.
    for (size_t k = 0; k < m_links.size(); ++k)
        for (const QPointF& p : {m_links[k].start, m_links[k].end})
            for (auto a = std::lower_bound(ahead.begin(), ahead.end(), p.y() - 2 * kAheadAcross, above);
                 a != ahead.end() && a->zone.top() <= p.y(); ++a)
                if (a->obstacle >= 0 && holds(a->zone, p)) m_arrays.open[k].push_back(a->obstacle);
    // Names are widened to the left, right and top only; their lower edge stays where it is.
    for (const QRectF& name : scene.names)
        if (!name.isEmpty()) add(name.adjusted(-kNameClearance, -kNameClearance, kNameClearance, 0), false);
    for (const QRectF& box : scene.boxes)
        add(box.adjusted(-kBoxClearance, -kBoxClearance, kBoxClearance, kBoxClearance), true);
    // The columns and rows lines run along at each search's lanes: those of blocks (and near them) pass beside
    // blocks, the others between them.
    std::vector<char> besideX(size_t(m_nx), 0);
    std::vector<char> besideY(size_t(m_ny), 0);
    for (const QRectF& box : scene.boxes) {
        if (box.width() < kBlock || box.height() < kBlock) continue;
        const auto [i0, i1] = between(m_x, box.left() - kBoxClearance, box.right() + kBoxClearance);
        const auto [j0, j1] = between(m_y, box.top() - kBoxClearance, box.bottom() + kBoxClearance);
        for (int i = i0; i < i1; ++i) besideX[size_t(i)] = 1;
        for (int j = j0; j < j1; ++j) besideY[size_t(j)] = 1;
    }
    // Level 0, the lanes of ends, never counts for kEvery or kBetweenBlocks. For kBetweenBlocks a
    // level 1 lane counts between blocks but not beside one, where level 2 is needed.
    const auto runs = [](const std::vector<quint8>& level, const std::vector<char>& beside, int lanes) {
        std::vector<char> out(level.size());
        for (size_t i = 0; i < level.size(); ++i)
            out[i] = level[i] >= (lanes == kEvery ? 1 : lanes == kBetweenBlocks ? (beside[i] ? 2 : 1) : lanes);
        return out;
    };
    const auto bits = [](const std::vector<char>& on) {
        std::vector<quint64> out((on.size() + 63) / 64, 0);
        for (size_t i = 0; i < on.size(); ++i)
            if (on[i]) out[i >> 6] |= quint64(1) << (i & 63);
        return out;
    };
    for (const int lanes : {kEvery, kBetweenBlocks, kFourth, kEighth}) {
        m_columnsAt[lanes] = runs(m_columns, besideX, lanes);
        m_rowsAt[lanes] = runs(m_rows, besideY, lanes);
        m_columnBitsAt[lanes] = bits(m_columnsAt[lanes]);
        m_rowBitsAt[lanes] = bits(m_rowsAt[lanes]);
    }
    // A link with an end under a box, which hides it, is not searched for.
    m_hidden.assign(m_links.size(), true);
    m_starts.assign(m_links.size(), 0);
    m_goals.assign(m_links.size(), 0);
    for (size_t k = 0; k < m_links.size(); ++k) {
        const Link& link = m_links[k];
        if (!finite(link.start) || !finite(link.end)) continue;
        // Finite ends lie exactly on lanes, as lines() keeps all their coordinates. The boxed
        // marks read below are complete only because the boxes were added before.
        m_starts[k] = node(column(link.start.x()), row(link.start.y()));
        m_goals[k] = node(column(link.end.x()), row(link.end.y()));
        m_hidden[k] = coverAt(m_starts[k]).boxed || coverAt(m_goals[k]).boxed;
    }
}

// Fills the caller's who for links taken together, which needs at least one link, and all of one
// net, as the first one's net stands for them. What is open to any of them is open to the whole:
// lists of 3, 7 and 3, 9 become 3, 7, 9, each obstacle once.
const Who& Grid::whoOf(const int* links, size_t count, Who& who) const {
    who.net = m_net[size_t(links[0])];
    who.links.assign(links, links + count);
    who.open.clear();
    for (const int k : who.links)
        who.open.insert(who.open.end(), m_arrays.open[size_t(k)].begin(), m_arrays.open[size_t(k)].end());
    std::sort(who.open.begin(), who.open.end());
    who.open.erase(std::unique(who.open.begin(), who.open.end()), who.open.end());
    return who;
}

// Marks where a line would run along a label line, close beside it or across it. Only y1 is read,
// so label lines are taken as level. Marks are added with |=, so a node near several labels keeps
// the marks of each.
void Grid::labels(const Scene& scene) {
    for (const QLineF& label : scene.labels) {
        const double y = label.y1();
        const double a = std::min(label.x1(), label.x2());
        const double b = std::max(label.x1(), label.x2());
        if (!(y > m_bounds.top() && y < m_bounds.bottom() && b > m_bounds.left() && a < m_bounds.right())) continue;
        const auto [j0, j1] = near(m_y, y);
        const auto [e0, e1] = spans(m_x, a, b);
        for (int j = j0; j < j1; ++j)
            for (int i = e0; i < e1; ++i) editCover(node(i, j)).label |= m_y[size_t(j)] == y ? kAlong : kBeside;
        // Crossings are marked only further than about kNear inside the label's ends. With rows at
        // 100 and 125, a label at 125 marks the nodes of that row, while one at 110 lies between
        // rows and marks the downward edge of the nodes at 100.
        const auto [c0, c1] = between(m_x, a + kNear, b - kNear);
        const int on = row(y);
        for (int i = c0; i < c1; ++i) {
            if (on < m_ny && m_y[size_t(on)] == y) editCover(node(i, on)).label |= kAcrossNode;
            else if (on > 0 && on < m_ny) editCover(node(i, on - 1)).label |= kAcrossDown;
        }
    }
}

// Claims the nodes along a path for the link's net, or releases them. A release has to be given
// the same link and path as the claim, since it walks the same nodes to undo it. Each node is
// refreshed at once, so searches see the change in the open bits.
void Grid::lay(int k, const std::vector<int>& path, bool add) {
    const int net = m_net[size_t(k)];
    const auto mark = [&](int n, Claim Claims::*field) {
        Claim& c = editClaims(n).*field;
        add ? claim(c, net) : release(c, net);
        refresh(n);
    };
    for (size_t t = 0; t + 1 < path.size(); ++t) {
        // The lower number is the left or upper node of the step, which owns the edge whichever
        // way the path runs. With 100 columns, a step from 205 to 204 and one from 204 to 304 both
        // give 204, column 4 of row 2.
        const int a = std::min(path[t], path[t + 1]);
        const int i = a % m_nx;
        const int j = a / m_nx;
        if (isHorizontal(direction(path[t], path[t + 1]))) {
            const auto [j0, j1] = m_nearRows[size_t(j)];
            for (int r = j0; r < j1; ++r) mark(node(i, r), &Claims::alongH);
        } else {
            const auto [i0, i1] = m_nearColumns[size_t(i)];
            for (int c = i0; c < i1; ++c) mark(node(c, j), &Claims::alongV);
        }
    }
    for (size_t t = 0; t < path.size(); ++t) {
        const bool end = t == 0 || t + 1 == path.size();
        // Ends and corners claim all nodes near them in both directions, while a node passed
        // straight through claims only itself, by the direction of the pass. The test for an end
        // comes first, as an end has no step before or after it to compare.
        if (end || direction(path[t - 1], path[t]) != direction(path[t], path[t + 1])) {
            const auto [i0, i1] = m_nearColumns[size_t(path[t] % m_nx)];
            const auto [j0, j1] = m_nearRows[size_t(path[t] / m_nx)];
            for (int j = j0; j < j1; ++j)
                for (int i = i0; i < i1; ++i) mark(node(i, j), &Claims::touch);
        } else if (isHorizontal(direction(path[t - 1], path[t]))) {
            mark(path[t], &Claims::passH);
        } else {
            mark(path[t], &Claims::passV);
        }
    }
}

// Counts only inner nodes the path goes straight through; its corners and ends are never counted
// as crossings.
int Grid::crossingsOf(const std::vector<int>& path, int net) const {
    int crossings = 0;
    for (size_t t = 1; t + 1 < path.size(); ++t) {
        const int d = direction(path[t - 1], path[t]);
        if (d == direction(path[t], path[t + 1]) && crossed(path[t], d, net)) ++crossings;
    }
    return crossings;
}

// Joins steps in one direction into one segment, so the route has a segment per straight run: (0,
// 0), (1, 0), (2, 0), (2, 1) gives two, meeting at (2, 0). A path of fewer than two nodes gives an
// empty route.
Route Grid::segments(const std::vector<int>& path) const {
    Route route;
    if (path.size() < 2) return route;
    QPointF from = point(path.front());
    for (size_t t = 1; t < path.size(); ++t) {
        const bool last = t + 1 == path.size();
        if (last || direction(path[t - 1], path[t]) != direction(path[t], path[t + 1])) {
            const QPointF to = point(path[t]);
            route.emplace_back(from, to);
            from = to;
        }
    }
    return route;
}

}  // namespace linkroutes::grid
