/*
 * Drives the command layer with recording fakes in place of the window and the ports, and compares
 * the lines they collect with the expected ones. A case normally starts from the same application
 * text, clock and tool state, runs a key, a menu entry or a popup word, and drains the fakes
 * through take, which also strips the entries common to most commands. Two tests without the
 * fixture check the menu and toolbar tables against the command table. Others follow state that
 * lasts between commands: a running trace, a simulation, a build, option ticks and a pending
 * connection.
 */
#include <gtest/gtest.h>

#include "common/testenv.h"

#include "common/fakes.h"
#include "editcontrol/moduleedita.h"
#include "ports/buildport.h"
#include "ports/menus_tables.h"
#include "ports/undocontrolport.h"
#include "shell/commandfakes.h"
#include "shell/toolfakes.h"
#include "shell/tools.h"
#include "store/classcore.h"

namespace {

using testenv::lines;

// The application the cases work on. Several expectations rest on its details: "Filtro" names both
// a command and a textual function, the task numbers jump from TSK000 to TSK003, and TSK003 has a
// documentation block while TSK000 has none. Changing a record here changes expected calls further
// down.
QString application() {
    return lines({"<PRG>Aplicación",
                  "<:DVC003>Dispositivo||9600||1|||",
                  "<:DVC009>Eventos|1||||||",
                  "<:DVC010>Editor|||;TSK000:;TSK003:||||",
                  "<:DVC012>Opciones|||||0|||",
                  "<:DVC014>Trazado|SYSTEM|200|0|0|0|0|0|0|",
                  "<CMD>Comandos|1||1|",
                  "<:CMD000>Filtro|1|p=0|||||||",
                  "</CMD>",
                  "<DOC000APP>Documentación",
                  "Primera línea",
                  "</DOC000APP>",
                  "<COD>Funciones",
                  "<;COD000>Temporal",
                  "void Temporal(void){",
                  "}",
                  "</COD000>",
                  "<;COD001>Filtro",
                  "void Filtro(void){",
                  "}",
                  "</COD001>",
                  "</COD>",
                  "<TSK>Tareas",
                  "<;TSK000>UNO||||||||||||||",
                  "<ESTTSK000>Estados",
                  "<;EST000TSK000>Estado_1|5000|450|||||",
                  "</EST000TSK000>",
                  "<;EST001TSK000>Estado_2|5000|900|||||",
                  "</EST001TSK000>",
                  "</ESTTSK000>",
                  "</TSK000>",
                  "<;TSK003>DOS||||||||||||||",
                  "<DOC000TSK003>Documentación",
                  "Dos",
                  "</DOC000TSK003>",
                  "<ESTTSK003>Estados",
                  "<;EST000TSK003>Inicio|5000|450|||||",
                  "</EST000TSK003>",
                  "</ESTTSK003>",
                  "</TSK003>",
                  "</TSK>",
                  "</PRG>"});
}

// Stands in for the build and can run test code in the middle of one, which is how a click during
// a build is imitated.
class FakeBuildController : public BuildPort {
public:
    QStringList calls;
    // Called inside Controlcompila after the call is recorded and before it returns, so whatever
    // it does happens while the outer command is still at work. Empty means the build simply
    // returns.
    std::function<void(const QString&)> during;  // what happens while the build runs
    void Verificacompilar(const QString& word) override { calls << QStringLiteral("Verificacompilar|") + word; }
    QString Controlcompila(const QString& word, int flag) override {
        calls << QStringLiteral("%1|%2").arg(word).arg(flag);
        if (during) during(word);
        return {};
    }
};

// Records the enabling of the undo controls, with the flag as 1 or 0. The fixture's take does not
// drain this list, so tests read it directly.
class FakeUndoControls : public UndoControlPort {
public:
    QStringList calls;
    // The control's name carries its index, so disabling the undo entry reads "mnvEdiciones(0)|0".
    void setControlEnabled(const QString& control, bool enabled) override {
        calls << QStringLiteral("%1|%2").arg(control).arg(enabled);
    }
};

// The fixture joins the fakes declared below with those it gets from ToolFakes. The tool and edit
// modules keep state outside the fixture, so it is cleared both before and after each test.
class CommandsTest : public ::testing::Test, protected ToolFakes {
protected:
    void SetUp() override { reset(); }
    // Runs while the fakes are still members and their guards still in force, so the resets happen
    // before any port loses its fake. The empty clock takes away the fixed time so it does not
    // leak into other tests.
    void TearDown() override {
        tools::resetState();
        tools::setClock({});
        Moduleedita::resetState();
    }
    // Brings the state back to the starting point; loops call it between cases as well. It leaves
    // comm.port and the host's enabled, captions and arrays as they are, so a test that changes
    // those carries them on.
    void reset() {
        tools::resetState();
        Moduleedita::resetState();
        // A fixed moment makes the clock commands predictable: 09:07:03 on 5 January 2025 appears
        // as "09,07,03,00" in the time write and as "01,05,01,25" in the date write.
        tools::setClock([] { return QDateTime(QDate(2025, 1, 5), QTime(9, 7, 3)); });
        // The text has to be in place before LoadTask, which works on it. Afterwards TSK003 is the
        // task that commands address, as the expected property and documentation calls show.
        app.setCoreText(application());
        app.LoadTask(23);
        sim.mode.clear();
        // 37 is the button's look at rest; 22 is its look while a simulation runs, and the
        // commands act on the difference.
        button.picture = 37;
        host.checked.clear();
        comm.rts = comm.dtr = 0;
        // Throws away whatever the steps above made the fakes record, so the first take of a test
        // holds its own calls alone.
        take();
    }

