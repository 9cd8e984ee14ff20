/*
 * Rewrites one record field of operand codes as C expressions in another, joined by ";"; the kind
 * selects the operator tag, and the number loses its leading zeros, so "005" becomes 5.
 */
#include "compiler/modulecompila_operands.h"

#include <QStringList>

#include "platform/basictext.h"
#include "store/classcore.h"

using namespace txt;

namespace Modulecompila {

void Traduceoperandos(const QString& source, const QString& destination) {
    Classcore& c = core();
    const QString list = c.Regpropval(Left(source, 7), QString::number(ValInt(Mid(source, 9, 2))));
    if (list.isEmpty()) return;
    QStringList items;
    for (const QString& code : Split(list, QStringLiteral(";"))) {
        QString kind = Left(code, 3);
        if (kind == QLatin1String("INP")) kind = QStringLiteral("MED");
        items << QLatin1Char('&') + Mid(c.Ambtag(QStringLiteral("$OPR") + kind), 5) + QLatin1Char('(') +
                     NumText(Val(Mid(code, 4))) + QLatin1Char(')');
    }
    // The bars put the list at its field: "[03]" gives "|||" before it. The bound keeps the count
    // from going negative.
    const int n = qBound(0, ValInt(Mid(destination, 9, 2)), 99);
    c.Regpropsave(Left(destination, 7), QString(n, QLatin1Char('|')) + items.join(QLatin1Char(';')));
}

}  // namespace Modulecompila
