/*
 * Builds the communications window and joins it to a Commlink in both directions. Clicks, port
 * choices and check-box changes go to the link; the link calls back through the CommView methods
 * to refresh the widgets, ask the user or reach other windows. Both constructors end in init(),
 * which creates the link, then the guard, then the widgets. Refreshes of the port box and the
 * check boxes run with m_updating set, so that the signals they cause are not taken for the user's
 * actions.
 */
#include "seriallink/ui/formcom.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include "platform/busyguard.h"
#include "platform/twips.h"
#include "ports/commandhost.h"
#include "ports/mainwindowport.h"
#include "ports/toolport.h"
#include "seriallink/commlink.h"
#include "seriallink/linkclock.h"
#include "seriallink/qtserialline.h"
#include "store/modulegral_desktop.h"
#include "taskeditor/textmetrics.h"
#include "widgets/ui/activationwatch.h"
#include "widgets/ui/windowplace.h"

namespace {

const char* const kCaptions[5] = {"Conectar", "Instalar Driver", "Programa", "Actualizar", "Dispositivos"};
// Left, top, width and height in twips of the buttons, by index; each as wide as its caption needs.
const int kButtonPlaces[5][4] = {
    {240, 60, 1095, 375}, {120, 60, 1500, 375}, {3090, 60, 1095, 375}, {4275, 60, 1095, 375}, {1710, 60, 1290, 375}};
// The port box holds a port's device name and the list's separator whole; the check boxes and the window follow.
constexpr int kPortLeft = 5490;
constexpr int kPortWidth = 2040;
constexpr int kCheckWidth = 810;
// Each place follows from the one before: DTR at 5490 + 2040 + 120 = 7650, RTS at 7650 + 810 + 60
// = 8520, and a window 8520 + 810 + 120 = 9450 twips wide.
constexpr int kDtrLeft = kPortLeft + kPortWidth + 120;
constexpr int kRtsLeft = kDtrLeft + kCheckWidth + 60;
constexpr int kWidth = kRtsLeft + kCheckWidth + 120;

}  // namespace

// Filled only by the constructor that is given no port. The header merely declares it, so the
// destructor has to be defined in this file, where the type is complete.
struct Formcom::Owned {
    QtSerialLine line;
    SystemPortEnumerator ports;
    QtLinkClock clock;
};

