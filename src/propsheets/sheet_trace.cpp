/*
 * Builds the trace settings sheet from one "|"-separated record and writes that record back from
 * the controls. The option word picks loading, applying or accepting, and other words do nothing.
 * Loading must come first, because it keeps the record as opened and accepting compares the stored
 * one with it. One table of counts drives both directions, so the rows and the record fields keep
 * the same order.
 */
#include "propsheets/sheet_trace.h"

#include "ports/dialogport.h"
#include "propsheets/formprop_logic.h"
#include "store/classcore.h"

namespace sheet {

namespace {

const QString kRecord = QStringLiteral(":DVC014");

struct Count {
    const char* alias;
    const char* label;
    int maximum;
};
// Fields 3 to 8, in order, with the bounds of their rows.
const Count kCounts[] = {
    {"Tze", "Cantidad de Entradas a Trazar", 16},   {"Tzs", "Cantidad de Salidas a Trazar", 16},
    {"Tzc", "Cantidad de Comandos a Trazar", 256},  {"Tza", "Cantidad de Ajustes a Trazar", 512},
    {"Tzm", "Cantidad de Monitores a Trazar", 512}, {"Tzn", "Cantidad de No Volátil a Trazar", 32},
};

}  // namespace

void TraceSheet::Opcionestrazado(const QString& pstrOpcion, const QString& pstrArgumentos) {
    if (pstrOpcion == QLatin1String("CARGA")) load();
    else if (pstrOpcion == QLatin1String("APLICA")) apply(false);
    else if (pstrOpcion == QLatin1String("ACEPTA")) apply(true);
}

void TraceSheet::load() {
    start(QStringLiteral("Opciones del Trazado de variables"));
    add(QStringLiteral("TAB"), QString(), QStringLiteral("Trazados|300|500"));
    add(QStringLiteral("FRW"), QString(), QStringLiteral("100"));
    m_loaded = core().Regpropval(kRecord, QStringLiteral("ALL"));
    // The eight added bars make even an empty record split into nine fields, so at(8) stays in
    // range. Field 0 is the empty text before the leading bar that apply() writes.
    const QStringList fields = (m_loaded + QStringLiteral("||||||||")).split(QLatin1Char('|'));
    add(QStringLiteral("CMB"), QStringLiteral("Tzb"),
        QStringLiteral("Tasa de Baudios de Trazado|70|100|$=") + fields.at(1) +
            QStringLiteral("|SYSTEM;1200;2400;4800;9600;14400;19200;28800;38400;57600;115200"));
    add(QStringLiteral("VAL"), QStringLiteral("Tzt"),
        QStringLiteral("Tiempo Entre Lecturas  ( mSeg )|70|100|10|5000|1|") + fields.at(2));
    for (int i = 0; i < 6; ++i) {
        // A "SHP" row frames the rows above it: the first one here closes the rate and period, the
        // later ones each pair of counts.
        if (i % 2 == 0) add(QStringLiteral("SHP"), QString(), QStringLiteral("100|100"));
        const Count& c = kCounts[i];
        add(QStringLiteral("VAL"), QLatin1String(c.alias),
            QString::fromUtf8(c.label) + QStringLiteral("|70|100|0|%1|1|").arg(c.maximum) + fields.at(3 + i));
    }
    add(QStringLiteral("SHP"), QString(), QStringLiteral("100|100"));
}

void TraceSheet::apply(bool accept) {
    const QString rate = read(QStringLiteral("CMB"), QStringLiteral("Tzb"));
    // The rate box takes typed text, so a refused rate leaves here before anything is stored.
    if (!m_p.checkFieldText(QStringLiteral("Tasa de Baudios de Trazado"), rate)) return;
    QStringList values{rate, read(QStringLiteral("VAL"), QStringLiteral("Tzt"))};
    for (const Count& c : kCounts) values << read(QStringLiteral("VAL"), QLatin1String(c.alias));
    core().Regpropsave(kRecord, QStringLiteral("|") + values.join(QLatin1Char('|')));
    core().Actualizatrazados();
    // m_loaded stays as the sheet was opened, so a change saved by an earlier "APLICA" still
    // brings the warning on "ACEPTA".
    if (accept && core().Regpropval(kRecord, QStringLiteral("ALL")) != m_loaded)
        dialogs().Presentamensajes(QStringLiteral("TIME=3000"),
                                   QStringLiteral("Se Debe Programar el Autómata Antes de Trazar Variables"),
                                   QStringLiteral("Ok"), 0, QStringLiteral("CPL"));
}

}  // namespace sheet
