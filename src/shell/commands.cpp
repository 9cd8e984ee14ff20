/*
 * Turns clicks on the toolbar, the menu bar and the popups into calls on the ports, the store and
 * the tools. A clicked array item enters at itemClicked, which asks the menu tables for its owner
 * and passes it to Adminmenu, to a popup launcher here or to another port. Adminmenu turns an
 * item's number into a command key for Ejecutacomando, which runs the prologue, decides whether an
 * exclusive command may start now and calls the function from the command table. The launchers
 * call tools and ports without that check. Ticks and enabled states are copied from the live state
 * when a menu is about to open.
 */
#include "shell/commands.h"

#include <QHash>

#include <vector>

#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "platform/longwork.h"
#include "platform/wait.h"
#include "ports/buildport.h"
#include "ports/commport.h"
#include "ports/dialogport.h"
#include "ports/drawingport.h"
#include "ports/editingport.h"
#include "ports/editmenuport.h"
#include "ports/eventsport.h"
#include "ports/formtextport.h"
#include "ports/indicatorport.h"
#include "ports/mainwindowport.h"
#include "ports/menus_tables.h"
#include "ports/propport.h"
#include "ports/tracebuttonport.h"
#include "ports/tracerport.h"
#include "shell/tools.h"
#include "store/classcore.h"
#include "store/modulegral.h"
#include "store/modulegral_version.h"

using namespace txt;

