// Link routing on a grid of lanes: the grid's vertical and horizontal lines are the links' ends and evenly spaced
// lanes, laid out from the corner of what the links span (so that a view moved as a whole routes as before, moved).
// The links are routed in turn, nearest first: those that a line with two bends through free lanes near their middle
// joins without crossing anything, then the others by shortest-path searches over the grid, where a bend, a crossing
// of another source's line and a crossing of a label line cost extra and a lane costs a little more the farther it
// stands from the middle of its link; what is closed to a link (obstacles, the ends of label lines but those beside its
// own ends, the lines already laid of other sources and the label lines, with what lies too near them) it never
// enters. The links of one start are searched for together, by one search from the start that goes on from what it
// reached towards the next end, so that their lines share their way. A line runs along lanes and along the rows of
// its own ends, and crosses the rows of other ends without turning there; a search runs along every eighth lane
// first, then every fourth, then every lane between blocks and every fourth beside them, then every lane: fewer lanes,
// fewer steps. Links left crossing others are then routed again, one at a time, while that crosses less. A routing's
// searches take at most kBudget steps, each link its even share and what those before it left over, so that a routing
// ends in a bounded time whatever the coordinates: a link beyond its share, or with an end hidden under a box or too
// far out, takes the lanes lines took before there was a search.
//
// The grid's arrays are kept from one routing to the next. What the obstacles and labels make of the grid is laid anew
// by each routing; what its lines claim is emptied by a new stamp, not cleared.
#include "taskeditor/linkroutes.h"
#include "taskeditor/linkroutes_grid.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace linkroutes {

using namespace grid;

// What a router keeps between routings: the last routing and the arrays.
struct Router::Work {
    bool valid = false;
    std::vector<Link> links;
    Scene scene;
    std::vector<Route> routes;
    Effort effort;
    std::vector<Cover> covers;  // per node
    std::vector<Claims> claims;
    quint32 stamp = 0;
    Reached reached;
    Frontier queue;
    std::vector<quint8> quick;  // per node, what is open to every link (Quick)
    // Per row a bit a column, per column a bit a row: whether the node is open to every link in every way (kOpen).
    std::vector<quint64> openAcross;
    std::vector<quint64> openDown;
    std::vector<quint32> ends;           // per node, the mark of the search whose ends lie there
    std::vector<quint32> rows;           // per row, the mark of the search whose ends lie on it
    std::vector<std::vector<int>> open;  // per link, the obstacles open to it
    quint32 mark = 0;
    Laid laid;
};

namespace {

// The links a search is for: one link, or those of one start searched for together.
struct Who {
    int net = 0;
    std::vector<int> links;
    std::vector<int> open;  // the obstacles open to them
};

// One routing over the router's arrays.
class Routing {
public:
    Routing(Router::Work& work, const std::vector<Link>& links, const Scene& scene)
        : m_work(work),
          m_links(links),
          m_area(scene.area),
          m_labelEnds(scene.labels),
          m_boxes(scene.boxes),
          m_laid(work.laid) {
        m_laid.clear();
        nets();
        if (links.size() >= size_t(kMostNets) || !grid(scene.area)) return;
        if (++m_work.stamp == 0) {
            for (Claims& n : m_work.claims) n.stamp = 0;
            m_work.stamp = 1;
        }
        const size_t nodes = size_t(m_nx) * size_t(m_ny);
        if (m_work.covers.size() < nodes) m_work.covers.resize(nodes);
        static_assert(std::is_trivially_copyable_v<Cover> && sizeof(Cover) == sizeof(quint64));
        std::memset(static_cast<void*>(m_work.covers.data()), 0, nodes * sizeof(Cover));
        if (m_work.claims.size() < nodes) m_work.claims.resize(nodes);
        if (m_work.ends.size() < nodes) m_work.ends.resize(nodes, 0);
        if (m_work.quick.size() < nodes) m_work.quick.resize(nodes);
        if (m_work.rows.size() < size_t(m_ny)) m_work.rows.resize(size_t(m_ny), 0);
        m_wordsAcross = (m_nx + 63) / 64;
        m_wordsDown = (m_ny + 63) / 64;
        m_noStops.assign(size_t(std::max(m_wordsAcross, m_wordsDown)), 0);
        m_nearColumns.resize(size_t(m_nx));
        for (int i = 0; i < m_nx; ++i) m_nearColumns[size_t(i)] = near(m_x, m_x[size_t(i)]);
        m_nearRows.resize(size_t(m_ny));
        for (int j = 0; j < m_ny; ++j) m_nearRows[size_t(j)] = near(m_y, m_y[size_t(j)]);
        obstacles(scene);
        labels(scene);
        opened();
        m_searching = true;
    }

