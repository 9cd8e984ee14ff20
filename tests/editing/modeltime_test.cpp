// Times of the model in ticks, as the build writes them into the firmware and the task simulator counts them.
#include <gtest/gtest.h>

#include <QString>

#include "editing/modeltime.h"

namespace {

TEST(ModelTime, TimesInWholeTicksOfAtLeastOne) {
    const struct {
        const char* time;
        double rate;
        qint64 ticks;
    } cases[] = {
        {"0.2", 50, 10},
        {"0.2", 20, 4},
        {"1:30", 20, 1800},
        {"1:00:00", 1, 3600},
        {"1,5", 20, 30},
        // A fraction of a tick is dropped.
        {"0.33", 20, 6},
        // Products that a rounding error puts just below a whole number.
        {"0.58", 50, 29},
        {"1.15", 20, 23},
        // Shorter than a tick: the first tick.
        {"0", 50, 1},
        {"0.01", 50, 1},
        {"", 20, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modeltime::ticks(modeltime::seconds(QString::fromUtf8(c.time)), c.rate), c.ticks)
            << c.time << " at " << c.rate;
}

TEST(ModelTime, AStateCountsSecondsWhenATimeNeedsMoreTicksThanItsCounterHolds) {
    EXPECT_FALSE(modeltime::countsSeconds({QStringLiteral("5"), QStringLiteral("10:55")}, 100));  // 65500 ticks
    EXPECT_TRUE(modeltime::countsSeconds({QStringLiteral("5"), QStringLiteral("10:56")}, 100));   // 65600
    EXPECT_TRUE(modeltime::countsSeconds({QStringLiteral("30:00")}, 50));
    EXPECT_FALSE(modeltime::countsSeconds({}, 50));
}

TEST(ModelTime, TheLongestTimeWhoseTicksTheCounterHolds) {
    const struct {
        double rate;
        qint64 hundredths;  // the longest time
        const char* text;   // as the time dialog writes it
    } cases[] = {
        {50, 131071, "21:50.71"},    {100, 65535, "10:55.35"}, {20, 327679, "54:36.79"}, {10, 655359, "1:49:13.59"},
        {1, 6553599, "18:12:15.99"}, {1000, 6553, "1:5.53"},   {32767, 200, "2"},        {33.3, 196804, "32:48.04"},
    };
    for (const auto& c : cases) {
        const qint64 longest = modeltime::longestHundredths(c.rate);
        EXPECT_EQ(longest, c.hundredths) << c.rate;
        // The text of the longest fits; a hundredth more does not.
        const QString text = QString::fromUtf8(c.text);
        EXPECT_LE(modeltime::ticks(modeltime::seconds(text), c.rate), modeltime::kMaxTicks) << c.text;
        EXPECT_GT(modeltime::ticks((longest + 1) / 100.0, c.rate), modeltime::kMaxTicks) << c.text;
    }
}

}  // namespace
