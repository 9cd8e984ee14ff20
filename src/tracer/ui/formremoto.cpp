/*
 * Draws the state that FormremotoLogic keeps in its ctl member and hands the user's clicks, typing
 * and keys back to it. build() makes the widgets once and then pulls the first state through
 * changed(), the same way later updates arrive; changed() reads ctl, so ctl has to be up to date
 * before the call. Updates from code could echo back as edits, so m_syncing and signals that only
 * the user raises keep the two directions apart. The logic counts a grid's header as row 0 and the
 * table widgets do not, so row numbers shift by one between them.
 */
#include "tracer/ui/formremoto.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include "platform/twips.h"
#include "taskeditor/surface.h"
#include "taskeditor/textmetrics.h"
#include "widgets/ui/activationwatch.h"

using namespace gateway;

namespace {

// The buttons are as wide as their bold captions need, side by side; the options frame, the window and the grids
// follow them.
const int kButtonPlaces[5][4] = {{240, 120, 1830, 375},
                                 {2085, 120, 1860, 375},
                                 {3960, 120, 1905, 375},
                                 {5880, 120, 1605, 375},
                                 {7500, 120, 1590, 375}};
// The last button ends at 7500 + 1590 = 9090, and the options frame starts 90 twips after it. With
// the frame's width and a margin of 240 the window comes to 9180 + 1695 + 240 = 11115 twips.
constexpr int kOptionsLeft = 9180;
constexpr int kOptionsWidth = 1695;
constexpr int kWidth = kOptionsLeft + kOptionsWidth + 240;
constexpr int kGridLeft = 240;
// Equal margins on both sides leave 11115 - 480 = 10635 twips, so the grids end at 10875, flush
// with the right edge of the options frame.
constexpr int kGridWidth = kWidth - 2 * kGridLeft;
// The port box holds the list's separator whole; the status box takes the rest of its line.
constexpr int kPortWidth = 2025;
// This comes to 2385, which leaves the status box 10875 - 2385 = 8490 twips up to the grids' right
// edge.
constexpr int kStatusLeft = kGridLeft + kPortWidth + 120;

QFont boldFont() { return TextMetrics::canvasFont().font(true); }

}  // namespace

