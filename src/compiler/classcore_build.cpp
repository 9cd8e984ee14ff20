// Reads of the build: the state time base (a state whose longest transition time does not fit the 16-bit tick
// counter counts seconds) and the walk over the records of a block.
#define QT_USE_QSTRINGBUILDER  // texts are joined without temporaries

#include <cmath>

#include "compiler/generator.h"
#include "compiler/modulecompila.h"
#include "compiler/sourcelines.h"
#include "editing/modeltime.h"
#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "store/classcore.h"

using namespace txt;

namespace Modulecompila {

TimeBase timeBase(const QString& block, const QString& pattern, double frequency) {
    const QString head = QLatin1Char(';') + pattern + QLatin1Char('.');
    QStringList times;
    int from = 1;
    for (int n = 0; n < 1000; ++n) {
        const int p = InStr(block, head, from);
        if (p == 0) break;
        const int start = p + Len(head);
        const int end = InStr(block, QStringLiteral(";"), start);
        times << (end > 0 ? Mid(block, start, end - start) : Mid(block, start));
        from = start;
    }
    if (modeltime::countsSeconds(times, frequency)) return {1, true};
    return {frequency, false};
}

}  // namespace Modulecompila

QString Classcore::Calculabasetiempo(const QString& pstrReferencia, const QString& pstrPatron, double& pnumFactor,
                                     int pnumDesde) {
    const double frequency = Val(TaskFrec(ValInt(Right(pstrReferencia, 3))));
    int start = 0;
    int end = 0;
    const QString block = Leebloque(QStringLiteral(" TRN") + pstrReferencia, start, end, pnumDesde);
    const Modulecompila::TimeBase base = Modulecompila::timeBase(block, pstrPatron, frequency);
    pnumFactor = base.factor;
    if (!base.seconds) return QString();
    return Space(6) + Mid(Ambtag(QStringLiteral("$BASTIMSEC")), 5) + QLatin1Char('(') +
           Mid(Ambtag(QStringLiteral("$OPRCLK")), 5) + QStringLiteral("(2));\r\n");
}

void Classcore::visitBlockRecords(QStringView prefix, QStringView block, int from,
                                  const std::function<bool(QStringView, const FieldViews&, int)>& visit) {
    visitRecords(prefix, block, from, 0, [&visit](QStringView key, const RecordFields& f, int lineEnd) {
        return visit(key, f.items, lineEnd);
    });
}

namespace Modulecompila {

QString elementName(const QString& reference) {
    Classcore& c = core();
    if (reference == kTextualFunctions) return QStringLiteral("Funciones Textuales");
    const QString kind = Mid(reference, 2, 3);
    const QString number = NumText(Val(Mid(reference, 5, 3)));
    QString task;
    QString taskName;
    const int tsk = InStr(reference, QStringLiteral("TSK"));
    if (tsk > 0) {
        taskName = c.Regpropval(QLatin1Char(';') + Mid(reference, tsk, 6), QStringLiteral("0"));
        task = QStringLiteral(" de la Tarea ") + taskName;
    }
    QString stateName;
    QString inState;
    const int est = InStr(reference, QStringLiteral("EST"));
    if (est > 0) {
        stateName = c.Regpropval(QLatin1Char(';') + Mid(reference, est, 12), QStringLiteral("0"));
        inState = QStringLiteral(" del Estado ") + stateName;
    }
    if (kind == QLatin1String("TRN")) return QStringLiteral("Transición ") + number + inState + task;
    if (kind == QLatin1String("MNB")) return QStringLiteral("Maniobra ") + number + inState + task;
    if (kind == QLatin1String("EST")) return QStringLiteral("Estado ") + stateName + task;
    if (kind == QLatin1String("ORG")) return QStringLiteral("Origen ") + number + task;
    if (kind == QLatin1String("CNX")) return QStringLiteral("Conexión ") + number + task;
    if (kind == QLatin1String("TSK")) return QStringLiteral("Tarea ") + taskName;
    if (kind == QLatin1String("COD"))
        return QStringLiteral("Función Textual ") + c.Regpropval(Left(reference, 7), QStringLiteral("0"));
    return QString();
}

}  // namespace Modulecompila

void Classcore::Ubicaerrores(const QString& pstrArgumentos) {
    const QStringList items = QString(pstrArgumentos + QChar(3)).split(QChar(3));
    const QString reference = items.value(0);
    const QString where = Modulecompila::elementName(reference);
    dialogs().Presentamensajes(QString(),
                               items.value(1) + QStringLiteral("\r\n\r\n") + (where.isEmpty() ? reference : where),
                               QStringLiteral("Ok"), 0, QString());
}