    std::vector<Route> run(Effort& effort) {
        const size_t n = m_links.size();
        m_paths.assign(n, {});
        m_effort.budget = kBudget;
        if (m_searching) {
            // The links no line with two bends joins, by start, nearest first; the starts in the order of their
            // nearest links.
            std::vector<int> order;
            for (size_t k = 0; k < n; ++k)
                if (searchable(int(k))) order.push_back(int(k));
            m_effort.searched = static_cast<int>(order.size());
            const auto span = [&](int k) {
                const Link& l = m_links[size_t(k)];
                return std::abs(l.end.x() - l.start.x()) + std::abs(l.end.y() - l.start.y());
            };
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return span(a) < span(b); });
            std::vector<std::vector<int>> groups;
            std::map<std::pair<double, double>, size_t> byStart;
            int left = 0;
            for (const int k : order) {
                m_paths[size_t(k)] = twoBends(k);
                if (!m_paths[size_t(k)].empty()) {
                    lay(k, m_paths[size_t(k)], true);
                    continue;
                }
                const Link& link = m_links[size_t(k)];
                const auto [at, fresh] = byStart.emplace(std::make_pair(link.start.x(), link.start.y()), groups.size());
                if (fresh) groups.emplace_back();
                groups[at->second].push_back(k);
                ++left;
            }
            // Each link searched for its even share of what the lines with two bends left, and what the links before
            // it left over.
            const int share = std::max(kLeastSteps, left > 0 ? (kBudget - m_steps) / left : 0);
            int allowed = 0;
            for (const std::vector<int>& group : groups) {
                allowed += share * static_cast<int>(group.size());
                const int before = m_steps;
                search(group, std::min(allowed, kMostSteps * static_cast<int>(group.size())));
                allowed -= m_steps - before;
            }
            improve();
        }
        // The lines found, then those of the links left, which keep off them and off one another.
        std::vector<Route> out(n);
        for (size_t k = 0; k < n; ++k) {
            if (m_paths[k].empty()) continue;
            out[k] = segments(m_paths[k]);
            m_laid.add(out[k], m_net[k]);
            ++m_effort.found;
        }
        m_fallbacksLeft = static_cast<int>(
            std::count_if(m_paths.begin(), m_paths.end(), [](const std::vector<int>& p) { return p.empty(); }));
        for (size_t k = 0; k < n; ++k) {
            if (!m_paths[k].empty()) continue;
            out[k] = fallback(int(k));
            --m_fallbacksLeft;
            m_laid.add(out[k], m_net[k]);
        }
        m_effort.steps = std::min(m_steps, kBudget);
        effort = m_effort;
        return out;
    }

