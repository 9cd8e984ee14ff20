// The transition-condition compiler: the condition tokens of a transition or origin become the "if" that opens
// its test, one parenthesised comparison per group joined by C logical operators.
#define QT_USE_QSTRINGBUILDER  // texts are joined without temporaries

#include "compiler/generator.h"
#include "compiler/maneuver.h"
#include "compiler/modulecompila.h"
#include "editing/tokenlist.h"
#include "platform/basictext.h"

using namespace txt;

namespace Modulecompila {

using maneuver::unassigned;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString code(const QString& token) { return QLatin1Char(':') + Mid(token, 5, 6); }

// The fault of an operand that has no C text.
QString untranslatable(const QString& token) { return msg::kUntranslatable + Mid(token, 5); }

}  // namespace

ConditionResult compileCondition(const QStringList& tokens, const QString& suffix, QString& afterPass, double factor,
                                 const QString& taskId) {
    ConditionResult result;
    const int n = static_cast<int>(tokens.size());
    if (n <= 7) return result;
    const auto fail = [&](const QString& message) {
        result.line.clear();
        result.fault = message;
        return result;
    };

    QString condition;
    int groups = 0;
    bool chosen = false;  // some group has an operand of its own
    for (int i = 3; i < n; i += 6) {
        // A group is its operand, operator, argument, ")" and the link (or end) after it.
        if (i + 4 >= n) return fail(msg::kIncomplete);
        ++groups;
        const QString& opr = tokens.at(i);
        QString op = tokens.at(i + 1);
        const QString& arg = tokens.at(i + 2);
        const QString& link = tokens.at(i + 4);

        if (!opr.startsWith(QLatin1String("OPR.NCN"))) {
            chosen = true;
            const QString family = Mid(op, 5, 3);
            if (family == QLatin1String("LOG")) {
                const Translation value = translate({code(opr), QStringLiteral("RDD"), Mid(opr, 12), suffix, QString(),
                                                     QStringLiteral("0"), QString()});
                if (!value.found) return fail(unassigned(opr) ? msg::kUnassigned : untranslatable(opr));
                if (!value.fault.isEmpty()) return fail(value.fault);
                const Translation test = translate(
                    {code(arg), QStringLiteral("LOG"), value.text, suffix, QString(), QStringLiteral("0"), QString()});
                if (test.detectorOver) return fail(msg::kDetectors);
                const QString group = QStringLiteral(" (") + test.text + QLatin1Char(')');
                if (!test.found || Len(Trim(group)) <= 4) return fail(untranslatable(arg));
                condition += group;
            } else if (family == QLatin1String("CMP")) {
                QString operation = Mid(op, 9);
                if (operation == QLatin1String("an")) {
                    op = Left(op, 8) + QLatin1Char('&') + Mid(op, 11);
                    operation = QStringLiteral("&");
                }
                if (Mid(operation, 2, 1) == QLatin1String("x")) {
                    // Compare and clear: compared without the "x"; the operand's clear request is set up once. Only a
                    // command can be cleared: the index of any other operand would name a command it is not.
                    operation = Left(operation, 1);
                    if (operation.endsWith(QLatin1Char('='))) operation += QLatin1Char('=');
                    const QString entry = Mid(opr, 5, 6) + suffix;
                    if (!state().compareAndClear.contains(entry)) {
                        const Translation index = translate(
                            {code(opr), QStringLiteral("RDX"), QString(), suffix, QString(), QString(), QString()});
                        state().compareAndClear.insert(entry);
                        if (!index.text.isEmpty() && index.kind == QLatin1String("CMD"))
                            afterPass += QStringLiteral("  ") + fragment(QStringLiteral("$FNCWRT")) + QLatin1Char('(') +
                                         fragment(QStringLiteral("$OPRCMF")) + index.text + QStringLiteral(", 1);") +
                                         kCrLf;
                    }
                }
                // Time constants are converted at the state's own time base.
                const QString variant = Mid(arg, 5, 3) == QLatin1String("CTI") ? NumText(factor) : QString();
                const Translation a = translate(
                    {code(arg), QStringLiteral("RDV"), Mid(arg, 12), suffix, variant, QStringLiteral("0"), QString()});
                if (!a.found || a.text.isEmpty()) return fail(unassigned(arg) ? msg::kUnassigned : untranslatable(arg));
                const Translation o = translate(
                    {code(opr), QStringLiteral("RDV"), taskId, suffix, QString(), QStringLiteral("0"), Mid(opr, 12)});
                if (!o.found || o.text.isEmpty()) return fail(unassigned(opr) ? msg::kUnassigned : untranslatable(opr));
                if (!a.fault.isEmpty()) return fail(a.fault);
                if (!o.fault.isEmpty()) return fail(o.fault);
                condition += QStringLiteral(" (") + o.text + QLatin1Char(' ') + operation + QLatin1Char(' ') + a.text +
                             QLatin1Char(')');
            } else {
                // An operator of no family the condition language reads: left out, the jump would not wait for it.
                return fail(untranslatable(op));
            }
        }

        if (!link.startsWith(QLatin1String("LNK"))) break;
        const QString next = i + 6 < n ? tokens.at(i + 6) : QString();
        if (!condition.isEmpty() && !next.startsWith(QLatin1String("OPR.NCN"))) {
            // Every spelling of a link that the condition language reads becomes its C operator.
            const editing::ConditionLink kind = editing::conditionLink(link);
            if (kind == editing::ConditionLink::None) return fail(untranslatable(link));
            condition += kind == editing::ConditionLink::And ? QStringLiteral(" &&") : QStringLiteral(" ||");
        }
    }

    // A condition whose operand was never chosen would make the jump unconditional.
    if (!chosen) return fail(msg::kUnassigned);
    const QString trimmed = Trim(condition);
    if (Len(trimmed) <= 4) return result;
    // Several groups get parentheses around them all; one group brings its own.
    if (groups > 1) result.line = QStringLiteral("      if(") + trimmed + QStringLiteral(")\r\n  ");
    else result.line = QStringLiteral("      if") + trimmed + QStringLiteral("\r\n  ");
    return result;
}

QString Compilacondicion(const QStringList& tokens, const QString& suffix, QString& afterPass, double factor,
                         const QString& taskId) {
    const ConditionResult r = compileCondition(tokens, suffix, afterPass, factor, taskId);
    if (r.fault) return QStringLiteral("ERROR_") + *r.fault;
    return r.line;
}

}  // namespace Modulecompila
