// The communications sheet's tabs "Expansión" and "Modbus": the controller's part on the expansion bus with its
// slave table, and the external addresses of the Modbus map's entries.
#include <algorithm>
#include <optional>

#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "propsheets/formprop_logic.h"
#include "propsheets/sheet_comms.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace sheet {

namespace {

constexpr int kSlaves = 8;
constexpr int kSlaveColumns = 5;
constexpr int kMapEntries = 11;
// Stored for an entry without an external address, hence the highest usable address is 65534.
constexpr int kNoAddress = 65535;
constexpr int kMaxBlanks = 100;  // blanks after an entry's name at most
const QChar kCR = QLatin1Char('\r');
const QChar kLF = QLatin1Char('\n');
const QChar kQuote = QLatin1Char('"');
const char* const kSlaveHeaders[kSlaveColumns] = {"Identidad", "Pos. Escritura", "Long. Escritura", "Pos. Lectura",
                                                  "Long. Lectura"};

QString entryKey(int k) { return QStringLiteral(":MDB") + Modulegral::Rellenatres(QString::number(k)); }

// The whole number a text holds entirely, when it holds one.
std::optional<qint64> wholeNumber(const QString& text) {
    if (!IsNumeric(text)) return std::nullopt;
    const double v = Val(text);
    // A fraction is lost in the cast and fails the comparison: 12.5 becomes 12 and is refused,
    // 12.0 passes as 12.
    if (v != static_cast<double>(static_cast<qint64>(v))) return std::nullopt;
    return static_cast<qint64>(v);
}

}  // namespace

QString modbusAddressShown(const QString& stored) {
    const std::optional<qint64> v = wholeNumber(stored);
    if (!v || *v < 0 || *v >= kNoAddress) return {};
    return QString::number(*v);
}

// Shows fields 3 to 7 of the internal bus record, so the list must hold at least eight entries;
// load passes it padded to 18.
void CommsSheet::loadExpansion(const QStringList& fields) {
    add(QStringLiteral("TAB"), QString(), QStringLiteral("Expansión|350|400"));
    add(QStringLiteral("CMB"), QStringLiteral("tipo"),
        QStringLiteral("Forma de Transmisión|60|100|") + fields.at(4) +
            QStringLiteral("|Datos Enteros;Datos Booleanos"));
    add(QStringLiteral("CMB"), QStringLiteral("modo"),
        QStringLiteral("Modo de Operación|60|100|") + fields.at(3) + QStringLiteral("|Ninguno;Esclavo;Maestro"));
    add(QStringLiteral("VAL"), QStringLiteral("qdev"),
        QStringLiteral("Cantidad de Esclavos|80|100|0|8|1|") + fields.at(5));
    add(QStringLiteral("CMB"), QStringLiteral("chks"),
        QStringLiteral("Tipo de verificación|60|100|") + fields.at(6) + QStringLiteral("|Ninguna;Xor con 0x55"));
    add(QStringLiteral("SHP"), QString(), QStringLiteral("250|200"));
    add(QStringLiteral("HLP"), QString(),
        QStringLiteral("2.1|En la siguiente tabla se configuran los parámetros de operación del autómata  (valores en "
                       "bytes)"));
    // Field 7 keeps the table as one comma list, row by row, 40 values in all. The 48 added commas
    // make every index exist even when the field is short or empty.
    const QStringList table = (fields.at(7) + QString(48, QLatin1Char(','))).split(QLatin1Char(','));
    QString data;
    for (int r = 1; r <= kSlaves; ++r) {
        if (r > 1) data += kLF;
        // A carriage return before each cell leaves cell 0 of the row empty for the heading
        // column, so column c sits at index c. Row 2, column 1 takes list value 5 * 1 + 1 - 1 = 5.
        for (int c = 1; c <= kSlaveColumns; ++c) data += kCR + NumText(Val(table.at(kSlaveColumns * (r - 1) + c - 1)));
    }
    add(QStringLiteral("GRD"), QStringLiteral("xpgrd"),
        QStringLiteral("<2800|6|9|1;15;22;23;22;22|#;#;#;#;#;#| ;Identidad;Pos. Escritura;Long. Escritura;"
                       "Pos. Lectura;Long. Lectura|") +
            data);
}

