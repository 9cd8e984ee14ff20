#pragma once
// The main window's commands apart from its widgets: the command executor behind the toolbar and the menu bar,
// the menu router with its refreshes, and the launchers of the main window's own popup menus. Everything the
// commands need of the main window itself goes through CommandHost (ports/commandhost.h).
#include <QString>
#include <QStringList>

#include "ports/commandhost.h"

namespace commands {

// The address of the maker's web page ("tbnWebSite", the help popup's web item).
QString webSite();
// The text of the about message.
QString aboutText();

// Runs the command of a command key: the prologue (tool windows placed, gateway window hidden, a running live
// trace ended unless the key is "tbnTrazar", pointer busy), then the key's action, then the pointer back.
// A build, download, trace or CPU run asked for while one of them is still running is not started.
void Ejecutacomando(const QString& Clavecomando);
// Whether the command table holds the key (some keys are known and have no action: printing, the block clipboard
// and "tbnPrueba").
bool hasCommand(const QString& key);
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
