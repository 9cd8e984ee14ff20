/*
 * Keeps the table editor's widgets in step with m_logic, which holds the editing state. Clicks,
 * keys and typed text go to m_logic; sync() then copies its state back into the grid, box, menu
 * list and sizes, and syncEditors() does the same for the three floating cell editors. The dialog
 * drives the frame through its showFrame(), accepting(), entering(), applying() and hideFrame()
 * calls. Logic row 0 holds the column titles, so logic row r is table row r - 1.
 */
#include "globaldata/ui/formdlg_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>

#include "platform/twips.h"
#include "widgets/ui/formdlg.h"

namespace {

constexpr int kFrameLeft = 120;
constexpr int kFrameWidth = TableEditor::kGridWidth;
constexpr int kEditorHeight = 285;

// Groups the codes by threes: 0 to 2 give left, 3 to 5 centre, 6 to 8 right, and any other code is
// left again. Codes within a group are not told apart, so 4 and 5 look the same.
Qt::Alignment alignmentOf(int code) {
    switch (code / 3) {
    case 1: return Qt::AlignHCenter | Qt::AlignVCenter;
    case 2: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QFrame* editorFrame(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::NoFrame);
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}

}  // namespace

FormdlgTables::FormdlgTables(Formdlg* dialog) : m_dlg(dialog) {
    m_frame = new QFrame(dialog);
    m_frame->setObjectName(QStringLiteral("Frameeditatablas"));
    m_frame->setGeometry(twips::rectPx(kFrameLeft, 0, kFrameWidth, 4215));
    m_frame->installEventFilter(this);

    m_label = new QLabel(m_frame);
    m_label->setObjectName(QStringLiteral("Textlabeltabla"));
    m_label->setWordWrap(true);
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    m_label->setGeometry(twips::rectPx(120, 120, 4695, 375));
    m_label->installEventFilter(this);

    m_grid = new QTableWidget(m_frame);
    m_grid->setObjectName(QStringLiteral("MSFlexGridtabvals"));
    m_grid->setGeometry(twips::rectPx(0, TableEditor::kGridTop, kFrameWidth, 3615));
    m_grid->setColumnCount(TableEditor::kCols);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    // Mouse presses reach the viewport and key presses the table itself, so eventFilter() has to
    // watch both.
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);

    m_check = new QCheckBox(QStringLiteral("Hex."), m_frame);
    m_check->setObjectName(QStringLiteral("Checktabvalshex"));
    m_check->setFont(bold);
    m_check->setGeometry(twips::rectPx(120, 560, 795, 195));
    m_check->raise();
    connect(m_check, &QCheckBox::clicked, this, [this](bool ticked) {
        if (m_logic.hexClicked(ticked)) {
            // The box shows the grid's base already: the dialog ends as cancelled.
            m_dlg->setPendingAnswer(QString());
            m_dlg->Forzarcierre();
        }
        sync();
        m_dlg->Reiniciatiempo();
    });

    m_frameName = editorFrame(m_frame, "Frametabname");
    m_name = new QLineEdit(m_frameName);
    m_name->setObjectName(QStringLiteral("Texttabname"));
    m_name->installEventFilter(this);
    // textEdited() is emitted for typing but not for setText(), so text written by syncEditors()
    // is not reported back to the logic.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) { m_logic.editorTextChanged(t); });
    m_nameAccept = new QPushButton(QStringLiteral("V"), m_frameName);
    m_nameAccept->setObjectName(QStringLiteral("Commandtabname"));
    connect(m_nameAccept, &QPushButton::clicked, this, [this] { accept(); });

