// The search of one routing: lines with two bends through free lanes, and shortest-path searches over the grid from
// each start towards its ends, along fewer lanes first.
#include "routing/search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace linkroutes::grid {

Search::Search(Arrays& arrays, Grid& grid, const std::vector<Link>& links, const std::vector<int>& nets)
    : m_arrays(arrays), m_grid(grid), m_links(links), m_net(nets), m_paths(links.size()) {
    const size_t nodes = size_t(grid.columns()) * size_t(grid.rows());
    if (m_arrays.ends.size() < nodes) m_arrays.ends.resize(nodes, 0);
    if (m_arrays.rows.size() < size_t(grid.rows())) m_arrays.rows.resize(size_t(grid.rows()), 0);
}

std::vector<std::vector<int>> Search::run(Effort& effort) {
    const size_t n = m_links.size();
    // The links no line with two bends joins, by start, nearest first; the starts in the order of their nearest links.
    std::vector<int> order;
    for (size_t k = 0; k < n; ++k)
        if (m_grid.searchable(int(k))) order.push_back(int(k));
    effort.searched = static_cast<int>(order.size());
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
            m_grid.lay(k, m_paths[size_t(k)], true);
            continue;
        }
        const Link& link = m_links[size_t(k)];
        const auto [at, fresh] = byStart.emplace(std::make_pair(link.start.x(), link.start.y()), groups.size());
        if (fresh) groups.emplace_back();
        groups[at->second].push_back(k);
        ++left;
    }
    // Each link searched for its even share of what the lines with two bends left, and what the links before it
    // left over.
    const int share = std::max(kLeastSteps, left > 0 ? (kBudget - m_steps) / left : 0);
    int allowed = 0;
    for (const std::vector<int>& group : groups) {
        allowed += share * static_cast<int>(group.size());
        const int before = m_steps;
        search(group, std::min(allowed, kMostSteps * static_cast<int>(group.size())));
        allowed -= m_steps - before;
    }
    improve();
    effort.steps = std::min(m_steps, kBudget);
    effort.table = m_table;
    return std::move(m_paths);
}

std::vector<int> Search::twoBends(int k) {
    const int nx = m_grid.columns();
    const Link& link = m_links[size_t(k)];
    const int is = m_grid.start(k) % nx;
    const int js = m_grid.start(k) / nx;
    const int ig = m_grid.goal(k) % nx;
    const int jg = m_grid.goal(k) / nx;
    if (ig <= is || m_steps >= kBudget) return {};
    const Who& who = m_grid.whoOf(k);
    const int net = who.net;
    if (m_grid.nodeClosed(ig, jg, who)) return {};
    const double middle = (link.start.x() + link.end.x()) / 2;
    int tried = 0;
    // How far the start's row reaches rightwards, the end's row leftwards: to the first node where going on
    // straight would cross a line, or (on two rows) to the farthest lane it may take.
    const int farthest = js == jg ? ig : std::min(ig - 1, m_grid.column(middle + kBend / kPull + 1) - 1);
    const quint64* none = m_grid.noStops();
    int reach = is;
    for (;;) {
        const int run = m_grid.openRun(reach, js, Right, farthest, none);
        tried += run - reach;
        reach = run;
        if (!(reach < farthest && m_grid.stepOpen(reach, js, Right, who))) break;
        ++reach;
        ++tried;
        if (reach < farthest && m_grid.crossed(m_grid.node(reach, js), Right, net)) break;
    }
    std::vector<int> path;
    const auto along = [&](int from, int to, int j) {
        for (int i = from; i <= to; ++i) path.push_back(m_grid.node(i, j));
    };
    if (js == jg) {
        m_steps += tried / kNodesPerStep;
        if (reach < ig) return {};
        along(is, ig, js);
        return path;
    }
    const int nearest = std::max({is + 1, m_grid.column(middle - kBend / kPull), reach == is ? ig : 0});
    int back = ig;
    for (;;) {
        const int run = m_grid.openRun(back, jg, Left, nearest, none);
        tried += back - run;
        back = run;
        if (!(back > nearest && m_grid.stepOpen(back, jg, Left, who))) break;
        --back;
        ++tried;
        if (back > nearest && m_grid.crossed(m_grid.node(back, jg), Left, net)) break;
    }
    // The kLanesTried lanes nearest the middle, the left first of two as near (kept in order by insertion).
    std::array<int, kLanesTried + 1> lanes;
    size_t count = 0;
    const auto off = [&](int i) { return std::abs(m_grid.xs()[size_t(i)] - middle); };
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
            const int run = m_grid.openRun(i, j, d, jg, none);
            tried += std::abs(run - j);
            j = run;
            if (j == jg) break;
            ++tried;
            const int j2 = j + kStep[d][1];
            open = m_grid.stepOpen(i, j, d, who) && m_grid.across(i, j, d) == 0 &&
                   (j2 == jg || (!m_grid.crossed(m_grid.node(i, j2), d, net) &&
                                 !(m_grid.coverAt(m_grid.node(i, j2)).label & kAcrossNode)));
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
    for (int j = js + kStep[d][1]; j != jg; j += kStep[d][1]) path.push_back(m_grid.node(lane, j));
    along(lane, ig, jg);
    return path;
}

