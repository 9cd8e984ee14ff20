#pragma once
// The Ladder and plan window as the main window's tool controller reaches it.
#include <QString>

#include "ports/port.h"

class PictPort {
public:
    virtual ~PictPort() = default;
    // "LADDER" shows the application as a Ladder diagram, "CIRCUIT" the controller's electrical plan.
    virtual QString Controlpict(const QString& word, const QString& argument) = 0;

    // Without the window nothing is shown.
    static PictPort& nullImpl();
};

inline PictPort& pictView() { return Port<PictPort>::get(); }