    m_frameValues = editorFrame(m_frame, "Frametabajs");
    m_values = new QLineEdit(m_frameValues);
    m_values->setObjectName(QStringLiteral("Texttabvals"));
    m_values->setAlignment(Qt::AlignRight);
    m_values->installEventFilter(this);
    connect(m_values, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_logic.editorTextChanged(t);
        m_preview->setText(m_logic.editor().preview);
    });
    m_spin = new QScrollBar(Qt::Vertical, m_frameValues);
    m_spin->setObjectName(QStringLiteral("VScrolltabvals"));
    // The bar serves as a pair of step buttons resting at 0. The up arrow moves it to -1,
    // spinStep(-1) runs and the value returns to 0; left at -1 it could not move further up, and a
    // second press would emit nothing.
    m_spin->setRange(-1, 1);
    m_spin->setValue(0);
    m_spin->installEventFilter(this);
    connect(m_spin, &QScrollBar::valueChanged, this, [this](int v) {
        if (v == 0) return;
        m_logic.spinStep(v);
        {
            const QSignalBlocker block(m_spin);
            m_spin->setValue(0);
        }
        syncEditors();
        m_dlg->Reiniciatiempo();
    });
    m_preview = new QLineEdit(m_frameValues);
    m_preview->setObjectName(QStringLiteral("Texttabasc"));
    m_preview->setReadOnly(true);
    m_valuesAccept = new QPushButton(QStringLiteral("V"), m_frameValues);
    m_valuesAccept->setObjectName(QStringLiteral("Commandtabvalsacept"));
    connect(m_valuesAccept, &QPushButton::clicked, this, [this] { accept(); });

    m_frameVar = editorFrame(m_frame, "Frametabvar");
    m_chooser = new QComboBox(m_frameVar);
    m_chooser->setObjectName(QStringLiteral("Combovardlg"));
    m_chooser->setEditable(true);
    connect(m_chooser, &QComboBox::activated, this, [this](int) {
        // The picked text must be in the logic before accept() runs its command. Picking is enough
        // here: this editor has no accept button.
        m_logic.editorTextChanged(m_chooser->currentText());
        accept();
    });

    // A child of the dialog and not of m_frame, so it is not clipped to the frame and has to be
    // hidden separately. It is created after the watched widgets, because eventFilter() handles
    // nothing while m_list is null.
    m_list = new QListWidget(dialog);
    m_list->setObjectName(QStringLiteral("Listmenu"));
    m_list->hide();
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_logic.selectMenuItem(m_list->row(item));
        sync();
        m_dlg->Ubicabotones();
    });
    m_frame->hide();

    for (const char* kind : {"TAB", "KTE", "ROM", "RDR"}) dialog->setFrame(QLatin1String(kind), this);
    // This object has no QObject parent, so it deletes itself when the dialog goes. destroyed() is
    // emitted by the QObject destructor, when the Formdlg part no longer exists; the flag keeps
    // our destructor from calling setFrame() on it.
    connect(dialog, &QObject::destroyed, this, [this] {
        m_dialogGone = true;
        delete this;
    });
}

FormdlgTables::~FormdlgTables() {
    if (m_dialogGone) return;
    for (const char* kind : {"TAB", "KTE", "ROM", "RDR"}) m_dlg->setFrame(QLatin1String(kind), nullptr);
}

// ---- FormdlgFrame -----------------------------------------------------------------------------------------------

void FormdlgTables::hideFrame() {
    m_logic.hideFloating(true);
    m_frame->hide();
    m_list->hide();
    syncEditors();
    // Undoes the hiding that showFrame() does for RDR; the box stays out of sight while its frame
    // is hidden.
    m_check->show();
}

void FormdlgTables::hideFloating(bool withMenuList) {
    m_logic.hideFloating(withMenuList);
    syncEditors();
}

void FormdlgTables::showFrame(const QString& kind, const QString& message, const QString& deflt) {
    m_label->setText(message);
    m_check->setVisible(kind != QLatin1String("RDR"));
    // The table's real row height goes to the logic before open() and before sync() asks for the
    // grid height and editor positions.
    m_logic.setRowHeight(twips::fromPx(m_grid->verticalHeader()->defaultSectionSize()));
    m_logic.open(kind, deflt);
    m_frame->show();
    sync();
}

