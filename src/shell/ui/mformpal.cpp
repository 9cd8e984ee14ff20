/*
 * Builds the main window's toolbar, status boxes, menus and timers, and carries out what other
 * windows ask of them. A toolbar click leaves as commandRequested with the button's key, while
 * status texts and mark colours come in through the IndicatorView overrides once m_indicators has
 * this window as its view. Tool windows are made on demand by registered factories and stay in
 * m_loaded until they are unloaded or destroyed. Two waits can let events in while they run, the
 * delay and a simulation step, so their handlers are guarded by flags. A close passes the busy
 * gate, then ends a pending connection, then asks QueryUnload.
 */
#include "shell/ui/mformpal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <utility>

#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "platform/closeguard.h"
#include "platform/twips.h"
#include "platform/wait.h"
#include "ports/indicatorport.h"
#include "ports/menus_tables.h"
#include "ports/simulatorport.h"
#include "shell/modulegral_tools.h"
#include "shell/ui/imagelist.h"
#include "shell/ui/modulegral_forms.h"
#include "store/classcore.h"
#include "widgets/ui/formdlg.h"

using namespace txt;

namespace {

// Not an owning pointer. It is set near the end of the constructor, after the controls exist, and
// the destructor clears it only when it still points to the window being destroyed.
Mformpal* g_instance = nullptr;

// A colour number (blue, green, red) as a colour.
QColor colourOf(qint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }


// The buttons that need an open port; no port is open when the program starts.
const char* const kPortButtons[] = {"tbnQuemar", "tbnActualizar", "tbnTestKor", "tbnInicKor"};

// The box has no frame and takes the button colour as its background, so it reads like a label
// although its text can be selected. The text colour is in blue, green, red order: 0xC00000 gives
// blue 192 and 0x4000 gives green 64.
QLineEdit* statusBox(QWidget* parent, const QString& name, qint32 fore) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFrame(false);
    box->setReadOnly(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    pal.setColor(QPalette::Text, colourOf(fore));
    box->setPalette(pal);
    return box;
}

// The square is created hidden, and showMark later replaces its style sheet without showing it.
QFrame* mark(QWidget* parent, const QString& name, int left, int top) {
    auto* shape = new QFrame(parent);
    shape->setObjectName(name);
    shape->setGeometry(twips::rectPx(left, top, 135, 135));
    shape->setStyleSheet(
        QStringLiteral("background-color: %1; border-radius: 4px;").arg(colourOf(Indicators::kClean).name()));
    shape->hide();
    return shape;
}

}  // namespace

Mformpal* Mformpal::instance() { return g_instance; }

Mformpal::Mformpal(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Mformpal"));
    setWindowTitle(QStringLiteral("Secuenciador Microcontrolado"));
    setWindowIcon(imagelist::programIcon());
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    setCentralWidget(m_mdi);
    // The filter sits on the viewport because QMdiArea is a scroll area: mouse events on its empty
    // background arrive there, not at the area itself.
    m_mdi->viewport()->installEventFilter(this);

    // The toolbar must come first: buildStatusFrame uses it as the parent of the status frame and
    // adds the frame behind the buttons.
    buildToolbar();
    buildStatusFrame();
    buildMenus();

    m_timersim = new QTimer(this);
    m_timersim->setObjectName(QStringLiteral("Timersim"));
    // Only a starting value, 25 ticks a second. The timer is not started here; the simulation
    // timer port sets its own interval and starts it.
    m_timersim->setInterval(40);
    connect(m_timersim, &QTimer::timeout, this, &Mformpal::timersimTick);
    m_timerretardo = new QTimer(this);
    m_timerretardo->setObjectName(QStringLiteral("Timerretardo"));
    // A single-shot timer becomes inactive when it fires, which is the state RetardoCore waits
    // for.
    m_timerretardo->setSingleShot(true);
    connect(m_timerretardo, &QTimer::timeout, this, &Mformpal::timerretardoTick);

    // The IndicatorView overrides use the status boxes, marks and buttons without a null check, so
    // the view is set only after all of them are built.
    m_indicators.setView(this);
    // Only the way to make the dialog is stored here; the dialog itself is created by the first
    // toolWindow call for this name.
    registerToolWindow(QStringLiteral("Formdlg"), [](Mformpal& main) { return new Formdlg(&main); });
    g_instance = this;
    closeguard::install();
}

