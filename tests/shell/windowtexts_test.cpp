// Every window, dialog and sheet of the program, opened offscreen as a user opens it, with the program's font:
// no text is wider or taller than the room its window gives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "common/fakes.h"
#include "common/testenv.h"
#include "drawing/drawmessages.h"
#include "drawing/ui/formdraw.h"
#include "drawing/ui/formdraw_ports.h"
#include "drawing/ui/formpict_ports.h"
#include "globaldata/ui/globaldata_install.h"
#include "platform/ansicodec.h"
#include "platform/modulegral_folders.h"
#include "platform/settingsstore.h"
#include "platform/twips.h"
#include "ports/commandhost.h"
#include "ports/cpuwindowport.h"
#include "ports/editingport.h"
#include "ports/editorport.h"
#include "ports/formtextport.h"
#include "ports/indicatorport.h"
#include "ports/port.h"
#include "ports/propport.h"
#include "ports/simulatorport.h"
#include "ports/tracerport.h"
#include "propsheets/settingsheets.h"
#include "propsheets/sheet_examples.h"
#include "propsheets/ui/formprop.h"
#include "propsheets/ui/formprop_install.h"
#include "propsheets/websource.h"
#include "seriallink/linkclock.h"
#include "seriallink/linktexts.h"
#include "seriallink/serialline.h"
#include "seriallink/ui/formcom.h"
#include "shell/apptest.h"
#include "shell/commands.h"
#include "shell/mainsettings.h"
#include "shell/shelltest.h"
#include "shell/textroom.h"
#include "shell/ui/commands_host.h"
#include "shell/ui/mformpal.h"
#include "shell/ui/mformpal_ports.h"
#include "shell/ui/modulegral_forms.h"
#include "simulator/modulesimula_commands.h"
#include "simulator/modulesimula_debug.h"
#include "simulator/modulesimula_window.h"
#include "simulator/ui/formcpuport.h"
#include "store/classcore.h"
#include "taskeditor/ui/formedit.h"
#include "tracer/gatewaytexts.h"
#include "tracer/tracertexts.h"
#include "tracer/ui/formplot.h"
#include "tracer/ui/formremoto.h"
#include "tracer/ui/tracer_ports.h"
#include "widgets/ui/formdlg.h"
#include "widgets/ui/windowplace.h"

namespace {

// ---- Stand-ins for what lies outside the program ------------------------------------------------------------------

// A system with two ports.
class TwoPorts final : public PortEnumerator {
public:
    QStringList availablePorts() override { return {QStringLiteral("ttyUSB0"), QStringLiteral("ttyS0")}; }
};

// The examples server, answering its listing or nothing.
class ExampleServer final : public sheet::WebSource {
public:
    bool online = true;
    // The address is ignored: online, every request gets the same listing of three names separated
    // by semicolons; offline, a default-made answer without text.
    sheet::WebAnswer fetch(const QString&) override {
        if (!online) return {};
        return {sheet::WebAnswer::Status::Ok,
                QByteArrayLiteral("<LISTADO><L>Semaforo.Kvr;Bomba.Kvr;Marcha_Paro.Kvr</L></LISTADO>")};
    }
    QString siteName() const override { return QStringLiteral("www.quorvane.com"); }
};

// Shows no list and just remembers the folder it was last asked to show, so that currentFolder()
// can answer it.
class NoFolderList final : public sheet::FolderListView {
public:
    void showList(const QString& folder) override { m_folder = folder; }
    QString currentFolder() const override { return m_folder; }
    void hideList() override {}

private:
    QString m_folder;
};

// Keeps the settings sheets of one Formprop alive for as long as that window. It is a QObject
// child of the window, so Qt deletes it with the window and nobody has to store the pointer.
class SheetsHolder final : public QObject {
public:
    SheetsHolder(Formprop& window, ExampleServer& server)
        : QObject(&window), m_sheets(window.logic(), &server, &m_folders) {}

private:
    // Has to stay above m_sheets, whose constructor takes its address: members are built in this
    // order and destroyed in reverse.
    NoFolderList m_folders;
    sheet::SettingsSheets m_sheets;
};

// The program's dialog window, shown without waiting for an answer.
class ShownDialogs final : public DialogPort {
public:
    explicit ShownDialogs(Mformpal& main) : m_main(main) {}
    // Turns a message into a question with the mode OK_ followed by the time text; the number and
    // the last text are dropped.
    void Presentamensajes(const QString& time, const QString& mensaje, const QString& caption, int,
                          const QString&) override {
        dlg()->Confirmaopcion(QStringLiteral("OK_") + time, mensaje, caption, QString(), 0);
    }
    // Passes the call on to the real dialog window with WAIT taken out of the mode, so that it
    // returns while the dialog is still on the screen to be measured. The editors below do the
    // same.
    QString Confirmaopcion(const QString& mode, const QString& m, const QString& c, const QString& d, int) override {
        return dlg()->Confirmaopcion(noWait(mode), m, c, d, 0);
    }
    QString Editatexto(const QString& mode, const QString& m, const QString& c, const QString& d, double x, double y,
                       double cx) override {
        return dlg()->Editatexto(noWait(mode), m, c, d, x, y, cx);
    }
    QString Editavalor(const QString& mode, const QString& m, const QString& c, const QString& d, double x, double y,
                       double cx) override {
        return dlg()->Editavalor(noWait(mode), m, c, d, x, y, cx);
    }
    QString Editaslide(const QString& mode, const QString& m, const QString& c, const QString& d, double x, double y,
                       double cx) override {
        return dlg()->Editaslide(noWait(mode), m, c, d, x, y, cx);
    }
    QString Editatiempo(const QString& mode, const QString& m, const QString& c, const QString& d, double x, double y,
                        double cx) override {
        return dlg()->Editatiempo(noWait(mode), m, c, d, x, y, cx);
    }
    QString Editadias(const QString& mode, const QString& m, const QString& c, const QString& d, double x, double y,
                      double cx) override {
        return dlg()->Editadias(noWait(mode), m, c, d, x, y, cx);
    }
    QString Importatareas(const QString& mode, const QString& m, const QString& c, const QString& d, double x, double y,
                          double cx) override {
        return dlg()->Importatareas(noWait(mode), m, c, d, x, y, cx);
    }
    void Forzarcierre() override {}