private:
    // ---- The grid -----------------------------------------------------------------------------------------------

    bool searchable(int k) const { return !m_hidden[size_t(k)]; }

    // Links that leave one start, or reach one end (two pins driving one variable), are of one source: their lines
    // may share their way. A source's number is the least of its links'.
    void nets() {
        std::vector<int> parent(m_links.size());
        const auto find = [&](int k) {
            while (parent[size_t(k)] != k) k = parent[size_t(k)] = parent[size_t(parent[size_t(k)])];
            return k;
        };
        std::map<std::pair<double, double>, int> starts;
        std::map<std::pair<double, double>, int> ends;
        for (size_t k = 0; k < m_links.size(); ++k) {
            const Link& link = m_links[k];
            parent[k] = int(k);
            for (const int other :
                 {starts.emplace(std::make_pair(link.start.x(), link.start.y()), int(k)).first->second,
                  ends.emplace(std::make_pair(link.end.x(), link.end.y()), int(k)).first->second}) {
                const int a = find(int(k));
                const int b = find(other);
                if (a != b) parent[size_t(std::max(a, b))] = std::min(a, b);
            }
        }
        m_net.resize(m_links.size());
        for (size_t k = 0; k < m_links.size(); ++k) m_net[k] = find(int(k));
    }

    // Lays out the grid over the links that can be searched for, with room around them within the area, with lanes
    // from its top-left corner so far apart that it holds at most kMostNodes nodes; false when even the widest lanes
    // make it larger.
    bool grid(const QRectF& area) {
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
            m_bounds.setLeft(std::max(m_bounds.left(), std::min(in.left(), span.left())));
            m_bounds.setTop(std::max(m_bounds.top(), std::min(in.top(), span.top())));
            m_bounds.setRight(std::min(m_bounds.right(), std::max(in.right(), span.right())));
            m_bounds.setBottom(std::min(m_bounds.bottom(), std::max(in.bottom(), span.bottom())));
        }
        for (double pitch = kPitch; pitch <= 8 * kPitch; pitch *= 2) {
            const double columns = std::floor(m_bounds.width() / pitch) + 1;
            const double rows = std::floor(m_bounds.height() / pitch) + 1;
            if (columns * rows > double(kMostNodes)) continue;
            std::vector<double> x = lines(xs, m_bounds.left(), int(columns), pitch);
            std::vector<double> y = lines(ys, m_bounds.top(), int(rows), pitch);
            if (qint64(x.size()) * qint64(y.size()) > kMostNodes) continue;
            m_nx = static_cast<int>(x.size());
            m_ny = static_cast<int>(y.size());
            m_columns = levels(x, xs, m_bounds.left(), pitch);
            m_rows = levels(y, ys, m_bounds.top(), pitch);
            m_x = Axis(std::move(x), pitch);
            m_y = Axis(std::move(y), pitch);
            return true;
        }
        return false;
    }

    static std::vector<double> distinct(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return v;
    }

    // The lines of the ends and count lanes from first, pitch apart, but those nearer than kNear to an end's line.
    static std::vector<double> lines(const std::vector<double>& ends, double first, int count, double pitch) {
        std::vector<double> out = ends;
        for (int i = 0; i < count; ++i) {
            const double v = first + i * pitch;
            const auto e = std::lower_bound(ends.begin(), ends.end(), v);
            if ((e != ends.end() && *e - v < kNear) || (e != ends.begin() && v - *(e - 1) < kNear)) continue;
            out.push_back(v);
        }
        return distinct(std::move(out));
    }

    // Per line, 0 for the line of an end, else 1 for a lane, 2 for every fourth lane, 3 for every eighth.
    static std::vector<quint8> levels(const std::vector<double>& lines, const std::vector<double>& ends, double first,
                                      double pitch) {
        std::vector<quint8> out(lines.size(), 0);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (std::binary_search(ends.begin(), ends.end(), lines[i])) continue;
            const qint64 lane = std::llround((lines[i] - first) / pitch);
            out[i] = quint8(1 + (lane % 4 == 0 ? 1 : 0) + (lane % 8 == 0 ? 1 : 0));
        }
        return out;
    }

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
    void opened() {
        m_work.openAcross.assign(size_t(m_ny) * size_t(m_wordsAcross), 0);
        m_work.openDown.assign(size_t(m_nx) * size_t(m_wordsDown), 0);
        for (int j = 0; j < m_ny; ++j) {
            quint64* across = m_work.openAcross.data() + size_t(j) * size_t(m_wordsAcross);
            const Cover* covers = m_work.covers.data() + size_t(node(0, j));
            quint8* quick = m_work.quick.data() + size_t(node(0, j));
            for (int w = 0; w < m_wordsAcross; ++w) {
                quint64 bits = 0;
                for (int i = w * 64; i < std::min(m_nx, w * 64 + 64); ++i) {
                    quint64 raw;  // a node under nothing is all nought (a box's node is covered)
                    std::memcpy(&raw, &covers[i], sizeof raw);
                    const quint8 q = raw == 0 ? quint8(kOpen) : quickOf(covers[i], Claims());
                    quick[i] = q;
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
                    block[r] = j < m_ny ? m_work.openAcross[size_t(j) * size_t(m_wordsAcross) + size_t(iw)] : 0;
                }
                transpose(block);
                for (int c = 0; c < 64 && iw * 64 + c < m_nx; ++c)
                    m_work.openDown[size_t(iw * 64 + c) * size_t(m_wordsDown) + size_t(jw)] = block[c];
            }
    }

    // Works out again what of node n is open to every link.
    void refresh(int n) {
        const quint8 q = quickOf(coverAt(n), claimsAt(n));
        m_work.quick[size_t(n)] = q;
        const int i = n % m_nx;
        const int j = n / m_nx;
        quint64& across = m_work.openAcross[size_t(j) * size_t(m_wordsAcross) + size_t(i >> 6)];
        quint64& down = m_work.openDown[size_t(i) * size_t(m_wordsDown) + size_t(j >> 6)];
        if (q == kOpen) {
            across |= quint64(1) << (i & 63);
            down |= quint64(1) << (j & 63);
        } else {
            across &= ~(quint64(1) << (i & 63));
            down &= ~(quint64(1) << (j & 63));
        }
    }

    // ---- What is closed for good --------------------------------------------------------------------------------

    // Obstacles close the nodes inside them and the edges that meet their inside; a connection point is open to
    // the links of its element.
    void obstacles(const Scene& scene) {
        m_work.open.resize(m_links.size());
        for (std::vector<int>& open : m_work.open) open.clear();
        const auto more = [](quint16& count) { count = quint16(count + (count != 0xFFFF)); };
        // Adds an obstacle; the links it is open to take it next.
        const auto add = [&](const QRectF& r, bool box) {
            if (!r.intersects(m_bounds)) return -1;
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
            const int h0 = std::max(afterLeft - 1, 0);
            const int h1 = std::min(toRight, m_nx - 1);
            const int v0 = std::max(afterTop - 1, 0);
            const int v1 = std::min(toBottom, m_ny - 1);
            for (int j = j0; j < j1; ++j) {
                Cover* row = m_work.covers.data() + size_t(node(0, j));
                for (int i = i0; i < i1; ++i) {
                    more(row[i].cover);
                    row[i].boxed = row[i].boxed || box;
                }
                for (int i = h0; i < h1; ++i) more(row[i].coverH);
            }
            for (int j = v0; j < v1; ++j) {
                Cover* row = m_work.covers.data() + size_t(node(0, j));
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
            if (m_links[k].destination != m_links[k].source)
                ends.emplace_back(elements.number(m_links[k].destination, true), int(k));
        }
        std::sort(ends.begin(), ends.end());
        for (const Scene::Point& p : scene.points) {
            const int o =
                add(p.zone.adjusted(-kPointClearance, -kPointClearance, kPointClearance, kPointClearance), false);
            const int element = o < 0 ? -1 : elements.number(p.reference, false);
            if (element < 0) continue;
            for (auto e = std::lower_bound(ends.begin(), ends.end(), std::make_pair(element, 0));
                 e != ends.end() && e->first == element; ++e)
                m_work.open[size_t(e->second)].push_back(o);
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
        for (size_t w = 0; w < ways.size();) {
            const auto [left, top, first] = ways[w];
            const int o = add(QRectF(left, top, kApproach, 2 * kNear), false);
            for (; w < ways.size() && std::get<0>(ways[w]) == left && std::get<1>(ways[w]) == top; ++w)
                if (o >= 0) m_work.open[size_t(std::get<2>(ways[w]))].push_back(o);
        }
        // The ends of the label lines, open to the links with an end beside them (a line that passes one reads as
        // wired to its label).
        std::vector<int> endObstacle(m_labelEnds.byRow.size(), -1);
        for (size_t e = 0; e < m_labelEnds.byRow.size(); ++e)
            endObstacle[e] = add(LabelEnds::zone(m_labelEnds.byRow[e]), false);
        for (size_t k = 0; k < m_links.size(); ++k)
            for (const QPointF& p : {m_links[k].start, m_links[k].end})
                m_labelEnds.beside(p, [&](size_t e) {
                    if (endObstacle[e] >= 0) m_work.open[k].push_back(endObstacle[e]);
                });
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
            m_starts[k] = node(column(link.start.x()), row(link.start.y()));
            m_goals[k] = node(column(link.end.x()), row(link.end.y()));
            m_hidden[k] = coverAt(m_starts[k]).boxed || coverAt(m_goals[k]).boxed;
        }
    }

    // The links with what is open to them: the obstacles open to any of them (in an array kept for the purpose: one
    // for a link alone, one for the links of a search from one start).
    const Who& whoOf(int k) { return whoOf(&k, 1, m_one); }
    const Who& whoOf(const std::vector<int>& links) { return whoOf(links.data(), links.size(), m_some); }
    const Who& whoOf(const int* links, size_t count, Who& who) const {
        who.net = m_net[size_t(links[0])];
        who.links.assign(links, links + count);
        who.open.clear();
        for (const int k : who.links)
            who.open.insert(who.open.end(), m_work.open[size_t(k)].begin(), m_work.open[size_t(k)].end());
        std::sort(who.open.begin(), who.open.end());
        who.open.erase(std::unique(who.open.begin(), who.open.end()), who.open.end());
        return who;
    }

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
    void labels(const Scene& scene) {
        for (const QLineF& label : scene.labels) {
            const double y = label.y1();
            const double a = std::min(label.x1(), label.x2());
            const double b = std::max(label.x1(), label.x2());
            if (!(y > m_bounds.top() && y < m_bounds.bottom() && b > m_bounds.left() && a < m_bounds.right())) continue;
            const auto [j0, j1] = near(m_y, y);
            const auto [e0, e1] = spans(m_x, a, b);
            for (int j = j0; j < j1; ++j)
                for (int i = e0; i < e1; ++i) editCover(node(i, j)).label |= m_y[size_t(j)] == y ? kAlong : kBeside;
            const auto [c0, c1] = between(m_x, a + kNear, b - kNear);
            const int on = row(y);
            for (int i = c0; i < c1; ++i) {
                if (on < m_ny && m_y[size_t(on)] == y) editCover(node(i, on)).label |= kAcrossNode;
                else if (on > 0 && on < m_ny) editCover(node(i, on - 1)).label |= kAcrossDown;
            }
        }
    }

    // ---- The lines laid -----------------------------------------------------------------------------------------

    // Lays link k's path, or takes it away: its edges claim the edges along them and near them, its bends and ends
    // the nodes around them; where it runs straight through a node, another source's line may cross it.
    void lay(int k, const std::vector<int>& path, bool add) {
        const int net = m_net[size_t(k)];
        const auto mark = [&](int n, Claim Claims::*field) {
            Claim& c = editClaims(n).*field;
            add ? claim(c, net) : release(c, net);
            refresh(n);
        };
        for (size_t t = 0; t + 1 < path.size(); ++t) {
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

    int direction(int from, int to) const {
        if (to == from + 1) return Right;
        if (to == from - 1) return Left;
        return to > from ? Down : Up;
    }

    // How many lines of other sources than net, as laid, a path of the source crosses where it runs straight.
    int crossingsOf(const std::vector<int>& path, int net) const {
        int crossings = 0;
        for (size_t t = 1; t + 1 < path.size(); ++t) {
            const int d = direction(path[t - 1], path[t]);
            if (d == direction(path[t], path[t + 1]) && crossed(path[t], d, net)) ++crossings;
        }
        return crossings;
    }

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
    std::vector<int> twoBends(int k) {
        const Link& link = m_links[size_t(k)];
        const int is = m_starts[size_t(k)] % m_nx;
        const int js = m_starts[size_t(k)] / m_nx;
        const int ig = m_goals[size_t(k)] % m_nx;
        const int jg = m_goals[size_t(k)] / m_nx;
        if (ig <= is || m_steps >= kBudget) return {};
        const Who& who = whoOf(k);
        const int net = who.net;
        if (nodeClosed(ig, jg, who)) return {};
        const double middle = (link.start.x() + link.end.x()) / 2;
        int tried = 0;
        // How far the start's row reaches rightwards, the end's row leftwards: to the first node where going on
        // straight would cross a line, or (on two rows) to the farthest lane it may take.
        const int farthest = js == jg ? ig : std::min(ig - 1, column(middle + kBend / kPull + 1) - 1);
        const quint64* none = m_noStops.data();
        int reach = is;
        for (;;) {
            const int run = openRun(reach, js, Right, farthest, none);
            tried += run - reach;
            reach = run;
            if (!(reach < farthest && stepOpen(reach, js, Right, who))) break;
            ++reach;
            ++tried;
            if (reach < farthest && crossed(node(reach, js), Right, net)) break;
        }
        std::vector<int> path;
        const auto along = [&](int from, int to, int j) {
            for (int i = from; i <= to; ++i) path.push_back(node(i, j));
        };
        if (js == jg) {
            m_steps += tried / kNodesPerStep;
            if (reach < ig) return {};
            along(is, ig, js);
            return path;
        }
        const int nearest = std::max({is + 1, column(middle - kBend / kPull), reach == is ? ig : 0});
        int back = ig;
        for (;;) {
            const int run = openRun(back, jg, Left, nearest, none);
            tried += back - run;
            back = run;
            if (!(back > nearest && stepOpen(back, jg, Left, who))) break;
            --back;
            ++tried;
            if (back > nearest && crossed(node(back, jg), Left, net)) break;
        }
        // The kLanesTried lanes nearest the middle, the left first of two as near (kept in order by insertion).
        std::array<int, kLanesTried + 1> lanes;
        size_t count = 0;
        const auto off = [&](int i) { return std::abs(m_x[size_t(i)] - middle); };
        for (int i = std::max(is + 1, back); i <= reach; ++i) {
            if (off(i) > kBend / kPull) continue;
            size_t at = count;
            for (; at > 0 && off(i) < off(lanes[at - 1]); --at) lanes[at] = lanes[at - 1];
            lanes[at] = i;
            count = std::min(count + 1, size_t(kLanesTried));
        }
        const int d = jg > js ? Down : Up;
        int lane = -1;
        for (size_t t = 0; t < count; ++t) {
            const int i = lanes[t];
            bool open = true;
            for (int j = js; open && j != jg; j += kStep[d][1]) {
                const int run = openRun(i, j, d, jg, none);
                tried += std::abs(run - j);
                j = run;
                if (j == jg) break;
                ++tried;
                const int j2 = j + kStep[d][1];
                open = stepOpen(i, j, d, who) && across(i, j, d) == 0 &&
                       (j2 == jg || (!crossed(node(i, j2), d, net) && !(coverAt(node(i, j2)).label & kAcrossNode)));
            }
            if (open) {
                lane = i;
                break;
            }
            if (m_steps + tried / kNodesPerStep >= kBudget) break;
        }
        m_steps += tried / kNodesPerStep;
        if (lane < 0) return {};
        along(is, lane, js);
        for (int j = js + kStep[d][1]; j != jg; j += kStep[d][1]) path.push_back(node(lane, j));
        along(lane, ig, jg);
        return path;
    }

    // Routes the links of one start that no line with two bends joins, within most steps: first along every eighth
    // lane, then those left along every fourth, then along every lane between blocks and every fourth beside them,
    // then along every lane.
    void search(const std::vector<int>& group, int most) {
        std::vector<int> left = group;
        const int before = m_steps;
        for (m_lanes = kEighth; m_lanes >= kEvery && !left.empty(); --m_lanes) {
            searchFrom(left, most - (m_steps - before));
            left.erase(std::remove_if(left.begin(), left.end(), [&](int k) { return !m_paths[size_t(k)].empty(); }),
                       left.end());
        }
        m_lanes = kEvery;
    }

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
    void searchFrom(const std::vector<int>& group, int most) {
        const int start = m_starts[size_t(group.front())];
        if (most <= 0 || m_steps >= kBudget) {
            // No step to take: the links whose end is their start alone are found.
            for (const int k : group)
                if (m_goals[size_t(k)] == start) m_paths[size_t(k)] = {start};
            return;
        }
        const Who& who = whoOf(group);
        const int net = who.net;
        const Link& first = m_links[size_t(group.front())];
        const double middle = (first.start.x() + first.end.x()) / 2;
        if (++m_work.mark == 0) {
            std::fill(m_work.ends.begin(), m_work.ends.end(), 0);
            std::fill(m_work.rows.begin(), m_work.rows.end(), 0);
            m_work.mark = 1;
        }
        const quint32 mark = m_work.mark;
        // Along fewer lanes than every one a line crosses no label line: those that must are left to the search along
        // every lane, which finds the way that crosses fewest.
        const bool crosses = m_lanes == kEvery;
        m_work.rows[size_t(start / m_nx)] = mark;
        for (const int k : group) {
            const int goal = m_goals[size_t(k)];
            if (goal == start) continue;
            m_work.ends[size_t(goal)] = mark;
            m_work.rows[size_t(goal / m_nx)] = mark;
        }
        Reached& reached = m_work.reached;
        reached.reset(2 * size_t(m_nx) * size_t(m_ny));
        Frontier& queue = m_work.queue;
        queue.clear();
        // The end searched for now: the distance left to it and the bends a line running across (or down) at (x, y)
        // needs at least to reach it rightwards.
        QPointF end;
        const double* xs = m_x.data();
        const double* ys = m_y.data();
        const quint8* quick = m_work.quick.data();
        const quint32* ends = m_work.ends.data();
        const quint32* rowMarks = m_work.rows.data();
        const char* columns = m_columnsAt[m_lanes].data();
        const char* rows = m_rowsAt[m_lanes].data();
        // Where a line may turn, or stops at an end: the columns of the search's lanes, and the rows of its lanes and
        // ends (the ends lie on those rows: a line along another row meets none).
        const quint64* stopColumns = m_columnBitsAt[m_lanes].data();
        m_stopRows = m_rowBitsAt[m_lanes];
        const auto stopAt = [&](int n) { m_stopRows[size_t(n / m_nx) >> 6] |= quint64(1) << ((n / m_nx) & 63); };
        stopAt(start);
        for (const int k : group) stopAt(m_goals[size_t(k)]);
        const quint64* stopRows = m_stopRows.data();
        const auto remaining = [&](int i, int j, bool across) {
            const double x = xs[i];
            const double y = ys[j];
            int bends = 2;
            if (across && x <= end.x()) bends = y == end.y() ? 0 : 2;
            else if (!across) bends = x < end.x() ? 1 : 3;
            return std::abs(x - end.x()) + std::abs(y - end.y()) + kBend * bends;
        };
        // Reaches node n straight on in direction d from node from (down: whether the line ran down through it), or
        // where the search begins (d < 0).
        const auto reach = [&](int i, int j, int d, int from, bool down, double cost) {
            const bool across = d < 0 || isHorizontal(d);
            const int state = node(i, j) * 2 + (across ? 0 : 1);
            const quint32 how = d < 0 ? 0 : Reached::kCame | (down ? Reached::kDown : 0) | quint32(d);
            if (!reached.improve(state, float(cost), how, from)) return;
            queue.push({float(cost + remaining(i, j, across)), float(cost), state});
        };
        end = first.end;
        reach(start % m_nx, start / m_nx, -1, -1, false, 0);
        int expanded = 0;
        for (const int k : group) {
            const Link& link = m_links[size_t(k)];
            const int goal = m_goals[size_t(k)];
            const int goalColumn = goal % m_nx;
            const int goalRow = goal / m_nx;
            if (goal == start) {
                m_paths[size_t(k)] = {start};
                continue;
            }
            // An end closed on the side its line must take fails at once.
            if (goalColumn == 0 || edgeClosed(goalColumn - 1, goalRow, true, who) ||
                nodeClosed(goalColumn - 1, goalRow, who))
                continue;
            if (end != link.end) {
                end = link.end;
                queue.rekey([&](const Queued& q) {
                    if (q.cost > reached.cost(q.state) || reached.closed(q.state)) return -1.0f;
                    const int n = q.state / 2;
                    return float(q.cost + remaining(n % m_nx, n / m_nx, q.state % 2 == 0));
                });
            }
            while (!reached.closed(goal * 2) && !queue.empty() && expanded < most && m_steps < kBudget) {
                const Queued e = queue.pop();
                if (e.cost > reached.cost(e.state) || reached.closed(e.state)) continue;
                reached.close(e.state);
                ++expanded;
                ++m_steps;
                const int n = e.state / 2;
                if (m_work.ends[size_t(n)] == mark) continue;  // a line goes no farther than an end
                const bool across = e.state % 2 == 0;
                const int i = n % m_nx;
                const int j = n / m_nx;
                for (int d = 0; d < 4; ++d) {
                    if (n == start && d != Right) continue;
                    const bool horizontal = isHorizontal(d);
                    // Lines run along the search's lanes and the rows of their own ends.
                    if (horizontal ? !turns(j, mark) : !runsDown(i)) continue;
                    double cost = double(e.cost);
                    if (n != start) {
                        if (horizontal != across) cost += kBend + kPull * std::abs(xs[i] - middle);
                        else if (labelCrossing(n, d) > 0 && !crosses) continue;
                        else cost += passing(n, d, net);
                    }
                    // Straight on to the next of the search's lanes, row of an own end or end.
                    const int di = kStep[d][0];
                    const int dj = kStep[d][1];
                    int mi = i;
                    int mj = j;
                    int m = n;
                    bool open = true;
                    for (;;) {
                        // Through a run of nodes open to every link where the line neither turns nor ends, in one
                        // go (the last node of the run may be open but for the edge onwards: taken step by step).
                        // Along a row with ends of the search, step by step.
                        if (!horizontal || rowMarks[mj] != mark) {
                            const int to = openRun(mi, mj, d, d == Left || d == Up ? 0 : kNoLimit,
                                                   horizontal ? stopColumns : stopRows);
                            if (horizontal) {
                                cost += std::abs(xs[to] - xs[mi]);
                                mi = to;
                            } else {
                                cost += std::abs(ys[to] - ys[mj]);
                                mj = to;
                            }
                            m = node(mi, mj);
                        }
                        // Through open, plain nodes and edges a step costs its length alone.
                        const int ni = mi + di;
                        const int nj = mj + dj;
                        if (ni >= 0 && ni < m_nx && nj >= 0 && nj < m_ny) {
                            const int next = node(ni, nj);
                            const quint8 edge = quick[size_t(di + dj > 0 ? m : next)];
                            if ((edge & (horizontal ? kFreeRight : kFreeDown)) && (horizontal || (edge & kPlain)) &&
                                (quick[size_t(next)] & (kFreeNode | kPlain)) == (kFreeNode | kPlain)) {
                                cost += horizontal ? std::abs(xs[ni] - xs[mi]) : std::abs(ys[nj] - ys[mj]);
                                mi = ni;
                                mj = nj;
                                m = next;
                                const bool stop = horizontal ? columns[mi] : (rows[mj] || rowMarks[mj] == mark);
                                if (stop || ends[size_t(m)] == mark) break;
                                continue;
                            }
                        }
                        if (!stepOpen(mi, mj, d, who)) {
                            open = false;
                            break;
                        }
                        double labels = horizontal ? 0 : this->across(mi, mj, d);
                        cost += horizontal ? std::abs(xs[mi + di] - xs[mi]) : std::abs(ys[mj + dj] - ys[mj]);
                        mi += di;
                        mj += dj;
                        m = node(mi, mj);
                        const bool stop = m_work.ends[size_t(m)] == mark ||
                                          (horizontal ? runsDown(mi) : turns(mj, mark));
                        if (!stop) {
                            labels += labelCrossing(m, d);
                            cost += crossing(m, d, net);
                        }
                        if (labels > 0 && !crosses) {
                            open = false;
                            break;
                        }
                        cost += labels;
                        if (stop) break;
                    }
                    if (!open) continue;
                    if (m_work.ends[size_t(m)] == mark && d != Right) continue;  // ends are reached rightwards
                    reach(mi, mj, d, n, !across, cost);
                }
            }
            if (!reached.closed(goal * 2)) continue;
            std::vector<int> path = pathTo(goal * 2);
            lay(k, path, true);
            m_paths[size_t(k)] = std::move(path);
        }
        m_effort.table = std::max(m_effort.table, reached.size());
    }

    // The nodes of the way the search reached a state by, from where it began.
    std::vector<int> pathTo(int state) const {
        std::vector<int> nodes;
        for (int s = state;;) {
            const int n = s / 2;
            const quint32 how = m_work.reached.how(s);
            if (!(how & Reached::kCame)) {
                nodes.push_back(n);
                break;
            }
            const int step = kStep[how & 3][0] + kStep[how & 3][1] * m_nx;
            const int from = m_work.reached.from(s);
            for (int m = n; m != from; m -= step) nodes.push_back(m);
            s = from * 2 + ((how & Reached::kDown) ? 1 : 0);
        }
        std::reverse(nodes.begin(), nodes.end());
        return nodes;
    }

    // Routes links left crossing others again, one at a time with all others laid, while that crosses less: each
    // search at most kRetrySteps steps.
    void improve() {
        int retries = 0;
        for (int round = 0; round < kRounds; ++round) {
            std::vector<size_t> crossing;
            for (size_t k = 0; k < m_paths.size(); ++k)
                if (!m_paths[k].empty() && crossingsOf(m_paths[k], m_net[k]) > 0) crossing.push_back(k);
            bool better = false;
            for (size_t t = 0; t < crossing.size() && retries < kMostRetries && m_steps < kBudget; ++t) {
                const int k = int(crossing[t]);
                std::vector<int> before = std::move(m_paths[size_t(k)]);
                const int crossings = crossingsOf(before, m_net[size_t(k)]);
                if (crossings == 0) {
                    m_paths[size_t(k)] = std::move(before);
                    continue;
                }
                ++retries;
                lay(k, before, false);
                m_paths[size_t(k)] = twoBends(k);
                if (!m_paths[size_t(k)].empty()) lay(k, m_paths[size_t(k)], true);
                else search({k}, kRetrySteps);
                std::vector<int>& now = m_paths[size_t(k)];
                if (!now.empty() && crossingsOf(now, m_net[size_t(k)]) < crossings) {
                    better = true;
                    continue;
                }
                if (!now.empty()) lay(k, now, false);
                now = std::move(before);
                lay(k, now, true);
            }
            if (!better) break;
        }
    }

    // ---- Results ------------------------------------------------------------------------------------------------

    Route segments(const std::vector<int>& path) const {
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

    // A link the search found no way for takes the lanes lines took before there was a search: forward across a
    // lane left of the middle, backward right of its start, left of its end and across a lane below the middle,
    // each lane 50 from the previous one. Where those would pass the end of a label line not the link's own, or run
    // along a label line, the line takes the nearest lanes, 50 apart, that keep off them: forward across one lane,
    // or else around what is in the way by a row beyond it (as backward). Where room allows, the lanes also keep
    // off the lines of other sources laid before, and off task blocks and column boxes. A routing works out at most
    // kShiftChecks spans of lanes for that; a line that finds no lanes clear within them takes those it came with.
    Route fallback(int k) {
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
            // what is left then), then any (within its even share of what is left then).
            m_checksLeft = std::min(m_shiftChecks + 2, kShiftChecks);
            const Span out = acrossFrom(k, s.x(), s.y(), Pass{false, false});
            const Span in = acrossFrom(k, e.x(), e.y(), Pass{false, false});
            m_boxes.lineOf(link);
            const int first = m_shiftChecks;
            if (first < kShiftChecks)
                for (const Pass pass : {Pass{true, true}, Pass{true, false}, Pass{false, true}, Pass{false, false}}) {
                    const int since = pass.apart ? first : m_shiftChecks;
                    const int share = (kShiftChecks - since) / std::max(m_fallbacksLeft, 1);
                    m_checksLeft = since + (pass.apart || pass.boxed ? share / 2 : share);
                    const Span from = narrowed(k, out, false, s.x(), s.y(), pass);
                    const Span to = narrowed(k, in, false, e.x(), e.y(), pass);
                    found = (forward && straight(k, lane.across, from, to, pass, corners)) ||
                            around(k, lane, from, to, pass, corners);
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
        return corners.route();
    }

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
    // Up to kShifts lanes each way from first, 50 apart, within the span (a span without any: none), nearest first:
    // each next() the next of them, while there is one. A first that has moved beyond the span the way lanes move on
    // from one line to the next (wraps: down -1, up 1) comes round from its other end.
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
            m_base = first + 50 * std::round((from - first) / 50);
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

    // What the lanes of a pass keep off beyond label lines and their ends: the lines of other sources laid before,
    // task blocks and column boxes.
    struct Pass {
        bool apart;
        bool boxed;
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
    Span spanFrom(int k, bool down, double x, double y, const Pass& pass, double needs) {
        const double at = down ? y : x;
        if (m_shiftChecks >= m_checksLeft) return {at, at};
        ++m_shiftChecks;
        const Link& link = m_links[size_t(k)];
        Span span = down ? m_labelEnds.down(x, y, link) : m_labelEnds.across(x, y, link);
        if (down) within(span, y, m_area.top(), m_area.bottom(), link.start.y(), link.end.y());
        else within(span, x, m_area.left(), m_area.right(), link.start.x(), link.end.x());
        return span.holds(needs) ? narrowed(k, span, down, x, y, pass) : span;
    }
    // A span of link k from (x, y) narrowed by what the pass keeps off beyond labels.
    Span narrowed(int k, Span span, bool down, double x, double y, const Pass& pass) const {
        const double on = down ? x : y;
        const double at = down ? y : x;
        if (pass.boxed) m_boxes.keepOff(span, down, on, at);
        if (pass.apart) m_laid.keepOff(span, down, on, at, m_net[size_t(k)]);
        return span;
    }
    // Narrows a span from at to the area from low to high, or kMargin beyond an end that lies beyond it.
    void within(Span& span, double at, double low, double high, double a, double b) const {
        if (m_area.isEmpty()) return;
        if (std::min(a, b) < low) low = std::min(a, b) - kMargin;
        if (std::max(a, b) > high) high = std::max(a, b) + kMargin;
        span.low = std::max(span.low, std::min(low, at));
        span.high = std::min(span.high, std::max(high, at));
    }

    // A forward line of link k across the lane nearest first that keeps clear.
    bool straight(int k, double first, const Span& out, const Span& in, const Pass& pass, Corners& corners) {
        const Link& link = m_links[size_t(k)];
        Shifts lanes(first, {std::max(link.start.x() + kStub, in.low), std::min(link.end.x() - kStub, out.high)}, -1);
        for (double x; m_shiftChecks < m_checksLeft && lanes.next(x);)
            if (downFrom(k, x, link.start.y(), pass, link.end.y()).holds(link.end.y())) {
                corners.add({x, link.start.y()});
                corners.add({x, link.end.y()});
                return true;
            }
        return false;
    }

    // A line of link k right of its start to a row, along it to a lane left of its end and on to the end: the lanes
    // nearest those given that keep clear, the row nearest the one given that the lane right of the start reaches
    // (beyond what stands in its way), or that it and one of the lanes left of the end nearest theirs both reach.
    bool around(int k, const Lane& lane, const Span& out, const Span& in, const Pass& pass, Corners& corners) {
        const Link& link = m_links[size_t(k)];
        const QPointF s = link.start;
        const QPointF e = link.end;
        const bool forward = s.x() < e.x();
        if (m_shiftChecks >= m_checksLeft) return false;
        std::array<double, 2 * kShifts + 1>& lefts = m_lefts;
        size_t count = 0;
        for (Shifts l(lane.left, {in.low, e.x() - kStub}, forward ? 0 : -1);
             count < lefts.size() && l.next(lefts[count]);)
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

    // Whether a line of link k around by lanes r and l and the row between would run back along itself, turn nearer
    // than kNear off one of its rows, or run back over its start nearer than kEndClearance (it would read as a loop).
    bool folds(int k, double r, double row, double l) const {
        const double s = m_links[size_t(k)].start.y();
        const double e = m_links[size_t(k)].end.y();
        const auto beside = [](double a, double b) { return a != b && std::abs(a - b) < kNear; };
        if (beside(row, s) || beside(row, e)) return true;
        if (l < r && (std::abs(row - s) < kEndClearance || row == e)) return true;
        const bool beyond = (row - s) * (row - e) > 0;  // both lanes on one side of the row
        return beyond && std::abs(r - l) < kNear;
    }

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
    int m_shiftChecks = 0;    // spans worked out for the lanes of links no search found a way for
    int m_checksLeft = 0;     // ... the most the link being taken may have reached
    int m_fallbacksLeft = 0;  // the links no search found a way for still to take
    double m_laneA = 0;
    double m_laneB = 0;
    double m_laneC = 100;
};

// ---- What stays from the routing before ---------------------------------------------------------------------------

// Whether the links and the scene are those of the last routing moved by one offset, and which.
bool moved(const Router::Work& w, const std::vector<Link>& links, const Scene& scene, QPointF& by) {
    if (links.empty() || links.size() != w.links.size() || scene.points.size() != w.scene.points.size() ||
        scene.boxes.size() != w.scene.boxes.size() || scene.labels.size() != w.scene.labels.size() ||
        scene.names.size() != w.scene.names.size())
        return false;
    by = links.front().start - w.links.front().start;
    for (size_t k = 0; k < links.size(); ++k) {
        const Link& a = links[k];
        const Link& b = w.links[k];
        if (a.start != b.start + by || a.end != b.end + by || a.source != b.source || a.destination != b.destination)
            return false;
    }
    for (size_t k = 0; k < scene.points.size(); ++k)
        if (scene.points[k].zone != w.scene.points[k].zone.translated(by) ||
            scene.points[k].reference != w.scene.points[k].reference)
            return false;
    for (size_t k = 0; k < scene.boxes.size(); ++k)
        if (scene.boxes[k] != w.scene.boxes[k].translated(by)) return false;
    for (size_t k = 0; k < scene.labels.size(); ++k)
        if (scene.labels[k] != w.scene.labels[k].translated(by)) return false;
    for (size_t k = 0; k < scene.names.size(); ++k)
        if (scene.names[k] != w.scene.names[k].translated(by)) return false;
    if (scene.area.isNull() != w.scene.area.isNull()) return false;
    if (!scene.area.isNull() && scene.area != w.scene.area.translated(by)) return false;
    return true;
}

}  // namespace

Router::Router() : m_work(std::make_unique<Work>()) {}
Router::~Router() = default;

const std::vector<Route>& Router::route(const std::vector<Link>& links, const Scene& scene) {
    Work& w = *m_work;
    QPointF by;
    if (w.valid && links == w.links && scene == w.scene) {
        w.effort = Effort();
        w.effort.kept = static_cast<int>(links.size());
        return w.routes;
    }
    if (w.valid && moved(w, links, scene, by)) {
        for (Route& route : w.routes)
            for (QLineF& segment : route) segment.translate(by);
        w.links = links;
        w.scene = scene;
        w.effort = Effort();
        w.effort.kept = static_cast<int>(links.size());
        return w.routes;
    }
    Effort effort;
    w.routes = Routing(w, links, scene).run(effort);
    w.links = links;
    w.scene = scene;
    w.effort = effort;
    w.valid = true;
    return w.routes;
}

const std::vector<Link>& Router::links() const { return m_work->links; }
const Scene& Router::scene() const { return m_work->scene; }
const std::vector<Route>& Router::routes() const { return m_work->routes; }
const Effort& Router::effort() const { return m_work->effort; }

void Router::clear() {
    Work& w = *m_work;
    w.valid = false;
    w.links.clear();
    w.scene.points.clear();
    w.scene.boxes.clear();
    w.scene.labels.clear();
    w.scene.names.clear();
    w.scene.area = QRectF();
    w.routes.clear();
    w.effort = Effort();
}

std::vector<Route> route(const std::vector<Link>& links, const Scene& scene) {
    if (links.empty()) return {};
    Router router;
    return router.route(links, scene);
}

}  // namespace linkroutes