void FormdlgTables::accepting(const QString&) {
    // An open cell editor is taken into the grid, whatever the kind.
    if (m_logic.editor().open != TableEditor::Editor::None) accept();
}

// Runs the accept command even with no cell editor open, unlike accepting().
void FormdlgTables::entering(const QString&) { accept(); }

void FormdlgTables::applying(const QString&) {
    m_dlg->setPendingAnswer(m_logic.appliedAnswer());
    sync();
}

QString FormdlgTables::acceptedAnswer(const QString&) { return m_logic.acceptedAnswer(); }

// ---- Showing the logic's state ----------------------------------------------------------------------------------

void FormdlgTables::accept() {
    m_logic.Controltablas(QStringLiteral("TAB_ACEPT"));
    sync();
}

void FormdlgTables::sync() {
    // A call that arrives while the widgets are being filled is dropped.
    if (m_syncing) return;
    m_syncing = true;
    const int rows = m_logic.rows();
    // Row 0 is shown as the header: 5 logic rows give 4 table rows, and 0 rows give 0 rather than
    // -1.
    m_grid->setRowCount(std::max(0, rows - 1));
    QStringList titles;
    for (int c = 0; c < TableEditor::kCols; ++c) {
        titles << m_logic.cell(0, c);
        m_grid->setColumnWidth(c, twips::toPx(m_logic.columnWidth(c)));
    }
    m_grid->setHorizontalHeaderLabels(titles);
    for (int r = 1; r < rows; ++r) {
        for (int c = 0; c < TableEditor::kCols; ++c) {
            // Existing items are reused. The table owns the new ones and deletes them when
            // setRowCount() drops their row.
            QTableWidgetItem* item = m_grid->item(r - 1, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_grid->setItem(r - 1, c, item);
            }
            item->setText(m_logic.cell(r, c));
            item->setTextAlignment(alignmentOf(m_logic.columnAlignment(c)));
        }
    }
    const int gridHeight = m_logic.gridHeight();
    m_grid->resize(m_grid->width(), twips::toPx(gridHeight));
    // Frame and dialog follow the grid: a grid height of 3615 twips gives a frame of 4215 and a
    // dialog height of 5015.
    m_frame->resize(m_frame->width(), twips::toPx(gridHeight + 600));
    m_dlg->setHeightTwips(gridHeight + 1400);
    {
        const QSignalBlocker block(m_check);
        m_check->setChecked(m_logic.hexTicked());
    }
    const TableEditor::RowMenu& menu = m_logic.menu();
    if (menu.visible) {
        m_list->clear();
        m_list->addItems(menu.items);
        m_list->setGeometry(twips::rectPx(menu.left, menu.top, 2400, menu.height));
        m_list->show();
        m_list->raise();
    } else {
        m_list->hide();
    }
    syncEditors();
    m_syncing = false;
}

