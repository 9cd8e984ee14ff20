// The statement of one maneuver, by the family of its operator token. Plain assignments are made here; the other
// families answer a build error that names what is not yet compiled.
#define QT_USE_QSTRINGBUILDER  // texts are joined without temporaries

#include "compiler/generator.h"
#include "platform/basictext.h"

using namespace txt;

namespace Modulecompila {

namespace {

QString code(const QString& token) { return QLatin1Char(':') + Mid(token, 5, 6); }

bool unassigned(const QString& token) {
    const QString kind = Mid(token, 5, 3);
    return kind == QLatin1String("NOV") || kind == QLatin1String("NOQ");
}

Statement fault(const QString& message) { return {QString(), message}; }

Statement notYet(const char* what) { return fault(msg::kNotYet + QString::fromUtf8(what)); }

// The fault of a token whose operand has no C text.
QString operandFault(const QString& token) {
    return unassigned(token) ? msg::kUnassigned : msg::kUntranslatable + Mid(token, 5);
}

// "FNC.ASG.=" without an operation: the target written with the read of the source.
Statement plainAssignment(const ManeuverContext& m) {
    const QStringList& f = m.tokens;
    const QString& target = f.at(1);
    const QString& source = f.at(3);
    const Translation read = translate(
        {code(source), QStringLiteral("RDV"), Mid(source, 12), m.suffix, QString(), QStringLiteral("0"), QString()});
    if (!read.found || read.text.isEmpty()) return fault(operandFault(source));
    if (!read.fault.isEmpty()) return fault(read.fault);
    const Translation write =
        translate({code(target), QStringLiteral("WRT"), read.text, m.suffix, QString(), QString(), Mid(target, 12)});
    if (!write.found || write.text.isEmpty()) return fault(operandFault(target));
    if (!write.fault.isEmpty()) return fault(write.fault);
    return {write.text, std::nullopt};
}

}  // namespace

Statement compileManeuver(ManeuverContext& m) {
    QStringList& f = m.tokens;
    if (f.size() < 5) return fault(msg::kIncomplete);

    // A multiplication, division or remainder stored as an operation is a call of a library routine.
    const QString operation = Mid(f.at(4), 5);
    if (operation == QLatin1String("OPC003.*") || operation == QLatin1String("OPC004./") ||
        operation == QLatin1String("OPC005.%"))
        return notYet("Multiplicación, División o Residuo");

    const QString family = Mid(f.at(2), 5, 3);
    if (family == QLatin1String("MSG")) return notYet("Mensaje en Pantalla");
    if (family == QLatin1String("VIS")) return notYet("Visualización");
    if (family == QLatin1String("EVL")) return notYet("Bloque Condicional o Ciclo");
    if (family != QLatin1String("ASG")) return notYet("Asignación Lógica");

    const QString op = Mid(f.at(2), 9);
    if (op.startsWith(QLatin1String("=("))) return notYet("Asignación Condicional");
    if (op.startsWith(QLatin1String("=!"))) return notYet("Llamada a Función de Librería");
    if (op != QLatin1String("=")) return notYet("Asignación Compuesta");
    const bool noOperation = Mid(f.at(4), 12) == QLatin1String("__") || Mid(f.at(4), 5, 3) != QLatin1String("OPC");
    if (!noOperation) return notYet("Asignación con Operación");
    return plainAssignment(m);
}

}  // namespace Modulecompila
