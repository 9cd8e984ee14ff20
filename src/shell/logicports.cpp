/*
 * Routes calls made through the load/save, editing, tool and menu ports to the code that carries
 * them out. The adapter classes hold no data and only forward, either to functions of the
 * subsystems or to the application object. LogicPorts creates one of each together with its guard,
 * and the connections last as long as that object lives. Callers therefore depend on the port
 * interfaces and not on the compiler, drawing, simulator or command code.
 */
#include "shell/logicports.h"

#include "compiler/modulecompila_operands.h"
#include "drawing/moduledraw_store.h"
#include "editcontrol/editcontrollers.h"
#include "ports/editingport.h"
#include "ports/loadsaveport.h"
#include "ports/menucommandport.h"
#include "ports/toolport.h"
#include "shell/commands.h"
#include "shell/tools.h"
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
        // core() is asked on each call, so no reference to the application object is kept here.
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

// The tool controller, as the subsystems reach it.
class ToolServices final : public ToolPort {
public:
    QString Controlherramientas(const QString& word, const QString& complement) override {
        return Modulegral::Controlherramientas(word, complement);
    }
};

// The command executor and the menu router, as the menu widgets reach them.
class MenuCommands final : public MenuCommandPort {
public:
    void Ejecutacomando(const QString& key) override { commands::Ejecutacomando(key); }
    void Despliegaboton(const QString& buttonKey) override { commands::Despliegaboton(buttonKey); }
    void toolbarMouseMove(int xTwips) override { commands::toolbarMouseMove(xTwips); }
    void Adminmenu(const QString& word, int index) override { commands::Adminmenu(word, index); }
    void itemClicked(const QString& array, int index) override { commands::itemClicked(array, index); }
    void singleItemClicked(const QString& owner, const QString& word) override {
        commands::singleItemClicked(owner, word);
    }
};

}  // namespace

// Members are built from top to bottom and destroyed from bottom to top. Each service must stay
// above the guard that takes its address, so that it exists before the guard is built and outlives
// it.
struct LogicPorts::Impl {
    LoadSaveServices loadSave;
    PortGuard<LoadSavePort> loadSaveGuard{&loadSave};
    ModelEditing editing;
    PortGuard<ModelEditingPort> editingGuard{&editing};
    // Has no guard here; holding it as a member ties its lifetime to that of the ports.
    EditControllers editControllers;
    ToolServices tools;
    PortGuard<ToolPort> toolGuard{&tools};
    MenuCommands menuCommands;
    PortGuard<MenuCommandPort> menuCommandGuard{&menuCommands};
};

LogicPorts::LogicPorts() : d(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr can delete Impl only where that type is complete.
LogicPorts::~LogicPorts() = default;
