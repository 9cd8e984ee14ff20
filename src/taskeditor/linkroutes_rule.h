#pragma once
// The rule a connection line keeps: it passes no end of a label line but those beside its own ends nearer than
// kEndClearance across the label's row or kNear along it (it would read as wired to that label). The ends of the label
// lines, and the spans of a row or a column a line reaches from a point without passing one. Only the router includes
// it.
#include <QLineF>
#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <vector>

#include "taskeditor/linkroutes.h"
#include "taskeditor/linkroutes_grid.h"

namespace linkroutes::grid {

// The ends of the label lines, sorted by row, and by the row and the column they lie on, and the label lines sorted
// by row: what lines keep off (a line passing an end nearer than kEndClearance across its row, or kNear along it,
// reads as wired to its label).
struct LabelEnds {
    std::vector<QPointF> byRow;  // by row, then column
    std::vector<QLineF> lines;   // left to right, by row

    LabelEnds() = default;
    // The label lines come as the view lays them out, mostly in order, left ends and right ends apart: sorted by
    // merging the runs already in order.
    explicit LabelEnds(const std::vector<QLineF>& labels) {
        for (const QLineF& label : labels) {
            if (!finite(label.p1()) || !finite(label.p2())) continue;
            lines.push_back(label.x1() <= label.x2() ? label : QLineF(label.p2(), label.p1()));
        }
        byRow.reserve(2 * lines.size());
        for (const QLineF& line : lines) byRow.push_back(line.p1());
        for (const QLineF& line : lines) byRow.push_back(line.p2());
        std::vector<QPointF> byColumn = byRow;
        sortByRuns(byRow, [](const QPointF& a, const QPointF& b) { return rowFirst(a, b); });
        byRow.erase(std::unique(byRow.begin(), byRow.end()), byRow.end());
        sortByRuns(byColumn, [](const QPointF& a, const QPointF& b) { return columnFirst(a, b); });
        byColumn.erase(std::unique(byColumn.begin(), byColumn.end()), byColumn.end());
        sortByRuns(lines, [](const QLineF& a, const QLineF& b) { return a.y1() < b.y1(); });
        m_rows = EndLines(byRow, false);
        m_columns = EndLines(byColumn, true);
    }
    static QRectF zone(const QPointF& end) {
        return {end.x() - kEndClearance, end.y() - kNear, 2 * kEndClearance, 2 * kNear};
    }
    // Calls f with the index (in byRow) of every end whose zone holds p.
    template <class F>
    void beside(const QPointF& p, F f) const {
        auto e = std::lower_bound(byRow.begin(), byRow.end(), QPointF(-kFar - 1, p.y() - kNear), rowFirst);
        for (; e != byRow.end() && e->y() <= p.y() + kNear; ++e)
            if (zone(*e).contains(p)) f(size_t(e - byRow.begin()));
    }
    // The span of rows a vertical line at x reaches from row y, and of columns a line along row y reaches from x,
    // without passing the end of a label line not the link's own (one beside either of its ends) nor, along a row,
    // running along a label line.
    Span down(double x, double y, const Link& link) const {
        Span span;
        keepOffEnds<true>(span, x, y, link);
        return span;
    }
    Span across(double x, double y, const Link& link) const {
        Span span;
        keepOffEnds<false>(span, y, x, link);
        auto l = std::upper_bound(lines.begin(), lines.end(), y - kNear,
                                  [](double v, const QLineF& line) { return v < line.y1(); });
        for (; l != lines.end() && l->y1() < y + kNear; ++l) span.keepOff(x, l->x1(), l->x2());
        return span;
    }

private:
    // The ends on each line (column or row) they lie on: the lines in order, where each line's ends start, and how
    // far along it each end lies, in order.
    struct EndLines {
        std::vector<double> at;
        std::vector<int> first;  // then the number of ends
        std::vector<double> along;
        EndLines() = default;
        EndLines(const std::vector<QPointF>& ends, bool down) {
            along.reserve(ends.size());
            for (size_t e = 0; e < ends.size(); ++e) {
                const double on = down ? ends[e].x() : ends[e].y();
                if (at.empty() || at.back() != on) {
                    at.push_back(on);
                    first.push_back(static_cast<int>(e));
                }
                along.push_back(down ? ends[e].y() : ends[e].x());
            }
            first.push_back(static_cast<int>(ends.size()));
        }
    };

    // Narrows the span a line along a column (down) or a row `on` reaches from `at` by the ends of label lines not
    // the link's own nearer than kEndClearance across a column or kNear across a row, each reaching kNear along a
    // column or kEndClearance along a row: the nearest each way on each line of ends.
    template <bool down>
    void keepOffEnds(Span& span, double on, double at, const Link& link) const {
        const EndLines& ends = down ? m_columns : m_rows;
        const double reach = down ? kEndClearance : kNear;
        const double beyond = down ? kNear : kEndClearance;
        const auto foreign = [&](double line, double at) {
            const QRectF z = zone(down ? QPointF(line, at) : QPointF(at, line));
            return !z.contains(link.start) && !z.contains(link.end);
        };
        const double* along = ends.along.data();
        for (auto l = std::upper_bound(ends.at.begin(), ends.at.end(), on - reach);
             l != ends.at.end() && *l < on + reach; ++l) {
            const size_t i = size_t(l - ends.at.begin());
            const double* begin = along + ends.first[i];
            const double* end = along + ends.first[i + 1];
            // The first end whose stretch reaches past at from after it, and the last from before it.
            for (const double* f = std::upper_bound(begin, end, at - beyond); f != end; ++f)
                if (foreign(*l, *f)) {
                    span.keepOff(at, *f - beyond, *f + beyond);
                    break;
                }
            for (const double* f = std::lower_bound(begin, end, at + beyond); f != begin;)
                if (foreign(*l, *--f)) {
                    span.keepOff(at, *f - beyond, *f + beyond);
                    break;
                }
        }
    }
    static bool rowFirst(const QPointF& a, const QPointF& b) {
        return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x());
    }
    static bool columnFirst(const QPointF& a, const QPointF& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    }
    EndLines m_rows;
    EndLines m_columns;
};

}  // namespace linkroutes::grid