void Search::search(const std::vector<int>& group, int most) {
    std::vector<int> left = group;
    const int before = m_steps;
    for (m_lanes = kEighth; m_lanes >= kEvery && !left.empty(); --m_lanes) {
        searchFrom(left, most - (m_steps - before));
        left.erase(std::remove_if(left.begin(), left.end(), [&](int k) { return !m_paths[size_t(k)].empty(); }),
                   left.end());
    }
    m_lanes = kEvery;
}

void Search::searchFrom(const std::vector<int>& group, int most) {
    const int nx = m_grid.columns();
    const int ny = m_grid.rows();
    const int start = m_grid.start(group.front());
    if (most <= 0 || m_steps >= kBudget) {
        // No step to take: the links whose end is their start alone are found.
        for (const int k : group)
            if (m_grid.goal(k) == start) m_paths[size_t(k)] = {start};
        return;
    }
    const Who& who = m_grid.whoOf(group);
    const int net = who.net;
    const Link& first = m_links[size_t(group.front())];
    const double middle = (first.start.x() + first.end.x()) / 2;
    if (++m_arrays.mark == 0) {
        std::fill(m_arrays.ends.begin(), m_arrays.ends.end(), 0);
        std::fill(m_arrays.rows.begin(), m_arrays.rows.end(), 0);
        m_arrays.mark = 1;
    }
    const quint32 mark = m_arrays.mark;
    // Along fewer lanes than every one a line crosses no label line: those that must are left to the search along
    // every lane, which finds the way that crosses fewest.
    const bool crosses = m_lanes == kEvery;
    m_arrays.rows[size_t(start / nx)] = mark;
    for (const int k : group) {
        const int goal = m_grid.goal(k);
        if (goal == start) continue;
        m_arrays.ends[size_t(goal)] = mark;
        m_arrays.rows[size_t(goal / nx)] = mark;
    }
    Reached& reached = m_arrays.reached;
    reached.reset(2 * size_t(nx) * size_t(ny));
    Frontier& queue = m_arrays.queue;
    queue.clear();
    // The end searched for now: the distance left to it and the bends a line running across (or down) at (x, y)
    // needs at least to reach it rightwards.
    QPointF end;
    const double* xs = m_grid.xs().data();
    const double* ys = m_grid.ys().data();
    const quint8* quick = m_grid.quick();
    const quint32* ends = m_arrays.ends.data();
    const quint32* rowMarks = m_arrays.rows.data();
    const char* columns = m_grid.columnsAt(m_lanes).data();
    const char* rows = m_grid.rowsAt(m_lanes).data();
    // Where a line may turn, or stops at an end: the columns of the search's lanes, and the rows of its lanes and
    // ends (the ends lie on those rows: a line along another row meets none).
    const quint64* stopColumns = m_grid.columnBitsAt(m_lanes).data();
    m_stopRows = m_grid.rowBitsAt(m_lanes);
    const auto stopAt = [&](int n) { m_stopRows[size_t(n / nx) >> 6] |= quint64(1) << ((n / nx) & 63); };
    stopAt(start);
    for (const int k : group) stopAt(m_grid.goal(k));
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
        const int state = m_grid.node(i, j) * 2 + (across ? 0 : 1);
        const quint32 how = d < 0 ? 0 : Reached::kCame | (down ? Reached::kDown : 0) | quint32(d);
        if (!reached.improve(state, float(cost), how, from)) return;
        queue.push({float(cost + remaining(i, j, across)), float(cost), state});
    };
    end = first.end;
    reach(start % nx, start / nx, -1, -1, false, 0);
    int expanded = 0;
    for (const int k : group) {
        const Link& link = m_links[size_t(k)];
        const int goal = m_grid.goal(k);
        const int goalColumn = goal % nx;
        const int goalRow = goal / nx;
        if (goal == start) {
            m_paths[size_t(k)] = {start};
            continue;
        }
        // An end closed on the side its line must take fails at once.
        if (goalColumn == 0 || m_grid.edgeClosed(goalColumn - 1, goalRow, true, who) ||
            m_grid.nodeClosed(goalColumn - 1, goalRow, who))
            continue;
        if (end != link.end) {
            end = link.end;
            queue.rekey([&](const Queued& q) {
                if (q.cost > reached.cost(q.state) || reached.closed(q.state)) return -1.0f;
                const int n = q.state / 2;
                return float(q.cost + remaining(n % nx, n / nx, q.state % 2 == 0));
            });
        }
        while (!reached.closed(goal * 2) && !queue.empty() && expanded < most && m_steps < kBudget) {
            const Queued e = queue.pop();
            if (e.cost > reached.cost(e.state) || reached.closed(e.state)) continue;
            reached.close(e.state);
            ++expanded;
            ++m_steps;
            const int n = e.state / 2;
            if (m_arrays.ends[size_t(n)] == mark) continue;  // a line goes no farther than an end
            const bool across = e.state % 2 == 0;
            const int i = n % nx;
            const int j = n / nx;
            // A line goes on or turns, never back the way it came (back past its start, over its own label line).
            const quint32 came = reached.how(e.state);
            const int back = (came & Reached::kCame) ? int(came & 3) ^ 1 : -1;
            for (int d = 0; d < 4; ++d) {
                if ((n == start && d != Right) || d == back) continue;
                const bool horizontal = isHorizontal(d);
                // Lines run along the search's lanes and the rows of their own ends.
                if (horizontal ? !turns(j, mark) : !runsDown(i)) continue;
                double cost = double(e.cost);
                if (n != start) {
                    if (horizontal != across) cost += kBend + kPull * std::abs(xs[i] - middle);
                    else if (m_grid.labelCrossing(n, d) > 0 && !crosses) continue;
                    else cost += m_grid.passing(n, d, net);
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
                        const int to = m_grid.openRun(mi, mj, d, d == Left || d == Up ? 0 : Grid::kNoLimit,
                                                      horizontal ? stopColumns : stopRows);
                        if (horizontal) {
                            cost += std::abs(xs[to] - xs[mi]);
                            mi = to;
                        } else {
                            cost += std::abs(ys[to] - ys[mj]);
                            mj = to;
                        }
                        m = m_grid.node(mi, mj);
                    }
                    // Through open, plain nodes and edges a step costs its length alone.
                    const int ni = mi + di;
                    const int nj = mj + dj;
                    if (ni >= 0 && ni < nx && nj >= 0 && nj < ny) {
                        const int next = m_grid.node(ni, nj);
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
                    if (!m_grid.stepOpen(mi, mj, d, who)) {
                        open = false;
                        break;
                    }
                    double labels = horizontal ? 0 : m_grid.across(mi, mj, d);
                    cost += horizontal ? std::abs(xs[mi + di] - xs[mi]) : std::abs(ys[mj + dj] - ys[mj]);
                    mi += di;
                    mj += dj;
                    m = m_grid.node(mi, mj);
                    const bool stop = m_arrays.ends[size_t(m)] == mark || (horizontal ? runsDown(mi) : turns(mj, mark));
                    if (!stop) {
                        labels += m_grid.labelCrossing(m, d);
                        cost += m_grid.crossing(m, d, net);
                    }
                    if (labels > 0 && !crosses) {
                        open = false;
                        break;
                    }
                    cost += labels;
                    if (stop) break;
                }
                if (!open) continue;
                if (m_arrays.ends[size_t(m)] == mark && d != Right) continue;  // ends are reached rightwards
                reach(mi, mj, d, n, !across, cost);
            }
        }
        if (!reached.closed(goal * 2)) continue;
        std::vector<int> path = pathTo(goal * 2);
        shortcut(path, who);
        m_grid.lay(k, path, true);
        m_paths[size_t(k)] = std::move(path);
    }
    m_table = std::max(m_table, reached.size());
}

