#pragma once
// Services of the main window that reach the desktop: the help pages, the system device manager and the
// choice of the examples folder.
#include <QString>

namespace Modulegral {

// Opens the help page of a topic: "APP" context 1030, "SEC" context 1020, "CON" context 1040, any other topic
// the help's first page; with the desktop's program, or in the program's help window when the desktop has none.
// The first two arguments are not used.
void Muestraayuda(const QString& title, const QString& second, const QString& topic);
// The help page opened for a topic (a path in the program folder's "help" folder).
QString helpPage(const QString& topic);

// -1 while the system device manager runs, else 0.
int Administradoractivo();
// Opens the system device manager and waits until it is closed; does nothing while it runs. This system has
// none: the command says so in a message.
void Abreadministrador();

// "EXAMPLE" opens the folder-choice sheet for the examples folder; any other word does nothing.
void Rutaejemplos(const QString& word, const QString& second = QString());

}  // namespace Modulegral
