/*
 * Shows value tables, redirection tables or one array as a grid with a text box, lets the user
 * edit them and writes the result to the store. Opcionestablas is the entry: it takes a command
 * word from the sheet's controls and hands the remaining text to one method. CARGA has to come
 * first, since load fills the m_desc, m_columns and m_keys that the other methods work from. The
 * cell values live in the grid control, so methods take a copy with gridRows, change it and return
 * it with setGridRows. Edited values reach the store only through writeBack.
 */
#include "globaldata/tablessheet.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "globaldata/clipboardtext.h"
#include "globaldata/globalrecords.h"
#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "ports/indicatorport.h"
#include "propsheets/formprop_logic.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace {

// Grid text has LF between rows and CR between the cells of a row. Column 0 is the position, so
// table 1 is cell 1.
const QString kCR = QStringLiteral("\r");
const QString kLF = QStringLiteral("\n");
const QString kGrid = QStringLiteral("grtb");
const QString kDefaultHelp = QStringLiteral("Doble-Click para editar y Click-Derecho para ver Opciones.");

// value() gives empty text for a column the row lacks, so a short row reads like one with blank
// cells.
QString cellOf(const QString& row, int column) { return row.split(kCR).value(column); }

// Pads a short row first: the row "1" with column 2 and text "7" becomes "1", blank, "7". The
// column must not be negative.
QString withCell(const QString& row, int column, const QString& text) {
    QStringList cells = row.split(kCR);
    while (cells.size() <= column) cells << QString();
    cells[column] = text;
    return cells.join(kCR);
}

}  // namespace

void TablesSheet::Opcionestablas(const QString& pstrOpcion, const QString& pstrArgumentos) {
    const QString& o = pstrOpcion;
    if (o == QLatin1String("CARGA")) load(pstrArgumentos);
    else if (o == QLatin1String("EVENTO")) event(pstrArgumentos);
    else if (o == QLatin1String("BOTONES")) {
        // Redirection cells hold variable names chosen from the picker, and textToColumn would
        // turn them to upper case.
        if (m_kind != QLatin1String("RDR")) textToColumn(currentColumn());
    } else if (o == QLatin1String("GRD2TXT")) showColumn(ValInt(pstrArgumentos));
    else if (o == QLatin1String("TXT2GRD")) textToColumn(ValInt(pstrArgumentos));
    else if (o == QLatin1String("DECHEX")) convert(pstrArgumentos);
    else if (o == QLatin1String("EDITABS")) tableCommand(pstrArgumentos);
    else if (o == QLatin1String("EDITREDR")) pickVariable(pstrArgumentos);
    else if (o == QLatin1String("APLICA") || o == QLatin1String("ACEPTA")) writeBack();
}

// ---- State helpers --------------------------------------------------------------------------------------------

int TablesSheet::currentColumn() const { return ValInt(Left(m_columns, 2)); }

// Replaces only the two leading digits: "01;01;02" with column 2 becomes "02;01;02". The list of
// table columns after them must stay as it is.
void TablesSheet::setCurrentColumn(int column) { m_columns = ZeroFill(column, 2) + Mid(m_columns, 3); }

QString TablesSheet::tableColumns() const { return Mid(m_columns, 4); }

// An empty control text has to give no rows, because split would return one blank row.
QStringList TablesSheet::gridRows() {
    const QString text = m_prop.Leecontrol(QStringLiteral("GRD"), kGrid, QString());
    return text.isEmpty() ? QStringList() : text.split(kLF);
}

void TablesSheet::setGridRows(const QStringList& rows) {
    m_prop.Asignacontrol(QStringLiteral("GRD"), kGrid, kLF + rows.join(kLF));
}

// Reads m_desc, so the fields must be up to date before the call. No field may contain "|".
// GridText is kept with an LF before its first row, which is dropped here.
QString TablesSheet::gridDescription() const {
    const QString& text = m_desc.at(GridText);
    return QStringLiteral("<4600|") + m_desc.at(ColumnCount) + QLatin1Char('|') + m_desc.at(RowCount) +
           QLatin1Char('|') + m_desc.at(Widths) + QLatin1Char('|') + m_desc.at(Types) + QLatin1Char('|') +
           m_desc.at(Headers) + QLatin1Char('|') + (text.startsWith(kLF) ? text.mid(1) : text);
}

