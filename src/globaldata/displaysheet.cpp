/*
 * Shows the MSG records in a 32-row grid, passes one format at a time to the LCD control and back,
 * and rewrites the block from the rows. CARGA has to come first: it fills m_rowKeys, which runs
 * parallel to the grid rows, m_allKeys, against which new keys are checked, and m_hidden. A click
 * loads a row into the control, and assign puts the edited text back by its bracketed number. Rows
 * and keys must move together, because the write-back pairs them by index; the block itself
 * changes only on ACEPTA or APLICA.
 */
#include "globaldata/displaysheet.h"

#include "globaldata/lcdformat.h"
#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "ports/indicatorport.h"
#include "propsheets/formprop_logic.h"
#include "store/classcore.h"

using namespace txt;

namespace {

const QString kCR = QStringLiteral("\r");
const QString kLF = QStringLiteral("\n");
const QString kGrid = QStringLiteral("fmts");
// One asterisk and 31 spaces make the 32 characters that isFreeRow and event cut out with Mid
// before comparing.
const QString kFreeText = QLatin1Char('*') + QString(31, QLatin1Char(' '));

// The digits a key shows in its numbered form: its characters 6 and 7 (":MSG007" gives "07").
QString shownDigits(const QString& key) { return Mid(key, 6, 2); }

// The separator in front leaves the first cell empty. In CR[07] HOLA the text starts at character
// 7, or at 6 once the CR is removed, which is why both offsets appear below.
QString gridRow(const QString& key, const QString& format) {
    return kCR + QLatin1Char('[') + shownDigits(key) + QStringLiteral("] ") + format;
}

}  // namespace

void DisplaySheet::Opcionesdisplay(const QString& pstrOpcion, const QString& pstrArgumentos) {
    const QString& o = pstrOpcion;
    if (o == QLatin1String("CARGA")) load(pstrArgumentos);
    else if (o == QLatin1String("EVENTO")) event(pstrArgumentos);
    else if (o == QLatin1String("GRIDSEL")) gridSelection(pstrArgumentos);
    else if (o == QLatin1String("BOTONES")) assign();
    else if (o == QLatin1String("ACEPTA") || o == QLatin1String("APLICA")) writeBack();
}

// ---- Building the sheet -------------------------------------------------------------------------------------------

