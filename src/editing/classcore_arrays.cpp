// Arrays of variables and the initial values kept for a variable kind.
//
// Only "ADJUST", which every load runs, and "EDIT", which opens the tables sheet for an array, are here so far;
// the other words do nothing until they are added.
#include "store/classcore.h"

#include <QStringList>

#include "platform/basictext.h"
#include "ports/propport.h"

using namespace txt;

QString Classcore::Adminarreglo(const QString& pstrOpcion, const QString& pstrReftitulo, const QString& pstrNombre,
                                float pnumDlgXpos, float pnumDlgYpos, float pnumCorrX) {
    const QString kind = Mid(pstrReftitulo, 2, 3);
    if (pstrOpcion == QLatin1String("ADJUST")) {
        // The kind's initial-value table: two entries per element of the kind's total length.
        int a = 0;
        int b = 0;
        const qint64 length = RoundEven(Val(Leepropgrupo(kind, QStringLiteral("1"), a, b)));
        if (2 * length - 1 <= 0) return QString();
        int refPosition = 0;
        int start = 0;
        const QString table = GetRefName(QStringLiteral("FIND=>") + kind, refPosition, start, -1, QString(), QString());
        if (table.isEmpty()) return QString();
        QStringList entries = Split(Regpropval(table, QStringLiteral("3")), QStringLiteral(";"));
        const int size = static_cast<int>(qMin<qint64>(2 * length, 65534));
        entries = entries.mid(0, size);
        while (entries.size() < size) entries << QString();
        for (QString& e : entries)
            if (e.isEmpty()) e = QStringLiteral("0");
        Regpropsave(table, QStringLiteral("|||") + entries.join(QLatin1Char(';')));
    } else if (pstrOpcion == QLatin1String("EDIT")) {
        // The array's values on the tables sheet: name, key, length, word position and the kind's value table.
        int posicion = 0;
        int start = 0;
        const QString table = GetRefName(QStringLiteral("FIND=>") + kind, posicion, start, -1, QString(), QString());
        propertySheets().Propcontrol(QStringLiteral("TABLAS"),
                                     QStringLiteral("AJS|") + pstrNombre + QLatin1Char('|') + pstrReftitulo +
                                         QLatin1Char('|') + Regpropval(pstrReftitulo, QStringLiteral("1")) +
                                         QLatin1Char('|') + Mid(Regpropval(pstrReftitulo, QStringLiteral("2")), 3) +
                                         QLatin1Char('|') + table);
    }
    return QString();
}
