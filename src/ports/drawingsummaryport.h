#pragma once
// The documentation summary of a drawing, as the task editor shows it beside task blocks and in its summary
// label.
#include <QString>

#include "ports/port.h"

class DrawingSummaryPort {
public:
    virtual ~DrawingSummaryPort() = default;
    // The text of the first text block of the drawing ("DRW" and three digits); "" when the drawing, its first
    // element or its text block is missing.
    virtual QString Resumendibujo(const QString& drawingKey) = 0;

    // Without the drawing store no drawing has a summary.
    static DrawingSummaryPort& nullImpl();
};

inline DrawingSummaryPort& drawingSummary() { return Port<DrawingSummaryPort>::get(); }
