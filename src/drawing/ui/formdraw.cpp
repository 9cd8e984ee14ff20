/*
 * Builds the drawing editor's window and carries events between its widgets and the logic object.
 * Mouse, key, button and scroll handlers call m_logic inside guarded(), with pointer positions
 * turned into twips, and the window's other methods let title, status, cursor, palette and menus
 * be set from outside. The two areas paint the canvases m_drawing and m_paletteCanvas with a frame
 * on top, so a changed canvas shows only after a repaint, which refresh() asks for.
 */
#include "drawing/ui/formdraw.h"

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <exception>

#include "drawing/ui/formdraw_guard.h"
#include "drawing/ui/formdraw_panels.h"
#include "platform/twips.h"
#include "ports/commandhost.h"
#include "store/modulegral.h"
#include "taskeditor/surface.h"

namespace {

constexpr double kWidth = 14460;
// Taller than designed by a line: the message box has a line of its own, as wide as the window.
constexpr double kHeight = 8520;
constexpr double kPaletteColumnHeight = 7830;
constexpr qint32 kFrameColour = 0xC0C0C0;
constexpr qint32 kPaletteBack = 0xF0F0F0;
using formdraw::guarded;

float twipsOf(double pixels) { return static_cast<float>(pixels * twips::kPerPixel); }

// The button number of a mouse event: 1 left, 2 right, 4 middle; for a move the buttons held, summed.
int buttonNumber(Qt::MouseButtons buttons) {
    // The values are separate bits, so left and right held together give 3 and no button gives 0.
    int n = 0;
    if (buttons & Qt::LeftButton) n += 1;
    if (buttons & Qt::RightButton) n += 2;
    if (buttons & Qt::MiddleButton) n += 4;
    return n;
}

void paintFrame(QPainter& p, const ShapeFrame& f, double yShift = 0) {
    if (!f.visible) return;
    p.setPen(QPen(colour::toQColor(kFrameColour), 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(f.left / twips::kPerPixel, (f.top - yShift) / twips::kPerPixel, f.width / twips::kPerPixel,
                      f.height / twips::kPerPixel));
}

}  // namespace

// ---- Drawing area (Picturedraw) ----------------------------------------------------------------------------------

class Formdraw::DrawArea : public QWidget {
public:
    explicit DrawArea(Formdraw& owner) : QWidget(&owner), m_owner(owner) {
        setObjectName(QStringLiteral("Picturedraw"));
        // Without tracking, moves would arrive only while a button is held, and the logic could
        // not follow the free pointer.
        setMouseTracking(true);
        // Qt does not clear the background first, so the composed picture must cover the whole
        // area.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, m_owner.m_drawing.composed());
        // The frame is painted on the widget and not into the canvas, so it can move without the
        // drawing being redrawn.
        paintFrame(p, m_owner.m_frame);
    }
    // A press or release names the button that changed. For a move button() is none, so the
    // buttons held are passed.
    void mousePressEvent(QMouseEvent* e) override { send("DOWN", buttonNumber(e->button()), e); }
    void mouseMoveEvent(QMouseEvent* e) override { send("MOVE", buttonNumber(e->buttons()), e); }
    void mouseReleaseEvent(QMouseEvent* e) override { send("MSUP", buttonNumber(e->button()), e); }

private:
    void send(const char* word, int button, QMouseEvent* e) {
        const QPointF at = e->position();
        guarded("Picturedraw_Mouse",
                [&] { m_owner.m_logic.Eventodibujo(QLatin1String(word), button, twipsOf(at.x()), twipsOf(at.y())); });
        m_owner.refresh();
    }
    Formdraw& m_owner;
};

// ---- Palette (Picturemenu) ----------------------------------------------------------------------------------------

class Formdraw::PaletteArea : public QWidget {
public:
    PaletteArea(Formdraw& owner, QWidget* parent) : QWidget(parent), m_owner(owner) {
        setObjectName(QStringLiteral("Picturemenu"));
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, m_owner.m_paletteCanvas.composed());
        paintFrame(p, m_owner.m_paletteFrame);
    }
    void mousePressEvent(QMouseEvent* e) override {
        const QPointF at = e->position();
        guarded("Picturemenu_MouseDown", [&] { m_owner.m_logic.paletteDown(twipsOf(at.x()), twipsOf(at.y())); });
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPointF at = e->position();
        guarded("Picturemenu_MouseMove",
                [&] { setToolTip(m_owner.m_logic.paletteToolTip(twipsOf(at.x()), twipsOf(at.y()))); });
    }
    void resizeEvent(QResizeEvent*) override {
        // The area exists before its scroll bar, so m_scroll may still be unset. The bar is kept
        // 50 twips shorter than the area, 5590 for 5640, and abs() keeps the height from turning
        // negative.
        if (m_owner.m_scroll)
            m_owner.m_scroll->resize(m_owner.m_scroll->width(), twips::toPx(std::abs(twipsOf(height()) - 50.0)));
    }

private:
    Formdraw& m_owner;
};

