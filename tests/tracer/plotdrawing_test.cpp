// The plot's grid, labels, zero line and curves on a recording surface.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/basictext.h"
#include "tracer/plotdrawing.h"
#include "tracer/tracertest.h"

using namespace tracer;
using tracertest::RecordingSurface;

namespace {

std::vector<RecordingSurface::Line> linesOf(const RecordingSurface& s, qint32 colour) {
    std::vector<RecordingSurface::Line> r;
    for (const auto& l : s.lines)
        if (l.colour == colour) r.push_back(l);
    return r;
}

}  // namespace

TEST(PlotDrawing, DefaultScalesDrawTheSpecifiedGrid) {
    RecordingSurface s;
    drawAxes(s, PlotScales{}, true);
    EXPECT_EQ(s.clears, 1);
    const auto grid = linesOf(s, kGridColour);
    std::vector<double> rows;
    std::vector<double> columns;
    for (const auto& l : grid) {
        EXPECT_EQ(l.width, 1);
        if (l.y1 == l.y2) {
            EXPECT_EQ(l.x1, 0);
            EXPECT_EQ(l.x2, 11450);
            rows.push_back(l.y1);
        } else {
            EXPECT_EQ(l.x1, l.x2);
            EXPECT_EQ(l.y1, 0);
            EXPECT_EQ(l.y2, 6300);
            columns.push_back(l.x1);
        }
    }
    // Malla-V 40 over Rango_V 512: a step of 492 twips from the bottom, 13 lines.
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows.front(), 6300);
    EXPECT_EQ(rows[1], 5808);
    EXPECT_EQ(rows.back(), 396);
    // Malla-T 5 over Rango-T 100: a step of 572 twips from x = 100, 20 lines.
    ASSERT_EQ(columns.size(), 20u);
    EXPECT_EQ(columns.front(), 100);
    EXPECT_EQ(columns[1], 672);
    EXPECT_EQ(columns.back(), 10968);
    // The zero line in black, last.
    ASSERT_FALSE(s.lines.empty());
    const auto& zero = s.lines.back();
    EXPECT_EQ(zero.colour, 0);
    EXPECT_EQ(zero.y1, 3150);
    EXPECT_EQ(zero.y2, 3150);
    EXPECT_EQ(zero.x2, 11450);
    // Labels, clear of every line by a pixel over and under and three beside: times right of their line, under the zero
    // line; values relative to the zero line right of the time origin, under their line (the lowest over it, whole
    // in the picture).
    const double h = s.textHeight(QStringLiteral("0"));
    ASSERT_EQ(s.texts.size(), 33u);
    EXPECT_EQ(s.texts[0].text, QStringLiteral("0"));
    EXPECT_EQ(s.texts[0].x, 100 + 45);
    EXPECT_EQ(s.texts[0].y, 3150 + 15);
    EXPECT_EQ(s.texts[1].text, QStringLiteral("5"));
    EXPECT_EQ(s.texts[1].x, 672 + 45);
    EXPECT_EQ(s.texts[19].text, QStringLiteral("95"));
    EXPECT_EQ(s.texts[20].text, QStringLiteral("-256"));
    EXPECT_EQ(s.texts[20].x, 100 + 45);
    EXPECT_EQ(s.texts[20].y, 6300 - 15 - h);
    EXPECT_EQ(s.texts[21].text, QStringLiteral("-216"));
    EXPECT_EQ(s.texts[21].y, 5808 + 15);
    EXPECT_EQ(s.texts[32].text, QStringLiteral("224"));
}

namespace {

// A rectangle with a margin nearly the gaps: a pixel over and under, three beside.
QRectF withGaps(const QRectF& r) { return r.adjusted(-44.5, -14.5, 44.5, 14.5); }

// Whether a line of the drawing passes nearer a rectangle than the gaps.
bool nearer(const RecordingSurface::Line& l, const QRectF& r) {
    const QRectF near = withGaps(r);
    return qMax(l.x1, l.x2) > near.left() && qMin(l.x1, l.x2) < near.right() && qMax(l.y1, l.y2) > near.top() &&
           qMin(l.y1, l.y2) < near.bottom();
}

}  // namespace

