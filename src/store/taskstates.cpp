/*
 * Turns a task's state records into the ordered list whose positions serve as state numbers.
 * stateTable asks the core for the task's records, cuts each to its code, passes the codes through
 * numberedStates and rebuilds full references. Order is never changed here, so the numbering rests
 * on the order the core lists them in.
 */
#include "store/taskstates.h"

#include "platform/basictext.h"
#include "store/classcore.h"

using namespace txt;

namespace taskstates {

namespace {

// Three digits after the first three characters, as the usual code has them.
bool threeDigits(const QString& code) {
    if (code.size() < 6) return false;
    for (int i = 3; i < 6; ++i)
        if (code.at(i) < u'0' || code.at(i) > u'9') return false;
    return true;
}

bool startsWithEst(const QString& code) {
    return code.size() >= 3 && code.at(0) == u'E' && code.at(1) == u'S' && code.at(2) == u'T';
}

}  // namespace

bool isStateCode(const QString& code) { return code.size() == 6 && startsWithEst(code) && threeDigits(code); }

int codeNumber(const QString& code) {
    // "EST601" gives 6 * 100 + 0 * 10 + 1 = 601.
    if (threeDigits(code))
        return (code.at(3).unicode() - u'0') * 100 + (code.at(4).unicode() - u'0') * 10 + (code.at(5).unicode() - u'0');
    return ValInt(Mid(code, 4, 3));
}

bool isNumbered(const QString& code) {
    if (!startsWithEst(code)) return false;
    if (!threeDigits(code)) {
        // "EST12" leaves only "12" here and is refused.
        const QString number = Mid(code, 4, 3);
        if (number.size() != 3 || !IsNumeric(number)) return false;
    }
    return codeNumber(code) <= 300;
}

QStringList numberedStates(const QStringList& codesInBlockOrder) {
    QStringList numbered;
    // EST001, EST601, EST003 yield EST001, EST003: EST003 gets number 2.
    for (const QString& code : codesInBlockOrder)
        if (isNumbered(code)) numbered.append(Left(code, 6));
    return numbered;
}

QStringList stateTable(Classcore& core, int task) {
    if (task < 0) return {};
    const QString suffix = QStringLiteral("TSK") + ZeroFill(task, 3);
    // One item per state record: its code, ".", its name ("EST001.Cuenta").
    QStringList codes;
    for (const QString& item :
         Split(core.Listavariables(QStringLiteral(";EST") + suffix, QString()), QStringLiteral("|")))
        codes.append(Left(item, 6));
    QStringList table;
    for (const QString& code : numberedStates(codes)) table.append(QLatin1Char(';') + code + suffix);
    return table;
}

}  // namespace taskstates
