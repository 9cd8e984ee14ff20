#pragma once
// What the document store and the main window need of the build subsystem before the build itself exists: the
// build batch reference (Modulegral.Verificacompilar) and the build controller (Modulecompila.Controlcompila).
#include <QString>

#include "platform/port.h"

class BuildPort {
public:
    virtual ~BuildPort() = default;
    // "OPEN" remembers the current build batch text; "VERIFY" rewrites the batch when it changed.
    virtual void Verificacompilar(const QString& word) = 0;
    // The build and download controller: "COMPILAR", "VERSION", "QUEMAR", "ACTUAL", "KORTEST", "KORINIC",
    // "CLRTEST"; flag -1 when the program starts it, 0 when the user does. Failures are reported by the build.
    virtual QString Controlcompila(const QString& word, int flag) = 0;

    // Without the build subsystem nothing is remembered and nothing is built or downloaded.
    static BuildPort& nullImpl();
};

inline BuildPort& buildPort() { return Port<BuildPort>::get(); }
