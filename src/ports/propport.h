#pragma once
// The property window (Formprop) as the main window reaches it: a sheet kind word ("PERIFERICOS", "COMUNICA",
// "APLICA", "TAREA", "TRAZADO", "DISPLAY", "DIRLIST", "IMPORT") and its argument open that sheet.
#include <QString>

#include "ports/port.h"

class PropPort {
public:
    virtual ~PropPort() = default;
    // Opens the property window with the sheet of that kind; callers ignore the answer.
    virtual QString Propcontrol(const QString& kind, const QString& argument) = 0;

    // Without the property window no sheet opens and the answer is "".
    static PropPort& nullImpl();
};

inline PropPort& propertySheets() { return Port<PropPort>::get(); }
