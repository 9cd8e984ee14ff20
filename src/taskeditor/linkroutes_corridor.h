#pragma once
// A way built to keep the rule: a search for the line of one link within a corridor, over lines at the edges of the
// areas the line keeps off, at the link's ends, midway between those and, in wide gaps, every lane between. Any
// orthogonal line that keeps off the areas within the corridor can be moved onto the lines at the areas' edges and the
// ends (it keeps within the stretches of free room between the edges), so where a way exists the search finds one, and
// where none does a flood from either end that runs out of room tells so. Only the router includes it.
#include <QPointF>
#include <QRectF>

#include <utility>
#include <vector>

#include "taskeditor/linkroutes.h"
#include "taskeditor/linkroutes_parts.h"
#include "taskeditor/linkroutes_rule.h"

namespace linkroutes::grid {

class Corridor {
public:
    // A short line of link with few bends, apart from the lines of other sources than net laid where there is room,
    // that leaves its start and reaches its end rightwards within bounds and meets none of the rule's areas of the
    // kinds given but the link's own, found within most steps (less those it takes: each area, line and stretch looked
    // at and each state expanded). Empty when there is none, when the corridor holds more than kMostNodes crossings of
    // its lines or when the steps run out.
    Route find(const Link& link, int net, const Rule& rule, unsigned kinds, const QRectF& bounds, const Laid& laid,
               int& most);

private:
    // Per line of one axis, stretches along it, each line's in order: where a line may not run, or where it would run
    // along another source's line.
    struct Stretches {
        std::vector<int> first;  // per line, where its stretches start; then their number
        std::vector<std::pair<double, double>> at;
        void build(std::vector<std::pair<int, std::pair<double, double>>>& pending, size_t lines);
        // Whether the open stretch from a to b of line i meets one; how far it runs along them.
        bool meets(size_t i, double a, double b) const;
        double along(size_t i, double a, double b) const;
    };
    void axis(std::vector<double>& lines, double from, double to, double s, double e, bool across, const Laid& laid,
              int net);
    void close(const std::vector<double>& lines, bool rows);
    void near(const Laid& laid, int net, const std::vector<double>& lines, bool rows);
    bool open(int n, int d) const;
    // Whether a flood from node n over open edges runs out of room within most nodes without reaching node to.
    bool shut(int n, int to, int most);

    struct Area {
        QRectF rect;
        bool along;  // a band along a label line: only lines along it break it
    };
    std::vector<Area> m_areas;
    std::vector<double> m_x;
    std::vector<double> m_y;
    int m_nx = 0;
    int m_ny = 0;
    std::vector<double> m_edges;
    std::vector<std::pair<int, std::pair<double, double>>> m_pending;
    Stretches m_closedRows;  // what lines along each row may not pass
    Stretches m_closedColumns;
    Stretches m_nearRows;  // where lines along each row run along another source's line
    Stretches m_nearColumns;
    // A search's states, two a crossing (reached along a row or along a column): cost, way in, mark.
    std::vector<float> m_cost;
    std::vector<int> m_from;
    std::vector<quint32> m_mark;
    quint32 m_stamp = 0;
    std::vector<int> m_flood;
    Frontier m_queue;
};

}  // namespace linkroutes::grid