// Over the widths the plot has on the three screens (from the designed 11550 twips down to the least, 7700), the zero
// line anywhere on its bar, value and time grids from the densest drawn (200 twips) to sparse ones, ranges whose
// labels are wide, and time labels shifted by the first visible sample: every label stands whole in the picture, off
// the corner the traced-variable frame covers, clear of every line and every other label (a pixel over and under it,
// three beside it); every value line has its label, and the time labels are those of every k-th time line from the
// origin, every one where they stand side by side.
TEST(PlotDrawing, EveryLabelStandsWholeAndClearOfTheLines) {
    const struct {
        double gridValue, rangeValue;
    } values[] = {{40, 512}, {2, 63}, {100, 3150}, {5000, 65535}, {1, 10}, {130, 4096}};
    const struct {
        double gridTime, rangeTime;
        int first;
        double period = 0.2;
    } times[] = {{5, 100, 1}, {1, 50, 1}, {1, 50, 4001}, {0.2, 10, 2000}, {10, 100, 1}, {9, 200, 4095, 1.5}};
    int drawn = 0;
    QStringList faults;
    for (const double width : {11550.0, 9600.0, 7700.0}) {
        for (int zero = 0; zero <= 6300; zero += 150) {
            for (const auto& v : values) {
                for (const auto& t : times) {
                    RecordingSurface s;
                    s.setGeometry(0, 0, width, 6375);
                    PlotScales scales;
                    scales.width = width;
                    scales.zero = zero;
                    scales.gridValue = v.gridValue;
                    scales.rangeValue = v.rangeValue;
                    scales.gridTime = t.gridTime;
                    scales.rangeTime = t.rangeTime;
                    scales.first = t.first;
                    scales.period = t.period;
                    scales.covered = QRectF(width - 2100, 0, 2100, 255);
                    drawAxes(s, scales, true);
                    const std::vector<PlotLabel> labels = axisLabels(s, scales);
                    const QString at = QStringLiteral("width %1 zero %2 GV %3 RV %4 GT %5 RT %6 first %7: ")
                                           .arg(width)
                                           .arg(zero)
                                           .arg(v.gridValue)
                                           .arg(v.rangeValue)
                                           .arg(t.gridTime)
                                           .arg(t.rangeTime)
                                           .arg(t.first);
                    // The labels the grid lines have: the time labels (first) of every k-th time line from the
                    // origin, k = 1 where they stand side by side (the last one may be left out where the picture
                    // ends), then every value line's label.
                    const double m = 6300;
                    const double b = std::nearbyint(v.gridValue * m / v.rangeValue);
                    QStringList rows;
                    for (double d = 0; b >= 200 && d <= m; d += b)
                        rows << txt::NumText(std::nearbyint(d * v.rangeValue / m) -
                                             std::nearbyint((m - zero) * v.rangeValue / m));
                    const double a = width - 100;
                    const double e = std::nearbyint(t.gridTime * a / t.rangeTime);
                    QStringList columns;
                    double widest = 0;
                    for (double x = 100; e >= 200 && x <= a; x += e) {
                        columns << txt::NumText(std::nearbyint((x - 100) * t.rangeTime / a) +
                                                std::nearbyint((t.first - 1) * scales.period));
                        widest = qMax(widest, s.textWidth(columns.last()));
                    }
                    QStringList texts;
                    for (const PlotLabel& l : labels) texts << l.text;
                    const qsizetype times = texts.size() - rows.size();
                    if (times < 0 || texts.mid(times) != rows)
                        faults << at + QStringLiteral("value labels ") + texts.join(' ');
                    const qsizetype k =
                        times > 1 ? qsizetype(std::nearbyint((labels[1].rect.left() - labels[0].rect.left()) / e)) : 1;
                    QStringList strided;
                    for (qsizetype j = 0; k > 0 && j < columns.size(); j += k) strided << columns.at(j);
                    if (k < 1 || (widest + kLabelSideGap <= e && k != 1) ||
                        (texts.mid(0, times) != strided && texts.mid(0, times) != strided.mid(0, strided.size() - 1)))
                        faults << at + QStringLiteral("time labels ") + texts.mid(0, times).join(' ');
                    if (s.texts.size() != labels.size()) faults << at + QStringLiteral("printed otherwise");
                    for (size_t i = 0; i < labels.size() && i < s.texts.size(); ++i) {
                        const QRectF& r = labels[i].rect;
                        if (s.texts[i].text != labels[i].text || s.texts[i].x != r.left() || s.texts[i].y != r.top() ||
                            r.width() != s.textWidth(labels[i].text) || r.height() != s.textHeight(labels[i].text))
                            faults << at + labels[i].text + QStringLiteral(" printed elsewhere");
                        if (!QRectF(0, 0, width, 6375).contains(r) || r.intersects(scales.covered))
                            faults << at + labels[i].text + QStringLiteral(" not whole in sight");
                        for (const auto& l : s.lines)
                            if (nearer(l, r))
                                faults << at + labels[i].text +
                                              QStringLiteral(" on the line %1,%2 %3,%4")
                                                  .arg(l.x1)
                                                  .arg(l.y1)
                                                  .arg(l.x2)
                                                  .arg(l.y2);
                        for (size_t j = i + 1; j < labels.size(); ++j)
                            if (labels[j].rect.intersects(withGaps(r)))
                                faults << at + labels[i].text + QStringLiteral(" on ") + labels[j].text;
                    }
                    ++drawn;
                }
            }
        }
    }
    EXPECT_EQ(faults.size(), 0) << faults.mid(0, 20).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(drawn, 3 * 43 * 6 * 6);
}

