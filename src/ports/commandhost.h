#pragma once
// The main window as its commands reach it: its menus' states, popups, geometry, pointer, file commands and
// shell services. The main window implements it.
#include <QRect>
#include <QString>
#include <QStringList>

#include "ports/port.h"

class CommandHost {
public:
    virtual ~CommandHost() = default;

    // Window placement and pointer.
    virtual void Ubicaforms() = 0;
    // Hides the windows that show the application, as far as they are loaded: the property, drawing, text, events
    // and CPU simulator windows and the Ladder view.
    virtual void hideApplicationWindows() = 0;
    virtual void setMousePointer(int pointer) = 0;  // 11 hourglass, 0 default
    // The main window's Left, Top, Width and Height, and its client area (ScaleWidth, ScaleHeight), in twips.
    virtual QRect windowTwips() const = 0;
    virtual QRect clientTwips() const = 0;

    // Menu items by item array and index.
    virtual void setItemEnabled(const QString& array, int index, bool enabled) = 0;
    virtual void setItemChecked(const QString& array, int index, bool checked) = 0;
    virtual bool itemChecked(const QString& array, int index) const = 0;
    virtual QString itemCaption(const QString& array, int index) const = 0;
    // Loads and captions items 0..n-1 of an item array from the list and unloads the items after them
    // (item 0 is never unloaded).
    virtual void setArrayItems(const QString& array, const QStringList& captions) = 0;
    // Pops up a popup title ("mnuGuardaarchivo" ...) at the mouse position.
    virtual void popup(const QString& title) = 0;
    // A toolbar button's tooltip.
    virtual void setButtonToolTip(const QString& key, const QString& tooltip) = 0;

    // The main window's unload (the shut-down question first).
    virtual void closeMainWindow() = 0;

    // File commands, folders and shell services of the main window.
    virtual void Nuevaaplicacion(const QString& templateName) = 0;
    virtual void Abriraplicacion(const QString& mode, const QString& folder, const QString& filter,
                                 const QString& title) = 0;
    virtual void Guardaraplicacion(const QString& mode) = 0;
    virtual QString GetDirname() const = 0;
    virtual QString GetExampleDir() const = 0;
    virtual QString GetTemplateDir() const = 0;
    virtual void Copiarecursos(const QString& message, const QString& word) = 0;
    virtual void Abreadministrador() = 0;
    virtual void Rutaejemplos(const QString& word, const QString& argument) = 0;
    virtual void Muestraayuda(const QString& title, const QString& text, const QString& topic) = 0;
    virtual void Abredocumento(const QString& address) = 0;
    virtual void Habilitacomandos(const QString& word) = 0;
    virtual void Cambiarlibreria() = 0;

    // Without the main window nothing is shown and every command that needs it does nothing.
    static CommandHost& nullImpl();
};

// A main window that shows nothing and answers nothing; a base for hosts that record only some calls.
class SilentCommandHost : public CommandHost {
public:
    void Ubicaforms() override {}
    void hideApplicationWindows() override {}
    void setMousePointer(int) override {}
    QRect windowTwips() const override { return {}; }
    QRect clientTwips() const override { return {}; }
    void setItemEnabled(const QString&, int, bool) override {}
    void setItemChecked(const QString&, int, bool) override {}
    bool itemChecked(const QString&, int) const override { return false; }
    QString itemCaption(const QString&, int) const override { return {}; }
    void setArrayItems(const QString&, const QStringList&) override {}
    void popup(const QString&) override {}
    void setButtonToolTip(const QString&, const QString&) override {}
    void closeMainWindow() override {}
    void Nuevaaplicacion(const QString&) override {}
    void Abriraplicacion(const QString&, const QString&, const QString&, const QString&) override {}
    void Guardaraplicacion(const QString&) override {}
    QString GetDirname() const override { return {}; }
    QString GetExampleDir() const override { return {}; }
    QString GetTemplateDir() const override { return {}; }
    void Copiarecursos(const QString&, const QString&) override {}
    void Abreadministrador() override {}
    void Rutaejemplos(const QString&, const QString&) override {}
    void Muestraayuda(const QString&, const QString&, const QString&) override {}
    void Abredocumento(const QString&) override {}
    void Habilitacomandos(const QString&) override {}
    void Cambiarlibreria() override {}
};

inline CommandHost& commandHost() { return Port<CommandHost>::get(); }
