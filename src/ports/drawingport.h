#pragma once
// The drawing window and the drawing store's task import as the shell and the document store reach them.
#include <QString>

#include "ports/port.h"

class DrawingPort {
public:
    virtual ~DrawingPort() = default;
    // Copies the documentation drawings a task text links to ("DO$=DRW" nnn) from the source application text
    // into the drawing store under new keys, and puts the new keys into the task text.
    virtual void Importadibujos(QString& taskText, const QString& sourceText) = 0;
    // Opens the documentation drawing of an application item (link text, item key, caption, palette tab).
    virtual QString Editadocumentacion(const QString& link, const QString& key, const QString& caption, int tab) = 0;
    // The drawing window's popup menus kept in the main window ("Bloques", "Ediciones" with the item index).
    virtual void AdminDrwmenu(const QString& word, int index) = 0;
    // A word of the drawing window's menu ("btnTerminar" with "TRUE" hides the window and repaints the editor);
    // nothing without the window.
    virtual void Menudibujo(const QString& word, const QString& argument) {}

    // Without the drawing subsystem no drawing is copied (the task text keeps its links) and nothing opens.
    static DrawingPort& nullImpl();
};

inline DrawingPort& drawings() { return Port<DrawingPort>::get(); }