void Search::shortcut(std::vector<int>& path, const Who& who) const {
    const int nx = m_grid.columns();
    const int js = path.front() / nx;
    // The lines of other sources the path crosses from node a to node b (where it does not turn).
    const auto crossings = [&](size_t a, size_t b) {
        double out = 0;
        for (size_t t = a; t < b; ++t) {
            const int step = path[t + 1] - path[t];
            const int d = step == 1 ? Right : step == -1 ? Left : step > 0 ? Down : Up;
            if (t + 2 < path.size() && path[t + 2] - path[t + 1] == step)
                out += m_grid.crossing(path[t + 1], d, who.net);
        }
        return out;
    };
    // The columns the start's row crosses, from the start to where the path first turns.
    size_t turn = 1;
    while (turn + 1 < path.size() && path[turn + 1] / nx == js) ++turn;
    for (size_t a = 1; a < turn; ++a) {
        const int column = path[a] % nx;
        // Where the path last comes back across the column, on another row.
        size_t b = path.size() - 1;
        while (b > turn && !(path[b] % nx == column && path[b] / nx != js)) --b;
        if (b <= turn || b + 1 == path.size() || path[b + 1] % nx == column) continue;
        const int jb = path[b] / nx;
        const int d = jb > js ? Down : Up;
        bool open = true;
        double crossed = 0;
        for (int j = js; open && j != jb; j += kStep[d][1]) {
            const int next = m_grid.node(column, j + kStep[d][1]);
            open = m_grid.stepOpen(column, j, d, who) && m_grid.across(column, j, d) == 0;
            if (next == path[b]) continue;
            open = open && m_grid.labelCrossing(next, d) == 0 && m_arrays.ends[size_t(next)] != m_arrays.mark;
            crossed += m_grid.crossing(next, d, who.net);
        }
        if (!open || crossed > crossings(a, b)) continue;
        std::vector<int> way(path.begin(), path.begin() + std::ptrdiff_t(a) + 1);
        for (int j = js + kStep[d][1]; j != jb; j += kStep[d][1]) way.push_back(m_grid.node(column, j));
        way.insert(way.end(), path.begin() + std::ptrdiff_t(b), path.end());
        path = std::move(way);
        return;
    }
}

std::vector<int> Search::pathTo(int state) const {
    const int nx = m_grid.columns();
    std::vector<int> nodes;
    for (int s = state;;) {
        const int n = s / 2;
        const quint32 how = m_arrays.reached.how(s);
        if (!(how & Reached::kCame)) {
            nodes.push_back(n);
            break;
        }
        const int step = kStep[how & 3][0] + kStep[how & 3][1] * nx;
        const int from = m_arrays.reached.from(s);
        for (int m = n; m != from; m -= step) nodes.push_back(m);
        s = from * 2 + ((how & Reached::kDown) ? 1 : 0);
    }
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

}  // namespace linkroutes::grid