    // Everything the fakes recorded since the last call, without the prologue and the port-state questions.
    QStringList take() {
        // The result is grouped by fake in the order of the grab calls, not by time. A host line
        // therefore comes before a draw line even if the drawing was called first, and expected
        // lists have to be written in that order.
        QStringList out;
        // Copies a fake's lines with its tag in front and empties the list, so a second take
        // straight after gives nothing.
        const auto grab = [&out](const char* tag, QStringList& calls) {
            for (const QString& c : calls) out << QLatin1String(tag) + c;
            calls.clear();
        };
        grab("host|", host.calls);
        grab("props|", props.calls);
        grab("draw|", drawing.calls);
        grab("edit|", editing.calls);
        grab("menus|", editMenus.calls);
        grab("events|", events.calls);
        grab("build|", build.calls);
        grab("sim|", sim.calls);
        grab("plot|", plot.calls);
        grab("dlg|", dialogs.calls);
        grab("text|", text.calls);
        // These lines get no tag because they already name their own operation, such as
        // "MB|SETBAUD|9600" or "AdminPuerto|SEL|6".
        grab("", comm.calls);
        // Whole lines that accompany commands in general and say nothing about a particular one.
        // They are removed wherever they occur, so a test about the pointer or about hideRemoto
        // has to read the fake's own list instead.
        static const QStringList prologue{"host|Ubicaforms", "host|pointer|11", "host|pointer|0",
                                          "plot|hideRemoto", "COM|ESTADO|",     "MB|ESTADO|"};
        for (const QString& p : prologue) out.removeAll(p);
        return out;
    }
    // Runs one command and returns its calls alone: the first take drops leftovers of earlier
    // steps.
    QStringList key(const QString& k) {
        take();
        commands::Ejecutacomando(k);
        return take();
    }

    // Each fake is declared before its guard. Members are destroyed in reverse order, so a guard
    // ends while the fake it refers to still exists; keep the pairs in this order.
    FakeHost host;
    PortGuard<CommandHost> hostGuard{&host};
    FakeEditing editing;
    PortGuard<ModelEditingPort> editingGuard{&editing};
    FakeEditMenus editMenus;
    PortGuard<EditMenuPort> editMenusGuard{&editMenus};
    FakeEvents events;
    PortGuard<EventsPort> eventsGuard{&events};
    FakeTextWindow text;
    PortGuard<TextWindowPort> textGuard{&text};
    FakeBuildController build;
    PortGuard<BuildPort> buildGuard{&build};
    FakeUndoControls undo;
    PortGuard<UndoControlPort> undoGuard{&undo};
};

// One row of the key table: the key and the lines take should return for it, in any order. An
// empty list means the command does nothing beyond the common prologue.
struct KeyCase {
    const char* key;
    std::vector<const char*> calls;
};

}  // namespace

