/*
 * Edits the KTE records as rows of one text grid and rewrites them as a block. CARGA has to run
 * first, because it fills m_keys and m_rows, on which the other operations depend. An edit or menu
 * command reads the whole grid as lines of four cells, changes the lines and puts them all back;
 * commands that add, insert or remove a row change m_keys too. The store keeps its old constants
 * until APLICA or ACEPTA.
 */
#include "globaldata/constantssheet.h"

#include <algorithm>

#include "globaldata/globalrecords.h"
#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "ports/indicatorport.h"
#include "propsheets/formprop_logic.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace {

const QString kCR = QStringLiteral("\r");
const QString kLF = QStringLiteral("\n");
const QString kGrid = QStringLiteral("cnst");

// A row is empty when its four cells joined by CR are shorter than four characters.
bool isEmptyRow(const QString& row) { return row.size() < 4; }

// The three extra separators guarantee four cells even for a short row: CR A CR 5 yields an empty
// cell, A, 5 and an empty cell, and anything beyond the fourth is cut off.
QStringList cellsOf(const QString& row) {
    QStringList c = (row + kCR + kCR + kCR).split(kCR);
    return c.mid(0, 4);
}

QString rowOf(const QString& name, const QString& decimal, const QString& hex) {
    return kCR + name + kCR + decimal + kCR + hex;
}

const QString& emptyRow() {
    static const QString r = kCR + kCR + kCR;
    return r;
}

// Drops the colon and encloses the key in dots, so :KTE005 is sought as .KTE005. and cannot match
// inside a longer key.
bool inUse(const QString& key) {
    int index = 0;
    return core().Buscaelemento(QLatin1Char('.') + Mid(key, 2) + QLatin1Char('.'), index, QStringLiteral("APP")) != 0;
}

}  // namespace

void ConstantsSheet::Opcionesconstante(const QString& pstrOpcion, const QString& pstrArgumentos) {
    const QString& o = pstrOpcion;
    if (o == QLatin1String("CARGA")) {
        load();
    } else if (o == QLatin1String("EVENTO")) {
        const QStringList a = pstrArgumentos.split(QLatin1Char('|'));
        if (a.value(0) == QLatin1String("BOTON_OK")) editAccepted(ValInt(a.value(2)));
        else if (a.value(0) == QLatin1String("BOTON_2")) rowMenu(ValInt(a.value(1)), ValInt(a.value(2)));
    } else if (o == QLatin1String("GRIDSEL")) {
        // The third part is the text rowMenu packed: 005;02 gives row 5 from its first three
        // characters.
        const QStringList a = pstrArgumentos.split(QLatin1Char('|'));
        rowCommand(a.value(1), ValInt(Left(a.value(2), 3)));
    } else if (o == QLatin1String("APLICA") || o == QLatin1String("ACEPTA")) {
        writeBack();
    }
}

// ---- Building the sheet ---------------------------------------------------------------------------------------

