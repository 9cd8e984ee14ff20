#pragma once
// The search of a link routing: lines with two bends through free lanes, and shortest-path searches over the grid from
// each start towards its ends, along fewer lanes first, within a budget of steps; then links left crossing others
// searched for again while that crosses less. Only the router includes it.
#include <QPointF>

#include <limits>
#include <vector>

#include "routing/grid.h"
#include "routing/parts.h"
#include "routing/router.h"

namespace linkroutes::grid {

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

class Search {
public:
    // What a router keeps of the search from one routing to the next.
    struct Arrays {
        Reached reached;
        Frontier queue;
        std::vector<quint32> ends;  // per node, the mark of the search whose ends lie there
        std::vector<quint32> rows;  // per row, the mark of the search whose ends lie on it
        quint32 mark = 0;
    };

    Search(Arrays& arrays, Grid& grid, const std::vector<Link>& links, const std::vector<int>& nets);

    // The lines of the links found within the budget, laid on the grid: per link the nodes of its line, or none. The
    // links no line with two bends joins are searched for by start, nearest first, each its even share of the steps
    // the lines with two bends left and what the links before it left over; then those left crossing others again.
    // Counts the links searched for, the steps taken and the largest table in effort.
    std::vector<std::vector<int>> run(Effort& effort);

private:
    // A line of link k, forward, that runs from its start along its row to a lane, along the lane to the row of its
    // end and along it to the end, and crosses nothing: the lane nearest the middle of the link. Empty when there is
    // none (a lane farther off than kBend / kPull from the middle costs more than two more bends: the search decides).
    std::vector<int> twoBends(int k);

    // Routes the links of one start that no line with two bends joins, within most steps: first along every eighth
    // lane, then those left along every fourth, then along every lane between blocks and every fourth beside them,
    // then along every lane.
    void search(const std::vector<int>& group, int most);

    // Whether a line of the search marked mark may turn on row j: a lane, or the row of one of its ends.
    bool turns(int j, quint32 mark) const {
        return m_grid.rowsAt(m_lanes)[size_t(j)] || m_arrays.rows[size_t(j)] == mark;
    }
    // Whether a line of the search may run along column i.
    bool runsDown(int i) const { return m_grid.columnsAt(m_lanes)[size_t(i)]; }

    // Routes the links of one start (group, nearest first) within most steps by one search from the start along the
    // search's lanes (m_lanes): it goes on towards the end of each link in turn from what it reached before, and a
    // link's line is the way it reached its end, laid before the search goes on (the lines of one source do not
    // close the way to one another). A line leaves its start rightwards and reaches its end rightwards, goes
    // straight on from one lane or row of its ends to the next, and never turns back the way it came (past its start
    // over its own label line). A state of the search is a node and whether the line runs across or down through it.
    void searchFrom(const std::vector<int>& group, int most);

    // The nodes of the way the search reached a state by, from where it began.
    std::vector<int> pathTo(int state) const;
    // A path that leaves its start and comes back across a column the start's row crossed (round past its start to a
    // lane before it, as a search along fewer lanes goes) takes that column from the start's row to where it comes
    // back: the nearest the start that is open to who all the way, crosses no label line nor end, and no more lines of
    // other sources than the way it takes the place of.
    void shortcut(std::vector<int>& path, const Who& who) const;

    // Routes links left crossing others again, one at a time with all others laid, while that crosses less: each
    // search at most kRetrySteps steps.
    void improve();

    Arrays& m_arrays;
    Grid& m_grid;
    const std::vector<Link>& m_links;
    const std::vector<int>& m_net;
    std::vector<std::vector<int>> m_paths;  // per link, the nodes of its line as laid, or none
    int m_steps = 0;
    int m_table = 0;
    int m_lanes = kEvery;             // the lanes the search runs along
    std::vector<quint64> m_stopRows;  // per row a bit: a search's line stops there (turns())
};

}  // namespace linkroutes::grid
