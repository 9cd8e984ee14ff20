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

using crosscheck::CrossCheckTest;
using crosscheck::InputChange;

class ShippedExamples : public CrossCheckTest {};

TEST_F(ShippedExamples, StartStop) {
    openFile(testenv::dataDir() + QStringLiteral("/Kvz/Marcha_Paro.Kvr"));
    expectAlike(6, {{1.0, 0, true}, {1.5, 0, false}, {3.0, 1, true}, {3.5, 1, false}, {4.0, 0, true}, {4.5, 0, false}});
}

TEST_F(ShippedExamples, TrafficLight) {
    openFile(testenv::dataDir() + QStringLiteral("/Kvz/Semaforo.Kvr"));
    expectAlike(26, {{2.0, 0, true}, {2.5, 0, false}, {8.0, 0, true}, {8.5, 0, false}});
}

TEST_F(ShippedExamples, TheDefaultTemplate) {
    // Its task has nothing in its state: the firmware has no state machine for it, and the task stays in its start.
    openFile(testenv::dataDir() + QStringLiteral("/Kvn/Base.Kvn"));
    expectAlike(2, {{0.5, 0, true}});
}

TEST_F(ShippedExamples, Pump) {
    openFile(testenv::dataDir() + QStringLiteral("/Kvz/Bomba.Kvr"));
    expectAlike(10, {{1.0, 0, true}, {1.5, 0, false}, {6.5, 1, true}, {7.0, 1, false}, {8.0, 2, true}, {9.0, 2, false}},
                {QStringLiteral("MON000")});
}

}  // namespace
