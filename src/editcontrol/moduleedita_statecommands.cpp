// The task-view commands of states, special blocks, tasks and task windows.
#include "editcontrol/modelseam.h"
#include "editcontrol/moduleedita.h"
#include "editcontrol/moduleedita_commands.h"
#include "editcontrol/modulegral_menus.h"
#include "platform/basictext.h"
#include "ports/commandhost.h"
#include "ports/drawingport.h"
#include "ports/editingport.h"
#include "ports/eventsport.h"
#include "ports/propport.h"
#include "store/classcore.h"
#include "store/modulegral.h"
#include "store/modulegral_version.h"

using namespace txt;

namespace Moduleedita::commands {
namespace {

// Pairs the captions of state, block and task commands with the handlers that carry them out. Most
// handlers take their operands from the edit context by key, so the context must be written before
// the command runs. They work through the core or a port and return an Outcome, which can refuse
// with a message or say how the view is to be refreshed.
QString arg(const char* key) { return Leeargumento(QLatin1String(key)); }

// The argument is the current number of ";TSK" record lines, counted anew on each call, after the
// task record has been written.
void reloadTasks() { core().LoadTask(Cuentaregistros(QStringLiteral(";TSK"))); }

// Serves both the state and the block caption. The position and correction are those left in
// dialogPosition by the event that led here, so they must be set before the command.
Outcome renameState(const Command&) {
    const DialogPosition& d = dialogPosition();
    core().Editanombre(arg("R"), arg("N"), arg("F"), QStringLiteral("Digite el Nombre del Estado"), 0, 0, d.x, d.y,
                       d.correction);
    return {};
}

Outcome renameTask(const Command&) {
    core().Editanombre(arg("G"), arg("N"), QStringLiteral("UCAS"), QStringLiteral("Digite el Nombre del Operando"), 0,
                       0, 0, 0, 0);
    reloadTasks();
    return {};
}

Outcome addState(const Command&) {
    const QString r = arg("R");
    QString name;
    // An empty result from the store means that nothing was added, and it is turned into a
    // refusal.
    if (core().Agregaregistro(QStringLiteral(";EST") + r, r, name, 0, arg("["), 0).isEmpty())
        return Outcome::refused(QStringLiteral("No se pudo agregar el estado"));
    return {};
}

Outcome addOrigin(const Command& c) {
    modelSeam().setConnectionStatus(QStringLiteral("CONEST"));
    // The first three characters of R are replaced: "ESTTSK001" gives ":ORG000TSK001". The status
    // word is set before the connection starts, as the task view's drag does too.
    modelSeam().Inicioconexion(QStringLiteral(":ORG000") + Mid(arg("R"), 4),
                               QStringLiteral("Lleve El Mouse al Estado de Destino ... o Pulse Escape"),
                               Left(c.command, 6), QStringLiteral("Todos|") + arg("["));
    return {};
}

Outcome cloneState(const Command&) {
    const QString r = arg("R");
    // The text is compared before and after to see whether a clone was made; an unchanged text is
    // refused only when the task's state count explains it.
    const QString before = core().coreText();
    core().Adminedicion(QStringLiteral("EST.CLONAR"), r);
    // The store clones nothing into a task that has 60 states or more.
    if (core().coreText() == before && core().Cantidadvariables(QStringLiteral(";EST") + Right(r, 6)) >= 60)
        return Outcome::refused(QStringLiteral("La tarea ya tiene 60 estados"));
    return {};
}

Outcome removeState(const Command&) {
    const QString r = arg("R");
    core().Quitarestado(r, Modulegral::Crealimitador(r));
    return {};
}

Outcome applicationProperties(const Command&) {
    propertySheets().Propcontrol(QStringLiteral("APLICA"), arg("R") + QLatin1Char('|') + arg("N"));
    return {};
}

Outcome taskProperties(const Command&) {
    propertySheets().Propcontrol(QStringLiteral("TAREA"), arg("R") + QLatin1Char('|') + arg("N"));
    return {};
}

Outcome documentation(const Command&) {
    const QString owner = arg("A");
    const QString document = core().Documento(owner);
    // Without a document nothing opens, and the command still ends with the normal outcome.
    if (document != QLatin1String("ERROR:NO_DOC")) drawings().Editadocumentacion(document, owner, arg("N"), 2);
    return {};
}

Outcome help(const Command&) {
    commandHost().Muestraayuda(
        QStringLiteral("Ayuda de Varnok vr.") + Modulegral::Versionprograma(QStringLiteral("TEXT"), QString()),
        QString(), QStringLiteral("SEC"));
    return {};
}

Outcome defaultState(const Command& c) {
    if (c.item != QLatin1String("Estado por Defecto")) return {};
    const QString s = arg("R");
    const QString task = QLatin1Char(';') + Right(s, 6);
    const QString current = core().Regpropval(task, QStringLiteral("8"));
    // Works as a toggle: picking ";EST012TSK001" stores that reference in the task, and picking it
    // again stores "SEQ_START".
    const QString value = current != QLatin1String("SEQ_START") && current == s ? QStringLiteral("SEQ_START") : s;
    // The eight leading bars put the value in field 8, the same field that is read above and that
    // Statemenu compares to set the check mark.
    core().Regpropsave(task, QString(8, QLatin1Char('|')) + value + QString(14, QLatin1Char('|')));
    reloadTasks();
    return {};
}

Outcome showBlock(const Command& c) {
    // The item is the tag of the picked block, not its caption; the popup's dispatcher passes it
    // that way.
    modelEditing().Activabloques(QStringLiteral("OPEN"), arg("R"), c.item);
    return {Outcome::Refreshed, QString()};
}

Outcome removeBlock(const Command&) {
    const QString r = arg("R");
    // For ";EST700TSK001" the owner becomes "ESTTSK001" and the block "EST700".
    modelEditing().Activabloques(QStringLiteral("CLOSE"), QStringLiteral("EST") + Mid(r, 8), Mid(r, 2, 6));
    return {Outcome::Refreshed, QString()};
}

Outcome showEvents(const Command&) {
    eventsEditor().showEditor();
    return {};
}

Outcome hideTasks(const Command&) {
    core().Regpropsave(QStringLiteral(":DVC010"), QStringLiteral("||| "));
    return {};
}

Outcome selectTask(const Command& c) {
    // The popup passes the item's index: "2" is padded to "002" and gives "R:;TSK002". It must be
    // in the context before the next call, which reads the task from R.
    Escribecontexto(QStringLiteral("R:;TSK") + Right(QStringLiteral("000") + Trim(c.item), 3));
    Comandoaplicacion(QStringLiteral("Editar la Tarea"), QString(), QString());
    // Comandoaplicacion has already asked the editor to update, so no further refresh is
    // requested.
    return {Outcome::NoRefresh, QString()};
}

}  // namespace

// The captions must match the menu texts exactly, accents included. Names with an underscore are
// not shown to the user; they are the selection words that the popup's dispatcher sends for its
// list submenus.
QList<Row> stateRows() {
    return {
        {"Renombrar el Estado", renameState},
        {"Renombrar el Bloque", renameState},
        {"Nombre de la Tarea", renameTask},
        {"Agregar Estado", addState},
        {"Agregar Origen", addOrigin},
        {"Clonar Estado", cloneState},
        {"Quitar Estado", removeState},
        {"Propiedades Aplicación", applicationProperties},
        {"Propiedades Tarea", taskProperties},
        {"Ver Documentación", documentation},
        {"Ver Ayuda", help},
        {"Propiedades_Estado", defaultState},
        {"Selecciona_Bloques", showBlock},
        {"Quitar Bloque", removeBlock},
        {"Ver Eventos", showEvents},
        {"Ocultar Tareas", hideTasks},
        {"Seleccion_Tarea", selectTask},
    };
}

}  // namespace Moduleedita::commands
