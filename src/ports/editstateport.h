#pragma once
// Opening a task window in the edit controllers' open-task list, as the task editor's "TASK" word asks for it.
#include <QString>

#include "ports/port.h"

class EditStatePort {
public:
    virtual ~EditStatePort() = default;
    // Makes the task (a reference ending in "TSK" and three digits) the focus task of the open-task list,
    // appending its entry when absent, and its first state the current state.
    virtual void Abretarea(const QString& reference) = 0;

    // Without the edit controllers no task is opened.
    static EditStatePort& nullImpl();
};

inline EditStatePort& editState() { return Port<EditStatePort>::get(); }
