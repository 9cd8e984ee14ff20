#pragma once
// The numbering of a task's states that the firmware and the tools reading it share: the ordinary states (numbered
// up to 300) in the order they stand in the task's state block, the first numbered 1; 0 is the task's start.
// A state's key number is not its firmware number once states were removed and added.
#include <QStringList>

class Classcore;

namespace taskstates {

// The ordinary states of task (0 and up) as references ";EST" nnn "TSK" ttt, in firmware order: the state with
// firmware number n is item n - 1. Empty when the task has no such state.
QStringList stateTable(Classcore& core, int task);

}  // namespace taskstates
