// The communications sheet: its messages, the two bus tabs, the write-back and the repositioning mirror.
#include "propsheets/sheet_comms.h"

#include "platform/basictext.h"
#include "ports/mainwindowport.h"
#include "propsheets/formprop_logic.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace sheet {

namespace {

const QString kInternal = QStringLiteral(":DVC004");
const QString kExternal = QStringLiteral(":DVC003");
const QString kTrace = QStringLiteral(":DVC014");
const QString kBauds = QStringLiteral("1200;2400;4800;9600;14400;19200;28800;38400;57600;115200");
const QString kFlow = QStringLiteral("Sin Control de Flujo;Respuesta Inmediata;r,w Comando/ v,s Ajuste");
const QString kCheck = QStringLiteral("Ninguna;Xor con 0x55");
// Enough for the highest field loadBus reads, 17.
constexpr int kBusFields = 18;

// The rows of one bus tab.
struct BusRows {
    const char* caption;
    const char* help;
    // An alias, as are flow, baud, check, grid, timeout and repositioning: loadBus adds the row
    // under it and later reads find the row by it, so the two tabs need different ones.
    const char* dedication;
    const char* dedicationLabel;
    const char* dedicationItems;
    const char* flow;
    const char* baud;
    const char* check;
    const char* grid;
    const char* gridTypes;
    const char* timeout;
    const char* timeoutLabel;
    const char* repositioning;
};
const BusRows kInternalRows{"Interno",
                            "Configuración de la Comunicación en el Bus Interno.",
                            "busint",
                            "Dedicación del Bus Interno",
                            "Bus Disponible;Bus de Expansión",
                            "ctrlexp",
                            "baudexp",
                            "sumaexp",
                            "grdexp",
                            "*;#;#;#;#",
                            "toutexp",
                            "Ciclos de Timeout del Bus Interno",
                            "repcmdx"};
const BusRows kExternalRows{"Externo",
                            "Configuración de la Comunicación en el Bus Externo.",
                            "busext",
                            "Dedicación del Bus Externo",
                            "Bus Disponible;Comunicación Modbus",
                            "ctrlbus",
                            "baudbus",
                            "sumabus",
                            "grdbus",
                            "#;#;#;#;#",
                            "toutbus",
                            "Ciclos de Timeout del Bus Externo",
                            "repcmd"};

QString s(const char* text) { return QString::fromUtf8(text); }

}  // namespace

void CommsSheet::Opcionescomunica(const QString& pstrOpcion, const QString& pstrArgumentos) {
    if (pstrOpcion == QLatin1String("CARGA")) load();
    else if (pstrOpcion == QLatin1String("APLICA") || pstrOpcion == QLatin1String("ACEPTA")) apply();
    else if (pstrOpcion == QLatin1String("SINCRO")) mirror(pstrArgumentos);
}

// Asks for the item's index, not its text: the third flow item gives "2". With no selection,
// busFields and expansionFields omit the field.
QString CommsSheet::item(const QString& alias) {
    const int index = ValInt(read(QStringLiteral("CMB"), alias, QStringLiteral("INDEX")));
    return index < 0 ? QString() : QString::number(index);
}

// The registry is searched for a piece such as "=VAL.repcmd;", with the row's two-digit index just
// before the "=". In "07=VAL.repcmd;" the match is at 3, counted from 1, so characters 1 and 2
// give 7. The closing ";" is needed: without it "repcmd" would also match "repcmdx".
int CommsSheet::rowIndex(const QString& kind, const QString& alias) const {
    const QString& registry = m_p.Registrocontroles();
    const int at = InStr(registry, QLatin1Char('=') + kind + QLatin1Char('.') + alias + QLatin1Char(';'));
    if (at < 3) return -1;
    return ValInt(Mid(registry, at - 2, 2));
}

void CommsSheet::load() {
    start(QStringLiteral("Opciones de las Comunicaciones    ( ") + mainWindow().GetAppname() + QStringLiteral(" )"));
    const QStringList internal = recordFields(kInternal, kBusFields);
    const QStringList external = recordFields(kExternal, kBusFields);
    // Both tabs get the repositioning value from field 3 of the external record; in the internal
    // record field 3 is the expansion mode.
    loadBus(true, internal, external.at(3));
    loadBus(false, external, external.at(3));
    loadExpansion(internal);
    loadMap();
}

