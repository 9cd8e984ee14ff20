#pragma once
// The two edit controllers as the task editor hands its events to them: the application-view controller
// (MenuAdmon) and the task-view controller (MsecAdmon). Each takes an editor event word ("MNUAPP", "MNUEST",
// "BTBFNC", "PRPSAVE", "STTCON", "FINCON", ...), the edit mode, the edit context and a message; the task-view
// controller also the task number. They answer a text. The editor reaches them through Moduleedita::MenuAdmon and
// Moduleedita::MsecAdmon, which keep the edit-mode word first.
#include <QString>

#include "ports/port.h"

class EditControllerPort {
public:
    virtual ~EditControllerPort() = default;
    virtual QString MenuAdmon(const QString& event, const QString& mode, const QString& context,
                              const QString& message) = 0;
    virtual QString MsecAdmon(const QString& event, int task, const QString& mode, const QString& context,
                              const QString& message) = 0;

    // Without the edit controllers every event is ignored and answers "".
    static EditControllerPort& nullImpl();
};

inline EditControllerPort& editControllers() { return Port<EditControllerPort>::get(); }
