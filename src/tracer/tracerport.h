#pragma once
// The trace plotter (Formplot) and the gateway configuration window (Formremoto) as the shell reaches them.
#include <QString>

#include "platform/port.h"

class TracerPort {
public:
    virtual ~TracerPort() = default;
    // Opens the plotter with the grid list (when not empty) and hands its current grid list back in it.
    virtual void Inicgraficador(QString& gridList) = 0;
    // The plotter's popup menu kept in the main window ("Edicores" with the clicked item's index).
    virtual void AdminPltmenu(const QString& word, int index) = 0;
    // Sets the plotter window's left edge (twips).
    virtual void setPlotterLeft(int left) = 0;
    // Shows the gateway window modeless in front; both arguments are ignored.
    virtual void Controlremoto(const QString& word, const QString& argument) = 0;
    // Places (twips over the screen) and hides the gateway window.
    virtual void placeRemoto(int left, int top) = 0;
    virtual void hideRemoto() = 0;

    // Without the tracer windows nothing opens and the grid list comes back unchanged.
    static TracerPort& nullImpl();
};

inline TracerPort& tracer() { return Port<TracerPort>::get(); }
