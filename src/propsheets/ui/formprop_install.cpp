/*
 * Registers a factory under the window's name and forwards port calls to whatever window the host
 * returns for that name. The factory runs the collected installers on the new window; installers
 * that come later reach an existing window directly.
 */
#include "propsheets/ui/formprop_install.h"

#include <vector>

#include "ports/port.h"
#include "ports/propport.h"
#include "ports/toolwindowhost.h"
#include "propsheets/ui/formprop.h"

namespace {

const QString kWindowName = QStringLiteral("Formprop");

using Installers = std::vector<std::function<void(Formprop&)>>;

// Opens sheets in the main window's property window, loading it on first use.
class PropForwarder final : public PropPort {
public:
    explicit PropForwarder(ToolWindowHost& main) : m_main(main) {}
    QString Propcontrol(const QString& kind, const QString& argument) override {
        if (auto* window = qobject_cast<Formprop*>(m_main.toolWindow(kWindowName)))
            return window->Propcontrol(kind, argument);
        // When the host gives no window, or one that is no Formprop, the cast yields null and the
        // caller gets a null string.
        return {};
    }

private:
    ToolWindowHost& m_main;
};

}  // namespace

struct FormpropInstall::Impl {
    explicit Impl(ToolWindowHost& m) : main(m), forwarder(m), guard(&forwarder) {}
    ToolWindowHost& main;
    std::shared_ptr<Installers> installers = std::make_shared<Installers>();
    PropForwarder forwarder;
    // Declared after the forwarder whose address it takes, so it is also destroyed before it.
    PortGuard<PropPort> guard;
};

FormpropInstall::FormpropInstall(ToolWindowHost& main) : d(std::make_unique<Impl>(main)) {
    // The factory captures the shared list and not this object, so the list lives as long as
    // either holds it.
    std::shared_ptr<Installers> installers = d->installers;
    main.registerToolWindow(kWindowName, [installers](ToolWindowHost& m) {
        auto* window = new Formprop(m.hostWindow());
        for (const auto& install : *installers) install(*window);
        return window;
    });
}

FormpropInstall::~FormpropInstall() = default;

void FormpropInstall::addSheets(std::function<void(Formprop&)> installer) {
    if (!installer) return;
    d->installers->push_back(installer);
    if (auto* window = qobject_cast<Formprop*>(d->main.loadedWindow(kWindowName))) installer(*window);
}
