#pragma once
// Editing operations of the application object that the main window's commands start: textual functions,
// special state blocks and the global-data editors. LogicPorts installs the application object's own.
#include <QString>

#include "ports/port.h"

class ModelEditingPort {
public:
    virtual ~ModelEditingPort() = default;
    // "AGREGA" asks for and creates a textual function; "EDITA" opens, "SUPRIME" removes the one named by the
    // reference ("COD" nnn "." name).
    virtual void EditaTextuales(const QString& option, const QString& reference, const QString& complement) = 0;
    // "OPEN" shows the special state block (block key "EST700" ...) of the task named by the reference from
    // its fourth character on.
    virtual void Activabloques(const QString& option, const QString& taskReference, const QString& blockKey) = 0;
    // Opens the editor of the constants ("KTE"), value tables ("ROM") or redirections ("RDR").
    virtual void Editaconstante(const QString& value, int index, const QString& kind, const QString& message,
                                const QString& prefix, const QString& suffix, double x, double y, double corrX) = 0;

    // Without the editing operations nothing is changed and nothing opens.
    static ModelEditingPort& nullImpl();
};

inline ModelEditingPort& modelEditing() { return Port<ModelEditingPort>::get(); }
