#pragma once
// The cross-check of the task simulator with the firmware, pass by pass: one application run as task simulation
// and, built with the shipped library and SDCC, as firmware in our CPU simulator, with the same inputs at the same
// times of the model. Both sides run the passes of the controller's cycle (the application's context frequency):
// after every pass each side notes the state of every task (its application state number, -1 the start), the eight
// outputs, the controller's LED and the watched variables; the changes of both must be the same, in the same order,
// in the same pass.
#include <QString>
#include <QStringList>

#include <vector>

#include "compiler/buildtest.h"
#include "simulator/crosscheck.h"

namespace crosscheck {

// An input switched on (to its level) or off (to 0) at a time of the model, in seconds. The firmware reads the
// level and the input's flag, set while the level is above the simulated input's threshold, as the CPU simulator
// writes them.
struct InputChange {
    double seconds;
    int input;
    bool on;
    int level = 1023;
};

// What a side showed from a time on: task states, then outputs, the LED, then the watched variables.
struct Change {
    double seconds;
    std::vector<int> values;
};

class CrossCheckTest : public BuildTest {
protected:
    void SetUp() override;

    // Opens an application file as it stands.
    void openFile(const QString& path);
    // The base application (tests/fixtures/simulator/cruce.Kvr, with its variables) with these task lines in place
    // of its tasks.
    void openTasks(const QStringList& taskLines);
    // Replaces a text of the open application, which must hold it.
    void replaceText(const QString& from, const QString& to);

    // Both runs of the open application for so many seconds of the model, compared; answers the simulator's run
    // (the firmware's is the same when they agree). The variables are the application's references ("SYS000",
    // "MON000", "ATR000"); a task's passes in its state and locals ("SYS002" to "SYS005") are the first task's, or
    // those of the task whose "TSK" and number follow ("SYS003TSK002").
    std::vector<Change> expectAlike(double seconds, const std::vector<InputChange>& inputs,
                                    const QStringList& variables = {});

    std::vector<Change> simulate(double seconds, const std::vector<InputChange>& inputs, const QStringList& variables);
    // The seconds of one pass of the controller's cycle.
    double pass();
    std::vector<Change> runFirmware(double seconds, const std::vector<InputChange>& inputs,
                                    const QStringList& variables);

    // What the simulation start reported as left out.
    QStringList simulatorLeftOut;
    // Seconds of a simulation run before the compared one on the same simulator, as a user starts the simulation
    // again: the compared run must not carry anything over from it.
    double earlierSimulation = 0;
};

// The changes of a run as readable text, one per line.
QString describe(const std::vector<Change>& changes);

}  // namespace crosscheck
