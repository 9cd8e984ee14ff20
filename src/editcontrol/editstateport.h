#pragma once
// The edit state as the task editor reads and sets it: the open-task list, the current state reference and
// the edit-mode word, kept by the edit controllers.
#include <QString>

#include "platform/port.h"

class EditStatePort {
public:
    virtual ~EditStatePort() = default;
    // n <= 0: the whole open-task list (8-character entries ";TSK" nnn ":", focus task last), "" when none;
    // n > 0: "TSK" and three digits of the n-th entry from the end (1 = the focus task), "" when there is none.
    virtual QString Tareasabiertas(int n) = 0;
    // The current state reference ("EST" nnn "TSK" nnn), "" when none is set.
    virtual QString Leeestado() = 0;
    // Resets the current state into the focus task when it belongs to another; answers it.
    virtual QString Estadoenfoque() = 0;
    // Stores the edit-mode word.
    virtual void Fijamodo(const QString& word) = 0;
    // Makes the task (a reference ending in "TSK" and three digits) the focus task of the open-task list.
    virtual void Abretarea(const QString& reference) = 0;

    // Without the edit controllers the open-task list is read from its record (field 3 of ":DVC010"), no state
    // is current and nothing is stored or opened.
    static EditStatePort& nullImpl();
};

inline EditStatePort& editstate() { return Port<EditStatePort>::get(); }
