#pragma once
// Operations on the main window's tool windows and commands: the start-up layout, placing, hiding and
// unloading the tool windows, and the enabling of the download commands and of the debugging popup. They act
// on the program's main window and do nothing while there is none.
#include <QString>

namespace Modulegral {

// Loads the trace plotter hidden and fits the status frame and its tracking box to the main window's width.
void Cargaforms();
// Places the property, drawing, text, plotter and events windows relative to the main window's client area.
void Ubicaforms();
// Hides the property, drawing, text, plotter, events, CPU and gateway windows (loading them when needed).
void Ocultaforms();
// Hides the loaded windows that show the application: the property, drawing, text, events and CPU windows and the
// Ladder view. The plotter and the gateway window show the controller and stay.
void hideApplicationWindows();
// Unloads the communications, text, dialog, property, CPU, gateway, events, Ladder and plotter windows.
void Descargaforms();
// "S_COM": enables the download commands while a port is open; "P_SEC": enables the debugging popup's
// simulation and trace items by the sequence and port flags; "E_SEC" and "D_SEC" set and clear the sequence
// flag (the needs-compile indicator sends them: set while the build is that of the current logic); any other word
// does nothing.
void Habilitacomandos(const QString& word);

}  // namespace Modulegral
