#pragma once
// The shared editor option texts ("Opcion_" settings, "0" or "1") that the main window keeps for the run.
#include <QString>

#include "ports/port.h"

class OptionPort {
public:
    virtual ~OptionPort() = default;
    // The option's text ("Opcion_LineasCurvas" ...).
    virtual QString readOption(const QString& key) = 0;

    // Without the main window every option has its default: "1" for "Opcion_Edicionrapida",
    // "Opcion_Opcionfuncion" and "Opcion_LineasCurvas", "0" for the others.
    static OptionPort& nullImpl();
};

inline OptionPort& options() { return Port<OptionPort>::get(); }
