// The controller's device identity: its bus number 1 to 64, kept in field 4 of ":DVC003" and shown in the main
// window's identity menu.
#include "store/classcore.h"

#include "platform/basictext.h"
#include "ports/indicatorport.h"
#include "ports/mainwindowport.h"

using namespace txt;

// Reads, range-checks or stores one number according to the option word, keeps it in m_identity
// and hands it to the main window's view; the result is an empty string whatever the option.
QString Classcore::AdminIdentidad(const QString& pstrOpcion, const QString& pstrArgumento) {
    const QString record = QStringLiteral(":DVC003");
    if (pstrOpcion == QLatin1String("INIC")) {
        m_identity = qBound(-32768, ValInt(Regpropval(record, QStringLiteral("4"))), 32767);
        mainWindow().Identview(m_identity, 64);
    } else if (pstrOpcion == QLatin1String("SELEC")) {
        m_identity = ValInt(Regpropval(record, QStringLiteral("4")));
        if (m_identity < 1 || m_identity > 64) m_identity = 2;
        mainWindow().Identview(m_identity, 0);
    } else if (pstrOpcion == QLatin1String("CHOOSE")) {
        // The choice counts from zero, so 0 is stored as 1 and 63 as 64; widening to 64 bits first
        // keeps the addition from overflowing.
        m_identity = static_cast<int>(qBound(qint64(-32768), qint64(ValInt(pstrArgumento)) + 1, qint64(32767)));
        Regpropsave(record, QStringLiteral("||||") + QString::number(m_identity));
        mainWindow().Identview(m_identity, 0);
        indicators().Marcamodificado(QStringLiteral("SAVE"), -1);
        indicators().Marcacompilar(QStringLiteral("SAVE"));
    }
    return QString();
}
