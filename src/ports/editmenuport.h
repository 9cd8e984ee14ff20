#pragma once
// The dispatchers of the edit controllers' context menus (kept in the main window), as its click handlers
// reach them: the application-view menu and the task-view menu.
#include <QString>

#include "ports/port.h"

class EditMenuPort {
public:
    virtual ~EditMenuPort() = default;
    virtual void Menuaplicacion(const QString& word, int index) = 0;
    virtual void Menutarea(const QString& word, int index, const QString& caption) = 0;

    // Without the edit controllers a menu click does nothing.
    static EditMenuPort& nullImpl();
};

inline EditMenuPort& editMenus() { return Port<EditMenuPort>::get(); }
