/*
 * Keeps a combo box's index and text in step, and a grid's cells in one row-by-row array that cell
 * and setCell index only after checking the bounds.
 */
#include "tracer/tracercontrols.h"

namespace tracer {

// The tag stays, so a row index kept there survives a refill.
void ComboBox::clear() {
    rows.clear();
    index = -1;
    text.clear();
}

void ComboBox::select(int row) {
    if (row >= 0 && row < rows.size()) {
        index = row;
        text = rows.at(row);
    } else {
        index = -1;
        text.clear();
    }
}

void TextGrid::resize(int rows, int columns) {
    rows = qMax(0, rows);
    columns = qMax(0, columns);
    QVector<QString> cells(rows * columns);
    // The old array is read with the old width, so m_columns may change only after the copy: cell
    // (1, 2) moves from index 6 to 5 when four columns become three.
    for (int r = 0; r < qMin(rows, m_rows); ++r)
        for (int c = 0; c < qMin(columns, m_columns); ++c) cells[r * columns + c] = m_cells.at(r * m_columns + c);
    m_cells = std::move(cells);
    m_rows = rows;
    m_columns = columns;
    // A grid left without rows puts the current row at 0, not -1.
    if (row >= m_rows) row = qMax(0, m_rows - 1);
    if (column >= m_columns) column = qMax(0, m_columns - 1);
}

QString TextGrid::cell(int r, int c) const {
    if (r < 0 || c < 0 || r >= m_rows || c >= m_columns) return QString();
    return m_cells.at(r * m_columns + c);
}

void TextGrid::setCell(int r, int c, const QString& text) {
    if (r < 0 || c < 0 || r >= m_rows || c >= m_columns) return;
    m_cells[r * m_columns + c] = text;
}

void TextGrid::clear() {
    for (QString& c : m_cells) c.clear();
}

void TextGrid::clearRow(int r) {
    for (int c = 0; c < m_columns; ++c) setCell(r, c, QString());
}

}  // namespace tracer
