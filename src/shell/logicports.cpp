#include "shell/logicports.h"

#include "compiler/modulecompila_operands.h"
#include "drawing/moduledraw_store.h"
#include "ports/loadsaveport.h"
#include "simulator/modulesimula_pseudo.h"

namespace {

class LoadSaveServices final : public LoadSavePort {
public:
    void Cargadibujos(const QString& section) override { Moduledraw::Cargadibujos(section); }
    QString Textodibujos() override { return Moduledraw::Textodibujos(); }
    void Fijapseudocodigo(const QString& text) override { Modulesimula::Fijapseudocodigo(text); }
    QString pseudoCode() override { return Modulesimula::pseudoCode(); }
    void Traduceoperandos(const QString& source, const QString& destination) override {
        Modulecompila::Traduceoperandos(source, destination);
    }
};

}  // namespace

struct LogicPorts::Impl {
    LoadSaveServices loadSave;
    PortGuard<LoadSavePort> loadSaveGuard{&loadSave};
};

LogicPorts::LogicPorts() : d(std::make_unique<Impl>()) {}
LogicPorts::~LogicPorts() = default;
