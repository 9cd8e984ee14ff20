#include "globaldata/ui/formeven.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/twips.h"
#include "widgets/ui/menus_widgets.h"

namespace {

const QString kMenuArray = QStringLiteral("mnuEvnEdicores");

QWidget* clientArea(QWidget* main) {
    if (auto* window = qobject_cast<QMainWindow*>(main); window && window->centralWidget())
        return window->centralWidget();
    return main;
}

// The least width of a section that shows its title on the header's two lines, within the header's margins: the
// wider line of the best place to break the title, or the title on one line.
int titleWidth(const QHeaderView* header, const QString& title) {
    const QFontMetrics fm = header->fontMetrics();
    const QStringList words = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int least = fm.horizontalAdvance(title);
    for (int k = 1; k < words.size(); ++k) {
        const int first = fm.horizontalAdvance(words.mid(0, k).join(QLatin1Char(' ')));
        const int second = fm.horizontalAdvance(words.mid(k).join(QLatin1Char(' ')));
        least = std::min(least, std::max(first, second));
    }
    return least + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
}

// The widths given, none below its least: what the columns below it lack is taken from the others, in proportion to
// what each has beyond its least, as far as they have it.
QVector<int> widenedToLeast(const QVector<int>& widths, const QVector<int>& least) {
    QVector<int> fitted(widths.size());
    int lacking = 0;
    int spare = 0;
    for (int c = 0; c < widths.size(); ++c) {
        fitted[c] = std::max(widths[c], least[c]);
        lacking += fitted[c] - widths[c];
        spare += fitted[c] - least[c];
    }
    if (lacking == 0 || spare == 0) return fitted;
    const double share = std::min(1.0, double(lacking) / spare);
    for (int c = 0; c < widths.size(); ++c) fitted[c] -= int(std::ceil((fitted[c] - least[c]) * share));
    return fitted;
}

}  // namespace

Formeven::Formeven(QWidget* main, MainMenus* menus) : QWidget(main, Qt::Tool), m_main(main), m_menus(menus) {
    setObjectName(QStringLiteral("Formeven"));
    setWindowTitle(QStringLiteral("Eventos de Varnok"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("MSFlexGrideven"));
    m_grid->setColumnCount(EventsGrid::kCols);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    // The titles wrap onto two lines, so that each fits its column.
    QHeaderView* header = m_grid->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    header->setTextElideMode(Qt::ElideNone);
    header->setFixedHeight(2 * header->fontMetrics().lineSpacing() +
                           2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2);
    m_grid->viewport()->installEventFilter(this);
    if (QWidget* area = m_main ? clientArea(m_main) : nullptr) {
        resize(area->width() * 86 / 100, area->height() * 84 / 100);
    } else {
        resize(twips::toPx(12000), twips::toPx(6000));
    }
    m_logic.loaded();
}

Formeven::~Formeven() { m_logic.setView(nullptr); }

void Formeven::showInFront() {
    show();
    raise();
    activateWindow();
    m_logic.activated();
}

// ---- EventsView -----------------------------------------------------------------------------------------------------

void Formeven::gridChanged() {
    const EventsGrid& g = m_logic.grid();
    m_grid->setRowCount(std::max(0, g.rows - 1));
    QStringList headers;
    for (int c = 0; c < EventsGrid::kCols; ++c) headers << g.cell(0, c);
    m_grid->setHorizontalHeaderLabels(headers);
    // The last column holds the record keys, for the editor only.
    constexpr int kShown = EventsGrid::kCols - 1;
    m_grid->setColumnWidth(kShown, twips::toPx(g.widths.value(kShown)));
    m_grid->setColumnHidden(kShown, true);
    // The shown columns share the grid's width in proportion, each as wide as its title at least; the window is as
    // wide as all of them at their least, and as high as the titles and a row.
    QHeaderView* header = m_grid->horizontalHeader();
    QVector<int> widths;
    QVector<int> least;
    for (int c = 0; c < kShown; ++c) {
        widths << twips::toPx(g.widths.value(c));
        least << titleWidth(header, headers.at(c));
    }
    const QVector<int> fitted = widenedToLeast(widths, least);
    for (int c = 0; c < kShown; ++c) m_grid->setColumnWidth(c, fitted.at(c));
    const int frame = 2 * m_grid->frameWidth();
    setMinimumSize(std::accumulate(least.cbegin(), least.cend(), 0) + frame +
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid->verticalScrollBar()),
                   header->height() + m_grid->verticalHeader()->defaultSectionSize() + frame);
    for (int r = 1; r < g.rows; ++r) {
        for (int c = 0; c < EventsGrid::kCols; ++c) {
            QTableWidgetItem* item = m_grid->item(r - 1, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
                m_grid->setItem(r - 1, c, item);
            }
            item->setText(g.cell(r, c));
        }
    }
}

