/*
 * Keeps a table as rows of strings, changes them by command words and writes them back as text.
 * open builds the variable list and then loads the description; mouse clicks lead through
 * Controltablas to a cell editor or the row menu, and a menu choice comes back through Controlmenu
 * as TAB_ITEM. An open editor's text reaches the grid only through accept, so the answer methods
 * call it before saving. m_tag names the base the value cells are written in and m_hex the state
 * of the tick box; check converts the cells when the two differ.
 */
#include "globaldata/tableeditor.h"

#include <algorithm>
#include <cmath>

#include <QRegularExpression>

#include "platform/basictext.h"
#include "platform/dialogvalues.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Sizes of the editors' controls (twips).
constexpr int kNameAcceptWidth = 875;
constexpr int kValueAcceptWidth = 255;
constexpr int kPreviewWidth = 285;
constexpr int kSpinWidth = 345;

// Field 0 is the menu height, field 1 how far above the click it opens, and the rest are captions.
// item works out its task from a caption's first and last words, so a reworded caption needs a
// matching change there.
const QString kMenuRom =
    QStringLiteral("1400|100|Insertar Item|Agregar Item|Quitar Item|Insertar Tabla|Agregar Tabla|Quitar Tabla");
const QString kMenuRdr =
    QStringLiteral("1400|100|Insertar Item|Agregar Item|Quitar Item|Insertar Redir|Agregar Redir|Quitar Redir");
const QString kMenuKte = QStringLiteral("750|0|Insertar Constante|Agregar Constante|Quitar Constante");

double number(const QString& text) { return dlgval::readNumber(text); }

// The number a cell shows, read in the base the grid shows.
double shownNumber(const QString& text, bool hex) { return hex ? dlgval::readHex(text) : number(text); }

QString written(double v, bool hex) { return hex ? dlgval::hexText(v) : NumText(static_cast<double>(RoundEven(v))); }

// The number after the "[" of a name, 0 without one.
int bracketNumber(const QString& name) {
    const int at = InStr(name, QStringLiteral("["));
    return at > 0 ? ValInt(Mid(name, at + 1)) : 0;
}

}  // namespace

// ---- Run ----------------------------------------------------------------------------------------------------------

void TableEditor::open(const QString& kind, const QString& description) {
    m_kind = kind;
    m_menu.visible = false;
    m_editor.open = Editor::None;
    m_variables.clear();
    // The list must exist before LOAD, because load looks up the name of each redirected input in
    // it.
    if (kind == QLatin1String("RDR")) {
        QStringList lists;
        for (const char* k : {":INP", ":OUT", ":CMD", ":AJS", ":MON", ":ATR"})
            lists << core().Listavariables(QLatin1String(k), QString());
        m_variables = lists.join(QLatin1Char('|'));
    }
    m_pending.clear();
    Controltablas(QStringLiteral("LOAD"), description);
}

QString TableEditor::Controltablas(const QString& word, const QString& argument, const QString& extra) {
    const auto is = [&word](const char* w) { return word == QLatin1String(w); };
    // The save words are split by kind: TAB_SAVE answers only for "TAB" and LIST_SAVE only for
    // these three. A word that does not fit the kind gives "", and the UPDATE words also answer ""
    // because their result goes to m_pending.
    const bool list = m_kind == QLatin1String("KTE") || m_kind == QLatin1String("ROM") ||
                      m_kind == QLatin1String("RDR");
    if (is("LOAD")) load(argument);
    else if (is("TAB_SIZE")) size();
    else if (is("TAB_CHECK")) check(m_hex);
    else if (is("TAB_EDIT")) edit();
    else if (is("TAB_MENU")) {
        m_row = std::clamp(m_row, 0, rows() - 1);
        Controlmenu(QStringLiteral("LAUNCH"), m_kind == QLatin1String("ROM")   ? kMenuRom
                                              : m_kind == QLatin1String("RDR") ? kMenuRdr
                                                                               : kMenuKte);
    } else if (is("TAB_ITEM")) item(argument);
    else if (is("TAB_INDEX")) index();
    else if (is("TAB_ACEPT")) accept();
    else if (is("TAB_SAVE")) return m_kind == QLatin1String("TAB") ? tableSave() : QString();
    else if (is("TAB_UPDATE")) {
        if (m_kind == QLatin1String("TAB")) m_pending = tableSave();
    } else if (is("LIST_SAVE")) return list ? listSave() : QString();
    else if (is("LIST_UPDATE")) {
        if (list) m_pending = listSave();
    }
    return {};
}

