// The pace of the CPU simulator's run on a clock that moves only when the run waits or a pass takes time: passes
// keep to the tick and never run ahead of the clock; a slow machine falls behind, a short lag is made up, a long
// stall is dropped; a stop ends a wait; and the simulated time as the window shows it.
#include <gtest/gtest.h>

#include "common/virtualrunclock.h"
#include "simulator/runpacer.h"

namespace {

TEST(RunPacer, PassesKeepToTheTickAndNeverRunAhead) {
    constexpr qint64 kTick = 20000;
    constexpr int kPasses = 50;
    const struct {
        const char* what;
        qint64 passCost;  // the time one pass takes
        int stallAfter;   // the pass after which the machine stalls, -1 for none
        qint64 stall;
        qint64 lastStart;  // when the last pass starts
        int waits;
    } cases[] = {
        {"fast machine", 1000, -1, 0, 49 * kTick, 49},
        {"slow machine falls behind", 30000, -1, 0, 49 * 30000, 0},
        {"a short lag is made up", 1000, 10, 60000, 49 * kTick, 46},
        {"a long stall is dropped", 1000, 10, 500000, 701000 + 38 * kTick, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualRunClock clock;
        RunPacer pacer(clock);
        pacer.start();
        qint64 start = 0;
        for (int pass = 0; pass < kPasses; ++pass) {
            ASSERT_TRUE(pacer.awaitPass([] { return false; }));
            start = clock.now;
            // The firmware's time never gets ahead of the clock's.
            EXPECT_LE(pacer.simulatedUs(), start) << "pass " << pass;
            clock.now += c.passCost + (pass == c.stallAfter ? c.stall : 0);
            pacer.passed(kTick);
        }
        EXPECT_EQ(start, c.lastStart);
        EXPECT_EQ(clock.waits, c.waits);
        EXPECT_EQ(pacer.simulatedUs(), kPasses * kTick);
    }
}

TEST(RunPacer, AStopEndsTheWait) {
    VirtualRunClock clock;
    RunPacer pacer(clock);
    bool stop = false;
    clock.onWait = [&](qint64) { stop = true; };
    pacer.start();
    ASSERT_TRUE(pacer.awaitPass([&] { return stop; }));
    pacer.passed(20000);
    EXPECT_FALSE(pacer.awaitPass([&] { return stop; }));
    EXPECT_EQ(clock.waits, 1);
}

TEST(RunPacer, TheSimulatedTimeReadsInMinutesSecondsAndHundredths) {
    const std::pair<qint64, const char*> cases[] = {
        {0, "0:00.00"}, {20000, "0:00.02"}, {1239999, "0:01.23"}, {65200000, "1:05.20"}, {3600000000, "60:00.00"}};
    for (const auto& [us, text] : cases) EXPECT_EQ(RunPacer::timeText(us), QLatin1String(text)) << us;
}

}  // namespace
