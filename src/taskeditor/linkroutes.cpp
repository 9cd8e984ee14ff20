// Link routing on a grid of lanes: the grid's vertical and horizontal lines are the links' ends and evenly spaced
// lanes, laid out from the corner of what the links span (so that a view moved as a whole routes as before, moved).
// The links are routed in turn, first those that a line with two bends through free lanes near their middle joins
// without crossing anything, then the others by a shortest-path search over the grid, where a bend, a crossing of
// another source's line and a crossing of a label line cost extra and a lane costs a little more the farther it
// stands from the middle of its link; what is closed to a link (obstacles, the lines already laid of other sources and
// the label lines, with what lies too near them) it never enters. Links left crossing others are then routed again,
// one at a time, while that crosses less. All searches of a routing share one budget of steps, each its share of what
// is left, and one search's table grows with what it reaches within its share, so that a routing ends in a bounded
// time and memory whatever the coordinates: a link beyond its share, or with an end hidden under a box or too far out,
// takes the lanes lines took before there was a search.
//
// The grid's arrays are kept from one routing to the next and emptied by a new stamp, not cleared: what a routing
// costs grows with what it searches, not with the size of the view.
#include "taskeditor/linkroutes.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace linkroutes {

namespace {

constexpr double kPitch = 150;            // lanes 10 pixels apart
constexpr double kNear = 40;              // lines closer than this read as one
constexpr double kPointClearance = 5;     // the connection points of a column lie 10 apart
constexpr double kBoxClearance = 75;      // a line beside a block's frame would read as part of it
constexpr double kNameClearance = 15;     // a line may pass a name a pixel off (below it runs its label line)
constexpr double kMargin = 1500;          // room for detours around the links' ends
constexpr double kOwnRow = 3 * kPitch;    // how far from its ends a line may run beside a label on its ends' rows
constexpr double kApproach = 2 * kPitch;  // how far from its ends a line's row is its own
constexpr double kBend = 300;             // a bend costs as much as this length of line
constexpr double kCross = 2000;           // a crossing of another source's line
constexpr double kLabelCross = 600;       // a crossing of a label line
constexpr double kPull = 0.05;            // per twip a lane stands off the middle of its link
constexpr double kFar = 1e7;              // a link with an end farther out than this is not searched for
constexpr qint64 kMostNodes = 400000;     // lanes are spread wider on a larger grid
constexpr int kMostNets = 1 << 23;
// Steps one search may take: at most kMostSteps, and at most twice its even share of what is left of the budget,
// kBudget steps for all searches of a routing. A line with two bends costs a step per kNodesPerStep nodes it tries.
constexpr int kMostSteps = 50000;
constexpr int kLeastSteps = 200;  // however little is left
constexpr int kBudget = 80000;
constexpr int kNodesPerStep = 8;
constexpr int kLanesTried = 6;     // the lanes nearest the middle a line with two bends tries
constexpr int kRounds = 2;         // rounds of routing crossed links again
constexpr int kMostRetries = 64;   // links routed again in all
constexpr int kRetrySteps = 2000;  // steps of a search routing a link again

// Who a node or an edge is closed to: nobody, every link but those of one source (its number), every link.
constexpr int kFree = -1;
constexpr int kAll = -2;

// A claim on a node or an edge: none (0), of one source with a count of its lines (the count's top, 255, is kept for
// good), or of several sources.
using Claim = quint32;
constexpr Claim kShared = 0xFFFFFFFF;
constexpr quint32 kNetMask = 0xFFFFFF;
constexpr quint32 kOne = 1u << 24;

int owner(Claim c) {
    if (c == 0) return kFree;
    return c == kShared ? kAll : static_cast<int>(c & kNetMask) - 1;
}
void claim(Claim& c, int net) {
    if (c == 0) c = kOne | quint32(net + 1);
    else if (owner(c) != net) c = kShared;
    else if ((c >> 24) < 255) c += kOne;
}
void release(Claim& c, int net) {
    if (owner(c) != net || (c >> 24) == 255) return;
    c -= kOne;
    if ((c >> 24) == 0) c = 0;
}

// What label lines make of a node and the edges from it rightwards and downwards.
enum LabelFlag : quint8 {
    kAlong = 1,       // the edge rightwards runs on a label line
    kBeside = 2,      // ... or near one
    kLabelEnd = 4,    // the node lies near a label line's end
    kAcrossNode = 8,  // the node lies on a label line, a line straight down through it crosses the label
    kAcrossDown = 16  // the edge downwards crosses a label line
};

// A node of the grid with the edges from it rightwards and downwards: what the obstacles and labels make of them and
// what the lines laid claim of them. Its fields hold for the routing whose stamp it bears, and are empty otherwise.
struct Node {
    quint32 stamp = 0;
    quint16 cover = 0;   // obstacles over the node
    quint16 coverH = 0;  // over the edge rightwards
    quint16 coverV = 0;  // over the edge downwards
    quint8 label = 0;
    bool boxed = false;  // under a box
    Claim alongH = 0;    // lines along the edge rightwards or near it
    Claim alongV = 0;
    Claim touch = 0;  // bends and ends of lines at the node or near it
    Claim passH = 0;  // a line running straight across the node
    Claim passV = 0;
};

enum Dir { Right, Left, Down, Up };
constexpr int kStep[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
bool isHorizontal(int d) { return d == Right || d == Left; }

bool strictlyInside(const QRectF& r, double x, double y) {
    return r.left() < x && x < r.right() && r.top() < y && y < r.bottom();
}
// Whether the open segment from (x0, y) to (x1, y), x0 < x1, meets the inside of r; the same with the axes swapped.
bool meetsAcross(const QRectF& r, double x0, double x1, double y) {
    return r.top() < y && y < r.bottom() && x0 < r.right() && x1 > r.left();
}
bool meetsDown(const QRectF& r, double x, double y0, double y1) {
    return r.left() < x && x < r.right() && y0 < r.bottom() && y1 > r.top();
}

bool finite(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::abs(p.x()) <= kFar && std::abs(p.y()) <= kFar;
}

// The states a search reached, each with its cost and the state it was reached from: a table of open addressing whose
// part in use grows with what the search reaches, at most to twice the most states it may reach, emptied for each
// search by a new mark.
class Reached {
public:
    struct Slot {
        quint32 mark = 0;
        int state = -1;
        int from = -1;
        float cost = 0;
    };
    void reset(int most) {
        m_most = size_t(most);
        m_used = 0;
        m_size = std::min(kFirst, std::max(size_t(16), std::bit_ceil(2 * m_most)));
        if (m_slots.size() < m_size) m_slots.resize(m_size);
        if (++m_mark == 0) {
            for (Slot& slot : m_slots) slot.mark = 0;
            m_mark = 1;
        }
    }
    // The slot of a state: its own, or the empty one it would take (of infinite cost).
    Slot& at(int state) {
        for (size_t i = first(state);; i = (i + 1) & (m_size - 1)) {
            Slot& slot = m_slots[i];
            if (slot.mark != m_mark) {
                if (2 * (m_used + 1) > m_size && m_size < 2 * m_most) {
                    grow();
                    return at(state);
                }
                ++m_used;
                slot = {m_mark, state, -1, std::numeric_limits<float>::infinity()};
                return slot;
            }
            if (slot.state == state) return slot;
        }
    }
    int size() const { return static_cast<int>(m_size); }

private:
    static constexpr size_t kFirst = 4096;
    size_t first(int state) const { return (quint32(state) * 2654435761u) & (m_size - 1); }
    void grow() {
        m_moved.clear();
        for (size_t i = 0; i < m_size; ++i)
            if (m_slots[i].mark == m_mark) {
                m_moved.push_back(m_slots[i]);
                m_slots[i].mark = 0;
            }
        m_size *= 2;
        if (m_slots.size() < m_size) m_slots.resize(m_size);
        for (const Slot& slot : m_moved) {
            size_t i = first(slot.state);
            while (m_slots[i].mark == m_mark) i = (i + 1) & (m_size - 1);
            m_slots[i] = slot;
        }
    }
    std::vector<Slot> m_slots;
    std::vector<Slot> m_moved;
    quint32 m_mark = 0;
    size_t m_size = 0;
    size_t m_used = 0;
    size_t m_most = 0;
};

// A state waiting in a search's queue.
struct Queued {
    float estimate;
    float cost;
    int state;
};

// A search's queue: states in buckets of estimates kBucket twips wide, the cheapest bucket first, the last come first
// within one. A ring of buckets holds the estimates up to kRing buckets above the cheapest, a list the farther ones.
class Frontier {
public:
    void clear() {
        for (qint64 b = m_first; m_size > 0 && b <= m_last; ++b) m_ring[size_t(b % kRing)].clear();
        m_far.clear();
        m_size = 0;
        m_first = -1;
        m_last = -1;
    }
    bool empty() const { return m_size == 0; }
    void push(const Queued& q) {
        const qint64 b = static_cast<qint64>(std::floor(double(q.estimate) / kBucket));
        if (m_first < 0) m_first = b;
        if (b - m_first >= kRing) {
            m_far.push_back(q);
        } else {
            m_ring[size_t(std::max(b, m_first) % kRing)].push_back(q);
            m_last = std::max(m_last, b);
        }
        ++m_size;
    }
    Queued pop() {
        for (;; ++m_first) {
            if (m_first % kRing == 0 && !m_far.empty()) refill();
            std::vector<Queued>& bucket = m_ring[size_t(m_first % kRing)];
            if (bucket.empty()) continue;
            const Queued q = bucket.back();
            bucket.pop_back();
            --m_size;
            return q;
        }
    }

private:
    static constexpr double kBucket = 8;
    static constexpr qint64 kRing = 4096;
    // Moves the far states that now fall within the ring into it.
    void refill() {
        size_t kept = 0;
        for (const Queued& q : m_far) {
            const qint64 b = static_cast<qint64>(std::floor(double(q.estimate) / kBucket));
            if (b - m_first >= kRing) {
                m_far[kept++] = q;
            } else {
                m_ring[size_t(std::max(b, m_first) % kRing)].push_back(q);
                m_last = std::max(m_last, b);
            }
        }
        m_far.resize(kept);
    }
    std::vector<std::vector<Queued>> m_ring = std::vector<std::vector<Queued>>(kRing);
    std::vector<Queued> m_far;
    size_t m_size = 0;
    qint64 m_first = -1;  // the cheapest bucket that may hold a state
    qint64 m_last = -1;   // the dearest bucket of the ring that may
};

}  // namespace

// What a router keeps between routings: the last routing and the arrays.
struct Router::Work {
    bool valid = false;
    std::vector<Link> links;
    Scene scene;
    std::vector<Route> routes;
    Effort effort;
    std::vector<Node> nodes;
    quint32 stamp = 0;
    Reached reached;
    Frontier queue;
};

namespace {

// One routing over the router's arrays.
class Routing {
public:
    Routing(Router::Work& work, const std::vector<Link>& links, const Scene& scene) : m_work(work), m_links(links) {
        if (links.size() >= size_t(kMostNets) || !grid()) return;
        if (++m_work.stamp == 0) {
            for (Node& n : m_work.nodes) n.stamp = 0;
            m_work.stamp = 1;
        }
        if (m_work.nodes.size() < size_t(m_nx) * size_t(m_ny)) m_work.nodes.resize(size_t(m_nx) * size_t(m_ny));
        nets();
        obstacles(scene);
        labels(scene);
        m_searching = true;
    }