// tableSave takes in an open editor by itself but listSave does not, so for the list kinds this
// accept is what brings the last typed cell into the answer.
QString TableEditor::acceptedAnswer() {
    if (m_editor.open != Editor::None) accept();
    return m_kind == QLatin1String("TAB") ? Controltablas(QStringLiteral("TAB_SAVE"))
                                          : Controltablas(QStringLiteral("LIST_SAVE"));
}

QString TableEditor::appliedAnswer() {
    if (m_editor.open != Editor::None) accept();
    Controltablas(m_kind == QLatin1String("TAB") ? QStringLiteral("TAB_UPDATE") : QStringLiteral("LIST_UPDATE"));
    return m_pending;
}

// ---- Grid ----------------------------------------------------------------------------------------------------------

QString TableEditor::cell(int r, int c) const {
    if (r < 0 || r >= m_cells.size() || c < 0 || c >= kCols) return {};
    return m_cells.at(r).at(c);
}

void TableEditor::setCell(int r, int c, const QString& text) {
    if (r < 0 || r >= m_cells.size() || c < 0 || c >= kCols) return;
    m_cells[r][c] = text;
}

// A value starting with "p=" marks the head row of a group; the rows below it, up to the next such
// row, are its items. Group editing, numbering and saving all rest on this prefix.
bool TableEditor::isHeader(int r) const { return cell(r, 2).startsWith(QLatin1String("p=")); }

int TableEditor::columnLeft(int c) const {
    int left = 0;
    for (int k = 0; k < c && k < kCols; ++k) left += m_widths[k];
    return left;
}

void TableEditor::insertRows(int at, int count) {
    // The clamp to 1 keeps the title row at index 0, and a position past the end appends.
    for (int k = 0; k < count; ++k) m_cells.insert(std::clamp<qsizetype>(at, 1, m_cells.size()), QStringList(kCols));
}

void TableEditor::removeRows(int at, int count) {
    // Row 0 can never be removed, so rows() stays at least 1 and the clamps to rows() - 1 keep a
    // valid range.
    if (at < 1 || at >= m_cells.size()) return;
    m_cells.remove(at, std::min<qsizetype>(count, m_cells.size() - at));
}

void TableEditor::renumber() {
    for (int r = 1; r < m_cells.size(); ++r) m_cells[r][0] = QString::number(r - 1);
}

QString TableEditor::inputName(const QString& key) const {
    return Modulegral::Textoentre(m_variables, key + QLatin1Char('.'), QStringLiteral("|"));
}

QStringList TableEditor::variableNames() const {
    QStringList names;
    // Entries are a six-character key, a dot and a name, so the name starts at character 8:
    // "INP000.speed" gives "speed".
    for (const QString& item : m_variables.split(QLatin1Char('|'))) names << Mid(item, 8);
    return names;
}

// ---- LOAD and TAB_SIZE ------------------------------------------------------------------------------------------

