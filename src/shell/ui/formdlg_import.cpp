/*
 * Lets the user pick a task to import from the applications of a folder, inside the shared dialog.
 * The dialog calls showFrame, accepting, declining and acceptedAnswer, and clicks and mouse moves
 * arrive as events; nearly all of them end in Controlimporta, where a command word selects the
 * step. Loading fills the grid and clears the selection, a click on a row selects it and enables
 * the Ok button, and accepting stores the answer in the dialog, from which acceptedAnswer then
 * reads it. The folder, the selected cell and the heights in twips are the state these steps
 * share.
 */
#include "shell/ui/formdlg_import.h"

#include <QFileSystemModel>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QToolTip>
#include <QTreeView>

#include "platform/basictext.h"
#include "platform/modulegral_folders.h"
#include "platform/twips.h"
#include "store/classcore.h"
#include "widgets/ui/formdlg.h"
#include "widgets/ui/windowplace.h"

using namespace txt;

namespace {

constexpr int kFrameWidth = 9375;
// Lengths here are in twips and become pixels only when a widget is placed.
constexpr int kFrameLeft = 120;
constexpr int kGridTop = 400;
constexpr int kRowHeight = 285;  // twips of every grid row, the title row included: the font and its margins
constexpr int kMaxGridHeight = 5000;
constexpr int kFolderWidth = 3600;
constexpr int kColumns = 5;

// Translates the alignment codes in the task list's answer: 4 centres, 7 aligns right and any
// other code aligns left.
Qt::Alignment alignmentOf(int code) {
    switch (code) {
    case 4: return Qt::AlignHCenter | Qt::AlignVCenter;
    case 7: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

// Builds both frames hidden as children of the dialog, then enters this object under "ITK" as the
// last step, when all its widgets exist.
FormdlgImport::FormdlgImport(Formdlg* dialog) : m_dlg(dialog) {
    m_frameimport = new QFrame(dialog);
    m_frameimport->setObjectName(QStringLiteral("Frameimport"));
    m_frameimport->setGeometry(twips::rectPx(kFrameLeft, 0, kFrameWidth, m_frameHeight));

    m_textlabelimport = new QLabel(m_frameimport);
    m_textlabelimport->setObjectName(QStringLiteral("Textlabelimport"));
    QFont bold = m_textlabelimport->font();
    bold.setBold(true);
    m_textlabelimport->setFont(bold);
    m_textlabelimport->setGeometry(twips::rectPx(0, 60, kFrameWidth, 300));

    m_grid = new QTableWidget(m_frameimport);
    m_grid->setObjectName(QStringLiteral("MSFlexGridimport"));
    m_grid->setGeometry(twips::rectPx(0, kGridTop, kFrameWidth, 2000));
    m_grid->setColumnCount(kColumns);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid's own selection is off because IMP_SELECT colours the chosen row itself. The
    // current cell still works and is what IMP_SELECT reads.
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(twips::toPx(kRowHeight));
    m_grid->horizontalHeader()->setFixedHeight(twips::toPx(kRowHeight));
    // The columns share the grid's width: no horizontal scroll bar takes the rows' place.
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, moves would be reported only while a button is held down, and the tool tip
    // would not follow the mouse. The filter sits on the viewport because that is the widget which
    // receives the mouse events.
    m_grid->setMouseTracking(true);
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &QTableWidget::cellClicked, this, &FormdlgImport::gridClicked);

    m_framedirlist = new QFrame(dialog);
    m_framedirlist->setObjectName(QStringLiteral("Framedirlist"));
    m_framedirlist->setFrameShape(QFrame::Box);
    m_framedirlist->setAutoFillBackground(true);
    m_dirModel = new QFileSystemModel(m_framedirlist);
    m_dirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_dirModel->setRootPath(QString());
    m_dirimport = new QTreeView(m_framedirlist);
    m_dirimport->setObjectName(QStringLiteral("Dirimport"));
    m_dirimport->setModel(m_dirModel);
    // Leaves only the name column of the file model.
    for (int c = 1; c < m_dirModel->columnCount(); ++c) m_dirimport->hideColumn(c);
    m_dirimport->setHeaderHidden(true);
    // The order is fixed: IMP_SELDIR takes index 0 as the choice and any other as cancelling.
    const char* captions[2] = {"Seleccionar", "Cancelar"};
    for (int i = 0; i < 2; ++i) {
        m_commanddirlist[i] = new QPushButton(QLatin1String(captions[i]), m_framedirlist);
        m_commanddirlist[i]->setObjectName(QStringLiteral("Commanddirlist_%1").arg(i));
        connect(m_commanddirlist[i], &QPushButton::clicked, this, [this, i] { folderButton(i); });
    }
    m_framedirlist->hide();
    m_frameimport->hide();

    dialog->setFrame(QStringLiteral("ITK"), this);
    // The frame's widgets go with the dialog; a frame made with new goes with it too.
    connect(dialog, &QObject::destroyed, this, [this] {
        // Set before the delete, so that the destructor does not call a dialog that is already
        // being destroyed.
        m_dialogGone = true;
        delete this;
    });
}

FormdlgImport::~FormdlgImport() {
    // When this object goes first, the dialog must forget it, or it would keep a dangling pointer.
    if (!m_dialogGone) m_dlg->setFrame(QStringLiteral("ITK"), nullptr);
}

// Words are compared exactly, and an unknown one answers with an empty text. Some steps call this
// method again with another word, so a change to one word can affect several paths.
QString FormdlgImport::Controlimporta(const QString& word, const QString& argument, const QString& extra) {
    if (word == QLatin1String("IMP_LOAD")) {
        // The argument counts only while no folder is set. Once one is, later calls load that
        // folder again, whatever default they bring.
        if (m_folder.isEmpty()) m_folder = argument.isEmpty() ? Modulegral::programFolder() : argument;
        const QStringList fields =
            Split(core().Importaobjetos(QStringLiteral("LOD_TAREAS"), m_folder, QString()), QStringLiteral("|"));
        // Field 11 is the last one read, so a shorter answer leaves the grid's contents as they
        // are. The selection is cleared below in either case.
        if (fields.size() > 11) {
            m_grid->clear();
            const int rows = ValInt(fields.at(0));
            m_grid->setRowCount(qMax(rows, 0));
            // The frame lines on both sides are taken off before the percentages of field 5 are
            // applied: a usable width of 9000 twips at 20 percent gives a column of 1800.
            const int width = twips::fromPx(m_grid->width() - 2 * m_grid->frameWidth());
            QStringList titles;
            for (int i = 0; i < kColumns; ++i) {
                const double percent = Val(Item(fields.at(5), i, QStringLiteral(";")));
                m_grid->setColumnWidth(i, twips::toPx(static_cast<double>(RoundEven(width * percent / 100))));
                titles << Item(fields.at(7), i, QStringLiteral(";"));
            }
            m_grid->setHorizontalHeaderLabels(titles);
            const QStringList lines = Split(fields.at(11), QStringLiteral(":"));
            for (int n = 1; n <= rows; ++n) {
                // value() gives an empty line when field 11 holds fewer lines than field 0
                // announces, where at() would fail.
                const QString line = lines.value(n - 1);
                for (int i = 0; i < kColumns; ++i) {
                    // Column 0 is the running number made here, so the answer's cells are shifted
                    // by one: its first goes to column 1.
                    const QString text = i == 0 ? QString::number(n) : Item(line, i - 1, QStringLiteral(";"));
                    auto* item = new QTableWidgetItem(text);
                    item->setTextAlignment(alignmentOf(ValInt(Item(fields.at(6), i, QStringLiteral(";")))));
                    m_grid->setItem(n - 1, i, item);
                }
            }
            // Must follow setRowCount, since the height is computed from the number of rows.
            Controlimporta(QStringLiteral("IMP_SIZE"));
        }
        // Zero means nothing is selected, as selected rows count from 1. The current cell is also
        // reset, so that IMP_SELECT finds no row until the next click.
        m_row = 0;
        m_column = 0;
        m_grid->setCurrentCell(-1, -1);
        m_grid->clearSelection();
        for (int r = 0; r < m_grid->rowCount(); ++r)
            for (int c = 0; c < kColumns; ++c)
                if (QTableWidgetItem* item = m_grid->item(r, c)) item->setBackground(QBrush());
        return QString();
    }
    if (word == QLatin1String("IMP_SIZE")) {
        // One row more is counted for the titles. Ten rows give 285 * 11 + 100 = 3235, a frame of
        // 3835 and a dialog height of 4635. From 17 rows on the grid stays at 5000 and scrolls.
        m_gridHeight = qMin(kRowHeight * (m_grid->rowCount() + 1) + 100, kMaxGridHeight);
        // A grid below 2000, as with five rows (1810), gets a frame of 2600, so the folder list
        // keeps a usable height.
        m_frameHeight = m_gridHeight >= 2000 ? m_gridHeight + 600 : 2600;
        m_grid->resize(m_grid->width(), twips::toPx(m_gridHeight));
        m_frameimport->resize(m_frameimport->width(), twips::toPx(m_frameHeight));
        // The folder list covers the right part of the import frame, with both right edges in
        // line.
        m_framedirlist->setGeometry(
            twips::rectPx(kFrameLeft + kFrameWidth - kFolderWidth, 0, kFolderWidth, m_frameHeight));
        m_dirimport->setGeometry(twips::rectPx(60, 60, kFolderWidth - 120, m_frameHeight - 600));
        m_commanddirlist[0]->setGeometry(twips::rectPx(60, m_frameHeight - 480, 1600, 360));
        m_commanddirlist[1]->setGeometry(twips::rectPx(kFolderWidth - 1660, m_frameHeight - 480, 1600, 360));
        m_dlg->setHeightTwips(m_frameHeight + 800);
        // The taller dialog stays within the screen's available area.
        windowplace::placeInside(m_dlg, m_dlg->pos());
        m_dlg->Ubicabotones();
        return QString();
    }
    if (word == QLatin1String("IMP_OPENDIR")) {
        chooseFolder(m_folder);
        m_framedirlist->show();
        // Both frames are children of the dialog and overlap, so the folder list has to be brought
        // to the front.
        m_framedirlist->raise();
        return QString();
    }
    if (word == QLatin1String("IMP_SELDIR")) {
        if (ValInt(argument) == 0 && !chosenFolder().isEmpty()) {
            // Set before the load, because IMP_LOAD ignores its argument when a folder is already
            // there.
            m_folder = chosenFolder();
            Controlimporta(QStringLiteral("IMP_LOAD"), m_folder);
        }
        m_framedirlist->hide();
        return QString();
    }
    if (word == QLatin1String("IMP_SELECT")) {
        const int row = m_grid->currentRow() + 1;
        const int column = m_grid->currentColumn();
        // A click on the number column, or no current cell, selects nothing and leaves the earlier
        // selection in place.
        if (row <= 0 || column <= 0) return QString();
        // Every cell is repainted, which also removes the colour of the row chosen before. The
        // number column stays uncoloured.
        for (int r = 0; r < m_grid->rowCount(); ++r)
            for (int c = 0; c < kColumns; ++c)
                if (QTableWidgetItem* item = m_grid->item(r, c))
                    item->setBackground(r == row - 1 && c >= 1 ? m_grid->palette().highlight() : QBrush());
        m_row = row;
        m_column = column;
        return QStringLiteral("OK");
    }
    if (word == QLatin1String("IMP_GETSEL")) {
        if (m_row <= 0 || m_column <= 0) return QString();
        const auto cell = [this](int c) {
            const QTableWidgetItem* item = m_grid->item(m_row - 1, c);
            return item ? item->text() : QString();
        };
        // The answer is the texts of columns 1, 2 and 4 and the folder, joined by "|"; column 3 is
        // not part of it.
        return cell(1) + QLatin1Char('|') + cell(2) + QLatin1Char('|') + cell(4) + QLatin1Char('|') + m_folder;
    }
    if (word == QLatin1String("IMP_UPDATE")) {
        // The answer is fixed at this moment and IMP_ACEPT only reads it back, so IMP_UPDATE has
        // to run first.
        m_dlg->setPendingAnswer(Controlimporta(QStringLiteral("IMP_GETSEL")));
        return QString();
    }
    if (word == QLatin1String("IMP_ACEPT")) return m_dlg->pendingAnswer();
    if (word == QLatin1String("IMP_TOOLTT")) {
        // Undoes the conversion made in eventFilter. The point is relative to the viewport, as
        // indexAt expects.
        const QPoint at(twips::toPx(Val(argument)), twips::toPx(Val(extra)));
        const QModelIndex index = m_grid->indexAt(at);
        QString tip;
        if (index.isValid() && index.column() > 0) {
            const QTableWidgetItem* item = m_grid->item(index.row(), index.column());
            tip = item ? Trim(item->text()) : QString();
        }
        // Set even when empty, so that the tip of the last cell disappears over the number column
        // and the free area.
        m_grid->setToolTip(tip);
        return QString();
    }
    return QString();
}

void FormdlgImport::hideFrame() {
    m_frameimport->hide();
    m_framedirlist->hide();
}

void FormdlgImport::showFrame(const QString&, const QString& message, const QString& deflt) {
    // Stays disabled until gridClicked gets "OK" for a row.
    m_dlg->button(Formdlg::OkButton)->setEnabled(false);
    m_textlabelimport->setText(message);
    m_frameimport->show();
    Controlimporta(QStringLiteral("IMP_LOAD"), deflt);
    // Covers a load whose answer was too short to size the grid: a height of 0 means that IMP_SIZE
    // has not run yet.
    if (m_gridHeight == 0) Controlimporta(QStringLiteral("IMP_SIZE"));
}

void FormdlgImport::accepting(const QString&) { Controlimporta(QStringLiteral("IMP_UPDATE")); }

bool FormdlgImport::declining(const QString&) {
    // Declining opens the folder list and leaves the selection and the pending answer alone.
    Controlimporta(QStringLiteral("IMP_OPENDIR"));
    return true;
}

QString FormdlgImport::acceptedAnswer(const QString&) { return Controlimporta(QStringLiteral("IMP_ACEPT")); }

void FormdlgImport::chooseFolder(const QString& folder) {
    const QModelIndex index = m_dirModel->index(folder);
    // A folder the model does not know leaves the tree's current choice as it was.
    if (!index.isValid()) return;
    m_dirimport->setCurrentIndex(index);
    m_dirimport->scrollTo(index);
}

QString FormdlgImport::chosenFolder() const {
    const QModelIndex index = m_dirimport->currentIndex();
    return index.isValid() ? m_dirModel->filePath(index) : QString();
}

void FormdlgImport::gridClicked(int row, int column) {
    // IMP_SELECT takes no position but reads the current cell, so it must be set first.
    m_grid->setCurrentCell(row, column);
    if (Controlimporta(QStringLiteral("IMP_SELECT")) == QLatin1String("OK"))
        m_dlg->button(Formdlg::OkButton)->setEnabled(true);
    m_dlg->Reiniciatiempo();
}

void FormdlgImport::folderButton(int index) {
    Controlimporta(QStringLiteral("IMP_SELDIR"), QString::number(index));
    m_dlg->Reiniciatiempo();
}

bool FormdlgImport::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseMove) {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        Controlimporta(QStringLiteral("IMP_TOOLTT"), QString::number(twips::fromPx(p.x())),
                       QString::number(twips::fromPx(p.y())));
    }
    // The base class answers false, so the move is only observed and still reaches the grid.
    return QObject::eventFilter(watched, event);
}
