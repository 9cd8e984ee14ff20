#pragma once
// One routing of links over a router's arrays, in steps, each a unit of its own: the grid and what is closed on it
// (routing/grid.h), the search over it (routing/search.h), the rule's check of every line (routing/rule.h) and
// the ways that keep it of the lines left (routing/ways.h). Only the router includes it.
#include <vector>

#include "routing/fallback.h"
#include "routing/grid.h"
#include "routing/parts.h"
#include "routing/router.h"
#include "routing/rule.h"
#include "routing/search.h"
#include "routing/ways.h"

namespace linkroutes {

// What a router keeps between routings: the last routing and the arrays of its steps.
struct Router::Work {
    bool valid = false;
    std::vector<Link> links;
    Scene scene;
    std::vector<Route> routes;
    Effort effort;
    grid::Grid::Arrays grid;
    grid::Search::Arrays search;
    grid::Laid laid;
    grid::Ways::Arrays ways;
};

namespace grid {

// One routing over the router's arrays: the grid, the search over it, the rule's check of the lines it found, then the
// ways of the links left, in turn.
class Routing {
public:
    Routing(Router::Work& work, const std::vector<Link>& links, const Scene& scene);

    std::vector<Route> run(Effort& effort);

private:
    Router::Work& m_work;
    const std::vector<Link>& m_links;
    const Scene& m_scene;
    std::vector<int> m_net;  // per link, its source's number
    Rule m_rule;
    Grid m_grid;
};

}  // namespace grid
}  // namespace linkroutes