Formremoto::Formremoto(QWidget* mainWindow, LinkClock& clock)
    : QWidget(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_logic(std::make_unique<FormremotoLogic>(*this, clock)) {
    // The logic has to exist by now, since build() reads the button captions and the first state
    // from it.
    build();
    // The logic hears the window leave only for another window of the program (a window manager's move is no such
    // leaving) and come back only after it left.
    new ActivationWatch(
        this, [this] { m_logic->deactivated(); }, [this] { m_logic->activated(); });
}

Formremoto::~Formremoto() = default;

void Formremoto::build() {
    setObjectName(QStringLiteral("Formremoto"));
    setWindowTitle(QString::fromUtf8("Módulo Externo de Comunicaciones"));
    // The height is provisional: the Height step at the end of build() replaces it with the one in
    // the logic's state.
    setFixedSize(twips::toPx(kWidth), twips::toPx(8910));
    setMouseTracking(true);
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(m_logic->ctl.buttonCaption[size_t(i)], this);
        b->setObjectName(QStringLiteral("Commandgate%1").arg(i));
        b->setFont(boldFont());
        b->setGeometry(
            twips::rectPx(kButtonPlaces[i][0], kButtonPlaces[i][1], kButtonPlaces[i][2], kButtonPlaces[i][3]));
        // Enter events go to the widget under the pointer, not to the window, so the filter sits
        // on each widget whose entry has to fold the options frame.
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] { m_logic->buttonClicked(i); });
        m_buttons[size_t(i)] = b;
    }
    m_comboport = new QComboBox(this);
    m_comboport->setObjectName(QStringLiteral("Comboport"));
    m_comboport->setGeometry(twips::rectPx(kGridLeft, 600, kPortWidth, 315));
    m_comboport->installEventFilter(this);
    // activated is raised only by the user's choice, so filling the box or selecting a row from
    // code does not reach the logic.
    connect(m_comboport, qOverload<int>(&QComboBox::activated), this,
            [this](int row) { m_logic->comboportChosen(row); });
    m_status = new QLineEdit(this);
    m_status->setObjectName(QStringLiteral("Textgate"));
    m_status->setReadOnly(true);
    m_status->setGeometry(twips::rectPx(kStatusLeft, 600, kGridLeft + kGridWidth - kStatusLeft, 315));
    m_status->installEventFilter(this);

    m_options = new QFrame(this);
    m_options->setObjectName(QStringLiteral("Framecheck"));
    m_options->setFrameShape(QFrame::Box);
    m_options->setAutoFillBackground(true);
    m_options->installEventFilter(this);
    m_optionsLabel = new QLabel(QStringLiteral("Opciones"), m_options);
    m_optionsLabel->setObjectName(QStringLiteral("Labelopciones"));
    m_optionsLabel->setAlignment(Qt::AlignCenter);
    m_optionsLabel->setGeometry(twips::rectPx(240, 180, 1215, 255));
    m_optionsLabel->installEventFilter(this);
    m_resetCode = new QCheckBox(QStringLiteral("Reinicia cod"), m_options);
    m_resetCode->setObjectName(QStringLiteral("Checkinicod"));
    m_resetCode->setFont(boldFont());
    m_resetCode->setGeometry(twips::rectPx(120, 600, kOptionsWidth - 135, 255));
    // toggled is raised by setChecked() as well, so the flag has to be tested here, or a state
    // shown by changed() would return as an edit.
    connect(m_resetCode, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_syncing) m_logic->resetCodeEdited(on);
    });
    m_eraseFlash = new QCheckBox(QStringLiteral("Borrar Flash"), m_options);
    m_eraseFlash->setObjectName(QStringLiteral("Checkflash"));
    m_eraseFlash->setFont(boldFont());
    m_eraseFlash->setGeometry(twips::rectPx(120, 960, kOptionsWidth - 135, 255));
    connect(m_eraseFlash, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_syncing) m_logic->eraseFlashEdited(on);
    });

    // The table's own editing is off, because a separate line edit is laid over the cell instead.
    // The viewport gets a filter of its own, since it receives the mouse events and the table does
    // not.
    const auto makeGrid = [this](const char* name) {
        auto* g = new QTableWidget(this);
        g->setObjectName(QLatin1String(name));
        g->verticalHeader()->setVisible(false);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->horizontalHeader()->setFont(boldFont());
        g->installEventFilter(this);
        g->viewport()->installEventFilter(this);
        return g;
    };
    m_parameters = makeGrid("MSFlexGridgate");
    // A click on the first data row, row 0 of the widget, arrives in the logic as row 1.
    connect(m_parameters, &QTableWidget::cellClicked, this,
            [this](int row, int column) { m_logic->parameterGridClicked(row + 1, column); });
    m_scan = makeGrid("MSFlexGridscan");
    connect(m_scan, &QTableWidget::cellClicked, this,
            [this](int row, int column) { m_logic->scanGridClicked(row + 1, column); });

    // The edit boxes are children of the window and not of a grid, and stay hidden until
    // placeEdit() gives them a cell.
    const auto makeEdit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setFrame(false);
        e->setStyleSheet(QStringLiteral("background-color: #F8F8F8"));
        e->installEventFilter(this);
        e->hide();
        return e;
    };
    m_parameterEdit = makeEdit("Texteditgate");
    // textEdited, unlike textChanged, stays silent on setText(), so a text put in by placeEdit()
    // is not taken for typing.
    connect(m_parameterEdit, &QLineEdit::textEdited, this, [this](const QString& t) { m_logic->parameterEditText(t); });
    m_scanEdit = makeEdit("Texteditscan");
    connect(m_scanEdit, &QLineEdit::textEdited, this, [this](const QString& t) { m_logic->scanEditText(t); });

    // Status and the two edit boxes are left out and stay as made above, empty and hidden. Layout
    // comes after Height, so the last test in showScanGrid() sees both the window's height and the
    // grid's place.
    for (RemoteControl c :
         {RemoteControl::Caption, RemoteControl::Height, RemoteControl::Buttons, RemoteControl::Options,
          RemoteControl::Checks, RemoteControl::Layout, RemoteControl::Parameters, RemoteControl::Scan})
        changed(c);
}

// ---- FormremotoView ------------------------------------------------------------------------------------------------