void ConstantsSheet::load() {
    FormpropLogic& p = m_prop;
    p.Cubrehoja(QStringLiteral("SHOW"));
    p.Iniciahoja(QStringLiteral("Edición de Constantes de la Aplicación"));
    p.Agregacontrol(QStringLiteral("TAB"), QString(), QStringLiteral("Constantes|20|50"));
    p.Agregacontrol(QStringLiteral("HLP"), QString(),
                    QStringLiteral("1|Doble-Click para editar y Click-Derecho para ver Opciones."));
    p.Agregacontrol(QStringLiteral("FRW"), QString(), QStringLiteral("50"));

    m_keys.clear();
    QStringList rows;
    core().visitBlockRecords(QStringLiteral(":KTE"), QStringLiteral("KTE"), 0,
                             [&](QStringView key, const Classcore::FieldViews& fields, int) {
                                 // A value that does not convert leaves the hexadecimal cell blank
                                 // instead of dropping the record, which the write-back would then
                                 // delete.
                                 const QString value = fields.size() > 1 ? fields.at(1).toString() : QString();
                                 m_keys << key.toString();
                                 rows << rowOf(fields.isEmpty() ? QString() : fields.at(0).toString(), value,
                                               globaldata::decimalToHex(value).value_or(QString()));
                                 return true;
                             });
    m_rows = std::max<int>(kRows, static_cast<int>(rows.size()));
    while (rows.size() < m_rows) rows << emptyRow();

    // The row count includes the header, so 128 data rows ask for 129. The rows are appended after
    // arg has run, so a percent sign in a constant's name is not taken for a placeholder.
    p.Agregacontrol(
        QStringLiteral("GRD"), kGrid,
        QStringLiteral("<5200|4|%1|1;51;24;24|#;%;#;H|;Nombre de la constante;%Decimal;%Hexadecimal|").arg(m_rows + 1) +
            rows.join(kLF));
    p.Eventoscontrol(QStringLiteral("GRD"), kGrid, QStringLiteral("Opcionesconstante|EVENTO|BOTON_OK;BOTON_2"));
    p.Agregacontrol(QStringLiteral("MNU"), kGrid,
                    QStringLiteral("Opcionesconstante|GRIDSEL|AGREGAR;INSERTAR;QUITAR|Agregar Constante;Insertar "
                                   "Constante;Quitar Constante|"));
}

// ---- Grid text ------------------------------------------------------------------------------------------------

QStringList ConstantsSheet::gridRows() {
    // The result has exactly m_rows items, padded or cut, and item 0 is data row 1, so callers
    // need to test an index against its size only.
    QStringList rows = m_prop.Leecontrol(QStringLiteral("GRD"), kGrid, QString()).split(kLF);
    while (rows.size() < m_rows) rows << emptyRow();
    return rows.mid(0, m_rows);
}

void ConstantsSheet::setGridRows(const QStringList& rows) {
    m_prop.Asignacontrol(QStringLiteral("GRD"), kGrid, kLF + rows.join(kLF));
}

QString ConstantsSheet::newKey() const {
    return sheet::Nombreunico(m_keys.join(QLatin1Char(';')), QStringLiteral(":KTE"), 3, QString());
}

// Gives the position of the last filled row, not a count: rows 1, 2 and 4 filled give 4, so gaps
// stay inside the range.
int ConstantsSheet::filledRows(const QStringList& rows) const {
    int n = 0;
    for (int i = 0; i < rows.size(); ++i)
        if (!isEmptyRow(rows.at(i))) n = i + 1;
    return n;
}

// ---- Events and the row menu ----------------------------------------------------------------------------------

void ConstantsSheet::editAccepted(int column) {
    QStringList rows = gridRows();
    if (rows.size() < 2) return;
    rows[0] = rowOf(QStringLiteral("Cero"), QStringLiteral("0"), QStringLiteral("0"));
    rows[1] = rowOf(QStringLiteral("Uno"), QStringLiteral("1"), QStringLiteral("1"));
    // Column 2 is the decimal and column 3 the hexadecimal; the edited one rewrites the other in
    // each row from the third down to the first without a name.
    if (column == 2 || column == 3) {
        for (int i = 2; i < rows.size(); ++i) {
            QStringList c = cellsOf(rows.at(i));
            if (c.at(1).isEmpty()) break;
            const std::optional<QString> other = column == 2 ? globaldata::decimalToHex(c.at(2))
                                                             : globaldata::hexToDecimal(c.at(3));
            if (!other) {
                // The grid stays as it was: the number cannot be converted.
                Modulegral::Reportefallas(QStringLiteral("Formprop: Sub:Opcionesconstante - 6 - ") + c.at(column));
                return;
            }
            c[column == 2 ? 3 : 2] = *other;
            rows[i] = c.join(kCR);
        }
    }
    // One write after the loop, so a number that fails in row 9 also discards the conversions made
    // for rows 3 to 8.
    setGridRows(rows);
}

