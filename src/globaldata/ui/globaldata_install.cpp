/*
 * Connects the global data sheets and the events window to their hosts. Each property window gets
 * its own SheetsHolder as a child, while the events window comes from a factory registered under
 * kEventsWindow, the name by which EventsForwarder looks it up on each call.
 */
#include "globaldata/ui/globaldata_install.h"

#include <QObject>

#include "globaldata/globalsheets.h"
#include "globaldata/ui/formeven.h"
#include "globaldata/ui/lcdwidgets.h"
#include "ports/eventsport.h"
#include "ports/port.h"
#include "ports/toolwindowhost.h"
#include "propsheets/ui/formprop.h"
#include "propsheets/ui/formprop_install.h"

namespace {

const QString kEventsWindow = QStringLiteral("Formeven");

// The sheets and the LCD widgets of one property window, destroyed with it.
class SheetsHolder : public QObject {
public:
    // The member order matters: lcd refers to sheets.lcd and detaches from it in its destructor,
    // so sheets must be built first and destroyed last.
    explicit SheetsHolder(Formprop& window)
        : QObject(&window), sheets(window.logic()), lcd(sheets.lcd, window.sheetFrame()) {}
    GlobalSheets sheets;
    LcdWidgets lcd;
};

// The events window in the main window, loaded on first use.
class EventsForwarder final : public EventsPort {
public:
    explicit EventsForwarder(ToolWindowHost& main) : m_main(main) {}
    void showEditor() override {
        if (auto* w = qobject_cast<Formeven*>(m_main.toolWindow(kEventsWindow))) w->showInFront();
    }
    // The word is dropped when loadedWindow() gives no Formeven.
    void AdminEvnmenu(const QString& word, int index) override {
        if (auto* w = qobject_cast<Formeven*>(m_main.loadedWindow(kEventsWindow))) w->logic().AdminEvnmenu(word, index);
    }

private:
    ToolWindowHost& m_main;
};

}  // namespace

struct GlobaldataInstall::Impl {
    // The guard holds a pointer to events, so events is declared first and outlives it.
    explicit Impl(ToolWindowHost& main) : events(main), eventsGuard(&events) {}
    EventsForwarder events;
    PortGuard<EventsPort> eventsGuard;
};

GlobaldataInstall::GlobaldataInstall(ToolWindowHost& main, FormpropInstall& properties, MainMenus& menus)
    : d(std::make_unique<Impl>(main)) {
    properties.addSheets([](Formprop& window) { new SheetsHolder(window); });
    MainMenus* m = &menus;
    main.registerToolWindow(kEventsWindow, [m](ToolWindowHost& owner) { return new Formeven(owner.hostWindow(), m); });
}

GlobaldataInstall::~GlobaldataInstall() = default;
