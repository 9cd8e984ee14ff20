// The tables sheet's row menu (rename, add, insert and remove a table; paste, copy and cut a column) and the
// variable picker of the redirection tables.
#include "globaldata/tablessheet.h"

#include "globaldata/clipboardtext.h"
#include "platform/basictext.h"
#include "propsheets/formprop_logic.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace {

const QString kCR = QStringLiteral("\r");
const QString kLF = QStringLiteral("\n");
const QString kGrid = QStringLiteral("grtb");

// Looks the key up without its leading ":" and between dots, so ":ROM001" is searched as
// ".ROM001.". removeTable keeps a table for which this finds something.
bool inUse(const QString& key) {
    int index = 0;
    return core().Buscaelemento(QLatin1Char('.') + Mid(key, 2) + QLatin1Char('.'), index, QStringLiteral("APP")) != 0;
}

QString widthOf(double tables) { return Left(NumText(86.0 / tables), 4); }

}  // namespace

// The command is the second item of the argument and the tag the third. From the tag "007;02" come
// row 7 and column 2.
void TablesSheet::tableCommand(const QString& argument) {
    if (m_desc.size() < FieldCount) return;
    const QStringList a = argument.split(QLatin1Char('|'));
    const QString key = a.value(1);
    const QString tag = a.value(2);
    const int row = ValInt(Left(tag, 3));
    const int column = ValInt(Mid(tag, 5, 2));
    const bool tables = m_kind == QLatin1String("ROM") || m_kind == QLatin1String("RDR");

    if (key == QLatin1String("IMPORTAR")) {
        paste(row, column);
    } else if (key == QLatin1String("COPIDATO")) {
        copy(column);
    } else if (key == QLatin1String("CORTDATO")) {
        // The cells are cleared only when copy returned text, so a cut without a selection changes
        // nothing.
        if (!copy(column).isEmpty())
            m_prop.Asignacontrol(QStringLiteral("GRD"), kGrid, QStringLiteral("CUT:") + ZeroFill(column, 2));
    } else if (!tables) {
        return;
    } else if (key == QLatin1String("RENOMBRAR")) {
        // Column 0 holds the positions and has no table. Row 00 is the header, so the new name
        // stays in the grid until writeTableColumns reads it.
        if (column < 1) return;
        m_prop.Editacelda(QStringLiteral("GRD"), kGrid,
                          QStringLiteral("CELL:00,") + ZeroFill(column, 2) + QStringLiteral(":@") +
                              Modulegral::Repitetexto(column, QStringLiteral(";@")));
    } else if (key == QLatin1String("AGREGAR")) {
        addTable(false, column);
    } else if (key == QLatin1String("INSERTAR")) {
        addTable(true, column);
    } else if (key == QLatin1String("QUITAR")) {
        removeTable(column);
    }
}

QString TablesSheet::widths(int tables) const {
    QString w = QStringLiteral("14");
    for (int t = 0; t < tables; ++t) w += QLatin1Char(';') + (tables > 3 ? QStringLiteral("28") : widthOf(tables));
    return w;
}

void TablesSheet::addTable(bool insert, int column) {
    // n counts the position column too: "$3" means two tables, and 3 is also the number of the
    // column about to be added.
    const int n = ValInt(Mid(m_desc.at(ColumnCount), 2));
    if (insert && (column < 2 || column >= n)) return;
    // The headers as the grid shows them, so that a table renamed in the grid keeps its new name.
    QStringList shown = m_prop.Leecontrol(QStringLiteral("GRD"), kGrid, QStringLiteral("ROW:00")).split(kCR);
    const QString prefix = Left(m_desc.at(HeaderPrefix), 1);
    // The grid's header texts get back the "%" and the prefix mark that load placed before them.
    QStringList headers{QStringLiteral("%") + shown.value(0)};
    for (int t = 1; t < n; ++t) headers << prefix + shown.value(t);
    QString headerList = headers.join(QLatin1Char(';'));

    const QString kindKey = QLatin1Char(':') + m_kind;
    const QString newKey = sheet::Nombreunico(m_keys.join(QLatin1Char(';')), kindKey, 3, QString());
    // Leaves before any state has changed. Keys, columns, description and rows have to change
    // together.
    if (newKey.isEmpty()) return;
    if (insert) m_keys.insert(std::min<qsizetype>(column - 1, m_keys.size()), newKey);
    else m_keys << newKey;
    // Column numbers run from 1 without gaps, so the new highest number goes at the end even for
    // an insert: "01;01;02" becomes "01;01;02;03". It is the key that goes in the middle.
    m_columns += QLatin1Char(';') + ZeroFill(n, 2);
    m_desc[ColumnCount] = QLatin1Char('$') + QString::number(n + 1);
    m_desc[Types] += QStringLiteral(";#");
    const QString& stem = m_desc.at(Stem);
    if (insert) {
        sheet::Modificalista(QStringLiteral("INS"), headerList, prefix + stem, column, 1, QStringLiteral("[1]"));
    } else {
        const QString name = sheet::Nombreunico(shown.join(QLatin1Char(';')), stem, 0, QString());
        headerList += QLatin1Char(';') + prefix + name + QStringLiteral("[1]");
    }
    m_desc[Headers] = headerList;
    m_desc[Widths] = widths(n);

    // The new table starts with one entry, a copy of the first table's first cell, and blanks
    // below it. A blank first cell would make it an empty table at write-back.
    const QString first = m_prop.Leecontrol(QStringLiteral("GRD"), kGrid, QStringLiteral("CEL:01,01"));
    QStringList rows = gridRows();
    for (int i = 0; i < rows.size(); ++i) {
        const QString cell = i == 0 ? first : QString();
        if (insert) {
            QStringList cells = rows.at(i).split(kCR);
            while (cells.size() < column) cells << QString();
            // The padding above makes this index valid. Cell 0 is the position, so the old column
            // and those after it move one to the right.
            cells.insert(column, cell);
            rows[i] = cells.join(kCR);
        } else {
            rows[i] += kCR + cell;
        }
    }
    finishTableChange(rows);
}

