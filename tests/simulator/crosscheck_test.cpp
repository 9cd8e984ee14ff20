// The simulator's half of the cross-check with the firmware: the fixture application run pass by pass (the passes of
// its 50 Hz cycle) with its inputs gives the expected state sequence of both tasks, with the connected pins, the edge
// count and the 90 s time as the firmware reads them.
#include "simulator/crosscheck.h"
#include "simulator/crosscheckrun.h"

#include "simulator/tasksimtest.h"

using namespace tasksimtest;

namespace {

class CrossCheck : public TaskSimTest {};

TEST_F(CrossCheck, TheSimulatorRunsTheFixtureThroughTheExpectedStates) {
    const ansi::ReadResult file = ansi::readFile(crosscheck::fixturePath());
    ASSERT_TRUE(file.ok);
    setText(file.text);
    TaskSimulator sim;
    sim.Creaentorno(core);
    int pass = 0;
    sim.setInputSource([&pass] { return QStringLiteral("IN00=:INP000=%1").arg(crosscheck::inputOn(pass) ? 1023 : 0); });
    const QString program = sim.Traduceaplicacion(core.Corefile(QStringLiteral("APP")) + QStringLiteral("\r\n"));
    ASSERT_EQ(sim.taskOutOfRange(), -1);
    sim.setProgram(program);

    // The state each task is in at the end of every pass (without the entry flag), kept when it changes.
    std::vector<int> states[2] = {{-1}, {-1}};
    int full = 0;      // the pass in which task 0 entered Lleno
    int finished = 0;  // ... and Fin
    bool lightWhileFull = true;
    qint32 task1Before = -1;
    ASSERT_EQ(sim.passFrequency(), 50);
    for (pass = 1; pass <= crosscheck::kFirmwarePasses; ++pass) {
        sim.runPass();
        for (int t = 0; t < 2; ++t) {
            const qint32 word = sim.Leevariable(QStringLiteral("ST0%1").arg(t));
            const int state = word < 0 ? -1 : word % 128;
            if (state != states[t].back()) states[t].push_back(state);
        }
        if (states[0].back() == 2 && full == 0) full = pass;
        if (states[0].back() == 3 && finished == 0) finished = pass;
        // Task 1 follows task 0's output pin; its own output is on from the pass after the one that entered
        // Encendido, as in the firmware.
        const qint32 task1 = sim.Leevariable(QStringLiteral("ST01"));
        if (task1 == 1 && task1Before == 1)
            lightWhileFull = lightWhileFull && sim.Leevariable(QStringLiteral("QT00")) == TaskSimulator::kOn;
        task1Before = task1;
    }
    EXPECT_EQ(states[0], crosscheck::task0States());
    EXPECT_EQ(states[1], crosscheck::task1States());
    EXPECT_EQ(sim.Leevariable(QStringLiteral("ACUA")), 3);
    // 90 s are 4500 passes of the cycle; Fin is entered in the pass after the one in which that time is reached.
    EXPECT_EQ(finished - full, 4501);
    EXPECT_TRUE(lightWhileFull);
    EXPECT_EQ(sim.Leevariable(QStringLiteral("QT00")), 0);
}

}  // namespace

