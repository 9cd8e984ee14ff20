#pragma once
// The grid of a "GRD" row as a value: text cells addressed by row and column with row 0 the header row and
// column 0 the fixed first column, built from a grid description (Descripciongrilla)
//   height | columns ("$" for both scroll bars) | rows ("$" blocks editing) | widths % | types | headers | data
// and read and written through the request and assignment texts of the sheets. It keeps the current cell, the
// other end of the selection, the cell under the mouse pointer and the state of the in-cell editor.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include "propsheets/sheetlayout.h"

namespace sheet {

enum class CellAlign { General, Left, Center, Right };

// The in-cell editor: what it shows and where (twips; the frame's place in the sheet frame).
struct GridEditor {
    bool open = false;
    QString type;    // the edited column's type
    QString text;    // the box
    QString suffix;  // the set-aside part of an "@" cell, from its "["
    int left = 0;
    int top = 0;
    int frameWidth = 2295;
    int boxWidth = 855;
    int okLeft = 1260;
    int quitLeft = 1740;
    bool arrows = false;
};

class GridModel {
public:
    static constexpr int kMaxRows = 32767;
    static constexpr int kMaxCols = 256;

    // Sets scroll bars, size, blocking, types, widths, alignments, headers and data from a description; cells
    // the data does not reach keep their text. gridWidth is the grid's width in twips. Answers the natural
    // height: the header and the filled rows, kGridRowHeight each, and 100 twips.
    int dimension(const QString& description, int gridWidth);

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    bool bothScrollBars() const { return m_hScroll; }
    bool blocked() const { return m_blocked; }
    const QString& types() const { return m_types; }
    int columnWidth(int c) const { return c >= 0 && c < m_widths.size() ? m_widths.at(c) : 0; }
    CellAlign alignment(int c) const { return c >= 0 && c < m_aligns.size() ? m_aligns.at(c) : CellAlign::General; }
    // The left of a column and the top of a row within the grid, without scrolling.
    int columnLeft(int c) const;
    int rowTop(int r) const { return r * kGridRowHeight; }

    // "" outside the grid.
    QString cell(int r, int c) const;
    bool setCell(int r, int c, const QString& text);

    // Current cell, the other end of the selection and the cell under the mouse pointer.
    int currentRow() const { return m_row; }
    int currentCol() const { return m_col; }
    int selRow() const { return m_selRow; }
    int selCol() const { return m_selCol; }
    int mouseRow() const { return m_mouseRow; }
    int mouseCol() const { return m_mouseCol; }
    // Makes (r, c) the current cell and the whole selection (held within the grid).
    void setCurrent(int r, int c);
    // The selection from the current cell (its anchor) to (r, c).
    void setSelectionEnd(int r, int c);
    void setMouse(int r, int c) {
        m_mouseRow = r;
        m_mouseCol = c;
    }

    // "PRM:", "ROW:n", "COL:n", "CEL:rr,cc", "SEL:n"; anything else the body text.
    QString request(const QString& request) const;
    // "CELL:...", LF + body, "COL:...", "CUT:cc". False when the value is none of these (the editor's
    // acceptance); the caller closes the editor in every case.
    bool assign(const QString& value);

    QString bodyText() const;

    // ---- In-cell editor --------------------------------------------------------------------------------------
    GridEditor& editor() { return m_editor; }
    const GridEditor& editor() const { return m_editor; }
    // The column types to edit with (pending types when given, else the grid's own), one per column.
    QStringList editTypes(const QString& pending) const;
    // Opens the editor on the current cell with the column's type; false (closed) for a read-only "*" column.
    // cellLeft and cellTop place the current cell within the grid; gridTop is the grid's top in the sheet frame.
    bool openEditor(const QString& type, int cellLeft, int cellTop, int gridTop, int frameWidth);
    // Writes the box (with the set-aside suffix) into the current cell unless the box is empty; closes.
    void acceptEditor();
    void closeEditor() { m_editor.open = false; }
    // One step of the number in the box: direction -1 the upper arrow (up), +1 the lower arrow (down).
    void stepEditor(int direction, bool hexDisplay);

private:
    void resize(int rows, int cols);
    QString columnText(int c) const;
    QString rowText(int r) const;
    // The row and column of a "rr,cc=" or "AA,AA=" address at position pos (from 1); false when none.
    bool address(const QString& value, int pos, int& r, int& c) const;

    int m_rows = 2;
    int m_cols = 2;
    bool m_hScroll = false;
    bool m_blocked = false;
    QString m_types;
    QVector<int> m_widths;
    QVector<CellAlign> m_aligns;
    QVector<QStringList> m_cells{QStringList{QString(), QString()}, QStringList{QString(), QString()}};
    int m_row = 1;
    int m_col = 1;
    int m_selRow = 1;
    int m_selCol = 1;
    int m_mouseRow = 0;
    int m_mouseCol = 0;
    GridEditor m_editor;
};

}  // namespace sheet
