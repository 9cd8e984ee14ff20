#include "shell/commands.h"

#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "ports/buildport.h"
#include "ports/commport.h"
#include "ports/dialogport.h"
#include "ports/drawingport.h"
#include "ports/editingport.h"
#include "ports/editmenuport.h"
#include "ports/eventsport.h"
#include "ports/formtextport.h"
#include "ports/indicatorport.h"
#include "ports/propport.h"
#include "ports/tracebuttonport.h"
#include "ports/tracerport.h"
#include "shell/menus_tables.h"
#include "shell/tools.h"
#include "store/classcore.h"
#include "store/modulegral_version.h"

using namespace txt;

namespace {

QString tool(const char* word, const QString& complement = QString()) {
    return Modulegral::Controlherramientas(QLatin1String(word), complement);
}

void build(const char* word) { buildPort().Controlcompila(QLatin1String(word), 0); }

bool portOpen() { return commLink().Commcontrol(QStringLiteral("ESTADO"), QString()) != QLatin1String("CERRADO"); }

// Commands that run a build, a download, a live trace or a CPU run: none of them starts inside another.
bool exclusive(const QString& key) {
    static const QStringList keys{"tbnCompilar", "tbnQuemar",  "tbnActualizar", "tbnTestKor",
                                  "tbnInicKor",  "tbnTrazar",  "tbnTrazado",    "tbnProceso"};
    return keys.contains(key);
}
int g_exclusiveRunning = 0;

// Opens the documentation drawing of an application item.
void documentation(const QString& key, const QString& caption) {
    drawings().Editadocumentacion(core().Documento(key), key, caption, 2);
}

void toggleOption(int index, void (CommPort::*set)(int)) {
    CommandHost& host = commandHost();
    const bool ticked = host.itemChecked(QStringLiteral("mnvOpciones"), index);
    host.setItemChecked(QStringLiteral("mnvOpciones"), index, !ticked);
    (commLink().*set)(ticked ? 0 : 1);
}

void prologue(const QString& key) {
    commandHost().Ubicaforms();
    tracerWindows().hideRemoto();
    if (!tool("STAT_TRAZA").isEmpty() && key != QLatin1String("tbnTrazar")) tool("FIN_TRAZADO");
}

// The action of a command key; false for a key without one.
bool runAction(const QString& k) {
    CommandHost& host = commandHost();
    const auto is = [&k](const char* key) { return k == QLatin1String(key); };
    const QString sheet = QStringLiteral("TSK|TITULO APP");

    if (is("tbnNuevo")) host.Nuevaaplicacion(QString());
    else if (is("tbnAbrir"))
        host.Abriraplicacion(QStringLiteral("DIALOG"), host.GetDirname(), QStringLiteral("ND:Aplicaciones Quorvane (*.Kvr)|*.Kvr"),
                             QStringLiteral("Abrir una Aplicación"));
    else if (is("tbnEjemplo"))
        host.Abriraplicacion(QStringLiteral("DIALOG"), host.GetExampleDir(), QStringLiteral("ND:Ejemplos Quorvane (*.Kvr)|*.Kvr"),
                             QStringLiteral("Abrir un Ejemplo"));
    else if (is("tbnPlantilla"))
        host.Abriraplicacion(QStringLiteral("DIALOG"), host.GetTemplateDir(),
                             QStringLiteral("ND:Plantillas Quorvane (*.Kvp)|*.Kvp"), QStringLiteral("Abrir una Plantilla"));
    else if (is("mnuGuardar")) commands::Menuguardar(QStringLiteral("LAUNCH"));
    else if (is("tbnGuardar")) commands::Menuguardar(QStringLiteral("DEFAULT"));
    else if (is("tbnGuardarcomo")) host.Guardaraplicacion(QStringLiteral("SAVEAS"));
    else if (is("tbnDownExamp")) tool("DOWNEXAMPLE");
    else if (is("tbnCerrar")) host.closeMainWindow();
    else if (is("tbnDeshacer")) core().Deshacerfunc(QStringLiteral("UNDO"), QStringLiteral("tbnDeshacer"));
    else if (is("tbnDocappl")) documentation(QStringLiteral("APP"), QStringLiteral("PENDIENTE.CAPTION"));
    else if (is("tbnDocatask")) {
        const QString task = Mid(core().TaskFocus(), 6, 6);
        documentation(task, core().Regpropval(QLatin1Char(';') + task, QStringLiteral("0")));
    } else if (is("tbnDocstate")) {
        const QString state = Moduleedita::Leeestado();
        documentation(state, core().Regpropval(QLatin1Char(';') + state, QStringLiteral("0")));
    } else if (is("tbnPropPerif")) propertySheets().Propcontrol(QStringLiteral("PERIFERICOS"), sheet);
    else if (is("tbnPropComm")) propertySheets().Propcontrol(QStringLiteral("COMUNICA"), sheet);
    else if (is("tbnPropApp")) propertySheets().Propcontrol(QStringLiteral("APLICA"), sheet);
    else if (is("tbnPropTsk")) {
        const QString focus = core().TaskFocus();
        propertySheets().Propcontrol(QStringLiteral("TAREA"),
                                     Mid(focus, 5, 7) + QLatin1Char('|') + core().Taskname(ValInt(Left(focus, 3))));
    } else if (is("tbnNewTxtFunc")) modelEditing().EditaTextuales(QStringLiteral("AGREGA"), QString(), QString());
    else if (is("tbnEditEvent")) eventsEditor().showEditor();
    else if (is("tbnCompilar")) build("COMPILAR");
    else if (is("tbnQuemar")) build("QUEMAR");
    else if (is("tbnActualizar")) build("ACTUAL");
    else if (is("tbnTestKor")) build("KORTEST");
    else if (is("tbnInicKor")) build("KORINIC");
    else if (is("tbnTrazar")) tool(portOpen() ? "INI_TRAZADO" : "INI_SIMULA");
    else if (is("tbnTrazado")) tool("INI_TRAZADO");
    else if (is("tbnSimular")) tool("INI_SIMULA");
    else if (is("mnuTrazar")) commands::Menudepuracion(QStringLiteral("LAUNCH"));
    else if (is("tbnProceso")) tool("INI_DEBUG");
    else if (is("tbnGraficar")) tool("GRAFICADOR");
    else if (is("mnuGraficar")) commands::Menuherramientas(QStringLiteral("LAUNCH"));
    else if (is("tbnGateConf")) {
        const QRect w = host.windowTwips();
        const QRect c = host.clientTwips();
        tracerWindows().placeRemoto(static_cast<int>(w.left() + 0.2 * c.width()), static_cast<int>(w.top() + 0.1 * c.height()));
        tool("REMOTO");
    } else if (is("tbnDevMang")) host.Abreadministrador();
    else if (is("tbnLaddView")) tool("LADDER");
    else if (is("tbnCircView")) tool("CIRCUIT");
    else if (is("tbnRecargar"))
        host.Copiarecursos(QStringLiteral("Han sido copiadas las Plantillas y los Compiladores a las carpetas de trabajo"),
                           QString());
    else if (is("tbnPrototip"))
        host.Copiarecursos(QStringLiteral("Han sido copiados los Prototipos y los Ejemplos a las carpetas de trabajo"),
                           QStringLiteral("PROTO"));
    else if (is("tbnCamblib")) host.Cambiarlibreria();
    else if (is("tbnInstCH340")) commLink().Instaladriver(QStringLiteral("Instalar CH340"));
    else if (is("tbnDesnCH340")) commLink().Instaladriver(QStringLiteral("Desinstalar CH340"));
    else if (is("tbnDateConn")) {
        tool("FIX_AUTO");
        host.setItemChecked(QStringLiteral("mnvOpciones"), 0, tool("READ_AUTO") == QLatin1String("OK"));
    } else if (is("tbnTimePrg")) tool("FIX_HOUR");
    else if (is("tbnDatePrg")) tool("FIX_DATE");
    else if (is("tbnRtsEnab")) toggleOption(2, &CommPort::setCheckrts);
    else if (is("tbnDtrEnab")) toggleOption(3, &CommPort::setCheckdtr);
    else if (is("tbnEnlaceBreak")) {
        const bool ticked = host.itemChecked(QStringLiteral("mnvOpciones"), 4);
        host.setItemChecked(QStringLiteral("mnvOpciones"), 4, !ticked);
        commLink().Commcontrol(ticked ? QStringLiteral("BREAKDISB") : QStringLiteral("BREAKENAB"), QString());
    } else if (is("tbnRutaEjemplo")) host.Rutaejemplos(QStringLiteral("EXAMPLE"), QString());
    else if (is("tbnOpcionTraza")) propertySheets().Propcontrol(QStringLiteral("TRAZADO"), QString());
    else if (is("tbnAyuda"))
        host.Muestraayuda(QStringLiteral("Ayuda de Varnok vr.") + Modulegral::Versionprograma(QStringLiteral("TEXT")),
                          QString(), QString());
    else if (is("mnuAyuda")) commands::Menuayuda(QStringLiteral("LAUNCH"));
    else if (is("tbnWebSite")) host.Abredocumento(commands::webSite());
    else if (is("tbnAcercade"))
        dialogs().Presentamensajes(QStringLiteral("TIME=20000"), commands::aboutText(), QStringLiteral("Ok"), 0, QString());
    else return false;
    return true;
}

void fullRefresh() {
    CommandHost& host = commandHost();
    const QString dep = QStringLiteral("mnvDepuraciones");
    const QString edi = QStringLiteral("mnvEdiciones");
    const bool open = portOpen();
    for (int i : {1, 2, 4, 5, 7}) host.setItemEnabled(dep, i, open);
    host.setItemEnabled(QStringLiteral("mnvHerramientas"), 5, open);
    host.setItemEnabled(QStringLiteral("mnvArchivos"), 6, indicators().Estamodificado() != 0);
    host.setItemEnabled(dep, 9, indicators().Requierecompilar() == 0);
    core().Deshacerfunc(QStringLiteral("STATUS"), QStringLiteral("mnvEdiciones(0)"));
    const bool focus = Mid(core().TaskFocus(), 5, 4) == QLatin1String(";TSK");
    for (int i : {7, 13, 15}) host.setItemEnabled(edi, i, focus);
    host.setItemEnabled(dep, 8, focus);
    host.setItemEnabled(edi, 8, !Moduleedita::Estadoenfoque().isEmpty());
    const QStringList settings =
        Split(core().Regpropval(QStringLiteral(":DVC009"), QStringLiteral("ALL")), QStringLiteral("|"));
    host.setItemEnabled(edi, 17, Val(settings.value(1)) > 0);

    QStringList captions;
    for (const QString& item : Split(core().Listavariables(QStringLiteral(";COD"), QString()), QStringLiteral("|"))) {
        const int dot = InStr(item, QStringLiteral("."));
        captions << (dot > 0 ? Mid(item, dot + 1) : item);
    }
    host.setArrayItems(QStringLiteral("mnvEdicion_B"), captions);
    host.setArrayItems(QStringLiteral("mnvEdicion_C"), captions);
}

void optionsRefresh() {
    CommandHost& host = commandHost();
    const QString opt = QStringLiteral("mnvOpciones");
    host.setItemChecked(opt, 0, tool("READ_AUTO") == QLatin1String("OK"));
    host.setItemChecked(opt, 2, commLink().Checkrts() == 1);
    host.setItemChecked(opt, 3, commLink().Checkdtr() == 1);
    host.setItemChecked(opt, 4, Val(commLink().Commcontrol(QStringLiteral("BREAKSTAT"), QString())) > 0);
}

// The textual function named by a caption of the submenus: looked up among the textual functions only, so that
// a variable or task of the same name is never taken for it.
QString textualFunction(const QString& caption) {
    for (const QString& item : Split(core().Listavariables(QStringLiteral(";COD"), QString()), QStringLiteral("|"))) {
        const int dot = InStr(item, QStringLiteral("."));
        if (dot > 0 && Mid(item, dot + 1) == caption) return Left(item, dot - 1) + QLatin1Char('.') + caption;
    }
    return QString();
}

void globalEditor(const QString& caption) {
    const QRect w = commandHost().windowTwips();
    const auto edit = [&w](const char* kind, const char* message, double yFactor) {
        modelEditing().Editaconstante(QString(), 0, QLatin1String(kind), QString::fromUtf8(message), QString(), QString(),
                                      0.45 * w.width(), yFactor * w.height() - 750, 0);
    };
    if (caption == QLatin1String("Editar Constante ...")) edit("KTE", "Edición de Constantes", 0.33);
    else if (caption == QLatin1String("Editar Tablas ...")) edit("ROM", "Edición de Tablas (Edita con Click_Derecho)", 0.25);
    else if (caption == QString::fromUtf8("Editar Redirección ..."))
        edit("RDR", "Edita Redirecciones ( ... con Click_Derecho)", 0.25);
    else if (caption == QLatin1String("Editar Mensajes ..."))
        propertySheets().Propcontrol(QStringLiteral("DISPLAY"), core().Ambtag(QStringLiteral("$CFGDISP")));
}

}  // namespace

