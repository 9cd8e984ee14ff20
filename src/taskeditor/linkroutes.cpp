// Link routing on a grid of lanes: the grid's vertical and horizontal lines are the links' ends, the edges of what
// the lines keep clear of, the ends of label lines and evenly spaced lanes. Each link is found in turn by a
// shortest-path search over the grid, where a bend, a crossing of another source's line and a crossing of a label
// line cost extra and a lane costs a little more the farther it stands from the middle of its link; what is closed to
// it (obstacles, the lines already laid of other sources and the label lines, with what lies too near them) it never
// enters. Links left crossing others are then routed again, one at a time, while that crosses less. The searches are
// bounded, so that a crowded view routes in a bounded time: a link beyond the bound, or with an end hidden under a
// box, takes the lanes lines took before there was a search.
#include "taskeditor/linkroutes.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
#include <utility>

namespace linkroutes {

namespace {

constexpr double kPitch = 150;          // lanes 10 pixels apart
constexpr double kNear = 40;            // lines closer than this read as one
constexpr double kPointClearance = 5;   // the connection points of a column lie 10 apart
constexpr double kBoxClearance = 75;    // a line beside a block's frame would read as part of it
constexpr double kMargin = 1500;        // room for detours around the links' ends
constexpr double kOwnRow = 3 * kPitch;  // how far from its ends a line may run beside a label on its ends' rows
constexpr double kBend = 300;           // a bend costs as much as this length of line
constexpr double kCross = 2000;         // a crossing of another source's line
constexpr double kLabelCross = 600;     // a crossing of a label line
constexpr double kPull = 0.05;          // per twip a lane stands off the middle of its link
constexpr int kMostNodes = 400000;      // lanes are spread wider on a larger grid
// States one search may expand: a base and so many per lane's width the link's ends lie apart; all searches of a
// routing together, where laying all lines again counts one per 16 grid nodes. A link past its bound is drawn as
// lines were before there was a search.
constexpr int kExpansions = 1000;
constexpr int kExpansionsPerLane = 10;
constexpr int kBudget = 25000;
constexpr int kRounds = 2;        // rounds of routing crossed links again
constexpr int kMostRetries = 64;  // links routed again in all

// What an edge or a node is closed to: nothing, every link but those of one source (its number), every link, every
// link but one that ends there, or (an edge beside a label line) every link but next to its own ends on their rows.
constexpr int kFree = -1;
constexpr int kAll = -2;
constexpr int kLabelEnd = -3;
constexpr int kBesideLabel = -4;

enum Dir { Right, Left, Down, Up };
constexpr int kStep[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
bool isHorizontal(int d) { return d == Right || d == Left; }
int opposite(int d) { return d ^ 1; }

// Closes a slot to every source but net.
void claim(int& slot, int net) { slot = slot == kFree || slot == net ? net : kAll; }

bool strictlyInside(const QRectF& r, double x, double y) {
    return r.left() < x && x < r.right() && r.top() < y && y < r.bottom();
}

// The states a search reached, each with its cost and the state it was reached from: a table of open addressing
// sized for the most states a search may reach, emptied for each search by a new mark.
class Reached {
public:
    struct Slot {
        int state = -1;
        int from = -1;
        double cost = 0;
    };
    void reset(int most) {
        size_t size = 16;
        while (size < size_t(most) * 2) size <<= 1;
        if (m_slots.size() < size) {
            m_slots.assign(size, Slot());
            m_marks.assign(size, 0);
            m_mark = 0;
        }
        m_mask = size - 1;
        if (++m_mark == 0) {
            std::fill(m_marks.begin(), m_marks.end(), 0);
            m_mark = 1;
        }
    }
    // The slot of a state: its own, or the empty one it would take.
    Slot& at(int state) {
        for (size_t i = (quint32(state) * 2654435761u) & m_mask;; i = (i + 1) & m_mask) {
            if (m_marks[i] != m_mark) {
                m_marks[i] = m_mark;
                m_slots[i] = Slot();
                return m_slots[i];
            }
            if (m_slots[i].state == state) return m_slots[i];
        }
    }

private:
    std::vector<Slot> m_slots;
    std::vector<quint32> m_marks;
    quint32 m_mark = 0;
    size_t m_mask = 0;
};

class Router {
public:
    Router(const std::vector<Link>& links, const Scene& scene) : m_links(links) {
        bool small = false;
        for (double pitch = kPitch; pitch <= 8 * kPitch && !small; pitch *= 2) small = grid(scene, pitch);
        if (!small) return;
        nets();
        obstacles(scene);
        labels(scene);
        m_searching = true;
    }

    std::vector<Route> run() {
        const size_t n = m_links.size();
        std::vector<std::vector<int>> paths(n);
        std::vector<int> crossings(n, 0);
        if (!m_searching) return routes(paths);
        reset();
        for (size_t k = 0; k < n; ++k) {
            int crossed = 0;
            paths[k] = search(static_cast<int>(k), crossed);
            lay(static_cast<int>(k), paths[k]);
        }
        int retries = 0;
        for (int round = 0; round < kRounds; ++round) {
            count(paths, crossings);
            bool better = false;
            for (size_t k = 0; k < n && retries < kMostRetries && m_budget > 0; ++k) {
                if (crossings[k] == 0) continue;
                ++retries;
                reset();
                for (size_t o = 0; o < n; ++o)
                    if (o != k) lay(static_cast<int>(o), paths[o]);
                int crossed = 0;
                std::vector<int> path = search(static_cast<int>(k), crossed);
                if (path.empty() || crossed >= crossings[k]) continue;
                paths[k] = std::move(path);
                better = true;
                count(paths, crossings);
            }
            if (!better) break;
        }
        return routes(paths);
    }

private:
    // ---- The grid -----------------------------------------------------------------------------------------------

    // Links that leave one start are of one source.
    void nets() {
        std::map<std::pair<double, double>, int> starts;
        for (const Link& link : m_links) {
            const auto found = starts.emplace(std::make_pair(link.start.x(), link.start.y()), int(starts.size()));
            m_net.push_back(found.first->second);
        }
    }

    // Lays out the grid with lanes so far apart; false when it would hold more than kMostNodes nodes (also when a
    // link's end is no finite point).
    bool grid(const Scene& scene, double pitch) {
        QRectF bounds;
        for (const Link& link : m_links) bounds |= QRectF(link.start, link.end).normalized().adjusted(-1, -1, 1, 1);
        m_bounds = bounds.adjusted(-kMargin, -kMargin, kMargin, kMargin);
        if (!(m_bounds.width() / pitch * (m_bounds.height() / pitch) <= kMostNodes)) return false;
        std::vector<double> xs;
        std::vector<double> ys;
        for (const Link& link : m_links) {
            xs.insert(xs.end(), {link.start.x(), link.end.x()});
            ys.insert(ys.end(), {link.start.y(), link.end.y()});
        }
        for (double x = std::ceil(m_bounds.left() / pitch) * pitch; x <= m_bounds.right(); x += pitch) xs.push_back(x);
        for (double y = std::ceil(m_bounds.top() / pitch) * pitch; y <= m_bounds.bottom(); y += pitch) ys.push_back(y);
        const auto edges = [&](const QRectF& r) {
            for (const double x : {r.left(), r.right()})
                if (m_bounds.left() < x && x < m_bounds.right()) xs.push_back(x);
            for (const double y : {r.top(), r.bottom()})
                if (m_bounds.top() < y && y < m_bounds.bottom()) ys.push_back(y);
        };
        for (const Scene::Point& p : scene.points)
            edges(p.zone.adjusted(-kPointClearance, -kPointClearance, kPointClearance, kPointClearance));
        for (const QRectF& box : scene.boxes)
            edges(box.adjusted(-kBoxClearance, -kBoxClearance, kBoxClearance, kBoxClearance));
        for (const QLineF& label : scene.labels) edges(QRectF(label.p1(), label.p2()));
        m_x = distinct(std::move(xs));
        m_y = distinct(std::move(ys));
        m_nx = static_cast<int>(m_x.size());
        m_ny = static_cast<int>(m_y.size());
        return static_cast<qint64>(m_nx) * m_ny <= kMostNodes;
    }

    static std::vector<double> distinct(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return v;
    }

    int node(int i, int j) const { return j * m_nx + i; }
    int column(double x) const { return static_cast<int>(std::lower_bound(m_x.begin(), m_x.end(), x) - m_x.begin()); }
    int row(double y) const { return static_cast<int>(std::lower_bound(m_y.begin(), m_y.end(), y) - m_y.begin()); }
    QPointF point(int n) const { return {m_x[size_t(n % m_nx)], m_y[size_t(n / m_nx)]}; }

    // The indexes of the lines strictly between a and b.
    static std::pair<int, int> between(const std::vector<double>& lines, double a, double b) {
        const auto first = std::upper_bound(lines.begin(), lines.end(), a) - lines.begin();
        const auto end = std::lower_bound(lines.begin(), lines.end(), b) - lines.begin();
        return {static_cast<int>(first), static_cast<int>(end)};
    }
    // The indexes of the lines nearer than kNear to v.
    static std::pair<int, int> near(const std::vector<double>& lines, double v) {
        return between(lines, v - kNear, v + kNear);
    }

    // ---- What is closed for good --------------------------------------------------------------------------------

    // Obstacles close the nodes and edges strictly inside them (their edges are grid lines, so an edge lies wholly
    // inside one or not at all); a connection point is open to the links of its element.
    void obstacles(const Scene& scene) {
        const size_t nodes = size_t(m_nx) * size_t(m_ny);
        m_coverNode.assign(nodes, 0);
        m_coverH.assign(nodes, 0);
        m_coverV.assign(nodes, 0);
        m_open.assign(m_links.size(), {});
        // Adds an obstacle; the links it is open to take it next.
        const auto add = [&](const QRectF& r) {
            if (!r.intersects(m_bounds)) return -1;
            const int o = static_cast<int>(m_obstacles.size());
            m_obstacles.push_back(r);
            const auto [i0, i1] = between(m_x, r.left(), r.right());
            const auto [j0, j1] = between(m_y, r.top(), r.bottom());
            for (int j = j0; j < j1; ++j) {
                for (int i = i0; i < i1; ++i) ++m_coverNode[size_t(node(i, j))];
                // The edges from the column on the left edge through the one before the right edge.
                for (int i = std::max(i0 - 1, 0); i < i1 && i + 1 < m_nx; ++i) ++m_coverH[size_t(node(i, j))];
            }
            for (int i = i0; i < i1; ++i)
                for (int j = std::max(j0 - 1, 0); j < j1 && j + 1 < m_ny; ++j) ++m_coverV[size_t(node(i, j))];
            return o;
        };
        QHash<QString, std::vector<int>> ends;  // the links of each element at an end
        for (size_t k = 0; k < m_links.size(); ++k) {
            ends[m_links[k].source].push_back(int(k));
            if (m_links[k].destination != m_links[k].source) ends[m_links[k].destination].push_back(int(k));
        }
        for (const Scene::Point& p : scene.points) {
            const int o = add(p.zone.adjusted(-kPointClearance, -kPointClearance, kPointClearance, kPointClearance));
            const auto own = ends.constFind(p.reference);
            if (o >= 0 && own != ends.constEnd())
                for (const int k : *own) m_open[size_t(k)].push_back(o);
        }
        // A link with an end under a box, which hides it, is not searched for.
        m_hidden.assign(m_links.size(), false);
        for (const QRectF& box : scene.boxes) {
            const QRectF r = box.adjusted(-kBoxClearance, -kBoxClearance, kBoxClearance, kBoxClearance);
            if (add(r) < 0) continue;
            for (size_t k = 0; k < m_links.size(); ++k) {
                const Link& link = m_links[k];
                if (strictlyInside(r, link.start.x(), link.start.y()) || strictlyInside(r, link.end.x(), link.end.y()))
                    m_hidden[k] = true;
            }
        }
    }

    // The obstacles that close a point to link k.
    bool covered(int cover, int k, double x, double y) const {
        if (cover == 0) return false;
        for (const int o : m_open[size_t(k)])
            if (strictlyInside(m_obstacles[size_t(o)], x, y)) --cover;
        return cover > 0;
    }

    // A label line closes the edges along it and near it, those beside it but on the rows of a link's own ends next
    // to them, where the labels' layout may leave no other way; its ends close the nodes around them but to a link that
    // ends there, and a line crossing it elsewhere pays.
    void labels(const Scene& scene) {
        const size_t nodes = size_t(m_nx) * size_t(m_ny);
        m_labelH.assign(nodes, kFree);
        m_labelTouch.assign(nodes, kFree);
        m_labelCross.assign(nodes, false);
        for (const QLineF& label : scene.labels) {
            const double y = label.y1();
            const double a = std::min(label.x1(), label.x2());
            const double b = std::max(label.x1(), label.x2());
            if (y <= m_bounds.top() || y >= m_bounds.bottom() || b <= m_bounds.left() || a >= m_bounds.right())
                continue;
            // The edges from the one that reaches past its left end through the one that starts before its right.
            const auto [j0, j1] = near(m_y, y);
            const int first = std::max(column(a) - 1, 0);
            const int last = column(b);
            for (int j = j0; j < j1; ++j)
                for (int i = first; i < last && i + 1 < m_nx; ++i) {
                    int& slot = m_labelH[size_t(node(i, j))];
                    if (m_x[size_t(i + 1)] > a) slot = m_y[size_t(j)] == y || slot == kAll ? kAll : kBesideLabel;
                }
            const int on = row(y);
            const auto [c0, c1] = between(m_x, a + kNear, b - kNear);
            for (int i = c0; i < c1; ++i) m_labelCross[size_t(node(i, on))] = true;
            for (const double x : {a, b}) closeAround(m_labelTouch, x, y, kLabelEnd);
        }
    }

    void closeAround(std::vector<int>& cells, double x, double y, int net) {
        const auto [i0, i1] = near(m_x, x);
        const auto [j0, j1] = near(m_y, y);
        for (int j = j0; j < j1; ++j)
            for (int i = i0; i < i1; ++i) {
                int& slot = cells[size_t(node(i, j))];
                if (net == kLabelEnd) slot = kLabelEnd;
                else claim(slot, net);
            }
    }

    // ---- The lines laid -----------------------------------------------------------------------------------------

    void reset() {
        m_budget -= static_cast<int>(m_labelH.size() / 16);
        m_occupiedH.assign(m_labelH.size(), kFree);
        m_occupiedV.assign(m_labelH.size(), kFree);
        m_touch = m_labelTouch;
        m_passH.assign(m_labelH.size(), -1);
        m_passV.assign(m_labelH.size(), -1);
    }

    // Lays link k's path: its edges close the edges along them and near them, its bends and ends the nodes around
    // them, to other sources; where it runs straight through a node, another source's line may cross it.
    void lay(int k, const std::vector<int>& path) {
        const int net = m_net[size_t(k)];
        for (size_t t = 0; t + 1 < path.size(); ++t) {
            const int a = std::min(path[t], path[t + 1]);
            const int i = a % m_nx;
            const int j = a / m_nx;
            if (isHorizontal(direction(path[t], path[t + 1]))) {
                const auto [j0, j1] = near(m_y, m_y[size_t(j)]);
                for (int r = j0; r < j1; ++r) claim(m_occupiedH[size_t(node(i, r))], net);
            } else {
                const auto [i0, i1] = near(m_x, m_x[size_t(i)]);
                for (int c = i0; c < i1; ++c) claim(m_occupiedV[size_t(node(c, j))], net);
            }
        }
        for (size_t t = 0; t < path.size(); ++t) {
            const bool end = t == 0 || t + 1 == path.size();
            if (end || direction(path[t - 1], path[t]) != direction(path[t], path[t + 1])) {
                const QPointF p = point(path[t]);
                closeAround(m_touch, p.x(), p.y(), net);
            } else if (isHorizontal(direction(path[t - 1], path[t]))) {
                m_passH[size_t(path[t])] = k;
            } else {
                m_passV[size_t(path[t])] = k;
            }
        }
    }

    int direction(int from, int to) const {
        if (to == from + 1) return Right;
        if (to == from - 1) return Left;
        return to > from ? Down : Up;
    }

    // How many times each link's line crosses lines of other sources.
    void count(const std::vector<std::vector<int>>& paths, std::vector<int>& crossings) {
        reset();
        for (size_t k = 0; k < paths.size(); ++k) lay(static_cast<int>(k), paths[k]);
        for (size_t k = 0; k < paths.size(); ++k) crossings[k] = crossingsOf(paths[k], m_net[k]);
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
        const int other = isHorizontal(d) ? m_passV[size_t(n)] : m_passH[size_t(n)];
        return other >= 0 && m_net[size_t(other)] != net;
    }

    // ---- The search ---------------------------------------------------------------------------------------------

    // Whether node (i, j) is closed to link k.
    bool nodeClosed(int i, int j, int k) const {
        const size_t n = size_t(node(i, j));
        const double x = m_x[size_t(i)];
        const double y = m_y[size_t(j)];
        if (covered(m_coverNode[n], k, x, y)) return true;
        const int touch = m_touch[n];
        if (touch == kFree || touch == m_net[size_t(k)]) return false;
        if (touch != kLabelEnd) return true;
        const Link& link = m_links[size_t(k)];
        const auto beside = [&](const QPointF& end) {
            return std::abs(x - end.x()) < kNear && std::abs(y - end.y()) < kNear;
        };
        return !beside(link.start) && !beside(link.end);
    }

    // Whether the edge from node (i, j) rightwards or downwards is closed to link k.
    bool edgeClosed(int i, int j, bool horizontal, int k) const {
        const size_t a = size_t(node(i, j));
        const int occupied = horizontal ? m_occupiedH[a] : m_occupiedV[a];
        if (occupied != kFree && occupied != m_net[size_t(k)]) return true;
        const double x = m_x[size_t(i)];
        const double y = m_y[size_t(j)];
        if (!horizontal) return covered(m_coverV[a], k, x, (y + m_y[size_t(j + 1)]) / 2);
        const double right = m_x[size_t(i + 1)];
        if (m_labelH[a] != kFree) {
            const Link& link = m_links[size_t(k)];
            const bool own = (y == link.start.y() && x >= link.start.x() && right <= link.start.x() + kOwnRow) ||
                             (y == link.end.y() && right <= link.end.x() && x >= link.end.x() - kOwnRow);
            if (m_labelH[a] == kAll || !own) return true;
        }
        return covered(m_coverH[a], k, (x + right) / 2, y);
    }

    // The cheapest path of link k's nodes from its start, left rightwards, to its end, reached rightwards; empty when
    // there is none within the search's bound. crossings: how many lines of other sources it crosses.
    std::vector<int> search(int k, int& crossings) {
        const Link& link = m_links[size_t(k)];
        const int net = m_net[size_t(k)];
        const int start = node(column(link.start.x()), row(link.start.y()));
        const int goalColumn = column(link.end.x());
        const int goalRow = row(link.end.y());
        const int goal = node(goalColumn, goalRow);
        if (start == goal) return {start};
        // An end under a box, or closed on the side its line must take, fails at once.
        if (m_hidden[size_t(k)] || goalColumn == 0 || edgeClosed(goalColumn - 1, goalRow, true, k) ||
            nodeClosed(goalColumn - 1, goalRow, k))
            return {};
        const double middle = (link.start.x() + link.end.x()) / 2;
        struct Entry {
            double estimate;
            double cost;
            int state;
            bool operator<(const Entry& o) const {
                return estimate != o.estimate ? estimate > o.estimate : cost < o.cost;
            }
        };
        std::priority_queue<Entry> queue;
        // The distance left to the end and the bends a line in direction d at (x, y) needs at least to reach it
        // rightwards.
        const auto remaining = [&](double x, double y, int d) {
            int bends = 2;
            if (d == Right && x <= link.end.x()) bends = y == link.end.y() ? 0 : 2;
            else if (d == Down || d == Up) bends = x < link.end.x() ? 1 : 3;
            return std::abs(x - link.end.x()) + std::abs(y - link.end.y()) + kBend * bends;
        };
        const auto reach = [&](int i, int j, int d, double cost, int from) {
            const int state = node(i, j) * 4 + d;
            Reached::Slot& slot = m_reached.at(state);
            if (slot.state == state && slot.cost <= cost) return;
            slot = {state, from, cost};
            queue.push({cost + remaining(m_x[size_t(i)], m_y[size_t(j)], d), cost, state});
        };
        const double apart = std::abs(link.end.x() - link.start.x()) + std::abs(link.end.y() - link.start.y());
        const int bound = kExpansions + static_cast<int>(kExpansionsPerLane * apart / kPitch);
        m_reached.reset(3 * bound + 1);
        reach(start % m_nx, start / m_nx, Right, 0, -1);
        for (int expanded = 0; !queue.empty() && expanded < bound && m_budget > 0; ++expanded, --m_budget) {
            const Entry e = queue.top();
            queue.pop();
            if (e.cost > m_reached.at(e.state).cost) continue;
            const int n = e.state / 4;
            const int d = e.state % 4;
            if (n == goal) return path(e.state, net, crossings);
            const int i = n % m_nx;
            const int j = n / m_nx;
            for (int d2 = 0; d2 < 4; ++d2) {
                if (d2 == opposite(d) || (n == start && d2 != Right)) continue;
                const int i2 = i + kStep[d2][0];
                const int j2 = j + kStep[d2][1];
                if (i2 < 0 || i2 >= m_nx || j2 < 0 || j2 >= m_ny) continue;
                if ((i2 == goalColumn && j2 == goalRow && d2 != Right) ||
                    edgeClosed(std::min(i, i2), std::min(j, j2), isHorizontal(d2), k) || nodeClosed(i2, j2, k))
                    continue;
                double cost = e.cost + std::abs(m_x[size_t(i2)] - m_x[size_t(i)]) +
                              std::abs(m_y[size_t(j2)] - m_y[size_t(j)]);
                if (n != start) {
                    if (d2 != d) cost += kBend + kPull * std::abs(m_x[size_t(i)] - middle);
                    else cost += passing(n, d2, net);
                }
                reach(i2, j2, d2, cost, e.state);
            }
        }
        return {};
    }

    // What running straight through node n costs: a crossing of another source's line, of a label line.
    double passing(int n, int d, int net) const {
        double cost = crossed(n, d, net) ? kCross : 0;
        if (!isHorizontal(d) && m_labelCross[size_t(n)]) cost += kLabelCross;
        return cost;
    }

    std::vector<int> path(int state, int net, int& crossings) {
        std::vector<int> nodes;
        for (int s = state; s >= 0; s = m_reached.at(s).from) nodes.push_back(s / 4);
        std::reverse(nodes.begin(), nodes.end());
        crossings = crossingsOf(nodes, net);
        return nodes;
    }

    // ---- Results ------------------------------------------------------------------------------------------------

    std::vector<Route> routes(const std::vector<std::vector<int>>& paths) {
        std::vector<Route> out(paths.size());
        for (size_t k = 0; k < paths.size(); ++k) out[k] = paths[k].empty() ? fallback(m_links[k]) : segments(paths[k]);
        return out;
    }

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

    const std::vector<Link>& m_links;
    std::vector<int> m_net;
    QRectF m_bounds;
    std::vector<double> m_x;
    std::vector<double> m_y;
    int m_nx = 0;
    int m_ny = 0;
    std::vector<QRectF> m_obstacles;
    std::vector<std::vector<int>> m_open;  // per link, the obstacles open to it
    std::vector<bool> m_hidden;            // per link, whether an end lies under a box
    std::vector<int> m_coverNode;
    std::vector<int> m_coverH;  // by the edge's left node
    std::vector<int> m_coverV;  // by the edge's top node
    std::vector<int> m_labelH;
    std::vector<int> m_labelTouch;
    std::vector<bool> m_labelCross;
    std::vector<int> m_occupiedH;
    std::vector<int> m_occupiedV;
    std::vector<int> m_touch;
    std::vector<int> m_passH;  // the link running straight across a node, -1 none
    std::vector<int> m_passV;
    Reached m_reached;
    bool m_searching = false;  // false when the grid would be too large: every link takes its earlier lanes
    int m_budget = kBudget;
    double m_laneA = 0;
    double m_laneB = 0;
    double m_laneC = 100;
};

}  // namespace

std::vector<Route> route(const std::vector<Link>& links, const Scene& scene) {
    if (links.empty()) return {};
    return Router(links, scene).run();
}

}  // namespace linkroutes