namespace {

// Passes a word to the tools and hands back their text answer. Callers here rely on two forms of
// it: an empty answer to STAT_TRAZA means there is no trace to end, and OK to READ_AUTO means the
// option is on. The word is wrapped as Latin-1, so it must not hold UTF-8 accents.
QString tool(const char* word, const QString& complement = QString()) {
    return Modulegral::Controlherramientas(QLatin1String(word), complement);
}

void build(const char* word) { buildPort().Controlcompila(QLatin1String(word), 0); }

// Asks the link afresh on each call. Only the exact answer CERRADO counts as closed; a different
// answer, even an empty one, counts as open.
bool portOpen() { return commLink().Commcontrol(QStringLiteral("ESTADO"), QString()) != QLatin1String("CERRADO"); }

// Covers exclusive commands run through Ejecutacomando, where a BusyGuard holds it. A run started
// straight from a popup launcher does not pass through that guard; a CPU run started that way is
// noticed through debugRunning instead.
bool g_exclusiveRunning = false;

// Opens the documentation drawing of an application item.
void documentation(const QString& key, const QString& caption) {
    drawings().Editadocumentacion(core().Documento(key), key, caption, 2);
}

// Runs before the key is looked up, so a key that is unknown, refused or held still cancels the
// gesture, hides the gateway window and may end a live trace.
void prologue(const QString& key) {
    // A command never runs under a pending connection gesture: the gesture is cancelled first.
    core().cancelConnection();
    commandHost().Ubicaforms();
    tracerWindows().hideRemoto();
    // tbnTrazar is exempt because that button deals with a running trace itself. For another key,
    // FIN_TRAZADO has returned before the action begins.
    if (!tool("STAT_TRAZA").isEmpty() && key != QLatin1String("tbnTrazar")) tool("FIN_TRAZADO");
}

// The folder is given as a pointer to a CommandHost getter and is asked for only when the command
// runs, so a folder changed since the table was built is picked up.
void openDialog(QString (CommandHost::*folder)() const, const char* filter, const char* title) {
    CommandHost& host = commandHost();
    // The filter and title are decoded as UTF-8 because the literals hold accented letters, as in
    // "Abrir una Aplicación"; read as Latin-1 they would show wrong characters.
    host.Abriraplicacion(QStringLiteral("DIALOG"), (host.*folder)(), QString::fromUtf8(filter),
                         QString::fromUtf8(title));
}

// Serves the sheets that do not depend on the focused task, so the second argument is fixed. It
// has the same two parts split by a bar that tbnPropTsk builds from the focus.
void propertySheet(const char* kind) {
    propertySheets().Propcontrol(QLatin1String(kind), QStringLiteral("TSK|TITULO APP"));
}

// The index of the item of a menu-bar array that runs a command key, or that opens a submenu array.
int itemOf(const char* array, const char* keyOrSubmenu) {
    return menus::itemIndex(QLatin1String(array), QLatin1String(keyOrSubmenu));
}

// A key that the array does not hold gives a negative index and is skipped, so a refresh may name
// an item without checking first that the menu has it.
void enableItem(const char* array, const char* keyOrSubmenu, bool enabled) {
    const int index = itemOf(array, keyOrSubmenu);
    if (index >= 0) commandHost().setItemEnabled(QLatin1String(array), index, enabled);
}

void checkItem(const char* array, const char* keyOrSubmenu, bool checked) {
    const int index = itemOf(array, keyOrSubmenu);
    if (index >= 0) commandHost().setItemChecked(QLatin1String(array), index, checked);
}

// An item that is not found reads as unticked.
bool itemChecked(const char* array, const char* key) {
    const int index = itemOf(array, key);
    return index >= 0 && commandHost().itemChecked(QLatin1String(array), index);
}

// The index of the item of one of the main window's popups that carries a context number.
int popupItem(const QString& array, int number) { return menus::itemIndexOfNumber(array, number); }

// Toggles the tick of an option of the menu bar's options menu; answers whether it was ticked before.
bool toggleOption(const char* key) {
    // The old state has to be read before the item is changed, since callers derive the new
    // setting from it. An item ticked before is unticked and the answer is true, which the RTS and
    // DTR commands turn into 0; an unticked one gives false and 1.
    const bool ticked = itemChecked("mnvOpciones", key);
    checkItem("mnvOpciones", key, !ticked);
    return ticked;
}

// The command table: every command key with its action. The keys of the menu-number tables, the toolbar buttons
// and the drop-down arrows all lead here; a key with a null action is known but does nothing, and a key the table
// does not hold ("tbnConectar" among them) does nothing either. Exclusive commands run a build, a download, a live
// trace or a CPU run: none of them starts inside another.
enum class Run { Nested, Exclusive };
// A row of the table. The action is a plain function pointer, so a lambda in the table must
// capture nothing and has to fetch what it needs from the ports when it runs.
struct Command {
    const char* key;
    void (*run)();
    // A row that names no mode is Nested: Ejecutacomando runs it at once, even while an exclusive
    // command is still running. A new command that starts a build, a download, a trace or a CPU
    // run has to say Exclusive.
    Run mode = Run::Nested;
};

// Built once on first use and never changed afterwards. findCommand keeps pointers into this
// vector, so adding rows at run time could move the elements and leave those pointers dangling.
const std::vector<Command>& commandTable() {
    static const std::vector<Command> table{
        // ---- Files ----
        {"tbnNuevo", [] { commandHost().Nuevaaplicacion(QString()); }},
        {"tbnAbrir",
         [] {
             openDialog(&CommandHost::GetDirname, "ND:Aplicaciones Quorvane (*.Kvr)|*.Kvr", "Abrir una Aplicación");
         }},
        {"tbnEjemplo",
         [] { openDialog(&CommandHost::GetExampleDir, "ND:Ejemplos Quorvane (*.Kvr)|*.Kvr", "Abrir un Ejemplo"); }},
        {"tbnPlantilla",
         [] {
             openDialog(&CommandHost::GetTemplateDir, "ND:Plantillas Quorvane (*.Kvp)|*.Kvp", "Abrir una Plantilla");
         }},
        {"mnuGuardar", [] { commands::Menuguardar(QStringLiteral("LAUNCH")); }},
        {"tbnGuardar", [] { commands::Menuguardar(QStringLiteral("DEFAULT")); }},
        {"tbnGuardarcomo", [] { commandHost().Guardaraplicacion(QStringLiteral("SAVEAS")); }},
        {"tbnDownExamp", [] { tool("DOWNEXAMPLE"); }},
        {"tbnPrepImpr", nullptr},
        {"tbnImprimir", nullptr},
        {"tbnCerrar", [] { commandHost().closeMainWindow(); }},

        // ---- Editing ----
        {"tbnCortar", nullptr},
        {"tbnCopiar", nullptr},
        {"tbnPegar", nullptr},
        {"tbnDeshacer", [] { core().Deshacerfunc(QStringLiteral("UNDO"), QStringLiteral("tbnDeshacer")); }},
        // The application's drawing is captioned with the application's name ("Aplicación" while it has none).
        {"tbnDocappl",
         [] {
             const QString file = mainWindow().GetAppname();
             documentation(QStringLiteral("APP"), file.isEmpty()
                                                      ? QStringLiteral("Aplicación")
                                                      : Modulegral::Partearchivo(QStringLiteral("NAME"), file, file));
         }},
        {"tbnDocatask",
         [] {
             // The focus text has a number in its first three characters and the task reference
             // from the fifth. If that reference is ";TSK003", six characters from position 6 give
             // "TSK003", the form documentation takes as its key; the semicolon is put back for
             // the property lookup.
             const QString task = Mid(core().TaskFocus(), 6, 6);
             documentation(task, core().Regpropval(QLatin1Char(';') + task, QStringLiteral("0")));
         }},
        {"tbnDocstate",
         [] {
             const QString state = Moduleedita::Leeestado();
             documentation(state, core().Regpropval(QLatin1Char(';') + state, QStringLiteral("0")));
         }},
        {"tbnPropPerif", [] { propertySheet("PERIFERICOS"); }},
        {"tbnPropComm", [] { propertySheet("COMUNICA"); }},
        {"tbnPropApp", [] { propertySheet("APLICA"); }},
        {"tbnPropTsk",
         [] {
             // Here the semicolon is kept. A focus that starts with 012 and has ";TSK003" at
             // position 5 gives ";TSK003", then a bar, then the name of task 12.
             const QString focus = core().TaskFocus();
             propertySheets().Propcontrol(QStringLiteral("TAREA"), Mid(focus, 5, 7) + QLatin1Char('|') +
                                                                       core().Taskname(ValInt(Left(focus, 3))));
         }},
        {"tbnNewTxtFunc", [] { modelEditing().EditaTextuales(QStringLiteral("AGREGA"), QString(), QString()); }},
        {"tbnEditEvent", [] { eventsEditor().showEditor(); }},
        {"tbnRecargar",
         [] {
             commandHost().Copiarecursos(
                 QStringLiteral("Han sido copiadas las Plantillas y los Compiladores a las carpetas de trabajo"),
                 QString());
         }},
        {"tbnPrototip",
         [] {
             commandHost().Copiarecursos(
                 QStringLiteral("Han sido copiados los Prototipos y los Ejemplos a las carpetas de trabajo"),
                 QStringLiteral("PROTO"));
         }},
        {"tbnCamblib", [] { commandHost().Cambiarlibreria(); }},

        // ---- Build, download, trace and simulation ----
        {"tbnCompilar", [] { build("COMPILAR"); }, Run::Exclusive},
        {"tbnQuemar", [] { build("QUEMAR"); }, Run::Exclusive},
        {"tbnActualizar", [] { build("ACTUAL"); }, Run::Exclusive},
        {"tbnTestKor", [] { build("KORTEST"); }, Run::Exclusive},
        {"tbnInicKor", [] { build("KORINIC"); }, Run::Exclusive},
        // A click while a task simulation runs ends it, as a click while a live trace runs ends the trace.
        {"tbnTrazar",
         [] {
             // The order of the tests matters: a running simulation is ended whatever the port's
             // state. Only without one does the port choose, an open port giving a live trace and
             // a closed one a simulation.
             if (!tools::state().Tareasimulada.isEmpty()) tool("FIN_SIMULA");
             else tool(portOpen() ? "INI_TRAZADO" : "INI_SIMULA");
         },
         Run::Exclusive},
        {"tbnTrazado", [] { tool("INI_TRAZADO"); }, Run::Exclusive},
        {"tbnSimular", [] { tool("INI_SIMULA"); }},
        {"mnuTrazar", [] { commands::Menudepuracion(QStringLiteral("LAUNCH")); }},
        {"tbnProceso", [] { tool("INI_DEBUG"); }, Run::Exclusive},

        // ---- Tools ----
        {"tbnGraficar", [] { tool("GRAFICADOR"); }},
        {"mnuGraficar", [] { commands::Menuherramientas(QStringLiteral("LAUNCH")); }},
        {"tbnGateConf",
         [] {
             // The gateway window is placed before REMOTO is sent, at an offset from the main
             // window's corner. With left 1000, top 500 and a client area of 12000 by 8000 twips
             // it goes to 1000 + 2400 = 3400 and 500 + 800 = 1300.
             const QRect w = commandHost().windowTwips();
             const QRect c = commandHost().clientTwips();
             tracerWindows().placeRemoto(static_cast<int>(w.left() + 0.2 * c.width()),
                                         static_cast<int>(w.top() + 0.1 * c.height()));
             tool("REMOTO");
         }},
        {"tbnDevMang", [] { commandHost().Abreadministrador(); }},
        {"tbnLaddView", [] { tool("LADDER"); }},
        {"tbnCircView", [] { tool("CIRCUIT"); }},
        {"tbnInstCH340", [] { commLink().Instaladriver(QStringLiteral("Instalar CH340")); }},
        {"tbnDesnCH340", [] { commLink().Instaladriver(QStringLiteral("Desinstalar CH340")); }},
        {"tbnTimePrg", [] { tool("FIX_HOUR"); }},
        {"tbnDatePrg", [] { tool("FIX_DATE"); }},

        // ---- Options ----
        {"tbnDateConn",
         [] {
             // The tick is not flipped blindly: after FIX_AUTO the setting is read back, so the
             // item shows what is in force even when the change was not taken.
             tool("FIX_AUTO");
             checkItem("mnvOpciones", "tbnDateConn", tool("READ_AUTO") == QLatin1String("OK"));
         }},
        {"tbnRtsEnab", [] { commLink().setCheckrts(toggleOption("tbnRtsEnab") ? 0 : 1); }},
        {"tbnDtrEnab", [] { commLink().setCheckdtr(toggleOption("tbnDtrEnab") ? 0 : 1); }},
        {"tbnEnlaceBreak",
         [] {
             // The answer is the tick before the click, hence the seeming inversion: an item that
             // was ticked sends BREAKDISB, one that was not sends BREAKENAB.
             const bool ticked = toggleOption("tbnEnlaceBreak");
             commLink().Commcontrol(ticked ? QStringLiteral("BREAKDISB") : QStringLiteral("BREAKENAB"), QString());
         }},
        {"tbnRutaEjemplo", [] { commandHost().Rutaejemplos(QStringLiteral("EXAMPLE"), QString()); }},
        {"tbnOpcionTraza", [] { propertySheets().Propcontrol(QStringLiteral("TRAZADO"), QString()); }},

        // ---- Help ----
        {"tbnAyuda",
         [] {
             commandHost().Muestraayuda(
                 QStringLiteral("Ayuda de Varnok vr.") + Modulegral::Versionprograma(QStringLiteral("TEXT")), QString(),
                 QString());
         }},
        {"mnuAyuda", [] { commands::Menuayuda(QStringLiteral("LAUNCH")); }},
        {"tbnWebSite", [] { commandHost().Abredocumento(commands::webSite()); }},
        {"tbnAcercade",
         [] {
             dialogs().Presentamensajes(QStringLiteral("TIME=20000"), commands::aboutText(), QStringLiteral("Ok"), 0,
                                        QString());
         }},
        {"tbnPrueba", nullptr},
    };
    return table;
}

const Command* findCommand(const QString& key) {
    // The index is filled once, on the first lookup. Should two rows share a key, the later one
    // would replace the earlier, so keys in the table have to be unique.
    static const QHash<QString, const Command*> byKey = [] {
        QHash<QString, const Command*> h;
        for (const Command& c : commandTable()) h.insert(QLatin1String(c.key), &c);
        return h;
    }();
    // Null means that the table has no such key. A row with a null action still gives a pointer,
    // so callers test the row and its action separately.
    return byKey.value(key, nullptr);
}

// Runs the action of a command key; false for a key without one.
bool runAction(const QString& key) {
    // Calls the action alone, without the prologue, the busy pointer or the exclusive check. It
    // therefore suits only Nested commands, such as the help items Menuayuda starts with it.
    const Command* command = findCommand(key);
    if (!command || !command->run) return false;
    command->run();
    return true;
}

// Brings the menu bar in line with the current state when one of its titles is clicked. Nothing
// updates these items in between here, so a new item that depends on the port, the focus or the
// model needs its line in this function.
void fullRefresh() {
    CommandHost& host = commandHost();
    // Read once, so that all items tied to the port agree within one refresh.
    const bool open = portOpen();
    for (const char* key : {"tbnQuemar", "tbnActualizar", "tbnTestKor", "tbnInicKor", "tbnTrazado"})
        enableItem("mnvDepuraciones", key, open);
    enableItem("mnvHerramientas", "mnvHerramientas_B", open);
    enableItem("mnvArchivos", "tbnGuardar", indicators().Estamodificado() != 0);
    // The CPU run needs an up-to-date build, so its item is offered only while nothing has to be
    // compiled.
    enableItem("mnvDepuraciones", "tbnProceso", indicators().Requierecompilar() == 0);
    core().Deshacerfunc(QStringLiteral("STATUS"), QStringLiteral("mnvEdiciones(0)"));
    // Tests for the task mark at positions 5 to 8 of the focus. With another kind of focus, or
    // none, the task items are disabled, which keeps their commands from cutting a task reference
    // out of unrelated text.
    const bool focus = Mid(core().TaskFocus(), 5, 4) == QLatin1String(";TSK");
    for (const char* item : {"tbnDocatask", "tbnPropTsk", "mnvEdicion_A"}) enableItem("mnvEdiciones", item, focus);
    enableItem("mnvDepuraciones", "tbnSimular", focus);
    enableItem("mnvEdiciones", "tbnDocstate", !Moduleedita::Estadoenfoque().isEmpty());
    // The second field of the ":DVC009" record decides. A value such as "x|3|y" gives 3 and
    // enables the event editor; a record with fewer than two fields gives an empty text, which
    // counts as 0 and disables it.
    const QStringList settings =
        Split(core().Regpropval(QStringLiteral(":DVC009"), QStringLiteral("ALL")), QStringLiteral("|"));
    enableItem("mnvEdiciones", "tbnEditEvent", Val(settings.value(1)) > 0);

    QStringList captions;
    // Captions show only what follows the first dot: an entry "COD001.Suma" has its dot at
    // position 7, so the caption is "Suma". An entry without a dot is shown whole, but
    // textualFunction will not resolve it.
    for (const QString& item : Split(core().Listavariables(QStringLiteral(";COD"), QString()), QStringLiteral("|"))) {
        const int dot = InStr(item, QStringLiteral("."));
        captions << (dot > 0 ? Mid(item, dot + 1) : item);
    }
    // Both submenus get the same captions. The choice between editing and removing is made later,
    // in Adminmenu, from the submenu the click came from.
    host.setArrayItems(QStringLiteral("mnvEdicion_B"), captions);
    host.setArrayItems(QStringLiteral("mnvEdicion_C"), captions);
}

// Ticks are taken from the tools and the link, not from earlier clicks, so a setting changed
// elsewhere, for example in the tools popup, shows correctly.
void optionsRefresh() {
    checkItem("mnvOpciones", "tbnDateConn", tool("READ_AUTO") == QLatin1String("OK"));
    checkItem("mnvOpciones", "tbnRtsEnab", commLink().Checkrts() == 1);
    checkItem("mnvOpciones", "tbnDtrEnab", commLink().Checkdtr() == 1);
    checkItem("mnvOpciones", "tbnEnlaceBreak", Val(commLink().Commcontrol(QStringLiteral("BREAKSTAT"), QString())) > 0);
}

// The textual function named by a caption of the submenus: looked up among the textual functions only, so that
// a variable or task of the same name is never taken for it.
QString textualFunction(const QString& caption) {
    // The list is read again at the click and searched by caption, not by position, so a list that
    // changed after the menu was filled cannot lead to the wrong entry. The first match wins when
    // two functions share a name, and the result is the full reference, as in "COD001.Suma".
    for (const QString& item : Split(core().Listavariables(QStringLiteral(";COD"), QString()), QStringLiteral("|"))) {
        const int dot = InStr(item, QStringLiteral("."));
        if (dot > 0 && Mid(item, dot + 1) == caption) return Left(item, dot - 1) + QLatin1Char('.') + caption;
    }
    return QString();
}

// The item is recognised by its caption, so these texts must match the menu's captions letter for
// letter. A caption that matches none does nothing.
void globalEditor(const QString& caption) {
    const QRect w = commandHost().windowTwips();
    // The editor's place scales with the main window. For a window of 12000 by 9000 twips and a
    // factor of 0.33 the values are 5400 across and 2970 - 750 = 2220 down; with 0.25 the second
    // becomes 1500.
    const auto edit = [&w](const char* kind, const char* message, double yFactor) {
        modelEditing().Editaconstante(QString(), 0, QLatin1String(kind), QString::fromUtf8(message), QString(),
                                      QString(), 0.45 * w.width(), yFactor * w.height() - 750, 0);
    };
    if (caption == QLatin1String("Editar Constante ...")) edit("KTE", "Edición de Constantes", 0.33);
    else if (caption == QLatin1String("Editar Tablas ..."))
        edit("ROM", "Edición de Tablas (Edita con Click_Derecho)", 0.25);
    else if (caption == QString::fromUtf8("Editar Redirección ..."))
        edit("RDR", "Edita Redirecciones ( ... con Click_Derecho)", 0.25);
    else if (caption == QLatin1String("Editar Mensajes ..."))
        propertySheets().Propcontrol(QStringLiteral("DISPLAY"), core().Ambtag(QStringLiteral("$CFGDISP")));
}

}  // namespace