void TableEditor::load(const QString& description) {
    m_description = description;
    const QStringList f = description.split(QLatin1Char('|'));
    // A short description leaves the earlier grid in place, but m_description already holds the
    // new text, so tableSave answers "" until a full description is loaded.
    if (f.size() < 12) return;
    m_step = number(f.at(2));
    m_minimum = number(f.at(3));
    m_maximum = number(f.at(4));

    const bool tab = m_kind == QLatin1String("TAB");
    const bool bytes = f.at(10) == QLatin1String("B");
    const int h = std::max(0, ValInt(f.at(0)));
    const int g = std::max(0, ValInt(Mid(f.at(1), 3)));
    const int u = std::max(0, ValInt(f.at(9)));
    const QStringList area = f.at(11).split(QLatin1Char(';'));
    // Positions outside the area read as 0 instead of failing.
    const auto position = [&area](qint64 p) { return p >= 0 && p < area.size() ? number(area.at(p)) : 0.0; };

    QStringList texts;
    // Both branches build lines of "index;name;value;key", so one loop can fill the rows. A "TAB"
    // line has no name and no key.
    if (tab) {
        if (bytes) {
            // A word is two positions, high byte first, and g counts words. With g = 5 the second
            // row (l = 2) reads positions 12 and 13; the bytes 1 and 44 give 300. tableSave writes
            // to the same positions.
            for (int l = 0; l < u; l += 2)
                texts << QString::number(l / 2) + QStringLiteral(";;") +
                             NumText(position(2LL * g + l) * 256 + position(2LL * g + l + 1));
        } else {
            for (int l = 0; l < u; ++l) texts << QString::number(l) + QStringLiteral(";;") + NumText(position(g + l));
        }
        // A table larger than the area its description names cannot be loaded.
        if (h > texts.size()) {
            Modulegral::Reportefallas(QStringLiteral("Formdlg: Sub:Controltablas - 9 - LOAD"));
            // With an empty description tableSave finds too few fields and answers "", so the grid
            // that is still loaded cannot be saved under this table.
            m_description.clear();
            return;
        }
    } else if (!f.at(11).isEmpty()) {
        const QStringList items = f.at(11).split(QLatin1Char(':'));
        for (int i = 0; i < items.size(); ++i) texts << QString::number(i) + QLatin1Char(';') + items.at(i);
    }

    const QStringList titles = f.at(7).split(QLatin1Char(';'));
    m_cells = QVector<QStringList>(1, QStringList(kCols));
    for (int c = 0; c < kCols; ++c) {
        // Widths are two-digit percentages with one character between them. Column 1 reads
        // characters 4 and 5; 30 there gives 4935 * 30 / 100 = 1480 twips after truncation.
        m_widths[c] = static_cast<int>(kGridWidth * number(Mid(f.at(5), 3 * c + 1, 2)) / 100);
        m_aligns[c] = ValInt(Mid(f.at(6), 2 * c + 1, 1));
        m_cells[0][c] = titles.value(c);
    }
    // For "TAB" the area may hold more values than the table has rows; only the first h are shown.
    const int count = tab ? h : static_cast<int>(texts.size());
    for (int r = 1; r <= count; ++r) {
        QStringList row(kCols);
        const QStringList t = texts.at(r - 1).split(QLatin1Char(';'));
        row[0] = t.value(0);
        row[1] = t.value(1);
        row[4] = t.value(3);
        const QString value = t.value(2);
        if (tab || m_kind == QLatin1String("KTE")) {
            row[2] = written(number(value), m_hex);
        } else if (value.startsWith(QLatin1String("p="))) {
            row[2] = value;
        } else if (m_kind == QLatin1String("ROM")) {
            row[2] = m_hex ? dlgval::hexText(number(value)) : value;
        } else {
            // A redirection item carries an input key. The grid shows the name found for it, and
            // the key goes to column 4, which is what listSave writes.
            row[2] = inputName(value);
            row[4] = value;
        }
        m_cells << row;
    }
    // Row 0 is chosen when the table is empty, which edit then refuses to open.
    m_row = std::min(1, rows() - 1);
    m_col = 1;
    m_tag = m_hex ? QStringLiteral("1") : QStringLiteral("0");
    size();
}

// At the default row height of 240, 16 rows give 3940 twips; 17 would give 4180 and are held at
// 3960.
void TableEditor::size() { m_gridHeight = std::min(m_rowHeight * rows() + 100, kMaxGridHeight); }

// ---- TAB_CHECK ------------------------------------------------------------------------------------------------------

bool TableEditor::hexClicked(bool ticked) {
    // m_hex is set first because check refreshes the preview, which reads it. The HIDE afterwards
    // also closes an open cell editor without taking its text into the grid.
    m_hex = ticked;
    const bool cancel = check(ticked);
    Controlmenu(QStringLiteral("HIDE"));
    return cancel;
}

