#pragma once
// The readable forms of conditions and actions that the task windows show: a condition token list as
// "(A ? ON) " lines ending in "__", an action token list as its behaviour mark and a C-like statement.
#include <QString>

#include "platform/port.h"

class ReadablePort {
public:
    virtual ~ReadablePort() = default;
    virtual QString Presentacondiciones(const QString& expresion, const QString& formato) = 0;
    virtual QString Presentaaccion(const QString& expresion, const QString& formato) = 0;

    // Without the token languages every text reads as empty.
    static ReadablePort& nullImpl();
};

inline ReadablePort& readable() { return Port<ReadablePort>::get(); }
