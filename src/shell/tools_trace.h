#pragma once
// The texts of the live trace and of the controller clock, computed from plain data: the Modbus scan list and
// the image directory of a trace, the decoding of a scan image into state keys and traced values, the state
// shown by the task simulation and the clock frames. The tool controller gathers the data and sends the texts.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace tools {

// What a trace is planned from.
struct TraceInput {
    QString period;               // scan period in ms, copied unchanged into the scan list
    QString device;               // the device's Modbus number as two digits
    int inputRecords = 0;         // number of input records of the application (first output register)
    std::array<int, 6> counts{};  // traced inputs, outputs, commands, set-points, monitors, memories
    QString openTasks;            // open-task list: 8-character entries ";TSK" nnn ":"
    // Keys of the ordinary states of the task of an open-task entry, joined by "|".
    std::function<QString(const QString& entry)> stateKeys;
    // Register count (field 6) of trace record number of block EIP (eip true) or EOT.
    std::function<int(bool eip, int number)> registerCount;
};

struct TracePlan {
    QString scanList;     // "ON;" period ";" and the scan items joined by ":"
    QString directory;    // image directory: "S001:ll;I000:00;C000:00;A000:00;Q000:00;M000:00;N000:00"
    QString tracedTasks;  // 11-character entries: position of the task's keys, open-task entry
    QString stateKeys;    // "|" and the keys of each traced task's ordinary states
    // False when a group's position in the scan image or its length needs more than the two digits the scan
    // list has for them.
    bool fits = true;
};

TracePlan planTrace(const TraceInput& in);

// The state keys that a scan image shows for the traced tasks, concatenated (13 characters each). A task whose
// state byte is 0, or names a state beyond the task's own keys, shows nothing.
QString tracedStates(const QString& tracedTasks, const QString& stateKeys, const QString& image);

// Copies the traced groups' data from a scan image into the input image (inputs, commands, set-points from
// character 1) and the output image (outputs, monitors, memories from character 5) as the directory places them.
void copyTracedValues(const QString& directory, const QString& image, QString& inputs, QString& outputs);

// The state list the task simulation shows for the simulated task (focus-task text "nnn=;TSKnnn") from the
// states part of the simulator's status text: three hex digits per task, the state number in bits 0-10 (bit 11 the
// entry flag), FFF before the task starts. A task that has not started, or whose digits are not there, shows no
// state (";EST0-1").
QString simulatedStateList(const QString& simulatedTask, const QString& states);

// The Modbus request record that writes the computer's clock into the controller: "FIX_HOUR" the time,
// "FIX_DATE" the date, "SND_RTCK" both; "" for any other word. Values in BCD, the week day Sunday = 01.
QString clockFrame(const QString& word, const QString& device, const QDateTime& now);

}  // namespace tools
