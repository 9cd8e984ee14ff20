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
