// The value and time entry of conditions and actions: the clicked token's current value becomes the dialog's
// starting value (a value read from the element's displayed words, a time from the condition's tokens); the answer
// is written into the token.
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

// The number a text begins with, written back as text with a decimal comma (the element editors write a point).
QString numberText(const QString& text) {
    return Replace(NumText(Val(text)), QStringLiteral("."), QStringLiteral(","));
}

// The current value of a named constant (field 1 of the record with that name), "0" when there is none.
QString constantValue(const QString& name) {
    int position = 0;
    int start = 0;
    const QString key = core().GetRefName(name, position, start, 0, QString(), QString());
    return numberText(key.isEmpty() ? QString() : core().Regpropval(key, QStringLiteral("1")));
}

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

// What a time dialog on the condition's token k starts from: the time the token holds (its stored text, wherever
// the label was clicked); a plain number, taken as seconds, when the token holds one; else nothing, which the time
// dialog shows as one second. A token beyond the condition abandons the command.
QString timeStart(int k) {
    const QStringList tokens = core().Regpropval(reference(), QStringLiteral("4")).split(QLatin1Char(';'));
    if (k < 0 || k >= tokens.size()) throw Abandoned{};
    const QString& token = tokens.at(k);
    const QString kind = Mid(token, 5, 6);
    return Mid(kind, 1, 3) == QLatin1String("CTI") || kind == QLatin1String("CTE002") ? Mid(token, 12) : QString();
}

// The longest time the time dialog takes for the condition's token k: for the start origin's delay, the longest the
// build takes at the task's frequency (the time in the state stops at its counter's top); no other limit than the
// dialog's own for any other time.
QString longestTime(int k) {
    const QString r = reference();
    if (!r.startsWith(QLatin1String(":ORG000")) || k != 3) return QString();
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

Outcome conditionValue(const Command& c) {
    const QString& w = c.word(c.tokenIndex());
    const int p = InStr(w, QStringLiteral("["));
    QString start;
    int keep = -1;
    if (p > 0 && InStr(Mid(w, p + 1, 5), QStringLiteral("]")) > 0) {
        if (Mid(w, p + 1, 1) == QLatin1String("#")) {
            start = constantValue(Mid(w, p + 2, Len(w) - p - 2));
        } else {
            start = numberText(Mid(w, p + 1));
            keep = 0;
        }
    } else if (Left(w, 1) == QLatin1String("#")) {
        start = constantValue(Mid(w, p + 2, Len(w) - p - 1));
    } else {
        start = numberText(w);
    }
    const Placement at = placement();
    core().Editatransicion(reference(), c.zone + QStringLiteral(";CTE002"), start,
                           QStringLiteral("Editar ") + c.command, QStringLiteral("1|0|65535"), at.x, at.y, 0, keep);
    return {};
}

Outcome actionValue(const Command& c) {
    int k = c.tokenIndex();
    if (k > 1 && Left(c.word(1), 1) == QLatin1String("!")) --k;
    const bool mark = c.variant() == QLatin1String("~");
    const QString& w = c.word(k);
    const int j = mark && Left(w, 2) == QLatin1String(".!") ? k + 1 : k;
    const int p = InStr(c.word(j), QStringLiteral("["));
    const bool bracket = mark || (p > 0 && InStr(Mid(w, p + 1), QStringLiteral("]")) > 0);

    QString format = c.zone + QStringLiteral(";CTE002");
    QString start;
    QString prefix;
    QString limits = QStringLiteral("1|0|65535");
    int keep = 0;
    if (bracket) {
        prefix = Left(w, 7);
        if (Left(w, 6) == QLatin1String("VISMOD") || Left(w, 6) == QLatin1String("VISPOS")) {
            format = Left(c.zone, 6) + QLatin1Char('~') + Mid(c.zone, 8) + QStringLiteral(";CTE004");
            start = numberText(Mid(w, 8));
            limits = QStringLiteral("1|0|7");
        } else {
            format = c.zone + QStringLiteral(";CTE004");
            limits = QStringLiteral("1|0|128");
            if (Mid(w, p + 1, 1) == QLatin1String("#")) {
                start = constantValue(Mid(w, p + 2, Len(w) - p - 2));
                keep = -1;
            } else {
                start = numberText(Mid(w, p + 1));
            }
        }
    } else if (Left(w, 1) == QLatin1String("#")) {
        start = constantValue(Mid(w, p + 2, Len(w) - p - 1));
        prefix = Left(w, 7);
        keep = -1;
    } else if (Left(w, 2) == QLatin1String(".!")) {
        const QString& v = c.word(k + 1);
        start = Left(v, 1) == QLatin1String("#") ? constantValue(Mid(v, 2)) : v;
    } else {
        start = w;
    }
    const Placement at = placement();
    core().Editamaniobra(reference(), format, start, QStringLiteral("Editar ") + c.command, QStringLiteral("ASG"),
                         prefix, limits, at.x, at.y, 0, keep);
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