void TablesSheet::removeTable(int column) {
    // The first table cannot be removed, so the sheet keeps at least one.
    if (column < 2 || column > m_keys.size()) return;
    if (inUse(m_keys.at(column - 1))) return;
    const int n = ValInt(Mid(m_desc.at(ColumnCount), 2));
    QStringList shown = m_prop.Leecontrol(QStringLiteral("GRD"), kGrid, QStringLiteral("ROW:00")).split(kCR);
    const QString prefix = Left(m_desc.at(HeaderPrefix), 1);
    QStringList headers{QStringLiteral("%") + shown.value(0)};
    for (int t = 1; t < n; ++t) headers << prefix + shown.value(t);

    m_keys.removeAt(column - 1);
    QStringList columns = m_columns.split(QLatin1Char(';'));
    if (columns.size() > 1) columns.removeLast();
    // The table to the left becomes current. Removing column 2 from "02;01;02;03" drops the last
    // number and gives "01;01;02".
    columns[0] = ZeroFill(column - 1, 2);
    m_columns = columns.join(QLatin1Char(';'));
    m_desc[ColumnCount] = QLatin1Char('$') + QString::number(n - 1);
    m_desc[Types].chop(2);
    if (column < headers.size()) headers.removeAt(column);
    m_desc[Headers] = headers.join(QLatin1Char(';'));
    QString w = QStringLiteral("14");
    // n still counts the position column and the removed table, so n - 2 tables remain.
    for (int t = 0; t < n - 2; ++t) w += QLatin1Char(';') + (n >= 5 ? QStringLiteral("28") : widthOf(n - 2));
    m_desc[Widths] = w;

    QStringList rows = gridRows();
    for (QString& row : rows) {
        QStringList cells = row.split(kCR);
        if (column < cells.size()) cells.removeAt(column);
        row = cells.join(kCR);
    }
    finishTableChange(rows);
}

// Last step of both table changes: the other description fields must be set already, because the
// grid is rebuilt from the complete description.
void TablesSheet::finishTableChange(const QStringList& rows) {
    m_desc[GridText] = kLF + rows.join(kLF);
    m_prop.Asignacontrol(QStringLiteral("GRD"), kGrid, QStringLiteral("DIM:") + gridDescription());
}

// ---- Clipboard ----------------------------------------------------------------------------------------------------

void TablesSheet::paste(int row, int column) {
    QString text = globaldata::clipboardText();
    // Line ends become CR, the form the column assignment and the split below use. One final line
    // end is then dropped so that it does not add a blank row.
    text.replace(QStringLiteral("\r\n"), kCR);
    if (text.endsWith(kCR) || text.endsWith(kLF)) text.chop(1);
    // "|" separates the fields of a control's description.
    text.remove(QLatin1Char('|'));
    if (text.isEmpty() || !text.at(0).isDigit() || row < 1 || column < 1) return;
    if (row < 100) {
        m_prop.Asignacontrol(QStringLiteral("GRD"), kGrid,
                             QStringLiteral("COL:") + ZeroFill(row, 2) + QLatin1Char(',') + ZeroFill(column, 2) +
                                 QLatin1Char('=') + text);
        return;
    }
    // The assignment carries two digits of row: a paste lower in the grid goes through the rows.
    QStringList rows = gridRows();
    const QStringList lines = text.split(kCR);
    // Rows count from 1 and the list from 0: three lines pasted at row 120 go to indexes 119 to
    // 121. Lines past the last row are dropped.
    for (int i = 0; i < lines.size() && row - 1 + i < rows.size(); ++i) {
        QStringList cells = rows.at(row - 1 + i).split(kCR);
        if (column < cells.size()) cells[column] = lines.at(i);
        rows[row - 1 + i] = cells.join(kCR);
    }
    setGridRows(rows);
}

// Returns the selected cells in the grid's own form, while the clipboard gets CR LF line ends.
// With nothing selected the clipboard keeps its content and the result is empty.
QString TablesSheet::copy(int column) {
    const QString selected =
        m_prop.Leecontrol(QStringLiteral("GRD"), kGrid, QStringLiteral("SEL:") + ZeroFill(column, 2));
    if (selected.isEmpty()) return {};
    globaldata::setClipboardText(QString(selected).replace(kCR, QStringLiteral("\r\n")));
    return selected;
}

// ---- Variable picker ------------------------------------------------------------------------------------------------

void TablesSheet::pickVariable(const QString& argument) {
    const QStringList a = argument.split(QLatin1Char('|'));
    // The grid receives the variable's name; codeOf turns it into the code at write-back. The
    // third item is the column that event passed as the menu's tag.
    m_prop.Asignacontrol(QStringLiteral("GRD"), kGrid, QStringLiteral("CELL:AA,AA=") + a.value(1));
    const int column = ValInt(a.value(2));
    setCurrentColumn(column);
    showColumn(column);
}
