#pragma once
// What the application object's load and save need of the subsystems above it: the drawing section of the
// application file (the drawing store), the conditional-execution pseudo-code kept from the library (the CPU
// simulator) and the operand lists of the build (the compiler).
#include <QString>

#include "ports/port.h"

class LoadSavePort {
public:
    virtual ~LoadSavePort() = default;
    // Takes the drawing section of a file just read into the drawing store (Moduledraw.Cargadibujos).
    virtual void Cargadibujos(const QString& section) = 0;
    // The drawing section that a save writes into the application file (Moduledraw.Textodibujos).
    virtual QString Textodibujos() = 0;
    // Keeps the pseudo-code of the library's SMS block (Modulesimula.Fijapseudocodigo) and answers what is kept.
    virtual void Fijapseudocodigo(const QString& text) = 0;
    virtual QString pseudoCode() = 0;
    // Turns a field of operand codes into the library's operand expressions (Modulecompila.Traduceoperandos).
    virtual void Traduceoperandos(const QString& source, const QString& destination) = 0;

    // Without those subsystems no drawing is loaded or written, no pseudo-code is kept and no operand list is
    // translated.
    static LoadSavePort& nullImpl();
};

inline LoadSavePort& loadSave() { return Port<LoadSavePort>::get(); }