bool TableEditor::check(bool ticked) {
    const QString state = ticked ? QStringLiteral("1") : QStringLiteral("0");
    // Converting twice would corrupt the values: 16 becomes hexadecimal 10, and a second pass
    // would read that as decimal ten. The tag blocks this and also drops the pending answer.
    if (state == m_tag) {
        m_pending.clear();
        return true;
    }
    for (int r = 1; r < rows(); ++r) {
        const QString v = m_cells.at(r).at(2);
        if (v.isEmpty()) continue;
        // The first character decides whether a cell is converted. Group heads start with "p",
        // which is neither a digit nor A to F, so their "p=" text survives both directions.
        const QChar first = v.at(0);
        if (ticked && first.isDigit()) m_cells[r][2] = dlgval::hexText(number(v));
        else if (!ticked && (first.isDigit() || first == QLatin1Char(',') ||
                             (first.toUpper() >= QLatin1Char('A') && first.toUpper() <= QLatin1Char('F'))))
            m_cells[r][2] = dlgval::plainText(dlgval::readHex(v));
    }
    m_editor.text = ticked ? dlgval::hexText(number(m_editor.text)) : dlgval::plainText(dlgval::readHex(m_editor.text));
    updatePreview();
    m_tag = state;
    return false;
}

// ---- Cell editors ---------------------------------------------------------------------------------------------------

void TableEditor::gridMouseDown(int row, int column, int button, QPoint point) {
    m_click = point;
    // This also closes an open cell editor, so typed text that was not accepted is lost when
    // another cell is clicked. It runs before m_row changes, because accept writes to the current
    // row.
    Controlmenu(QStringLiteral("HIDE"));
    if (row < 0 || row >= rows() || column < 0 || column >= kCols) return;
    m_row = row;
    m_col = column;
    // "TAB" has a fixed number of rows, which tableSave checks, so it gets no row menu and every
    // button opens the editor.
    if (m_kind == QLatin1String("TAB") || button == 1) Controltablas(QStringLiteral("TAB_EDIT"));
    else Controltablas(QStringLiteral("TAB_MENU"));
}

void TableEditor::edit() {
    if (m_col != 1 && m_col != 2) return;
    if (m_row < 1) return;
    // In grouped kinds the row decides what can be edited, whichever of the two columns was
    // clicked: the name on a head row, the value on an item row.
    if (m_kind == QLatin1String("ROM") || m_kind == QLatin1String("RDR")) m_col = isHeader(m_row) ? 1 : 2;
    // The first two constants are locked; item likewise does not remove them or insert among them.
    if (m_kind == QLatin1String("KTE") && m_row <= 2) return;
    if (!cell(m_row, 1).isEmpty() && m_col == 1) {
        m_editor.last = Editor::Name;
        placeEditor(QStringLiteral("TXT|1|1;2;3|1"));
    } else if (m_kind == QLatin1String("RDR")) {
        m_editor.last = Editor::Variable;
        placeEditor(QStringLiteral("VAR|1|1;2;3|2"));
    } else {
        m_editor.last = Editor::Value;
        placeEditor(QStringLiteral("VAL|2|2;3|2"));
    }
}

