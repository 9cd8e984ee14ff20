#pragma once
// The main window's command executor and menu router as its menu bar, popups and toolbar reach them: a toolbar
// button runs its command key, its drop-down arrow and the pointer over the toolbar reach the executor, a
// menu-bar title opening and a menu item's click reach the router.
#include <QString>

#include "ports/port.h"

class MenuCommandPort {
public:
    virtual ~MenuCommandPort() = default;
    // Runs the command of a command key.
    virtual void Ejecutacomando(const QString& key) = 0;
    // The drop-down arrow of a toolbar button.
    virtual void Despliegaboton(const QString& buttonKey) = 0;
    // The pointer over the toolbar at x twips from its left edge.
    virtual void toolbarMouseMove(int xTwips) = 0;
    // A menu-bar title clicked, or item index of an item array.
    virtual void Adminmenu(const QString& word, int index) = 0;
    // The click of item index of an item array, forwarded to its owner.
    virtual void itemClicked(const QString& array, int index) = 0;
    // The click of a single item with a handler of its own, given by its owner and word.
    virtual void singleItemClicked(const QString& owner, const QString& word) = 0;

    // Without the commands nothing runs.
    static MenuCommandPort& nullImpl();
};

inline MenuCommandPort& menuCommands() { return Port<MenuCommandPort>::get(); }