// ---- Building the sheet -------------------------------------------------------------------------------------------

void TablesSheet::load(const QString& argument) {
    FormpropLogic& p = m_prop;
    p.Cubrehoja(QStringLiteral("SHOW"));
    p.Iniciahoja(QStringLiteral("Edición de Tablas de Valores y Variables"));
    // State is cleared before the kind is checked, so an unknown kind leaves blank fields and no
    // keys instead of those of the previous sheet.
    m_desc = QStringList(FieldCount, QString());
    m_columns.clear();
    m_keys.clear();
    m_shownHex = false;

    // The fifteen extra bars make a.at(0) to a.at(15) valid even when trailing arguments are left
    // out; those read as empty text.
    const QStringList a = (argument + QString(15, QLatin1Char('|'))).split(QLatin1Char('|'));
    m_kind = a.at(0);
    QStringList d = QStringList(FieldCount, QString());
    d[Kind] = m_kind;
    d[Caption] = a.at(1);
    d[HexState] = QStringLiteral("0");
    QString rowMenu;
    QString grid;

    if (m_kind == QLatin1String("AJS")) {
        // The length also drives the row loop below, which takes one word for each position.
        const int length = std::clamp(ValInt(a.at(3)), 0, globaldata::kMaxTableEntries);
        const int position = std::max(0, ValInt(a.at(4)));
        const QString listKey = Left(a.at(5), 7);
        const QStringList bytes = Split(core().Regpropval(listKey, QStringLiteral("3")), QStringLiteral(";"));
        const QList<qint64> words = globaldata::arrayWords(bytes, position, length);
        for (int i = 1; i <= length; ++i) grid += kLF + QString::number(i) + kCR + QString::number(words.at(i - 1));
        m_keys << a.at(2);
        m_columns = QStringLiteral("01;01");
        rowMenu = QStringLiteral("IMPORTAR;COPIDATO|Pegar Datos;Copiar Datos");
        d[ColumnCount] = QStringLiteral("$2");
        // One row more than the values, for the header.
        d[RowCount] = QString::number(length + 1);
        d[Widths] = QStringLiteral("15;85");
        d[Types] = QStringLiteral("#;#");
        d[Headers] = QStringLiteral("%Posición;#Valor");
        d[ListKey] = listKey;
        d[Total] = QString::number(length);
        d[Offsets] = QString::number(position);
    } else if (m_kind == QLatin1String("ROM") || m_kind == QLatin1String("RDR")) {
        const bool rdr = m_kind == QLatin1String("RDR");
        // Every table begins with ":": the items after the first one, four a table.
        QStringList groups = QString(a.at(6)).replace(QLatin1Char(':'), QLatin1Char(';')).split(QLatin1Char(';'));
        // The leading ":" has become an empty first item, which would shift each group of four.
        // ":A;3;0;K1:B;2;3;K2" must give A, 3, 0, K1, B, 2, 3, K2.
        if (a.at(6).startsWith(QLatin1Char(':'))) groups.removeFirst();
        const QStringList entries = a.at(5).split(QLatin1Char(';'));
        // The tables share one list of entries. The offset, counted from zero, and the count mark
        // the stretch that belongs to each.
        struct Table {
            QString name;
            int count;
            int offset;
        };
        std::vector<Table> tables;
        m_columns = QStringLiteral("01");
        QStringList widths{QStringLiteral("14")};
        QStringList types{QStringLiteral("#")};
        QStringList headers{QStringLiteral("%Posición")};
        QStringList offsets;
        const int t = static_cast<int>(groups.size() / 4);
        for (int g = 0; g < t; ++g) {
            tables.push_back({groups.at(4 * g), ValInt(groups.at(4 * g + 1)), ValInt(groups.at(4 * g + 2))});
            // Keys follow column order: writeTableColumns takes m_keys.at(t - 1) for grid column
            // t.
            m_keys << QLatin1Char(':') + groups.at(4 * g + 3);
            m_columns += QLatin1Char(';') + ZeroFill(g + 1, 2);
            // The position column takes 14 and up to three tables share the other 86: two get 43
            // each, three get 28.6 after the cut to four characters. From four tables on each gets
            // 28, and the total passes 100.
            widths << (t > 3 ? QStringLiteral("28") : Left(NumText(86.0 / t), 4));
            types << QStringLiteral("#");
            headers << a.at(11) + groups.at(4 * g);
            offsets << groups.at(4 * g + 2);
        }
        // Rows are made up to the limit even for short tables, so there are blank cells to type
        // new entries in.
        for (int i = 1; i <= globaldata::kMaxTableEntries; ++i) {
            grid += kLF + QString::number(i);
            for (const Table& table : tables) {
                // With offset 3 and count 2, rows 1 and 2 take entries 3 and 4, and the rows below
                // stay blank. The range check also leaves a cell blank when the offset points
                // outside the list.
                const int item = table.offset + i - 1;
                grid += kCR + (i <= table.count && item >= 0 && item < entries.size() ? entries.at(item) : QString());
            }
        }
        rowMenu = rdr ? QStringLiteral(
                            "RENOMBRAR;AGREGAR;INSERTAR;QUITAR|Renombrar Tabla;Agregar Tabla;Insertar "
                            "Tabla;Quitar Tabla")
                      : QStringLiteral(
                            "RENOMBRAR;AGREGAR;INSERTAR;QUITAR;XXX;IMPORTAR;COPIDATO;CORTDATO|Renombrar "
                            "Tabla;Agregar Tabla;Insertar Tabla;Quitar Tabla;-;Pegar Datos;Copiar "
                            "Datos;Cortar Datos");
        d[ColumnCount] = QLatin1Char('$') + QString::number(t + 1);
        d[RowCount] = rdr ? QStringLiteral("$129") : QStringLiteral("129");
        d[Widths] = widths.join(QLatin1Char(';'));
        d[Types] = types.join(QLatin1Char(';'));
        d[Headers] = headers.join(QLatin1Char(';'));
        d[ListKey] = a.at(2);
        d[Total] = a.at(4);
        d[Offsets] = offsets.join(QLatin1Char(';'));
        d[15] = a.at(5);
        d[16] = a.at(6);
        d[Stem] = rdr ? QStringLiteral("redir_") : QStringLiteral("tabla_");
        if (rdr) {
            QStringList names;
            // An item is a six-character code, a dot and the name, so the name starts at character
            // 8: "abc001.Level" gives "Level". codeOf goes the other way at write-back.
            for (const QString& v : a.at(9).split(QLatin1Char(';')))
                if (!v.isEmpty()) names << Mid(v, 8);
            // The same names serve as the menu's keys and captions. The ":" between the two lists
            // becomes "|" when the menu is added.
            d[Picker] = names.join(QLatin1Char(';')) + QLatin1Char(':') + names.join(QLatin1Char(';'));
            d[Variables] = a.at(9);
            d[TranslatedKey] = a.at(10);
        }
        d[HeaderPrefix] = a.at(11);
    } else {
        return;
    }
    d[GridText] = grid;
    // Has to precede the grid control, since gridDescription reads m_desc and not d.
    m_desc = d;

    p.Agregacontrol(QStringLiteral("TAB"), QString(), d.at(Caption) + QStringLiteral("|100|500"));
    p.Agregacontrol(QStringLiteral("HLP"), QString(),
                    QStringLiteral("1|") + (d.at(Help).isEmpty() ? kDefaultHelp : d.at(Help)));
    p.Agregacontrol(QStringLiteral("FRW"), QString(), QStringLiteral("-50"));
    const bool rdr = m_kind == QLatin1String("RDR");
    // The base switch and the Ok button make sense for numbers only, so redirections get neither.
    if (!rdr) {
        p.Agregacontrol(QStringLiteral("CHK"), QStringLiteral("chex"),
                        QStringLiteral("Hexa|0|20|TB|") + d.at(HexState));
        p.Eventoscontrol(QStringLiteral("CHK"), QStringLiteral("chex"), QStringLiteral("Opcionestablas|EVENTO|CHECK"));
        p.Agregacontrol(QStringLiteral("BUT"), QStringLiteral("txok"),
                        QStringLiteral("Ok|XXXX|92|99.9|Opcionestablas|BOTONES"));
    }
    p.Agregacontrol(QStringLiteral("TXT"), QStringLiteral("txtb"),
                    rdr ? QStringLiteral(".|01|99|ED|") : QStringLiteral("............    |20|92|ED|"));
    p.Agregacontrol(QStringLiteral("FRW"), QString(), QStringLiteral("600"));
    p.Agregacontrol(QStringLiteral("GRD"), kGrid, gridDescription());
    p.Eventoscontrol(QStringLiteral("GRD"), kGrid,
                     QStringLiteral("Opcionestablas|EVENTO|BOTON_1;BOTON_2;BOTON_OK;DBCLIK"));
    if (!rowMenu.isEmpty())
        p.Agregacontrol(QStringLiteral("MNU"), QStringLiteral("tab1"),
                        QStringLiteral("Opcionestablas|EDITABS|") + rowMenu + QLatin1Char('|'));
    if (!d.at(Picker).isEmpty())
        p.Agregacontrol(QStringLiteral("MNU"), QStringLiteral("tbrd"),
                        QStringLiteral("Opcionestablas|EDITREDR|") +
                            QString(d.at(Picker)).replace(QLatin1Char(':'), QLatin1Char('|')) + QLatin1Char('|'));
}

