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
// fewer steps. A line never turns back the way it came; one that goes round past its start to a lane before it and
// comes back across a column its start's row crossed takes that column instead where it is open.
// Links left crossing others are then routed again, one at a time, while that crosses less. A routing's
// searches take at most kBudget steps, each link its even share and what those before it left over, so that a
// routing ends in a bounded time whatever the coordinates. Every line found is checked against the rule (it passes no
// end of another label line nor runs along the row ahead of one's free end and, where a way exists, no other
// element's connection point, name, box or label line) and against the view (it leaves it only to reach an end beyond
// it); a line that breaks either, and the line of a link no search found a way for, takes the fallback ways
// (routing/fallback.h): lanes, and where they break the rule or leave the view, a way over the lattice of the rule's
// areas that keeps it wherever one exists
// (routing/ways.h). A line that goes far round (a search along fewer lanes, or one that would not cross the lines
// laid before it, may find no short way) takes the fallback's way where that is shorter and keeps the rule. A view of
// more than kMostSearched links lays no grid and searches for none: each line takes the fallback's ways. In a view of
// fewer, once every line is laid, segments move over to where their lines cross and run along others less (uncross);
// then, in every view, off the lines of other sources they would draw on one pixel with (keepApart), and onto or
// apart from the lines of their own source they would draw side by side with (joinBranches, routing/branches.cpp).
//
// Each step is a unit of its own, with what it takes and what it gives: the grid (routing/grid.h), the search over
// it (routing/search.h), the rule (routing/rule.h), the fallback ways (routing/fallback.h) over the lattice
// (routing/lattice.h, routing/ways.h); the routing calls them in order.
// The grid's arrays are kept from one routing to the next. What the obstacles and labels make of the grid is laid anew
// by each routing; what its lines claim is emptied by a new stamp, not cleared.
#include "routing/router.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "routing/steps.h"

namespace linkroutes {

namespace grid {

namespace {

// Links that leave one start, or reach one end (two pins driving one variable), are of one source: their lines may
// share their way. A source's number is the least of its links'.
std::vector<int> sources(const std::vector<Link>& links) {
    std::vector<int> parent(links.size());
    const auto find = [&](int k) {
        while (parent[size_t(k)] != k) k = parent[size_t(k)] = parent[size_t(parent[size_t(k)])];
        return k;
    };
    std::map<std::pair<double, double>, int> starts;
    std::map<std::pair<double, double>, int> ends;
    for (size_t k = 0; k < links.size(); ++k) {
        const Link& link = links[k];
        parent[k] = int(k);
        for (const int other : {starts.emplace(std::make_pair(link.start.x(), link.start.y()), int(k)).first->second,
                                ends.emplace(std::make_pair(link.end.x(), link.end.y()), int(k)).first->second}) {
            const int a = find(int(k));
            const int b = find(other);
            if (a != b) parent[size_t(std::max(a, b))] = std::min(a, b);
        }
    }
    std::vector<int> out(links.size());
    for (size_t k = 0; k < links.size(); ++k) out[k] = find(int(k));
    return out;
}

double length(const Route& route) {
    double out = 0;
    for (const QLineF& segment : route) out += std::abs(segment.dx()) + std::abs(segment.dy());
    return out;
}

// Whether a line runs longer than kRoundabout times the distance across and down between its link's ends and twice
// kMargin: it goes round what a short way would cross.
bool roundabout(const Link& link, const Route& route) {
    const QPointF span = link.end - link.start;
    return length(route) > kRoundabout * (std::abs(span.x()) + std::abs(span.y())) + 2 * kMargin;
}

}  // namespace

Routing::Routing(Router::Work& work, const std::vector<Link>& links, const Scene& scene)
    : m_work(work),
      m_links(links),
      m_scene(scene),
      m_net(sources(links)),
      m_rule(scene),
      m_grid(work.grid, links, m_net, scene) {}

std::vector<Route> Routing::run(Effort& effort) {
    const size_t n = m_links.size();
    effort = Effort();
    effort.budget = kBudget;
    m_work.laid.clear();
    std::vector<std::vector<int>> paths(n);
    if (m_grid.built()) paths = Search(m_work.search, m_grid, m_links, m_net).run(effort);
    // The lines found that keep the rule, then those of the links left, each by a way that keeps it, which keep off
    // the lines laid before them; a line found that goes far round is left too, and kept where the way is no shorter.
    std::vector<Route> out(n);
    std::vector<int> left;
    for (size_t k = 0; k < n; ++k) {
        if (!paths[k].empty()) out[k] = m_grid.segments(paths[k]);
        if (out[k].empty() || leaves(m_scene.area, m_links[k], out[k]) ||
            (m_rule.breaches(m_links[k], out[k]) & kKept)) {
            out[k].clear();
            left.push_back(int(k));
            continue;
        }
        ++effort.found;
        if (roundabout(m_links[k], out[k])) {
            left.push_back(int(k));
            continue;
        }
        m_work.laid.add(out[k], m_net[k]);
    }
    Fallback fallback(m_links, m_net, m_scene, m_rule, m_work.laid, m_work.ways, static_cast<int>(left.size()));
    for (const int k : left) {
        Route way = fallback.take(k);
        if (out[size_t(k)].empty() ||
            (length(way) < length(out[size_t(k)]) && !leaves(m_scene.area, m_links[size_t(k)], way) &&
             !(m_rule.breaches(m_links[size_t(k)], way) & kKept)))
            out[size_t(k)] = std::move(way);
        m_work.laid.add(out[size_t(k)], m_net[size_t(k)]);
    }
    if (m_links.size() <= kMostSearched) uncross(m_work.laid, m_rule, m_links, m_net, m_scene.area, out);
    std::vector<char> packed;
    spreadRisers(m_work.laid, m_rule, m_links, m_net, m_scene.area, out, packed);
    keepApart(m_work.laid, m_rule, m_links, m_net, m_scene.area, out, packed);
    joinBranches(m_work.laid, m_rule, m_links, m_net, m_scene.area, out);
    return out;
}

}  // namespace grid

namespace {

using grid::Routing;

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
    for (const auto& [a, b] : {std::pair(scene.area, w.scene.area), std::pair(scene.outer, w.scene.outer)}) {
        if (a.isNull() != b.isNull()) return false;
        if (!a.isNull() && a != b.translated(by)) return false;
    }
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
    w.scene.outer = QRectF();
    w.routes.clear();
    w.effort = Effort();
}

std::vector<Route> route(const std::vector<Link>& links, const Scene& scene) {
    if (links.empty()) return {};
    Router router;
    return router.route(links, scene);
}

}  // namespace linkroutes