Mformpal::~Mformpal() {
    if (g_instance == this) g_instance = nullptr;
    // Detached before the tool windows and child controls are destroyed, so that the indicators
    // keep no pointer to a window that is going away.
    m_indicators.setView(nullptr);
    // Tool windows are free windows: they go with the main window.
    const std::map<QString, QWidget*> loaded = std::exchange(m_loaded, {});
    // The map was emptied first because each delete emits destroyed, whose handler erases from
    // m_loaded; walking that same map here would invalidate the loop's iterator.
    for (const auto& [name, window] : loaded) delete window;
}

// ---- Controls ------------------------------------------------------------------------------------------------

void Mformpal::buildToolbar() {
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setFixedHeight(twips::toPx(420));
    m_toolbar->setIconSize(QSize(20, 20));
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    for (const menus::ToolbarButton& b : menus::toolbarButtons()) {
        // The key becomes the object name, the index in m_buttons and the word sent with
        // commandRequested. Keys also appear as literals in this code, such as tbnGuardar in
        // showMark, so renaming one in the table means changing them too.
        const QString key = QLatin1String(b.key);
        if (key.startsWith(QLatin1String("spr_"))) {
            m_toolbar->addSeparator()->setObjectName(key);
            continue;
        }
        auto* button = new QToolButton(m_toolbar);
        button->setObjectName(key);
        button->setIcon(imagelist::picture(b.image));
        if (b.tooltip) button->setToolTip(QString::fromUtf8(b.tooltip));
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, key] { emit commandRequested(key); });
        // Visibility is set on the action that addWidget returns, since a toolbar ignores hide()
        // on the widget itself. framebuttLeftTwips reads the same flag to leave hidden buttons
        // out.
        QAction* slot = m_toolbar->addWidget(button);
        // The test button has no picture, tooltip or action: it is kept for the command tables but not shown.
        if (key == QLatin1String("tbnPrueba")) slot->setVisible(false);
        m_buttons[key] = button;
    }
    // These keys and tbnDeshacer must be in the toolbar table: operator[] yields a null pointer
    // for a missing key and the result is used unchecked.
    for (const char* key : kPortButtons) m_buttons[QLatin1String(key)]->setEnabled(false);
    m_buttons[QStringLiteral("tbnDeshacer")]->setEnabled(false);
}

void Mformpal::buildStatusFrame() {
    // The frame has no layout; its controls stand at fixed positions in twips. The tracking box
    // spans 120 to 6570 (120 + 6450), and the two marks, the check box and the combo box all lie
    // within that span and above it in stacking order. They start hidden, and showing one would
    // cover part of the tracking text.
    m_framebutt = new QFrame(m_toolbar);
    m_framebutt->setObjectName(QStringLiteral("Framebutt"));
    m_framebutt->setFrameShape(QFrame::NoFrame);
    m_framebutt->setFixedSize(twips::toPx(13410), twips::toPx(400));
    m_textsegumiento = statusBox(m_framebutt, QStringLiteral("Textsegumiento"), 0xC00000);
    m_textsegumiento->setGeometry(twips::rectPx(120, 80, 6450, 285));
    // The status line runs along the window's foot, as wide as the window, so that its messages show whole.
    QStatusBar* foot = statusBar();
    foot->setObjectName(QStringLiteral("Statusbar"));
    foot->setSizeGripEnabled(false);
    m_textcompila = statusBox(foot, QStringLiteral("Textcompila"), 0x4000);
    m_textcompila->setFixedHeight(twips::toPx(285));
    foot->addWidget(m_textcompila, 1);
    m_shapesave = mark(m_framebutt, QStringLiteral("Shapesave"), 3160, 30);
    m_shapecompile = mark(m_framebutt, QStringLiteral("Shapecompile"), 3160, 210);
    m_checkvercompila = new QCheckBox(QStringLiteral("Ver Compilación"), m_framebutt);
    m_checkvercompila->setObjectName(QStringLiteral("Checkvercompila"));
    m_checkvercompila->setGeometry(twips::rectPx(4920, 180, 1575, 135));
    m_checkvercompila->hide();
    m_comboventana = new QComboBox(m_framebutt);
    m_comboventana->setObjectName(QStringLiteral("Comboventana"));
    m_comboventana->setGeometry(twips::rectPx(1560, 30, 1335, 315));
    m_comboventana->hide();
    // Added last so that it stands to the right of the buttons; framebuttLeftTwips relies on this
    // when it adds up the items before it.
    m_toolbar->addWidget(m_framebutt);
}

