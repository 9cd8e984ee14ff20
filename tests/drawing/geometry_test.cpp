// Turns, angles, aspects, palette cells and the grid snap.
#include <cmath>

#include "drawingtest.h"

namespace {

using namespace Modulegral;

// With base 1000, offsets 200 and 50 and scale 2, turn 0 gives (1000+400, 1000+100). Turn 1 swaps
// the offsets and negates the one on x: (1000-100, 1000+400). "ABS" keeps the swap but drops the
// minus signs, so turn 3 gives (1100, 1400) instead of (1100, 600).
TEST(DrawingGeometry, QuarterTurnsTurnOffsetsClockwiseAndScaleThem) {
    struct Row {
        int r;
        const char* mode;
        float x;
        float y;
    } rows[] =
        {
            {0, "", 1400, 1100},    {1, "", 900, 1400},     {2, "", 600, 900},
            {3, "", 1100, 600},     {1, "ABS", 1100, 1400}, {3, "ABS", 1100, 1400},
            {2, "ABS", 1400, 1100}, {4, "", 1400, 1400},  // no table entry: sign + and component dx for both
        };
    for (const Row& r : rows) {
        const QString mode = QLatin1String(r.mode);
        EXPECT_FLOAT_EQ(Girax(r.r, QStringLiteral("1000"), QStringLiteral("200"), QStringLiteral("50"), 2, mode), r.x)
            << r.r << r.mode;
        EXPECT_FLOAT_EQ(Giray(r.r, QStringLiteral("1000"), QStringLiteral("200"), QStringLiteral("50"), 2, mode), r.y)
            << r.r << r.mode;
    }
    // Empty texts read 0; a base in hex reads as a number.
    EXPECT_FLOAT_EQ(Girax(0, QString(), QString(), QStringLiteral("7"), 1), 0);
    EXPECT_FLOAT_EQ(Giray(0, QStringLiteral("&H10"), QString(), QString(), 1), 16);
}

TEST(DrawingGeometry, AnglesTurnCounterClockwiseAndStayBelowOneTurn) {
    const double degree = 3.14159265359 / 180;
    // One quarter turn adds 90 degrees: 300 + 90 = 390, which wraps to 30.
    EXPECT_FLOAT_EQ(Anguloradianes(1, QStringLiteral("300")), static_cast<float>(30 * degree));
    // A negative angle keeps its sign and is not wrapped to 270.
    EXPECT_FLOAT_EQ(Anguloradianes(0, QStringLiteral("-90")), static_cast<float>(-90 * degree));
    EXPECT_FLOAT_EQ(Anguloradianes(0, QStringLiteral("450")), static_cast<float>(90 * degree));
    // Degrees are rounded to whole numbers before conversion, with halves going to the even
    // neighbour: 45.5 becomes 46, 44.5 becomes 44.
    EXPECT_FLOAT_EQ(Anguloradianes(0, QStringLiteral("45.5")), static_cast<float>(46 * degree));
    EXPECT_FLOAT_EQ(Anguloradianes(0, QStringLiteral("44.5")), static_cast<float>(44 * degree));
}

// Even turns give first / (second + 0.0001), odd turns second / (first + 0.0001). The small addend
// keeps an empty extent from dividing by zero: 3 / 0.0001 = 30000.
TEST(DrawingGeometry, EllipseAspectSwapsExtentsOnOddTurns) {
    EXPECT_FLOAT_EQ(Aspectoelipse(0, QStringLiteral("1"), QStringLiteral("1")), 1 / 1.0001f);
    EXPECT_FLOAT_EQ(Aspectoelipse(1, QStringLiteral("2"), QStringLiteral("1")), 1 / 2.0001f);
    EXPECT_FLOAT_EQ(Aspectoelipse(2, QStringLiteral("3"), QString()), 30000);
}

TEST(DrawingGeometry, PaletteCellsAndGridSnap) {
    // Two columns, 600 apart and starting at 100: cell 109 is in column 1, row 54, so y = 100 + 54
    // * 600 = 32500.
    const int cells[][3] = {{0, 100, 100}, {1, 700, 100}, {2, 100, 700}, {3, 700, 700}, {109, 700, 32500}};
    for (const auto& c : cells) {
        EXPECT_FLOAT_EQ(Celdapaletax(0, c[0]), c[1]) << c[0];
        EXPECT_FLOAT_EQ(Celdapaletay(0, c[0]), c[2]) << c[0];
    }
    // Step 0 falls back to 125, and ties go to the even multiple: 187.5 is 1.5 steps and 312.5 is
    // 2.5, and both land on 250.
    const float snaps[][3] = {{187.5f, 0, 250}, {62.5f, 0, 0}, {312.5f, 0, 250}, {-62.5f, 0, 0},
                              {100, 50, 100},   {75, 50, 100}, {1062, 0, 1000},  {1063, 0, 1125}};
    for (const auto& s : snaps) EXPECT_FLOAT_EQ(Ajustarejilla(s[0], s[1]), s[2]) << s[0] << " " << s[1];
}

TEST(DrawingGeometry, SingleValuesAreWrittenWithSevenDigits) {
    // Seven significant digits, not decimals; trailing zeros are left out, as the next values
    // show.
    EXPECT_EQ(drawtext::single(1 / 2.01f), QStringLiteral("0.4975124"));
    EXPECT_EQ(drawtext::single(1250), QStringLiteral("1250"));
    EXPECT_EQ(drawtext::single(-62.5f), QStringLiteral("-62.5"));
    EXPECT_EQ(drawtext::single(0), QStringLiteral("0"));
}

}  // namespace