// The spec is the editor word, the column where it starts, the columns it covers and the column it
// edits. The caller must set last beforehand, since open is copied from it.
void TableEditor::placeEditor(const QString& spec) {
    m_menu.visible = false;
    const QStringList s = spec.split(QLatin1Char('|'));
    CellEditor& e = m_editor;
    e.open = e.last;
    m_col = ValInt(s.value(3));
    e.top = kGridTop + (m_row * m_rowHeight) + 30;
    e.left = columnLeft(ValInt(s.value(1))) + 40;
    int w = 0;
    for (const QString& c : s.value(2).split(QLatin1Char(';'))) w += columnWidth(ValInt(c));
    // An editor that would pass the right edge is cut back. With left at 1540 and w at 3500 the
    // width becomes 4935 - 1540 - 40 = 3355.
    if (e.left + w > kGridWidth) w = std::abs(kGridWidth - e.left - 40);
    const QString current = cell(m_row, m_col);
    const QString kindWord = s.value(0);
    if (kindWord == QLatin1String("VAL")) {
        e.width = w;
        // Controls are laid out from the right and the text box gets what remains. A width of 2000
        // puts accept at 1735, the preview at 1420 and the spin control at 1045, leaving a box of
        // 1015.
        e.acceptLeft = e.width - kValueAcceptWidth - 10;
        e.text = current;
        e.previewLeft = e.acceptLeft - kPreviewWidth - 30;
        e.spinLeft = e.previewLeft - kSpinWidth - 30;
        e.boxWidth = std::abs(e.spinLeft - 30);
        updatePreview();
    } else if (kindWord == QLatin1String("VAR")) {
        e.width = columnWidth(1) + columnWidth(2);
        e.boxWidth = e.width;
        e.text = current;
    } else {
        e.width = w;
        e.acceptLeft = e.width - kNameAcceptWidth - 10;
        const int bracket = InStr(current, QStringLiteral("["));
        e.text = bracket > 1 ? Trim(Left(current, bracket - 1)) : current;
        e.boxWidth = std::abs(e.acceptLeft - 30);
    }
}

void TableEditor::accept() {
    CellEditor& e = m_editor;
    if (e.open == Editor::None) return;
    if (e.last == Editor::Name) {
        // An empty box keeps the old name. Otherwise the count that placeEditor hid is put back:
        // "mapa rpm" typed over "tabla_1[2]" becomes "mapa_rpm[2]".
        if (!e.text.isEmpty()) {
            const QString old = cell(m_row, 1);
            QString name = QString(e.text).replace(QLatin1Char(' '), QLatin1Char('_'));
            const int bracket = InStr(old, QStringLiteral("["));
            if (bracket > 1) name += QLatin1Char('[') + QString::number(bracketNumber(old)) + QLatin1Char(']');
            setCell(m_row, 1, name);
        }
    } else if (e.last == Editor::Variable) {
        // The chooser's text as a whole name: "." name followed by "|" or by the end of the list.
        const QString find = QLatin1Char('.') + e.text;
        // A hit followed by more characters is skipped, so "temp" does not match ".temp2". The key
        // is the six characters before the dot, hence at must be 7 or more. A text not in the list
        // leaves the cell as it was.
        for (int at = InStr(m_variables, find); at > 0; at = InStr(m_variables, find, at + 1)) {
            const int after = at + Len(find);
            if (after <= Len(m_variables) && Mid(m_variables, after, 1) != QLatin1String("|")) continue;
            if (at >= 7) {
                setCell(m_row, 2, e.text);
                setCell(m_row, 4, Mid(m_variables, at - 6, 6));
            }
            break;
        }
    } else {
        setCell(m_row, 2, e.text);
    }
    e.open = Editor::None;
}

void TableEditor::editorTextChanged(const QString& text) {
    m_editor.text = text;
    if (m_editor.open == Editor::Value) updatePreview();
}

void TableEditor::updatePreview() {
    const QString t = Trim(m_editor.text);
    bool isNumber = false;
    double v = 0;
    if (m_hex) {
        isNumber = !t.isEmpty() && !t.toUpper().contains(QRegularExpression(QStringLiteral("[^0-9A-F]")));
        v = dlgval::readHex(t);
    } else {
        isNumber = IsNumeric(t);
        v = number(t);
    }
    // Only codes 33 to 126 have a visible ASCII character, so 65, or 41 in hexadecimal, shows "A"
    // and a space shows nothing.
    m_editor.preview = isNumber && v > 32 && v < 127 ? QString(QChar(static_cast<int>(RoundEven(v)))) : QString();
}

void TableEditor::spinStep(int direction) {
    if (m_editor.open != Editor::Value) return;
    m_editor.text = Modulegral::Pasovalor(m_step, m_minimum, m_maximum, m_editor.text, direction, m_hex);
    updatePreview();
}

void TableEditor::hideFloating(bool withMenu) {
    m_editor.open = Editor::None;
    if (withMenu) m_menu.visible = false;
}

// ---- Row menu ------------------------------------------------------------------------------------------------------

