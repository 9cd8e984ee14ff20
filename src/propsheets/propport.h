#pragma once
// The property window (Formprop) as other subsystems open its sheets: a sheet kind word and its argument.
#include <QString>

#include "platform/port.h"

class PropertyPort {
public:
    virtual ~PropertyPort() = default;
    // "PERIFERICOS", "COMUNICA", "APLICA", "TAREA", "TRAZADO", "DISPLAY", "DIRLIST", "IMPORT", "CONSTANTE"...
    virtual QString Propcontrol(const QString& kind, const QString& argument) = 0;

    // Without the property window no sheet opens.
    static PropertyPort& nullImpl();
};

inline PropertyPort& propertySheets() { return Port<PropertyPort>::get(); }