void DisplaySheet::load(const QString& argument) {
    FormpropLogic& p = m_prop;
    p.Cubrehoja(QStringLiteral("SHOW"));
    m_argument = argument;
    p.Iniciahoja(QStringLiteral("Edición de Mensajes para Hmi-Lcd"));
    p.Agregacontrol(QStringLiteral("TAB"), QString(), QStringLiteral("Formatos|100|100"));
    p.Agregacontrol(QStringLiteral("HLP"), QString(),
                    QStringLiteral("2|Para configurar los mensajes pulse Click-Derecho sobre las casillas, o Click "
                                   "sobre los botones laterales"));
    p.Agregacontrol(QStringLiteral("FRW"), QString(), QStringLiteral("50"));

    QStringList keys;
    QStringList texts;
    QStringList lines;
    core().visitBlockRecords(QStringLiteral(":MSG"), QStringLiteral("MSG"), 0,
                             [&](QStringView key, const Classcore::FieldViews& fields, int) {
                                 keys << key.toString();
                                 texts << (fields.isEmpty() ? QString() : fields.at(0).toString());
                                 QStringList all;
                                 for (const QStringView f : fields) all << f.toString();
                                 // The whole record is put together again, all fields included,
                                 // because a record beyond row 32 goes back to the block from this
                                 // line.
                                 lines << QLatin1Char('<') + key.toString() + QLatin1Char('>') +
                                              all.join(QLatin1Char('|'));
                                 return true;
                             });
    m_allKeys = keys;
    m_rowKeys = keys.mid(0, kRows);
    while (m_rowKeys.size() < kRows) m_rowKeys << QString();
    m_hidden = lines.mid(kRows);
    // The control opens on the first format, which therefore counts as loaded from row 0; without
    // formats, -1 means no row.
    m_loadedRow = keys.isEmpty() ? -1 : 0;
    m_newFormat = keys.isEmpty();

    // An empty row is two carriage returns: an empty line would end the grid's filling there and size the grid
    // to the listed formats alone, hiding every format added later.
    QStringList rows;
    for (int k = 0; k < kRows; ++k) rows << (k < keys.size() ? gridRow(keys.at(k), texts.at(k)) : kCR + kCR);

    // The control shows the first format under that format's own number, so that "Asignar" finds its row.
    const int first = keys.isEmpty() ? 0 : ValInt(shownDigits(keys.at(0)));
    // A first key of :MSG007 passes 7. The text is appended after arg, so a percent sign in it
    // stays as it is.
    p.Agregacontrol(QStringLiteral("LCD"), QStringLiteral("lcd1"),
                    QStringLiteral("xxx|1200|32|2|%1|").arg(first) + texts.value(0));
    p.Agregacontrol(QStringLiteral("SHP"), QString(), QStringLiteral("-20|200"));
    // The 33 is kRows plus the header row, and has to change with kRows.
    p.Agregacontrol(QStringLiteral("GRD"), kGrid,
                    QStringLiteral("<3200|3|33|1;100;10|*;*;*| ;Formatos de visualización  ( Click_Derecho para ver "
                                   "opciones );|") +
                        rows.join(kLF));
    p.Agregacontrol(QStringLiteral("FRW"), QString(), QStringLiteral("160"));
    p.Agregacontrol(QStringLiteral("BUT"), QStringLiteral("btasg"),
                    QStringLiteral("Asignar|XXXX|1|21|Opcionesdisplay|BOTONES"));
    p.Eventoscontrol(QStringLiteral("GRD"), kGrid, QStringLiteral("Opcionesdisplay|EVENTO|BOTON_1;BOTON_2"));
    p.Agregacontrol(QStringLiteral("MNU"), QStringLiteral("dsp1"),
                    QStringLiteral("Opcionesdisplay|GRIDSEL|AGREGAR;DUPLICAR;QUITAR|Agregar formato;Duplicar "
                                   "formato;Quitar formato|"));

    if (!m_hidden.isEmpty())
        dialogs().Presentamensajes(
            QStringLiteral("TIME=5000"),
            QStringLiteral("La aplicación tiene %1 mensajes: solo se muestran los primeros %2; los demás se "
                           "conservan sin cambios.")
                .arg(keys.size())
                .arg(kRows),
            QStringLiteral("Ok"));
}

// ---- Grid rows ------------------------------------------------------------------------------------------------

QStringList DisplaySheet::gridRows() {
    QStringList rows = m_prop.Leecontrol(QStringLiteral("GRD"), kGrid, QString()).split(kLF);
    while (rows.size() < kRows) rows << QString();
    return rows.mid(0, kRows);
}

void DisplaySheet::setGridRows(const QStringList& rows) {
    m_prop.Asignacontrol(QStringLiteral("GRD"), kGrid, kLF + rows.join(kLF));
}

bool DisplaySheet::inUse(const QString& key) const {
    int index = 0;
    return core().Buscaelemento(QLatin1Char('.') + Mid(key, 2) + QLatin1Char('.'), index, QStringLiteral("APP")) != 0;
}

bool DisplaySheet::isFreeRow(const QString& row, const QString& key) const {
    // Fewer than four characters covers the two separators of an empty row. A format of 32 spaces
    // is not free, since the marker begins with an asterisk, so a blank format just added keeps
    // its row.
    const bool freeText = row.size() < 4 || Mid(QString(row).remove(kCR), 6, 32) == kFreeText;
    if (!freeText) return false;
    // A row that still holds a message record is free only when no action uses that message.
    return key.isEmpty() || !inUse(key);
}

QString DisplaySheet::newKey() const {
    // Hidden records count too, so a new format cannot take the key of a message beyond the grid.
    return sheet::Nombreunico(m_allKeys.join(QLatin1Char(';')), QStringLiteral(":MSG"), 3, QString());
}

// ---- Events and the row menu --------------------------------------------------------------------------------------

