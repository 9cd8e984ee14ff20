#pragma once
// The lattice of a routing's ways that keep the rule: its lines are the edges of the areas the rule keeps lines off,
// the ends of the links and the edges of the view, with lanes between them where there is room. Any orthogonal line
// that keeps off the areas can be moved onto the edges and the ends (it keeps within the stretches of free room between
// them), so a way found on the lattice is there wherever one exists. Per level of the rule (what a line keeps off: all
// the rule keeps lines off, or else the ends of label lines, the rows ahead of them and connection points, or else the
// ends and the rows ahead, or else the ends), which steps between neighbouring nodes meet an area, in rows of bits by
// row and by column, where a run along a line stops, and which nodes a line can join without meeting one (the regions
// of the level). Built once a routing, each level when first asked for. Only the router includes it.
#include <QPointF>
#include <QRectF>

#include <vector>

#include "routing/parts.h"
#include "routing/router.h"
#include "routing/rule.h"

namespace linkroutes::grid {

class Lattice {
public:
    // The levels of the rule: what a line keeps off at each.
    static constexpr int kLevels = 4;
    static constexpr unsigned kKindsAt[kLevels] = {kKept, kEnd | kRowAhead | kPoint, kEnd | kRowAhead, kEnd};

    // Over the rule's areas, the links' ends and the area (the view; empty: anywhere), with kMargin about them; the
    // edges of the inner area, where one is given, are lines of it.
    Lattice(const Rule& rule, const std::vector<Link>& links, const QRectF& area, const QRectF& inner = QRectF());

    int columns() const { return m_nx; }
    int rows() const { return m_ny; }
    double x(int i) const { return m_xs[size_t(i)]; }
    double y(int j) const { return m_ys[size_t(j)]; }
    // The line at v, or -1 when there is none.
    int column(double x) const { return lineAt(m_xs, x); }
    int row(double y) const { return lineAt(m_ys, y); }
    // The first line at or after v (columns() or rows() when there is none).
    int columnFrom(double x) const;
    int rowFrom(double y) const;
    // Whether a column is a lane (not an edge of an area nor an end's).
    bool laneColumn(int i) const { return bit(m_laneColumns.data(), i); }

