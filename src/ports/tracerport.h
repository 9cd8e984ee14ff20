#pragma once
// The trace plotter (Formplot) and the gateway configuration window (Formremoto) as the main window and the
// tool controller reach them. Both are tool windows the main window places and hides; the plotter is loaded
// hidden at start-up.
#include <QString>

#include "ports/port.h"

class TracerPort {
public:
    virtual ~TracerPort() = default;
    // Opens the plotter with the grid list (kept when "") and hands its current grid list back.
    virtual void Inicgraficador(QString& gridList) = 0;
    // The plotter's popup menu: "Edicores" with the index of the clicked item; other words are ignored.
    virtual void AdminPltmenu(const QString& menuWord, int index) = 0;
    // Shows the gateway configuration window; both arguments are ignored.
    virtual void Controlremoto(const QString& word, const QString& argument) = 0;
    // The plotter window's left edge (twips).
    virtual void setPlotterLeft(int left) {}
    // Places (left and top in twips over the screen) and hides the gateway configuration window.
    virtual void placeRemoto(int left, int top) {}
    virtual void hideRemoto() {}

    // Without the windows nothing opens and the grid list stays as it was.
    static TracerPort& nullImpl();
};

inline TracerPort& tracerWindows() { return Port<TracerPort>::get(); }
