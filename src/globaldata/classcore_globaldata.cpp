// Operations of the application object for the global data editors: the controller event table and the event field
// dialog.
#include <QStringList>

#include "globaldata/eventtable.h"
#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

// Only "ASSEMBLE" does anything; a fault in the assembly is reported and gives the same empty
// result as an unknown option.
QString Classcore::Procesaeventos(const QString& pstrOpcion, const QString& pstrArgumentos) {
    if (pstrOpcion != QLatin1String("ASSEMBLE")) return {};
    const events::Assembly a = events::assemble(pstrArgumentos);
    if (!a.fault.isEmpty()) {
        Modulegral::Reportefallas(QStringLiteral("Classcore: Func:Procesaeventos - ") + a.fault);
        return {};
    }
    return a.table;
}

// The outcome goes into the record: the returned text is empty on every path. An empty pstrMensaje
// skips the dialog and saves pstrNombre directly.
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
        // With pbolConserva 0 an empty answer falls back to pstrNombre, which is then saved;
        // otherwise it stays empty and the check below ends without writing.
        if (answer.isEmpty() && pbolConserva == 0) answer = pstrNombre;
        answer.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    if (answer.isEmpty()) return {};
    // Characters 8 and 9 of the format hold the field number.
    const int field = ValInt(Mid(pstrFormato, 8, 2));
    // The clear mark anywhere in the answer stores "..." alone; other answers are trimmed and get
    // pstrPrefijo appended behind them.
    const QString value = answer.contains(QLatin1String("<.CLR.>")) ? QStringLiteral("...")
                                                                    : Trim(answer) + pstrPrefijo;
    // The number of "|" in front places the value: field 3 is sent as "|||" and the value.
    Regpropsave(pstrReftitulo, QString(field, QLatin1Char('|')) + value);
    return {};
}