void Formeven::showWindow() {
    if (isVisible()) return;
    show();
    raise();
}

void Formeven::fitGrid() { m_grid->setGeometry(rect()); }

int Formeven::gridWidth() const { return twips::fromPx(m_grid->width()); }

QPoint Formeven::windowOrigin() const {
    QWidget* area = m_main ? clientArea(m_main) : nullptr;
    const QPoint at = area ? mapToGlobal(QPoint(0, 0)) - area->mapToGlobal(QPoint(0, 0)) : pos();
    return QPoint(twips::fromPx(at.x()), twips::fromPx(at.y()));
}

int Formeven::gridTop() const { return twips::fromPx(m_grid->y()); }

int Formeven::columnLeft(int column) const {
    if (column >= EventsGrid::kCols) return twips::fromPx(m_grid->width());
    return twips::fromPx(m_grid->columnViewportPosition(column));
}

int Formeven::rowTop(int row) const {
    if (row <= 0) return 0;
    return twips::fromPx(m_grid->horizontalHeader()->height() + m_grid->rowViewportPosition(row - 1));
}

void Formeven::popupMenu(const QList<Modulegral::MenuItemSpec>& items, const QStringList& variables,
                         const QStringList& networkVariables) {
    if (!m_menus) return;
    for (int i = 0; i < items.size(); ++i) {
        QAction* a = m_menus->item(kMenuArray, i);
        if (!a) continue;
        const Modulegral::MenuItemSpec& item = items.at(i);
        const bool separator = item.separator();
        a->setSeparator(separator);
        if (!separator) a->setText(item.caption);
        a->setVisible(item.visible);
    }
    if (!variables.isEmpty()) m_menus->setArrayItems(QStringLiteral("mnuEvnEdicorlistas"), variables);
    if (!networkVariables.isEmpty()) m_menus->setArrayItems(QStringLiteral("mnuEvnEdicorlistvars"), networkVariables);
    m_menus->popup(QStringLiteral("mnuEvnEdicore"));
}

// ---- Events ---------------------------------------------------------------------------------------------------------

bool Formeven::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) m_logic.activated();
    return QWidget::event(event);
}

void Formeven::closeEvent(QCloseEvent* event) {
    // The window hides instead of closing; the events are stored.
    event->ignore();
    m_logic.closing();
}

void Formeven::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitGrid();
}

bool Formeven::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint p = mouse->position().toPoint();
        const int row = m_grid->rowAt(p.y()) + 1;
        const int column = m_grid->columnAt(p.x());
        const int button = mouse->button() == Qt::LeftButton ? 1 : 2;
        if (row >= 1 && column >= 0) {
            m_grid->setCurrentCell(row - 1, column);
            // The grid takes the press first; the menu or dialog of the cell follows.
            QTimer::singleShot(0, this, [this, row, column, button] { m_logic.mouseDown(row, column, button); });
        }
    }
    return QWidget::eventFilter(watched, event);
}
