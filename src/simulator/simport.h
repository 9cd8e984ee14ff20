#pragma once
// The simulators as the shell reaches them: the simulation mode word, the task simulator's words, the CPU
// simulator's continuous run and the display of simulated current states in the task editor.
#include <QString>

#include "platform/port.h"

class SimulatorPort {
public:
    virtual ~SimulatorPort() = default;
    // The simulation mode word: "" idle, "RUNNING", "DEBUGGING", "STOPED".
    virtual void Fijamodosimula(const QString& word) = 0;
    virtual QString Leemodosimula() = 0;
    // Task simulator words ("LOAD_SIP", "LOAD_SOT", "LOAD_EIP", "LOAD_EOT", "INIC_SIM", "PROC_SIM", "FIN_SIM",
    // "SET_SOT", "SET_TIP", "SET_TOT"...).
    virtual QString Controlsimula(const QString& word, const QString& argument, const QString& argument2) = 0;
    // Runs the built image pass after pass while the mode word is "DEBUGGING"; returns when the run ends.
    virtual void Ejecutacontinuo() = 0;
    // Shows a state list (";EST" nnn "TSK" nnn repeated) as the simulated current states: the editor gets
    // "SIMULA" with the first four characters of the mode followed by "SHOW" ("" gives "SHOW", "HIDE" stays
    // "HIDE"), ":" and the list. True when the editor answered a text.
    virtual bool Ubicaeestados(const QString& states, const QString& mode) = 0;

    // Without the simulators the mode word is only kept, no word simulates anything, no CPU run starts, and
    // state lists still reach the editor.
    static SimulatorPort& nullImpl();
};

inline SimulatorPort& simulator() { return Port<SimulatorPort>::get(); }