Formcom::Formcom(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_owned(std::make_unique<Owned>()),
      m_main(mainWindow) {
    init(m_owned->line, m_owned->ports, m_owned->clock);
}

Formcom::Formcom(QWidget* mainWindow, SerialLine& line, PortEnumerator& ports, LinkClock& clock)
    : QWidget(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_main(mainWindow) {
    init(line, ports, clock);
}

// The guard goes first because it was given the link's pointer. Resetting the link here, and not
// after the body, also means that the child widgets and the line, ports and clock it was given in
// m_owned still exist while it is destroyed.
Formcom::~Formcom() {
    m_guard.reset();
    m_link.reset();
}

void Formcom::init(SerialLine& line, PortEnumerator& ports, LinkClock& clock) {
    // The widgets are not built yet, so the link's constructor must not call view methods that use
    // them.
    m_link = std::make_unique<Commlink>(line, ports, clock, *this);
    m_guard = std::make_unique<PortGuard<CommPort>>(m_link.get());
    build();
    // The window hides when another window of the program becomes active (its own dialogs and menus do not count).
    new ActivationWatch(this, [this] { hide(); });
}

void Formcom::build() {
    setObjectName(QStringLiteral("Formcom"));
    setWindowTitle(QStringLiteral("Comunicaciones Secuenciador"));
    setFixedSize(twips::toPx(kWidth), twips::toPx(4545));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        windowplace::placeInside(this, screen->availableGeometry().center() - rect().center());

    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(kCaptions[i]), this);
        b->setObjectName(QStringLiteral("Commandcom%1").arg(i));
        b->setGeometry(
            twips::rectPx(kButtonPlaces[i][0], kButtonPlaces[i][1], kButtonPlaces[i][2], kButtonPlaces[i][3]));
        // m_textcom is created further down; the lambda reads the member only when a click comes.
        connect(b, &QPushButton::clicked, this, [this, i] {
            m_textcom->setFocus();
            m_link->Commandcom_Click(i);
        });
        m_buttons[i] = b;
    }
    // Stays hidden because its place overlaps that of button 1. It still exists, so indexes 0 to 4
    // remain valid for commandcom() and buttonsChanged().
    m_buttons[0]->setVisible(false);

    m_comboport = new QComboBox(this);
    m_comboport->setObjectName(QStringLiteral("Comboport"));
    m_comboport->setEditable(true);
    m_comboport->setGeometry(twips::rectPx(kPortLeft, 80, kPortWidth, 315));
    m_comboport->installEventFilter(this);
    connect(m_comboport, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (!m_updating) m_link->chooseRow(index);
    });

    m_checkdtr = new QCheckBox(QStringLiteral("DTR"), this);
    m_checkdtr->setObjectName(QStringLiteral("Checkdtr"));
    m_checkdtr->setGeometry(twips::rectPx(kDtrLeft, 120, kCheckWidth, 255));
    connect(m_checkdtr, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_updating) m_link->setCheckdtr(on ? 1 : 0);
    });
    m_checkrts = new QCheckBox(QStringLiteral("RTS"), this);
    m_checkrts->setObjectName(QStringLiteral("Checkrts"));
    m_checkrts->setGeometry(twips::rectPx(kRtsLeft, 120, kCheckWidth, 255));
    // Ticked before the signal is connected, so this starting state is not reported to the link as
    // a change.
    m_checkrts->setChecked(true);
    connect(m_checkrts, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_updating) m_link->setCheckrts(on ? 1 : 0);
    });

    m_textcom = new QPlainTextEdit(this);
    m_textcom->setObjectName(QStringLiteral("Textcom"));
    m_textcom->setReadOnly(true);
    m_textcom->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The program's pinned font at 8.25 points, bold.
    m_textcom->setFont(TextMetrics::canvasFont().font(true));
    m_textcom->setGeometry(twips::rectPx(120, 480, kWidth - 225, 3615));

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBarcom"));
    m_progress->setGeometry(twips::rectPx(240, 4200, kWidth - 345, 255));
    m_progress->setTextVisible(false);
}

void Formcom::Formload() { m_link->Formload(m_main); }

QPushButton* Formcom::commandcom(int index) const { return index >= 0 && index < 5 ? m_buttons[index] : nullptr; }

// Setting the whole text puts the view and the cursor back at the top, so both are moved to the
// end to keep the latest output in sight.
void Formcom::consoleChanged(const QString& text) {
    m_textcom->setPlainText(text);
    m_textcom->verticalScrollBar()->setValue(m_textcom->verticalScrollBar()->maximum());
    QTextCursor cursor = m_textcom->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_textcom->setTextCursor(cursor);
}

void Formcom::progressChanged(int minimum, int maximum, int value, bool visible) {
    // The range comes first: QProgressBar ignores a value that lies outside its current range.
    m_progress->setRange(minimum, maximum);
    m_progress->setValue(value);
    m_progress->setVisible(visible);
}

// Refills the list only when its rows differ from the ones shown, then sets the selection and the
// text on every call.
void Formcom::portBoxChanged(const QStringList& rows, int selected, const QString& text) {
    const BusyGuard updating(m_updating);
    QStringList shown;
    for (int i = 0; i < m_comboport->count(); ++i) shown << m_comboport->itemText(i);
    if (shown != rows) {
        m_comboport->clear();
        m_comboport->addItems(rows);
    }
    m_comboport->setCurrentIndex(selected);
    // Must follow setCurrentIndex(), which overwrites the edit text with the selected row. This
    // way the box can show a text that is in no row.
    m_comboport->setEditText(text);
}

// A list shorter than five leaves the remaining buttons as they are, and entries past the fifth
// are ignored.
void Formcom::buttonsChanged(const QList<bool>& enabled) {
    for (int i = 0; i < 5 && i < enabled.size(); ++i) m_buttons[i]->setEnabled(enabled.at(i));
}

