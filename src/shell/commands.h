#pragma once
// The main window's commands apart from its widgets: the command executor behind the toolbar and the menu bar,
// the menu router with its refreshes, and the launchers of the main window's own popup menus. Everything the
// commands need of the main window itself (its menus' states, popups, geometry, pointer, file commands and
// shell services) goes through CommandHost, which the main window implements.
#include <QRect>
#include <QString>
#include <QStringList>

#include "platform/port.h"

class CommandHost {
public:
    virtual ~CommandHost() = default;

    // Window placement and pointer.
    virtual void Ubicaforms() = 0;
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

inline CommandHost& commandHost() { return Port<CommandHost>::get(); }

namespace commands {

// The address of the maker's web page ("tbnWebSite", the help popup's web item).
QString webSite();
// The text of the about message.
QString aboutText();

// Runs the command of a command key: the prologue (tool windows placed, gateway window hidden, a running live
// trace ended unless the key is "tbnTrazar", pointer busy), then the key's action, then the pointer back.
// A build, download, trace or CPU run asked for while one of them is still running is not started.
void Ejecutacomando(const QString& Clavecomando);
// The drop-down arrow of a toolbar button.
void Despliegaboton(const QString& buttonKey);
// The pointer over the toolbar at x twips from its left edge.
void toolbarMouseMove(int xTwips);

// The menu router: a menu-bar title clicked ("Archivo", "Edicion", "Depuracion", "Herramienta", "Opcion"), or
// item index of an item array ("Archivos" ... "Ayudas", "Edicion_A", "Edicion_B", "Edicion_C", "Ediglobales").
void Adminmenu(const QString& word, int index);

// Launchers of the main window's own popups: "LAUNCH", "DEFAULT" or "CONTEXT_" and the clicked item's number.
void Menuguardar(const QString& word);
void Menuherramientas(const QString& word);
void Menudepuracion(const QString& word);
void Menuayuda(const QString& word);
void Menureloj(const QString& word);

// The click of item index of an item array of the menu bar or a popup, forwarded to its owner.
void itemClicked(const QString& array, int index);
// The click of a single item with a handler of its own ("Ocultar este Menú" of the editors' popups), given by
// its owner and word.
void singleItemClicked(const QString& owner, const QString& word);

}  // namespace commands
