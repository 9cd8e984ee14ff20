#pragma once
// The state of the controls of the tracer's windows as their logic keeps it: combo boxes with their rows,
// selection, text and tag, scroll bars, and text grids addressed by row and column. The windows show these and
// report the user's changes back; tests read and drive them directly.
#include <QString>
#include <QStringList>
#include <QVector>

namespace tracer {

// A combo box. The tag is free text the code keeps with the box (a row index to restore after a refill).
struct ComboBox {
    QStringList rows;
    int index = -1;  // selected row, -1 for none
    QString text;    // the shown text: the selected row's, or what the user typed
    QString tag;

    void clear();
    void add(const QString& row) { rows << row; }
    int count() const { return int(rows.size()); }
    // Selects a row (its text becomes the box's text); an index outside the rows clears the selection and text.
    void select(int row);
};

struct ScrollBar {
    int minimum = 0;
    int maximum = 32767;
    int smallStep = 1;
    int largeStep = 1;
    int value = 0;
    // The value clamped to the bar's range.
    int clamp(int v) const { return v < minimum ? minimum : (v > maximum ? maximum : v); }
};

// A grid of text cells, row 0 the header; cells outside the grid read "" and are not written.
class TextGrid {
public:
    TextGrid() = default;
    TextGrid(int rows, int columns) { resize(rows, columns); }

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    // Changes the size, keeping the texts of the cells that remain.
    void resize(int rows, int columns);
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // Empties every cell, header included.
    void clear();
    // Empties every cell of one row.
    void clearRow(int row);

    int row = 0;  // the current cell
    int column = 0;

private:
    int m_rows = 0;
    int m_columns = 0;
    QVector<QString> m_cells;
};

}  // namespace tracer