void Mformpal::buildMenus() {
    m_mnvPuerto = menuBar()->addMenu(QStringLiteral("Puerto :  CERRADO"));
    m_mnvPuerto->setObjectName(QStringLiteral("mnvPuerto"));
    // The positions matter to Modeportview: item 0 supplies the title when the index is out of
    // range, item 5 is the separator, and port names start at item 6.
    const char* const ports[] = {"CERRADO", "EDITAR", "AGREGAR", "REVISAR", "AUTO", "-", "COM1"};
    for (const char* caption : ports) {
        const bool separator = QLatin1String(caption) == QLatin1String("-");
        QAction* item = m_mnvPuerto->addAction(separator ? QString() : QString(QLatin1String(caption)));
        item->setObjectName(QStringLiteral("mnvPuertos"));
        // All the items share one object name, so the data tells them apart. The list's size
        // before the item is appended is the item's own position: 0 for CERRADO, 6 for COM1.
        item->setData(int(m_mnvPuertos.size()));
        item->setSeparator(separator);
        m_mnvPuertos << item;
    }
    m_mnvIdentidad = menuBar()->addMenu(QStringLiteral("Id Kor :  1"));
    m_mnvIdentidad->setObjectName(QStringLiteral("mnvIdentidad"));
    for (int i = 1; i <= 2; ++i) {
        QAction* item = m_mnvIdentidad->addAction(QStringLiteral("Id = %1").arg(i));
        item->setObjectName(QStringLiteral("mnvIdentidades"));
        // The data is the position from 0, one less than the identity in the text: "Id = 1"
        // carries 0.
        item->setData(i - 1);
        m_mnvIdentidades << item;
    }
    // The debugging popup, shown from the debugging toolbar button.
    m_mnuDepuracion = new QMenu(this);
    m_mnuDepuracion->setObjectName(QStringLiteral("mnuDepuracion"));
    const char* const debug[] = {"Graficar Variables del Autómata", "Trazar desde el Automata",
                                 "Simular la aplicación"};
    for (const char* caption : debug) {
        QAction* item = m_mnuDepuracion->addAction(QString::fromUtf8(caption));
        item->setObjectName(QStringLiteral("mnuDepuraciones"));
        item->setData(int(m_mnuDepuraciones.size()));
        m_mnuDepuraciones << item;
    }
    // The second and third entries start disabled. As the three share one name, setControlEnabled
    // would switch them together; a single entry has to be reached through debugItems().
    m_mnuDepuraciones.at(1)->setEnabled(false);
    m_mnuDepuraciones.at(2)->setEnabled(false);
}

// Looks up with find, because operator[] would add an empty entry for an unknown key.
QToolButton* Mformpal::toolButton(const QString& key) const {
    const auto it = m_buttons.find(key);
    return it == m_buttons.end() ? nullptr : it->second;
}

// Toolbar buttons are tried first. Otherwise every action of that name below this window is
// switched, so "mnvPuertos" affects the whole list of port items. A menu's own name, such as
// "mnvPuerto", belongs to a QMenu and matches no action; an unknown name changes nothing.
void Mformpal::setControlEnabled(const QString& name, bool enabled) {
    if (QToolButton* button = toolButton(name)) {
        button->setEnabled(enabled);
        return;
    }
    for (QAction* action : findChildren<QAction*>(name)) action->setEnabled(enabled);
}

int Mformpal::widthTwips() const { return twips::fromPx(width()); }
// The client area is the size of the central QMdiArea, which leaves out the menu bar, the toolbar
// and the status line.
int Mformpal::clientWidthTwips() const { return twips::fromPx(m_mdi->width()); }
int Mformpal::clientHeightTwips() const { return twips::fromPx(m_mdi->height()); }

