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

}  // namespace