void DisplaySheet::event(const QString& argument) {
    const QStringList a = argument.split(QLatin1Char('|'));
    // Rows arrive counted from 1; the header, row 0, becomes -1 and is refused.
    const int row = ValInt(a.value(1)) - 1;
    if (row < 0 || row >= kRows) return;
    const QString word = a.value(0);
    if (word == QLatin1String("BOTON_1")) {
        const QString text = gridRows().at(row);
        const QString plain = QString(text).remove(kCR);
        if (plain.size() > 4 && Mid(plain, 6, 32) != kFreeText) {
            // Remembered because the number shown may not be unique: :MSG007 and :MSG107 both show
            // 07, and assign must return to the row clicked.
            m_loadedRow = row;
            m_newFormat = false;
            m_prop.Asignacontrol(QStringLiteral("LCD"), QStringLiteral("lcd1"), plain);
        }
    } else if (word == QLatin1String("BOTON_2")) {
        QString flags;
        // The flags follow the menu order add, duplicate, remove: row 0 cannot be removed, and a
        // row without a key has nothing to duplicate or remove.
        if (row == 0) flags = QStringLiteral("0;0;2");
        else if (m_rowKeys.at(row).isEmpty()) flags = QStringLiteral("0;2;2");
        m_prop.Lanzamenu(QStringLiteral("dsp1"),
                         ZeroFill(row + 1, 3) + QLatin1Char(';') + ZeroFill(ValInt(a.value(2)), 2), flags);
    }
}

void DisplaySheet::gridSelection(const QString& argument) {
    const QStringList a = argument.split(QLatin1Char('|'));
    const QString key = a.value(1);
    const int row = ValInt(Left(a.value(2), 3)) - 1;
    QStringList rows = gridRows();

    if (key == QLatin1String("AGREGAR") || key == QLatin1String("DUPLICAR")) {
        // Adding ignores the clicked row; only a duplicate needs one with a record.
        if (key == QLatin1String("DUPLICAR") && (row < 0 || row >= kRows || m_rowKeys.at(row).isEmpty())) return;
        int target = -1;
        for (int k = 0; k < kRows && target < 0; ++k)
            if (isFreeRow(rows.at(k), m_rowKeys.at(k))) target = k;
        if (target < 0) return;
        const QString k = newKey();
        if (k.isEmpty()) return;
        // A free row that held a record unused by any action gives that record up.
        if (!m_rowKeys.at(target).isEmpty()) m_allKeys.removeAll(m_rowKeys.at(target));
        m_allKeys << k;
        m_rowKeys[target] = k;
        const QString head = kCR + QLatin1Char('[') + shownDigits(k) + QStringLiteral("] ");
        // A new format is all blanks. For a duplicate, Mid from 7 skips the CR and the five
        // characters of the old number, such as [07] and its space.
        if (key == QLatin1String("AGREGAR")) rows[target] = head + QString(lcd::kCells, QLatin1Char(' ')) + kCR;
        else rows[target] = head + Mid(rows.at(row), 7);
        setGridRows(rows);
    } else if (key == QLatin1String("QUITAR")) {
        if (row < 1 || row >= kRows || m_rowKeys.at(row).isEmpty()) return;
        const QString removed = m_rowKeys.at(row);
        if (inUse(removed)) return;
        // The row and its key go out at the same index and an empty pair comes in at the end, so
        // both lists stay 32 long and aligned.
        rows.removeAt(row);
        rows << kCR + kCR;
        m_rowKeys.removeAt(row);
        m_rowKeys << QString();
        m_allKeys.removeAll(removed);
        // If row 5 was loaded and row 3 goes, the format is now in row 4; if the loaded row itself
        // goes, assign has to search by number.
        if (m_loadedRow == row) m_loadedRow = -1;
        else if (m_loadedRow > row) --m_loadedRow;
        setGridRows(rows);
    }
}

// ---- "Asignar" and the write-back -------------------------------------------------------------------------------

