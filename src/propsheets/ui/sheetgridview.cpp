/*
 * Shows a sheet's GridModel as a Qt table. The grid's row 0 and column 0 become the headers, so a
 * Qt index is one less than the grid's number throughout. Texts are read from the grid on demand,
 * while size, column widths and selection are taken over in reload(), which ends in syncCurrent().
 * The other way, selectionMoved() writes the user's selection into the grid and the event filter
 * writes the cell under the mouse; m_syncing keeps the first path from echoing into the second.
 * The grid is fetched anew by a function at each use and may be null.
 */
#include "propsheets/ui/sheetgridview.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "platform/twips.h"
#include "propsheets/ui/sheetgeometry.h"

using sheet::CellAlign;
using sheet::GridModel;

namespace {

Qt::Alignment alignmentOf(CellAlign align, const QString& text) {
    switch (align) {
    case CellAlign::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case CellAlign::Center: return Qt::AlignCenter;
    case CellAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    // General leaves the switch, and the cell's own text decides below.
    case CellAlign::General: break;
    }
    // Text to the left, numbers to the right.
    return (txt::IsNumeric(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// Data columns and rows: the fixed ones are the headers.
QSize sizeOf(const GridModel* g) { return g ? QSize(g->cols() - 1, g->rows() - 1) : QSize(0, 0); }

}  // namespace

// ---- Model --------------------------------------------------------------------------------------------------------

SheetGridModel::SheetGridModel(std::function<GridModel*()> grid, QObject* parent)
    : QAbstractTableModel(parent), m_grid(std::move(grid)), m_size(sizeOf(m_grid())) {}

// The view sees the size of the last reload, so that the grid's size never changes under it.
int SheetGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_size.height(); }

// A valid parent is a cell, and cells of a table have no children. A grid of 5 columns counts 4
// here.
int SheetGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_size.width(); }

QVariant SheetGridModel::data(const QModelIndex& index, int role) const {
    const GridModel* g = m_grid();
    if (!g || !index.isValid()) return {};
    // The cell at index (0, 0) is the grid's cell (1, 1).
    const QString text = g->cell(index.row() + 1, index.column() + 1);
    if (role == Qt::DisplayRole) return text;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(alignmentOf(g->alignment(index.column() + 1), text));
    return {};
}

QVariant SheetGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const GridModel* g = m_grid();
    if (!g) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role != Qt::DisplayRole) return {};
    return orientation == Qt::Horizontal ? g->cell(0, section + 1) : g->cell(section + 1, 0);
}

Qt::ItemFlags SheetGridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void SheetGridModel::reload() {
    const QSize size = sizeOf(m_grid());
    if (size != m_size) {
        beginResetModel();
        // The size changes between the begin and end calls, because the view may ask for the
        // counts again as soon as the reset ends.
        m_size = size;
        endResetModel();
        return;
    }
    // Same size: the texts changed, the view keeps its scrolling.
    if (size.width() > 0 && size.height() > 0)
        emit dataChanged(index(0, 0), index(size.height() - 1, size.width() - 1));
    // Sent even when there are no data cells, since a grid with nothing but its fixed row still
    // has header texts; the clamp keeps the last section from becoming -1.
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, size.width() - 1));
    emit headerDataChanged(Qt::Vertical, 0, std::max(0, size.height() - 1));
}

// ---- View ---------------------------------------------------------------------------------------------------------

SheetGridView::SheetGridView(std::function<GridModel*()> grid, QWidget* parent)
    : QTableView(parent), m_grid(grid), m_model(new SheetGridModel(std::move(grid), this)) {
    // Has to come before the connections at the end: setModel gives the view a new selection
    // model.
    setModel(m_model);
    // The program's font rather than the sheet's larger one: the rows and the columns are measured for it.
    QFont font = QApplication::font();
    // Marks each font property as set explicitly, so that nothing is filled in from the parent's
    // font.
    font.setResolveMask(QFont::AllPropertiesResolved);
    setFont(font);
    horizontalHeader()->setFont(font);
    verticalHeader()->setFont(font);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    const int rowPx = twips::toPx(sheet::kGridRowHeight);
    // The style's own minimum could otherwise hold the rows above the sheet's row height.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(rowPx);
    horizontalHeader()->setMinimumSectionSize(0);
    // The header's text stands between the style's margins.
    horizontalHeader()->setFixedHeight(std::max(
        rowPx,
        QFontMetrics(font).height() + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader())));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, moves arrive only while a button is down, and the grid would not learn the
    // cell the mouse merely passes over.
    viewport()->setMouseTracking(true);
    viewport()->installEventFilter(this);
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    // Both signals are needed, as the current cell and the selected range can change one without
    // the other.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { selectionMoved(); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionMoved(); });
}

