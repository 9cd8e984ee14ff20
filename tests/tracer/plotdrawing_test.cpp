// The plot's grid, labels, zero line and curves on a recording surface.
#include <gtest/gtest.h>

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
    // Labels: values relative to the zero line at x = 25, times along the zero line.
    ASSERT_EQ(s.texts.size(), 33u);
    EXPECT_EQ(s.texts[0].text, QStringLiteral("-256"));
    EXPECT_EQ(s.texts[0].x, 25);
    EXPECT_EQ(s.texts[0].y, 6300);
    EXPECT_EQ(s.texts[13].text, QStringLiteral("0"));
    EXPECT_EQ(s.texts[13].y, 3150);
    EXPECT_EQ(s.texts[14].text, QStringLiteral("5"));
    EXPECT_EQ(s.texts[14].x, 672);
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
    EXPECT_EQ(s.texts[13].text, QStringLiteral("20"));
    EXPECT_EQ(s.texts[14].text, QStringLiteral("25"));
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
