/*
 * Hands editor events, popup picks and the opening of tasks to the Moduleedita functions that
 * carry them out. One stateless object serves three ports, and three guards tie its installation
 * to the lifetime of EditControllers.
 */
#include "editcontrol/editcontrollers.h"

#include "editcontrol/moduleedita.h"
#include "ports/editcontrollerport.h"
#include "ports/editmenuport.h"
#include "ports/editstateport.h"

namespace {

class Controllers final : public EditControllerPort, public EditMenuPort, public EditStatePort {
public:
    // The mode is not forwarded, because Moduleedita::MenuAdmon has already stored it as the
    // edit-mode word before calling the controller.
    QString MenuAdmon(const QString& event, const QString&, const QString& context, const QString& message) override {
        return Moduleedita::AppControl(event, context, message);
    }
    QString MsecAdmon(const QString& event, int, const QString&, const QString& context,
                      const QString& message) override {
        return Moduleedita::SecControl(event, context, message);
    }
    void Menuaplicacion(const QString& word, int index) override { Moduleedita::Menuaplicacion(word, index); }
    void Menutarea(const QString& word, int index, const QString& caption) override {
        Moduleedita::Menutarea(word, index, caption);
    }
    void Abretarea(const QString& reference) override { Moduleedita::Abretarea(reference); }
};

}  // namespace

struct EditControllers::Impl {
    // Must stay ahead of the guards: members are destroyed in reverse order, so the guards go
    // while the object they refer to still exists.
    Controllers controllers;
    PortGuard<EditControllerPort> controllerGuard{&controllers};
    PortGuard<EditMenuPort> menuGuard{&controllers};
    PortGuard<EditStatePort> stateGuard{&controllers};
};

EditControllers::EditControllers() : d(std::make_unique<Impl>()) {}
EditControllers::~EditControllers() = default;