void TableEditor::Controlmenu(const QString& word, const QString& listing) {
    // Every word closes the cell editor without accepting it, so SELECT cannot leave an editor
    // open over rows that item is about to move.
    m_editor.open = Editor::None;
    if (word == QLatin1String("LAUNCH")) {
        const QStringList f = listing.split(QLatin1Char('|'));
        if (f.size() < 4) return;
        m_menu.left = m_click.x();
        m_menu.top = m_click.y() - ValInt(f.at(1));
        m_menu.height = std::abs(ValInt(f.at(0)));
        m_menu.items = f.mid(2);
        m_menu.visible = true;
    } else if (word == QLatin1String("SELECT")) {
        m_menu.visible = false;
        Controltablas(QStringLiteral("TAB_ITEM"), listing);
    } else if (word == QLatin1String("HIDE")) {
        m_menu.visible = false;
    }
}

void TableEditor::selectMenuItem(int index) {
    if (index < 0 || index >= m_menu.items.size()) return;
    Controlmenu(QStringLiteral("SELECT"), m_menu.items.at(index));
}

void TableEditor::item(const QString& caption) {
    const bool known =
        (kMenuRom + QLatin1Char('|') + kMenuRdr + QLatin1Char('|') + kMenuKte).split(QLatin1Char('|')).contains(caption);
    if (!known || rows() < 1) {
        size();
        return;
    }
    QString kind;
    // A new group is three rows: its head and two items.
    int made = 1;
    if (caption.endsWith(QLatin1String("Constante"))) kind = QStringLiteral("Constante");
    else if (caption.endsWith(QLatin1String("Tabla"))) kind = QStringLiteral("Tabla"), made = 3;
    else if (caption.endsWith(QLatin1String("Redir"))) kind = QStringLiteral("Redir"), made = 3;
    else kind = QStringLiteral("Item");
    const bool group = made == 3;
    const int current = std::clamp(m_row, 0, rows() - 1);

    if (caption.startsWith(QLatin1String("Quitar"))) {
        // Single rows can be removed only from row 3 on, which protects the two leading constants.
        if (!(current > 2 || group)) {
            size();
            return;
        }
        if (kind == QLatin1String("Constante")) {
            removeRows(current, 1);
        } else {
            // Finds the head h of the current group and the number j of its items. With a head at
            // row 4, items at 5 to 7 and the next head at 8, h is 4 and j is 3. Removing the group
            // takes four rows; a single item goes only while another remains.
            int h = current;
            while (h > 1 && !isHeader(h)) --h;
            if (!isHeader(h)) h = current;
            int j = 0;
            while (h + j + 1 < rows() && !isHeader(h + j + 1)) ++j;
            if (group) removeRows(h, j + 1);
            else if (j > 1 && !isHeader(current) && current > h) removeRows(current, 1);
        }
        renumber();
        index();
        size();
        return;
    }

    const bool append = caption.startsWith(QLatin1String("Agregar"));
    int r = std::max(current, 1);
    // A group is inserted before the head of the current group, so it never splits one. An item
    // chosen on a head row goes directly below that head.
    if (group) {
        while (r > 1 && !isHeader(r)) --r;
    } else if (kind == QLatin1String("Item") && isHeader(r)) {
        ++r;
    }
    const int oldRows = rows();
    if (append) {
        if (kind == QLatin1String("Item")) {
            // An appended item goes to the end of its own group, which is the row of the next head
            // or the end of the grid.
            int header = -1;
            for (int k = r; k < oldRows && header < 0; ++k)
                if (isHeader(k)) header = k;
            r = header > 0 ? header : oldRows;
        } else {
            r = oldRows;
        }
    }
    // Once two constants exist, a new one is placed at row 3 at the earliest, so the locked pair
    // stays first.
    if (kind == QLatin1String("Constante") && r < 3 && oldRows + made > 3) r = 3;
    r = std::clamp(r, 1, oldRows);
    insertRows(r, made);
    renumber();

    // A free name and key among those of all rows.
    QStringList names;
    QStringList keys;
    for (int k = 1; k < rows(); ++k) {
        names << cell(k, 1);
        keys << cell(k, 4) + QLatin1Char(':');
    }
    const QString allNames = names.join(QString());
    const QString allKeys = keys.join(QString());
    // The search is by substring, so a longer name also blocks a shorter one: with "tabla_12[2]"
    // present, "tabla_1" counts as taken and "tabla_2" is returned.
    const auto freeName = [&allNames](const QString& stem) {
        for (int m = 1; m <= 999; ++m)
            if (!allNames.contains(stem + QString::number(m))) return stem + QString::number(m);
        return stem + QStringLiteral("999");
    };
    // Rows without a key add only ":", so leading colons are skipped. "::ABC004:" gives the prefix
    // "ABC", and freeKey then returns "ABC001".
    const QString prefix = Left(allKeys.mid(allKeys.indexOf(QRegularExpression(QStringLiteral("[^:]")))), 3);
    const auto freeKey = [&]() {
        for (int k = 1; k <= 999; ++k)
            if (!allKeys.contains(prefix + ZeroFill(k, 3))) return prefix + ZeroFill(k, 3);
        return QString();
    };

    if (kind == QLatin1String("Constante")) {
        m_cells[r] = QStringList{QString::number(r - 1), freeName(QStringLiteral("constante_")), QStringLiteral("0"),
                                 QString(), freeKey()};
    } else if (kind == QLatin1String("Item")) {
        const bool rdr = m_kind == QLatin1String("RDR");
        m_cells[r] = QStringList{QString::number(r - 1), QStringLiteral("[0]"),
                                 rdr ? inputName(QStringLiteral("INP000")) : QStringLiteral("0"), QString(),
                                 rdr ? QStringLiteral("INP000") : QString()};
    } else {
        // The "p=" must be present from the start, because index recognises the head by it; index
        // then replaces the 0 and the bracket numbers with the real ones.
        const bool redir = kind == QLatin1String("Redir");
        m_cells[r] =
            QStringList{QString::number(r - 1),
                        freeName(redir ? QStringLiteral("redir_") : QStringLiteral("tabla_")) + QStringLiteral("[2]"),
                        QStringLiteral("p=0"), QString(), freeKey()};
        for (int k = 0; k < 2; ++k) {
            const QString input = QStringLiteral("INP") + ZeroFill(k, 3);
            m_cells[r + 1 + k] = QStringList{QString::number(r + k), QStringLiteral("[%1]").arg(k),
                                             redir ? inputName(input) : QStringLiteral("0"), QString(),
                                             redir ? input : QString()};
        }
    }
    index();
    size();
}

