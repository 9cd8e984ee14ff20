// The trace selection records: one TRZ record per traced input, output or monitor.
#include <algorithm>

#include "platform/basictext.h"
#include "store/classcore.h"

using namespace txt;

QString Classcore::Editatrazado(const QString& pstrOpcion, const QString& pstrArgumento) {
    const QString number = Left(pstrArgumento, 3);
    const QString block = QStringLiteral("TRZ");
    if (pstrOpcion == QLatin1String("CLEAR")) {
        // Removed by the record's whole key: a row that names no record removes nothing.
        const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
        const bool numbered = Len(number) == 3 && std::all_of(number.begin(), number.end(), digit);
        if (numbered && Mid(pstrArgumento, 4, 1) == QLatin1String(":"))
            Quitarregistro(QStringLiteral(":TRZ") + number, block, -1, 0);
    } else if (pstrOpcion == QLatin1String("EDIT")) {
        const QString placeholder = QStringLiteral(":TRZ000");
        if (Left(Regpropval(placeholder, QStringLiteral("ALL")), 10) == QLatin1String("||||||||||"))
            Quitarregistro(placeholder, block, -1, 0);
        QString name = Mid(pstrArgumento, 12);
        const QString complement = Mid(pstrArgumento, 5, 6) + QLatin1Char('|') + Mid(pstrArgumento, 5, 3);
        Agregaregistro(placeholder, block, name, -1, complement, 0);
    }
    return QString();
}
