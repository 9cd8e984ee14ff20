/*
 * Lets load and save run with empty answers and no stored state.
 */
#include "ports/loadsaveport.h"

namespace {

class NullLoadSave final : public LoadSavePort {
public:
    void Cargadibujos(const QString&) override {}
    QString Textodibujos() override { return {}; }
    // The text is dropped, so pseudoCode answers empty even right after this call.
    void Fijapseudocodigo(const QString&) override {}
    QString pseudoCode() override { return {}; }
    void Traduceoperandos(const QString&, const QString&) override {}
};

}  // namespace

LoadSavePort& LoadSavePort::nullImpl() {
    static NullLoadSave impl;
    return impl;
}
