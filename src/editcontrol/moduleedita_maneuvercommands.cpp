// The task-view commands of maneuvers: add, insert, the "else" line of a conditional block, remove, the clipboard,
// moves, locks and the property sheets of the called function and of the named input.
#include "editcontrol/moduleedita.h"
#include "editcontrol/moduleedita_commands.h"
#include "editcontrol/modulegral_menus.h"
#include "platform/basictext.h"
#include "ports/propport.h"
#include "store/classcore.h"

using namespace txt;

namespace Moduleedita::commands {
namespace {

QString reference() { return Leeargumento(QStringLiteral("R")); }

// Runs an operation of the application object and tells whether it changed the application.
template <class Operation>
bool changes(Operation operation) {
    const QString before = core().coreText();
    operation();
    return core().coreText() != before;
}

Outcome add(const Command&) {
    const QString r = reference();
    QString name;
    if (core()
            .Agregaregistro(QStringLiteral(":MNB000") + Mid(r, 2), QStringLiteral("MNB") + Mid(r, 2), name, 0,
                            QString(), 0)
            .isEmpty())
        return Outcome::refused(QStringLiteral("No se pudo agregar la maniobra"));
    return {};
}

// A new maneuver in front of the clicked one, with the template's actions or with the given ones.
Outcome insertBefore(const QString& actions) {
    const QString r = reference();
    QString name;
    if (core()
            .Agregaregistro(QLatin1Char(':') + Mid(r, 2), Modulegral::Crealimitador(r), name, 0, actions, 0,
                            QStringLiteral("INSERT"))
            .isEmpty())
        return Outcome::refused(QStringLiteral("No se pudo insertar la maniobra"));
    return {};
}

Outcome insert(const Command&) { return insertBefore(QString()); }

// The closing line's actions with its operator turned into the "else" operator: the new line keeps the block's link.
Outcome addElse(const Command&) {
    return insertBefore(Replace(core().Regpropval(reference(), QStringLiteral("1")), QStringLiteral("FNC.EVL.}"),
                                QStringLiteral("FNC.EVL.}else{")));
}

Outcome remove(const Command&) {
    const QString r = reference();
    core().Quitamaniobra(r, Modulegral::Crealimitador(r));
    return {};
}

Outcome copy(const Command&) {
    core().Adminedicion(QStringLiteral("MNB.COPIAR"), reference());
    return {};
}

Outcome cut(const Command&) {
    core().Adminedicion(QStringLiteral("MNB.CORTAR"), reference());
    return {};
}

Outcome move(const char* word, const char* refusal) {
    if (!changes([word] { core().Adminedicion(QLatin1String(word), reference()); }))
        return Outcome::refused(QString::fromUtf8(refusal));
    return {};
}

Outcome up(const Command&) { return move("MNB.SUBIR", "La maniobra no puede subir más en su bloque"); }

Outcome down(const Command&) { return move("MNB.BAJAR", "La maniobra no puede bajar más en su bloque"); }

Outcome paste(const Command&) {
    if (core().Adminedicion(QStringLiteral("TIPOCLIP"), QString()) != QLatin1String("MNB"))
        return Outcome::refused(QStringLiteral("No hay una maniobra copiada para pegar"));
    if (!changes([] { core().Adminedicion(QStringLiteral("MNB.PEGAR"), reference()); }))
        return Outcome::refused(QStringLiteral("No se pegó: la maniobra copiada es de otra tarea"));
    return {};
}

Outcome lock(const Command&) {
    core().Regpropsave(reference(), QStringLiteral("||||X"));
    return {};
}

Outcome unlock(const Command&) {
    core().Regpropsave(reference(), QStringLiteral("|||| "));
    return {};
}

Outcome functionSheet(const Command&) {
    propertySheets().Propcontrol(QStringLiteral("FUNCION"), reference());
    return {};
}

Outcome inputSheet(const Command&) {
    propertySheets().Propcontrol(QStringLiteral("ENTRADAS"),
                                 Replace(Leeargumento(QStringLiteral("T")), Chr(3), QStringLiteral("|")));
    return {};
}

}  // namespace

QList<Row> maneuverRows() {
    return {
        {"Agregar Maniobra", add},
        {"Insertar Maniobra", insert},
        {"Agregar Else", addElse},
        {"Quitar Maniobra", remove},
        {"Copiar Maniobra", copy},
        {"Cortar Maniobra", cut},
        {"Subir Maniobra", up},
        {"Bajar Maniobra", down},
        {"Pegar Maniobra", paste},
        {"Bloquear Maniobra", lock},
        {"Desbloquear Maniobra", unlock},
        {"Configurar Función", functionSheet},
        {"Propiedades Entrada", inputSheet},
    };
}

}  // namespace Moduleedita::commands