void SheetGridView::reload() {
    GridModel* g = m_grid();
    if (!g) return;
    {
        // A reset and the hiding of columns can move the current cell; while the guard stands,
        // selectionMoved() does not write that into the grid.
        const BusyGuard syncing(m_syncing);
        // Comes before the widths, because the columns sized below exist only once the model has
        // its new size.
        m_model->reload();
        setHorizontalScrollBarPolicy(g->bothScrollBars() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        const int fixedWidth = g->columnWidth(0);
        // A fixed column of width 0 means a grid without row headers.
        verticalHeader()->setVisible(fixedWidth > 0);
        verticalHeader()->setFixedWidth(sheetpx::x(fixedWidth));
        for (int c = 1; c < g->cols(); ++c) {
            const int w = g->columnWidth(c);
            setColumnHidden(c - 1, w <= 0);
            if (w > 0) horizontalHeader()->resizeSection(c - 1, sheetpx::x(w));
        }
    }
    // A model reset drops the view's selection, so it is restored from the grid.
    syncCurrent();
}

void SheetGridView::syncCurrent() {
    GridModel* g = m_grid();
    if (!g) return;
    {
        const BusyGuard syncing(m_syncing);
        QItemSelectionModel* sel = selectionModel();
        if (g->currentRow() >= 1 && g->currentCol() >= 1) {
            // The grid's current cell is the anchor and its selection end becomes Qt's current
            // cell. Current (2, 3) with end (4, 5) gives the indexes (1, 2) and (3, 4).
            const QModelIndex anchor = m_model->index(g->currentRow() - 1, g->currentCol() - 1);
            const QModelIndex end = m_model->index(std::max(1, g->selRow()) - 1, std::max(1, g->selCol()) - 1);
            // NoUpdate moves just the current cell; the next line then replaces the selection as a
            // whole.
            sel->setCurrentIndex(end, QItemSelectionModel::NoUpdate);
            sel->select(QItemSelection(anchor, end), QItemSelectionModel::ClearAndSelect);
        } else {
            // A current cell in a fixed row or column has no index in the view, so nothing is
            // selected.
            sel->clear();
        }
    }
    viewport()->update();
}

void SheetGridView::selectionMoved() {
    GridModel* g = m_grid();
    if (m_syncing || !g) return;
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return;
    // The anchor is the corner opposite the current cell. With rows 1 to 3 and columns 2 to 4
    // selected and the current cell at (3, 4), it is (1, 2), and the grid gets (2, 3) and the end
    // (4, 5). With no range or several, the current cell stands for both.
    int anchorRow = current.row();
    int anchorCol = current.column();
    const QItemSelection selection = selectionModel()->selection();
    if (selection.size() == 1) {
        const QItemSelectionRange& range = selection.first();
        if (range.contains(current)) {
            anchorRow = current.row() == range.top() ? range.bottom() : range.top();
            anchorCol = current.column() == range.left() ? range.right() : range.left();
        }
    }
    g->setCurrent(anchorRow + 1, anchorCol + 1);
    g->setSelectionEnd(current.row() + 1, current.column() + 1);
}

// The answer carries the column in x and the row in y, in the grid's numbering. In a grid of 6
// rows a position below the last one gives r = 4 and so row 5; a negative position gives the fixed
// row or column, 0.
QPoint SheetGridView::gridCellAt(const QPoint& pos) const {
    const GridModel* g = m_grid();
    if (!g) return {};
    int r = rowAt(pos.y());
    int c = columnAt(pos.x());
    // Beyond the last row or column: the last one.
    if (r < 0) r = pos.y() < 0 ? -1 : g->rows() - 2;
    if (c < 0) c = pos.x() < 0 ? -1 : g->cols() - 2;
    return QPoint(c + 1, r + 1);
}

// Viewport positions follow the scrolling and begin after the headers, so the header sizes are
// added. A current cell in a fixed row or column starts at 0.
QPoint SheetGridView::cellOrigin() const {
    const GridModel* g = m_grid();
    if (!g) return {};
    const int headerWidth = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    const int headerHeight = horizontalHeader()->height();
    const int x = g->currentCol() <= 0 ? 0 : headerWidth + columnViewportPosition(g->currentCol() - 1);
    const int y = g->currentRow() <= 0 ? 0 : headerHeight + rowViewportPosition(g->currentRow() - 1);
    // The width scale is taken out of x alone, since heights are drawn unscaled.
    return QPoint(sheetpx::xTwips(x), twips::fromPx(y));
}

bool SheetGridView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        if (GridModel* g = m_grid()) {
            if (watched == viewport()) {
                const QPoint cell = gridCellAt(pos);
                g->setMouse(cell.y(), cell.x());
            } else if (watched == horizontalHeader()->viewport()) {
                // Section 2 is the grid's column 3; beyond the last section the index is -1, which
                // gives 0.
                g->setMouse(0, horizontalHeader()->logicalIndexAt(pos) + 1);
            } else if (watched == verticalHeader()->viewport()) {
                g->setMouse(verticalHeader()->logicalIndexAt(pos) + 1, 0);
            }
        }
        // Releases over the cells are reported after the view took them (mouseReleaseEvent).
        if (type == QEvent::MouseButtonRelease && watched != viewport()) reportRelease(mouse->button());
    }
    // The event goes on to the view, so recording the mouse does not take away selecting or
    // scrolling.
    return QTableView::eventFilter(watched, event);
}

void SheetGridView::mouseReleaseEvent(QMouseEvent* event) {
    // The view goes first, so that the selection is already in the grid when the release is
    // reported.
    QTableView::mouseReleaseEvent(event);
    reportRelease(event->button());
}

// Emits 1 for the left button and 2 for the right; other buttons are not reported.
void SheetGridView::reportRelease(Qt::MouseButton button) {
    if (button == Qt::LeftButton) emit mouseReleased(1);
    else if (button == Qt::RightButton) emit mouseReleased(2);
}