void TableEditor::index() {
    if (m_kind != QLatin1String("ROM") && m_kind != QLatin1String("RDR")) return;
    // n counts items over the whole grid and m within one group. A head gets the number of items
    // before its group: after a first group of two items the second head reads "p=2".
    int n = 0;
    int m = 0;
    for (int r = 1; r < rows(); ++r) {
        if (isHeader(r)) {
            m_cells[r][2] = QStringLiteral("p=") + QString::number(n);
            m = 0;
        } else {
            m_cells[r][1] = QLatin1Char('[') + QString::number(m) + QLatin1Char(']');
            ++m;
            ++n;
        }
    }
    // Going upwards, the items of a group are counted before its head is reached, so the head's
    // bracket can be written in one pass.
    int below = 0;
    for (int r = rows() - 1; r >= 1; --r) {
        if (!isHeader(r)) {
            ++below;
            continue;
        }
        const QString name = cell(r, 1);
        const int bracket = InStr(name, QStringLiteral("["));
        if (bracket > 1)
            m_cells[r][1] = Left(name, bracket - 1) + QLatin1Char('[') + QString::number(below) + QLatin1Char(']');
        below = 0;
    }
}

// ---- Answers --------------------------------------------------------------------------------------------------------

QString TableEditor::tableSave() {
    if (m_editor.open != Editor::None) accept();
    const QStringList f = m_description.split(QLatin1Char('|'));
    if (f.size() < 12) return {};
    const int h = std::max(0, ValInt(f.at(0)));
    if (rows() != h + 1) return {};
    const int g = std::max(0, ValInt(Mid(f.at(1), 3)));
    const int u = std::max(0, ValInt(f.at(9)));
    const bool bytes = f.at(10) == QLatin1String("B");
    // Starting from the loaded area keeps the positions outside this table as they were. The
    // padding gives short areas room for the new values, and put drops a position that still falls
    // outside.
    QStringList area = f.at(11).split(QLatin1Char(';'));
    for (int k = 0; k < 2 * g + u; ++k) area << QString();
    if (u > 0) area = area.mid(0, u + 1);
    const auto put = [&area](qint64 p, const QString& v) {
        if (p >= 0 && p < area.size()) area[static_cast<int>(p)] = v;
    };
    for (int k = 0; k < h; ++k) {
        const qint64 v = RoundEven(shownNumber(cell(k + 1, 2), m_tag == QLatin1String("1")));
        if (!bytes) {
            put(g + k, QString::number(v));
            continue;
        }
        if (v < -32768 || v > 65535) {
            // A word that does not fit two bytes leaves the whole answer empty.
            Modulegral::Reportefallas(QStringLiteral("Formdlg: Sub:Controltablas - 6 - ") + QString::number(v));
            return {};
        }
        // Negative words are stored in two's complement: -2 becomes 65534 and is written as 255
        // and 254.
        const quint16 w = static_cast<quint16>(v);
        put(2LL * g + 2LL * k, QString::number(w >> 8));
        put(2LL * g + 2LL * k + 1, QString::number(w & 0xFF));
    }
    while (area.size() > 16 && area.last().isEmpty()) area.removeLast();
    // Gaps take the highest value of their unit. Trimming stops at 16 entries, so an area with
    // only four values filled ends up with twelve such fillers.
    for (QString& p : area)
        if (p.isEmpty()) p = bytes ? QStringLiteral("255") : QStringLiteral("65535");
    return area.join(QLatin1Char(';'));
}