void FormdlgTables::syncEditors() {
    const TableEditor::CellEditor& e = m_logic.editor();
    // Read before the setVisible() calls, which would make an editor that is just opening look as
    // if it had been open already.
    const bool wasOpen = m_frameName->isVisible() || m_frameValues->isVisible() || m_frameVar->isVisible();
    m_frameName->setVisible(e.open == TableEditor::Editor::Name);
    m_frameValues->setVisible(e.open == TableEditor::Editor::Value);
    m_frameVar->setVisible(e.open == TableEditor::Editor::Variable);
    QLineEdit* focus = nullptr;
    if (e.open == TableEditor::Editor::Name) {
        m_frameName->setGeometry(twips::rectPx(e.left, e.top, e.width, kEditorHeight));
        m_name->setGeometry(twips::rectPx(0, 0, e.boxWidth, kEditorHeight));
        m_nameAccept->setGeometry(twips::rectPx(e.acceptLeft, 0, 875, 275));
        // Setting the same text again would move the cursor to the end in the middle of typing.
        if (m_name->text() != e.text) m_name->setText(e.text);
        focus = m_name;
    } else if (e.open == TableEditor::Editor::Value) {
        m_frameValues->setGeometry(twips::rectPx(e.left, e.top, e.width, kEditorHeight));
        m_values->setGeometry(twips::rectPx(0, 0, e.boxWidth, kEditorHeight));
        m_spin->setGeometry(twips::rectPx(e.spinLeft, 0, 345, 275));
        m_preview->setGeometry(twips::rectPx(e.previewLeft, 0, 285, 285));
        m_valuesAccept->setGeometry(twips::rectPx(e.acceptLeft, 0, 255, 275));
        if (m_values->text() != e.text) m_values->setText(e.text);
        m_preview->setText(e.preview);
        focus = m_values;
    } else if (e.open == TableEditor::Editor::Variable) {
        m_frameVar->setGeometry(twips::rectPx(e.left, e.top, e.width, kEditorHeight));
        m_chooser->setGeometry(twips::rectPx(0, 0, e.boxWidth, kEditorHeight));
        // Filled on opening and not on later passes, so that a refresh keeps what is in the edit
        // field.
        if (!wasOpen) {
            const QSignalBlocker block(m_chooser);
            m_chooser->clear();
            m_chooser->addItems(m_logic.variableNames());
            m_chooser->setEditText(e.text);
        }
        focus = m_chooser->lineEdit();
    }
    // Done on opening alone; otherwise each spin step, which also ends in syncEditors(), would
    // select the text and take the focus again.
    if (focus && !wasOpen) {
        focus->selectAll();
        focus->setFocus();
    }
}

// ---- Events ---------------------------------------------------------------------------------------------------------

bool FormdlgTables::eventFilter(QObject* watched, QEvent* event) {
    // Events that come while the widgets are being built.
    if (!m_list) return QObject::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (watched == m_grid->viewport() && type == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint p = mouse->position().toPoint();
        // rowAt() counts from 0 and gives -1 below the last row, so a press on the second table
        // row gives 2 and one below the rows gives 0. Beside the columns the logic gets column -1,
        // while the current cell falls back to column 0.
        const int row = m_grid->rowAt(p.y()) + 1;
        const int column = m_grid->columnAt(p.x());
        if (row >= 1) m_grid->setCurrentCell(row - 1, std::max(0, column));
        // Viewport points start below the header; mapTo() adds its height to give a point in the
        // whole grid.
        const QPoint inGrid = m_grid->viewport()->mapTo(m_grid, p);
        m_logic.gridMouseDown(row, column, mouse->button() == Qt::LeftButton ? 1 : 2,
                              QPoint(twips::fromPx(inGrid.x()), twips::fromPx(inGrid.y())));
        sync();
        m_dlg->Reiniciatiempo();
        // The table does not see the press, which is why the current cell is set by hand above.
        return true;
    }
    if (watched == m_grid && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Escape and Enter go on as 27 and 13, other keys with their Qt code, for example 65 for
        // A. The table gets none of them, so it does no key navigation of its own.
        m_dlg->Procesateclas(key == Qt::Key_Escape                           ? 27
                             : key == Qt::Key_Return || key == Qt::Key_Enter ? 13
                                                                             : key,
                             QStringLiteral("ESC"));
        return true;
    }
    if ((watched == m_name || watched == m_values || watched == m_spin) && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
        if (key == Qt::Key_Escape) {
            hideFloating(false);
            return true;
        }
        m_dlg->Reiniciatiempo();
        return false;
    }
    if ((watched == m_frame || watched == m_label) && type == QEvent::MouseButtonPress) {
        // A press beside the grid closes the floating parts; returning false lets it go on to the
        // widget as well.
        m_logic.hideFloating(true);
        sync();
        return false;
    }
    return QObject::eventFilter(watched, event);
}
