#pragma once
// The grid of a "GRD" row: a table view over the logic's grid model, showing row 0 as the column headers and
// column 0 as the row headers (the fixed row and column), with the current cell, the selection and the cell
// under the mouse pointer reported back to the model.
#include <QAbstractTableModel>
#include <QTableView>

#include <functional>

#include "propsheets/gridmodel.h"

class SheetGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // grid answers the model of the row each time (the rows may move).
    explicit SheetGridModel(std::function<sheet::GridModel*()> grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The grid's size or texts changed.
    void reload();

private:
    std::function<sheet::GridModel*()> m_grid;
    QSize m_size;  // columns and rows shown
};

class SheetGridView : public QTableView {
    Q_OBJECT
public:
    explicit SheetGridView(std::function<sheet::GridModel*()> grid, QWidget* parent = nullptr);

    SheetGridModel* gridModel() const { return m_model; }
    // Applies the grid's size, widths, scroll bars, texts and current cell.
    void reload();
    // The current cell's place within the grid as shown (twips).
    QPoint cellOrigin() const;
    // The cell at a position of the viewport as the grid numbers it (row 0 and column 0 the fixed ones).
    QPoint gridCellAt(const QPoint& viewportPos) const;

signals:
    // A mouse button was released over the grid (1 left, 2 right).
    void mouseReleased(int button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void reportRelease(Qt::MouseButton button);
    void selectionMoved();
    void syncCurrent();

    std::function<sheet::GridModel*()> m_grid;
    SheetGridModel* m_model = nullptr;
    bool m_syncing = false;
};
