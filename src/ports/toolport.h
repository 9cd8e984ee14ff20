#pragma once
// The tool controller (Modulegral.Controlherramientas) as the subsystems reach it: the one operation through which
// the program opens its tools, runs the task simulation and the CPU debug link, traces the controller live and
// writes the controller clock.
#include <QString>

#include "ports/port.h"

class ToolPort {
public:
    virtual ~ToolPort() = default;
    // A command word and its complement; answers a text.
    virtual QString Controlherramientas(const QString& word, const QString& complement) = 0;

    // Without the tool controller every word does nothing and answers "".
    static ToolPort& nullImpl();
};

inline ToolPort& toolController() { return Port<ToolPort>::get(); }