// ---- Events --------------------------------------------------------------------------------------------------------

void TablesSheet::event(const QString& argument) {
    const QStringList a = argument.split(QLatin1Char('|'));
    const QString& word = a.value(0);
    if (word == QLatin1String("CHECK")) {
        const bool on = ValInt(a.value(1)) == 1;
        m_prop.Asignacontrol(QStringLiteral("HEX"), QString(), on ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        // "X:" is right for both positions of the switch: convert reads the switch itself and goes
        // to decimal when it is off. The text box is refreshed afterwards because it still holds
        // the old base.
        convert(QStringLiteral("X:") + tableColumns());
        showColumn(currentColumn());
        return;
    }
    const int row = ValInt(a.value(1));
    const int column = ValInt(a.value(2));
    if (word == QLatin1String("BOTON_1") || word == QLatin1String("BOTON_OK")) {
        // Ok later writes the text box to this column. A click on the position column stores 0,
        // which showColumn and textToColumn ignore.
        setCurrentColumn(column);
        showColumn(column);
    } else if (word == QLatin1String("BOTON_2")) {
        if (column <= 0) return;
        setCurrentColumn(column);
        showColumn(column);
        const QString clip = globaldata::clipboardText();
        const QStringList prm = m_prop.Leecontrol(QStringLiteral("GRD"), kGrid, QStringLiteral("PRM:")).split(',');
        const int current = ValInt(prm.value(0));
        const int selectionEnd = ValInt(prm.value(4));
        const bool canPaste = !clip.isEmpty() && clip.at(0).isDigit() && row > 0;
        // A selection can run upwards, so its ends are ordered first: current row 8 and end 3
        // still cover row 5.
        const bool canCopy = row >= std::min(current, selectionEnd) && row <= std::max(current, selectionEnd);
        const QString paste = canPaste ? QStringLiteral("0") : QStringLiteral("2");
        const QString copy = canCopy ? QStringLiteral("0") : QStringLiteral("2");
        if (m_kind == QLatin1String("AJS")) {
            m_prop.Lanzamenu(QStringLiteral("tab1"), ZeroFill(row, 3) + QStringLiteral(";01"),
                             paste + QLatin1Char(';') + copy + QLatin1Char(';') + copy);
        } else {
            // One flag for each menu item in order: rename, add, insert, remove, then the
            // separator, paste, copy and cut. Insert and remove are withheld on the first table,
            // in line with the checks in addTable and removeTable. The tag before them has fixed
            // places, such as "007;02" for row 7 and column 2, which tableCommand cuts by
            // position.
            const QString tableFlags = column == 1 ? QStringLiteral("0;0;2;2;") : QStringLiteral("0;0;0;0;");
            m_prop.Lanzamenu(
                QStringLiteral("tab1"), ZeroFill(row, 3) + QLatin1Char(';') + ZeroFill(column, 2),
                tableFlags + QStringLiteral("0;") + paste + QLatin1Char(';') + copy + QLatin1Char(';') + copy);
        }
    } else if (word == QLatin1String("DBCLIK")) {
        m_prop.Lanzamenu(QStringLiteral("tbrd"), QString::number(column), QString());
    }
}

// ---- Text view and number base -------------------------------------------------------------------------------

void TablesSheet::showColumn(int column) {
    if (column <= 0) return;
    QStringList cells;
    for (const QString& row : gridRows()) {
        const QString cell = cellOf(row, column);
        // The first blank cell ends a table, so values below a gap are not shown.
        if (cell.isEmpty()) break;
        cells << cell;
    }
    m_prop.Asignacontrol(QStringLiteral("TXT"), QStringLiteral("txtb"), cells.join(QLatin1Char(',')));
}

void TablesSheet::textToColumn(int column) {
    if (column <= 0) return;
    const QStringList items = Split(
        m_prop.Leecontrol(QStringLiteral("TXT"), QStringLiteral("txtb"), QString()).toUpper(), QStringLiteral(","));
    QStringList rows = gridRows();
    // Items fill the column from row 1. Rows past the last item keep their cells, and items past
    // the last row are dropped.
    for (int i = 0; i < items.size() && i < rows.size(); ++i) rows[i] = withCell(rows.at(i), column, items.at(i));
    setGridRows(rows);
}

// "X:01;02" asks for the base the switch shows, "D:01;02" for decimal whatever the switch says.
// The columns after the prefix are those of tableColumns.
void TablesSheet::convert(const QString& argument) {
    const QString state = m_prop.Leecontrol(QStringLiteral("CHK"), QStringLiteral("chex"), QString());
    const QString direction = Left(argument, 2);
    if (direction != QLatin1String("X:") && direction != QLatin1String("D:")) return;
    const bool toHex = direction == QLatin1String("X:") && state == QLatin1String("1");
    // The grid already shows this base (an apply leaves decimal numbers; the switch says what is shown).
    if (toHex == m_shownHex) return;
    const QStringList columns = Split(Mid(argument, 3), QStringLiteral(";"));
    QStringList rows = gridRows();
    for (QString& row : rows) {
        QStringList cells = row.split(kCR);
        for (const QString& c : columns) {
            const int col = ValInt(c);
            // Blank cells stay blank, because a blank marks the end of a table.
            if (col <= 0 || col >= cells.size() || cells.at(col).isEmpty()) continue;
            const std::optional<QString> v = toHex ? globaldata::decimalToHex(cells.at(col))
                                                   : globaldata::hexToDecimal(cells.at(col));
            if (!v) {
                // The grid stays as it was: the number cannot be converted.
                Modulegral::Reportefallas(QStringLiteral("Formprop: Sub:Opcionestablas - 6 - ") + cells.at(col));
                return;
            }
            cells[col] = *v;
        }
        row = cells.join(kCR);
    }
    // The changed copy goes back only after every cell has converted. m_shownHex has to change
    // together with the grid, or the next call would convert twice or not at all.
    setGridRows(rows);
    m_shownHex = toHex;
}

// ---- Write-back ----------------------------------------------------------------------------------------------

QString TablesSheet::codeOf(const QString& name) const {
    const QString& list = m_desc.value(Variables);
    const QString find = QLatin1Char('.') + name;
    // The whole name: followed by the next item or the end of the list.
    for (int at = InStr(list, find); at > 0; at = InStr(list, find, at + 1)) {
        // In "abc002.LevelMax;abc001.Level" a search for "Level" first hits 7, but "M" follows, so
        // it resumes at 8 and finds 23, where the list ends. The six characters before that dot,
        // "abc001", are the code.
        const int after = at + Len(find);
        if (after > Len(list) || Mid(list, after, 1) == QLatin1String(";"))
            return at > 6 ? Mid(list, at - 6, 6) : QString();
    }
    return {};
}

void TablesSheet::writeBack() {
    // Before the first load m_desc is empty, and the at() calls further on would be out of range.
    if (m_desc.size() < FieldCount) return;
    const bool rdr = m_kind == QLatin1String("RDR");
    // Comes before the write because the write methods take the cells as they stand in the grid.
    if (!rdr) convert(QStringLiteral("D:") + tableColumns());
    const bool written = m_kind == QLatin1String("AJS") ? writeArray() : writeTableColumns();
    if (written) {
        indicators().Marcamodificado(QStringLiteral("SAVE"), 0);
        indicators().Marcacompilar(QStringLiteral("SAVE"));
    }
    // The grid shows its numbers again in the base the switch shows.
    if (!rdr) convert(QStringLiteral("X:") + tableColumns());
}

bool TablesSheet::writeArray() {
    const QString& listKey = m_desc.at(ListKey);
    // The list is read again in full because the array may be just a stretch of it, starting at
    // Offsets, while the save below passes the entire list.
    QStringList bytes = Split(core().Regpropval(listKey, QStringLiteral("3")), QStringLiteral(";"));
    const int length = ValInt(m_desc.at(Total));
    const QStringList rows = gridRows();
    QList<qint64> words;
    for (int i = 0; i < length; ++i) words << RoundEven(Val(cellOf(rows.value(i), 1)));
    // The index of the refused word counts from zero, hence the + 1 in the message. Returning here
    // skips the save and, in writeBack, the modified marks.
    if (const std::optional<int> bad = globaldata::writeArrayWords(bytes, ValInt(m_desc.at(Offsets)), words)) {
        dialogs().Presentamensajes(QStringLiteral("TIME=5000"),
                                   QStringLiteral("El valor de la posición %1 está fuera del rango de -32768 a 65535: "
                                                  "no se guardan los cambios")
                                       .arg(*bad + 1),
                                   QStringLiteral("Ok"));
        return false;
    }
    if (bytes.isEmpty() || listKey.isEmpty()) return false;
    // The three bars leave places 0 to 2 blank and put the list in place 3, the number used to
    // read it.
    core().Regpropsave(listKey, QStringLiteral("|||") + bytes.join(QLatin1Char(';')));
    return true;
}

bool TablesSheet::writeTableColumns() {
    const int tables = static_cast<int>(Split(tableColumns(), QStringLiteral(";")).size());
    if (tables < 1 || m_keys.size() < tables) return false;
    const bool rdr = m_kind == QLatin1String("RDR");
    // Tables are renamed in the grid's header row, so the names come from there and not from
    // m_desc. Item 0 belongs to the position column, so item t is table t.
    const QStringList headers = m_prop.Leecontrol(QStringLiteral("GRD"), kGrid, QStringLiteral("ROW:00")).split(kCR);
    const QStringList rows = gridRows();
    std::vector<globaldata::StoredTable> stored;
    for (int t = 1; t <= tables; ++t) {
        const QString label = QStringLiteral("Tabla ") + QString::number(t);
        globaldata::StoredTable table;
        table.key = m_keys.at(t - 1);
        for (int i = 0; i < rows.size() && i < globaldata::kMaxTableEntries; ++i) {
            const QString cell = cellOf(rows.at(i), t);
            // A column of 50, blank, 70 is stored as 50 alone.
            if (cell.isEmpty()) break;
            // load splits the stored entries at ";", so a cell containing one would come back as
            // two entries.
            if (!rdr && !m_prop.checkFieldText(label, cell, QStringLiteral(";"))) return false;
            table.entries << (rdr ? codeOf(cell) : cell);
        }
        const QString header = headers.value(t);
        // A header can carry a suffix after the name: in "tabla_1[1]" the bracket is at 8, which
        // leaves "tabla_1". A header that starts with the bracket has no name and is given one.
        const int bracket = InStr(header, QStringLiteral("["));
        if (bracket > 1) table.name = Left(header, bracket - 1);
        else if (bracket == 1)
            table.name = core().RevisaVarnom(QString(), rdr ? QStringLiteral("redir") : QStringLiteral("tabla"));
        else table.name = header;
        // These characters separate the name from its suffix and, in the text load takes apart,
        // the fields and the tables.
        if (!m_prop.checkFieldText(label, table.name, QStringLiteral("[];:"))) return false;
        stored.push_back(table);
    }
    // Reached only when each table has passed its checks; an earlier return leaves the stored
    // tables untouched, with none written by halves.
    globaldata::writeTables(m_kind, stored, m_desc.at(ListKey), m_desc.at(TranslatedKey));
    return true;
}
