#pragma once
// Operations of the application object that the edit controllers call by their names: the connection drag
// (Inicioconexion, StatusConexion, Finalconexion and the connection status word) and the removal of connections
// (Quitarconexion). By default they are the application object's own; tests install a recording implementation with
// PortGuard.
#include <QString>

#include "ports/port.h"

class ModelSeam {
public:
    virtual ~ModelSeam() = default;
    // Starts a connection drag and returns when it has ended; a start while one is pending is ignored.
    virtual void Inicioconexion(const QString& source, const QString& message, const QString& mode,
                                const QString& complement);
    // The pending source; "" when no drag is pending.
    virtual QString StatusConexion();
    // Finishes the pending drag on a target: -1 when the store handled it (made, refused or cancelled), else 0.
    virtual int Finalconexion(const QString& target);
    // Removes the connections of a pin or an interface variable.
    virtual int Quitarconexion(const QString& reference);
    // The connection status word ("CONIFZ", "CONEST", "CONOK", "CONFAIL"; "" at start).
    virtual QString connectionStatus();
    virtual void setConnectionStatus(const QString& word);

    static ModelSeam& nullImpl();
};

inline ModelSeam& modelSeam() { return Port<ModelSeam>::get(); }
