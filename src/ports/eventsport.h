#pragma once
// The calendar events editor (Formeven) as the main window reaches it.
#include <QString>

#include "ports/port.h"

class EventsPort {
public:
    virtual ~EventsPort() = default;
    // Shows the events editor in front (it loads the application's events when activated).
    virtual void showEditor() = 0;
    // Its popup menu kept in the main window.
    virtual void AdminEvnmenu(const QString& word, int index) = 0;

    // Without the events editor nothing opens.
    static EventsPort& nullImpl();
};

inline EventsPort& eventsEditor() { return Port<EventsPort>::get(); }
