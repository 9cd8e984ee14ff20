// The program: one application object, the main window and the windows it hosts; the main window's load event
// starts the program and its close event, after the save question, ends it.
#include <QApplication>

#include "compiler/modulecompila.h"
#include "drawing/ui/formdraw_ports.h"
#include "drawing/ui/formpict_ports.h"
#include "globaldata/ui/globaldata_install.h"
#include "platform/wait.h"
#include "ports/buildport.h"
#include "ports/editorport.h"
#include "ports/port.h"
#include "ports/simulatorport.h"
#include "propsheets/ui/formprop_install.h"
#include "propsheets/ui/settingsheets_install.h"
#include "seriallink/commstandin.h"
#include "seriallink/ui/formcom.h"
#include "shell/logicports.h"
#include "shell/qtspanish.h"
#include "shell/ui/commands_host.h"
#include "shell/ui/imagelist.h"
#include "shell/ui/mformpal.h"
#include "shell/ui/mformpal_ports.h"
#include "simulator/modulesimula_commands.h"
#include "simulator/ui/formcpuport.h"
#include "taskeditor/ui/formedit.h"
#include "tracer/ui/tracer_ports.h"
#include "widgets/ui/pasteguard.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationName(QStringLiteral("Varnok"));
    QApplication::setWindowIcon(imagelist::programIcon());
    qtspanish::install(&app);
    // Every paste into a text box is done from one read of what is offered (Qt 6.4 reads twice and ends the program
    // when the second read finds nothing).
    PasteGuard pasteGuard;

    // Until the communications window is loaded, the serial link is a stand-in that opens no port.
    CommStandIn comm;
    PortGuard<CommPort> commGuard(&comm);

    LogicPorts logicPorts;
    Mformpal window;
    MformpalPorts ports(window);
    MformpalCommands commands(window);
    FormdrawPorts drawings(window);
    FormpictPorts pictures(window);
    FormpropInstall properties(window);
    installSettingsSheets(properties);
    GlobaldataInstall globaldata(window, properties, commands.menus());
    TracerPorts tracers(window);
    auto* taskEditor = new Formedit;
    window.setTaskEditor(taskEditor);
    PortGuard<EditorPort> editorGuard(taskEditor);
    PortGuard<SimulatorPort> simulatorGuard(&Modulesimula::port());
    PortGuard<BuildPort> buildGuard(&Modulecompila::port());
    // The communications window owns the serial port; it is loaded hidden when the program starts and is the
    // serial link from then on.
    window.registerToolWindow(QStringLiteral("Formcom"), [](Mformpal& main) {
        auto* comm = new Formcom(&main);
        comm->Formload();
        return comm;
    });
    FormcpuPort cpuWindow(window);

    if (!window.Formload()) return 0;
    window.showMaximized();
    return wait::topLevel();
}