int Mformpal::framebuttLeftTwips() const {
    // The toolbar puts its items one after the other with the style's spacing, inside its margins, whether it
    // was laid out already or not.
    const QStyle* st = m_toolbar->style();
    const int spacing = st->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, m_toolbar);
    int x = st->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, m_toolbar) +
            st->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, m_toolbar);
    // Adds up the visible items before the frame, using size hints because real widths are not
    // settled before the first layout. With a margin and frame width of 1 each, a spacing of 1 and
    // two buttons 28 wide, x goes 2, 31, 60 pixels, and 60 is then converted to twips.
    for (QAction* action : m_toolbar->actions()) {
        QWidget* w = m_toolbar->widgetForAction(action);
        if (w == m_framebutt) break;
        if (!action->isVisible()) continue;
        x += (action->isSeparator() ? st->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, m_toolbar)
                                    : (w ? w->sizeHint().width() : 0)) +
             spacing;
    }
    return twips::fromPx(x);
}

// ---- Indicators and status line ---------------------------------------------------------------------------------

void Mformpal::showMark(Mark which, qint32 colour, int image, const QString& tooltip) {
    // The colour is recorded for markColour and painted on a hidden shape; what the user sees
    // change is the picture and tooltip of the matching toolbar button.
    QFrame* shape = which == Mark::Save ? m_shapesave : m_shapecompile;
    (which == Mark::Save ? m_saveMark : m_compileMark) = colour;
    shape->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 4px;").arg(colourOf(colour).name()));
    QToolButton* button =
        toolButton(which == Mark::Save ? QStringLiteral("tbnGuardar") : QStringLiteral("tbnCompilar"));
    button->setIcon(imagelist::picture(image));
    button->setToolTip(tooltip);
}

qint32 Mformpal::markColour(Mark which) const { return which == Mark::Save ? m_saveMark : m_compileMark; }

void Mformpal::writeStatus(const QString& text, qint32 foreColor, qint32 backColor, bool bold) {
    QPalette pal = m_textcompila->palette();
    // A back colour of 0 stands for the normal button colour, so black cannot be asked for as a
    // background. A fore colour of 0 does mean black.
    pal.setColor(QPalette::Base, backColor == 0 ? pal.color(QPalette::Button) : colourOf(backColor));
    pal.setColor(QPalette::Text, colourOf(foreColor));
    m_textcompila->setPalette(pal);
    QFont f = m_textcompila->font();
    f.setBold(bold);
    m_textcompila->setFont(f);
    m_textcompila->setText(text);
    // The line shows the start of a text longer than itself, the whole text in its tool tip.
    m_textcompila->setCursorPosition(0);
    m_textcompila->setToolTip(text);
}

void Mformpal::selectStatus(int length, bool takeFocus) {
    // A length of zero or less drops any selection and brings the start of the text back into
    // view.
    if (length > 0) m_textcompila->setSelection(0, length);
    else m_textcompila->setCursorPosition(0);
    if (takeFocus) m_textcompila->setFocus();
}

void Mformpal::writeTracking(const QString& text) { m_textsegumiento->setText(text); }

// ---- Settings and operations ------------------------------------------------------------------------------------

void Mformpal::Tituloapp(const QString& pstrAppname) {
    setWindowTitle(MainSettings::captionText(pstrAppname, widthTwips()));
}

void Mformpal::Activarventana(QWidget* pobjVentana, const QString& pstrCaption) {
    if (!pobjVentana) return;
    // Shown before it is raised and activated, since activating has no effect on a hidden window.
    pobjVentana->show();
    pobjVentana->setVisible(true);
    if (!pstrCaption.isEmpty()) pobjVentana->setWindowTitle(pstrCaption);
    pobjVentana->raise();
    pobjVentana->activateWindow();
    pobjVentana->setFocus();
}

void Mformpal::Selcomboitem(int pnumItem) {
    // An index out of range is ignored here; passed on to setCurrentIndex, it would clear the
    // present choice.
    if (pnumItem >= 0 && m_comboventana->count() > pnumItem) m_comboventana->setCurrentIndex(pnumItem);
}

