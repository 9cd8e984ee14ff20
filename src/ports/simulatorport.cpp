/*
 * Holds the do-nothing simulator and the base-class route for state lists, which goes through the
 * editor port and so needs no installed simulator.
 */
#include "ports/simulatorport.h"

#include "platform/basictext.h"
#include "ports/editorport.h"

namespace {

class NullSimulator final : public SimulatorPort {
public:
    void Fijamodosimula(const QString&) override {}
    QString Leemodosimula() override { return {}; }
    QString Controlsimula(const QString&, const QString&, const QString&) override { return {}; }
};

}  // namespace

bool SimulatorPort::Ubicaeestados(const QString& states, const QString& mode) {
    // Padding before the cut keeps the word at four characters: "HIDESHOW" is cut to "HIDE".
    const QString word = txt::Left(mode + QStringLiteral("SHOW"), 4);
    return !editor().Controledit(QStringLiteral("SIMULA"), word + QLatin1Char(':') + states).isEmpty();
}

SimulatorPort& SimulatorPort::nullImpl() {
    static NullSimulator impl;
    return impl;
}