    std::vector<Route> run(Effort& effort) {
        const size_t n = m_links.size();
        std::vector<std::vector<int>> paths(n);
        m_effort.budget = kBudget;
        if (m_searching) {
            std::vector<int> left;  // the links no line with two bends joins
            for (size_t k = 0; k < n; ++k) {
                if (!searchable(int(k))) continue;
                ++m_effort.searched;
                paths[k] = twoBends(int(k));
                if (paths[k].empty()) left.push_back(int(k));
                else lay(int(k), paths[k], true);
            }
            for (size_t t = 0; t < left.size(); ++t) {
                const int k = left[t];
                int crossed = 0;
                paths[size_t(k)] = search(k, crossed, share(left.size() - t));
                lay(k, paths[size_t(k)], true);
            }
            improve(paths);
        }
        std::vector<Route> out(n);
        for (size_t k = 0; k < n; ++k) {
            if (paths[k].empty()) {
                out[k] = fallback(m_links[k]);
            } else {
                out[k] = segments(paths[k]);
                ++m_effort.found;
            }
        }
        m_effort.steps = std::min(m_steps, kBudget);
        effort = m_effort;
        return out;
    }

private:
    // ---- The grid -----------------------------------------------------------------------------------------------

    bool searchable(int k) const { return !m_hidden[size_t(k)]; }

