#pragma once
// The controls that offer the undo step (the toolbar button "tbnDeshacer" and the Edit menu's undo entry), as
// the undo ring sees them: it only sets their enabled state.
#include <QString>

#include "ports/port.h"

class UndoControlPort {
public:
    virtual ~UndoControlPort() = default;
    // Enables or disables the control named by its caller ("tbnDeshacer" for the toolbar button).
    virtual void setControlEnabled(const QString& control, bool enabled) = 0;

    // Without the main window there is no control to set.
    static UndoControlPort& nullImpl();
};

inline UndoControlPort& undoControls() { return Port<UndoControlPort>::get(); }
