// The task-view controller: every event of a task window that concerns the model.
#include <new>
#include <stdexcept>

#include "editcontrol/modelseam.h"
#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "ports/mainwindowport.h"
#include "ports/toolport.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace Moduleedita {
namespace {

// Turns the events of a task window into context entries, menus, commands and connection steps.
// SecControl is the entry point and guards dispatchEvent against exceptions. The meaning of
// reference and message depends on the event word. For menu events the reference is written to the
// edit context first, because the menu builders and commands read their operands from there. A
// drag begins with BEGCON and ends with FINCON or CLSCON, and its state is held by the model seam.
const QString kDragMessage = QStringLiteral("Transición: Lleve El Mouse al Estado de Destino ...  o  Pulse Escape");

// Commands started here take their operands from the edit context, so the other arguments stay
// empty. The captions have accents, hence the UTF-8 conversion.
void run(const char* command) { Comandotarea(QString::fromUtf8(command), QString(), QString()); }

// The dialog position taken from the clicked zone: x and y its left and top, the correction minus its width.
void zonePosition() {
    // Replaces the position that dispatchEvent read from the message, since for these events the
    // message is a text position and not a point. X, Y and W must already be in the context.
    DialogPosition& d = dialogPosition();
    d.x = static_cast<float>(Val(Leeargumento(QStringLiteral("X"))));
    d.y = static_cast<float>(Val(Leeargumento(QStringLiteral("Y"))));
    d.correction = -static_cast<float>(Val(Leeargumento(QStringLiteral("W"))));
}

void taskWindowMenu(const QString& reference) {
    Escribecontexto(reference);
    // Field 1 of ":DVC009" above zero adds the events entry, number 42, to an otherwise equal
    // menu.
    const bool events = Val(core().Regpropval(QStringLiteral(":DVC009"), QStringLiteral("1"))) > 0;
    Escribemenu(events ? QStringLiteral("10=Nombre de la Tarea|11=Propiedades Tarea|30=Agregar Estado|31=Agregar "
                                        "Origen|40=Ver Documentación|41=Ver Ayuda|42=Ver Eventos|43=Ocultar "
                                        "Tareas|44=Seleccionar Tarea|x60=")
                       : QStringLiteral("10=Nombre de la Tarea|11=Propiedades Tarea|30=Agregar Estado|31=Agregar "
                                        "Origen|40=Ver Documentación|41=Ver Ayuda|43=Ocultar Tareas|44=Seleccionar "
                                        "Tarea|x60="));
    // The {07} is the width of each item's prefix: a six-character code and its dot, as in
    // "EST700.".
    Escribemenu(
        QStringLiteral("+34=Agregar Bloques|34[!{07}EST700.Maniobras Energización|EST750.Maniobras "
                       "Reinicio|EST800.Maniobras Anteriores|EST900.Maniobras Posteriores|ESTXXX.-|EST600."
                       "Maniobras Reutilizables!]"));
    // Read once and used for both the edit and the remove list; the edit list puts an entry for a
    // new function in front.
    const QString textual = core().Listavariables(QStringLiteral(";COD"), QString());
    Escribemenu(QStringLiteral("+21=Editar Función Textual|21[!{07}******.Nueva Función Textual ...|") + textual +
                QStringLiteral("!]"));
    Escribemenu(QStringLiteral("+22=Quitar Función Textual|22[!{07}") + textual + QStringLiteral("!]"));
    Escribemenu(
        QStringLiteral("+71=Editar Globales|71[!{07}******.Editar Constante ...|******.Editar Tablas "
                       "...|******.Editar Redirección ...|******.Editar Mensajes ...!]"));
    // Code 2 passes the popup gate whatever the pending flag says, while transitionMenu uses 0 and
    // can be turned away.
    Muestramenutarea(2);
}

void transitionMenu(const QString& reference) {
    Escribecontexto(reference);
    // "X" in field 6 marks a locked condition, and the menu then offers the opposite action.
    const bool locked = core().Regpropval(Leeargumento(QStringLiteral("R")), QStringLiteral("6")) == QLatin1String("X");
    Escribemenu(QStringLiteral("10=Quitar Transición|11=Cambiar Destino|16=") +
                (locked ? QStringLiteral("Desbloquear") : QStringLiteral("Bloquear")) +
                QStringLiteral(" Condición|42=Ocultar Tareas|44=Seleccionar Tarea|X60="));
    Muestramenutarea(0);
}

void nextCurve(const QString& reference) {
    Escribecontexto(reference);
    const QString r = Leeargumento(QStringLiteral("R"));
    // Origins and references with L set to ANTR move two steps at a time and so swap between two
    // values.
    const int step =
        Leeargumento(QStringLiteral("L")) == QLatin1String("ANTR") || Mid(reference, 4, 3) == QLatin1String("ORG") ? 2
                                                                                                                   : 1;
    // The value stays within 0 to 3: with step 1, 3 goes back to 0; with step 2, 1 goes to 3 and
    // then back to 1. An empty field counts as 0.
    const qint64 v = RoundEven(Val(Trim(core().Regpropval(r, QStringLiteral("3")))) + step) % 4;
    core().Regpropsave(r, QStringLiteral("|||") + QString::number(v));
}

void startDrag(const QString& source, const QString& message) {
    Modulegral::Muestraestado(message, 0, 0xC0FFC0, 0);
    modelSeam().setConnectionStatus(QStringLiteral("CONEST"));
    modelSeam().Inicioconexion(source, message, QString(), QString());
}

// Ends a drag on a target. A drop on the task window itself is passed on as ";DTN".
void dropDrag(const QString& target) {
    const QString drop = Left(target, 4) == QLatin1String(";TSK") ? QStringLiteral(";DTN") : target;
    const QString source = modelSeam().StatusConexion();
    // A drop is refused on numbers of 600 and up and across tasks: a source ending in TSK002 does
    // not match the target ";EST012TSK001", since 002 differs from 001.
    const bool refused = Val(Mid(target, 5, 3)) >= 600 || Right(source, 3) != Right(target, 3);
    // A result of 0 means that the connection was not completed, so it is cancelled and does not
    // stay pending.
    if (modelSeam().Finalconexion(refused ? QStringLiteral("{EVITA_CONEXION}") : drop) == 0)
        modelSeam().Finalconexion(QStringLiteral("{CANCEL_CONEXION}"));
}

// The name of a task (field 0 of its record ";" key).
QString taskName(const QString& key) { return core().Regpropval(QLatin1Char(';') + key, QStringLiteral("0")); }

void button(const QString& name, const QString& message) {
    // The message goes into the context first; the branches below then override single keys where
    // their command needs other values.
    Escribecontexto(message);
    const auto is = [&name](const char* a, const char* b = nullptr) {
        return name == QLatin1String(a) || (b && name == QLatin1String(b));
    };
    if (is("BTE0")) {
        // For "R:;EST012TSK001|" the number is at position 7 and the thirteen characters from 3
        // are ";EST012TSK001", the source of the drag. Numbers of 600 and up start none.
        if (Val(Mid(message, 7, 3)) < 600) SecControl(QStringLiteral("BEGCON"), Mid(message, 3, 13), kDragMessage);
    } else if (is("BTE1", "BTG1")) {
        run("Propiedades Aplicación");
    } else if (is("BTE2", "BTG2")) {
        // From the same message this writes "R:ESTTSK001" and the task's name, so the state number
        // is left out.
        Escribecontexto(QStringLiteral("R:") + Mid(message, 4, 3) + Mid(message, 10, 6) + QStringLiteral("|N:") +
                        taskName(Mid(message, 10, 6)) + QLatin1Char('|'));
        run("Propiedades Tarea");
    } else if (is("BTE3", "BTG3")) {
        // The documentation command takes its owner from A: APP here, the task key for the next
        // button, and whatever the message itself wrote for BTE5 and BTG5.
        Escribecontexto(QStringLiteral("N:  [ ") + mainWindow().GetAppname() + QStringLiteral(" ]|A:APP|"));
        run("Ver Documentación");
    } else if (is("BTE4", "BTG4")) {
        const QString task = Mid(message, 10, 6);
        Escribecontexto(QStringLiteral("R:;") + task + QStringLiteral("|N:") + taskName(task) + QStringLiteral("|A:") +
                        task + QLatin1Char('|'));
        run("Ver Documentación");
    } else if (is("BTE5", "BTG5")) {
        run("Ver Documentación");
    } else if (is("BTE6")) {
        run("Clonar Estado");
    } else if (is("BTE7", "BTG7")) {
        run("Agregar Maniobra");
    }
}

// Only STTCON answers with a text; the other events return an empty string.
QString dispatchEvent(const QString& event, const QString& reference, const QString& message) {
    // The two added bars guarantee the fields read below, even for an empty message. "120|45"
    // gives x 120 and y 45.
    const QStringList fields = (message + QStringLiteral("||")).split(QLatin1Char('|'));
    DialogPosition& d = dialogPosition();
    d.x = static_cast<float>(Val(fields.at(0)));
    d.y = static_cast<float>(Val(fields.at(1)));
    d.correction = 0;
    const auto is = [&event](const char* word) { return event == QLatin1String(word); };

    if (is("MNUSEC")) {
        taskWindowMenu(reference);
    } else if (is("MNUCORE")) {
        Escribecontexto(reference);
        // A command run without a menu: no element of an earlier menu (its zone code) reaches it.
        Escribemenu(QStringLiteral("CLS"));
        Comandotarea(Leeargumento(QStringLiteral("O")), Leeargumento(QStringLiteral("C")), QString());
    } else if (is("MNUEST")) {
        Escribecontexto(reference);
        Statemenu(2);
    } else if (is("MNUCND")) {
        Escribecontexto(reference);
        zonePosition();
        ConditionClick& click = conditionClick();
        click.tokens = Leeargumento(QStringLiteral("P"));
        click.reference = Leeargumento(QStringLiteral("R"));
        click.text = Leeargumento(QStringLiteral("N"));
        // Here the message is the caret position in the condition text, rounded and held within
        // the range of int.
        click.selStart = SaturateInt(RoundEven(Val(message)));
        Menutransicion(click, 2);
    } else if (is("MNUTRN")) {
        transitionMenu(reference);
    } else if (is("MNUCRV")) {
        nextCurve(reference);
    } else if (is("MNUMNB")) {
        Escribecontexto(reference);
        zonePosition();
        // The position is limited to the 16-bit range, so 40000 becomes 32767.
        Menumaniobra(Leeargumento(QStringLiteral("N")),
                     static_cast<int>(qBound(qint64(-32768), RoundEven(Val(message)), qint64(32767))),
                     Leeargumento(QStringLiteral("P")), 2);
    } else if (is("BTEFNC")) {
        // For button events the reference carries the button's name and the message the context
        // entries.
        button(reference, message);
    } else if (is("BEGCON")) {
        startDrag(reference, message);
    } else if (is("STTCON")) {
        return modelSeam().connectionStatus();
    } else if (is("CLSCON")) {
        modelSeam().Finalconexion(QStringLiteral("{CANCEL_CONEXION}"));
    } else if (is("FINCON")) {
        dropDrag(reference);
    } else if (is("PRPSAVE")) {
        // The arguments change places: the message is the record key and the reference the fields
        // to store.
        core().Regpropsave(message, reference);
    } else if (is("OCULTA")) {
        toolController().Controlherramientas(QStringLiteral("FIN_TRAZADO"), QString());
        toolController().Controlherramientas(QStringLiteral("FIN_SIMULA"), QString());
        toolController().Controlherramientas(QStringLiteral("FIN_DEBUG"), QString());
    }
    return QString();
}

}  // namespace

// No exception leaves this function: each kind is reported under its own number and the caller
// gets an empty string. The general handler must stay last, or it would hide the specific ones.
QString SecControl(const QString& event, const QString& reference, const QString& message) {
    try {
        return dispatchEvent(event, reference, message);
    } catch (const std::bad_alloc&) {
        Modulegral::Reportefallas(QStringLiteral("Formsec: Func:SecControl - 7"));
    } catch (const std::out_of_range&) {
        Modulegral::Reportefallas(QStringLiteral("Formsec: Func:SecControl - 9"));
    } catch (...) {
        Modulegral::Reportefallas(QStringLiteral("Formsec: Func:SecControl - 5"));
    }
    return QString();
}

}  // namespace Moduleedita
