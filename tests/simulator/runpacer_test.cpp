// The pace of the simulators' runs on a clock that moves only when the run waits, a pass takes time or a timer
// ticks: passes keep to the tick and never run ahead of the clock; a slow machine falls behind, a short lag is made
// up, a long stall is dropped; a timer's ticks take the passes due without drift; a stop ends a wait; and the
// simulated time as the window shows it.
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

// Driven by a timer, as the task simulation is: every tick takes the passes due on the clock. However late the ticks
// come, the simulated time keeps to the clock, a period ahead at most, with no drift over a long run; only a stall
// beyond the most made up is dropped.
TEST(RunPacer, TicksOfATimerTakeThePassesDueWithoutDrift) {
    constexpr qint64 kPeriod = 50000;
    constexpr qint64 kMostMadeUp = 1000000;
    constexpr qint64 kRun = 600000000;  // ten minutes
    const struct {
        const char* what;
        std::vector<qint64> gaps;  // between ticks, in turn
    } cases[] = {
        {"on time, more often than the period", {10000}},
        {"as often as the period", {kPeriod}},
        {"a 40 ms timer", {40000}},
        {"late ticks of a busy machine", {10000, 130000, 370000, 45000, 900000, 20000, 610000, 1000000}},
        {"gaps that are no whole periods", {51234, 49999, 77777}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualRunClock clock;
        RunPacer pacer(clock, kMostMadeUp);
        pacer.start();
        qint64 passes = 0;
        for (size_t tick = 0; clock.now <= kRun; ++tick) {
            passes += pacer.takeDue(kPeriod);
            // Every pass whose period has begun has run, and no other.
            ASSERT_EQ(passes * kPeriod, (clock.now / kPeriod + 1) * kPeriod) << "at " << clock.now;
            clock.now += c.gaps[tick % c.gaps.size()];
        }
        EXPECT_EQ(pacer.simulatedUs(), passes * kPeriod);
        EXPECT_EQ(clock.waits, 0);
    }

    // A stall beyond the most made up: the passes go on from its end, as many as the time after it.
    VirtualRunClock clock;
    RunPacer pacer(clock, kMostMadeUp);
    pacer.start();
    EXPECT_EQ(pacer.takeDue(kPeriod), 1);
    clock.now = 3000000;
    EXPECT_EQ(pacer.takeDue(kPeriod), 1);
    EXPECT_EQ(pacer.takeDue(kPeriod), 0);
    clock.now += 10 * kPeriod;
    EXPECT_EQ(pacer.takeDue(kPeriod), 10);
    EXPECT_EQ(pacer.simulatedUs(), 12 * kPeriod);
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