namespace commands {

QString webSite() { return QStringLiteral("http://www.quorvane.com"); }

QString aboutText() {
    // The runs of spaces centre the lines by eye in the message, so a changed text needs its
    // padding adjusted too.
    return QString(31, QLatin1Char(' ')) + QStringLiteral("Varnok\r\n") + QString(17, QLatin1Char(' ')) +
           QStringLiteral("Aplicaciones con KOR S08\r\n") +
           QStringLiteral("       Acuerdos de Licencia en el Directorio\r\n") +
           QStringLiteral("               .../Program Files/Varnok/");
}

// The shared way in for toolbar buttons, drop-down arrows and menu-bar items. A key without a row
// or an action still gets the prologue and the pointer change, then nothing more.
void Ejecutacomando(const QString& Clavecomando) {
    prologue(Clavecomando);
    const Command* command = findCommand(Clavecomando);
    const bool exclusive = command && command->mode == Run::Exclusive;
    // A click that arrives while a build, download, trace or CPU run is still running is not run inside it. While a
    // long work waits (a build, a download, an open, a connection search) it is refused with the work's word. Inside
    // a CPU run, however it was started (the prologue has just ended it), or another such command's wait, it is held
    // with the held word and runs from the top-level loop once every wait has returned.
    if (exclusive) {
        // This test comes first so that a click refused during long work is dropped, not queued to
        // run later.
        if (workRefuses()) return;
        if (g_exclusiveRunning || tools::state().debugRunning) {
            indicators().Muestraprogreso(LongWork::heldWord(), QStringLiteral("NO_FOCUS"), QStringLiteral(" "));
            // The key is captured by value because the caller's string may be gone by the time the
            // waits have returned. The held command then goes through this whole function again,
            // with a new prologue and new checks, so it can be refused or held once more.
            wait::afterWaits([key = Clavecomando] {
                indicators().takeBackProgress(LongWork::heldWord());
                Ejecutacomando(key);
            });
            return;
        }
    }
    CommandHost& host = commandHost();
    host.setMousePointer(11);
    // The guard lives to the end of the function, so the flag is held during the whole action,
    // including events handled while it waits. Passing the mode lets a Nested command run here
    // without claiming the flag.
    const BusyGuard running(g_exclusiveRunning, exclusive);
    if (command && command->run) command->run();
    host.setMousePointer(0);
}

bool hasCommand(const QString& key) { return findCommand(key) != nullptr; }

// The arrow's key is first mapped to the command key of its menu, so an arrow gets the same
// prologue as a button.
void Despliegaboton(const QString& buttonKey) { Ejecutacomando(menus::dropDownKey(buttonKey)); }

void toolbarMouseMove(int xTwips) {
    commandHost().setButtonToolTip(QStringLiteral("tbnAyuda"), QStringLiteral("Ayudas de Varnok Vr.") +
                                                                   Modulegral::Versionprograma(QStringLiteral("TEXT")));
    // Both limits are exclusive: 2600 shows nothing and 2601 does. The port is asked last, so the
    // link is queried only while the pointer is over this stretch and not on each movement along
    // the toolbar.
    if (xTwips > 2600 && xTwips < 4000 && !portOpen())
        indicators().Muestraprogreso(QStringLiteral("Para Comunicarse con el Autómata debe Abrir el Puerto Serial"),
                                     QStringLiteral("MSG"), QStringLiteral("BUT"));
}

// Titles only refresh their menu, while items act. Words that match no branch do nothing beyond
// the steps at the top.
void Adminmenu(const QString& word, int index) {
    // These steps repeat the prologue because a title click never reaches Ejecutacomando. There is
    // no exemption for tbnTrazar here: a live trace ends as soon as the menu bar is used.
    commandHost().Ubicaforms();
    tracerWindows().hideRemoto();
    if (!tool("STAT_TRAZA").isEmpty()) tool("FIN_TRAZADO");

    static const QStringList titles{"Archivo", "Edicion", "Depuracion", "Herramienta"};
    static const QStringList arrays{"Archivos",       "Ediciones",      "Depuraciones", "Herramientas",
                                    "Herramientas_A", "Herramientas_B", "Opciones",     "Ayudas"};
    if (titles.contains(word)) {
        fullRefresh();
    } else if (word == QLatin1String("Opcion")) {
        optionsRefresh();
    } else if (arrays.contains(word)) {
        const QString array = QStringLiteral("mnv") + word;
        const menus::MenuArray* items = menus::menuArray(array);
        // The index comes from the widget, so it is checked against the table before use; an
        // unknown array or a position outside it is ignored.
        if (!items || index < 0 || index >= static_cast<int>(items->items.size())) return;
        // The item's number, not its position, selects the command, so items can be reordered
        // without changing the commands. An item without a key, such as one that opens a submenu,
        // ends here.
        const QString key = menus::commandKey(menus::Tablamenus(array), items->items[index].number);
        if (!key.isEmpty()) Ejecutacomando(key);
    } else if (word == QLatin1String("Edicion_A")) {
        modelEditing().Activabloques(QStringLiteral("OPEN"), QStringLiteral("EST") + Mid(core().TaskFocus(), 6),
                                     menus::specialBlock(index));
    } else if (word == QLatin1String("Edicion_B") || word == QLatin1String("Edicion_C")) {
        const QString caption = commandHost().itemCaption(QStringLiteral("mnv") + word, index);
        // The caption is turned back into a full reference, because the editor needs the part
        // before the dot that the menu leaves out. An empty result means the function no longer
        // exists, and the click is dropped.
        const QString reference = textualFunction(caption);
        if (reference.isEmpty()) return;
        modelEditing().EditaTextuales(
            word == QLatin1String("Edicion_B") ? QStringLiteral("EDITA") : QStringLiteral("SUPRIME"), reference,
            QString());
    } else if (word == QLatin1String("Ediglobales")) {
        globalEditor(commandHost().itemCaption(QStringLiteral("mnvEdicion_G"), index));
    }
}

void Menuguardar(const QString& word) {
    if (word == QLatin1String("LAUNCH")) commandHost().popup(QStringLiteral("mnuGuardaarchivo"));
    else if (word == QLatin1String("CONTEXT_21") || word == QLatin1String("DEFAULT"))
        commandHost().Guardaraplicacion(QStringLiteral("SAVE"));
    else if (word == QLatin1String("CONTEXT_34")) commandHost().Guardaraplicacion(QStringLiteral("SAVEAS"));
}

// The numbers after CONTEXT_ are those of the popup's items, so the 24 and 25 used to find the
// ticks and the words CONTEXT_24 and CONTEXT_25 must stay in step.
void Menuherramientas(const QString& word) {
    CommandHost& host = commandHost();
    const QString tools = QStringLiteral("mnuCommtools");
    const auto is = [&word](const char* w) { return word == QLatin1String(w); };
    if (is("LAUNCH")) {
        host.setItemChecked(tools, popupItem(tools, 24), commLink().Checkrts() == 1);
        host.setItemChecked(tools, popupItem(tools, 25), commLink().Checkdtr() == 1);
        // The clock items are brought up to date before the popup is shown, as they are reached
        // from it.
        Menureloj(QStringLiteral("LAUNCH"));
        host.popup(QStringLiteral("mnuHerramienta"));
    } else if (is("CONTEXT_34") || is("DEFAULT")) tool("REMOTO");
    else if (is("CONTEXT_36")) Menureloj(QStringLiteral("LAUNCH"));
    else if (is("CONTEXT_21")) host.Abreadministrador();
    else if (is("CONTEXT_22")) commLink().Instaladriver(QStringLiteral("Instalar CH340"));
    else if (is("CONTEXT_23")) commLink().Instaladriver(QStringLiteral("Desinstalar CH340"));
    else if (is("CONTEXT_24")) commLink().setCheckrts(host.itemChecked(tools, popupItem(tools, 24)) ? 0 : 1);
    else if (is("CONTEXT_25")) commLink().setCheckdtr(host.itemChecked(tools, popupItem(tools, 25)) ? 0 : 1);
    else if (is("CONTEXT_41"))
        host.Copiarecursos(QStringLiteral("Han sido copiados los recursos a las carpetas de trabajo"), QString());
    else if (is("CONTEXT_42")) tool("LADDER");
    else if (is("CONTEXT_43")) tool("CIRCUIT");
}

void Menudepuracion(const QString& word) {
    if (word == QLatin1String("LAUNCH")) {
        commandHost().Habilitacomandos(QStringLiteral("P_SEC"));
        // The button's picture decides what a click means: with picture 22 it stops whatever runs,
        // and all three end words are sent because the picture does not tell which run it is. With
        // another picture the popup opens.
        if (traceButton().traceButtonPicture() == 22) {
            tool("FIN_TRAZADO");
            tool("FIN_SIMULA");
            tool("FIN_DEBUG");
        } else {
            commandHost().popup(QStringLiteral("mnuDepuracion"));
        }
    } else if (word == QLatin1String("CONTEXT_21")) {
        // The plotter is moved before it is opened, so that it appears at the left edge from the
        // start.
        tracerWindows().setPlotterLeft(0);
        tool("GRAFICADOR");
    } else if (word == QLatin1String("CONTEXT_22")) {
        tool("INI_TRAZADO");
    } else if (word == QLatin1String("CONTEXT_34")) {
        // "Simular la aplicación" runs the built firmware, as the menu's "Simular aplicación" does; it is offered
        // exactly when that item is.
        tool("INI_DEBUG");
    } else if (word == QLatin1String("DEFAULT")) {
        tool("INI_SIMULA");
    }
}

// These items use runAction, not Ejecutacomando, so opening help does not end a running trace.
void Menuayuda(const QString& word) {
    if (word == QLatin1String("LAUNCH")) commandHost().popup(QStringLiteral("mnuAyuda"));
    else if (word == QLatin1String("CONTEXT_21") || word == QLatin1String("DEFAULT"))
        runAction(QStringLiteral("tbnAyuda"));
    else if (word == QLatin1String("CONTEXT_26")) runAction(QStringLiteral("tbnWebSite"));
    else if (word == QLatin1String("CONTEXT_34")) runAction(QStringLiteral("tbnAcercade"));
}

void Menureloj(const QString& word) {
    CommandHost& host = commandHost();
    const QString clocks = QStringLiteral("mnuActualizarelojes");
    // This only prepares the items and shows no popup. The time and date items need an open port;
    // the automatic one carries the tick read from the tools.
    if (word == QLatin1String("LAUNCH")) {
        host.setItemChecked(clocks, popupItem(clocks, 23), tool("READ_AUTO") == QLatin1String("OK"));
        const bool open = portOpen();
        host.setItemEnabled(clocks, popupItem(clocks, 21), open);
        host.setItemEnabled(clocks, popupItem(clocks, 22), open);
    } else if (word == QLatin1String("CONTEXT_21")) tool("FIX_HOUR");
    else if (word == QLatin1String("CONTEXT_22")) tool("FIX_DATE");
    else if (word == QLatin1String("CONTEXT_23")) tool("FIX_AUTO");
}

void itemClicked(const QString& array, int index) {
    core().cancelConnection();
    const menus::ClickRoute route = menus::clickRoute(array);
    const QString& owner = route.owner;
    const menus::MenuArray* items = menus::menuArray(array);
    // An array or index outside the tables gives number 0. The launchers here have no branch for
    // CONTEXT_0, so such a click has no effect on them.
    const int number = items && index >= 0 && index < static_cast<int>(items->items.size()) ? items->items[index].number
                                                                                            : 0;
    const QString context = QStringLiteral("CONTEXT_") + QString::number(number);
    const auto is = [&owner](const char* o) { return owner == QLatin1String(o); };

    // Two styles of owner are served: the launchers take the item's number as a word, for example
    // CONTEXT_24, while the others take the route's word and the bare position.
    if (is("Adminmenu")) Adminmenu(route.word, index);
    else if (is("Menuguardar")) Menuguardar(context);
    else if (is("Menuherramientas")) Menuherramientas(context);
    else if (is("Menureloj")) Menureloj(context);
    else if (is("Menudepuracion")) Menudepuracion(context);
    else if (is("Menuayuda")) Menuayuda(context);
    else if (is("AdminPuerto")) commLink().AdminPuerto(route.word, index);
    else if (is("AdminIdentidad")) core().AdminIdentidad(route.word, QString::number(index));
    else if (is("Menuaplicacion")) editMenus().Menuaplicacion(route.word, index);
    else if (is("Menutarea"))
        editMenus().Menutarea(
            route.word, index,
            route.word == QLatin1String("EdicorFuncs") ? commandHost().itemCaption(array, index) : QString());
    else if (is("AdminEvnmenu")) eventsEditor().AdminEvnmenu(route.word, index);
    else if (is("AdminDrwmenu")) drawings().AdminDrwmenu(route.word, index);
    else if (is("AdminPltmenu")) tracerWindows().AdminPltmenu(route.word, index);
    else if (is("AdminCommenu")) commLink().AdminCommenu(route.word, index);
    else if (is("AdminTxtmenu")) textWindow().AdminTxtmenu(route.word, index);
}

// These items belong to no array, so there is no position to pass and index 0 is given. Owners
// other than these three are ignored.
void singleItemClicked(const QString& owner, const QString& word) {
    core().cancelConnection();
    if (owner == QLatin1String("Menuaplicacion")) editMenus().Menuaplicacion(word, 0);
    else if (owner == QLatin1String("Menutarea")) editMenus().Menutarea(word, 0, QString());
    else if (owner == QLatin1String("AdminEvnmenu")) eventsEditor().AdminEvnmenu(word, 0);
}

}  // namespace commands
