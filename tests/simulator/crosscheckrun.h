#pragma once
// The cross-check of the task simulator with the firmware, pass by pass: one application run as task simulation
// and, built with the shipped library and SDCC, as firmware in our CPU simulator, with the same inputs at the same
// times of the model. After every pass each side notes the state of every task (its application state number, -1
// the start), the eight outputs, the controller's LED and the watched variables; the changes of both must be the same,
// in the same order, at times that agree within the timing tolerance.
//
// Timing tolerance. The task simulator makes 20 passes to a second of the model and the firmware one pass per
// tick of its task frequency (50 to the second in these applications). A change shows at the end of the pass in
// which it happened, and a state entered in one pass counts its time from the next one, so a change may come up to
// one pass of each side apart (50 ms + 20 ms), and every change before it may already have put the two sides a
// further 30 ms apart (a pass of the simulator less one of the firmware).
#include <QString>
#include <QStringList>

#include <vector>

#include "compiler/buildtest.h"

namespace crosscheck {

constexpr double kSimulatorPass = 1.0 / 20;
constexpr double kFirmwarePass = 1.0 / 50;

// An input switched on (1023, its flag set) or off at a time of the model, in seconds.
struct InputChange {
    double seconds;
    int input;
    bool on;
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

    // Both runs of the open application for so many seconds of the model, compared. The variables are the
    // application's references ("SYS000", "MON000", "ATR000").
    void expectAlike(double seconds, const std::vector<InputChange>& inputs, const QStringList& variables = {});

    std::vector<Change> simulate(double seconds, const std::vector<InputChange>& inputs, const QStringList& variables);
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
