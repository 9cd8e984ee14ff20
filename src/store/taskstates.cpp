#include "store/taskstates.h"

#include "platform/basictext.h"
#include "store/classcore.h"

using namespace txt;

namespace taskstates {

QStringList stateTable(Classcore& core, int task) {
    QStringList table;
    if (task < 0) return table;
    const QString suffix = QStringLiteral("TSK") + ZeroFill(task, 3);
    // One item per state record: kind and number, ".", its name ("EST001.Cuenta").
    const QString list = core.Listavariables(QStringLiteral(";EST") + suffix, QString());
    for (const QString& item : Split(list, QStringLiteral("|"))) {
        const QString number = Mid(item, 4, 3);
        if (Left(item, 3) != QLatin1String("EST") || number.size() != 3 || !IsNumeric(number)) continue;
        if (ValInt(number) > 300) continue;
        table.append(QLatin1Char(';') + Left(item, 6) + suffix);
    }
    return table;
}

}  // namespace taskstates
