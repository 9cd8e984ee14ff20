#pragma once
// The simulators as the shell reaches them: the simulation mode word ("" idle, "RUNNING", "DEBUGGING",
// "STOPED") and the task simulator's command words ("PROC_SIM", "INIC_SIM", "FIN_SIM", ...).
#include <QString>

#include "platform/port.h"

class SimulatorPort {
public:
    virtual ~SimulatorPort() = default;
    virtual void Fijamodosimula(const QString& word) = 0;
    virtual QString Leemodosimula() = 0;
    // Callers here ignore the answer.
    virtual QString Controlsimula(const QString& word, const QString& argument, const QString& argument2) = 0;

    // Without the simulators nothing runs: the mode word is always "" and every word answers "".
    static SimulatorPort& nullImpl();
};

inline SimulatorPort& simulators() { return Port<SimulatorPort>::get(); }