// ---- The window -----------------------------------------------------------------------------------------------------

Formdraw::Formdraw(QWidget* parent) : QWidget(parent, Qt::Tool), m_logic(*this) {
    setObjectName(QStringLiteral("Formdraw"));
    setWindowTitle(QStringLiteral("Dibujador"));
    // CustomizeWindowHint turns the default decorations off, leaving the title and the close
    // button named here.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips::toPx(kWidth), twips::toPx(kHeight));
    setMouseTracking(true);

    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("Textdrawtitle"));
    m_title->setGeometry(twips::rectPx(1800, 60, 12550, 285));
    m_title->setReadOnly(true);
    m_title->setFrame(false);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setToolTip(QStringLiteral("Click para editar el título"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->installEventFilter(this);

    m_area = new DrawArea(*this);
    m_area->setGeometry(twips::rectPx(1800, 360, 12550, 7440));
    // Panels takes the drawing area, so the area has to exist first.
    m_panels = std::make_unique<Panels>(*this, m_area);
    // The canvas has the size of the area in twips; if they differed, part of the picture would be
    // cut off or part of the area left unpainted.
    m_drawing.setSize(12550, 7440);
    m_drawing.clear();

    // The position, the name under the pointer and the file on one line; the messages on the line below.
    const double statusX[] = {120, 1800, 8205, 120};
    const double statusY[] = {7920, 7920, 7920, 8220};
    const double statusW[] = {1575, 6300, 6090, 14175};
    for (int i = 0; i < 4; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Textstatus(%1)").arg(i));
        box->setGeometry(twips::rectPx(statusX[i], statusY[i], statusW[i], 285));
        box->setReadOnly(true);
        box->setFrame(false);
        box->setAlignment(Qt::AlignCenter);
        // Keeps a click here from taking the keyboard focus away from the key catcher, through
        // which Escape and Ctrl+Z reach the logic.
        box->setFocusPolicy(Qt::NoFocus);
        m_status[static_cast<size_t>(i)] = box;
    }

    m_framemenu = new QWidget(this);
    m_framemenu->setObjectName(QStringLiteral("Framemenu"));
    m_framemenu->setGeometry(twips::rectPx(0, 30, 1695, kPaletteColumnHeight));
    m_keys = new QLineEdit(m_framemenu);
    m_keys->setObjectName(QStringLiteral("Textmenu"));
    m_keys->setGeometry(twips::rectPx(120, 0, 150, 165));
    m_keys->setFrame(false);
    m_keys->setText(QStringLiteral("Text1"));
    // The key catcher does not show: its text and its background are both the button face.
    QPalette keys = m_keys->palette();
    keys.setColor(QPalette::Base, keys.color(QPalette::Button));
    keys.setColor(QPalette::Text, keys.color(QPalette::Button));
    m_keys->setPalette(keys);
    m_keys->installEventFilter(this);
    // The ten buttons start with one caption, 240 twips apart; showCategory() and hideCategory()
    // set caption, position and visibility later. i is captured by value, so each click reports
    // its own index.
    for (int i = 0; i < 10; ++i) {
        auto* button = new QPushButton(QStringLiteral("Básicas"), m_framemenu);
        button->setObjectName(QStringLiteral("Commandmenu(%1)").arg(i));
        button->setGeometry(twips::rectPx(120, 240.0 * i, 1575, 250));
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this,
                [this, i] { guarded("Commandmenu_Click", [&] { m_logic.categoryClicked(i); }); });
        m_categories[static_cast<size_t>(i)] = button;
    }
    m_palettePicture = new PaletteArea(*this, m_framemenu);
    m_paletteCanvas.setBackColor(kPaletteBack);
    m_scroll = new QScrollBar(Qt::Vertical, m_palettePicture);
    m_scroll->setObjectName(QStringLiteral("VScrollmenu"));
    m_scroll->setGeometry(twips::rectPx(1300, 0, 255, 4335));
    m_scroll->setRange(0, 6000);
    m_scroll->setSingleStep(50);
    m_scroll->setPageStep(500);
    connect(m_scroll, &QScrollBar::valueChanged, this,
            [this] { guarded("VScrollmenu_Change", [&] { m_logic.paletteScrolled(); }); });
    placePalette(1920, 5640);

    // Comes last because the logic may call back into the title, status boxes, palette and panels,
    // which must exist by then.
    guarded("Formdrawload", [&] { m_logic.Formdrawload(); });
}