    // Whether the step from node (i, j) rightwards (across) or downwards meets an area of the level's kinds.
    bool blocked(int level, int i, int j, bool across) const { return meeting(level, i, j, across) != 0; }
    // How many of them it meets (at most 255).
    int meeting(int level, int i, int j, bool across) const {
        if (!m_levels[level].built) build(level);
        return m_counts[level][across ? 0 : 1][size_t(j) * size_t(m_nx) + size_t(i)];
    }
    // Whether the steps along row `line` (across) or column `line` from node a to node b meet none.
    bool clear(int level, bool across, int line, int a, int b) const;
    // The farthest node from node `from` along row (across) or column `line`, towards `to`, that the steps between
    // them meeting none reach.
    int reach(int level, bool across, int line, int from, int to) const;
    // The rows from r0 to r1 along which the steps from column a to column b meet none, a bit a row (rows() bits; the
    // words of rows beyond r0 and r1 may hold any).
    void clearRows(int level, int a, int b, int r0, int r1, std::vector<quint64>& rows) const;
    // Of the rows marked in rows from r0 to r1, the nearest to `near` (after skip rows nearer), -1 when there is none.
    static int nearestRow(const std::vector<quint64>& rows, int r0, int r1, int near, int skip);
    // Whether the step from node (i, j) rightwards (across) or downwards runs under a block, or beside its frame.
    bool underBlock(int i, int j, bool across) const {
        return across ? bit(m_blockAcross.data() + wordAtRow(j), i) : bit(m_blockDown.data() + wordAtColumn(i), j);
    }
    // Whether a step along row (across) or column `line` from node a to node b runs under a block.
    bool underBlocks(bool across, int line, int a, int b) const;
    // The rows from r0 to r1 none of whose steps from column a to column b runs under a block, a bit a row.
    void openRows(int a, int b, int r0, int r1, std::vector<quint64>& rows) const;
    // From node (i, j), the farthest node in direction d, no farther than limit (a column or row), that a run reaches
    // through steps that meet none of the level's areas without passing a node where it stops: where what meets the
    // steps beside the run changes, where it passes under a block's edge, and at every fourth lane.
    int run(int level, int i, int j, int d, int limit) const;
    // The region of the level node (i, j) lies in: nodes a line joins without meeting the level's areas within the
    // room lie in one; -1 for a node beyond the room.
    int region(int level, int i, int j) const;
    // The room: the nodes within the area, kNear off its edges (those of a link with an end beyond them have more).
    int roomLeft() const { return m_room[0]; }
    int roomRight() const { return m_room[1]; }
    int roomTop() const { return m_room[2]; }
    int roomBottom() const { return m_room[3]; }

private:
    struct Level {
        bool built = false;
        std::vector<quint64> across;          // by row: the steps across that meet the level's areas
        std::vector<quint64> acrossByColumn;  // the same by column
        std::vector<quint64> acrossByGroup;   // ... by kGroup columns at once, the steps of any
        std::vector<quint64> down;            // by column: the steps down that meet them
        std::vector<quint64> downByRow;
        std::vector<quint64> stopsAcross;  // by row, where runs along it stop
        std::vector<quint64> stopsDown;    // by column
        // The regions: per row, its runs of nodes joined by steps across (where each starts), and per run its region.
        std::vector<int> firstRun;  // per row, its first run; then the number of runs
        std::vector<int> runStart;  // per run, its first column
        std::vector<int> regionOf;
        bool regions = false;  // whether the regions are worked out
    };
    static bool bit(const quint64* words, int at) { return (words[at >> 6] >> (at & 63)) & 1; }
    static int lineAt(const std::vector<double>& lines, double v);
    size_t wordAtRow(int j) const { return size_t(j) * size_t(m_wordsX); }
    size_t wordAtColumn(int i) const { return size_t(i) * size_t(m_wordsY); }
    const Level& at(int level) const;
    void build(int level) const;
    void regions(Level& l) const;

    std::vector<double> m_xs;
    std::vector<double> m_ys;
    int m_room[4] = {0, 0, 0, 0};
    int m_nx = 0;
    int m_ny = 0;
    int m_wordsX = 0;  // words of a row of bits a column
    int m_wordsY = 0;  // words of a column of bits a row
    std::vector<quint64> m_laneColumns;
    std::vector<quint64> m_stopColumns;  // every fourth lane
    std::vector<quint64> m_stopRows;
    // Per level, per step across and down from each node (row by row), how many of the level's areas it meets.
    mutable std::vector<quint8> m_counts[kLevels][2];
    // The areas but blocks, their rects about them as they keep lines off.
    struct Kept {
        QRectF rect;
        unsigned kind;
    };
    std::vector<Kept> m_kept;
    // The lattice's lines about a rect: the first column and row at or after its edges (right and bottom at most the
    // last), and the first strictly inside it.
    struct Cells {
        int left;
        int right;
        int top;
        int bottom;
        int insideLeft;
        int insideTop;
    };
    Cells cells(const QRectF& r) const;
    // The rows from r0 to r1 along which no step from column a to column b is marked in byColumn (by column, a bit a
    // row; byGroup the same by kGroup columns at once), a bit a row.
    static constexpr int kGroup = 16;
    std::vector<quint64> grouped(const std::vector<quint64>& byColumn) const;
    void rowsOff(const std::vector<quint64>& byColumn, const std::vector<quint64>& byGroup, int a, int b, int r0,
                 int r1, std::vector<quint64>& rows) const;
    std::vector<quint64> m_blockAcross;  // by row: steps under a block
    std::vector<quint64> m_blockDown;    // by column
    std::vector<quint64> m_blockDownByRow;
    std::vector<quint64> m_blockAcrossByColumn;
    std::vector<quint64> m_blockAcrossByGroup;
    mutable Level m_levels[kLevels];
};

}  // namespace linkroutes::grid
