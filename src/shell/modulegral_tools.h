#pragma once
// The tool controller: the one operation through which the program starts and stops its tools (trace plotter,
// gateway window, views, task import, simulation, debugging, live trace, controller clock).
#include <QString>

namespace Modulegral {

// A command word and its complement; answers a text.
QString Controlherramientas(const QString& word, const QString& complement);

}  // namespace Modulegral
