#include "ports/indicatorport.h"

#include <utility>

#include "platform/longwork.h"

namespace {

class NullIndicators final : public IndicatorPort {
public:
    void Marcamodificado(const QString&, int) override {}
    int Estamodificado() override { return 0; }
    void Marcacompilar(const QString&) override {}
    int Requierecompilar() override { return 0; }
    void Muestraprogreso(const QString&, const QString&, const QString&) override {}
    void Muestraestado(const QString&, int, int, bool) override {}
};

}  // namespace

IndicatorPort& IndicatorPort::nullImpl() {
    static NullIndicators impl;
    return impl;
}

bool gateRefuses(std::function<void()> retry) {
    const QString word = LongWork::gate(std::move(retry));
    if (word.isEmpty()) {
        // Every wait has returned, and the word of a command held for them goes: that command runs now (a held
        // command asks again as it runs), or this one runs in its place.
        indicators().takeBackProgress(LongWork::heldWord());
        return false;
    }
    indicators().Muestraprogreso(word, QStringLiteral("NO_FOCUS"), QStringLiteral(" "));
    return true;
}

bool workRefuses() {
    const QString word = LongWork::running();
    if (word.isEmpty()) return false;
    indicators().Muestraprogreso(word, QStringLiteral("NO_FOCUS"), QStringLiteral(" "));
    return true;
}

void HeldMarks::Marcamodificado(const QString& word, int undo) {
    if (word == QLatin1String("SAVE")) m_modified = true;
    else m_real.Marcamodificado(word, undo);
}

void HeldMarks::Marcacompilar(const QString& word) {
    if (word == QLatin1String("SAVE")) m_compile = true;
    else m_real.Marcacompilar(word);
}

void HeldMarks::passOn() {
    if (m_modified) m_real.Marcamodificado(QStringLiteral("SAVE"), 0);
    if (m_compile) m_real.Marcacompilar(QStringLiteral("SAVE"));
}
