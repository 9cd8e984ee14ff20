#pragma once
// The simulators' dispatcher: the simulation mode word and the command words through which the tool controller,
// the main window's timer, the editor and the debug link load the simulated and traced item lists, paint values
// and indicators into the editor, change simulated inputs and start, step and stop the task simulator.
#include <QString>

class SimulatorPort;
class TaskSimulator;

namespace Modulesimula {

// "" idle, "RUNNING" (task simulator), "DEBUGGING" (CPU simulator linked to the editor), "STOPED" (after either).
// Leaving "DEBUGGING" ends the debugging run, which the simulator window's status then says.
void Fijamodosimula(const QString& word);
QString Leemodosimula();

// Command words, compared exactly; any other word does nothing. Answers "" except "GET_SIP" (field 1 of the
// input's record), "READ_SIP" (the read-in list) and "INIC_SIM" when the application cannot be simulated (a task
// numbered 24 or more: the user is told, nothing runs, the mode word becomes "STOPED" and the answer is "ERROR").
QString Controlsimula(const QString& word, const QString& argument, const QString& argument2);

// The simulated inputs for the CPU simulator: values as four hex digits each, "|", a flag "FF" or "00" each.
// Kept, and written into the firmware's input buffers.
void Cargaentradas(const QString& image);
QString inputImage();

// The program's task simulator: its store, program and pass state outlive the windows.
TaskSimulator& taskSimulator();

// The simulators as the shell reaches them (installed at start-up).
SimulatorPort& port();

// Back to the state of program start (tests).
void resetState();

}  // namespace Modulesimula