TEST(PlotDrawing, GridStepsBelowTwoHundredTwipsDrawNoLines) {
    RecordingSurface s;
    PlotScales scales;
    scales.gridValue = 1;  // 12 twips
    scales.gridTime = 1;   // 114 twips
    drawAxes(s, scales, true);
    EXPECT_TRUE(linesOf(s, kGridColour).empty());
    EXPECT_TRUE(s.texts.empty());
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_EQ(s.lines[0].colour, 0);
}

TEST(PlotDrawing, TimeLabelsCountFromTheFirstVisibleSample) {
    RecordingSurface s;
    PlotScales scales;
    scales.first = 101;  // 100 samples of 0.2 s: 20 s
    drawAxes(s, scales, false);
    EXPECT_EQ(s.clears, 0);
    EXPECT_EQ(s.texts[0].text, QStringLiteral("20"));
    EXPECT_EQ(s.texts[1].text, QStringLiteral("25"));
}

TEST(PlotDrawing, CurvesJoinEachSampleToTheOneBefore) {
    std::vector<std::vector<qint32>> samples(4, std::vector<qint32>(4096, 0));
    for (int i = 0; i < 10; ++i) samples[0][size_t(i)] = 10 * i;
    CurveData d;
    d.samples = &samples;
    d.count = 10;
    d.activeChannels = 1;
    d.formats = {2, 0, 0, 0};
    d.colours = {0xFF, 0, 0, 0};
    RecordingSurface s;
    const PlotScales scales;
    drawCurves(s, scales, d);
    // p = 11450 x 0.2 / 100 = 22.9 twips a sample; k = 6375 / 512.
    ASSERT_EQ(s.lines.size(), 9u);
    const double k = 6375.0 / 512;
    EXPECT_EQ(s.lines[0].x1, 77);  // 100 - 22.9, to the nearest twip
    EXPECT_EQ(s.lines[0].x2, 100);
    EXPECT_DOUBLE_EQ(s.lines[0].y1, 3150 - k * 0);
    EXPECT_DOUBLE_EQ(s.lines[0].y2, 3150 - k * 10);
    EXPECT_EQ(s.lines[0].width, 2);
    EXPECT_EQ(s.lines[0].colour, 0xFF);
    EXPECT_EQ(s.lines[8].x2, 283);  // 8 x 22.9 + 100 = 283.2
    // Samples still missing are not drawn; with all of them missing nothing is.
    s.lines.clear();
    d.missing = 4;
    drawCurves(s, scales, d);
    EXPECT_EQ(s.lines.size(), 5u);
    s.lines.clear();
    d.missing = 10;
    drawCurves(s, scales, d);
    EXPECT_TRUE(s.lines.empty());
    // No channel on: nothing drawn.
    d.missing = 0;
    d.activeChannels = 0;
    drawCurves(s, scales, d);
    EXPECT_TRUE(s.lines.empty());
}
