// The application-view controller: every event of the application view (tasks, pins, interface variables, their
// labels and the background), the menus it builds for them, the application popup that shows those menus, and
// the dispatcher of its picks.
#include <QList>

#include <exception>
#include <new>
#include <stdexcept>
#include <utility>

#include "editcontrol/modelseam.h"
#include "editcontrol/moduleedita.h"
#include "editcontrol/moduleedita_internal.h"
#include "editcontrol/modulegral_menus.h"
#include "platform/basictext.h"
#include "ports/mainwindowport.h"
#include "ports/menus_tables.h"
#include "store/classcore.h"
#include "store/modulegral.h"
#include "store/modulegral_workfolder.h"

using namespace txt;

namespace Moduleedita {
namespace {

// These names are both the keys of the popup arrays and the names under which the design tables
// are looked up.
const QString kMain = QStringLiteral("mnuAppEdicores");
const QString kAdditions = QStringLiteral("mnuAppEdicoradds");
const QString kTasks = QStringLiteral("mnuAppEdicortasks");
// The task count a library offers when its "$MAXTASK" cannot be read: one task window each.
constexpr int kDefaultMaxTasks = 24;

QMap<QString, PopupArray> designArrays() {
    QMap<QString, PopupArray> out;
    for (const QString& name : {kMain, kAdditions, kTasks}) {
        // Creates the entry before the design is looked for, so an array without one still exists,
        // as an empty list.
        PopupArray& items = out[name];
        if (const menus::MenuArray* design = menus::menuArray(name))
            for (const menus::MenuItem& m : design->items)
                items.append(PopupItem{m.number, QString::fromUtf8(m.caption), !m.hidden, m.checked, QString()});
    }
    return out;
}

// Built from the design at first use and altered in place afterwards; each menu shown refills the
// same arrays, and resetAppView brings the design back.
QMap<QString, PopupArray>& arrays() {
    static QMap<QString, PopupArray> a = designArrays();
    return a;
}

struct AppViewState {
    int interfaceMenu = 0;   // -1 from a menu of a label, an interface variable or a pin line until "INICON"
    bool popupOpen = false;  // the application popup is shown
    QList<std::pair<QString, int>> picks;  // picks made while it was open
    bool maxTaskLogged = false;
    QString badMaxTask;  // the last unreadable "$MAXTASK" logged
};

AppViewState& state() {
    static AppViewState s;
    return s;
}

// The library's task limit; a missing or unreadable "$MAXTASK" gives the default, logged once for each value.
int maxTasks() {
    const QString value = core().Ambtag(QStringLiteral("$MAXTASK"));
    // Any numeric value is taken as it is, so a limit of 0 simply means that the background menu
    // offers no new tasks.
    if (IsNumeric(value)) return ValInt(value);
    AppViewState& s = state();
    // The flag is needed beside the stored value: a missing "$MAXTASK" read as "" would equal the
    // initial badMaxTask and go unlogged.
    if (!s.maxTaskLogged || s.badMaxTask != value) {
        Modulegral::Reportefallas(QStringLiteral("Moduleedita: Func:AppControl - 13 - $MAXTASK"));
        s.maxTaskLogged = true;
        s.badMaxTask = value;
    }
    return kDefaultMaxTasks;
}

QString field(const QString& reference, int n) { return core().Regpropval(reference, QString::number(n)); }

// ---- Menus by element kind ---------------------------------------------------------------------------------------

QString backgroundMenu() {
    // A spec is a row of "number=caption" items parted by bars. The captions are what
    // Comandoaplicacion looks up, so a changed wording here needs the same change in its table.
    // The two forms differ in "Ver Eventos", present while field 1 of :DVC009 is positive.
    QString spec =
        Val(field(QStringLiteral(":DVC009"), 1)) > 0
            ? QStringLiteral(
                  "13=Propiedades Periféricos|12=Propiedades Comunicación|10=Propiedades Aplicación|30=Cambiar "
                  "Librería|40=Ver Documentación|41=Ver Ayuda|42=Ver Eventos|44=Seleccionar Tarea")
            : QStringLiteral(
                  "13=Propiedades Periféricos|12=Propiedades Comunicación|10=Propiedades Aplicación|30=Cambiar "
                  "Librería|40=Ver Documentación|41=Ver Ayuda|44=Seleccionar Tarea");
    // Strictly greater: with a limit of 24, the 23rd task still leaves both items in the menu and
    // the 24th takes them away.
    if (maxTasks() > core().Tasklistcount()) spec += QStringLiteral("|20=Importar Tarea Externa|21=Agregar Tarea");
    return spec;
}

QString labelMenu(const QString& kind) {
    const auto is = [&kind](const char* k) { return kind == QLatin1String(k); };
    // Ends in an open "20=", which each kind below completes with its own caption for adding a
    // variable.
    const QString properties =
        QStringLiteral("10=Propiedades Aplicación|11=Propiedades Periféricos|12=Propiedades Comunicación|20=");
    const QString tail = QStringLiteral("|x40=Ver Documentación|44=Seleccionar Tarea");
    if (is("INP") || is("OUT"))
        return QStringLiteral("10=Propiedades Aplicación|x40=Ver Documentación|44=Seleccionar Tarea");
    if (is("CMD")) return properties + QStringLiteral("Agregar Comando") + tail;
    if (is("AJS")) return properties + QStringLiteral("Agregar Ajuste") + tail;
    if (is("MON")) return properties + QStringLiteral("Agregar Monitor") + tail;
    if (is("ATR")) return properties + QStringLiteral("Agregar No Volátil") + tail;
    // "Quitar Operando" is offered from two event records on, so the last one cannot be removed
    // from this menu.
    if (is("EVN"))
        return core().Cantidadvariables(QStringLiteral(":EVN")) < 2
                   ? QStringLiteral(
                         "10=Agregar Conexión|31=Retirar Conexión|42=Editar Eventos|43=Mostrar "
                         "Plataforma|44=Seleccionar Tarea")
                   : QStringLiteral(
                         "10=Quitar Operando|30=Agregar Conexión|31=Retirar Conexión|42=Editar "
                         "Eventos|43=Mostrar Plataforma|44=Seleccionar Tarea");
    // An unknown kind has no menu; showMenu takes the empty spec as the sign to show nothing.
    return QString();
}

// The menu of an interface variable; the element text gains the items the commands read.
QString interfaceMenu(const QString& kind, QString& element) {
    const auto is = [&kind](const char* k) { return kind == QLatin1String(k); };
    if (is("INP") || is("OUT")) {
        element += QStringLiteral("|F:NAME");
        return is("INP") ? QStringLiteral(
                               "10=Editar el Nombre|11=Propiedades Entra|12=Resaltar conexiones|30=Agregar "
                               "Conexión|31=Retirar Conexión|44=Seleccionar Tarea")
                         : QStringLiteral(
                               "10=Editar el Nombre|11=Propiedades Sale|12=Resaltar conexiones|31=Retirar "
                               "Conexión|44=Seleccionar Tarea");
    }
    // In an element such as "R::AJS002|N:Temp[8]" the name starts at character 13, so a bracket
    // from there on marks an array.
    const bool array = Mid(element, 13).contains(QLatin1Char('['));
    // Characters 7 to 9 are the record's number, so the example above gains "|I:002|F:VECT";
    // without the bracket it would gain "|I:002|F:SLAV".
    element += QStringLiteral("|I:") + Mid(element, 7, 3) +
               (array ? QStringLiteral("|F:VECT") : QStringLiteral("|F:SLAV"));
    const char* noun = is("CMD")   ? "Comando"
                       : is("AJS") ? "Ajuste"
                       : is("MON") ? "Monitor"
                       : is("ATR") ? "No Volátil"
                                   : nullptr;
    if (!noun) return QString();
    const QString name = QString::fromUtf8(noun);
    QString spec = QStringLiteral("10=Editar el Nombre|11=Propiedades Comunica|12=Resaltar conexiones|20=Insertar ") +
                   name + QLatin1Char('|');
    // The item for removal appears from two variables of the kind on, which keeps the last one out
    // of its reach.
    if (core().Cantidadvariables(QLatin1Char(':') + kind) >= 2)
        spec += QStringLiteral("21=Quitar ") + name + QLatin1Char('|');
    // The rest depends on kind and shape. Commands and set-points can begin a link while monitors
    // and retained variables can just drop one, set-points add the editing of their values, and an
    // array offers resizing and the way back to a scalar.
    if (is("CMD"))
        spec += array ? QStringLiteral(
                            "22=Redimensionar el Arreglo|23=Presentar Como Escalar|30=Agregar Conexión|31=Retirar "
                            "Conexión|")
                      : QStringLiteral("22=Presentar Como Arreglo|30=Agregar Conexión|31=Retirar Conexión|");
    else if (is("AJS"))
        spec += array ? QStringLiteral(
                            "22=Editar Tabla Arreglo|23=Redimensionar el Arreglo|24=Presentar Como Escalar|30="
                            "Agregar Conexión|31=Retirar Conexión|")
                      : QStringLiteral(
                            "22=Editar Valor Inicial|24=Presentar Como Arreglo|30=Agregar Conexión|31=Retirar "
                            "Conexión|");
    else
        spec += array ? QStringLiteral("22=Redimensionar el Arreglo|23=Presentar Como Escalar|31=Retirar Conexión|")
                      : QStringLiteral("22=Presentar Como Arreglo|31=Retirar Conexión|");
    return spec + QStringLiteral("44=Seleccionar Tarea");
}

// The menu of a task pin's line; link is what the pin is connected to.
QString pinMenu(const QString& kind, const QString& link, QString& element) {
    if (kind == QLatin1String("TIN"))
        return QStringLiteral(
            "10=Resaltar conexiones|20=Insertar Interfaz Entrada|22=Quitar Interfaz Entrada|23=Subir "
            "Interfaz Entrada|24=Bajar Interfaz Entrada|31=Retirar Conexión|44=Seleccionar Tarea");
    if (kind != QLatin1String("TOT")) return QString();
    // Read by editName as its F argument, should the name be edited from this menu.
    element += QStringLiteral("|F:NAME");
    const QString items = QStringLiteral(
        "20=Insertar Interfaz Salida|22=Quitar Interfaz Salida|23=Subir Interfaz "
        "Salida|24=Bajar Interfaz Salida|30=Agregar Conexión|31=Retirar Conexión|");
    // An output pin that drives an intermediate variable names it.
    return (Left(link, 3) == QLatin1String("VRI") ? QStringLiteral("10=Editar el Nombre|11=Resaltar conexiones|")
                                                  : QStringLiteral("10=Resaltar conexiones|")) +
           items + QStringLiteral("44=Seleccionar Tarea");
}

// A menu event's common end: the platform item, the spec and the popup; no menu for a kind without one.
void showMenu(QString spec) {
    // Checked before the platform item is added, since otherwise a kind without a menu would get a
    // popup holding that item alone.
    if (spec.isEmpty()) return;
    if (Modulegral::Marcaplataforma(QStringLiteral("LEE")) == QLatin1String("PLATAFORMA.HBL"))
        spec += QStringLiteral("|43=Mostrar Plataforma");
    // Stored first, because Muestramenuapp builds the popup from the stored spec and takes no spec
    // of its own.
    Escribemenu(spec);
    Muestramenuapp(2);
}

// ---- Other events -------------------------------------------------------------------------------------------------

QString labelTip(const QString& element) {
    const QString kind = Left(element, 3);
    const QString key = QLatin1Char(':') + element;
    if (kind == QLatin1String("INP")) {
        const QString f = field(key, 14);
        // Field 14 is a digit followed by a hexadecimal number; an odd digit stands for the
        // positive side. "11F" gives "Pos > 31" and "01F" gives "Neg < 31".
        const QString sign = ValInt(Left(f, 1)) % 2 != 0 ? QStringLiteral("Pos > ") : QStringLiteral("Neg < ");
        return sign + NumText(Val(QStringLiteral("&H") + Mid(f, 2)));
    }
    if (kind == QLatin1String("OUT")) return Replace(field(key, 12), QStringLiteral("Dig"), QStringLiteral("Digital"));
    // The grouped kinds get their tip from the core; a kind outside the list gets an empty one.
    for (const char* group : {"CMD", "AJS", "MON", "ATR", "EVN"})
        if (kind == QLatin1String(group)) return core().Admingrupvars(kind, QStringLiteral("PRES"));
    return QString();
}

// Begins a link straight from the view, so the message is shown without looking at interfaceMenu.
// The status is set before Inicioconexion, in the same order as in the INICON branch.
void startDrag(const QString& source, const QString& message, qint32 back, int bold) {
    Modulegral::Muestraestado(message, 0, back, bold);
    modelSeam().setConnectionStatus(QStringLiteral("CONIFZ"));
    modelSeam().Inicioconexion(source, message, QString(), QString());
}

// The task's view is placed so that its first state stands at a fixed place of the window.
void centreTask(const QString& task) {
    const QStringList f =
        Split(core().Regpropval(QStringLiteral(";EST000") + task, QStringLiteral("ALL")), QStringLiteral("|"));
    // value() answers an empty text past the end of the list, so a missing state record does not
    // raise an index error here.
    const double x0 = Val(f.value(1));
    const double y0 = Val(f.value(2));
    // Thirteen bars lead up to field 13, which takes the offset that moves the state to 5000;450.
    // A state at 1200;450 stores "3800;0;".
    core().Regpropsave(QLatin1Char(';') + task, QString(13, QLatin1Char('|')) + NumText(5000 - x0) + QLatin1Char(';') +
                                                    NumText(450 - y0) + QLatin1Char(';'));
}

// Passes no item number, so these commands are not taken for a click on a list parent.
QString run(const char* caption) { return Comandoaplicacion(QString::fromUtf8(caption), QString(), QString()); }

QString button(const QString& name, const QString& message) {
    // The message becomes the context, from which the commands below read their arguments.
    Escribecontexto(message);
    const auto is = [&name](const char* b) { return name == QLatin1String(b); };
    // The one button whose command's answer is passed on, here the key of the new pin; the others
    // answer "".
    if (is("BTB0")) return run("Agregar Entrada");
    if (is("BTB1")) run("Propiedades Aplicación");
    else if (is("BTB2")) run("Propiedades Tarea");
    else if (is("BTB3")) {
        // Replaces the context just written, so that the documentation opened is the
        // application's, with owner APP, and not that of the element in the message.
        Escribecontexto(QStringLiteral("N:  [ ") + mainWindow().GetAppname() + QStringLiteral(" ]|A:APP|"));
        run("Ver Documentación");
    } else if (is("BTB4")) run("Ver Documentación");
    else if (is("BTB5")) run("Editar la Tarea");
    else if (is("BTB6")) run("Clonar Tarea");
    else if (is("BTB7")) run("Agregar Salida");
    return QString();
}

QString dispatchEvent(const QString& event, const QString& element, const QString& message) {
    // The two added bars guarantee three fields even for an empty message, so at(0) to at(2) below
    // stay within the list.
    const QStringList fields = (message + QStringLiteral("||")).split(QLatin1Char('|'));
    DialogPosition& d = dialogPosition();
    // Kept for the dialogs that a later command may open: editName, renameTask and the array
    // operations read this position.
    d.x = static_cast<float>(Val(fields.at(0)));
    d.y = static_cast<float>(Val(fields.at(1)));
    d.correction = 0;
    const auto is = [&event](const char* word) { return event == QLatin1String(word); };
    // The element starts with "R:" and the reference's mark, so the kind stands at characters 4 to
    // 6: "R::AJS002" gives "AJS".
    const QString kind = Mid(element, 4, 3);

    if (is("MNUAPP")) {
        Escribecontexto(element);
        showMenu(backgroundMenu());
    } else if (is("MNULBL")) {
        const QString spec = labelMenu(kind);
        Escribecontexto(element);
        // Must be set before the menu is shown. Muestramenuapp may run the picks before it
        // returns, and "Agregar Conexión" among them leads to INICON, which reads the flag.
        state().interfaceMenu = -1;
        showMenu(spec);
    } else if (is("MNUIFZ")) {
        QString extended = element;
        const QString spec = interfaceMenu(kind, extended);
        Escribecontexto(extended);
        state().interfaceMenu = -1;
        showMenu(spec);
    } else if (is("MNULIN")) {
        QString extended = element;
        const QString spec = pinMenu(kind, fields.at(2), extended);
        Escribecontexto(extended);
        state().interfaceMenu = -1;
        showMenu(spec);
    } else if (is("MNUBLK")) {
        // For "R:;TSK001" this adds "|A:TSK001|I:001", the owner for the documentation and the
        // bare number.
        Escribecontexto(element + QStringLiteral("|A:") + Mid(element, 4, 6) + QStringLiteral("|I:") +
                        Mid(element, 7, 3));
        Menubloque(2);
    } else if (is("MNUCORE")) {
        Escribecontexto(element);
        // The caption and the selection travel inside the element, as O and C, and can be read
        // once the context is written.
        Comandoaplicacion(Leeargumento(QStringLiteral("O")), Leeargumento(QStringLiteral("C")), QString());
    } else if (is("LBLPRS")) {
        return labelTip(element);
    } else if (is("INICON")) {
        // Just a link begun from a menu shows the message and sets the status here; one begun
        // otherwise goes straight to Inicioconexion. The flag is cleared afterwards, so it counts
        // for a single link.
        if (state().interfaceMenu) {
            Modulegral::Muestraestado(message, 0, 0xFF00, 1);
            modelSeam().setConnectionStatus(QStringLiteral("CONIFZ"));
        }
        modelSeam().Inicioconexion(element, message, QString(), QString());
        state().interfaceMenu = 0;
    } else if (is("BEGCON")) {
        startDrag(element, message, 0xC0FFC0, 0);
    } else if (is("STTCON")) {
        return modelSeam().connectionStatus();
    } else if (is("CLSCON")) {
        modelSeam().Finalconexion(QStringLiteral("{CANCEL_CONEXION}"));
        Fijamodo(QStringLiteral("EDIT"));
    } else if (is("FINCON")) {
        // An answer of 0 means that the link was not made, so it is cancelled at once and does not
        // stay pending.
        if (modelSeam().Finalconexion(element) == 0) modelSeam().Finalconexion(QStringLiteral("{CANCEL_CONEXION}"));
    } else if (is("SECCET")) {
        centreTask(message);
    } else if (is("BTBFNC")) {
        return button(element, message);
    } else if (is("PRPSAVE")) {
        // The roles differ from the other events: the message is the reference and the element is
        // the text of fields to save.
        core().Regpropsave(message, element);
    }
    return QString();
}

// ---- Application popup --------------------------------------------------------------------------------------------

void dispatch(const QString& word, int index) {
    const auto is = [&word](const char* w) { return word == QLatin1String(w); };
    if (is("Edicorequit")) {
        Comandoaplicacion(QStringLiteral("Ocultar este Menú"), QString(), QString());
        return;
    }
    if (is("Edicortasks")) {
        // The index is passed as text; selectTask trims it and pads it into a task key.
        Comandoaplicacion(QStringLiteral("Seleccion_Tarea"), Str(index), QString());
        return;
    }
    const QString array = is("Edicores") ? kMain : is("Edicoraplicaciones") ? kAdditions : QString();
    // An unknown word leaves the name empty and is ignored, as is an index outside the array, so
    // at() below stays in range.
    if (array.isEmpty() || index < 0 || index >= arrays().value(array).size()) return;
    // A copy, so the caption and number last even if the command shows another menu and refills
    // the arrays.
    const PopupItem item = arrays().value(array).at(index);
    // The number goes along just for the main array, whose numbers the list parents are compared
    // with.
    Comandoaplicacion(item.caption, QString(), array == kMain ? QString::number(item.number) : QString());
}

}  // namespace

void resetAppView() {
    // Assigns into the existing object, so the reference handed out by appPopup stays valid. The
    // state reset beside it also drops the queued picks and the logged task limit.
    arrays() = designArrays();
    state() = AppViewState();
}

const QMap<QString, PopupArray>& appPopup() { return arrays(); }

// The boundary for the view's events: an exception is reported with the event's name, 7 for
// memory, 9 for an index out of range and 5 for the rest, and the answer is "". The catch-all has
// to stay last.
QString AppControl(const QString& event, const QString& element, const QString& message) {
    try {
        return dispatchEvent(event, element, message);
    } catch (const std::bad_alloc&) {
        Modulegral::Reportefallas(QStringLiteral("Moduleedita: Func:AppControl - 7 - ") + event);
    } catch (const std::out_of_range&) {
        Modulegral::Reportefallas(QStringLiteral("Moduleedita: Func:AppControl - 9 - ") + event);
    } catch (...) {
        Modulegral::Reportefallas(QStringLiteral("Moduleedita: Func:AppControl - 5 - ") + event);
    }
    return QString();
}

// The task block's menu bypasses showMenu, so it frees the mouse capture and adds the platform
// item itself, numbered 42 here and 43 there.
void Menubloque(int showCode) {
    Modulegral::Liberacaptura();
    Escribemenu(
        QStringLiteral("10=Cambiar el Nombre|11=Propiedades Tarea|20=Agregar Entrada|21=Agregar Salida|22=Clonar "
                       "Tarea|23=Quitar Tarea|30=Editar la Tarea|40=Ver Documentación|") +
        (Modulegral::Marcaplataforma(QStringLiteral("LEE")) == QLatin1String("PLATAFORMA.HBL")
             ? QStringLiteral("42=Mostrar Plataforma|")
             : QString()) +
        QStringLiteral("44=Seleccionar Tarea"));
    Muestramenuapp(showCode);
}

void Muestramenuapp(int showCode) {
    // A closed gate ends the call before the arrays or the state are touched.
    if (!popupGate(showCode)) return;
    // A reference to the shared spec text, not a copy, so the three calls below all work on the
    // same text, in this order.
    QString& spec = menuSpecText();
    Modulegral::Cargatareas(arrays()[kTasks], spec);
    Modulegral::Ajustamenu(arrays()[kMain], spec);
    Modulegral::Cargasubmenus(arrays()[kAdditions], spec, QStringLiteral("51"), QString());
    AppViewState& s = state();
    // Just the outermost call owns the flag and the queue. A nested one shows its popup and
    // returns, leaving the picks to the call that opened first.
    const bool outer = !s.popupOpen;
    s.popupOpen = true;
    showPopup(QStringLiteral("mnuAppEdicore"), arrays());
    if (!outer) return;
    // Cleared before the picks run, so that a menu opened by one of them counts as outermost
    // again.
    s.popupOpen = false;
    // The queue is emptied into a local list first; picks that arrive while these run go to the
    // state's own list and do not disturb the loop.
    const auto picks = std::exchange(s.picks, {});
    for (const auto& [word, index] : picks) dispatch(word, index);
}

void Menuaplicacion(const QString& word, int index) {
    // While the popup is shown its picks just wait; Muestramenuapp runs them in order once
    // showPopup has returned, so no command runs with the popup still open.
    if (state().popupOpen) state().picks.append({word, index});
    else dispatch(word, index);
}

}  // namespace Moduleedita