    // Links that leave one start are of one source.
    void nets() {
        std::map<std::pair<double, double>, int> starts;
        for (const Link& link : m_links) {
            const auto found = starts.emplace(std::make_pair(link.start.x(), link.start.y()), int(starts.size()));
            m_net.push_back(found.first->second);
        }
    }

    // Lays out the grid over the links that can be searched for, with lanes from its top-left corner so far apart that
    // it holds at most kMostNodes nodes; false when even the widest lanes make it larger.
    bool grid() {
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
        m_bounds = QRectF(QPointF(xs.front(), ys.front()), QPointF(xs.back(), ys.back()))
                       .adjusted(-kMargin, -kMargin, kMargin, kMargin);
        for (double pitch = kPitch; pitch <= 8 * kPitch; pitch *= 2) {
            const double columns = std::floor(m_bounds.width() / pitch) + 1;
            const double rows = std::floor(m_bounds.height() / pitch) + 1;
            if (columns * rows > double(kMostNodes)) continue;
            m_x = lines(xs, m_bounds.left(), int(columns), pitch);
            m_y = lines(ys, m_bounds.top(), int(rows), pitch);
            m_nx = static_cast<int>(m_x.size());
            m_ny = static_cast<int>(m_y.size());
            if (qint64(m_nx) * m_ny <= kMostNodes) return true;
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

    int node(int i, int j) const { return j * m_nx + i; }
    int column(double x) const { return static_cast<int>(std::lower_bound(m_x.begin(), m_x.end(), x) - m_x.begin()); }
    int row(double y) const { return static_cast<int>(std::lower_bound(m_y.begin(), m_y.end(), y) - m_y.begin()); }
    QPointF point(int n) const { return {m_x[size_t(n % m_nx)], m_y[size_t(n / m_nx)]}; }

    // The indexes of the lines strictly between a and b.
    static std::pair<int, int> between(const std::vector<double>& lines, double a, double b) {
        const auto first = std::upper_bound(lines.begin(), lines.end(), a) - lines.begin();
        const auto end = std::lower_bound(lines.begin(), lines.end(), b) - lines.begin();
        return {static_cast<int>(first), static_cast<int>(std::max(first, end))};
    }
    // The indexes of the lines nearer than kNear to v.
    static std::pair<int, int> near(const std::vector<double>& lines, double v) {
        return between(lines, v - kNear, v + kNear);
    }
    // The indexes of the edges between neighbouring lines that meet the open span from a to b.
    std::pair<int, int> spans(const std::vector<double>& lines, double a, double b) const {
        const int first =
            std::max(static_cast<int>(std::upper_bound(lines.begin(), lines.end(), a) - lines.begin()) - 1, 0);
        const int end = static_cast<int>(std::lower_bound(lines.begin(), lines.end(), b) - lines.begin());
        return {first, std::min(end, static_cast<int>(lines.size()) - 1)};
    }

    // A node's fields in this routing: as read, and to be changed.
    const Node& at(int n) const {
        static const Node empty;
        const Node& node = m_work.nodes[size_t(n)];
        return node.stamp == m_work.stamp ? node : empty;
    }
    Node& edit(int n) {
        Node& node = m_work.nodes[size_t(n)];
        if (node.stamp != m_work.stamp) {
            node = Node();
            node.stamp = m_work.stamp;
        }
        return node;
    }

    // ---- What is closed for good --------------------------------------------------------------------------------

    // Obstacles close the nodes inside them and the edges that meet their inside; a connection point is open to
    // the links of its element.
    void obstacles(const Scene& scene) {
        m_open.assign(m_links.size(), {});
        const auto more = [](quint16& count) { count = count == 0xFFFF ? count : quint16(count + 1); };
        // Adds an obstacle; the links it is open to take it next.
        const auto add = [&](const QRectF& r, bool box) {
            if (!r.intersects(m_bounds)) return -1;
            const int o = static_cast<int>(m_obstacles.size());
            m_obstacles.push_back(r);
            const auto [i0, i1] = between(m_x, r.left(), r.right());
            const auto [j0, j1] = between(m_y, r.top(), r.bottom());
            const auto [h0, h1] = spans(m_x, r.left(), r.right());
            const auto [v0, v1] = spans(m_y, r.top(), r.bottom());
            for (int j = std::min(j0, v0); j < std::max(j1, v1); ++j)
                for (int i = std::min(i0, h0); i < std::max(i1, h1); ++i) {
                    const bool inRow = j >= j0 && j < j1;
                    const bool inColumn = i >= i0 && i < i1;
                    if (!inRow && !(inColumn && j >= v0 && j < v1)) continue;
                    Node& n = edit(node(i, j));
                    if (inRow && inColumn) {
                        more(n.cover);
                        n.boxed = n.boxed || box;
                    }
                    if (inRow && i >= h0 && i < h1) more(n.coverH);
                    if (inColumn && j >= v0 && j < v1) more(n.coverV);
                }
            return o;
        };
        QHash<QString, std::vector<int>> ends;  // the links of each element at an end
        for (size_t k = 0; k < m_links.size(); ++k) {
            ends[m_links[k].source].push_back(int(k));
            if (m_links[k].destination != m_links[k].source) ends[m_links[k].destination].push_back(int(k));
        }
        for (const Scene::Point& p : scene.points) {
            const int o =
                add(p.zone.adjusted(-kPointClearance, -kPointClearance, kPointClearance, kPointClearance), false);
            const auto own = ends.constFind(p.reference);
            if (o >= 0 && own != ends.constEnd())
                for (const int k : *own) m_open[size_t(k)].push_back(o);
        }
        // The way out of a start and the way into an end, along their rows, are kept for the links there.
        std::map<std::pair<double, double>, int> reserved;
        const auto keep = [&](int k, const QRectF& r) {
            const auto [at, fresh] = reserved.emplace(std::make_pair(r.left(), r.top()), -1);
            if (fresh) at->second = add(r, false);
            if (at->second >= 0) m_open[size_t(k)].push_back(at->second);
        };
        for (size_t k = 0; k < m_links.size(); ++k) {
            const Link& link = m_links[k];
            if (!finite(link.start) || !finite(link.end)) continue;
            keep(int(k), QRectF(link.start.x(), link.start.y() - kNear, kApproach, 2 * kNear));
            keep(int(k), QRectF(link.end.x() - kApproach, link.end.y() - kNear, kApproach, 2 * kNear));
        }
        for (const QRectF& name : scene.names)
            if (!name.isEmpty()) add(name.adjusted(-kNameClearance, -kNameClearance, kNameClearance, 0), false);
        for (const QRectF& box : scene.boxes)
            add(box.adjusted(-kBoxClearance, -kBoxClearance, kBoxClearance, kBoxClearance), true);
        // A link with an end under a box, which hides it, is not searched for.
        m_hidden.assign(m_links.size(), true);
        const auto boxed = [&](const QPointF& p) { return at(node(column(p.x()), row(p.y()))).boxed; };
        for (size_t k = 0; k < m_links.size(); ++k) {
            const Link& link = m_links[k];
            if (finite(link.start) && finite(link.end)) m_hidden[k] = boxed(link.start) || boxed(link.end);
        }
    }

    // Whether cover obstacles close a node, or an edge, to link k: those open to it that meet the node or edge do not.
    template <class Meets>
    bool covered(int cover, int k, Meets meets) const {
        if (cover == 0) return false;
        for (const int o : m_open[size_t(k)])
            if (meets(m_obstacles[size_t(o)])) --cover;
        return cover > 0;
    }

    // A label line closes the edges along it and near it, those beside it but on the rows of a link's own ends next
    // to them only to other links, as the way out may leave no other way; its ends close the nodes around them but
    // to a link that ends there, and a line crossing it elsewhere pays.
    void labels(const Scene& scene) {
        for (const QLineF& label : scene.labels) {
            const double y = label.y1();
            const double a = std::min(label.x1(), label.x2());
            const double b = std::max(label.x1(), label.x2());
            if (!(y > m_bounds.top() && y < m_bounds.bottom() && b > m_bounds.left() && a < m_bounds.right())) continue;
            const auto [j0, j1] = near(m_y, y);
            const auto [e0, e1] = spans(m_x, a, b);
            for (int j = j0; j < j1; ++j)
                for (int i = e0; i < e1; ++i) edit(node(i, j)).label |= m_y[size_t(j)] == y ? kAlong : kBeside;
            const auto [c0, c1] = between(m_x, a + kNear, b - kNear);
            const int on = row(y);
            for (int i = c0; i < c1; ++i) {
                if (on < m_ny && m_y[size_t(on)] == y) edit(node(i, on)).label |= kAcrossNode;
                else if (on > 0 && on < m_ny) edit(node(i, on - 1)).label |= kAcrossDown;
            }
            for (const double x : {a, b}) {
                const auto [i0, i1] = near(m_x, x);
                for (int j = j0; j < j1; ++j)
                    for (int i = i0; i < i1; ++i) edit(node(i, j)).label |= kLabelEnd;
            }
        }
    }

    // ---- The lines laid -----------------------------------------------------------------------------------------

    // Lays link k's path, or takes it away: its edges claim the edges along them and near them, its bends and ends
    // the nodes around them; where it runs straight through a node, another source's line may cross it.
    void lay(int k, const std::vector<int>& path, bool add) {
        const int net = m_net[size_t(k)];
        const auto mark = [&](Claim& c) { add ? claim(c, net) : release(c, net); };
        for (size_t t = 0; t + 1 < path.size(); ++t) {
            const int a = std::min(path[t], path[t + 1]);
            const int i = a % m_nx;
            const int j = a / m_nx;
            if (isHorizontal(direction(path[t], path[t + 1]))) {
                const auto [j0, j1] = near(m_y, m_y[size_t(j)]);
                for (int r = j0; r < j1; ++r) mark(edit(node(i, r)).alongH);
            } else {
                const auto [i0, i1] = near(m_x, m_x[size_t(i)]);
                for (int c = i0; c < i1; ++c) mark(edit(node(c, j)).alongV);
            }
        }
        for (size_t t = 0; t < path.size(); ++t) {
            const bool end = t == 0 || t + 1 == path.size();
            if (end || direction(path[t - 1], path[t]) != direction(path[t], path[t + 1])) {
                const QPointF p = point(path[t]);
                const auto [i0, i1] = near(m_x, p.x());
                const auto [j0, j1] = near(m_y, p.y());
                for (int j = j0; j < j1; ++j)
                    for (int i = i0; i < i1; ++i) mark(edit(node(i, j)).touch);
            } else if (isHorizontal(direction(path[t - 1], path[t]))) {
                mark(edit(path[t]).passH);
            } else {
                mark(edit(path[t]).passV);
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
        const int other = owner(isHorizontal(d) ? at(n).passV : at(n).passH);
        return other != kFree && other != net;
    }

    // ---- The search ---------------------------------------------------------------------------------------------

    // Whether node (i, j) is closed to link k.
    bool nodeClosed(int i, int j, int k) const {
        const Node& n = at(node(i, j));
        const double x = m_x[size_t(i)];
        const double y = m_y[size_t(j)];
        if (covered(n.cover, k, [&](const QRectF& r) { return strictlyInside(r, x, y); })) return true;
        const int touch = owner(n.touch);
        if (touch != kFree && touch != m_net[size_t(k)]) return true;
        if (!(n.label & kLabelEnd)) return false;
        const Link& link = m_links[size_t(k)];
        const auto beside = [&](const QPointF& end) {
            return std::abs(x - end.x()) < kNear && std::abs(y - end.y()) < kNear;
        };
        return !beside(link.start) && !beside(link.end);
    }

    // Whether the edge from node (i, j) rightwards or downwards is closed to link k.
    bool edgeClosed(int i, int j, bool horizontal, int k) const {
        const Node& n = at(node(i, j));
        const int along = owner(horizontal ? n.alongH : n.alongV);
        if (along != kFree && along != m_net[size_t(k)]) return true;
        const double x = m_x[size_t(i)];
        const double y = m_y[size_t(j)];
        if (!horizontal) {
            const double below = m_y[size_t(j + 1)];
            return covered(n.coverV, k, [&](const QRectF& r) { return meetsDown(r, x, y, below); });
        }
        const double right = m_x[size_t(i + 1)];
        if (n.label & (kAlong | kBeside)) {
            const Link& link = m_links[size_t(k)];
            const bool own = (y == link.start.y() && x >= link.start.x() && right <= link.start.x() + kOwnRow) ||
                             (y == link.end.y() && right <= link.end.x() && x >= link.end.x() - kOwnRow);
            if ((n.label & kAlong) || !own) return true;
        }
        return covered(n.coverH, k, [&](const QRectF& r) { return meetsAcross(r, x, right, y); });
    }

    // The edge from node (i, j) in direction d and the node it reaches are open to link k.
    bool stepOpen(int i, int j, int d, int k) const {
        const int i2 = i + kStep[d][0];
        const int j2 = j + kStep[d][1];
        return i2 >= 0 && i2 < m_nx && j2 >= 0 && j2 < m_ny &&
               !edgeClosed(std::min(i, i2), std::min(j, j2), isHorizontal(d), k) && !nodeClosed(i2, j2, k);
    }

    // What running straight through node n costs: a crossing of another source's line, of a label line.
    double passing(int n, int d, int net) const {
        double cost = crossed(n, d, net) ? kCross : 0;
        if (!isHorizontal(d) && (at(n).label & kAcrossNode)) cost += kLabelCross;
        return cost;
    }

    // What the edge from node n downwards or upwards costs beyond its length: a crossing of a label line.
    double across(int i, int j, int d) const {
        if (isHorizontal(d)) return 0;
        return (at(node(i, d == Down ? j : j - 1)).label & kAcrossDown) ? kLabelCross : 0;
    }

    // The steps a search may take while so many links are left to search for.
    int share(size_t links) const {
        const int left = std::max(kBudget - m_steps, 0);
        return std::max(kLeastSteps, static_cast<int>(std::min<qint64>(kMostSteps, 2 * qint64(left) / qint64(links))));
    }

    // A line of link k, forward, that runs from its start along its row to a lane, along the lane to the row of its
    // end and along it to the end, and crosses nothing: the lane nearest the middle of the link. Empty when there is
    // none (a lane farther off than kBend / kPull from the middle costs more than two more bends: the search decides).
    std::vector<int> twoBends(int k) {
        const Link& link = m_links[size_t(k)];
        const int net = m_net[size_t(k)];
        const int is = column(link.start.x());
        const int js = row(link.start.y());
        const int ig = column(link.end.x());
        const int jg = row(link.end.y());
        if (ig <= is || m_steps >= kBudget || nodeClosed(ig, jg, k)) return {};
        const double middle = (link.start.x() + link.end.x()) / 2;
        int tried = 0;
        // How far the start's row reaches rightwards, the end's row leftwards: to the first node where going on
        // straight would cross a line, or (on two rows) to the farthest lane it may take.
        const int farthest = js == jg ? ig : std::min(ig - 1, column(middle + kBend / kPull + 1) - 1);
        int reach = is;
        while (reach < farthest && stepOpen(reach, js, Right, k)) {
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
        while (back > nearest && stepOpen(back, jg, Left, k)) {
            --back;
            ++tried;
            if (back > nearest && crossed(node(back, jg), Left, net)) break;
        }
        std::vector<int> lanes;
        for (int i = std::max(is + 1, back); i <= reach; ++i)
            if (std::abs(m_x[size_t(i)] - middle) <= kBend / kPull) lanes.push_back(i);
        std::stable_sort(lanes.begin(), lanes.end(), [&](int a, int b) {
            return std::abs(m_x[size_t(a)] - middle) < std::abs(m_x[size_t(b)] - middle);
        });
        if (lanes.size() > size_t(kLanesTried)) lanes.resize(size_t(kLanesTried));
        const int d = jg > js ? Down : Up;
        int lane = -1;
        for (const int i : lanes) {
            bool open = true;
            for (int j = js; open && j != jg; j += kStep[d][1]) {
                ++tried;
                const int j2 = j + kStep[d][1];
                open = stepOpen(i, j, d, k) && across(i, j, d) == 0 &&
                       (j2 == jg || (!crossed(node(i, j2), d, net) && !(at(node(i, j2)).label & kAcrossNode)));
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

    // The cheapest path of link k's nodes from its start, left rightwards, to its end, reached rightwards; empty when
    // there is none within the search's bound (most steps) or the budget. crossings: how many lines of other sources
    // it crosses. A state of the search is a node and whether the line runs across or down through it.
    std::vector<int> search(int k, int& crossings, int most) {
        const Link& link = m_links[size_t(k)];
        const int net = m_net[size_t(k)];
        const int start = node(column(link.start.x()), row(link.start.y()));
        const int goalColumn = column(link.end.x());
        const int goalRow = row(link.end.y());
        const int goal = node(goalColumn, goalRow);
        if (start == goal) return {start};
        // An end closed on the side its line must take fails at once.
        if (goalColumn == 0 || edgeClosed(goalColumn - 1, goalRow, true, k) || nodeClosed(goalColumn - 1, goalRow, k))
            return {};
        const double middle = (link.start.x() + link.end.x()) / 2;
        Frontier& queue = m_work.queue;
        queue.clear();
        // The distance left to the end and the bends a line running across (or down) at (x, y) needs at least to
        // reach it rightwards.
        const auto remaining = [&](double x, double y, bool across) {
            int bends = 2;
            if (across && x <= link.end.x()) bends = y == link.end.y() ? 0 : 2;
            else if (!across) bends = x < link.end.x() ? 1 : 3;
            return std::abs(x - link.end.x()) + std::abs(y - link.end.y()) + kBend * bends;
        };
        const auto reach = [&](int n, bool across, double cost, int from) {
            const int state = n * 2 + (across ? 0 : 1);
            Reached::Slot& slot = m_work.reached.at(state);
            if (slot.cost <= float(cost)) return;
            slot.from = from;
            slot.cost = float(cost);
            queue.push(
                {float(cost + remaining(m_x[size_t(n % m_nx)], m_y[size_t(n / m_nx)], across)), float(cost), state});
        };
        m_work.reached.reset(4 * most + 1);
        reach(start, true, 0, -1);
        std::vector<int> found;
        for (int expanded = 0; !queue.empty() && expanded < most && m_steps < kBudget; ++expanded, ++m_steps) {
            const Queued e = queue.pop();
            if (e.cost > m_work.reached.at(e.state).cost) continue;
            const int n = e.state / 2;
            const bool across = e.state % 2 == 0;
            if (n == goal) {
                found = path(e.state, net, crossings);
                break;
            }
            const int i = n % m_nx;
            const int j = n / m_nx;
            const int from = m_work.reached.at(e.state).from;
            const int back = from < 0 ? -1 : from / 2;  // a line never turns back
            for (int d = 0; d < 4; ++d) {
                if (n == start && d != Right) continue;
                const int i2 = i + kStep[d][0];
                const int j2 = j + kStep[d][1];
                if ((i2 == goalColumn && j2 == goalRow && d != Right) || node(i2, j2) == back || !stepOpen(i, j, d, k))
                    continue;
                double cost = double(e.cost) + std::abs(m_x[size_t(i2)] - m_x[size_t(i)]) +
                              std::abs(m_y[size_t(j2)] - m_y[size_t(j)]) + this->across(i, j, d);
                if (n != start) {
                    if (isHorizontal(d) != across) cost += kBend + kPull * std::abs(m_x[size_t(i)] - middle);
                    else cost += passing(n, d, net);
                }
                reach(node(i2, j2), isHorizontal(d), cost, e.state);
            }
        }
        m_effort.table = std::max(m_effort.table, m_work.reached.size());
        return found;
    }

    std::vector<int> path(int state, int net, int& crossings) {
        std::vector<int> nodes;
        for (int s = state; s >= 0; s = m_work.reached.at(s).from) nodes.push_back(s / 2);
        std::reverse(nodes.begin(), nodes.end());
        crossings = crossingsOf(nodes, net);
        return nodes;
    }

    // Routes links left crossing others again, one at a time with all others laid, while that crosses less: each
    // search at most kRetrySteps steps.
    void improve(std::vector<std::vector<int>>& paths) {
        int retries = 0;
        for (int round = 0; round < kRounds; ++round) {
            std::vector<size_t> crossing;
            for (size_t k = 0; k < paths.size(); ++k)
                if (!paths[k].empty() && crossingsOf(paths[k], m_net[k]) > 0) crossing.push_back(k);
            bool better = false;
            for (size_t t = 0; t < crossing.size() && retries < kMostRetries && m_steps < kBudget; ++t) {
                const size_t k = crossing[t];
                const int crossings = crossingsOf(paths[k], m_net[k]);
                if (crossings == 0) continue;
                ++retries;
                lay(int(k), paths[k], false);
                int crossed = 0;
                std::vector<int> path = twoBends(int(k));
                if (path.empty()) path = search(int(k), crossed, std::min(kRetrySteps, share(crossing.size() - t)));
                if (!path.empty() && crossed < crossings) {
                    paths[k] = std::move(path);
                    better = true;
                }
                lay(int(k), paths[k], true);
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
    // each lane 50 from the previous one.
    Route fallback(const Link& link) {
        const QPointF s = link.start;
        const QPointF e = link.end;
        std::vector<QPointF> corners{s};
        if (s.x() < e.x()) {
            const double m = (s.x() + e.x()) / 2 - m_laneA;
            m_laneA += 50;
            corners.insert(corners.end(), {{m, s.y()}, {m, e.y()}});
        } else {
            const double r = s.x() + m_laneA;
            m_laneA += 50;
            const double l = e.x() - m_laneC;
            m_laneC += 50;
            const double h = m_laneB + (s.y() + e.y()) / 2;
            m_laneB += 50;
            corners.insert(corners.end(), {{r, s.y()}, {r, h}, {l, h}, {l, e.y()}});
        }
        corners.push_back(e);
        Route route;
        for (size_t t = 0; t + 1 < corners.size(); ++t)
            if (corners[t] != corners[t + 1]) route.emplace_back(corners[t], corners[t + 1]);
        return route;
    }

    Router::Work& m_work;
    const std::vector<Link>& m_links;
    std::vector<int> m_net;
    QRectF m_bounds;
    std::vector<double> m_x;
    std::vector<double> m_y;
    int m_nx = 0;
    int m_ny = 0;
    std::vector<QRectF> m_obstacles;
    std::vector<std::vector<int>> m_open;  // per link, the obstacles open to it
    std::vector<bool> m_hidden;            // per link, whether an end lies under a box (or too far out)
    bool m_searching = false;              // false when the grid would be too large: every link takes its earlier lanes
    int m_steps = 0;
    Effort m_effort;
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
    w.scene = Scene();
    w.routes.clear();
    w.effort = Effort();
}

std::vector<Route> route(const std::vector<Link>& links, const Scene& scene) {
    if (links.empty()) return {};
    Router router;
    return router.route(links, scene);
}

}  // namespace linkroutes
