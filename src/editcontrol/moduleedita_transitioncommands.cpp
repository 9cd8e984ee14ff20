// The task-view commands of transitions, origins and their conditions.
#include "editcontrol/modelseam.h"
#include "editcontrol/moduleedita.h"
#include "editcontrol/moduleedita_commands.h"
#include "editcontrol/modulegral_menus.h"
#include "platform/basictext.h"
#include "store/classcore.h"

using namespace txt;

namespace Moduleedita::commands {
namespace {

// Carries out the popup commands on transitions, origins and their conditions. The handlers take
// the record key from the argument "R" through reference(), so that argument must name the clicked
// record before a command runs, and they pass it to the core or the model seam. An empty Outcome
// means the command was carried out; a refused one carries the message. The table at the end ties
// captions to handlers.
QString reference() { return Leeargumento(QStringLiteral("R")); }

Outcome dragTarget(const Command& c) {
    modelSeam().setConnectionStatus(QStringLiteral("CONEST"));
    // The first six letters of the caption tell the two commands sharing this handler apart:
    // "Agrega" for a new transition, "Cambia" for a new destination.
    modelSeam().Inicioconexion(reference(), QStringLiteral("Lleve El Mouse al Estado de Destino ... o Pulse Escape"),
                               Left(c.command, 6), QString());
    return {};
}

Outcome lock(const Command&) {
    // The mark goes after the sixth bar, the same place where unlock writes a blank.
    core().Regpropsave(reference(), QStringLiteral("||||||X"));
    return {};
}

Outcome unlock(const Command&) {
    core().Regpropsave(reference(), QStringLiteral("|||||| "));
    return {};
}

Outcome removeTransition(const Command&) {
    const QString r = reference();
    core().Quitarregistro(r, Modulegral::Crealimitador(r), 0, 0);
    return {};
}

Outcome clearCondition(const Command&) {
    // Four bars put the default token list in field 4, the one the value dialogs read.
    core().Regpropsave(reference(), QStringLiteral("||||(;OPR.NCN001.Condición;CND.LOG.?;ARG.ONN000.ON;); __"));
    return {};
}

Outcome copyCondition(const Command&) {
    core().Adminedicion(QStringLiteral("TRN.COPIAR"), reference());
    return {};
}

Outcome pasteCondition(const Command&) {
    if (core().Adminedicion(QStringLiteral("TIPOCLIP"), QString()) != QLatin1String("TRN"))
        return Outcome::refused(QStringLiteral("No hay una condición copiada para pegar"));
    // Taken before the paste, because an unchanged text is the only sign here that nothing was
    // pasted.
    const QString before = core().coreText();
    core().Adminedicion(QStringLiteral("TRN.PEGAR"), reference());
    if (core().coreText() == before)
        return Outcome::refused(
            QStringLiteral("No se pegó: la condición copiada es de otra tarea o igual a la actual"));
    return {};
}

// Both sides share this; only the side code differs, and an unchanged core text means the group
// could not be removed.
Outcome removeGroup(const Command& c, const char* side) {
    const QString before = core().coreText();
    core().Editatransicion(reference(), c.zone, QLatin1String(side), QString(), QString(), 0, 0, 0, 0);
    if (core().coreText() == before)
        return Outcome::refused(QStringLiteral("La condición necesita al menos dos grupos para quitar uno"));
    return {};
}

Outcome removeLeft(const Command& c) { return removeGroup(c, "CLSIZQ"); }

Outcome removeRight(const Command& c) { return removeGroup(c, "CLSDER"); }

}  // namespace

QList<Row> transitionRows() {
    return {
        {"Agregar Transición", dragTarget},
        {"Cambiar Destino", dragTarget},
        {"Bloquear Condición", lock},
        {"Desbloquear Condición", unlock},
        {"Quitar Transición", removeTransition},
        {"Borrar Condición", clearCondition},
        {"Copiar Condición", copyCondition},
        {"Pegar Condición", pasteCondition},
        {"Quitar a la Izquierda", removeLeft},
        {"Quitar a la Derecha", removeRight},
    };
}

}  // namespace Moduleedita::commands
