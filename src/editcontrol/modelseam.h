#pragma once
// Operations of the application object that the edit controllers call by their names and that the document store
// does not offer yet: the internal clipboard with its moves and clones (Adminedicion) and the connection drag
// (Inicioconexion, StatusConexion, Finalconexion and the connection status word). Each one reaches the application
// object here once it has it; until then the default does what a store without it would: nothing is copied, moved or
// cloned, no drag starts, and only the status word is kept. Tests install a recording implementation with PortGuard.
#include <QString>

#include "ports/port.h"

class ModelSeam {
public:
    virtual ~ModelSeam() = default;
    // Starts a connection drag and returns when it has ended; a start while one is pending is ignored.
    virtual void Inicioconexion(const QString& source, const QString& message, const QString& mode,
                                const QString& complement) {}
    // The pending source; "" when no drag is pending.
    virtual QString StatusConexion() { return QString(); }
    // Finishes the pending drag on a target: -1 when the store handled it (made, refused or cancelled), else 0.
    virtual int Finalconexion(const QString& target) { return 0; }
    // The connection status word ("CONIFZ", "CONEST", "CONOK", "CONFAIL"; "" at start).
    virtual QString connectionStatus() { return m_status; }
    virtual void setConnectionStatus(const QString& word) { m_status = word; }

    static ModelSeam& nullImpl();

private:
    QString m_status;
};

inline ModelSeam& modelSeam() { return Port<ModelSeam>::get(); }
