/*
 * Turns the "|" description and the request and assignment texts of the sheets into cell contents
 * and back, and runs the in-cell editor as plain state without a widget. dimension has to come
 * first: through resize it brings cells, widths and alignments to one size, and the later loops
 * rely on m_rows and m_cols matching them. request reads and assign writes, both relative to the
 * current cell and the selection end where a text asks for it. An edit goes from openEditor, which
 * copies the current cell into the box, through stepEditor or typing to acceptEditor, which writes
 * it back.
 */
#include "propsheets/gridmodel.h"

#include <algorithm>
#include <cmath>

#include "platform/basictext.h"
#include "store/modulegral.h"

namespace sheet {

namespace {

// CR parts the cells of a line and LF the lines. The one-column lists of "SEL:" and "COL:"
// assignments run downwards yet use CR, while columnText joins with LF.
const QString kCR = QStringLiteral("\r");
const QString kLF = QStringLiteral("\n");

// A count out of range is reported and then replaced by the nearest bound, so building goes on:
// with lo 2, "1" gives 2.
int readCount(const QString& text, int lo, int hi) {
    const int n = whole(number(text));
    if (n < lo || n > hi) Modulegral::Reportefallas(QStringLiteral("Formprop: Func:Controlgrd - 6 - ") + text);
    return std::clamp(n, lo, hi);
}

QString threeDigits(int n) { return Modulegral::Rellenatres(QString::number(n)); }

// An item of a ";" list; "" beyond its end.
QString item(const QString& list, int n) { return txt::Item(list, n, QStringLiteral(";")); }

// An unsigned hexadecimal number at the start of a text (no digit reads 0), held within 32 bits.
qint64 readHex(const QString& text) {
    // Holding the value after each digit keeps the 64-bit sum from overflowing however long the
    // text is. "1AG" reads 26, stopping at the G.
    qint64 v = 0;
    for (const QChar ch : text) {
        const int d = QStringLiteral("0123456789ABCDEF").indexOf(ch.toUpper());
        if (d < 0) break;
        v = std::min<qint64>(v * 16 + d, 0xFFFFFFFFLL);
    }
    return v;
}

}  // namespace

// ---- Size and cells ----------------------------------------------------------------------------------------------

void GridModel::resize(int rows, int cols) {
    // Rows that stay keep their texts; rows just added are empty lists, which the loop below pads
    // to cols cells.
    m_cells.resize(rows);
    for (QStringList& row : m_cells) {
        while (row.size() < cols) row.append(QString());
        while (row.size() > cols) row.removeLast();
    }
    m_rows = rows;
    m_cols = cols;
    m_widths.resize(cols);
    m_aligns.resize(cols);
    // The clamps need at least one row and one column; dimension passes 2 or more of each.
    m_row = std::clamp(m_row, 0, rows - 1);
    m_col = std::clamp(m_col, 0, cols - 1);
    m_selRow = std::clamp(m_selRow, 0, rows - 1);
    m_selCol = std::clamp(m_selCol, 0, cols - 1);
}

QString GridModel::cell(int r, int c) const {
    if (r < 0 || r >= m_rows || c < 0 || c >= m_cols) return {};
    return m_cells.at(r).at(c);
}

bool GridModel::setCell(int r, int c, const QString& text) {
    if (r < 0 || r >= m_rows || c < 0 || c >= m_cols) return false;
    m_cells[r][c] = text;
    return true;
}

// A column past the end gives the total width, a negative one 0. Widths exist only once dimension
// has run.
int GridModel::columnLeft(int c) const {
    int left = 0;
    for (int j = 0; j < c && j < m_cols; ++j) left += m_widths.at(j);
    return left;
}

// Moves both ends together, so an earlier selection collapses to this one cell. Row 0 and column 0
// are allowed.
void GridModel::setCurrent(int r, int c) {
    m_row = m_selRow = std::clamp(r, 0, m_rows - 1);
    m_col = m_selCol = std::clamp(c, 0, m_cols - 1);
}

void GridModel::setSelectionEnd(int r, int c) {
    m_selRow = std::clamp(r, 0, m_rows - 1);
    m_selCol = std::clamp(c, 0, m_cols - 1);
}

// Field 0, the height, is not read here; the answer is only the natural height.
int GridModel::dimension(const QString& description, int gridWidth) {
    const QString columns = field(description, 1);
    const QString rows = field(description, 2);
    m_hScroll = columns.startsWith(QLatin1Char('$'));
    m_blocked = rows.startsWith(QLatin1Char('$'));
    // The grid needs its fixed row and column and one more of each.
    resize(readCount(m_blocked ? rows.mid(1) : rows, 2, kMaxRows),
           readCount(m_hScroll ? columns.mid(1) : columns, 2, kMaxCols));
    m_types = field(description, 4);
    const QString widths = field(description, 3);
    const QString headers = field(description, 5);
    for (int j = 0; j < m_cols; ++j) {
        // Percentages are taken of the width less 380 twips: a grid 5000 wide shares out 4620.
        m_widths[j] = std::max(0, percentOf(number(item(widths, j)), gridWidth - 380));
        QString header = item(headers, j);
        // Only the first character is a mark and is cut off before storing, so "$$Name" becomes
        // "$Name", aligned left.
        CellAlign align = CellAlign::General;
        if (header.startsWith(QLatin1Char('$'))) align = CellAlign::Left;
        else if (header.startsWith(QLatin1Char('%'))) align = CellAlign::Center;
        else if (header.startsWith(QLatin1Char('#'))) align = CellAlign::Right;
        if (align != CellAlign::General) header.remove(0, 1);
        m_aligns[j] = align;
        m_cells[0][j] = header;
    }
    // Data rows from row 1, until the first empty line.
    const QStringList lines = field(description, 6).split(kLF);
    // Counts the header too and stays at m_rows when no line is empty. With 10 rows and three data
    // lines the loop stops at i = 4, so four rows make up the height.
    int filled = m_rows;
    for (int i = 1; i < m_rows; ++i) {
        const QString line = i - 1 < lines.size() ? lines.at(i - 1) : QString();
        if (line.isEmpty()) {
            filled = i;
            break;
        }
        const QStringList cells = line.split(kCR);
        // A short line blanks the rest of its row, and cells beyond the last column are dropped.
        for (int j = 0; j < m_cols; ++j) m_cells[i][j] = j < cells.size() ? cells.at(j) : QString();
    }
    // The product is formed in 64 bits and capped before the cast, so a large row count cannot
    // overflow int.
    return static_cast<int>(std::min<qint64>(static_cast<qint64>(filled) * kGridRowHeight + 100, 1 << 30));
}

// ---- Requests -------------------------------------------------------------------------------------------------------

QString GridModel::rowText(int r) const {
    if (r < 0 || r >= m_rows) return {};
    return m_cells.at(r).join(kCR);
}

// Starts at row 0, so the header comes first, unlike in bodyText.
QString GridModel::columnText(int c) const {
    if (c < 0 || c >= m_cols) return {};
    QStringList cells;
    for (int r = 0; r < m_rows; ++r) cells << m_cells.at(r).at(c);
    return cells.join(kLF);
}

// Empty rows are included. With an LF put in front, the result has the form assign takes for a
// whole body.
QString GridModel::bodyText() const {
    QStringList lines;
    for (int r = 1; r < m_rows; ++r) lines << rowText(r);
    return lines.join(kLF);
}

QString GridModel::request(const QString& req) const {
    const QString word = txt::Left(req, 4);
    if (word == QLatin1String("PRM:")) {
        return QStringList{threeDigits(m_row),      threeDigits(m_col),    threeDigits(m_mouseRow),
                           threeDigits(m_mouseCol), threeDigits(m_selRow), threeDigits(m_selCol),
                           threeDigits(m_rows),     threeDigits(m_cols)}
            .join(QLatin1Char(','));
    }
    if (word == QLatin1String("ROW:")) return rowText(whole(number(txt::Mid(req, 5))));
    if (word == QLatin1String("COL:")) return columnText(whole(number(txt::Mid(req, 5))));
    // Positions count from 1: in "CEL:03,12" the row is the two characters at 5, the column starts
    // at 8.
    if (word == QLatin1String("CEL:")) return cell(whole(number(txt::Mid(req, 5, 2))), whole(number(txt::Mid(req, 8))));
    if (word == QLatin1String("SEL:")) {
        // The column comes from the request; the selection supplies only the rows, whichever end
        // is higher. Current row 5 and selection end 3 give rows 3, 4 and 5.
        const int c = whole(number(txt::Mid(req, 5)));
        if (c < 0 || c >= m_cols) return {};
        QStringList cells;
        const int to = std::min(std::max(m_row, m_selRow), m_rows - 1);
        for (int r = std::min(m_row, m_selRow); r <= to; ++r) cells << m_cells.at(r).at(c);
        return cells.join(kCR);
    }
    return bodyText();
}

// ---- Assignments ----------------------------------------------------------------------------------------------------

bool GridModel::address(const QString& value, int pos, int& r, int& c) const {
    // "AA,AA=" stands for the current cell. Otherwise only the "=" in sixth place is checked, and
    // r and c may lie outside the grid, so callers must test them.
    if (txt::Mid(value, pos, 6) == QLatin1String("AA,AA=")) {
        r = m_row;
        c = m_col;
        return true;
    }
    if (txt::Mid(value, pos + 5, 1) != QLatin1String("=")) return false;
    r = whole(number(txt::Mid(value, pos, 2)));
    c = whole(number(txt::Mid(value, pos + 3, 2)));
    return true;
}

// True means the prefix was recognised, even if a bad address left the cells untouched.
bool GridModel::assign(const QString& value) {
    int r = 0;
    int c = 0;
    if (txt::Left(value, 5) == QLatin1String("CELL:")) {
        // The address fills positions 6 to 11, so "CELL:03,02=Hi" writes "Hi" to row 3, column 2.
        if (address(value, 6, r, c)) setCell(r, c, txt::Mid(value, 12));
        return true;
    }
    if (value.startsWith(kLF)) {
        const QStringList lines = txt::Split(value.mid(1), kLF);
        // Line i goes to row i + 1, sparing the header. Cells the text does not reach keep their
        // contents, whereas dimension blanks the rest of a short line.
        for (int i = 0; i < lines.size() && i + 1 < m_rows; ++i) {
            const QStringList cells = lines.at(i).split(kCR);
            for (int j = 0; j < cells.size() && j < m_cols; ++j) m_cells[i + 1][j] = cells.at(j);
        }
        return true;
    }
    if (txt::Left(value, 4) == QLatin1String("COL:")) {
        if (address(value, 5, r, c) && c >= 0 && c < m_cols && r >= 0) {
            // "COL:02,03=" followed by a, CR, b puts a in row 2 and b in row 3 of column 3; values
            // past the last row are dropped.
            const QStringList values = txt::Split(txt::Mid(value, 11), kCR);
            for (int i = 0; i < values.size() && r + i < m_rows; ++i) m_cells[r + i][c] = values.at(i);
        }
        return true;
    }
    if (txt::Left(value, 4) == QLatin1String("CUT:")) {
        c = whole(number(txt::Mid(value, 5, 2)));
        if (c >= 0 && c < m_cols) {
            // Removes the selected rows from this one column and closes the gap. With 6 rows and
            // rows 2 to 3 selected, n is 2: rows 4 and 5 move up to 2 and 3, then 4 and 5 are
            // cleared.
            const int a = std::min(m_row, m_selRow);
            const int n = std::max(m_row, m_selRow) - a + 1;
            for (int row = a; row + n < m_rows; ++row) m_cells[row][c] = m_cells.at(row + n).at(c);
            for (int row = std::max(a, m_rows - n); row < m_rows; ++row) m_cells[row][c].clear();
        }
        return true;
    }
    return false;
}

// ---- In-cell editor -------------------------------------------------------------------------------------------------

QStringList GridModel::editTypes(const QString& pending) const {
    // The added separators guarantee an entry for every column, however short the list: "$;H" with
    // 4 columns splits into 6 entries, the last four empty.
    const QString types = (pending.isEmpty() ? m_types : pending) + QString(m_cols, QLatin1Char(';'));
    return types.split(QLatin1Char(';'));
}

bool GridModel::openEditor(const QString& type, int cellLeft, int cellTop, int gridTop, int frameWidth) {
    GridEditor& e = m_editor;
    e.type = type;
    if (type == QLatin1String("H") || type == QLatin1String("#")) {
        e.boxWidth = 855;
        e.arrows = true;
        e.frameWidth = 2295;
        e.okLeft = 1260;
        e.quitLeft = 1740;
    } else if (type == QLatin1String("$")) {
        e.boxWidth = 1110;
        e.arrows = false;
        e.frameWidth = 2295;
        e.okLeft = 1260;
        e.quitLeft = 1740;
    } else {
        e.boxWidth = 2095;
        e.arrows = false;
        e.frameWidth = 3295;
        e.okLeft = 2260;
        e.quitLeft = 2740;
    }
    // The type and sizes have already been replaced here, but the text and suffix remain from the
    // previous edit.
    if (type == QLatin1String("*")) {
        e.open = false;
        return false;
    }
    e.open = true;
    e.top = LayoutState::store(static_cast<double>(gridTop) + cellTop);
    e.left = cellLeft;
    // Keeps the editor 250 twips inside the right edge. With frameWidth 5000, a 2295 wide editor
    // at 3000 would end at 5295, so it moves to 2455.
    if (e.left + e.frameWidth > frameWidth - 250) e.left = frameWidth - e.frameWidth - 250;
    const QString c = cell(m_row, m_col);
    const int bracket = txt::InStr(c, QStringLiteral("["));
    // "AB[3]" gives the box "AB" and the suffix "[3]". A cell that starts with the bracket is
    // edited whole.
    if (type == QLatin1String("@") && bracket > 1) {
        e.text = txt::Left(c, bracket - 1);
        e.suffix = txt::Mid(c, bracket);
    } else {
        e.text = c;
        // Without this, acceptEditor would append the suffix of an earlier "@" cell.
        e.suffix.clear();
    }
    return true;
}

void GridModel::acceptEditor() {
    // An empty box leaves the cell as it was. The write goes to the cell current now, so the
    // current cell must not move while the editor is open.
    if (!m_editor.text.isEmpty()) {
        QString v = m_editor.text + m_editor.suffix;
        const QString& t = m_editor.type;
        if (t == QLatin1String("$") || t == QLatin1String("%") || t == QLatin1String("@"))
            v.replace(QLatin1Char(' '), QLatin1Char('_'));
        setCell(m_row, m_col, v);
    }
    closeEditor();
}

void GridModel::stepEditor(int direction, bool hexDisplay) {
    const bool hex = hexDisplay || m_editor.type == QLatin1String("H");
    double v = hex ? static_cast<double>(readHex(m_editor.text)) : number(m_editor.text);
    // Steps up end at 65535 and steps down at 0. The text is rewritten even at a limit, without
    // leading zeros: hexadecimal "00FF" steps up to "100".
    if (direction < 0 && v < 65535) v += 1;
    else if (direction > 0 && v > 0) v -= 1;
    m_editor.text = hex ? QString::number(static_cast<qint64>(v), 16).toUpper() : txt::NumText(v);
}

}  // namespace sheet