void CommsSheet::loadMap() {
    add(QStringLiteral("TAB"), QString(), QStringLiteral("Modbus|100|380"));
    const QStringList map = recordFields(QStringLiteral(":MDB000"), 7);
    QString description = QStringLiteral("Campo ") + kQuote + QStringLiteral("Nombre") + kQuote +
                          QStringLiteral(" = Lee/Escribe; Dirección (Dir. Externa)    Campo ") + kQuote +
                          QStringLiteral("Puertos") + kQuote + QStringLiteral(" = ") + map.at(1) +
                          QStringLiteral("; ") + hexByte(map.at(2)) + QStringLiteral("00 (") + map.at(6) +
                          QStringLiteral(")   Entra, Sale, Medición    ");
    // Takes off the four blanks that end the text.
    description.chop(4);
    add(QStringLiteral("HLP"), QString(), QStringLiteral("2|") + description);
    for (int k = 1; k <= kMapEntries; ++k) {
        const QStringList f = recordFields(entryKey(k), 13);
        // The stored number of blanks is limited before Space uses it: -3 gives 0 and 250 gives
        // 100.
        const int blanks = std::clamp(ValInt(f.at(11)), 0, kMaxBlanks);
        const QString label = QStringLiteral("Campo ") + kQuote + f.at(12) + kQuote + Space(blanks) +
                              QStringLiteral("= ") + hexByte(f.at(1)) + f.at(7) + QStringLiteral("; ") +
                              hexByte(f.at(2)) + QStringLiteral("00  (") + f.at(6) + QLatin1Char(')');
        // Aliases run from "txt1" to "txt11"; mapAddresses reads the rows by the same names.
        add(QStringLiteral("TXT"), QStringLiteral("txt") + QString::number(k),
            label + QStringLiteral("|83|100|ED|") + modbusAddressShown(f.at(5)));
    }
}

// Adjusts the slave count in the sheet's own row, where expansionFields then reads it. Item 2 is
// "Maestro"; with it a count of 0 becomes 1 and 3 stays. Another item, or none selected, sets 0.
void CommsSheet::expansionModeRule() {
    const QString mode = item(QStringLiteral("modo"));
    const QString count = read(QStringLiteral("VAL"), QStringLiteral("qdev"));
    // A slave, or a controller off the expansion bus, has no slaves; a master at least one.
    if (mode == QLatin1String("2")) {
        if (Val(count) < 1) assign(QStringLiteral("VAL"), QStringLiteral("qdev"), QStringLiteral("1"));
    } else {
        assign(QStringLiteral("VAL"), QStringLiteral("qdev"), QStringLiteral("0"));
    }
}

// Collects fields 3 to 7 for the internal record, the reverse of loadExpansion. On false the map
// is still empty, since the cells are checked before a field is set.
bool CommsSheet::expansionFields(QMap<int, QString>& fields) {
    fields.clear();
    const QStringList rows = read(QStringLiteral("GRD"), QStringLiteral("xpgrd")).split(kLF);
    QStringList table;
    for (int r = 0; r < kSlaves; ++r) {
        // value() gives empty text for missing rows and cells, so the finished table has 40
        // entries whatever the grid returns and each value keeps its position.
        const QStringList cells = rows.value(r).split(kCR);
        for (int c = 1; c <= kSlaveColumns; ++c) {
            const QString cell = cells.value(c);
            const QString label = QStringLiteral("Esclavo %1, ").arg(r + 1) + QString::fromUtf8(kSlaveHeaders[c - 1]);
            // The comma is passed as well because it separates the values in field 7: one inside a
            // cell would shift the cells after it.
            if (!m_p.checkFieldText(label, cell, QStringLiteral(","))) return false;
            table << cell;
        }
    }
    for (const auto& [field, alias] : {std::pair{3, "modo"}, std::pair{4, "tipo"}, std::pair{6, "chks"}}) {
        const QString chosen = item(QLatin1String(alias));
        if (!chosen.isEmpty()) fields[field] = chosen;
    }
    fields[5] = wholeText(read(QStringLiteral("VAL"), QStringLiteral("qdev")));
    fields[7] = table.join(QLatin1Char(','));
    return true;
}

// Gathers the addresses by entry number, stopping with a message at the first bad one; apply then
// writes nothing.
bool CommsSheet::mapAddresses(QMap<int, QString>& addresses) {
    addresses.clear();
    for (int k = 1; k <= kMapEntries; ++k) {
        const QString text = read(QStringLiteral("TXT"), QStringLiteral("txt") + QString::number(k)).trimmed();
        if (text.isEmpty()) {
            // A blank is written as 65535 because an empty field would keep the old address in the
            // merge.
            addresses[k] = QString::number(kNoAddress);
            continue;
        }
        const std::optional<qint64> v = wholeNumber(text);
        // A typed 65535 is refused, as it would be read back as no address; 0 and 65534 pass.
        if (!v || *v < 0 || *v >= kNoAddress) {
            dialogs().Presentamensajes(QStringLiteral("TIME=5000"),
                                       QStringLiteral("Campo ") + kQuote + recordFields(entryKey(k), 13).at(12) +
                                           kQuote +
                                           QStringLiteral(": la Dirección Externa Debe Ser un Número Entero de 0 a "
                                                          "65534, o Quedar en Blanco"),
                                       QStringLiteral("Ok"));
            return false;
        }
        // Written from the number, not the typed text, so "0100" is stored as "100".
        addresses[k] = QString::number(*v);
    }
    return true;
}

}  // namespace sheet