QString TableEditor::listSave() {
    // Redirections are saved by key and their column 2 shows names, so the number base does not
    // apply to them.
    const bool hex = m_tag == QLatin1String("1") && m_kind != QLatin1String("RDR");
    QString out;
    if (m_kind == QLatin1String("KTE")) {
        for (int r = 1; r < rows(); ++r) {
            const QString value = hex ? dlgval::plainText(dlgval::readHex(cell(r, 2))) : cell(r, 2);
            out += kCrLf + QStringLiteral("<:") + cell(r, 4) + QLatin1Char('>') + cell(r, 1) + QLatin1Char('|') +
                   value + QStringLiteral("|Fix|||||||||");
        }
        return out;
    }
    // The answer is the item count, all item values and one line per group, split by "/". Groups
    // holding 5, 6 and 7 start with "3/5;6;7/", and the first line carries "|2|p=0||5;6". Counts
    // and offsets are copied from the cells, so index must have run after the last row change.
    int n = 0;
    QStringList values;
    QString lines;
    for (int r = 1; r < rows(); ++r) {
        if (isHeader(r)) continue;
        ++n;
        values << (m_kind == QLatin1String("RDR")
                       ? cell(r, 4)
                       : NumText(static_cast<double>(RoundEven(shownNumber(cell(r, 2), hex)))));
    }
    for (int r = 1; r < rows(); ++r) {
        if (!isHeader(r)) continue;
        QStringList items;
        for (int k = r + 1; k < rows() && !isHeader(k); ++k)
            items << (m_kind == QLatin1String("RDR")
                          ? cell(k, 4)
                          : NumText(static_cast<double>(RoundEven(shownNumber(cell(k, 2), hex)))));
        const QString name = cell(r, 1);
        lines += kCrLf + QStringLiteral("<:") + cell(r, 4) + QLatin1Char('>') + name + QLatin1Char('|') +
                 QString::number(bracketNumber(name)) + QLatin1Char('|') + cell(r, 2) + QStringLiteral("||") +
                 items.join(QLatin1Char(';')) + QStringLiteral("|||||||");
    }
    return QString::number(n) + QLatin1Char('/') + values.join(QLatin1Char(';')) + QLatin1Char('/') + lines;
}