void Mformpal::RetardoCore(int pnumIntervalo) {
    // Events are handled during the wait, so a handler may call this again. The inner call returns
    // without any delay, because restarting the shared timer would lengthen the outer wait.
    if (m_delayRunning) return;
    const BusyGuard running(m_delayRunning);
    m_timerretardo->stop();
    // A negative interval becomes 0, which lets the timer fire at the next turn of the event loop.
    m_timerretardo->setInterval(qMax(0, pnumIntervalo));
    m_timerretardo->start();
    QTimer* timer = m_timerretardo;
    // The wait ends as soon as the timer is inactive, whether it fired or something else stopped
    // it.
    wait::until([timer] { return !timer->isActive(); }, -1);
    m_timerretardo->stop();
}

void Mformpal::timerretardoTick() {
    if (m_timerretardoTickRunning) return;
    const BusyGuard running(m_timerretardoTickRunning);
    m_timerretardo->stop();
}

void Mformpal::timersimTick() {
    // If a simulation step lets events run, the timer can fire again inside it. That tick is
    // dropped, not queued, so steps never nest.
    if (m_timersimTickRunning) return;
    const BusyGuard running(m_timersimTickRunning);
    simulators().Controlsimula(QStringLiteral("PROC_SIM"), QString(), QString());
}

void Mformpal::Eventos_com(const QStringList& pstrArgumentos) {
    // value() gives an empty string for a missing argument, so an empty list simply does nothing.
    if (pstrArgumentos.value(0) == QLatin1String("TRAZADOR"))
        Modulegral::Controlherramientas(QStringLiteral("TRAZADOR"), pstrArgumentos.value(1));
}

void Mformpal::Modeportview(int pnumIndex, const QString& pstrListado) {
    // Without the "LST:" prefix the entries stay as they are and only the title is renewed.
    if (pstrListado.startsWith(QLatin1String("LST:"))) {
        const QString names = Mid(pstrListado, 5);
        // Holds the position of the last item that stays visible. With no names it is 4, which
        // hides the separator and all the ports. For "LST:COM3;COM4" the names go to items 6 and
        // 7, item 7 being created if it is missing, and last becomes 5 + 2 = 7.
        int last = 4;
        if (!names.isEmpty()) {
            m_mnvPuertos.at(5)->setVisible(true);
            const QStringList list = Split(names, QStringLiteral(";"));
            for (int k = 0; k < list.size(); ++k) {
                if (k + 6 >= m_mnvPuertos.size()) {
                    QAction* item = m_mnvPuerto->addAction(QString());
                    item->setObjectName(QStringLiteral("mnvPuertos"));
                    item->setData(int(m_mnvPuertos.size()));
                    m_mnvPuertos << item;
                }
                m_mnvPuertos.at(k + 6)->setText(list.at(k));
                m_mnvPuertos.at(k + 6)->setVisible(true);
            }
            last = 5 + int(list.size());
        }
        // Surplus items are hidden rather than removed, so positions and data stay valid and a
        // longer list can use them again.
        for (int i = last + 1; i < m_mnvPuertos.size(); ++i) m_mnvPuertos.at(i)->setVisible(false);
    }
    // Checked after the rebuild, so that the position of a name just added is accepted. The index
    // counts all the items: the first port is 6, not 0.
    const int item = pnumIndex >= 0 && pnumIndex < m_mnvPuertos.size() ? pnumIndex : 0;
    m_mnvPuerto->setTitle(QStringLiteral("Puerto :  ") + m_mnvPuertos.at(item)->text());
}

void Mformpal::Identview(int pnumIndex, int pnumCantidad) {
    for (int i = 0; i < pnumCantidad; ++i) {
        // Items are created only past the end of the list: from the two built at start, a count of
        // 4 adds "Id = 3" with data 2 and "Id = 4" with data 3.
        if (i >= m_mnvIdentidades.size()) {
            QAction* item = m_mnvIdentidad->addAction(QStringLiteral("Id = %1").arg(i + 1));
            item->setObjectName(QStringLiteral("mnvIdentidades"));
            item->setData(i);
            m_mnvIdentidades << item;
        }
        m_mnvIdentidades.at(i)->setVisible(true);
    }
    m_mnvIdentidad->setTitle(QStringLiteral("Id Kor :  ") + QString::number(pnumIndex));
}

// ---- Tool windows ------------------------------------------------------------------------------------------------

void Mformpal::registerToolWindow(const QString& name, WindowFactory factory) {
    // A second registration under the same name replaces the factory, but a window already loaded
    // stays as it is.
    m_factories[name] = std::move(factory);
}