// Defined here, where Panels is a complete type, because the smart pointer made with
// std::make_unique needs that to delete it.
Formdraw::~Formdraw() = default;

QWidget* Formdraw::drawingArea() const { return m_area; }

QWidget* Formdraw::paletteArea() const { return m_palettePicture; }

// grab() runs the widget's painting, so the picture includes the frame and not just the canvas.
QImage Formdraw::drawingImage() { return m_area->grab().toImage(); }

// The value is kept in m_pointer; the cursor changes over the drawing area alone, and a value
// without a case gives the arrow.
void Formdraw::setPointer(int pointer) {
    m_pointer = pointer;
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (pointer) {
    case kPlacing: shape = Qt::CrossCursor; break;
    case kMoving: shape = Qt::SizeAllCursor; break;
    case kSizing: shape = Qt::SizeFDiagCursor; break;
    case kSelecting: shape = Qt::UpArrowCursor; break;
    case kConnecting: shape = Qt::BusyCursor; break;
    case kSecondEnd: shape = Qt::WhatsThisCursor; break;
    default: break;
    }
    m_area->setCursor(shape);
}

QString Formdraw::title() const { return m_title->text(); }

void Formdraw::setTitle(const QString& title) { m_title->setText(title); }

void Formdraw::setStatus(int box, const QString& text) {
    if (box < 0 || box >= 4) return;
    // A message longer than its box shows its start; the whole message is in the box's tool tip.
    QLineEdit* status = m_status[static_cast<size_t>(box)];
    status->setText(text);
    status->setCursorPosition(0);
    status->setToolTip(text);
}

int Formdraw::paletteScroll() const { return m_scroll->value(); }

// A value that really changes emits valueChanged, so paletteScrolled() runs during this call; with
// the bar already at its minimum nothing happens.
void Formdraw::resetPaletteScroll() { m_scroll->setValue(m_scroll->minimum()); }

void Formdraw::loadDrawingMenu(const QVector<DrawMenuItem>& items) {
    // The shown items always come first: the main window's menu keeps as many items as are shown.
    QStringList captions;
    for (const DrawMenuItem& item : items)
        if (item.visible) captions << item.caption;
    commandHost().setArrayItems(QStringLiteral("mnuDrwEdiciones"), captions);
}

void Formdraw::popupDrawingMenu() { commandHost().popup(QStringLiteral("mnuDrwEdicion")); }

