// Operations of the application object for the global data editors: the controller event table, the event field
// dialog, and the openers of the constants and tables sheets.
#include <QStringList>

#include "globaldata/eventtable.h"
#include "globaldata/globalrecords.h"
#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "ports/propport.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

QString Classcore::Procesaeventos(const QString& pstrOpcion, const QString& pstrArgumentos) {
    if (pstrOpcion != QLatin1String("ASSEMBLE")) return {};
    const events::Assembly a = events::assemble(pstrArgumentos);
    if (!a.fault.isEmpty()) {
        Modulegral::Reportefallas(QStringLiteral("Classcore: Func:Procesaeventos - ") + a.fault);
        return {};
    }
    return a.table;
}

QString Classcore::Editaevento(const QString& pstrReftitulo, const QString& pstrFormato, const QString& pstrNombre,
                               const QString& pstrMensaje, const QString& pstrModo, const QString& pstrPrefijo,
                               const QString& pstrVarmode, double pnumDlgXpos, double pnumDlgYpos, double mnumCorrX,
                               int pbolConserva) {
    if (pstrReftitulo.isEmpty()) return {};
    QString answer = pstrNombre;
    if (!pstrMensaje.isEmpty()) {
        answer = dialogs().Editavalor(
            QStringLiteral("OK_NO_ESC_WAIT_TIME=20000"), pstrMensaje, QStringLiteral("Aceptar|Cancelar|Borrar"),
            QString(pstrNombre).replace(QLatin1Char(','), QLatin1Char('.')) + QLatin1Char('|') + pstrVarmode,
            pnumDlgXpos, pnumDlgYpos, mnumCorrX);
        if (answer.isEmpty() && pbolConserva == 0) answer = pstrNombre;
        answer.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    if (answer.isEmpty()) return {};
    const int field = ValInt(Mid(pstrFormato, 8, 2));
    const QString value = answer.contains(QLatin1String("<.CLR.>")) ? QStringLiteral("...")
                                                                    : Trim(answer) + pstrPrefijo;
    Regpropsave(pstrReftitulo, QString(field, QLatin1Char('|')) + value);
    return {};
}

void Classcore::Editaconstante(const QString& pstrValor, int pnumIndex, const QString& pstrReftitulo,
                               const QString& pstrMensaje, const QString& pstrPrefijo, const QString& pstrSufijo,
                               double pnumDlgXpos, double pnumDlgYpos, double pnumCorrX) {
    if (pstrMensaje.isEmpty()) return;
    const QString bar = QStringLiteral("|");
    const auto tables = [this](const QString& prefix) {
        return Listavariables(prefix, QStringLiteral("K1")).replace(QStringLiteral(";p="), QStringLiteral(";"));
    };
    if (pstrReftitulo == QLatin1String("KTE")) {
        propertySheets().Propcontrol(QStringLiteral("CONSTANTE"), QString());
    } else if (pstrReftitulo == QLatin1String("ROM")) {
        const int count = Cantidadvariables(QStringLiteral(":ROM"));
        if (count < 1) return;
        const QString key = globaldata::markedRecord(QStringLiteral("FIND=>ROM"));
        propertySheets().Propcontrol(QStringLiteral("TABLAS"),
                                     QStringLiteral("ROM|Tablas_ROM|") + key + bar + QString::number(count) + bar +
                                         Regpropval(key, QStringLiteral("1")) + bar +
                                         Regpropval(key, QStringLiteral("3")) + bar + tables(QStringLiteral(":ROM")) +
                                         QStringLiteral("|||||#"));
    } else if (pstrReftitulo == QLatin1String("RDR")) {
        const int count = Cantidadvariables(QStringLiteral(":RDR"));
        if (count < 1) return;
        const QString key = globaldata::markedRecord(QStringLiteral("FIND=>RDR"));
        const QString rdi = globaldata::markedRecord(QStringLiteral("FIND=>RDI"));
        const QString codes = Regpropval(key, QStringLiteral("3"));
        QStringList names;
        for (const QString& code : codes.split(QLatin1Char(';')))
            names << (code.isEmpty() ? QString() : Regpropval(QLatin1Char(':') + code, QStringLiteral("0")));
        QStringList variables;
        for (const char* kind : {":INP", ":OUT", ":CMD", ":AJS", ":MON", ":ATR"})
            for (const QString& item : Listavariables(QLatin1String(kind), QString()).split(QLatin1Char('|')))
                if (!item.isEmpty()) variables << item;
        propertySheets().Propcontrol(QStringLiteral("TABLAS"),
                                     QStringLiteral("RDR|Redirecciones|") + key + bar + QString::number(count) + bar +
                                         Regpropval(key, QStringLiteral("1")) + bar + names.join(QLatin1Char(';')) +
                                         bar + tables(QStringLiteral(":RDR")) + bar + codes + bar +
                                         Regpropval(rdi, QStringLiteral("3")) + bar + variables.join(QLatin1Char(';')) +
                                         bar + rdi + QStringLiteral("|%"));
    }
}