TEST_F(CommandsTest, EveryKeySendsItsCommand) {
    // Taken from the program rather than written out, since the text is long; its beginning is
    // checked separately at the end of the test.
    const QString about = commands::aboutText();
    const KeyCase cases[] = {
        {"tbnNuevo", {"host|Nuevaaplicacion|"}},
        {"tbnAbrir",
         {"host|Abriraplicacion|DIALOG|/apps/|ND:Aplicaciones Quorvane (*.Kvr)|*.Kvr|Abrir una Aplicación"}},
        {"tbnEjemplo", {"host|Abriraplicacion|DIALOG|/examples/|ND:Ejemplos Quorvane (*.Kvr)|*.Kvr|Abrir un Ejemplo"}},
        {"tbnPlantilla",
         {"host|Abriraplicacion|DIALOG|/templates/|ND:Plantillas Quorvane (*.Kvp)|*.Kvp|Abrir una Plantilla"}},
        {"mnuGuardar", {"host|popup|mnuGuardaarchivo"}},
        {"tbnGuardar", {"host|Guardaraplicacion|SAVE"}},
        {"tbnGuardarcomo", {"host|Guardaraplicacion|SAVEAS"}},
        {"tbnDownExamp", {"props|IMPORT|Ejemplos desde la Web|EXAMPLE|"}},
        {"tbnCerrar", {"host|closeMainWindow"}},
        {"tbnDocappl", {"draw|Editadocumentacion|Primera línea\r\n|APP|Aplicación|2"}},
        {"tbnDocatask", {"draw|Editadocumentacion|Dos\r\n|TSK003|DOS|2"}},
        {"tbnPropPerif", {"props|PERIFERICOS|TSK|TITULO APP"}},
        {"tbnPropComm", {"props|COMUNICA|TSK|TITULO APP"}},
        {"tbnPropApp", {"props|APLICA|TSK|TITULO APP"}},
        {"tbnPropTsk", {"props|TAREA|;TSK003|DOS"}},
        {"tbnNewTxtFunc", {"edit|EditaTextuales|AGREGA||"}},
        {"tbnEditEvent", {"events|showEditor"}},
        {"tbnCompilar", {"build|COMPILAR|0"}},
        {"tbnQuemar", {"build|QUEMAR|0"}},
        {"tbnActualizar", {"build|ACTUAL|0"}},
        {"tbnTestKor", {"build|KORTEST|0"}},
        {"tbnInicKor", {"build|KORINIC|0"}},
        {"tbnTrazar", {"sim|LOAD_SIP||", "sim|LOAD_SOT||", "sim|INIC_SIM||"}},  // port closed: simulation
        {"tbnTrazado", {"dlg|MSG|TIME=3000|Para Trazar Variables Debe Abrir el Puerto|Ok|0|CPL", "MB|SETBAUD|9600"}},
        {"tbnSimular", {"sim|LOAD_SIP||", "sim|LOAD_SOT||", "sim|INIC_SIM||"}},
        {"mnuTrazar", {"host|Habilitacomandos|P_SEC", "host|popup|mnuDepuracion"}},
        {"tbnProceso", {"sim|LOAD_SIP||", "sim|LOAD_SOT||", "sim|RUN|DEBUGGING"}},
        {"tbnGraficar", {"plot|Inicgraficador|"}},
        {"mnuGraficar", {"host|popup|mnuHerramienta"}},
        {"tbnGateConf", {"plot|placeRemoto|6800|3800", "plot|Controlremoto||"}},
        {"tbnDevMang", {"host|Abreadministrador"}},
        {"tbnLaddView", {"draw|Controlpict|LADDER|"}},
        {"tbnCircView", {"draw|Controlpict|CIRCUIT|"}},
        {"tbnRecargar",
         {"host|Copiarecursos|Han sido copiadas las Plantillas y los Compiladores a las carpetas de trabajo|"}},
        {"tbnPrototip",
         {"host|Copiarecursos|Han sido copiados los Prototipos y los Ejemplos a las carpetas de trabajo|PROTO"}},
        {"tbnCamblib", {"host|Cambiarlibreria"}},
        {"tbnInstCH340", {"Instaladriver|Instalar CH340"}},
        {"tbnDesnCH340", {"Instaladriver|Desinstalar CH340"}},
        {"tbnTimePrg", {"MB|SETBAUD|9600", "MB|ENVIA|01|10|07|02|02|09,07,03,00", "MB|SETBAUD|38400"}},
        {"tbnDatePrg", {"MB|SETBAUD|9600", "MB|ENVIA|01|10|07|00|02|01,05,01,25", "MB|SETBAUD|38400"}},
        {"tbnEnlaceBreak", {"COM|BREAKENAB|"}},
        {"tbnRutaEjemplo", {"host|Rutaejemplos|EXAMPLE|"}},
        {"tbnOpcionTraza", {"props|TRAZADO|"}},
        {"tbnAyuda", {"host|Muestraayuda|Ayuda de Varnok vr.4.3.1||"}},
        {"mnuAyuda", {"host|popup|mnuAyuda"}},
        {"tbnWebSite", {"host|Abredocumento|http://www.quorvane.com"}},
        // Keys without an action, and keys the table does not hold.
        {"tbnPrepImpr", {}},
        {"tbnImprimir", {}},
        {"tbnCortar", {}},
        {"tbnCopiar", {}},
        {"tbnPegar", {}},
        {"tbnxxxx", {}},
        {"tbnPrueba", {}},
        {"tbnConectar", {}},
        {"", {}},
        {"mnuCompilar", {}},
        {"TBNNUEVO", {}},
    };
    // Each row needs a fresh state because commands leave things behind. tbnTrazar, for instance,
    // starts a simulation, and a second trace key would then end it instead of starting one.
    for (const auto& c : cases) {
        reset();
        QStringList expected;
        // Decoded as UTF-8 because the expected captions hold accented letters.
        for (const char* call : c.calls) expected << QString::fromUtf8(call);
        QStringList got = key(QString::fromUtf8(c.key));
        // Both sides are sorted, so this test settles which calls are made and how often, not
        // their order.
        got.sort();
        expected.sort();
        EXPECT_EQ(got, expected) << c.key;
    }
    // The about box stands outside the table because its expected line is built from the text at
    // run time.
    reset();
    EXPECT_EQ(key(QStringLiteral("tbnAcercade")),
              QStringList{QStringLiteral("dlg|MSG|TIME=20000|%1|Ok|0|").arg(about)});
    // The leading blanks are part of the text: 31 before the first line and 17 before the second.
    EXPECT_TRUE(about.startsWith(QString(31, QLatin1Char(' ')) + QStringLiteral("Varnok\r\n") + QString(17, ' ') +
                                 QStringLiteral("Aplicaciones con ")));
}

// Runs each item twice, by its place in the menu and by its key, and wants the same calls. This
// ties the routing by number to the key table without repeating the expected lines.
TEST_F(CommandsTest, EveryMenuNumberRunsTheCommandOfItsKey) {
    // The word Adminmenu expects is the array's name without its "mnv": "mnvHerramientas_A" goes
    // in as "Herramientas_A".
    static const QMap<QString, QString> words{{"mnvArchivos", "Archivos"},
                                              {"mnvEdiciones", "Ediciones"},
                                              {"mnvDepuraciones", "Depuraciones"},
                                              {"mnvHerramientas", "Herramientas"},
                                              {"mnvHerramientas_A", "Herramientas_A"},
                                              {"mnvHerramientas_B", "Herramientas_B"},
                                              {"mnvOpciones", "Opciones"},
                                              {"mnvAyudas", "Ayudas"}};
    int routed = 0;
    for (auto it = words.begin(); it != words.end(); ++it) {
        const auto* array = menus::menuArray(it.key());
        ASSERT_NE(array, nullptr);
        for (int i = 0; i < static_cast<int>(array->items.size()); ++i) {
            // The key comes from the item's number, while Adminmenu below gets its position; the
            // two differ. An item without a command gives an empty key, and then both routes have
            // to do nothing.
            const QString k = menus::commandKey(menus::Tablamenus(it.key()), array->items[i].number);
            // Reset before each of the two runs, or the second would start from the state the
            // first one left, such as a ticked option.
            reset();
            commands::Adminmenu(it.value(), i);
            const QStringList byMenu = take();
            reset();
            commands::Ejecutacomando(k);
            const QStringList byKey = take();
            EXPECT_EQ(byMenu, byKey) << it.key().toStdString() << " " << i;
            if (!k.isEmpty()) ++routed;
        }
    }
    // Without this count the loop could pass with no key found at all, since two empty lists are
    // equal. A new menu command changes this number and the one in the table test below.
    EXPECT_EQ(routed, 49);
}