void Formdraw::showInFront() {
    show();
    raise();
    activateWindow();
}

void Formdraw::focusKeyCatcher() {
    m_area->raise();
    // eventFilter() sees keys only while m_keys has the focus, so Escape and Ctrl+Z depend on this
    // call. A hidden key catcher is left without focus.
    if (m_keys->isVisible()) m_keys->setFocus();
}

// update() only schedules painting, so several calls in a row can end in one repaint; the panels
// are brought up to date first.
void Formdraw::refresh() {
    m_panels->show();
    m_area->update();
    m_palettePicture->update();
}

QWidget* Formdraw::valueFrame() const { return m_panels->valueFrame(); }

QWidget* Formdraw::colorFrame() const { return m_panels->colorFrame(); }

QWidget* Formdraw::textFrame() const { return m_panels->textFrame(); }

void Formdraw::popupBlockMenu() {
    // The shown items come first, as in the drawing menu.
    QStringList captions;
    for (const DrawMenuItem& item : m_blockMenu.items)
        if (item.visible) captions << item.caption;
    commandHost().setArrayItems(QStringLiteral("mnuDrwBloques"), captions);
    commandHost().popup(QStringLiteral("mnuDrwBloque"));
}

void Formdraw::runTextPanel() { m_panels->runText(); }

void Formdraw::endTextPanel() { m_panels->endText(); }

void Formdraw::hideEvent(QHideEvent* event) {
    // A prompt does not outlive the window.
    if (m_textState.visible)
        guarded("Form_Hide", [&] { m_logic.Edittextodibujo(QStringLiteral("CANCELAR"), QString()); });
    QWidget::hideEvent(event);
}

double Formdraw::containerHeight() const { return kPaletteColumnHeight; }

// Widget and canvas are sized together, because paintEvent() copies the canvas one to one from the
// top left corner.
void Formdraw::placePalette(double top, double height) {
    m_palettePicture->setGeometry(twips::rectPx(120, top, 1600, height));
    m_paletteCanvas.setSize(1600, height);
}

void Formdraw::showCategory(int index, const QString& caption, double top) {
    if (index < 0 || index >= 10) return;
    QPushButton* button = m_categories[static_cast<size_t>(index)];
    button->setText(caption);
    button->move(twips::toPx(120), twips::toPx(top));
    button->show();
}

void Formdraw::hideCategory(int index) {
    if (index >= 0 && index < 10) m_categories[static_cast<size_t>(index)]->hide();
}

void Formdraw::closeEvent(QCloseEvent* event) {
    // Starts true so that the window can close if closeRequested() does not get to answer.
    bool close = true;
    guarded("Form_QueryUnload", [&] { close = m_logic.closeRequested(); });
    if (close) event->accept();
    else event->ignore();
}

// The two areas accept their own moves, so this runs when the pointer is on the window outside
// them.
void Formdraw::mouseMoveEvent(QMouseEvent*) {
    guarded("Form_MouseMove", [&] { m_logic.windowMouseMove(); });
}

bool Formdraw::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_keys && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Escape is passed as 27 and Ctrl+Z as 26; other keys leave 0 and go on to the line edit.
        int code = 0;
        if (key->key() == Qt::Key_Escape) code = 27;
        else if (key->key() == Qt::Key_Z && (key->modifiers() & Qt::ControlModifier)) code = 26;
        if (code) {
            guarded("Textmenu_KeyPress", [&] { m_logic.keyPressed(code); });
            // The key is swallowed, so the line edit does not handle Ctrl+Z as an undo of its own
            // text.
            return true;
        }
    }
    // The press is not consumed: control goes on to the base class, and the title field still gets
    // the click.
    if (watched == m_title && event->type() == QEvent::MouseButtonPress) {
        guarded("Textdrawtitle_Click", [&] { m_logic.Menudibujo(QStringLiteral("btnEditatitulo"), QString()); });
    }
    return QWidget::eventFilter(watched, event);
}