void CommsSheet::loadBus(bool internal, const QStringList& fields, const QString& repositioning) {
    const BusRows& r = internal ? kInternalRows : kExternalRows;
    const QString cmb = QStringLiteral("CMB");
    add(QStringLiteral("TAB"), QString(), s(r.caption) + QStringLiteral("|150|400"));
    add(QStringLiteral("HLP"), QString(), QStringLiteral("1|") + s(r.help));
    add(QStringLiteral("FRW"), QString(), QStringLiteral("100"));
    // Bit 0 alone picks the item, so a stored 3 shows item 1, within the two choices.
    add(cmb, s(r.dedication),
        s(r.dedicationLabel) + QStringLiteral("|52|100|") + QString::number(ValInt(fields.at(1)) & 1) +
            QLatin1Char('|') + s(r.dedicationItems));
    add(QStringLiteral("FRW"), QString(), QStringLiteral("250"));
    add(cmb, s(r.flow),
        QStringLiteral("Tipo de Control de Flujo|52|100|") + wholeText(fields.at(10)) + QLatin1Char('|') + kFlow);
    // Field 2 holds the rate itself rather than an item number, so it is passed as text after "$="
    // and busFields reads the row without asking for its index.
    add(cmb, s(r.baud),
        QStringLiteral("Tasa de Baudios del Puerto Serial|78|100|$=") + fields.at(2) + QLatin1Char('|') + kBauds);
    add(cmb, s(r.check),
        QStringLiteral("Tipo de verificación|60|100|") + wholeText(fields.at(8)) + QLatin1Char('|') + kCheck);
    add(QStringLiteral("SHP"), QString(), QStringLiteral("200|50"));
    const QChar cr = QLatin1Char('\r');
    // The single data line starts with a blank cell for the heading column, followed by fields 14
    // to 17 with a carriage return before each; busFields counts on this layout.
    add(QStringLiteral("GRD"), s(r.grid),
        QStringLiteral("<2800|5|2|1;26;26;26;26|") + s(r.gridTypes) +
            QStringLiteral("| ;Pos. Comando;Pos. Ajuste;Pos. Monitor;Bytes Monitor| ") + cr + fields.at(14) + cr +
            fields.at(15) + cr + fields.at(16) + cr + fields.at(17));
    add(QStringLiteral("FRW"), QString(), QStringLiteral("-150"));
    add(QStringLiteral("VAL"), s(r.timeout), s(r.timeoutLabel) + QStringLiteral("|80|100|0|32|1|") + fields.at(9));
    add(QStringLiteral("SHP"), QString(), QStringLiteral("300|100"));
    add(QStringLiteral("VAL"), s(r.repositioning),
        QStringLiteral("Ubicación de Reposición de los Comandos|80|100|0|128|1|") + repositioning);
    add(QStringLiteral("SHP"), QString(), QStringLiteral("300|500"));
}

// Collects one tab's values by field number without writing them. It stops at the first refused
// cell and leaves the map half filled, so the caller must drop it on false. The repositioning row
// isn't included; apply handles it.
bool CommsSheet::busFields(bool internal, QMap<int, QString>& fields) {
    const BusRows& r = internal ? kInternalRows : kExternalRows;
    fields.clear();
    const QString dedication = item(s(r.dedication));
    if (!dedication.isEmpty()) fields[1] = dedication;
    fields[2] = wholeText(read(QStringLiteral("CMB"), s(r.baud)));
    const QString check = item(s(r.check));
    if (!check.isEmpty()) fields[8] = check;
    fields[9] = wholeText(read(QStringLiteral("VAL"), s(r.timeout)));
    const QString flow = item(s(r.flow));
    if (!flow.isEmpty()) fields[10] = flow;
    static const char* const kHeaders[] = {"Pos. Comando", "Pos. Ajuste", "Pos. Monitor", "Bytes Monitor"};
    // Only the first grid line counts. Cell 0 is the blank one, so cells 1 to 4 go to fields 14 to
    // 17; value() gives an empty text for a missing cell.
    const QStringList cells =
        read(QStringLiteral("GRD"), s(r.grid)).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char('\r'));
    for (int c = 1; c <= 4; ++c) {
        const QString cell = cells.value(c);
        if (!m_p.checkFieldText(s(r.caption) + QStringLiteral(", ") + s(kHeaders[c - 1]), cell)) return false;
        fields[13 + c] = cell;
    }
    return true;
}

void CommsSheet::apply() {
    // Must run before the fields are collected, as it may change the slave count that
    // expansionFields reads.
    expansionModeRule();
    Writes w;
    if (!busFields(true, w.internal) || !busFields(false, w.external) || !expansionFields(w.expansion) ||
        !mapAddresses(w.map))
        return;
    // One row is enough here, since mirror keeps the internal tab's row equal to it.
    w.repositioning = wholeText(read(QStringLiteral("VAL"), s(kExternalRows.repositioning)));

    writeFields(kInternal, w.internal);
    writeFields(kExternal, {{3, w.repositioning}});
    // The rate is compared as stored before and after the write, so a write that leaves the field
    // as it was counts as no change.
    const QString rateBefore = recordFields(kExternal, 3).at(2);
    writeFields(kExternal, w.external);
    const bool rateChanged = recordFields(kExternal, 3).at(2) != rateBefore;
    // Second write to the internal record: it sets fields 3 to 7, none of which busFields fills,
    // so neither write overrides the other.
    writeFields(kInternal, w.expansion);
    for (auto it = w.map.cbegin(); it != w.map.cend(); ++it)
        writeFields(QStringLiteral(":MDB") + Modulegral::Rellenatres(QString::number(it.key())), {{5, it.value()}});
    // The trace follows the external bus's rate again when that rate changed.
    if (rateChanged) resetTraceRate();
}

// Sets field 1 of the trace record to "SYSTEM" and reads it back, so the message appears only when
// the store took the value. A trace already at "SYSTEM" returns early, without a write or a
// message.
void CommsSheet::resetTraceRate() {
    if (recordFields(kTrace, 2).at(1) == QLatin1String("SYSTEM")) return;
    writeFields(kTrace, {{1, QStringLiteral("SYSTEM")}});
    if (recordFields(kTrace, 2).at(1) != QLatin1String("SYSTEM")) return;
    Modulegral::Muestraestado(QStringLiteral(" Se Ha Realizado la Reposición de la tasa de Baudios del Bus Externo"),
                              0x104000, 0, 0);
}

// Copies the changed repositioning row to its twin. The argument is the changed row's index: with
// the rows at 9 and 20, "20" copies the external value into the internal row, and "12" does
// nothing.
void CommsSheet::mirror(const QString& argument) {
    const int changed = ValInt(argument);
    const QString val = QStringLiteral("VAL");
    const QString first = s(kInternalRows.repositioning);
    const QString second = s(kExternalRows.repositioning);
    const int a = rowIndex(val, first);
    const int b = rowIndex(val, second);
    if (a < 0 || b < 0) return;
    if (changed == a) assign(val, second, wholeText(read(val, first)));
    else if (changed == b) assign(val, first, wholeText(read(val, second)));
}

}  // namespace sheet
