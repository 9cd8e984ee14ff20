// The simulator's half of the cross-check with the firmware: the fixture application run pass by pass with its
// inputs gives the expected state sequence of both tasks, with the connected pins, the edge count and the 90 s
// time as the firmware reads them.
#include "simulator/crosscheck.h"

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
    for (pass = 1; pass <= crosscheck::kSimulatorPasses; ++pass) {
        sim.Ejecutaciclo();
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
    // 90 s are 1800 passes of the simulator's time base; Fin is entered in the pass in which that time is reached.
    EXPECT_EQ(finished - full, 1801);
    EXPECT_TRUE(lightWhileFull);
    EXPECT_EQ(sim.Leevariable(QStringLiteral("QT00")), 0);
}

}  // namespace
