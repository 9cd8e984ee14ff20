// The value and time entry of conditions and actions: the dialog starts from the value or the time the clicked token
// holds (read from the stored token, wherever its label was clicked); the answer is written into the token. The
// dialog accepted as it showed, or answering the value the token holds, changes nothing.
#include "editcontrol/moduleedita.h"
#include "editcontrol/moduleedita_commands.h"
#include "editing/modeltime.h"
#include "platform/basictext.h"
#include "platform/dialogvalues.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace Moduleedita::commands {
namespace {

// The word of each condition token's group argument: entries of two digits, entry e at position 3e + 1.
const QString kWordIndex = QStringLiteral(
    "03:03:03:03:03:03:03:09:09:09:09:09:09:15:15:15:15:15:15:21:21:21:21:21:21:27:27:27:27:27:27:33:33:33:33:33:33:"
    "39:39:39:39:39:39:45:45:45:45:45:45");

QString reference() { return Leeargumento(QStringLiteral("R")); }

struct Placement {
    double x;
    double y;
};
// The dialogs stand at the dialog position, 750 twips higher.
Placement placement() {
    const DialogPosition& d = dialogPosition();
    return {d.x, d.y - 750.0};
}

// Token k of the clicked element's stored token list (field 4 of a condition, field 1 of a maneuver). A token beyond
// the list abandons the command.
QString storedToken(const char* field, int k) {
    const QStringList tokens = core().Regpropval(reference(), QLatin1String(field)).split(QLatin1Char(';'));
    if (k < 0 || k >= tokens.size()) throw Abandoned{};
    return tokens.at(k);
}

// What a value dialog starts from: the number the element holds (a typed number, a named constant's value, the number
// the program gives a logic value); nothing when it holds none (a pin, a variable, an edge): the dialog then starts
// at 0, as every element without a number, and accepted so writes nothing.
QString valueStart(const QString& token, bool index) {
    const std::optional<double> held = core().heldNumber(token, index);
    return held ? dlgval::plainText(*held) : QString();
}

// What a time dialog on the condition's token k starts from: the time the token holds (its stored text, wherever
// the label was clicked); a plain number, taken as seconds, when the token holds one; else nothing, which the time
// dialog shows as one second.
QString timeStart(int k) {
    const QString token = storedToken("4", k);
    const QString kind = Mid(token, 5, 6);
    return Mid(kind, 1, 3) == QLatin1String("CTI") || kind == QLatin1String("CTE002") ? Mid(token, 12) : QString();
}

// The longest time the time dialog takes for the condition's token k: for the start origin's delay and for every time
// of another origin, the longest the time in the state counts in ticks of the task's frequency (it stops at its
// counter's top, and an origin's time is never counted in seconds); no other limit than the dialog's own for a
// transition's time (its state counts seconds when its times need more ticks) or for another group of the start
// origin (the build reads only the first).
QString longestTime(int k) {
    const QString r = reference();
    if (!r.startsWith(QLatin1String(":ORG")) || (r.startsWith(QLatin1String(":ORG000")) && k != 3)) return QString();
    return dlgval::hundredthsText(modeltime::longestHundredths(Val(core().TaskFrec(ValInt(Right(r, 3))))));
}

Outcome editTime(int k, const QString& format, const QString& prompt) {
    const Placement at = placement();
    core().Editatransicion(reference(), QStringLiteral("TIM:") + format + QStringLiteral(";CTI001"), timeStart(k),
                           prompt, longestTime(k), at.x, at.y, 0, -1);
    return {};
}

Outcome stateTime(const Command& c) {
    const int k = ValInt(Mid(kWordIndex, 3 * c.tokenIndex() + 1, 2));
    return editTime(k, QStringLiteral("ARGTRN_") + Modulegral::Rellenados(QString::number(k)),
                    QStringLiteral("Digite el Tiempo del Estado"));
}

Outcome argumentTime(const Command& c) {
    return editTime(c.tokenIndex(), c.zone, QStringLiteral("Digite el Tiempo Deseado"));
}

// "Valor Condición" on an argument, "Valor Indicador" on the index of an operand or an argument ("~").
Outcome conditionValue(const Command& c) {
    const QString token = storedToken("4", c.tokenIndex());
    const Placement at = placement();
    core().Editatransicion(reference(), c.zone + QStringLiteral(";CTE002"),
                           valueStart(token, c.variant() == QLatin1String("~")), QStringLiteral("Editar ") + c.command,
                           QStringLiteral("1|0|65535"), at.x, at.y, 0, -1);
    return {};
}

// The value commands of an action's token: the number between its brackets (an index, clicked inside them or named
// by the command; a display item's mode or place), or the token itself.
Outcome actionValue(const Command& c) {
    const QString token = storedToken("1", c.tokenIndex());
    const QString text = Mid(token, 12);
    const bool display = text.startsWith(QLatin1String("VISMOD")) || text.startsWith(QLatin1String("VISPOS"));
    const bool index = display || c.variant() == QLatin1String("~") ||
                       c.command == QStringLiteral("Valor del Indice ...");
    const QString format = index ? Left(c.zone, 6) + QLatin1Char('~') + Mid(c.zone, 8) + QStringLiteral(";CTE004")
                                 : c.zone + QStringLiteral(";CTE002");
    const QString limits = display ? QStringLiteral("1|0|7")
                           : index ? QStringLiteral("1|0|128")
                                   : QStringLiteral("1|0|65535");
    const Placement at = placement();
    core().Editamaniobra(reference(), format, valueStart(token, index), QStringLiteral("Editar ") + c.command,
                         QStringLiteral("ASG"), index ? Left(text, 7) : QString(), limits, at.x, at.y, 0, -1);
    return {};
}

}  // namespace

QList<Row> valueRows() {
    return {
        {"Tiempo Estado ...", stateTime},           {"Valor Tiempo ...", argumentTime},
        {"Valor Condición", conditionValue},        {"Valor Indicador", conditionValue},
        {"Valor de Salida ...", actionValue},       {"Valor de Extensión ...", actionValue},
        {"Valor del Complemento ...", actionValue}, {"Valor Primera Opción ...", actionValue},
        {"Valor Segunda Opción ...", actionValue},  {"Valor del Indice ...", actionValue},
    };
}

}  // namespace Moduleedita::commands
