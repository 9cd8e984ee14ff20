#include "store/taskstates.h"

#include "platform/basictext.h"
#include "store/classcore.h"

using namespace txt;

namespace taskstates {

QStringList numberedStates(const QStringList& codesInBlockOrder) {
    QStringList numbered;
    for (const QString& code : codesInBlockOrder) {
        const QString number = Mid(code, 4, 3);
        if (Left(code, 3) != QLatin1String("EST") || number.size() != 3 || !IsNumeric(number)) continue;
        if (ValInt(number) <= 300) numbered.append(Left(code, 6));
    }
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
