#pragma once
// The main window's application name and folders, its delay and its identity menu, as logic code reaches them
// (Mformpal.GetAppname, GetDirname, GetLibDir, RetardoCore, Identview).
#include <QString>

#include "platform/port.h"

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

    // Without the main window: no application name or folder, the program folder's library folder, no wait and
    // no menu.
    static MainWindowPort& nullImpl();
};

inline MainWindowPort& mainWindow() { return Port<MainWindowPort>::get(); }
