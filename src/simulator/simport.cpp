/*
 * Answers the port with one shared object, built on first use, whose only state is the mode word
 * and which forwards state lists to the editor.
 */
#include "simulator/simport.h"

#include "platform/basictext.h"
#include "taskeditor/editorport.h"

namespace {

class NullSimulator final : public SimulatorPort {
public:
    void Fijamodosimula(const QString& word) override { m_mode = word; }
    QString Leemodosimula() override { return m_mode; }
    QString Controlsimula(const QString&, const QString&, const QString&) override { return {}; }
    void Ejecutacontinuo() override {}
    bool Ubicaeestados(const QString& states, const QString& mode) override {
        // "RUNNING" gives "RUNN" and "ON" gives "ONSH", so the word has four characters.
        const QString word = txt::Left(mode + QStringLiteral("SHOW"), 4);
        return !editor().Controledit(QStringLiteral("SIMULA"), word + QLatin1Char(':') + states).isEmpty();
    }

private:
    QString m_mode;
};

}  // namespace

SimulatorPort& SimulatorPort::nullImpl() {
    static NullSimulator impl;
    return impl;
}
