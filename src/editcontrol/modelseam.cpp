/*
 * Forwards each connection operation to the application object, which core() supplies anew on
 * every call, so nothing is kept here.
 */
#include "editcontrol/modelseam.h"

#include "store/classcore.h"

void ModelSeam::Inicioconexion(const QString& source, const QString& message, const QString& mode,
                               const QString& complement) {
    core().Inicioconexion(source, message, mode, complement);
}

QString ModelSeam::StatusConexion() { return core().StatusConexion(); }

int ModelSeam::Finalconexion(const QString& target) { return core().Finalconexion(target); }

int ModelSeam::Quitarconexion(const QString& reference) { return core().Quitarconexion(reference); }

QString ModelSeam::connectionStatus() { return core().connectionStatus(); }

void ModelSeam::setConnectionStatus(const QString& word) { core().setConnectionStatus(word); }

ModelSeam& ModelSeam::nullImpl() {
    static ModelSeam impl;
    return impl;
}
