#pragma once
// The system's open-file and save-file dialogs of the main window (Modulegral.Dialogoabrir, Dialogoguardar), as
// logic code reaches them.
#include <QString>

#include "ports/port.h"

class FileDialogPort {
public:
    virtual ~FileDialogPort() = default;
    // Shows the open dialog with the title, proposed file name, initial folder and filter ("description|pattern"
    // pairs joined by "|", no mode prefix); answers the chosen path, "" when the user cancels.
    virtual QString Dialogoabrir(const QString& fileName, const QString& folder, const QString& filter,
                                 const QString& title) = 0;
    // The save dialog, with the same arguments; it asks before an existing file is replaced.
    virtual QString Dialogoguardar(const QString& fileName, const QString& folder, const QString& filter,
                                   const QString& title) {
        return QString();
    }

    // Without the main window every dialog is cancelled.
    static FileDialogPort& nullImpl();
};

inline FileDialogPort& fileDialogs() { return Port<FileDialogPort>::get(); }