namespace {

using crosscheck::Change;
using crosscheck::CrossCheckTest;
using crosscheck::InputChange;

class ShippedExamples : public CrossCheckTest {
protected:
    void open(const char* name) { openFile(testenv::dataDir() + QStringLiteral("/Kvz/") + QLatin1String(name)); }
};

// What a run showed at a time: its last change at or before it.
std::vector<int> shownAt(const std::vector<Change>& run, double seconds) {
    std::vector<int> values;
    for (const Change& c : run)
        if (c.seconds <= seconds + 1e-9) values = c.values;
    return values;
}

// The times at which the (first) task entered a state.
std::vector<double> entries(const std::vector<Change>& run, int state) {
    std::vector<double> times;
    int before = -2;
    for (const Change& c : run) {
        if (c.values.front() == state && before != state) times.push_back(c.seconds);
        before = c.values.front();
    }
    return times;
}

TEST_F(ShippedExamples, StartStop) {
    open("Marcha_Paro.Kvr");
    expectAlike(6, {{1.0, 0, true}, {1.5, 0, false}, {3.0, 1, true}, {3.5, 1, false}, {4.0, 0, true}, {4.5, 0, false}});
}

// With both buttons held the stop button wins: the motor stops, or does not start, and the task stays stopped pass
// after pass, also once both are released.
TEST_F(ShippedExamples, StartStopGivesTheStopButtonPriority) {
    constexpr int kStart = 0, kStop = 1;
    struct Case {
        const char* what;
        double bothHeld;  // from when both buttons are held
        std::vector<InputChange> inputs;
    };
    const Case cases[] = {
        {"stop pressed while running, start still held",
         2.0,
         {{1.0, kStart, true}, {2.0, kStop, true}, {4.0, kStart, false}, {4.0, kStop, false}}},
        {"both pressed together while stopped",
         1.0,
         {{1.0, kStart, true}, {1.0, kStop, true}, {3.0, kStart, false}, {3.5, kStop, false}}},
        {"start pressed while stop held",
         1.5,
         {{1.0, kStop, true}, {1.5, kStart, true}, {3.0, kStart, false}, {3.0, kStop, false}}},
    };
    open("Marcha_Paro.Kvr");
    constexpr int kParado = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Change> run = expectAlike(6, c.inputs);
        // The task and its motor output (the first output) two passes after both were pressed, and no change after.
        const double settled = c.bothHeld + 2 * pass();
        const std::vector<int> shown = shownAt(run, settled);
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown[0], kParado);
        EXPECT_EQ(shown[1], 0);
        EXPECT_LE(run.back().seconds, settled) << crosscheck::describe(run).toStdString();
    }
}

// A pedestrian's press is remembered until it is served: pressed in the first seconds of green, the light turns
// amber once the minimum green is over, even though the button was released long before; pressed later, at once.
// It is served once: the next green lasts its full time.
TEST_F(ShippedExamples, TrafficLightRemembersAPressUntilItIsServed) {
    constexpr int kVerde = 0, kAmarillo = 1;
    constexpr int kButton = 0;
    struct Case {
        const char* what;
        std::vector<InputChange> inputs;
        double firstGreen;  // seconds of the first green
    };
    const Case cases[] = {
        {"pressed in the minimum green, and again while the pedestrians cross",
         {{2.0, kButton, true},
          {2.5, kButton, false},
          {3.5, kButton, true},
          {3.7, kButton, false},
          {12.0, kButton, true},
          {12.5, kButton, false}},
         5},
        {"pressed after the minimum green", {{10.22, kButton, true}, {10.5, kButton, false}}, 10},
    };
    open("Semaforo.Kvr");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Change> run = expectAlike(c.firstGreen + 38, c.inputs);
        const std::vector<double> green = entries(run, kVerde);
        const std::vector<double> amber = entries(run, kAmarillo);
        EXPECT_EQ(green.size(), 2u) << crosscheck::describe(run).toStdString();
        EXPECT_EQ(amber.size(), 2u) << crosscheck::describe(run).toStdString();
        if (green.size() < 2 || amber.size() < 2) continue;
        EXPECT_NEAR(amber[0] - green[0], c.firstGreen, 3 * pass());
        EXPECT_NEAR(amber[1] - green[1], 20, 3 * pass());
    }
}

TEST_F(ShippedExamples, TrafficLight) {
    open("Semaforo.Kvr");
    expectAlike(26, {{2.0, 0, true}, {2.5, 0, false}, {8.0, 0, true}, {8.5, 0, false}});
}

TEST_F(ShippedExamples, TheDefaultTemplate) {
    // Its task has nothing in its state yet: it enters Estado_1 once the start origin's second is over, and stays.
    openFile(testenv::dataDir() + QStringLiteral("/Kvn/Base.Kvn"));
    const std::vector<Change> run = expectAlike(2, {{0.5, 0, true}});
    const std::vector<double> entered = entries(run, 0);
    ASSERT_EQ(entered.size(), 1u) << crosscheck::describe(run).toStdString();
    EXPECT_NEAR(entered.front(), 1 + pass(), 1e-9);
    EXPECT_EQ(shownAt(run, 2).front(), 0);
}

TEST_F(ShippedExamples, Pump) {
    open("Bomba.Kvr");
    expectAlike(10, {{1.0, 0, true}, {1.5, 0, false}, {6.5, 1, true}, {7.0, 1, false}, {8.0, 2, true}, {9.0, 2, false}},
                {QStringLiteral("MON000")});
}

}  // namespace
