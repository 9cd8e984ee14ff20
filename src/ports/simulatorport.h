#pragma once
// The simulators as the shell reaches them: the simulation mode word ("" idle, "RUNNING", "DEBUGGING",
// "STOPED") and the task simulator's command words ("PROC_SIM", "INIC_SIM", "FIN_SIM", ...).
#include <QString>

#include "ports/port.h"

class SimulatorPort {
public:
    virtual ~SimulatorPort() = default;
    virtual void Fijamodosimula(const QString& word) = 0;
    virtual QString Leemodosimula() = 0;
    // Callers here ignore the answer.
    virtual QString Controlsimula(const QString& word, const QString& argument, const QString& argument2) = 0;
    // The CPU simulator's continuous run: passes over the built image while the mode word is "DEBUGGING".
    virtual void Ejecutacontinuo() {}
    // Loads a firmware image (S-record text, CR LF lines; "" leaves no image) into the CPU simulator: its memory,
    // the firmware's symbols from the build's object file and linker map, the task state tables, the pseudo-code,
    // then RESET. Every good build calls it with the image it composed.
    virtual void Cargamemoria(const QString& image) {}
    // The time the loaded firmware has run since the CPU simulator's last reset, in microseconds.
    virtual qint64 firmwareTimeUs() { return 0; }
    // The firmware belongs to the application it was built from: the CPU simulator is left as at program start,
    // without image, symbols or firmware time and with its registers at 0, and its window shows nothing of it.
    virtual void forgetFirmware() {}
    // Shows a state list (";EST" nnn "TSK" nnn repeated) as the simulated current states: the editor gets
    // "SIMULA" with the first four characters of the mode followed by "SHOW" ("" gives "SHOW", "HIDE" stays
    // "HIDE"), ":" and the list. True when the editor answered a text.
    virtual bool Ubicaeestados(const QString& states, const QString& mode);

    // Without the simulators nothing runs: the mode word is always "" and every word answers "". A port without
    // a CPU run of its own runs nothing; state lists reach the editor as described.
    static SimulatorPort& nullImpl();
};

inline SimulatorPort& simulators() { return Port<SimulatorPort>::get(); }
