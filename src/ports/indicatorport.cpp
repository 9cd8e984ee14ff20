#include "ports/indicatorport.h"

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

void WithoutEditMarks::Marcamodificado(const QString& word, int undo) {
    if (word != QLatin1String("SAVE")) m_real.Marcamodificado(word, undo);
}

void WithoutEditMarks::Marcacompilar(const QString& word) {
    if (word != QLatin1String("SAVE")) m_real.Marcacompilar(word);
}