void Formcom::checksChanged(int dtr, int rts) {
    // setChecked() emits toggled() when the state changes; the flag keeps that from going back to
    // the link as a user's choice.
    const BusyGuard updating(m_updating);
    m_checkdtr->setChecked(dtr > 0);
    m_checkrts->setChecked(rts > 0);
}

void Formcom::showWindow() {
    show();
    raise();
}

void Formcom::setBusyPointer(bool busy) {
    if (busy) setCursor(Qt::WaitCursor);
    else unsetCursor();
}

// Anything but a combo box, null included, leaves no mirror, and the two methods below then do
// nothing. The pointer also clears itself when the box is destroyed.
void Formcom::setMirror(QObject* box) { m_mirror = qobject_cast<QComboBox*>(box); }

void Formcom::setMirrorRows(const QStringList& rows) {
    if (!m_mirror) return;
    m_mirror->clear();
    m_mirror->addItems(rows);
}

void Formcom::setMirrorText(const QString& text) {
    if (!m_mirror) return;
    if (m_mirror->isEditable()) {
        m_mirror->setEditText(text);
    } else {
        // A fixed list can show only its own rows, so a text it lacks leaves the selection
        // unchanged.
        const int i = m_mirror->findText(text);
        if (i >= 0) m_mirror->setCurrentIndex(i);
    }
}

// Cancelling answers an empty string, which the caller cannot tell from an empty text that was
// accepted.
QString Formcom::inputBox(const QString& prompt, const QString& deflt) {
    QInputDialog dialog(this);
    dialog.setWindowTitle(windowTitle());
    dialog.setLabelText(prompt);
    dialog.setTextValue(deflt);
    // Wide enough for its title beside the title bar's icon and three buttons, and for the whole text it offers:
    // the dialog's layout takes its width from the text field.
    QFont bold = dialog.font();
    bold.setBold(true);
    const int bar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QMargins margins = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
    // The margins are taken off because the width is set on the field and the layout adds them
    // around it. With a 150-pixel title, a 20-pixel bar and margins of 9 on each side this gives
    // 150 + 100 - 18 = 232, used unless the offered text needs more.
    const int title = QFontMetrics(bold).horizontalAdvance(windowTitle()) + 5 * bar - margins.left() - margins.right();
    if (auto* edit = dialog.findChild<QLineEdit*>())
        edit->setMinimumWidth(qMax(title, edit->fontMetrics().horizontalAdvance(deflt) + bar));
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

// An empty caption stands for a separator. The chosen caption itself is what Instaladriver()
// receives, so rewording an entry changes the text the link has to recognise.
void Formcom::popupOptions() {
    QMenu menu(this);
    for (const char* caption : {"Salir de este Menú", "", "Instalar CH340", "", "Desinstalar CH340"}) {
        if (!*caption) menu.addSeparator();
        else menu.addAction(QString::fromUtf8(caption));
    }
    // Opens below button 1 and blocks until the menu closes; dismissing it gives null and nothing
    // is run.
    if (QAction* chosen = menu.exec(mapToGlobal(m_buttons[1]->geometry().bottomLeft())))
        m_link->Instaladriver(chosen->text());
}

void Formcom::Modeportview(int index, const QString& listing) { mainWindow().Modeportview(index, listing); }

QString Formcom::toolWord(const QString& word, const QString& argument) {
    return toolController().Controlherramientas(word, argument);
}

void Formcom::Habilitacomandos(const QString& word) { commandHost().Habilitacomandos(word); }
int Formcom::Administradoractivo() { return Modulegral::Administradoractivo(); }
void Formcom::Abreadministrador() { Modulegral::Abreadministrador(); }

// The link decides: when queryClose() answers false the event is ignored and the window stays
// open.
void Formcom::closeEvent(QCloseEvent* event) {
    if (m_link->queryClose()) event->accept();
    else event->ignore();
}

// Only takes note of the focus and passes each event on, so the port box behaves as usual.
bool Formcom::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_comboport && event->type() == QEvent::FocusIn) m_link->setComboTag(QStringLiteral("COMM"));
    return QWidget::eventFilter(watched, event);
}