namespace commands {

QString webSite() { return QStringLiteral("http://www.quorvane.com"); }

QString aboutText() {
    return QString(31, QLatin1Char(' ')) + QStringLiteral("Varnok\r\n") + QString(17, QLatin1Char(' ')) +
           QStringLiteral("Aplicaciones con KOR S08\r\n") + QStringLiteral("       Acuerdos de Licencia en el Directorio\r\n") +
           QStringLiteral("               .../Program Files/Varnok/");
}

void Ejecutacomando(const QString& Clavecomando) {
    prologue(Clavecomando);
    // A click that arrives while a build, download, trace or CPU run is still running is not run inside it.
    if (exclusive(Clavecomando) && g_exclusiveRunning) return;
    CommandHost& host = commandHost();
    host.setMousePointer(11);
    struct Running {
        bool on;
        explicit Running(bool on) : on(on) { if (on) ++g_exclusiveRunning; }
        ~Running() { if (on) --g_exclusiveRunning; }
    } running(exclusive(Clavecomando));
    runAction(Clavecomando);
    host.setMousePointer(0);
}

void Despliegaboton(const QString& buttonKey) { Ejecutacomando(menus::dropDownKey(buttonKey)); }

void toolbarMouseMove(int xTwips) {
    commandHost().setButtonToolTip(QStringLiteral("tbnAyuda"),
                                   QStringLiteral("Ayudas de Varnok Vr.") + Modulegral::Versionprograma(QStringLiteral("TEXT")));
    if (xTwips > 2600 && xTwips < 4000 && !portOpen())
        indicators().Muestraprogreso(QStringLiteral("Para Comunicarse con el Autómata debe Abrir el Puerto Serial"),
                                     QStringLiteral("MSG"), QStringLiteral("BUT"));
}

void Adminmenu(const QString& word, int index) {
    commandHost().Ubicaforms();
    tracerWindows().hideRemoto();
    if (!tool("STAT_TRAZA").isEmpty()) tool("FIN_TRAZADO");

    static const QStringList titles{"Archivo", "Edicion", "Depuracion", "Herramienta"};
    static const QStringList arrays{"Archivos", "Ediciones", "Depuraciones", "Herramientas", "Herramientas_A",
                                    "Herramientas_B", "Opciones", "Ayudas"};
    if (titles.contains(word)) {
        fullRefresh();
    } else if (word == QLatin1String("Opcion")) {
        optionsRefresh();
    } else if (arrays.contains(word)) {
        const QString array = QStringLiteral("mnv") + word;
        const menus::MenuArray* items = menus::menuArray(array);
        if (!items || index < 0 || index >= static_cast<int>(items->items.size())) return;
        const QString key = menus::commandKey(menus::Tablamenus(array), items->items[index].number);
        if (!key.isEmpty()) Ejecutacomando(key);
    } else if (word == QLatin1String("Edicion_A")) {
        modelEditing().Activabloques(QStringLiteral("OPEN"), QStringLiteral("EST") + Mid(core().TaskFocus(), 6),
                                     menus::specialBlock(index));
    } else if (word == QLatin1String("Edicion_B") || word == QLatin1String("Edicion_C")) {
        const QString caption = commandHost().itemCaption(QStringLiteral("mnv") + word, index);
        const QString reference = textualFunction(caption);
        if (reference.isEmpty()) return;
        modelEditing().EditaTextuales(word == QLatin1String("Edicion_B") ? QStringLiteral("EDITA") : QStringLiteral("SUPRIME"),
                                      reference, QString());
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

void Menuherramientas(const QString& word) {
    CommandHost& host = commandHost();
    const QString tools = QStringLiteral("mnuCommtools");
    const auto is = [&word](const char* w) { return word == QLatin1String(w); };
    if (is("LAUNCH")) {
        host.setItemChecked(tools, 3, commLink().Checkrts() == 1);
        host.setItemChecked(tools, 4, commLink().Checkdtr() == 1);
        Menureloj(QStringLiteral("LAUNCH"));
        host.popup(QStringLiteral("mnuHerramienta"));
    } else if (is("CONTEXT_34") || is("DEFAULT")) tool("REMOTO");
    else if (is("CONTEXT_36")) Menureloj(QStringLiteral("LAUNCH"));
    else if (is("CONTEXT_21")) host.Abreadministrador();
    else if (is("CONTEXT_22")) commLink().Instaladriver(QStringLiteral("Instalar CH340"));
    else if (is("CONTEXT_23")) commLink().Instaladriver(QStringLiteral("Desinstalar CH340"));
    else if (is("CONTEXT_24")) commLink().setCheckrts(host.itemChecked(tools, 3) ? 0 : 1);
    else if (is("CONTEXT_25")) commLink().setCheckdtr(host.itemChecked(tools, 4) ? 0 : 1);
    else if (is("CONTEXT_41")) host.Copiarecursos(QStringLiteral("Han sido copiados los recursos a las carpetas de trabajo"), QString());
    else if (is("CONTEXT_42")) tool("LADDER");
    else if (is("CONTEXT_43")) tool("CIRCUIT");
}

void Menudepuracion(const QString& word) {
    if (word == QLatin1String("LAUNCH")) {
        commandHost().Habilitacomandos(QStringLiteral("P_SEC"));
        if (traceButton().traceButtonPicture() == 22) {
            tool("FIN_TRAZADO");
            tool("FIN_SIMULA");
            tool("FIN_DEBUG");
        } else {
            commandHost().popup(QStringLiteral("mnuDepuracion"));
        }
    } else if (word == QLatin1String("CONTEXT_21")) {
        tracerWindows().setPlotterLeft(0);
        tool("GRAFICADOR");
    } else if (word == QLatin1String("CONTEXT_22")) {
        tool("INI_TRAZADO");
    } else if (word == QLatin1String("CONTEXT_34") || word == QLatin1String("DEFAULT")) {
        tool("INI_SIMULA");
    }
}

void Menuayuda(const QString& word) {
    if (word == QLatin1String("LAUNCH")) commandHost().popup(QStringLiteral("mnuAyuda"));
    else if (word == QLatin1String("CONTEXT_21") || word == QLatin1String("DEFAULT")) runAction(QStringLiteral("tbnAyuda"));
    else if (word == QLatin1String("CONTEXT_26")) runAction(QStringLiteral("tbnWebSite"));
    else if (word == QLatin1String("CONTEXT_34")) runAction(QStringLiteral("tbnAcercade"));
}

void Menureloj(const QString& word) {
    CommandHost& host = commandHost();
    const QString clocks = QStringLiteral("mnuActualizarelojes");
    if (word == QLatin1String("LAUNCH")) {
        host.setItemChecked(clocks, 2, tool("READ_AUTO") == QLatin1String("OK"));
        const bool open = portOpen();
        host.setItemEnabled(clocks, 0, open);
        host.setItemEnabled(clocks, 1, open);
    } else if (word == QLatin1String("CONTEXT_21")) tool("FIX_HOUR");
    else if (word == QLatin1String("CONTEXT_22")) tool("FIX_DATE");
    else if (word == QLatin1String("CONTEXT_23")) tool("FIX_AUTO");
}

void itemClicked(const QString& array, int index) {
    const menus::ClickRoute route = menus::clickRoute(array);
    const QString& owner = route.owner;
    const menus::MenuArray* items = menus::menuArray(array);
    const int number = items && index >= 0 && index < static_cast<int>(items->items.size()) ? items->items[index].number : 0;
    const QString context = QStringLiteral("CONTEXT_") + QString::number(number);
    const auto is = [&owner](const char* o) { return owner == QLatin1String(o); };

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
        editMenus().Menutarea(route.word, index,
                              route.word == QLatin1String("EdicorFuncs") ? commandHost().itemCaption(array, index) : QString());
    else if (is("AdminEvnmenu")) eventsEditor().AdminEvnmenu(route.word, index);
    else if (is("AdminDrwmenu")) drawings().AdminDrwmenu(route.word, index);
    else if (is("AdminPltmenu")) tracerWindows().AdminPltmenu(route.word, index);
    else if (is("AdminCommenu")) commLink().AdminCommenu(route.word, index);
    else if (is("AdminTxtmenu")) textWindow().AdminTxtmenu(route.word, index);
}

void singleItemClicked(const QString& owner, const QString& word) {
    if (owner == QLatin1String("Menuaplicacion")) editMenus().Menuaplicacion(word, 0);
    else if (owner == QLatin1String("Menutarea")) editMenus().Menutarea(word, 0, QString());
    else if (owner == QLatin1String("AdminEvnmenu")) eventsEditor().AdminEvnmenu(word, 0);
}

}  // namespace commands