void Mformpal::registerToolWindow(const QString& name, ToolWindowFactory factory) {
    WindowFactory own;
    // An empty factory is stored as an empty one, which toolWindow answers with nullptr. Wrapped
    // in the lambda it would look usable and throw when called.
    if (factory) own = [factory = std::move(factory)](Mformpal& main) { return factory(main); };
    registerToolWindow(name, std::move(own));
}

// Also true for a name registered with an empty factory, for which toolWindow still gives nullptr.
bool Mformpal::hasToolWindow(const QString& name) const { return m_factories.count(name) > 0; }

QWidget* Mformpal::loadedWindow(const QString& name) const {
    const auto it = m_loaded.find(name);
    return it == m_loaded.end() ? nullptr : it->second;
}

QWidget* Mformpal::toolWindow(const QString& name) {
    if (QWidget* w = loadedWindow(name)) return w;
    const auto factory = m_factories.find(name);
    if (factory == m_factories.end() || !factory->second) return nullptr;
    // The window enters m_loaded only after its factory returns, so a factory must not ask
    // toolWindow for its own name.
    QWidget* w = factory->second(*this);
    if (!w) return nullptr;
    w->hide();
    m_loaded[name] = w;
    // A window that destroys itself is no longer loaded.
    connect(w, &QObject::destroyed, this, [this, name, w] {
        // The entry is erased only if it still holds this window, as the name may have been loaded
        // again since. The pointer is just compared, never followed, because the window is already
        // being destroyed.
        const auto it = m_loaded.find(name);
        if (it != m_loaded.end() && it->second == w) m_loaded.erase(it);
    });
    return w;
}

void Mformpal::unloadToolWindow(const QString& name) {
    QWidget* w = loadedWindow(name);
    if (!w) return;
    // Erased before the delete, so that code running during the destruction finds the window no
    // longer loaded and the destroyed handler has nothing left to do.
    m_loaded.erase(name);
    w->hide();
    delete w;
}

// Gives nullptr when the window cannot be made or is not a Formdlg, so callers must check the
// result.
Formdlg* Mformpal::dialogWindow() { return qobject_cast<Formdlg*>(toolWindow(QStringLiteral("Formdlg"))); }

void Mformpal::setTaskEditor(QWidget* editor) {
    // Deleting the subwindow also deletes the old editor inside it. The caller must therefore not
    // pass the current editor again, nor keep using a pointer to the old one. A null editor just
    // removes the present one.
    if (m_editorWindow) {
        m_mdi->removeSubWindow(m_editorWindow);
        delete m_editorWindow;
        m_editorWindow = nullptr;
    }
    m_taskEditor = editor;
    if (editor) {
        m_editorWindow = m_mdi->addSubWindow(editor);
        m_editorWindow->hide();
    }
}

// ---- Events ------------------------------------------------------------------------------------------------------

void Mformpal::closeEvent(QCloseEvent* event) {
    // Once the user has said to leave, the program is ending: a close that arrives later (the window manager's,
    // queued behind the one that asked) neither asks again nor takes the leaving back.
    if (m_closing == -1) {
        event->accept();
        return;
    }
    // Leaving is refused while a build, a download, a connection search or an open is under way, and held while
    // another wait is (the program would end under it). The status line gives the word; the window stays whole.
    if (gateRefuses([main = QPointer<Mformpal>(this)] {
            // The callback repeats the close and may be run after this window is gone, which the
            // QPointer detects.
            if (main) main->close();
        })) {
        event->ignore();
        return;
    }
    // A pending connection gesture ends before the shut-down question (and before a save).
    core().cancelConnection();
    if (QueryUnload() != 0) event->ignore();
    else event->accept();
}

void Mformpal::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Modulegral::Ubicaforms();
    Modulegral::Ocultaforms();
}

bool Mformpal::eventFilter(QObject* watched, QEvent* event) {
    // Releasing the mouse over the background places the tool windows again. The event is not
    // consumed here; it goes on to the base class.
    if (watched == m_mdi->viewport() && event->type() == QEvent::MouseButtonRelease) Modulegral::Ubicaforms();
    return QMainWindow::eventFilter(watched, event);
}