void DisplaySheet::assign() {
    const QString value = m_prop.Leecontrol(QStringLiteral("LCD"), QStringLiteral("lcd1"), QString());
    if (value.size() < 5) return;
    const QString head = Left(value, 5);
    QStringList rows = gridRows();
    // The row the format was loaded from, while it still shows that number; else the first row showing it.
    int target = -1;
    if (m_loadedRow >= 0 && m_loadedRow < kRows && Mid(rows.at(m_loadedRow), 2, 5) == head) target = m_loadedRow;
    for (int k = 0; k < kRows && target < 0; ++k)
        if (!m_rowKeys.at(k).isEmpty() && Mid(rows.at(k), 2, 5) == head) target = k;
    if (target >= 0) {
        // The text goes in with its number, while the key in m_rowKeys stays, so the record keeps
        // its identity.
        rows[target] = kCR + value;
    } else if (!keepNewFormat(value, rows)) {
        dialogs().Presentamensajes(QStringLiteral("TIME=5000"),
                                   QStringLiteral("El formato ") + Left(value, 4) +
                                       QStringLiteral(" no está en la lista: agregue un formato con Click-Derecho "
                                                      "sobre la lista, cárguelo con Click, edítelo y pulse Asignar"),
                                   QStringLiteral("Ok"));
        return;
    }
    setGridRows(rows);
}

// The control's format, while it is the first one of an application without formats, becomes a format of the list
// under the control's number, in the first free row.
bool DisplaySheet::keepNewFormat(const QString& value, QStringList& rows) {
    if (!m_newFormat) return false;
    // A control showing [00] gives :MSG000; the 0 before the digits is fixed because the control
    // shows two digits only.
    const QString key = QStringLiteral(":MSG0") + Mid(value, 2, 2);
    if (m_allKeys.contains(key)) return false;
    int target = -1;
    for (int k = 0; k < kRows && target < 0; ++k)
        if (isFreeRow(rows.at(k), m_rowKeys.at(k))) target = k;
    // Up to here nothing has changed; the caller's rows and the key lists are altered together
    // below, and the caller still has to send the rows to the grid.
    if (target < 0) return false;
    if (!m_rowKeys.at(target).isEmpty()) m_allKeys.removeAll(m_rowKeys.at(target));
    m_allKeys << key;
    m_rowKeys[target] = key;
    rows[target] = kCR + value;
    m_loadedRow = target;
    m_newFormat = false;
    return true;
}

void DisplaySheet::writeBack() {
    QStringList rows = gridRows();
    // A first format typed into the control and not assigned yet is kept all the same.
    const QString typed = m_newFormat ? m_prop.Leecontrol(QStringLiteral("LCD"), QStringLiteral("lcd1"), QString())
                                      : QString();
    // Characters 1 to 5 are the number, so only a format with some text beyond them counts as
    // typed.
    if (!Trim(Mid(typed, 6)).isEmpty() && keepNewFormat(typed, rows)) setGridRows(rows);
    QStringList lines;
    for (int k = 0; k < kRows; ++k) {
        const QString& key = m_rowKeys.at(k);
        // A row without a key has no record, so whatever text it shows is not written.
        if (key.isEmpty()) continue;
        const QString format = Mid(QString(rows.at(k)).remove(kCR), 6);
        // A rejected text returns before the block is replaced, so the stored messages stay whole.
        if (!m_prop.checkFieldText(QStringLiteral("Formato [") + shownDigits(key) + QLatin1Char(']'), format)) return;
        // The key :MSG007 gives 7 in the third field, after the text and plantilla_.
        lines << QLatin1Char('<') + key + QLatin1Char('>') + format + QStringLiteral("|plantilla_|") +
                     NumText(Val(Mid(key, 5))) + QStringLiteral("|||||");
    }
    // They come last, as they did when read, and have to be here because the replacement covers
    // the whole block.
    lines << m_hidden;
    if (lines.isEmpty()) return;
    core().Reemplazabloque(lines.join(QStringLiteral("\r\n")), QStringLiteral("MSG"), QStringLiteral("/MSG"));
    indicators().Marcamodificado(QStringLiteral("SAVE"), 0);
    indicators().Marcacompilar(QStringLiteral("SAVE"));
}
