/*
 * Leaves the caller's grid list untouched while no windows are installed; the placing calls fall
 * to the interface's own empty bodies.
 */
#include "ports/tracerport.h"

namespace {

class NullTracer final : public TracerPort {
public:
    void Inicgraficador(QString&) override {}
    void AdminPltmenu(const QString&, int) override {}
    void Controlremoto(const QString&, const QString&) override {}
};

}  // namespace

TracerPort& TracerPort::nullImpl() {
    static NullTracer impl;
    return impl;
}