void Formremoto::showGrid(QTableWidget* w, const tracer::TextGrid& grid, const QList<int>& widths, bool boldNames) {
    // Row 0 of the text grid supplies the headers, so 5 grid rows fill 4 table rows. qMax keeps a
    // grid without rows from asking for -1.
    w->setRowCount(qMax(0, grid.rows() - 1));
    w->setColumnCount(grid.columns());
    QStringList headers;
    for (int c = 0; c < grid.columns(); ++c) headers << grid.cell(0, c);
    w->setHorizontalHeaderLabels(headers);
    // The widths are percentages of 10635 - 380 = 10255 twips: 40 and 60 give 4102 and 6153. A
    // column past the end of the list keeps the width it has.
    const int inner = kGridWidth - 380;
    for (int c = 0; c < grid.columns() && c < widths.size(); ++c)
        w->setColumnWidth(c, twips::toPx(double(inner) * widths.at(c) / 100));
    for (int r = 1; r < grid.rows(); ++r) {
        w->setRowHeight(r - 1, twips::toPx(300));
        for (int c = 0; c < grid.columns(); ++c) {
            // Items are made once and reused, so their shade and alignment stay as the first fill
            // set them. The table owns them and deletes those of rows that setRowCount() takes
            // away.
            QTableWidgetItem* item = w->item(r - 1, c);
            if (!item) {
                w->setItem(r - 1, c, item = new QTableWidgetItem);
                // boldNames shades column 0 and aligns all the columns to the left; it sets no
                // font.
                if (boldNames && c == 0) item->setBackground(colour::toQColor(0xE0E4E8));
                item->setTextAlignment(boldNames ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::Alignment(Qt::AlignCenter));
            }
            // Cells that did not change are not written again, which spares their repaint on a
            // refresh.
            if (item->text() != grid.cell(r, c)) item->setText(grid.cell(r, c));
        }
    }
}

void Formremoto::placeEdit(QLineEdit* edit, QTableWidget* grid, const EditBox& box, bool secret) {
    const QSignalBlocker block(edit);
    // Row 0 is the header and has no cell to edit, so a row below 1 hides the box just as a
    // cleared visible flag does.
    if (!box.visible || box.row < 1) {
        edit->hide();
        return;
    }
    // visualRect() counts from the viewport's corner while the box is placed in the window, hence
    // the mapping. The result follows the column widths and scroll position of this moment; the
    // box does not move along if they change later.
    const QRect cell = grid->visualRect(grid->model()->index(box.row - 1, box.column));
    const QPoint at = grid->viewport()->mapTo(this, cell.topLeft());
    // The parameter box is 5295 twips wide whatever its cell. The scan box is 50 twips narrower
    // than its cell, and qAbs keeps a very narrow cell from giving a negative width.
    const int width = edit == m_parameterEdit ? twips::toPx(5295) : qAbs(cell.width() - twips::toPx(50));
    edit->setGeometry(at.x() + twips::toPx(60), at.y() + twips::toPx(70), width, twips::toPx(255));
    // Set on each call, as the same box serves secret and plain rows by turns.
    edit->setEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
    edit->setText(box.text);
    edit->show();
    // The box is a sibling of the grid and has to be above it to be seen. With the whole text
    // selected, the first key typed replaces it.
    edit->raise();
    edit->selectAll();
    edit->setFocus();
}

void Formremoto::changed(RemoteControl control) {
    // While this is set, the check boxes' signals are not passed on as edits.
    m_syncing = true;
    const RemoteControls& c = m_logic->ctl;
    switch (control) {
    case RemoteControl::Caption: setWindowTitle(c.caption); break;
    case RemoteControl::Height:
        // The height has to change before showScanGrid() compares the grid with it. bottom() is
        // the last pixel row inside: a grid at 200 with a height of 100 ends at 299, so it shows
        // in a window 300 high but not in one of 299.
        setFixedHeight(twips::toPx(c.height));
        showScanGrid();
        break;
    case RemoteControl::Buttons:
        for (size_t i = 0; i < m_buttons.size(); ++i) {
            m_buttons[i]->setText(c.buttonCaption[i]);
            m_buttons[i]->setEnabled(c.buttonEnabled[i]);
        }
        break;
    case RemoteControl::Status: m_status->setText(c.status); break;
    case RemoteControl::Options:
        // Closed, 500 twips show the label, which ends at 435, and cut off the check boxes. Open,
        // 1400 twips take in both, as they end at 855 and 1215.
        m_options->setGeometry(twips::rectPx(kOptionsLeft, 0, kOptionsWidth, c.optionsOpen ? 1400 : 500));
        m_options->raise();
        break;
    case RemoteControl::Checks:
        m_resetCode->setChecked(c.resetCode);
        m_eraseFlash->setChecked(c.eraseFlash);
        break;
    case RemoteControl::Layout:
        m_parameters->setGeometry(
            twips::rectPx(kGridLeft, RemoteControls::kParameterTop, kGridWidth, c.parameterHeight));
        m_scan->setGeometry(twips::rectPx(kGridLeft, c.scanTop, kGridWidth, c.scanHeight));
        // The grids were made after the options frame and would otherwise cover the part of it
        // that overlaps them.
        m_options->raise();
        showScanGrid();
        break;
    case RemoteControl::Parameters: showGrid(m_parameters, c.parameters, {40, 60}, true); break;
    case RemoteControl::Scan:
        // The number of columns picks the widths: nine take the Velcore ones, any other number the
        // Mqtt ones. A change to the columns of either table has to be matched here.
        showGrid(m_scan, c.scan, scanColumnWidths(c.scan.columns() == 9 ? Client::Velcore : Client::Mqtt), false);
        break;
    case RemoteControl::ParameterEdit:
        placeEdit(m_parameterEdit, m_parameters, c.parameterEdit, secretRow(c.parameterEdit.row));
        break;
    case RemoteControl::ScanEdit: placeEdit(m_scanEdit, m_scan, c.scanEdit, false); break;
    }
    m_syncing = false;
}

