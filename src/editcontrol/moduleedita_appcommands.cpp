// The application-view command executor: tasks, their pins, the interface variables and their arrays, links,
// property sheets, documentation and the task windows.
#include <QHash>

#include <cmath>
#include <new>
#include <optional>

#include "editcontrol/modelseam.h"
#include "editcontrol/moduleedita.h"
#include "editcontrol/moduleedita_commands.h"
#include "editcontrol/modulegral_menus.h"
#include "platform/basictext.h"
#include "ports/commandhost.h"
#include "ports/drawingport.h"
#include "ports/editorport.h"
#include "ports/eventsport.h"
#include "ports/formtextport.h"
#include "ports/propport.h"
#include "ports/toolport.h"
#include "store/classcore.h"
#include "store/modulegral.h"
#include "store/modulegral_version.h"

using namespace txt;

namespace Moduleedita {
namespace {

using commands::Outcome;

// What a branch reads and, for the new pins, answers.
struct AppCommand {
    QString caption;
    QString selection;
    // What Comandoaplicacion answers to its caller; the new pins put their key here, and a failed
    // command has it cleared.
    QString result;
};
using AppBranch = Outcome (*)(AppCommand&);

// Arguments come from the context text that Escribecontexto stored before the command was run, so
// a caller must write the context first.
QString arg(const char* key) { return Leeargumento(QLatin1String(key)); }
QString reference() { return arg("R"); }
// The record kind of a reference ("AJS" for ":AJS002").
QString kindOf(const QString& r) { return Mid(r, 2, 3); }
QString field(const QString& r, int n) { return core().Regpropval(r, QString::number(n)); }
// The core's task list is loaded apart from its text, so the commands that add, remove, rename or
// restore tasks call this afterwards.
void reloadTasks() { core().LoadTask(Cuentaregistros(QStringLiteral(";TSK"))); }

template <class Operation>
bool changes(Operation operation) {
    // Kept as a copy, because the operation may replace the text it is compared with. The
    // comparison stands in for a result where the core call's own answer is not used.
    const QString before = core().coreText();
    operation();
    return core().coreText() != before;
}

// ---- Names and arrays ---------------------------------------------------------------------------------------------

Outcome editName(AppCommand&) {
    const QString r = reference();
    const QString kind = kindOf(r);
    const bool pin = kind == QLatin1String("TIN") || kind == QLatin1String("TOT");
    // The value -1 is passed just for task pins, and then just while field 1 of :DVC011 is
    // positive; other operands get 0.
    const int pseudonym = pin && Val(field(QStringLiteral(":DVC011"), 1)) > 0 ? -1 : 0;
    const DialogPosition& d = dialogPosition();
    core().Editanombre(r, arg("N"), arg("F"), QStringLiteral("Digite el Nombre del Operando"), pseudonym, 0, d.x, d.y,
                       d.correction);
    return {};
}

Outcome renameTask(AppCommand&) {
    const DialogPosition& d = dialogPosition();
    core().Editanombre(reference(), arg("N"), arg("F"), QStringLiteral("Digite el Nombre de la Tarea"), 0, 0, d.x, d.y,
                       d.correction);
    reloadTasks();
    return {};
}

// Runs one array operation of the core on the referenced variable. With placed false the dialog
// position and its correction go as zeros, as for the change to a scalar, which passes no place
// for a dialog.
void array(const char* option, bool placed = true) {
    const DialogPosition& d = dialogPosition();
    core().Adminarreglo(QLatin1String(option), reference(), arg("N"), placed ? d.x : 0, placed ? d.y : 0,
                        placed ? d.correction : 0);
}

// A set-point's part of the set-points' value table follows its new length, behind its first element.
void setPointTable(qint64 oldLength) {
    const QString r = reference();
    if (kindOf(r) != QLatin1String("AJS")) return;
    // Field 1 must already hold the new length here, so this runs after the array operation. Going
    // from 10 elements to 4 passes "-6", from 4 to 10 passes "6", and an unchanged length passes
    // "0".
    const qint64 newLength = RoundEven(Val(field(r, 1)));
    core().Adminarreglo(QStringLiteral("ADD_ITEM"), r, QString::number(newLength - oldLength), 0, 0, 1);
}

// Has to be read before the array operation, which may overwrite field 1; afterwards the old
// length could not be recovered.
qint64 currentLength() { return RoundEven(Val(field(reference(), 1))); }

Outcome initialValue(AppCommand&) {
    array("VALUE");
    return {};
}

Outcome arrayValues(AppCommand&) {
    array("EDIT");
    return {};
}

Outcome toArray(AppCommand&) {
    array("ARRAY");
    // A scalar counts as one element, so the old length is 1: an array of 8 adds 7 elements to the
    // table.
    setPointTable(1);
    return {};
}

Outcome resize(AppCommand&) {
    // Taken first, so that setPointTable can work out the difference once the core has stored the
    // new length.
    const qint64 old = currentLength();
    array("REDIM");
    setPointTable(old);
    return {};
}

Outcome toScalar(AppCommand&) {
    const qint64 old = currentLength();
    // The table is shortened by the difference after this step: a former length of 5 that becomes
    // 1 passes "-4".
    array("SCALAR", false);
    setPointTable(old);
    return {};
}

// ---- Task pins ----------------------------------------------------------------------------------------------------

Outcome addPin(AppCommand& c, const char* kind) {
    const QString r = reference();
    QString name;
    // For the task ";TSK001" and the kind "TIN" the key asked for is ":TIN000TSK001" and the
    // delimiter is "TINTSK001". The answered key goes into the result, and an empty one means that
    // no pin was added.
    c.result = core().Agregaregistro(QLatin1Char(':') + QLatin1String(kind) + QStringLiteral("000") + Mid(r, 2),
                                     QLatin1String(kind) + Mid(r, 2), name, 0, QString(), 0);
    if (c.result.isEmpty()) return Outcome::refused(QStringLiteral("No se pudo agregar el pin a la tarea"));
    return {};
}

Outcome addInput(AppCommand& c) { return addPin(c, "TIN"); }

Outcome addOutput(AppCommand& c) { return addPin(c, "TOT"); }

// Serves inputs and outputs alike, since the referenced pin itself tells the core where the new
// one belongs. Unlike addPin, it does not hand the new key to the caller.
Outcome insertPin(AppCommand&) {
    const QString r = reference();
    QString name;
    if (core()
            .Agregaregistro(r, Modulegral::Crealimitador(r), name, 0, QString(), 0, QStringLiteral("INSERT"))
            .isEmpty())
        return Outcome::refused(QStringLiteral("No se pudo insertar el pin"));
    return {};
}

Outcome movePin(const char* word, const char* refusal) {
    // The text staying the same is the sign that the pin could not move, as with the first pin
    // going up; the refusal then explains it in the status line.
    if (!changes([word] { core().Adminedicion(QLatin1String(word), reference()); }))
        return Outcome::refused(QString::fromUtf8(refusal));
    return {};
}

Outcome inputUp(AppCommand&) { return movePin("TIN.SUBIR", "El pin ya es el primero de la tarea"); }
Outcome inputDown(AppCommand&) { return movePin("TIN.BAJAR", "El pin ya es el último de la tarea"); }
Outcome outputUp(AppCommand&) { return movePin("TOT.SUBIR", "El pin ya es el primero de la tarea"); }
Outcome outputDown(AppCommand&) { return movePin("TOT.BAJAR", "El pin ya es el último de la tarea"); }

// Serves both pin kinds and plain operands. Interface variables go through removeVariable instead,
// which also keeps the set-point table in step.
Outcome removeRecord(AppCommand&) {
    const QString r = reference();
    core().Quitarregistro(r, Modulegral::Crealimitador(r), 0, 0);
    return {};
}

// ---- Tasks ------------------------------------------------------------------------------------------------------

Outcome importTask(AppCommand&) {
    // No success is tested here: an import that leaves the text alone is seen by
    // Comandoaplicacion, which then repaints without recording a change.
    toolController().Controlherramientas(QStringLiteral("IMPORTASK"), arg("X["));
    reloadTasks();
    return {};
}

Outcome addTask(AppCommand&) {
    const QString r = reference();
    QString name;
    // Here R has to be the bare kind, without its mark or number: "TSK" makes the pattern
    // ";TSK000", and the same text serves as the delimiter.
    const QString key = core().Agregaregistro(QLatin1Char(';') + r + QStringLiteral("000"), r, name, 0, arg("X["), 0);
    // Done ahead of the test, so the task list is loaded afresh whether or not the record was
    // added.
    reloadTasks();
    if (key.isEmpty()) return Outcome::refused(QStringLiteral("No se pudo agregar la tarea"));
    return {};
}

Outcome cloneTask(AppCommand&) {
    // The core's answer is not used; a changed text is what tells a clone was made.
    const bool cloned = changes([] { core().Adminedicion(QStringLiteral("TSK.CLONAR"), reference()); });
    reloadTasks();
    // The reason is picked after the fact: with 24 or more tasks the limit is named, with fewer
    // the general message is shown.
    if (!cloned)
        return Outcome::refused(core().Tasklistcount() >= 24 ? QStringLiteral("La aplicación ya tiene 24 tareas")
                                                             : QStringLiteral("No se pudo clonar la tarea"));
    return {};
}

Outcome removeTask(AppCommand&) {
    const QString r = reference();
    core().Quitarregistro(r, Modulegral::Crealimitador(r), 0, 0);
    reloadTasks();
    // Takes the task's entry out of the open list as well; without this the list would go on
    // naming a task whose record is gone.
    Cierratarea(r);
    return {};
}

// The task window's geometry (field 7: x;y;w;h in twips) is completed and fitted to the editor before it opens.
Outcome openTask(AppCommand&) {
    const QString r = reference();
    // The appended ";" adds one piece, so three pieces or fewer mean that at most two values were
    // stored. "4000;1500" gives three pieces and gets the default, while "4000;1500;12000;8000"
    // gives five and is used.
    const QStringList pieces = Split(field(r, 7) + QLatin1Char(';'), QStringLiteral(";"));
    if (pieces.size() <= 3) {
        // Seven bars lead up to field 7, where the default geometry goes.
        core().Regpropsave(r, QStringLiteral("|||||||4000;1500;12000;8000"));
    } else {
        const QSizeF inner = editor().innerSize();
        const double sw = inner.width();
        const double sh = inner.height();
        QString x = pieces.at(0);
        QString y = pieces.at(1);
        QString w = pieces.at(2);
        QString h = pieces.at(3);
        bool write = false;
        // Without the editor's size nothing is fitted.
        if (sw > 0 && sh > 0) {
            const double xv = Val(x);
            const double yv = Val(y);
            // The position is judged first. When it is below 10 or outside the editor it alone is
            // replaced, and the size is kept as stored even if it is too large.
            if (xv < 10 || yv < 10 || xv > sw || yv > sh) {
                x = QStringLiteral("4000");
                y = QStringLiteral("1500");
                write = true;
            } else if (Val(w) > sw || Val(h) > sh) {
                // Leaves the same margin on both sides of the window. With the position 4000;1500
                // in an editor of 11000 by 7000, a window of 12000 by 8000 becomes 3000 by 4000.
                // The absolute value keeps the size from going negative when the position lies
                // past the middle.
                w = NumText(std::abs(sw - 2 * xv));
                h = NumText(std::abs(sh - 2 * yv));
                write = true;
            }
        }
        // Written only after a correction, so opening a window that already fits does not touch
        // its geometry.
        if (write) core().Regpropsave(r, QStringLiteral("|||||||") + QStringList{x, y, w, h}.join(QLatin1Char(';')));
    }
    // The mark in front is dropped: ";TSK001" is opened as "TSK001".
    Abretarea(Mid(r, 2));
    return {};
}

Outcome selectTask(AppCommand& c) {
    // The pick arrives as a number, perhaps with blanks around it, and is padded to the three
    // digits of a key: "7" becomes "007", so the context reads "R:;TSK007".
    Escribecontexto(QStringLiteral("R:;TSK") + Right(QStringLiteral("000") + Trim(c.selection), 3));
    // Runs a whole command of its own, which reads the context just written and refreshes the
    // editor itself; hence the NoRefresh below, which spares a second refresh.
    Comandoaplicacion(QStringLiteral("Editar la Tarea"), QString(), QString());
    return {Outcome::NoRefresh, QString()};
}

// ---- Interface variables ------------------------------------------------------------------------------------------

// A new set-point gets its element in the set-points' value table.
void setPointElement(const QString& key) {
    // An empty key, from a variable that could not be made, has no kind either, so the table then
    // gains nothing.
    if (kindOf(key) == QLatin1String("AJS"))
        core().Adminarreglo(QStringLiteral("ADD_ITEM"), key, QStringLiteral("1"), 0, 0, 0);
}

// Inserts at the referenced variable, while addVariable names no reference and leaves the place to
// the core. Both pass the new key on to the set-point table.
Outcome insertVariable(const char* kind) {
    QString name;
    const QString key =
        core().Insertaregistro(reference(), QLatin1String(kind), name, 0, QString(), -1, QStringLiteral("ARRAY"));
    setPointElement(key);
    return {};
}

Outcome insertCommand(AppCommand&) { return insertVariable("CMD"); }
Outcome insertSetPoint(AppCommand&) { return insertVariable("AJS"); }
Outcome insertMonitor(AppCommand&) { return insertVariable("MON"); }
Outcome insertRetained(AppCommand&) { return insertVariable("ATR"); }

Outcome addVariable(const char* kind) {
    QString name;
    // For "MON" the pattern is ":MON000", with the kind itself as the delimiter.
    const QString key = core().Agregaregistro(QLatin1Char(':') + QLatin1String(kind) + QStringLiteral("000"),
                                              QLatin1String(kind), name, 0, QString(), -1);
    setPointElement(key);
    return {};
}

Outcome addCommand(AppCommand&) { return addVariable("CMD"); }
Outcome addSetPoint(AppCommand&) { return addVariable("AJS"); }
Outcome addMonitor(AppCommand&) { return addVariable("MON"); }
Outcome addRetained(AppCommand&) { return addVariable("ATR"); }

Outcome removeVariable(AppCommand&) {
    const QString r = reference();
    // Has to come before the record goes, because the number of elements to take out is read from
    // its field 1: a set-point of length 5 passes "-5".
    if (kindOf(r) == QLatin1String("AJS"))
        core().Adminarreglo(QStringLiteral("ADD_ITEM"), r, QLatin1Char('-') + field(r, 1), 0, 0, 0);
    core().Quitarregistro(r, Modulegral::Crealimitador(r), 0, -1);
    return {};
}

// ---- Links --------------------------------------------------------------------------------------------------------

Outcome addLink(AppCommand&) {
    // Goes back through AppControl, so that the link begins like one started by the view. The menu
    // that led here has set the interfaceMenu flag, which makes the INICON branch show this
    // message.
    AppControl(QStringLiteral("INICON"), reference(),
               QStringLiteral("Lleve El Mouse a la Variable Deseada ...  o  Pulse Escape"));
    return {};
}

Outcome removeLink(AppCommand&) {
    modelSeam().Quitarconexion(reference());
    return {};
}

Outcome highlight(AppCommand&) {
    // Both requests draw on the same context: T is given to the first and H to the second.
    editor().Controledit(QStringLiteral("HIGCON"), arg("T"));
    editor().Controledit(QStringLiteral("HIGLIG"), arg("H"));
    return {};
}

// ---- Sheets, windows and documents --------------------------------------------------------------------------------

Outcome sheet(const char* kind) {
    // The sheet receives one text, the reference and the name with a bar between them.
    propertySheets().Propcontrol(QLatin1String(kind), reference() + QLatin1Char('|') + arg("N"));
    return {};
}

Outcome inputsSheet(AppCommand&) { return sheet("ENTRADAS"); }
Outcome outputsSheet(AppCommand&) { return sheet("SALIDAS"); }
Outcome communicationSheet(AppCommand&) { return sheet("COMUNICA"); }
Outcome peripheralsSheet(AppCommand&) { return sheet("PERIFERICOS"); }
Outcome taskSheet(AppCommand&) { return sheet("TAREA"); }
Outcome applicationSheet(AppCommand&) { return sheet("APLICA"); }

// The application is saved and read again under the new library: no undo point of its own.
Outcome changeLibrary(AppCommand&) {
    core().Cambiarlibreria();
    // Makes Comandoaplicacion take the repaint path even though the text has changed, instead of
    // the "ACTUAL" request that other changes get.
    return {Outcome::Refreshed, QString()};
}

Outcome documentation(AppCommand&) {
    const QString owner = arg("A");
    const QString document = core().Documento(owner);
    // This text is the core's answer for an owner without a document; the command then ends
    // quietly, with no editor opened and no refusal shown.
    if (document != QLatin1String("ERROR:NO_DOC")) drawings().Editadocumentacion(document, owner, arg("N"), 2);
    return {};
}

Outcome help(AppCommand&) {
    commandHost().Muestraayuda(
        QStringLiteral("Ayuda de Varnok vr.") + Modulegral::Versionprograma(QStringLiteral("TEXT"), QString()),
        QString(), QStringLiteral("APP"));
    return {};
}

Outcome listing(AppCommand&) {
    textWindow().Presentalistado(core().Corefile(QString()), QStringLiteral("Listado de Edición"));
    return {};
}

Outcome events(AppCommand&) {
    eventsEditor().showEditor();
    return {};
}

struct AppRow {
    const char* caption;
    AppBranch branch;
};

// Looks a branch up by the visible caption, so the captions here must match the menu texts letter
// for letter, accents included. Several captions may share a branch, but a caption listed twice
// would keep just its last row.
const QHash<QString, AppBranch>& branches() {
    static const AppRow rows[] = {
        {"Editar el Nombre", editName},
        {"Cambiar el Nombre", renameTask},
        {"Editar Valor Inicial", initialValue},
        {"Editar Tabla Arreglo", arrayValues},
        {"Presentar Como Arreglo", toArray},
        {"Redimensionar el Arreglo", resize},
        {"Presentar Como Escalar", toScalar},
        {"Agregar Entrada", addInput},
        {"Agregar Salida", addOutput},
        {"Insertar Interfaz Entrada", insertPin},
        {"Insertar Interfaz Salida", insertPin},
        {"Subir Interfaz Entrada", inputUp},
        {"Bajar Interfaz Entrada", inputDown},
        {"Subir Interfaz Salida", outputUp},
        {"Bajar Interfaz Salida", outputDown},
        {"Quitar Interfaz Entrada", removeRecord},
        {"Quitar Interfaz Salida", removeRecord},
        {"Quitar Operando", removeRecord},
        {"Importar Tarea Externa", importTask},
        {"Agregar Tarea", addTask},
        {"Clonar Tarea", cloneTask},
        {"Quitar Tarea", removeTask},
        {"Propiedades Entra", inputsSheet},
        {"Propiedades Sale", outputsSheet},
        {"Propiedades Comunicación", communicationSheet},
        {"Propiedades Comunica", communicationSheet},
        {"Propiedades Periféricos", peripheralsSheet},
        {"Propiedades Tarea", taskSheet},
        {"Propiedades Aplicación", applicationSheet},
        {"Agregar Conexión", addLink},
        {"Retirar Conexión", removeLink},
        {"Resaltar conexiones", highlight},
        {"Insertar Comando", insertCommand},
        {"Insertar Ajuste", insertSetPoint},
        {"Insertar Monitor", insertMonitor},
        {"Insertar No Volátil", insertRetained},
        {"Agregar Comando", addCommand},
        {"Agregar Ajuste", addSetPoint},
        {"Agregar Monitor", addMonitor},
        {"Agregar No Volátil", addRetained},
        {"Quitar Comando", removeVariable},
        {"Quitar Ajuste", removeVariable},
        {"Quitar Monitor", removeVariable},
        {"Quitar No Volátil", removeVariable},
        {"Cambiar Librería", changeLibrary},
        {"Ver Documentación", documentation},
        {"Ver Ayuda", help},
        {"Mostrar Plataforma", listing},
        {"Editar Eventos", events},
        {"Ver Eventos", events},
        {"Editar la Tarea", openTask},
        {"Seleccion_Tarea", selectTask},
    };
    // Built once, at the first command. The captions are decoded as UTF-8, as the accented ones
    // would not match otherwise.
    static const QHash<QString, AppBranch> table = [] {
        QHash<QString, AppBranch> t;
        for (const AppRow& row : rows) t.insert(QString::fromUtf8(row.caption), row.branch);
        return t;
    }();
    return table;
}

// The item numbers of the application popup's list parents: a click on one opens its list and changes nothing.
const QString kListParents = QStringLiteral(":44:51:");

// Puts back the text kept before a failed command. The task list is loaded again with it, as the
// command may already have loaded the one that is now undone; an untouched text needs neither.
void restore(const QString& text) {
    if (core().coreText() == text) return;
    core().setCoreText(text);
    reloadTasks();
}

// The keys of the application's task records (";TSK" nnn), in their order.
QStringList taskKeys() {
    QStringList keys;
    const QString& text = core().coreText();
    const QLatin1String line("\n<;TSK");
    // From the line break at position 0, "\n<;TSK001>" has the key at 2 to 8 and the closing mark
    // at 9. Testing that mark leaves out longer keys that merely begin like a task's.
    for (qsizetype at = text.indexOf(line); at >= 0; at = text.indexOf(line, at + 1))
        if (text.mid(at + 9, 1) == QLatin1String(">")) keys << text.mid(at + 2, 7);
    return keys;
}

// Every task a command made (clone, add, import) has its block stored where the editor shows it in sight, nearest to
// where the command placed it.
void placeNewBlocks(const QStringList& before) {
    QStringList made;
    // The keys present before the command are the measure, so a task is placed once, right after
    // it was made, and blocks the user has arranged stay where they are.
    for (const QString& key : taskKeys())
        if (!before.contains(key)) made << key;
    if (made.isEmpty()) return;
    for (const auto& [key, place] : editor().newBlockPlaces(made)) {
        // A block already standing at its place is skipped, which avoids a needless write to the
        // text.
        if (Val(field(key, 2)) == place.x() && Val(field(key, 3)) == place.y()) continue;
        // Two bars lead up to field 2, so x goes to field 2 and y to field 3, the same two that
        // were compared above.
        core().Regpropsave(key, QStringLiteral("||") + NumText(place.x()) + QLatin1Char('|') + NumText(place.y()));
    }
}

}  // namespace

// Runs the branch of a caption and then chooses the refresh by comparing the application's text
// before and after. Arguments other than the selection come from the context. The number matters
// just for the list parents, and an empty one matches none of them.
QString Comandoaplicacion(const QString& caption, const QString& selection, const QString& number) {
    setPopupPending(0);
    // Answered ahead of the table: hiding the menu needs no copy of the text, no branch and no
    // repaint.
    if (caption == QStringLiteral("Ocultar este Menú")) {
        Fijamodo(QStringLiteral("OCULTA"));
        return QString();
    }
    AppCommand c{caption, selection, QString()};
    // Serves twice: restore puts it back after an exception, and the tests below compare with it
    // to see whether anything changed.
    const QString before = core().coreText();
    const QStringList tasks = taskKeys();
    Outcome outcome;
    try {
        // A caption without a branch gives a null pointer. Nothing runs then, and the default
        // outcome goes on to the refresh rules below.
        if (const AppBranch branch = branches().value(caption)) {
            outcome = branch(c);
            // Inside the try block, so a failure while placing blocks undoes the whole command. It
            // also comes before fitLengthTables, which thus sees the final text.
            placeNewBlocks(tasks);
            // The set-point table and the trace map follow what the command did to the variables, so that the
            // application saved holds them as its next load makes them.
            if (core().coreText() != before) core().fitLengthTables();
        }
    } catch (const std::bad_alloc&) {
        // The text goes back before the failure is reported, so nothing half done remains. As it
        // then equals the copy, the path below ends in the repaint and shows the refusal.
        restore(before);
        c.result.clear();
        Modulegral::Reportefallas(QStringLiteral("Moduleedit: Sub:Comandoaplicacion - 7 - ") + caption);
        outcome = Outcome::refused(QStringLiteral("No se pudo completar: ") + caption);
    } catch (...) {
        restore(before);
        c.result.clear();
        Modulegral::Reportefallas(QStringLiteral("Moduleedit: Sub:Comandoaplicacion - 5 - ") + caption);
        outcome = Outcome::refused(QStringLiteral("No se pudo completar: ") + caption);
    }
    // Leaves before the other tests, since the branch has already seen to the refresh through the
    // command it ran.
    if (outcome.kind == Outcome::NoRefresh) return c.result;
    // The colons make whole numbers match: "44" is looked up as ":44:" and found, while "4"
    // becomes ":4:" and is not.
    if (kListParents.contains(QLatin1Char(':') + number + QLatin1Char(':'))) return c.result;

    // A change of the text is handed to the editor as "ACTUAL", and the function ends there. A
    // refusal's reason is therefore shown just when the text stayed the same or the branch did its
    // own refresh.
    if (outcome.kind != Outcome::Refreshed && core().coreText() != before) {
        editor().Controledit(QStringLiteral("ACTUAL"), QStringLiteral("OCULTA"));
        return c.result;
    }
    // Reached when the text is unchanged or the outcome is Refreshed: the menu mode is put away
    // and the view painted.
    Fijamodo(QStringLiteral("OCULTA"));
    editor().Controledit(QStringLiteral("PAINT"), QString());
    if (outcome.kind == Outcome::Refused && !outcome.reason.isEmpty())
        Modulegral::Muestraestado(outcome.reason, 0x0000C0, 0, 0);
    return c.result;
}

}  // namespace Moduleedita
