#pragma once
// The main window's trace button ("tbnTrazar") as the tool controller sets it: picture 22 while a simulation or
// a live trace started by the controller runs, picture 37 otherwise, with its tooltip.
#include <QString>

#include "ports/port.h"

class TraceButtonPort {
public:
    virtual ~TraceButtonPort() = default;
    virtual void setTraceButton(int picture, const QString& tooltip) = 0;
    virtual int traceButtonPicture() = 0;

    // Without the main window there is no button: it always reads as idle (37).
    static TraceButtonPort& nullImpl();
};

inline TraceButtonPort& traceButton() { return Port<TraceButtonPort>::get(); }