// A client without a scan table ends the window above the scan grid: the grid shows only when it fits whole.
void Formremoto::showScanGrid() { m_scan->setVisible(m_scan->geometry().bottom() < height()); }

void Formremoto::showInFront() {
    show();
    raise();
    activateWindow();
}

void Formremoto::setBusyPointer(bool busy) {
    // The calls do not nest: a single false removes the pointer, however many times true came
    // before.
    if (busy) setCursor(Qt::WaitCursor);
    else unsetCursor();
}

QObject* Formremoto::portBox() { return m_comboport; }

QStringList Formremoto::portRows() const {
    QStringList rows;
    for (int i = 0; i < m_comboport->count(); ++i) rows << m_comboport->itemText(i);
    return rows;
}

// The index is -1 while no row is selected.
int Formremoto::portIndex() const { return m_comboport->currentIndex(); }

void Formremoto::popupScanMenu(const QStringList& captions) {
    // exec() runs its own event loop and returns null when the menu is dismissed, and then nothing
    // is reported. The choice goes back as its caption, so the captions have to differ for the
    // logic to tell them apart.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuRemscan"));
    for (const QString& caption : captions) menu.addAction(caption);
    if (QAction* chosen = menu.exec(QCursor::pos())) m_logic->scanMenuChosen(chosen->text());
}

void Formremoto::setClipboard(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(text);
    }
}

// ---- Events
// ----------------------------------------------------------------------------------------------------------

void Formremoto::closeEvent(QCloseEvent* event) {
    // The close is refused, so the window and its contents stay alive; the logic gets the request
    // and has hideWindow() for hiding it.
    event->ignore();
    m_logic->closeRequested();
}

bool Formremoto::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
        // The check boxes count neither as the frame nor as outside it, so the pointer can go from
        // the label to a check box without the frame folding under it.
        if (watched == m_options || watched == m_optionsLabel) m_logic->Marcoopciones(QStringLiteral("OPEN"));
        else if (watched != m_resetCode && watched != m_eraseFlash) m_logic->Marcoopciones(QStringLiteral("CLOSE"));
        break;
    case QEvent::FocusIn:
        if (watched == m_comboport) m_logic->comboportFocused();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and the keypad's Enter both become 13 and Escape 27; 0 stands for all other keys,
        // which go on to the box as usual.
        const int code = key == Qt::Key_Return || key == Qt::Key_Enter ? 13 : key == Qt::Key_Escape ? 27 : 0;
        if (code && watched == m_parameterEdit) {
            m_logic->parameterEditKey(code);
            // The key ends here, so neither the box nor the window behind it acts on it a second
            // time.
            return true;
        }
        if (code && watched == m_scanEdit) {
            m_logic->scanEditKey(code);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (watched == m_scan->viewport()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                // indexAt() expects viewport coordinates, which the event has because it was sent
                // to the viewport. A click beside or below the cells gives an invalid index and is
                // dropped.
                const QModelIndex index = m_scan->indexAt(mouse->position().toPoint());
                if (index.isValid()) m_logic->scanGridRightClick(index.row() + 1, index.column());
            }
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}
