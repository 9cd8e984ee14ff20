#pragma once
// The tool controller: the one operation through which the program opens its tools (plotter, gateway window,
// Ladder and plan views, task import, example download), runs the task simulation and the CPU debug link,
// traces the controller live over Modbus and writes the controller clock.
#include <QDateTime>
#include <QString>

#include <functional>

#include "shell/modulegral_tools.h"

// Modulegral::Controlherramientas(Ordenherramienta, pstrComplemento): the word is compared exactly: "GRAFICADOR",
// "REMOTO", "LADDER", "CIRCUIT", "IMPORTASK", "INI_SIMULA", "SIMULACION", "FIN_SIMULA", "INI_DEBUG", "PROC_DEBUG",
// "FIN_DEBUG", "INI_TRAZADO", "STAT_TRAZA", "TRAZADOR", "FIN_TRAZADO", "READ_AUTO", "FIX_HOUR", "FIX_DATE", "SND_RTCK",
// "FIX_AUTO", "DOWNEXAMPLE". The complement is read by "IMPORTASK" (view position for the imported task), "SIMULACION"
// (the task simulator's status text) and "TRAZADOR" (the scan image). Answers "" except "READ_AUTO" ("OK" when the
// clock is sent on connection, else "XX") and "STAT_TRAZA" (the traced-task table, "" while no trace runs; it also sets
// the simulation mode word to "STOPED", ending a debugging run and its display at once). Any other word does nothing.

namespace tools {

// The controller's module state, kept for the program's life.
struct ToolState {
    QString Listagrafica;            // the plotter's grid list
    QString Tareasimulada;           // focus-task text of the simulated task, "" when none
    QString Ultimosestados;          // last state list the simulation showed
    QString Tareastrazadas;          // traced-task table, "" when no trace runs
    QString Clavesestados;           // state keys of the traced tasks
    QString Mapabarrido;             // image directory of the running trace
    QString Imagenentradas;          // traced input image
    QString Imagensalidas;           // traced output image
    int traceAnswers = 0;            // the traced controller answers (1), does not (-1), not known yet (0)
    QString traceDevice;             // the controller number the running trace polls
    bool debugDisplayShown = false;  // a debug run's clock and state marks are on the editor
    bool debugRunning = false;       // a debug run's loop is under way, however it was started
};

const ToolState& state();
// Back to the state of program start (tests).
void resetState();
// The clock the clock words read; by default the computer's local time.
void setClock(std::function<QDateTime()> clock);

}  // namespace tools