void ConstantsSheet::rowMenu(int row, int column) {
    const QStringList rows = gridRows();
    const int i = row - 1;
    const bool fixedOrEmpty = i < 2 || i >= rows.size() || isEmptyRow(rows.at(i));
    // A full grid has no row to take an inserted constant.
    const bool full = filledRows(rows) >= m_rows;
    // One flag per menu item, in the order add, insert, remove. Row 2 has index 1 and is fixed, so
    // it gets 2 for insert and remove; rowCommand tests its own conditions again.
    QString flags;
    if (fixedOrEmpty) flags = QStringLiteral("0;2;2");
    else if (full) flags = QStringLiteral("0;2;0");
    m_prop.Lanzamenu(kGrid, ZeroFill(row, 3) + QLatin1Char(';') + ZeroFill(column, 2), flags);
}

void ConstantsSheet::rowCommand(const QString& key, int row) {
    QStringList rows = gridRows();
    const int i = row - 1;
    if (i < 0 || i >= rows.size()) return;
    const auto newConstant = [&rows]() {
        return rowOf(sheet::Nombreunico(rows.join(kLF), QStringLiteral("Constante_"), 0, QString()),
                     QStringLiteral("0"), QStringLiteral("0"));
    };
    const int filled = filledRows(rows);
    if (key == QLatin1String("AGREGAR")) {
        int target = -1;
        // The new constant goes to the first empty row, wherever the click was.
        for (int k = 0; k < rows.size() && target < 0; ++k)
            if (isEmptyRow(rows.at(k))) target = k;
        if (target < 0) return;
        rows[target] = newConstant();
        m_keys << newKey();
    } else if (key == QLatin1String("INSERTAR")) {
        // Only among the constants, and only while a row is free for the last one.
        if (i < 2 || i >= filled || filled >= m_rows) return;
        const QString inserted = newConstant();
        rows.insert(i, inserted);
        // The last row is known to be empty here, since filled is below m_rows, so dropping it
        // restores the row count without losing a constant.
        rows.removeLast();
        const QString k = newKey();
        // Names typed straight into the grid have no key before the write-back, so the key list
        // can end above the clicked row.
        if (i < m_keys.size()) m_keys.insert(i, k);
        else m_keys << k;
    } else if (key == QLatin1String("QUITAR")) {
        if (i < 2 || i >= m_keys.size() || inUse(m_keys.at(i))) return;
        rows.removeAt(i);
        rows << emptyRow();
        m_keys.removeAt(i);
    } else {
        return;
    }
    setGridRows(rows);
}

// ---- Write-back ------------------------------------------------------------------------------------------------

void ConstantsSheet::writeBack() {
    const QStringList rows = gridRows();
    const int filled = filledRows(rows);
    // Worked on as a copy, so a return on a bad row leaves m_keys as it was.
    QStringList keys = m_keys;
    QStringList lines;
    for (int i = 0; i < filled; ++i) {
        // newKey would look at m_keys and miss the keys handed out in this loop.
        if (i >= keys.size())
            keys << sheet::Nombreunico(keys.join(QLatin1Char(';')), QStringLiteral(":KTE"), 3, QString());
        const QString& key = keys.at(i);
        if (isEmptyRow(rows.at(i))) {
            // An emptied row among the constants is left out, unless a task uses its constant.
            if (inUse(key)) {
                dialogs().Presentamensajes(
                    QStringLiteral("TIME=5000"),
                    QStringLiteral("La fila %1 está vacía y su constante está en uso: no se guardan los cambios")
                        .arg(i + 1),
                    QStringLiteral("Ok"));
                return;
            }
            continue;
        }
        const QStringList c = cellsOf(rows.at(i));
        const QString label = QStringLiteral("Constante ") + QString::number(i + 1);
        // Nothing has been written yet, so a rejected name or value keeps the whole stored block.
        if (!m_prop.checkFieldText(label, c.at(1)) || !m_prop.checkFieldText(label, c.at(2))) return;
        // Only the decimal is stored; load works out the hexadecimal from it.
        lines << globaldata::constantRecord(key, c.at(1), c.at(2));
    }
    m_keys = keys;
    if (lines.isEmpty()) return;
    globaldata::writeConstants(lines);
    indicators().Marcamodificado(QStringLiteral("SAVE"), 0);
    indicators().Marcacompilar(QStringLiteral("SAVE"));
}
