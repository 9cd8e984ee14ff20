#include "shell/logicports.h"

#include "compiler/modulecompila_operands.h"
#include "drawing/moduledraw_store.h"
#include "editcontrol/editcontrollers.h"
#include "ports/editingport.h"
#include "ports/loadsaveport.h"
#include "simulator/modulesimula_pseudo.h"
#include "store/classcore.h"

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

// The main window's commands reach these editing operations of the application object.
class ModelEditing final : public ModelEditingPort {
public:
    void EditaTextuales(const QString& option, const QString& reference, const QString& complement) override {
        core().EditaTextuales(option, reference, complement);
    }
    void Activabloques(const QString& option, const QString& taskReference, const QString& blockKey) override {
        core().Activabloques(option, taskReference, blockKey);
    }
    void Editaconstante(const QString& value, int index, const QString& kind, const QString& message,
                        const QString& prefix, const QString& suffix, double x, double y, double corrX) override {
        core().Editaconstante(value, index, kind, message, prefix, suffix, x, y, corrX);
    }
};

}  // namespace

struct LogicPorts::Impl {
    LoadSaveServices loadSave;
    PortGuard<LoadSavePort> loadSaveGuard{&loadSave};
    ModelEditing editing;
    PortGuard<ModelEditingPort> editingGuard{&editing};
    EditControllers editControllers;
};

LogicPorts::LogicPorts() : d(std::make_unique<Impl>()) {}
LogicPorts::~LogicPorts() = default;
