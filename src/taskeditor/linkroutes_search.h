#pragma once
// The search of a link routing: lines with two bends through free lanes, and shortest-path searches over the grid from
// each start towards its ends, along fewer lanes first, within a budget of steps; then links left crossing others
// searched for again while that crosses less. Only the router includes it.
#include <QPointF>

#include <limits>
#include <vector>

#include "taskeditor/linkroutes.h"
#include "taskeditor/linkroutes_grid.h"
#include "taskeditor/linkroutes_parts.h"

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
    // close the way to one another). A line leaves its start rightwards and reaches its end rightwards, and goes
    // straight on from one lane or row of its ends to the next. A state of the search is a node and whether the line
    // runs across or down through it.
    void searchFrom(const std::vector<int>& group, int most);

    // The nodes of the way the search reached a state by, from where it began.
    std::vector<int> pathTo(int state) const;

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
