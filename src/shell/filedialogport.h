#pragma once
// The system's open-file dialog of the main window (Modulegral.Dialogoabrir), as logic code reaches it.
#include <QString>

#include "platform/port.h"

class FileDialogPort {
public:
    virtual ~FileDialogPort() = default;
    // Shows the open dialog with the title, proposed file name, initial folder and filter ("description|pattern"
    // pairs joined by "|", no mode prefix); answers the chosen path, "" when the user cancels.
    virtual QString Dialogoabrir(const QString& fileName, const QString& folder, const QString& filter,
                                 const QString& title) = 0;

    // Without the main window every dialog is cancelled.
    static FileDialogPort& nullImpl();
};

inline FileDialogPort& fileDialogs() { return Port<FileDialogPort>::get(); }
