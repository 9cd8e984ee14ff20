#pragma once
// The numbering of a task's states that the firmware and the tools reading it share: the ordinary states (numbered
// up to 300) in the order they stand in the task's state block, the first numbered 1; 0 is the task's start.
// A state's key number is not its firmware number once states were removed and added.
#include <QStringList>

class Classcore;

namespace taskstates {

// The firmware keeps a task's state in one byte, 0 its start: a task numbers 255 states at most.
constexpr int kMaxNumbered = 255;

// Whether a code is a state record's code as written: "EST" and three digits.
bool isStateCode(const QString& code);
// The number of a state record's code ("EST601"): the value of its characters 4 to 6.
int codeNumber(const QString& code);
// Whether the firmware numbers the state of a record's code ("EST001"): an ordinary state, numbered up to 300.
bool isNumbered(const QString& code);

// From the codes of a task's state records ("EST001") in the order of its state block, the codes of the states the
// firmware numbers, in firmware order: the state with firmware number n is item n - 1.
QStringList numberedStates(const QStringList& codesInBlockOrder);

// The numbered states of task (0 and up) as references ";EST" nnn "TSK" ttt, in firmware order. Empty when the
// task has no such state.
QStringList stateTable(Classcore& core, int task);

}  // namespace taskstates