    // Asked of the main window at each call and not kept, because this object is built as a member
    // of Program before Formload() has run.
    Formdlg* dlg() { return m_main.dialogWindow(); }

private:
    // Takes the mode by value because remove() changes the text in place. It cuts out WAIT
    // wherever it stands and leaves the rest: OK_ESC_NO_WAIT_TIME=5000 becomes
    // OK_ESC_NO__TIME=5000.
    static QString noWait(QString mode) { return mode.remove(QStringLiteral("WAIT")); }
    Mformpal& m_main;
};

// A library's definitions of the functions the fixture's maneuvers call.
const QString kFunctionDefinitions = QStringLiteral(
    "<RSC>\r\n<FNH>\r\n"
    "<:Fija>Fija|Fijar un valor|||:INP,tx|CTE002/0/255/1|:SYB|:VRI###,tx|CTE002/0/100/1/&Uno;Dos||"
    "Entrada|Valor|Comparación|Tabla|Número||Primer párrafo|Segundo párrafo|Uno\\nDos\r\n"
    "</FNH>\r\n</RSC>");

// ---- The program ----------------------------------------------------------------------------------------------------

// The program as it starts on a screen of a common size, with its windows installed; the serial port, the examples
// server, the build, the desktop and the file dialogs stand in; dialogs show without waiting. The application is a
// shipped example.
class Program : public ProgramFolders {
public:
    explicit Program(const QSize& screenSize = QSize(1366, 768)) : screen(QRect(QPoint(0, 0), screenSize)) {
        // The folder has to exist first, since QFile::copy makes none. The tests then work on a
        // copy and leave the shipped example as it is.
        QDir().mkpath(work + QStringLiteral("/Kvr"));
        QFile::copy(testenv::programDir() + QStringLiteral("/Kvz/Semaforo.Kvr"),
                    work + QStringLiteral("/Kvr/Semaforo.Kvr"));
        for (const char* sub : {"Kvn", "Kvp", "Kvr/Examples", "Bin"}) QDir().mkpath(work + "/" + sub);
        const QString options = QStringLiteral("Options");
        // Written before main.Formload(), so that the settings already name the copied application
        // when the main window loads.
        settingsstore::SaveSetting(options, QStringLiteral("Nombre_Aplicacion"), QStringLiteral("Semaforo.Kvr"));
        settingsstore::SaveSetting(options, QStringLiteral("Directorio_Aplicacion"), work + QStringLiteral("/Kvr/"));

        // The holder is not stored here because the window it is given owns it. It keeps using the
        // server of this Program, which therefore has to outlive the window.
        properties.addSheets([this](Formprop& window) { new SheetsHolder(window, server); });
        main.registerToolWindow(QStringLiteral("Formcom"), [this](Mformpal& m) {
            auto* comm = new Formcom(&m, line, portList, clock);
            comm->Formload();
            return comm;
        });
        main.setTaskEditor(editor);
        // Kept in a field because gtest's ASSERT macros cannot be used in a constructor; each test
        // that makes a Program asserts it before going on.
        started = main.Formload();
        // The window takes the screen's size as at start (its height less 240 twips) and lays out its status
        // frame for it.
        main.resize(screenSize.width(), twips::toPx(twips::fromPx(screenSize.height()) - 240));
        Modulegral::Cargaforms();
        main.show();
        // Lets the events of showing the window run, so that its layout is settled before a case
        // opens or measures anything.
        QApplication::processEvents();
    }
    // Runs while the members still exist, so the simulator's state is reset before its port and
    // the main window go away. The settings are cleared so that the next Program does not start
    // from them.
    ~Program() {
        Modulesimula::resetState();
        shelltest::clearSettings();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The windows the program places stay within the screen.
    windowplace::AreaOverride screen;
    // The line, the port list, the clock and the server stand above main because its tool windows
    // and sheets hold references to them: being built earlier, they are destroyed after it.
    shelltest::NoLine line;
    TwoPorts portList;
    QtLinkClock clock;
    ExampleServer server;
    // The installers below all take this window by reference, so it has to be declared before them
    // and goes away after them.
    Mformpal main;
    MformpalPorts ports{main};
    MformpalCommands commands{main};
    FormdrawPorts drawings{main};
    FormpictPorts pictures{main};
    FormpropInstall properties{main};
    // Needs both the property sheets and the menus of the commands, so it has to stay below those
    // two members.
    GlobaldataInstall globaldata{main, properties, commands.menus()};
    TracerPorts tracers{main};
    FormcpuPort cpuWindow{main};
    // Declared above editorGuard, which reads this pointer when it is built. The constructor's
    // body later gives the same editor to the main window.
    Formedit* editor = new Formedit;
    PortGuard<EditorPort> editorGuard{editor};
    PortGuard<SimulatorPort> simulatorGuard{&Modulesimula::port()};
    shelltest::FakeBuild build;
    PortGuard<BuildPort> buildGuard{&build};
    ShownDialogs dialogs{main};
    PortGuard<DialogPort> dialogGuard{&dialogs};
    shelltest::FakeFileDialogs files;
    PortGuard<FileDialogPort> filesGuard{&files};
    shelltest::RecordingDesktop desk;
    PortGuard<DesktopPort> deskGuard{&desk};
    bool started = false;
};

// Opens a settings sheet through the property sheets' port and then fetches the window by name,
// since the call itself does not hand it back. The answer is null if no window of that name is
// loaded or it is not a Formprop.
Formprop* sheet(Program& p, const char* kind, const QString& argument = QString()) {
    propertySheets().Propcontrol(QLatin1String(kind), argument);
    return qobject_cast<Formprop*>(p.main.loadedWindow(QStringLiteral("Formprop")));
}

// Runs a command by its key and answers the window loaded under the given name afterwards. That a
// window is loaded does not say it is showing, so the tests check isVisible() as well.
QWidget* command(Program& p, const char* key, const char* window) {
    commands::Ejecutacomando(QLatin1String(key));
    return p.main.loadedWindow(QLatin1String(window));
}

// A window as a user opens it: the case answers the window to measure, shown. The cases run in order on one
// program, as a user opens one window after another.
struct WindowCase {
    // Names the case in failure texts and is also what TheWindowsHaveRoomOnASmallScreen looks it
    // up by, so a change here has to be made in that list too.
    const char* name;
    // A null answer ends the test, because later cases may build on what this one leaves behind.
    std::function<QWidget*(Program&)> open;
};

// The order matters, since cases leave their state to the next ones: the coordinates option stays
// on, the examples server stays offline, and the simulator's smallest size reuses the window
// opened just before it. New cases belong above the last one, which replaces the application.
const WindowCase kWindows[] = {
    {"Ventana principal", [](Program& p) -> QWidget* { return &p.main; }},
    {"Ventana principal con un mensaje",
     [](Program& p) -> QWidget* {
         // The path is the real one of the work folder, so the text is as long as a message about
         // a file of this run would be.
         indicators().Muestraestado(QStringLiteral(" No se puede leer el diagrama eléctrico  ") + p.work +
                                        QStringLiteral("/Plano_KS08SH32.png"),
                                    0x104000, 0, false);
         return &p.main;
     }},
    {"Editor con coordenadas",
     [](Program& p) -> QWidget* {
         // The option is set before the editor is driven to a point, so that the main window is
         // measured with coordinates to show. The case does not switch the option off again.
         Modulegral::setOption(QStringLiteral("Opcion_VerCoordenadas"), QStringLiteral("1"));
         p.editor->Controledit(QStringLiteral("INIC"), QString());
         p.editor->Picturecontrol(QStringLiteral("MOVE"), 0, 7800, 3150, 0);
         return &p.main;
     }},
    {"Comunicaciones",
     [](Program& p) -> QWidget* {
         // Fetched with toolWindow(), under the name Program registered its factory for. The cast
         // has to succeed, as the window is used at once.
         auto* comm = qobject_cast<Formcom*>(p.main.toolWindow(QStringLiteral("Formcom")));
         comm->showWindow();
         return comm;
     }},
    {"Hoja de periféricos", [](Program& p) -> QWidget* { return sheet(p, "PERIFERICOS"); }},
    {"Hoja de comunicaciones", [](Program& p) -> QWidget* { return sheet(p, "COMUNICA"); }},
    {"Hoja de la aplicación", [](Program& p) -> QWidget* { return sheet(p, "APLICA"); }},
    {"Hoja de la tarea", [](Program& p) -> QWidget* { return command(p, "tbnPropTsk", "Formprop"); }},
    {"Hoja de trazado", [](Program& p) -> QWidget* { return sheet(p, "TRAZADO"); }},
    {"Hoja de entrada", [](Program& p) -> QWidget* { return sheet(p, "ENTRADAS", QStringLiteral(":INP000|ENTRA_1")); }},
    {"Hoja de salida", [](Program& p) -> QWidget* { return sheet(p, "SALIDAS", QStringLiteral(":OUT000|SALIDA_1")); }},
    {"Hoja de ejemplos", [](Program& p) -> QWidget* { return command(p, "tbnDownExamp", "Formprop"); }},
    {"Hoja de ejemplos sin servidor",
     [](Program& p) -> QWidget* {
         // Nothing switches the server on again, so this case has to come after the one that shows
         // the listing.
         p.server.online = false;
         return command(p, "tbnDownExamp", "Formprop");
     }},
    {"Hoja de mensajes",
     [](Program& p) -> QWidget* { return sheet(p, "DISPLAY", p.store.Ambtag(QStringLiteral("$CFGDISP"))); }},
    {"Hoja de constantes", [](Program& p) -> QWidget* { return sheet(p, "CONSTANTE"); }},
    {"Hoja de tablas",
     [](Program&) -> QWidget* {
         // Goes through the editing port and needs nothing from the Program passed in, so the main
         // window is reached through Mformpal::instance().
         modelEditing().Editaconstante(QString(), 0, QStringLiteral("ROM"),
                                       QStringLiteral("Edición de Tablas (Edita con Click_Derecho)"), QString(),
                                       QString(), 0, 0, 0);
         return Mformpal::instance()->loadedWindow(QStringLiteral("Formprop"));
     }},
    {"Hoja de redirecciones",
     [](Program&) -> QWidget* {
         // Differs from the tables case in the kind, RDR for ROM, and in the title. The result is
         // again the window loaded as Formprop, which the test hid after the case before.
         modelEditing().Editaconstante(QString(), 0, QStringLiteral("RDR"),
                                       QStringLiteral("Edita Redirecciones ( ... con Click_Derecho)"), QString(),
                                       QString(), 0, 0, 0);
         return Mformpal::instance()->loadedWindow(QStringLiteral("Formprop"));
     }},
    {"Hoja de un arreglo de ajustes",
     [](Program& p) -> QWidget* {
         // The request goes to the store and not to the sheets, and the window is then looked up
         // by name to see that the edit did open a sheet.
         p.store.Adminarreglo(QStringLiteral("EDIT"), QStringLiteral(":AJS000"), QStringLiteral("setpoint_1"), 0, 0, 0);
         return p.main.loadedWindow(QStringLiteral("Formprop"));
     }},
    {"Carpeta de ejemplos", [](Program& p) -> QWidget* { return command(p, "tbnRutaEjemplo", "Formprop"); }},
    {"Graficador", [](Program& p) -> QWidget* { return command(p, "tbnGraficar", "Formplot"); }},
    {"Graficador con variables",
     [](Program& p) -> QWidget* {
         auto* plot = qobject_cast<Formplot*>(command(p, "tbnGraficar", "Formplot"));
         // Called on the window's logic directly, with no check of the cast: the command before
         // has to have left a Formplot loaded.
         plot->logic().Admingridvar(QStringLiteral("PRESENTA"), QString());
         return plot;
     }},
    {"Graficador con un mensaje",
     [](Program& p) -> QWidget* {
         auto* plot = qobject_cast<Formplot*>(command(p, "tbnGraficar", "Formplot"));
         // The status is plain data of the logic. Setting it alone tells the window nothing; the
         // changed() call that follows is what reports the new status to it.
         plot->logic().ctl.status = QStringLiteral("Para Trazar Variables Debe Abrir el Puerto");
         plot->changed(tracer::PlotControl::Status, -1);
         return plot;
     }},
    {"Graficador a su menor tamaño",
     [](Program& p) -> QWidget* {
         QWidget* plot = command(p, "tbnGraficar", "Formplot");
         // minimumSize() is the smallest a user can drag the window to, and so the hardest case
         // for its texts. The size is not put back here, and on the small screen the status
         // messages of this window are tested after this case.
         plot->resize(plot->minimumSize());
         return plot;
     }},
    {"Módulo externo", [](Program& p) -> QWidget* { return command(p, "tbnGateConf", "Formremoto"); }},
    {"Eventos", [](Program& p) -> QWidget* { return command(p, "tbnEditEvent", "Formeven"); }},
    {"Eventos a su menor tamaño",
     [](Program& p) -> QWidget* {
         QWidget* events = command(p, "tbnEditEvent", "Formeven");
         events->resize(events->minimumSize());
         // Lets the resize be handled first, so that the second command fills the grid at the new
         // size.
         QApplication::processEvents();
         // The grid is filled again as the window is activated; its scroll bars follow.
         command(p, "tbnEditEvent", "Formeven");
         // The refilled grid needs another round of events before its scroll bars stand where the
         // check will find them.
         QApplication::processEvents();
         return events;
     }},
    {"Dibujador", [](Program& p) -> QWidget* { return command(p, "tbnDocappl", "Formdraw"); }},
    {"Dibujador con un mensaje",
     [](Program& p) -> QWidget* {
         // Two texts are set, MSG and TOL, so that the window is measured with both present. MSG
         // is also the one the status cases use to fill Textstatus(3).
         auto* draw = qobject_cast<Formdraw*>(command(p, "tbnDocappl", "Formdraw"));
         draw->logic().Estadodibujo(QStringLiteral("MSG"),
                                    QStringLiteral("Texto no aceptado: no puede contener \"<\" seguido de una letra, "
                                                   "\"/\", \"%\", \";\" o \":\""));
         draw->logic().Estadodibujo(QStringLiteral("TOL"), QStringLiteral("Terminal de conexión de la Entrada"));
         return draw;
     }},
    {"Diagrama Ladder", [](Program& p) -> QWidget* { return command(p, "tbnLaddView", "Formpict"); }},
    {"Diagrama eléctrico", [](Program& p) -> QWidget* { return command(p, "tbnCircView", "Formpict"); }},
    {"Simulador",
     [](Program& p) -> QWidget* {
         // The window is shown before the registers, memory and variables are presented, so that
         // it is there to receive them.
         cpuWindow().showWindow();
         Modulesimula::Presentaregistros();
         Modulesimula::Presentamemoria();
         Modulesimula::Presentavariables();
         // "Avance" over an instruction of four bytes, the longest: the register line ends with them.
         Modulesimula::Cargamemoria(QStringLiteral("S10780009ED6010201\r\nS105FFFE80007D\r\nS9030000FC\r\n"));
         // Has to follow the loading above, since the step works on the memory that was just
         // filled.
         Modulesimula::Comandosimulador(3);
         // Set last, so that the step before it cannot replace the message that is to be measured.
         Modulesimula::Mensajesimulador(QStringLiteral("No hay Búsquedas Previas"));
         return p.main.loadedWindow(QStringLiteral("Formcpu"));
     }},
    {"Simulador a su menor tamaño",
     [](Program& p) -> QWidget* {
         // Does not open the simulator itself: the window is taken as loaded by the case before,
         // which the test has since hidden. Run without that case, the lookup would come before
         // anything had asked for the window.
         QWidget* cpu = p.main.loadedWindow(QStringLiteral("Formcpu"));
         cpuWindow().showWindow();
         cpu->resize(cpu->minimumSize());
         return cpu;
     }},
    {"Ventana de texto",
     [](Program& p) -> QWidget* {
         // Lists the core file of the store, so the text window is measured with the real content
         // of the loaded application.
         textWindow().Presentalistado(p.store.Corefile(QString()), QStringLiteral("Listado de Edición"));
         return p.main.loadedWindow(QStringLiteral("Formtext"));
     }},
    {"Mensaje", [](Program& p) -> QWidget* { return command(p, "tbnAcercade", "Formdlg"); }},
    {"Pregunta",
     [](Program& p) -> QWidget* {
         // Reaches ShownDialogs through the port, as the program's own code would. Since WAIT is
         // taken out of the mode, the call comes back with the dialog still open, and its return
         // value is of no use here.
         dialogs().Confirmaopcion(QStringLiteral("OK_ESC_NO_WAIT_TIME=5000"),
                                  QStringLiteral("Desea Guardar los Cambios Realizados al Programa ?"),
                                  QStringLiteral("Sí|No|Cancelar"), QString(), 0);
         return p.dialogs.dlg();
     }},
    {"Editor de texto",
     [](Program& p) -> QWidget* {
         dialogs().Editatexto(QStringLiteral("UCAS_OK_NO_WAIT_TIME=20000"),
                              QStringLiteral("Digite el Nombre del Estado"), QStringLiteral("Aceptar|Cancelar|"),
                              QStringLiteral("Estado_1"), 0, 0, 0);
         return p.dialogs.dlg();
     }},
    {"Editor de valor",
     [](Program& p) -> QWidget* {
         dialogs().Editavalor(QStringLiteral("OK_NO_WAIT_TIME=20000"), QStringLiteral("Digite el Valor Iniciaal"),
                              QStringLiteral("Aceptar|Cancelar|"), QStringLiteral("1200|0|65535|1"), 0, 0, 0);
         return p.dialogs.dlg();
     }},
    {"Editor de tiempo",
     [](Program& p) -> QWidget* {
         dialogs().Editatiempo(QStringLiteral("OK_NO_ESC_WAIT_TIME=20000"),
                               QStringLiteral("Digite el Tiempo del Estado"),
                               QStringLiteral("Aceptar|Cancelar|Reponer"), QStringLiteral("1:30:15.5|"), 0, 0, 0);
         return p.dialogs.dlg();
     }},
    {"Editor de días",
     [](Program& p) -> QWidget* {
         dialogs().Editadias(QStringLiteral("OK_NO_ESC_WAIT_TIME=20000"), QStringLiteral("Días del Evento ..."),
                             QStringLiteral("Aceptar|Cancelar|Todos"), QStringLiteral("LMX J   "), 0, 0, 0);
         return p.dialogs.dlg();
     }},
    {"Importar tareas",
     [](Program& p) -> QWidget* {
         // The folder passed in is the one Program copied Semaforo.Kvr to, so there is an
         // application to import from.
         dialogs().Importatareas(
             QStringLiteral("OK_NO_ESC_WAIT_TIME=60000"), QStringLiteral("Importar Tareas desde Aplicaciones Externas"),
             QStringLiteral("Importar|Explorar|Cancelar"), p.work + QStringLiteral("/Kvr/"), 0, 0, 0);
         return p.dialogs.dlg();
     }},
    {"Importar tareas, carpetas",
     [](Program& p) -> QWidget* {
         dialogs().Importatareas(
             QStringLiteral("OK_NO_ESC_WAIT_TIME=60000"), QStringLiteral("Importar Tareas desde Aplicaciones Externas"),
             QStringLiteral("Importar|Explorar|Cancelar"), p.work + QStringLiteral("/Kvr/"), 0, 0, 0);
         // The folder list stands over the grid while a folder is chosen: its own texts are measured.
         p.dialogs.dlg()->button(Formdlg::NoButton)->click();
         // Answers the frame inside the dialog, not the dialog, so the check covers just the
         // folder list. The frame is also what the test hides afterwards.
         return p.dialogs.dlg()->findChild<QFrame*>(QStringLiteral("Framedirlist"));
     }},
    // Last: it puts another application in place.
    {"Hoja de una función",
     [](Program& p) -> QWidget* {
         // Replaces the text of the loaded application by the fixture's. The library's definitions
         // go in next, before the sheet opens, because the maneuver it shows calls a function
         // defined there.
         p.store.setCoreText(ansi::readFile(testenv::fixture(QStringLiteral("propsheets/settings.app"))).text);
         Classcore::LibraryTexts library;
         library.rsc = kFunctionDefinitions;
         p.store.setLibraryTexts(library);
         return sheet(p, "FUNCION", QStringLiteral(":MNB000EST000TSK000"));
     }},
};

// ---- Status messages ----------------------------------------------------------------------------------------------

// The messages of the main window's status line, from every subsystem that writes it; a path or a name in a
// message is a typical one.
QStringList mainMessages(const Program& p) {
    // Apart from one constant of linktext these are copies of the texts, so a message that changes
    // in its subsystem has to be changed here by hand. The Program is needed for the work folder
    // in the paths of two of them.
    return {
        QStringLiteral("El Puerto COM/dev/pts/1 Se Abrió, pero Ningún Programador ni Controlador Respondió"),
        QStringLiteral("El Puerto COMttyUSB0 Se Abrió, pero Ningún Controlador Respondió a Ninguna Velocidad"),
        QStringLiteral("Se Abrieron los Puertos, pero Ningún Programador ni Controlador Respondió"),
        QStringLiteral("No se Pudo Conectar al Puerto Serial"),
        QStringLiteral("Buscando Puertos ... Espere por Favor"),
        QStringLiteral("Actualizando la lista de Puertos ... Espere unos Segundos"),
        QStringLiteral("Lista de Puertos Actualizada, puede Seleccionar uno"),
        QStringLiteral("Puerto Serial Conectado a través de  [ COMttyUSB0 ]"),
        QStringLiteral("El Dispositivo no Respondió al Reinicio"),
        linktext::kOtraAplicacion,
        QStringLiteral("Para Comunicarse con el Autómata debe Abrir el Puerto Serial"),
        QStringLiteral("El Controlador no Responde (Id Kor 247): Revise el Cable y el Id Kor"),
        QStringLiteral("Pulse Doble-Click Sobre el Fondo de la Pantalla para Reubicar"),
        QStringLiteral("Transición: Lleve El Mouse al Estado de Destino ...  o  Pulse Escape"),
        QStringLiteral("Conexión: Lleve El Mouse a la Variable Deseada ...  o  Pulse Escape"),
        QStringLiteral("Esta conexión fue Realizada Exitosamente"),
        QStringLiteral("No se pegó: la condición copiada es de otra tarea o igual a la actual"),
        QStringLiteral(" Se Ha Realizado la Reposición de la tasa de Baudios del Bus Externo"),
        QStringLiteral("División por Cero en la Simulación: el Resultado es 0"),
        QStringLiteral("La Simulación no Ejecuta 2 Maniobras: Tarea_1.Estado_1: Fija; Tarea_1.Estado_2: Limita"),
        // The longest the simulation names whole, and its count of what it does not name.
        QStringLiteral("La Simulación no Ejecuta: Tarea TAREA_1, Estado Estado_256 (Número de Estado Fuera de Rango "
                       "(Hasta 255 por Tarea): 256)"),
        QStringLiteral("La Simulación no Ejecuta 999 Elementos: Vea el Registro de Fallas AppErr.log"),
        QStringLiteral(" No se Puede Procesar: no hay Firmware Cargado, Compile la Aplicación"),
        QStringLiteral("No hay diagrama para este modelo de autómata programable"),
        QStringLiteral("No se puede agregar: el límite es de 1000 elementos"),
        QStringLiteral(" No se puede leer el diagrama eléctrico  ") + p.work + QStringLiteral("/Plano_KS08SH32.png"),
        QStringLiteral(" No se Encontró la Aplicación  ") + p.work + QStringLiteral("/Kvr/Semaforo.Kvr"),
    };
}

// A window with a status box, as a user opens it: how its code shows a message there, and every message it shows
// (with the longest number a message can end with).
struct StatusCase {
    // The small screen test picks its status cases by this name.
    const char* name;
    std::function<QWidget*(Program&)> open;
    // The object name of the status box, by which findChild() looks it up below the window.
    const char* box;
    // Takes the window because some boxes are filled through its logic; the main window's and the
    // simulator's are written without it, and those functions ignore it.
    std::function<void(QWidget* window, const QString& message)> show;
    // A function and not a fixed list, because the main window's messages contain the work folder
    // of the running Program.
    std::function<QStringList(const Program&)> messages;
};

// The main window's messages are shown in bold, the widest way the line shows them.
const StatusCase kMainStatus = {
    "Ventana principal", [](Program& p) -> QWidget* { return &p.main; }, "Textcompila",
    [](QWidget*, const QString& message) { indicators().Muestraestado(message, 0x104000, 0, true); }, mainMessages};

// Copies kMainStatus, whose functions are set up at run time. Within one source file such objects
// are built from top to bottom, so it has to stay above this table.
const StatusCase kStatusCases[] = {
    kMainStatus,
    {"Graficador", [](Program& p) { return command(p, "tbnGraficar", "Formplot"); }, "Textcomtrz",
     [](QWidget* w, const QString& message) {
         auto* plot = qobject_cast<Formplot*>(w);
         plot->logic().ctl.status = message;
         plot->changed(tracer::PlotControl::Status, -1);
     },
     [](const Program&) -> QStringList {
         using namespace tracertext;
         // Some constants are just the start of a message, so a number is added to them, as in
         // kNoAnswer + "15": what has to fit in the box is the complete text.
         return {
             kNoPort,    kNoVariables,      kNoVariable,        kTracing,        kNoContact,       kReceiving + "247",
             kBadDevice, kNoPosition + "8", kBadPosition + "8", kBadValue + "8", kNoAnswer + "15", kWritten + "15"};
     }},
    {"Dibujador", [](Program& p) { return command(p, "tbnDocappl", "Formdraw"); }, "Textstatus(3)",
     [](QWidget* w, const QString& message) {
         qobject_cast<Formdraw*>(w)->logic().Estadodibujo(QStringLiteral("MSG"), message);
     },
     [](const Program&) -> QStringList {
         using namespace drawmessage;
         // The longest description of a symbol of the program's library.
         return {kOtherTerminal, kSameTerminal, kBadText, kBadGroup,
                 added(QStringLiteral("Controlador programable con ocho entradas y ocho salidas"))};
     }},
    {"Módulo externo", [](Program& p) { return command(p, "tbnGateConf", "Formremoto"); }, "Textgate",
     [](QWidget* w, const QString& message) {
         // Works like the plotter's case: the text is put in the logic's status, then changed()
         // reports it to the window.
         auto* gate = qobject_cast<Formremoto*>(w);
         gate->logic().ctl.status = message;
         gate->changed(gateway::RemoteControl::Status);
     },
     [](const Program&) -> QStringList {
         using namespace gatewaytext;
         // The last two messages are written out here and not taken from gatewaytext, so they have
         // to be kept in step by hand.
         return {kNoAnswer,
                 kReadFailed + "RD12",
                 kWriteFailed + "WR12",
                 kBadPeriod,
                 QStringLiteral("START READING"),
                 QStringLiteral("WRITING OK")};
     }},
    {"Simulador",
     [](Program& p) {
         // Shows the window before looking it up, so unlike the smallest-size case above this one
         // does not depend on an earlier case.
         cpuWindow().showWindow();
         return p.main.loadedWindow(QStringLiteral("Formcpu"));
     },
     "Textsimstat", [](QWidget*, const QString& message) { Modulesimula::Mensajesimulador(message); },
     [](const Program&) -> QStringList {
         return {QStringLiteral("No se Puede Procesar: no hay Firmware Cargado, Compile la Aplicación"),
                 QStringLiteral("No se Puede Procesar: el Firmware no Define el Símbolo _Tablaestados"),
                 QStringLiteral("Digite el Texto a Buscar en el Cuadro de Texto Superior Derecho"),
                 QStringLiteral("Ctrl< O >=ORG    Ctrl< F >=Texto    Ctrl< B >/< F3 >=Siguiente    Ctrl< P >=Cursor    "
                                "Ctrl< U >=Último"),
                 QStringLiteral("Tiempo simulado 1:02:03.456")};
     }},
};

// The tab buttons a sheet shows.
QList<QPushButton*> tabs(Formprop* w) {
    // Looks at button numbers 0 to 3 and skips those that do not exist. isHidden() tells whether
    // the button itself was hidden; isVisible() would also be false for every tab of a sheet whose
    // window is not showing.
    QList<QPushButton*> shown;
    for (int i = 0; i < 4; ++i)
        if (w->tabButton(i) && !w->tabButton(i)->isHidden()) shown << w->tabButton(i);
    return shown;
}

// Puts each fault on an indented line of its own below the case's name: faults a and b give "\n
// a\n  b".
QString report(const QStringList& faults) { return QStringLiteral("\n  ") + faults.join(QStringLiteral("\n  ")); }

// The check itself: each kind of fault in a small window of its own is found and names its widget; the same
// widgets with room are not.
TEST(WindowTexts, TheCheckFindsEachKindOfFault) {
    // build() is run twice for each case: without room it has to make a window with the fault, and
    // with room the same widgets without it. The name in widget is what the reported fault must
    // start with.
    struct Case {
        const char* widget;
        std::function<void(QWidget&, bool room)> build;
        bool whole = false;  // a status box: its text shows whole
    };
    // The object name is how a fault can be told from one of another widget in the same window.
    const auto named = [](QWidget* w, const char* name) { w->setObjectName(QLatin1String(name)); };
    const Case cases[] = {
        {"Etiqueta",
         [&](QWidget& w, bool room) {
             auto* l = new QLabel(QStringLiteral("Valor Medido para el Punto Alto"), &w);
             named(l, "Etiqueta");
             // One line without word wrap, so the width alone decides: 120 is expected to cut the
             // text and 250 to hold it.
             l->setGeometry(10, 10, room ? 250 : 120, 20);
         }},
        {"Ayuda",
         [&](QWidget& w, bool room) {
             auto* l = new QLabel(QStringLiteral("Se debe hacer la medición en dos puntos distantes"), &w);
             named(l, "Ayuda");
             l->setWordWrap(true);
             // With word wrap the width stays at 150 and the height decides: the text breaks into
             // several lines, and 20 has room for just one.
             l->setGeometry(10, 10, 150, room ? 60 : 20);
         }},
        {"Boton",
         [&](QWidget& w, bool room) {
             auto* b = new QPushButton(QStringLiteral("Instalar Driver"), &w);
             named(b, "Boton");
             b->setGeometry(10, 10, room ? 120 : 80, 25);
         }},
        {"Casilla",
         [&](QWidget& w, bool room) {
             auto* c = new QCheckBox(QStringLiteral("Miércoles"), &w);
             named(c, "Casilla");
             // The tick box takes part of the width, so the text has less than the 70 or 120 given
             // here.
             c->setGeometry(10, 10, room ? 120 : 70, 21);
         }},
        {"Lista",
         [&](QWidget& w, bool room) {
             auto* c = new QComboBox(&w);
             named(c, "Lista");
             // The first entry, the short one, becomes the current one. The fault is still
             // expected, so the check has to look at the entries that do not show yet, of which
             // the second is the widest.
             c->addItems({QStringLiteral("Ninguna"), QStringLiteral("Comunicación Modbus")});
             c->setGeometry(10, 10, room ? 200 : 120, 22);
         }},
        {"Tapado",
         [&](QWidget& w, bool room) {
             auto* b = new QPushButton(QStringLiteral("Aceptar"), &w);
             named(b, "Tapado");
             b->setGeometry(10, 100, 100, 25);
             // Made after the button and so stacked above it. The button starts at y 100: a grid
             // 110 high covers its top 10 rows, while one 95 high ends above it.
             auto* grid = new QTableWidget(3, 2, &w);
             grid->setGeometry(0, 0, 280, room ? 95 : 110);
         }},
        {"Recortado",
         [&](QWidget& w, bool room) {
             auto* frame = new QFrame(&w);
             // The label is 150 wide in both runs; it is the frame around it that cuts it off at
             // 60. A check that compared the text with the label's own size alone would miss this.
             frame->setGeometry(10, 10, room ? 200 : 60, 30);
             auto* l = new QLabel(QStringLiteral("Tarea de Interfaz"), frame);
             named(l, "Recortado");
             l->setGeometry(0, 0, 150, 20);
         }},
        {"Grilla",
         [&](QWidget& w, bool room) {
             auto* grid = new QTableWidget(1, 2, &w);
             named(grid, "Grilla");
             // With both scroll bars off nothing can bring the row into view, so a grid too low
             // for its header and its row is a fault: 40 against 80.
             grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             grid->setGeometry(0, 0, 280, room ? 80 : 40);
         }},
        {"QHeaderView",
         [&](QWidget& w, bool room) {
             // The grid gets no object name here. The fault lies in its header, which has none
             // either, so it is expected under the class name QHeaderView.
             auto* grid = new QTableWidget(1, 2, &w);
             grid->setHorizontalHeaderLabels({QStringLiteral("Decimal"), QStringLiteral("Hexadecimal")});
             grid->setColumnWidth(1, room ? 120 : 60);
             grid->setGeometry(0, 0, 280, 80);
         }},
        {"Estado",
         [&](QWidget& w, bool room) {
             // The width is 130 in both runs, too little for the text. setText() leaves the cursor
             // at the end, which scrolls the start of the text out of sight. The run with room
             // puts the cursor back to 0 and gives the whole text as a tooltip, and that is enough
             // for an ordinary line.
             auto* e = new QLineEdit(&w);
             named(e, "Estado");
             e->setReadOnly(true);
             const QString text = QStringLiteral("Para Trazar Variables Debe Abrir el Puerto");
             e->setText(text);
             e->setGeometry(10, 10, 130, 22);
             if (room) {
                 e->setCursorPosition(0);
                 e->setToolTip(text);
             }
         }},
        {"Linea",
         [&](QWidget& w, bool room) {
             // Has the cursor at 0 and the tooltip in both runs, which passes in the case above.
             // As a status box it must also show its text whole, so a width of 130 is a fault here
             // and 280 is not.
             auto* e = new QLineEdit(&w);
             named(e, "Linea");
             e->setReadOnly(true);
             const QString text = QStringLiteral("Para Trazar Variables Debe Abrir el Puerto");
             e->setText(text);
             e->setCursorPosition(0);
             e->setToolTip(text);
             e->setGeometry(10, 10, room ? 280 : 130, 22);
         },
         true},
        {"Registro",
         [&](QWidget& w, bool room) {
             // One line without a vertical scroll bar: a horizontal one would hide half of it.
             auto* r = new QPlainTextEdit(QStringLiteral("SP=047F PC=884D 81"), &w);
             named(r, "Registro");
             r->setLineWrapMode(QPlainTextEdit::NoWrap);
             r->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             // The height of 30 is the same in both runs; the width decides whether the line fits
             // or a horizontal scroll bar is called for.
             r->setGeometry(10, 10, room ? 200 : 100, 30);
         }},
        {"Linea sin barra",
         [&](QWidget& w, bool room) {
             auto* r = new QPlainTextEdit(QStringLiteral("SP=047F PC=884D 81"), &w);
             named(r, "Linea sin barra");
             r->setLineWrapMode(QPlainTextEdit::NoWrap);
             // With the bar off, the end of a line that is too long cannot be scrolled to from a
             // bar, so the width is a fault even though 60 is height enough.
             r->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             r->setGeometry(10, 10, room ? 200 : 100, 60);
         }},
        {"Guia",
         [&](QWidget& w, bool room) {
             auto* l = new QLabel(QString(10, QLatin1Char('.')) + QStringLiteral("        Valor Medido"), &w);
             named(l, "Guia");
             l->setAlignment(Qt::AlignRight | Qt::AlignTop);
             // The button below is made later and lies on top, from x 10 to 99. A label that
             // starts at x 10 has its left part under it; one that starts at x 110 clears it.
             l->setGeometry(room ? 110 : 10, 15, room ? 180 : 150, 20);
             auto* b = new QPushButton(QStringLiteral("Iniciar"), &w);
             b->setGeometry(10, 10, 90, 30);
         }},
        {"Puntos",
         [&](QWidget& w, bool room) {
             // Has forty dots instead of ten and no button near it, so the label's width alone
             // decides: 280 is expected to hold dots and words, 150 is not.
             auto* l = new QLabel(QString(40, QLatin1Char('.')) + QStringLiteral("        Valor Medido"), &w);
             named(l, "Puntos");
             l->setAlignment(Qt::AlignRight | Qt::AlignTop);
             l->setGeometry(10, 15, room ? 280 : 150, 20);
         }},
    };
    for (const Case& c : cases) {
        for (const bool room : {false, true}) {
            // A new window for each run; it owns the widgets that build() makes with new and
            // deletes them at the end of the pass.
            QWidget window;
            // Wide enough for all the cases, whose widgets reach x 290 at most, so the window's
            // own edge adds no fault.
            window.resize(300, 200);
            c.build(window, room);
            window.show();
            QApplication::processEvents();
            QList<const QWidget*> whole;
            // Looked up after build(), as the widget does not exist before. For the other cases
            // the list stays empty.
            if (c.whole) whole << window.findChild<QWidget*>(QLatin1String(c.widget));
            const QStringList faults = textroom::faults(&window, whole);
            if (room) {
                EXPECT_TRUE(faults.isEmpty()) << c.widget << report(faults).toStdString();
            } else {
                // The list is tested for being empty first, since first() needs an element. Just
                // the first fault has to name the widget; others may follow it.
                EXPECT_TRUE(!faults.isEmpty() && faults.first().startsWith(QLatin1String(c.widget)))
                    << c.widget << report(faults).toStdString();
            }
        }
    }
}

TEST(WindowTexts, TheProgramUsesItsOwnFont) {
    // QFontInfo tells the font that is really used, not the one asked for, so a missing font that
    // the system replaced shows up here. The measurements of the other tests depend on it, as
    // widths change with the font.
    const QFontInfo font(QApplication::font());
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(font.pointSize(), 9);
}

TEST(WindowTexts, EveryTextHasRoom) {
    // One Program serves all the cases, so each window opens on the state the earlier ones have
    // left.
    Program program;
    ASSERT_TRUE(program.started);
    for (const WindowCase& c : kWindows) {
        QWidget* window = c.open(program);
        ASSERT_NE(window, nullptr) << c.name;
        // Layout and painting are done in the event loop, so measuring before this could find
        // sizes from before the window showed.
        QApplication::processEvents();
        ASSERT_TRUE(window->isVisible()) << c.name;
        if (auto* prop = qobject_cast<Formprop*>(window)) {
            // A sheet shows one page at a time, so each tab is opened and measured in turn.
            const QList<QPushButton*> pages = tabs(prop);
            for (QPushButton* tab : pages) {
                // A sheet with a single tab already shows its page and is measured as it opened.
                if (pages.size() > 1) tab->click();
                QApplication::processEvents();
                const QStringList faults = textroom::faults(window);
                EXPECT_TRUE(faults.isEmpty())
                    << c.name << " / " << tab->text().toStdString() << report(faults).toStdString();
            }
        } else {
            const QStringList faults = textroom::faults(window);
            EXPECT_TRUE(faults.isEmpty()) << c.name << report(faults).toStdString();
        }
        // Hidden so that the next case has to show its window itself, or isVisible() fails. The
        // main window stays, because the other windows belong to it and several cases answer it
        // again.
        if (window != &program.main) window->hide();
    }
}

// Each message of a window, shown in its status box: the box shows it whole and the window's other texts keep
// their room.
void expectStatusMessagesWhole(Program& program, const StatusCase& c) {
    // A failed ASSERT leaves this function and not the test that calls it, so the remaining status
    // cases still run. It also requires the function to return void.
    QWidget* window = c.open(program);
    ASSERT_NE(window, nullptr) << c.name;
    QApplication::processEvents();
    ASSERT_TRUE(window->isVisible()) << c.name;
    auto* box = window->findChild<QWidget*>(QLatin1String(c.box));
    // Catches a box that was renamed; without it the check below would be handed a null widget.
    ASSERT_NE(box, nullptr) << c.name;
    for (const QString& message : c.messages(program)) {
        c.show(window, message);
        QApplication::processEvents();
        // Naming the box here demands that its text shows whole, where a cut line with a tooltip
        // would otherwise pass. The rest of the window is measured too, as a long message can push
        // other widgets out of their room.
        const QStringList faults = textroom::faults(window, {box});
        EXPECT_TRUE(faults.isEmpty()) << c.name << report(faults).toStdString();
    }
    if (window != &program.main) window->hide();
}

TEST(WindowTexts, EveryStatusMessageShowsWhole) {
    Program program;
    ASSERT_TRUE(program.started);
    for (const StatusCase& c : kStatusCases) expectStatusMessagesWhole(program, c);
}

// On the smallest common screen the main window, its editor and the wide tool windows keep their texts whole too,
// and the tool windows open wholly on the screen.
TEST(WindowTexts, TheWindowsHaveRoomOnASmallScreen) {
    // Program places windows within a rectangle of this same size at the same origin, so the
    // contains() check further down uses the area they were placed in.
    const QRect screen(0, 0, 1024, 768);
    Program program(screen.size());
    ASSERT_TRUE(program.started);
    // The cases run in the order of this list, which keeps that of kWindows, on a Program where
    // the cases left out have not run. A case added here must not depend on one of those.
    for (const char* name : {"Ventana principal", "Ventana principal con un mensaje", "Editor con coordenadas",
                             "Graficador", "Graficador con variables", "Graficador con un mensaje",
                             "Graficador a su menor tamaño", "Eventos", "Eventos a su menor tamaño"}) {
        const auto c = std::find_if(std::begin(kWindows), std::end(kWindows),
                                    [name](const WindowCase& w) { return qstrcmp(w.name, name) == 0; });
        // Stops at a name that is not in kWindows, before the end iterator is used as a case.
        ASSERT_NE(c, std::end(kWindows)) << name;
        QWidget* window = c->open(program);
        ASSERT_NE(window, nullptr) << name;
        QApplication::processEvents();
        ASSERT_TRUE(window->isVisible()) << name;
        // frameGeometry() includes the title bar and borders, so these have to be on the screen as
        // well. The main window is exempt, since it is given the screen's width and its frame
        // comes on top of that.
        EXPECT_TRUE(window == &program.main || screen.contains(window->frameGeometry()))
            << name << " " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height();
        const QStringList faults = textroom::faults(window);
        EXPECT_TRUE(faults.isEmpty()) << name << report(faults).toStdString();
        if (window != &program.main) window->hide();
    }
    for (const StatusCase& c : kStatusCases)
        if (qstrcmp(c.name, "Ventana principal") == 0 || qstrcmp(c.name, "Graficador") == 0)
            expectStatusMessagesWhole(program, c);
}

TEST(WindowTexts, TheDrawingPromptsHaveRoom) {
    // The mode is plain ASCII and is read as Latin-1; the title and the message have accents and
    // are read as UTF-8.
    struct Prompt {
        const char* mode;
        const char* title;
        const char* message;
    };
    const Prompt prompts[] = {
        {"LINE", "Edición del título", "Digite el título de la documentación"},
        {"MULT", "Edición de bloques de texto", "Edite el texto"},
        {"LIST", "Edición de etiquetas", "Digite la lista de etiquetas"},
        {"ARRY", "Edición de inicio y final", "Digite los ángulos inicial y final"},
    };
    Program program;
    ASSERT_TRUE(program.started);
    auto* draw = qobject_cast<Formdraw*>(command(program, "tbnDocappl", "Formdraw"));
    ASSERT_NE(draw, nullptr);
    for (const Prompt& prompt : prompts) {
        // Fresh for each prompt, so that a panel found for one cannot count for the next. The
        // timer's function refers to these two locals, and it runs while the call below is still
        // waiting, before they go out of scope.
        bool shown = false;
        QStringList faults;
        // Measured while the prompt waits for its answer, then cancelled.
        QTimer::singleShot(0, draw, [&] {
            // Searched by type, as the first QDialog below the drawing window. It may be null if
            // the prompt did not open, hence the test before isVisible().
            auto* panel = draw->findChild<QDialog*>();
            shown = panel && panel->isVisible();
            if (shown) faults = textroom::faults(panel);
            // Sent whether or not a panel was found: the call below waits for an answer, and
            // without this the test would hang instead of failing.
            draw->logic().Edittextodibujo(QStringLiteral("CANCELAR"), QString());
        });
        // The timer is set before this call because the call does not return until the prompt is
        // answered. The mode and the message go as one text joined by a colon, such as "MULT:Edite
        // el texto".
        draw->logic().Edittextodibujo(QStringLiteral("EDITAR"),
                                      QLatin1String(prompt.mode) + QLatin1Char(':') + QString::fromUtf8(prompt.message),
                                      QString::fromUtf8(prompt.title), QStringLiteral("0"), QStringLiteral("360"));
        // Needed next to the check of the faults: if no panel showed, nothing was measured, and
        // the empty list of faults would pass.
        EXPECT_TRUE(shown) << prompt.mode;
        EXPECT_TRUE(faults.isEmpty()) << prompt.mode << report(faults).toStdString();
    }
}

}  // namespace
