/*
 * Gives the port a fallback object: one shared static instance whose overrides have empty bodies,
 * so callers can use it without a check.
 */
#include "tracer/tracerport.h"

namespace {

class NullTracer final : public TracerPort {
public:
    void Inicgraficador(QString&) override {}
    void AdminPltmenu(const QString&, int) override {}
    void Controlremoto(const QString&, const QString&) override {}
    void setPlotterLeft(int) override {}
    void placeRemoto(int, int) override {}
    void hideRemoto() override {}
};

}  // namespace

TracerPort& TracerPort::nullImpl() {
    static NullTracer impl;
    return impl;
}
