#pragma once
// What the document store needs of the build subsystem before the build itself exists: the build batch
// reference (Modulegral.Verificacompilar).
#include <QString>

#include "platform/port.h"

class BuildPort {
public:
    virtual ~BuildPort() = default;
    // "OPEN" remembers the current build batch text; "VERIFY" rewrites the batch when it changed.
    virtual void Verificacompilar(const QString& word) = 0;

    // Without the build subsystem nothing is remembered.
    static BuildPort& nullImpl();
};

inline BuildPort& buildPort() { return Port<BuildPort>::get(); }
