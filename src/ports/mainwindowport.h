#pragma once
// The main window's application name and folders, its caption, closing flag, delay and identity menu, as logic
// code reaches them (Mformpal.GetAppname, GetDirname, SetAppName, the folder pairs, Tituloapp, Terminar,
// RetardoCore, Identview, Modeportview).
#include <QString>

#include "ports/port.h"

class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;
    // The current application's file name with its extension; "" for an application without a file of its own.
    virtual QString GetAppname() = 0;
    // The current application's folder, normally ending in a separator.
    virtual QString GetDirname() = 0;
    // The initial folder of the library dialog, ending in a separator.
    virtual QString GetLibDir() = 0;
    // Waits ms milliseconds while window events go on; returns at once while another such wait runs.
    virtual void RetardoCore(int ms) = 0;
    // The identity menu: items "Id = 1" to "Id = " count (count 0 leaves the items), caption with the identity.
    virtual void Identview(int identity, int count) = 0;
    // The port menu: "LST:" and port names joined by ";" rebuild its entries; the title shows item index.
    virtual void Modeportview(int index, const QString& listing);

    // "CLEAR" leaves the application unnamed; a path names the current application (pbolNoext -1: the name
    // without its extension).
    virtual void SetAppName(const QString& pstrAppname, int pbolNoext);
    // The caption for an application path ("": an unnamed application).
    virtual void Tituloapp(const QString& pstrAppname);
    // Folder pairs: Set stores the folder part of a path; Get answers a folder ending in a separator.
    virtual void SetLibDir(const QString& pstrNombre);
    virtual QString GetNewfileDir();
    virtual void SetNewfileDir(const QString& pstrNombre);
    virtual QString GetExampleDir();
    virtual void SetExampleDir(const QString& pstrNombre);
    virtual QString GetTemplateDir();
    virtual void SetTemplateDir(const QString& pstrNombre);
    // The closing flag: -1 once shut-down was confirmed, else 0.
    virtual int Terminar();
    // The hidden check box "Ver Compilación" (Checkvercompila): 1 ticked, 0 not. The build controller sets it
    // before every build; the build script reads it at the end of the build to decide whether to show the report.
    virtual int Checkvercompila();
    virtual void setCheckvercompila(int value);

    // Without the main window: no application name or folder, the program folder's library folder, the work
    // folder's template, example and prototype folders, no caption, no wait and no menus, the box "Ver
    // Compilación" not ticked; names, folders and ticks given are not kept.
    static MainWindowPort& nullImpl();
};

inline MainWindowPort& mainWindow() { return Port<MainWindowPort>::get(); }