// Collects keys from the menus, the toolbar and the drop-down arrows and asks the command table
// for each. It needs no fixture because no command is run.
TEST(CommandTable, EveryKeyOfTheMenuTablesToolbarAndArrowsHasACommand) {
    QStringList keys;
    for (const menus::MenuTitle& title : menus::menuBar()) {
        // A title without an item array has no keys to offer.
        if (!title.items) continue;
        const QString table = menus::Tablamenus(QLatin1String(title.items));
        for (const menus::MenuItem& item : menus::menuArray(QLatin1String(title.items))->items) {
            // Submenu items look their keys up in the submenu's own table. Submenus without a
            // table are left out, and so are items whose number is zero or less.
            if (item.submenu) {
                const QString subTable = menus::Tablamenus(QLatin1String(item.submenu));
                for (const menus::MenuItem& sub : menus::menuArray(QLatin1String(item.submenu))->items)
                    if (!subTable.isEmpty() && sub.number > 0) keys << menus::commandKey(subTable, sub.number);
            }
            if (!table.isEmpty() && item.number > 0) keys << menus::commandKey(table, item.number);
        }
    }
    // Checked before the toolbar keys are added, so it counts menu entries alone and agrees with
    // the number of routed items above.
    EXPECT_EQ(keys.size(), 49);
    for (const menus::ToolbarButton& button : menus::toolbarButtons()) {
        const QString key = QLatin1String(button.key);
        // Separators are not buttons; the connect button is known to run the prologue only.
        if (key.startsWith(QLatin1String("spr_")) || key == QLatin1String("tbnConectar")) continue;
        keys << key;
        if (button.dropDown) keys << menus::dropDownKey(key);
    }
    // EXPECT rather than ASSERT, so one run names every key that has no command.
    for (const QString& key : keys) EXPECT_TRUE(commands::hasCommand(key)) << key.toStdString();
    EXPECT_FALSE(commands::hasCommand(QStringLiteral("tbnConectar")));
    EXPECT_FALSE(commands::hasCommand(QString()));
}

