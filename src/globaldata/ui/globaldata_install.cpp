#include "globaldata/ui/globaldata_install.h"

#include <QObject>

#include "globaldata/globalsheets.h"
#include "globaldata/ui/formeven.h"
#include "globaldata/ui/lcdwidgets.h"
#include "ports/editingport.h"
#include "ports/eventsport.h"
#include "ports/port.h"
#include "propsheets/ui/formprop.h"
#include "propsheets/ui/formprop_install.h"
#include "shell/ui/mformpal.h"
#include "store/classcore.h"

namespace {

const QString kEventsWindow = QStringLiteral("Formeven");

// The sheets and the LCD widgets of one property window, destroyed with it.
class SheetsHolder : public QObject {
public:
    explicit SheetsHolder(Formprop& window)
        : QObject(&window), sheets(window.logic()), lcd(sheets.lcd, window.sheetFrame()) {}
    GlobalSheets sheets;
    LcdWidgets lcd;
};

// The events window in the main window, loaded on first use.
class EventsForwarder final : public EventsPort {
public:
    explicit EventsForwarder(Mformpal& main) : m_main(main) {}
    void showEditor() override {
        if (auto* w = qobject_cast<Formeven*>(m_main.toolWindow(kEventsWindow))) w->showInFront();
    }
    void AdminEvnmenu(const QString& word, int index) override {
        if (auto* w = qobject_cast<Formeven*>(m_main.loadedWindow(kEventsWindow))) w->logic().AdminEvnmenu(word, index);
    }

private:
    Mformpal& m_main;
};

// The constants and tables sheets open from the application object; the other editing operations are not here.
class GlobalEditing final : public ModelEditingPort {
public:
    void EditaTextuales(const QString& o, const QString& r, const QString& c) override {
        ModelEditingPort::nullImpl().EditaTextuales(o, r, c);
    }
    void Activabloques(const QString& o, const QString& t, const QString& b) override {
        ModelEditingPort::nullImpl().Activabloques(o, t, b);
    }
    void Editaconstante(const QString& value, int index, const QString& kind, const QString& message,
                        const QString& prefix, const QString& suffix, double x, double y, double corrX) override {
        core().Editaconstante(value, index, kind, message, prefix, suffix, x, y, corrX);
    }
};

}  // namespace

struct GlobaldataInstall::Impl {
    explicit Impl(Mformpal& main) : events(main), eventsGuard(&events), editingGuard(&editing) {}
    EventsForwarder events;
    GlobalEditing editing;
    PortGuard<EventsPort> eventsGuard;
    PortGuard<ModelEditingPort> editingGuard;
};

GlobaldataInstall::GlobaldataInstall(Mformpal& main, FormpropInstall& properties, MainMenus& menus)
    : d(std::make_unique<Impl>(main)) {
    properties.addSheets([](Formprop& window) { new SheetsHolder(window); });
    MainMenus* m = &menus;
    main.registerToolWindow(kEventsWindow, [m](Mformpal& owner) { return new Formeven(&owner, m); });
}

GlobaldataInstall::~GlobaldataInstall() = default;
