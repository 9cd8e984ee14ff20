#pragma once
// What the document store and the shell reach of the build subsystem: the build
// batch reference (Modulegral.Verificacompilar) and the build controller (Modulecompila.Controlcompila).
#include <QString>

#include "ports/port.h"

class BuildPort {
public:
    virtual ~BuildPort() = default;
    // "OPEN" remembers the current build batch text; "VERIFY" rewrites the batch when it changed.
    virtual void Verificacompilar(const QString& word) = 0;
    // A build command word ("CLRTEST", "COMPILAR", "QUEMAR", ...); flag -1 when the program rather than the user
    // asks. Callers here ignore the answer.
    virtual QString Controlcompila(const QString& word, int flag) { return QString(); }

    // Without the build subsystem nothing is remembered.
    static BuildPort& nullImpl();
};

inline BuildPort& buildPort() { return Port<BuildPort>::get(); }
