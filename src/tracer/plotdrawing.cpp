#include "tracer/plotdrawing.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/basictext.h"
#include "taskeditor/surface.h"

using namespace txt;

namespace tracer {

namespace {

double N(double v) { return double(RoundEven(v)); }

// An axis-parallel line of the grid.
struct GridLine {
    double x1, y1, x2, y2;
    qint32 colour;
};

// The grid's lines in drawing order (value lines, time lines, the zero line), with the value of each value line and
// the time of each time line.
struct Grid {
    std::vector<GridLine> lines;
    std::vector<std::pair<double, QString>> rows;     // y of a value line, its label
    std::vector<std::pair<double, QString>> columns;  // x of a time line, its label
};

Grid gridOf(const PlotScales& s) {
    Grid g;
    const double a = s.right();
    const double m = s.scrollMax;
    const double step = N(s.gridValue * m / s.rangeValue);
    if (step >= 200) {
        const double zeroLabel = N((m - s.zero) * s.rangeValue / m);
        for (double d = 0; d <= m; d += step) {
            g.lines.push_back({0, m - d, a, m - d, kGridColour});
            g.rows.emplace_back(m - d, NumText(N(d * s.rangeValue / m) - zeroLabel));
        }
    }
    const double timeStep = N(s.gridTime * a / s.rangeTime);
    if (timeStep >= 200) {
        const double offset = N((s.first - s.firstMin) * s.period);
        for (double x = 100; x <= a; x += timeStep) {
            g.lines.push_back({x, 0, x, m, kGridColour});
            g.columns.emplace_back(x, NumText(N((x - 100) * s.rangeTime / a) + offset));
        }
    }
    g.lines.push_back({0, double(s.zero), a, double(s.zero), 0});
    return g;
}

// Whether a line passes within the gap of a rectangle.
bool passes(const GridLine& l, const QRectF& r) {
    const QRectF near = r.adjusted(-kLabelSideGap, -kLabelGap, kLabelSideGap, kLabelGap);
    if (l.y1 == l.y2)
        return l.y1 > near.top() && l.y1 < near.bottom() && qMin(l.x1, l.x2) < near.right() &&
               qMax(l.x1, l.x2) > near.left();
    return l.x1 > near.left() && l.x1 < near.right() && qMin(l.y1, l.y2) < near.bottom() &&
           qMax(l.y1, l.y2) > near.top();
}

// Whether two labels come nearer each other than the gap.
bool meet(const QRectF& a, const QRectF& b) {
    return a.adjusted(-kLabelSideGap, -kLabelGap, kLabelSideGap, kLabelGap).intersects(b);
}

// The time labels in one row from its top: those of every k-th time line from the time origin, k the least that
// puts them side by side, each right of its line (the last one left of it where the picture ends first). Empty
// when none fits.
std::vector<PlotLabel> timeRow(const Surface& surface, const PlotScales& s, const Grid& g, double top) {
    const double h = surface.textHeight(QStringLiteral("0"));
    for (size_t k = 1; k <= g.columns.size(); ++k) {
        std::vector<PlotLabel> row;
        bool apart = true;
        for (size_t j = 0; j < g.columns.size() && apart; j += k) {
            const auto& [x, text] = g.columns[j];
            const double w = surface.textWidth(text);
            QRectF r(x + kLabelSideGap, top, w, h);
            if (r.right() > s.width) r.moveLeft(x - kLabelSideGap - w);
            if (r.left() < 0) return {};
            if (!row.empty() && meet(row.back().rect, r)) {
                // Left of its line where the picture ends, a label may meet the one before: from there on the labels
                // are left out.
                apart = r.right() <= x;
                break;
            }
            row.push_back({text, r});
        }
        if (apart) return row;
    }
    return {};
}

std::vector<PlotLabel> placeLabels(const Surface& surface, const PlotScales& s, const Grid& g) {
    const QRectF picture(0, 0, s.width, s.height);
    const double h = surface.textHeight(QStringLiteral("0"));
    const double v = s.zero;
    // Where a value line's label stands: under the line or over it.
    const auto below = [&](double y) { return y + kLabelGap; };
    const auto above = [&](double y) { return y - kLabelGap - h; };
    // Whether labels with these tops come nearer each other than the gap, wherever they stand along the lines.
    const auto sameBand = [&](double a, double b) { return std::abs(a - b) < h + kLabelGap; };
    const auto inPicture = [&](double top) { return top >= 0 && top + h <= s.height; };
    // Whether a horizontal line passes through a band of labels.
    const auto through = [&](double top, double y) { return y > top - kLabelGap && y < top + h + kLabelGap; };

    // The time labels stand in one row: the nearest to the zero line (under it before over it) that no value line
    // and not the zero line pass, off the covered part, and that leaves every value line a place for its label.
    std::vector<double> tops{below(v), above(v)};
    for (const auto& [y, text] : g.rows) tops.insert(tops.end(), {below(y), above(y)});
    std::stable_sort(tops.begin(), tops.end(),
                     [&](double a, double b) { return std::abs(a + h / 2 - v) < std::abs(b + h / 2 - v); });
    std::vector<PlotLabel> placed;
    for (const double top : tops) {
        if (g.columns.empty() || !inPicture(top) || through(top, v)) continue;
        if (std::any_of(g.rows.cbegin(), g.rows.cend(), [&](const auto& row) { return through(top, row.first); }))
            continue;
        const auto homeless = [&](const auto& row) {
            const double y = row.first;
            const auto free = [&](double t) { return inPicture(t) && !sameBand(t, top); };
            return !free(below(y)) && !free(above(y));
        };
        if (std::any_of(g.rows.cbegin(), g.rows.cend(), homeless)) continue;
        std::vector<PlotLabel> row = timeRow(surface, s, g, top);
        if (row.empty() ||
            std::any_of(row.cbegin(), row.cend(), [&](const PlotLabel& p) { return p.rect.intersects(s.covered); }))
            continue;
        placed = std::move(row);
        break;
    }
    const size_t timeLabels = placed.size();

    // A value label stands under its line, else over it, off the time labels' row and preferably off the zero
    // line; it stands right of the time origin, or right of the labels in its way.
    for (const auto& [y, text] : g.rows) {
        const double w = surface.textWidth(text);
        std::optional<QRectF> first;
        for (const double top : {below(y), above(y)}) {
            if (!inPicture(top) || (timeLabels > 0 && sameBand(top, placed.front().rect.top()))) continue;
            QRectF r(100 + kLabelSideGap, top, w, h);
            for (;;) {
                const auto other =
                    std::find_if(placed.cbegin(), placed.cend(), [&](const PlotLabel& p) { return meet(p.rect, r); });
                const auto covered = r.intersects(s.covered);
                if (other == placed.cend() && !covered) break;
                r.moveLeft((other != placed.cend() ? other->rect.right() : s.covered.right()) + kLabelSideGap);
            }
            if (!picture.contains(r)) continue;
            if (!first) first = r;
            if (!through(top, v)) {
                first = r;
                break;
            }
        }
        if (first) placed.push_back({text, *first});
    }
    return placed;
}

// The line in the pieces that pass no label.
void drawAround(Surface& surface, const GridLine& l, const std::vector<PlotLabel>& labels) {
    const bool across = l.y1 == l.y2;
    std::vector<std::pair<double, double>> gaps;
    for (const PlotLabel& p : labels) {
        if (!passes(l, p.rect)) continue;
        gaps.emplace_back(across ? p.rect.left() - kLabelSideGap : p.rect.top() - kLabelGap,
                          across ? p.rect.right() + kLabelSideGap : p.rect.bottom() + kLabelGap);
    }
    std::sort(gaps.begin(), gaps.end());
    double from = across ? l.x1 : l.y1;
    const double to = across ? l.x2 : l.y2;
    const auto piece = [&](double a, double b) {
        if (b <= a) return;
        if (across) surface.line(a, l.y1, b, l.y2, l.colour);
        else surface.line(l.x1, a, l.x2, b, l.colour);
    };
    for (const auto& [start, end] : gaps) {
        piece(from, qMin(start, to));
        from = qMax(from, end);
    }
    piece(from, to);
}

}  // namespace

double PlotScales::right() const { return N(width - 100); }

std::vector<PlotLabel> axisLabels(const Surface& surface, const PlotScales& scales) {
    return placeLabels(surface, scales, gridOf(scales));
}

void drawAxes(Surface& surface, const PlotScales& s, bool clear) {
    surface.setLineWidth(1);
    if (clear) surface.clear();
    const Grid grid = gridOf(s);
    const std::vector<PlotLabel> labels = placeLabels(surface, s, grid);
    for (const GridLine& l : grid.lines) drawAround(surface, l, labels);
    for (const PlotLabel& p : labels) {
        surface.currentX = p.rect.left();
        surface.currentY = p.rect.top();
        surface.print(p.text);
    }
}

void drawCurves(Surface& surface, const PlotScales& s, const CurveData& d) {
    const double a = s.right();
    surface.setLineWidth(2);
    const double k = s.height / s.rangeValue;
    const double p = a * s.period / s.rangeTime;
    if (!d.samples || s.first > d.count - 1 || d.count - d.missing < 1 || d.activeChannels < 1) return;
    const int last = d.count - 1 - d.missing;
    for (int i = s.first; i <= last; ++i) {
        const double x1 = N((i - 1 - s.first) * p + 100);
        if (x1 > s.width) break;
        const double x2 = N((i - s.first) * p + 100);
        for (size_t j = 0; j < d.formats.size() && j < d.samples->size(); ++j) {
            if (d.formats[j] <= 0) continue;
            const std::vector<qint32>& c = (*d.samples)[j];
            if (i < 1 || size_t(i) >= c.size()) continue;
            surface.line(x1, s.zero - k * c[size_t(i - 1)], x2, s.zero - k * c[size_t(i)], d.colours[j]);
        }
    }
}

}  // namespace tracer