// The index found is the item's position in its array, which is what the host's enable and tick
// calls take. An item that opens a submenu is found by the submenu's name, as "mnvEdicion_A" at
// 15. A key from another menu, an unknown array and an empty key all give -1.
TEST(CommandTable, MenuItemsAreFoundByTheirCommandKeyOrSubmenu) {
    struct Case {
        const char* array;
        const char* keyOrSubmenu;
        int index;
    } cases[] = {
        {"mnvEdiciones", "tbnDocatask", 7},
        {"mnvEdiciones", "tbnPropTsk", 13},
        {"mnvEdiciones", "mnvEdicion_A", 15},
        {"mnvEdiciones", "tbnEditEvent", 17},
        {"mnvDepuraciones", "tbnTrazado", 7},
        {"mnvHerramientas", "mnvHerramientas_B", 5},
        {"mnvOpciones", "tbnEnlaceBreak", 4},
        {"mnvArchivos", "tbnGuardar", 6},
        {"mnvArchivos", "tbnConectar", -1},
        {"mnvNinguno", "tbnNuevo", -1},
        {"mnvEdiciones", "", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(menus::itemIndex(QLatin1String(c.array), QLatin1String(c.keyOrSubmenu)), c.index)
            << c.array << " " << c.keyOrSubmenu;
    // The same search by number: 24 stands at position 3 of mnuCommtools, so the popup word
    // CONTEXT_24 and tick 3 in the launcher test mean the same item. Number 0 finds nothing.
    EXPECT_EQ(menus::itemIndexOfNumber(QStringLiteral("mnuCommtools"), 24), 3);
    EXPECT_EQ(menus::itemIndexOfNumber(QStringLiteral("mnuActualizarelojes"), 23), 2);
    EXPECT_EQ(menus::itemIndexOfNumber(QStringLiteral("mnuActualizarelojes"), 0), -1);
}

TEST_F(CommandsTest, EveryCommandEndsARunningTraceExceptTheTraceButton) {
    // With the port open a real trace can start; with it closed the trace commands simulate or
    // show a message instead.
    comm.port = QStringLiteral("COM3");
    Modulegral::Controlherramientas(QStringLiteral("INI_TRAZADO"), QString());
    ASSERT_FALSE(tools::state().Tareastrazadas.isEmpty());
    take();
    // tbnPrueba has no action of its own, so if the trace ends here the common prologue ended it.
    commands::Ejecutacomando(QStringLiteral("tbnPrueba"));
    EXPECT_TRUE(tools::state().Tareastrazadas.isEmpty());
    EXPECT_TRUE(take().contains(QStringLiteral("MB|BARRIDO|OFF")));

    // The trace button leaves the trace to its own action, which ends it with the port open.
    Modulegral::Controlherramientas(QStringLiteral("INI_TRAZADO"), QString());
    take();
    commands::Ejecutacomando(QStringLiteral("tbnTrazar"));
    EXPECT_TRUE(tools::state().Tareastrazadas.isEmpty());
    // Exactly one stop: had the prologue ended the trace too, there would be two, or the button's
    // own action would have found no trace and started a new one.
    EXPECT_EQ(take().filter(QStringLiteral("BARRIDO|OFF")).size(), 1);

    // With the port open the trace button starts the live trace.
    commands::Ejecutacomando(QStringLiteral("tbnTrazar"));
    // The same button starts a trace when none is running, so clicks alternate between start and
    // stop.
    EXPECT_FALSE(tools::state().Tareastrazadas.isEmpty());

    // Opening a menu-bar title ends it too.
    commands::Adminmenu(QStringLiteral("Opcion"), 0);
    EXPECT_TRUE(tools::state().Tareastrazadas.isEmpty());
}

// The trace button shows "Finalizar Simulación del Autómata" while a task simulation runs: a click ends it, and
// the next one starts it again.
TEST_F(CommandsTest, TheTraceButtonEndsARunningTaskSimulation) {
    // The port is closed here, so the trace button starts a simulation of the task rather than a
    // live trace.
    commands::Ejecutacomando(QStringLiteral("tbnTrazar"));
    ASSERT_FALSE(tools::state().Tareasimulada.isEmpty());
    ASSERT_EQ(button.picture, 22);
    take();

    commands::Ejecutacomando(QStringLiteral("tbnTrazar"));
    EXPECT_TRUE(tools::state().Tareasimulada.isEmpty());
    EXPECT_EQ(button.picture, 37);
    // Kept in a variable because take empties the fakes and two checks need the same lines.
    const QStringList calls = take();
    EXPECT_TRUE(calls.contains(QStringLiteral("sim|FIN_SIM||"))) << calls.join(QLatin1Char(' ')).toStdString();
    // The click that ends the simulation must not start a new one within the same command.
    EXPECT_FALSE(calls.contains(QStringLiteral("sim|INIC_SIM||"))) << calls.join(QLatin1Char(' ')).toStdString();

    commands::Ejecutacomando(QStringLiteral("tbnTrazar"));
    EXPECT_FALSE(tools::state().Tareasimulada.isEmpty());
    EXPECT_TRUE(take().contains(QStringLiteral("sim|INIC_SIM||")));
}

TEST_F(CommandsTest, AClickDuringABuildDoesNotStartASecondBuildDownloadOrTrace) {
    // The hook clicks other commands while the outer build has not returned, as a user could if
    // the build lets events through.
    build.during = [](const QString& word) {
        // Acts during COMPILAR alone, so a nested build of another kind would just be recorded and
        // fail the comparison, without setting off the clicks again.
        if (word != QLatin1String("COMPILAR")) return;
        commands::Ejecutacomando(QStringLiteral("tbnCompilar"));
        commands::Ejecutacomando(QStringLiteral("tbnQuemar"));
        commands::Ejecutacomando(QStringLiteral("tbnTrazar"));
        commands::Ejecutacomando(QStringLiteral("tbnProceso"));
        commands::Adminmenu(QStringLiteral("Depuraciones"), 1);  // "Programar controlador"
        // Shows that the block covers builds, downloads and traces, not commands in general.
        commands::Ejecutacomando(QStringLiteral("tbnPropApp"));  // other commands still run
    };
    const QStringList calls = key(QStringLiteral("tbnCompilar"));
    // Of all the nested clicks just the property window got through. It stands first because take
    // groups by fake; in time it came after the build began.
    EXPECT_EQ(calls, (QStringList{"props|APLICA|TSK|TITULO APP", "build|COMPILAR|0"}));
    // Once the build is over the next one runs.
    build.during = {};
    // Proves that the busy state is lifted when the build returns; otherwise this download would
    // be refused as well.
    EXPECT_EQ(key(QStringLiteral("tbnQuemar")), QStringList{"build|QUEMAR|0"});
    // The pointer comes back after the build.
    host.calls.clear();
    // Reads the host's list directly, since take strips the pointer lines. The last entry has to
    // be the reset to 0, after all the others.
    commands::Ejecutacomando(QStringLiteral("tbnCompilar"));
    EXPECT_EQ(host.calls.last(), QStringLiteral("pointer|0"));
}

TEST_F(CommandsTest, UndoStepsBackThroughTheRing) {
    // Starts the undo ring afresh so that earlier loading cannot supply the step taken back below.
    app.Deshacerfunc(QStringLiteral("RESET"));
    const QString before = app.coreText();
    app.setCoreText(before + QStringLiteral("\r\n<:XXX000>cambio"));
    app.Deshacerfunc(QStringLiteral("BACK"));
    key(QStringLiteral("tbnDeshacer"));
    // The whole text is compared, so undo has to bring back every character, not just drop the
    // added record.
    EXPECT_EQ(app.coreText(), before);
}

TEST_F(CommandsTest, OptionTogglesFollowTheMenuTicks) {
    // There is no reset between these calls, so the second click sees the tick left by the first
    // and switches the line off again.
    key(QStringLiteral("tbnRtsEnab"));
    EXPECT_TRUE(host.itemChecked(QStringLiteral("mnvOpciones"), 2));
    EXPECT_EQ(comm.rts, 1);
    key(QStringLiteral("tbnRtsEnab"));
    EXPECT_FALSE(host.itemChecked(QStringLiteral("mnvOpciones"), 2));
    EXPECT_EQ(comm.rts, 0);
    key(QStringLiteral("tbnDtrEnab"));
    EXPECT_EQ(comm.dtr, 1);
    // Set straight on the host to show that the command takes its direction from the tick: ticked
    // gives BREAKDISB, while the key table above, with no tick, gets BREAKENAB.
    host.setItemChecked(QStringLiteral("mnvOpciones"), 4, true);
    EXPECT_EQ(key(QStringLiteral("tbnEnlaceBreak")), QStringList{"COM|BREAKDISB|"});
    EXPECT_FALSE(host.itemChecked(QStringLiteral("mnvOpciones"), 4));
    // The clock on connection is switched and its tick shows the new setting.
    key(QStringLiteral("tbnDateConn"));
    EXPECT_TRUE(host.itemChecked(QStringLiteral("mnvOpciones"), 0));
    key(QStringLiteral("tbnDateConn"));
    EXPECT_FALSE(host.itemChecked(QStringLiteral("mnvOpciones"), 0));
}

TEST_F(CommandsTest, TitleClicksRefreshTheMenus) {
    // The first half has unsaved, uncompiled changes and a closed port; the second half turns each
    // condition round, and the same items have to switch over.
    marks.modified = true;
    marks.needsCompile = true;
    commands::Adminmenu(QStringLiteral("Edicion"), 0);
    // Reads false for an item that was not set at all, so a false result alone is weak; the
    // opposite result in the other half shows that the item really is being driven.
    const auto on = [this](const char* array, int i) {
        return host.enabled.value(FakeHost::at(QLatin1String(array), i));
    };
    for (int i : {1, 2, 4, 5, 7}) EXPECT_FALSE(on("mnvDepuraciones", i)) << i;
    EXPECT_FALSE(on("mnvHerramientas", 5));
    // Saving is offered because of marks.modified, while the firmware simulation at 9 is withheld
    // because of marks.needsCompile.
    EXPECT_TRUE(on("mnvArchivos", 6));
    EXPECT_FALSE(on("mnvDepuraciones", 9));
    for (int i : {7, 13, 15}) EXPECT_TRUE(on("mnvEdiciones", i)) << i;
    EXPECT_TRUE(on("mnvDepuraciones", 8));
    EXPECT_TRUE(on("mnvEdiciones", 8));  // the focus task's state
    EXPECT_TRUE(on("mnvEdiciones", 17));
    // The first undo entry recorded since the fixture was built, as take leaves this list alone;
    // value(0) gives an empty string instead of failing hard if there is none.
    EXPECT_EQ(undo.calls.value(0), QStringLiteral("mnvEdiciones(0)|0"));
    // Both submenus list the textual functions by name, in the order of the application text and
    // without their COD number.
    EXPECT_EQ(host.arrays.value(QStringLiteral("mnvEdicion_B")), (QStringList{"Temporal", "Filtro"}));
    EXPECT_EQ(host.arrays.value(QStringLiteral("mnvEdicion_C")), (QStringList{"Temporal", "Filtro"}));

    // Port open, saved and compiled, no task window, no events.
    comm.port = QStringLiteral("COM1");
    // A saved value lines up with the record by its bars. "|||*" puts the star where
    // "Editor|||;TSK000:;TSK003:" holds the task list, and "|0" below replaces the 1 of
    // "Eventos|1".
    app.Regpropsave(QStringLiteral(":DVC010"), QStringLiteral("|||*"));
    app.Regpropsave(QStringLiteral(":DVC009"), QStringLiteral("|0"));
    marks.modified = false;
    marks.needsCompile = false;
    commands::Adminmenu(QStringLiteral("Archivo"), 0);
    for (int i : {1, 2, 4, 5, 7}) EXPECT_TRUE(on("mnvDepuraciones", i)) << i;
    EXPECT_TRUE(on("mnvHerramientas", 5));
    EXPECT_FALSE(on("mnvArchivos", 6));
    EXPECT_TRUE(on("mnvDepuraciones", 9));
    for (int i : {7, 13, 15}) EXPECT_FALSE(on("mnvEdiciones", i)) << i;
    EXPECT_FALSE(on("mnvDepuraciones", 8));
    EXPECT_FALSE(on("mnvEdiciones", 8));
    EXPECT_FALSE(on("mnvEdiciones", 17));

    // The options title ticks from the settings and the communications window.
    comm.rts = 1;
    comm.breakstat = QStringLiteral("1");
    app.Regpropsave(QStringLiteral(":DVC012"), QStringLiteral("|||||1"));
    commands::Adminmenu(QStringLiteral("Opcion"), 0);
    const auto tick = [this](int i) { return host.itemChecked(QStringLiteral("mnvOpciones"), i); };
    EXPECT_TRUE(tick(0));
    EXPECT_TRUE(tick(2));
    EXPECT_FALSE(tick(3));
    EXPECT_TRUE(tick(4));
}

TEST_F(CommandsTest, TextualFunctionsAreFoundAmongTheTextualFunctionsOnly) {
    // Adminmenu finds the function through the caption at the clicked position, so the lists have
    // to be filled before an item is chosen.
    commands::Adminmenu(QStringLiteral("Edicion"), 0);  // loads the submenus
    // Position 1 is "Filtro" in the loaded list; it has to resolve to COD001, and not to CMD000,
    // which has the same name and stands earlier in the text.
    commands::Adminmenu(QStringLiteral("Edicion_B"), 1);
    commands::Adminmenu(QStringLiteral("Edicion_C"), 1);
    // The command "Filtro" stands before the function of that name; the function is meant.
    EXPECT_EQ(editing.calls,
              (QStringList{"EditaTextuales|EDITA|COD001.Filtro|", "EditaTextuales|SUPRIME|COD001.Filtro|"}));
    // A caption that names no textual function does nothing.
    editing.calls.clear();
    // Puts a name in the list that the application does not hold, as if the menu were out of date.
    host.arrays[QStringLiteral("mnvEdicion_B")] = QStringList{"Otra"};
    commands::Adminmenu(QStringLiteral("Edicion_B"), 0);
    EXPECT_TRUE(editing.calls.isEmpty());
}

TEST_F(CommandsTest, SpecialBlocksAndGlobalEditors) {
    // Positions 1 and 5 open two different blocks, EST750 and EST600, both in TSK003, the task the
    // fixture leaves in focus.
    commands::Adminmenu(QStringLiteral("Edicion_A"), 1);
    commands::Adminmenu(QStringLiteral("Edicion_A"), 5);
    const char* captions[] = {"Editar Constante ...", "Editar Tablas ...", "Editar Redirección ...",
                              "Editar Mensajes ..."};
    for (int i = 0; i < 4; ++i) {
        // Set as single captions, since there is no list for this array and itemCaption then falls
        // back to them.
        host.captions[FakeHost::at(QStringLiteral("mnvEdicion_G"), i)] = QString::fromUtf8(captions[i]);
        commands::Adminmenu(QStringLiteral("Ediglobales"), i);
    }
    EXPECT_EQ(editing.calls,
              (QStringList{"Activabloques|OPEN|ESTTSK003|EST750", "Activabloques|OPEN|ESTTSK003|EST600",
                           "Editaconstante||0|KTE|Edición de Constantes|||13500|5850|0",
                           "Editaconstante||0|ROM|Edición de Tablas (Edita con Click_Derecho)|||13500|4250|0",
                           "Editaconstante||0|RDR|Edita Redirecciones ( ... con Click_Derecho)|||13500|4250|0"}));
    // The fourth entry, messages, goes to the property window, which is why the editing list above
    // holds three editors for four captions.
    EXPECT_EQ(props.calls, QStringList{"DISPLAY|"});
}

TEST_F(CommandsTest, LaunchersOfTheMainWindowsPopups) {
    // Popup items arrive as the word CONTEXT_ and the item's number. 99 belongs to no item and has
    // to leave no line, so three calls give two.
    commands::Menuguardar(QStringLiteral("CONTEXT_21"));
    commands::Menuguardar(QStringLiteral("CONTEXT_34"));
    commands::Menuguardar(QStringLiteral("CONTEXT_99"));
    EXPECT_EQ(take(), (QStringList{"host|Guardaraplicacion|SAVE", "host|Guardaraplicacion|SAVEAS"}));

    // Tools: the boxes' ticks and the clock submenu are set before it shows.
    comm.rts = 1;
    commands::Menuherramientas(QStringLiteral("LAUNCH"));
    EXPECT_TRUE(host.itemChecked(QStringLiteral("mnuCommtools"), 3));
    EXPECT_FALSE(host.itemChecked(QStringLiteral("mnuCommtools"), 4));
    // The default is true, so this passes only if the launcher really disabled the item.
    EXPECT_FALSE(host.enabled.value(FakeHost::at(QStringLiteral("mnuActualizarelojes"), 0), true));
    EXPECT_EQ(take(), QStringList{"host|popup|mnuHerramienta"});
    // Number 24 is the item at position 3, ticked a moment ago from comm.rts, so choosing it turns
    // the line off.
    commands::Menuherramientas(QStringLiteral("CONTEXT_24"));  // ticked: the box is cleared
    EXPECT_EQ(comm.rts, 0);
    for (const char* w : {"CONTEXT_34", "CONTEXT_21", "CONTEXT_22", "CONTEXT_23", "CONTEXT_41", "CONTEXT_42",
                          "CONTEXT_43", "CONTEXT_35"})
        commands::Menuherramientas(QLatin1String(w));
    // The lines come in take's grouping by fake, which need not be the order of the words above.
    EXPECT_EQ(take(), (QStringList{"host|Abreadministrador",
                                   "host|Copiarecursos|Han sido copiados los recursos a las carpetas de trabajo|",
                                   "draw|Controlpict|LADDER|", "draw|Controlpict|CIRCUIT|", "plot|Controlremoto||",
                                   "Instaladriver|Instalar CH340", "Instaladriver|Desinstalar CH340"}));

    // Debugging: during a simulation the arrow stops it instead of showing the menu.
    button.picture = 22;
    sim.mode = QStringLiteral("RUNNING");
    commands::Menudepuracion(QStringLiteral("LAUNCH"));
    EXPECT_EQ(take(), (QStringList{"host|Habilitacomandos|P_SEC", "sim|FIN_SIM||"}));
    EXPECT_EQ(sim.mode, QStringLiteral("STOPED"));
    button.picture = 37;
    commands::Menudepuracion(QStringLiteral("CONTEXT_21"));
    EXPECT_EQ(take(), (QStringList{"plot|PlotLeft|0", "plot|Inicgraficador|"}));
    // The popup's "Simular la aplicación" runs the firmware, as the menu's "Simular aplicación" does.
    commands::Menudepuracion(QStringLiteral("CONTEXT_34"));
    const QStringList popup = take();
    // Puts the mode back to what it was before the popup's run; otherwise the second command would
    // meet a simulation still running and do something else.
    sim.mode = QStringLiteral("STOPED");  // the run has ended
    commands::Ejecutacomando(QStringLiteral("tbnProceso"));
    // Two empty lists would also be equal, so the comparison needs this check to mean anything.
    EXPECT_FALSE(popup.isEmpty());
    EXPECT_EQ(popup, take());

    // Help.
    commands::Menuayuda(QStringLiteral("CONTEXT_26"));
    commands::Menuayuda(QStringLiteral("DEFAULT"));
    EXPECT_EQ(take(), (QStringList{"host|Abredocumento|http://www.quorvane.com",
                                   "host|Muestraayuda|Ayuda de Varnok vr.4.3.1||"}));

    // Clock.
    commands::Menureloj(QStringLiteral("CONTEXT_23"));
    EXPECT_EQ(Modulegral::Controlherramientas(QStringLiteral("READ_AUTO"), QString()), QStringLiteral("OK"));
    commands::Menureloj(QStringLiteral("LAUNCH"));
    EXPECT_TRUE(host.itemChecked(QStringLiteral("mnuActualizarelojes"), 2));
}

TEST_F(CommandsTest, PopupClicksReachTheirOwners) {
    // This item passes its caption on to Menutarea, so the fake host needs one. The item clicked
    // next has none and passes an empty text.
    host.captions[FakeHost::at(QStringLiteral("mnuTskEdicorFun_2"), 1)] = QStringLiteral("Arranque(x);");
    commands::itemClicked(QStringLiteral("mnuTskEdicorFun_2"), 1);
    commands::itemClicked(QStringLiteral("mnuTskEdicores"), 10);
    commands::itemClicked(QStringLiteral("mnuAppEdicortasks"), 2);
    commands::itemClicked(QStringLiteral("mnuEvnEdicorlistas"), 3);
    commands::itemClicked(QStringLiteral("mnuDrwBloques"), 2);
    commands::itemClicked(QStringLiteral("mnuPltEdicores"), 1);
    commands::itemClicked(QStringLiteral("mnuComOpciones"), 4);
    commands::itemClicked(QStringLiteral("mnuTxtOpciones"), 0);
    commands::itemClicked(QStringLiteral("mnvPuertos"), 6);
    commands::itemClicked(QStringLiteral("mnuGuardaarchivos"), 1);
    // The array's name decides the owner, and the rest of the name becomes the word it receives:
    // "mnuTskEdicores" gives "Edicores" and "mnuDrwBloques" gives "Bloques". "mnuTskEdicorFun_2"
    // is an exception and arrives as "EdicorFuncs".
    EXPECT_EQ(take(), (QStringList{"host|Guardaraplicacion|SAVEAS", "draw|AdminDrwmenu|Bloques|2",
                                   "menus|Menutarea|EdicorFuncs|1|Arranque(x);", "menus|Menutarea|Edicores|10|",
                                   "menus|Menuaplicacion|Edicortasks|2", "events|AdminEvnmenu|Edicorlistas|3",
                                   "plot|AdminPltmenu|Edicores|1", "text|AdminTxtmenu|Opciones|0",
                                   "AdminCommenu|Opciones|4", "AdminPuerto|SEL|6"}));
    // The identity menu chooses the device number.
    commands::itemClicked(QStringLiteral("mnvIdentidades"), 11);
    // The menu counts from 0 and the stored number from 1, so item 11 is saved as 12, in the field
    // that held 1 in the loaded text.
    EXPECT_EQ(app.Regpropval(QStringLiteral(":DVC003"), QStringLiteral("4")), QStringLiteral("12"));
}

TEST_F(CommandsTest, ThePortHintShowsOverTheDownloadButtonsWithTheClosedPort) {
    // The edges lie outside the zone: 2600 and 4000 give no hint, while 2601 below does.
    for (int x : {2600, 4000, 100}) commands::toolbarMouseMove(x);
    EXPECT_TRUE(marks.calls.isEmpty());
    commands::toolbarMouseMove(2601);
    EXPECT_EQ(marks.calls,
              QStringList{"Muestraprogreso(Para Comunicarse con el Autómata debe Abrir el Puerto Serial,MSG,BUT)"});
    comm.port = QStringLiteral("COM2");
    commands::toolbarMouseMove(3000);
    // 3000 lies inside the zone, but the port is open now, so the count stays at one.
    EXPECT_EQ(marks.calls.size(), 1);
    // Read from the host directly: moving the mouse also refreshes the help button's tip, whatever
    // the port's state.
    EXPECT_TRUE(host.calls.contains(QStringLiteral("tooltip|tbnAyuda|Ayudas de Varnok Vr.4.3.1")));
}

TEST_F(CommandsTest, DropDownArrowsOpenTheirMenus) {
    commands::Despliegaboton(QStringLiteral("tbnGuardar"));
    commands::Despliegaboton(QStringLiteral("tbnAyuda"));
    // This button has no arrow menu, so the call leaves no line and the expected list holds two
    // popups for three calls.
    commands::Despliegaboton(QStringLiteral("tbnCompilar"));
    EXPECT_EQ(take(), (QStringList{"host|popup|mnuGuardaarchivo", "host|popup|mnuAyuda"}));
}

namespace {

// A command, a menu item or a popup item never runs under a pending connection gesture: it is cancelled first.
TEST_F(CommandsTest, CommandsCancelAPendingConnectionFirst) {
    // Takes the place of the wait for the second click of a connection. run calls the test's code,
    // so that code executes while the gesture is pending.
    struct Wait : Classcore::ConnectionWait {
        std::function<void()> during;
        void run() override { during(); }
        void end() override {}
    } wait;
    app.setConnectionWait(&wait);
    // The three ways in: a command key, an item of an array and a single popup item. Each has to
    // cancel the gesture by itself.
    const std::function<void()> clicks[] = {
        [] { commands::Ejecutacomando(QStringLiteral("tbnPrueba")); },
        [] { commands::itemClicked(QStringLiteral("mnvArchivos"), 0); },
        [] { commands::singleItemClicked(QStringLiteral("Menutarea"), QStringLiteral("Agregar")); },
    };
    for (const auto& click : clicks) {
        QStringList seen;
        // Notes the pending start, clicks, then notes the state again. The three values have to be
        // the start's key, an empty text and "CONOK", so the cancelling happens inside the click
        // and not when the wait returns.
        wait.during = [&] {
            seen << app.StatusConexion();
            click();
            seen << app.StatusConexion() << app.connectionStatus();
        };
        // Returns after run has finished, so seen is complete on the next line.
        app.Inicioconexion(QStringLiteral(";EST000TSK000"), QStringLiteral("m"), QString(), QString());
        EXPECT_EQ(seen, (QStringList{";EST000TSK000", "", "CONOK"}));
    }
    // wait is a local of this test while app belongs to the fixture and outlives it, so the
    // pointer has to be taken back before the test returns.
    app.setConnectionWait(nullptr);
}

}  // namespace
