/*
 * Answers the calls of the port with empty results through one shared object, built on first use,
 * that keeps no state.
 */
#include "simulator/simulatorport.h"

namespace {

class NullSimulator final : public SimulatorPort {
public:
    void Fijamodosimula(const QString&) override {}
    QString Leemodosimula() override { return {}; }
    QString Controlsimula(const QString&, const QString&, const QString&) override { return {}; }
};

}  // namespace

SimulatorPort& SimulatorPort::nullImpl() {
    static NullSimulator impl;
    return impl;
}
