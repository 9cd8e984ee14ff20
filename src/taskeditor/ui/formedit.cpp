#include "taskeditor/ui/formedit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "platform/twips.h"
#include "ports/optionport.h"
#include "store/classcore.h"
#include "taskeditor/imagesurface.h"
#include "taskeditor/simdisplay.h"
#include "taskeditor/textmetrics.h"

namespace {

constexpr int kCanvasIndex = -1;

int buttonCode(Qt::MouseButtons b) {
    int code = 0;
    if (b & Qt::LeftButton) code |= 1;
    if (b & Qt::RightButton) code |= 2;
    if (b & Qt::MiddleButton) code |= 4;
    return code;
}

QString styleColour(qint32 bgr) { return colour::toQColor(bgr).name(); }

// What a tip window adds about its text, and keeps off the screen's sides, in pixels.
constexpr int kTipFrame = 32;

// A tip as its window shows it on the screen of `on`: each line broken into lines that the screen holds (a name of 200
// characters is wider than a screen of 1024 pixels), after the last "_" or blank of the line's second half, else after
// the last character that fits.
QString tipOnScreen(const QString& tip, const QWidget* on) {
    const QScreen* screen = on->screen();
    if (tip.isEmpty() || !screen) return tip;
    const QFontMetrics metrics(QToolTip::font());
    const int most = qMax(1, screen->availableGeometry().width() - kTipFrame);
    QStringList lines;
    for (QString rest : tip.split(QLatin1Char('\n'))) {
        while (rest.size() > 1 && metrics.horizontalAdvance(rest) > most) {
            qsizetype fits = 1;
            qsizetype wider = rest.size();
            while (wider - fits > 1) {
                const qsizetype k = (fits + wider) / 2;
                if (metrics.horizontalAdvance(rest.left(k)) <= most) fits = k;
                else wider = k;
            }
            qsizetype at = fits;
            while (at > fits / 2 && rest.at(at - 1) != QLatin1Char('_') && rest.at(at - 1) != QLatin1Char(' ')) --at;
            if (at > fits / 2) fits = at;
            lines << rest.left(fits);
            rest.remove(0, fits);
        }
        lines << rest;
    }
    return lines.join(QLatin1Char('\n'));
}

// The window system's pointer for a pointer number of the editor.
Qt::CursorShape cursorShape(int pointer) {
    switch (pointer) {
    case EditorMouse::kCross: return Qt::CrossCursor;
    case EditorMouse::kText: return Qt::IBeamCursor;
    case EditorMouse::kSize: return Qt::SizeFDiagCursor;
    case EditorMouse::kMove: return Qt::SizeAllCursor;
    case 13: return Qt::BusyCursor;
    default: return Qt::ArrowCursor;
    }
}

void setShape(QWidget* w, int pointer) {
    const Qt::CursorShape shape = cursorShape(pointer);
    if (w->cursor().shape() != shape) w->setCursor(shape);
}

// A rubber band: a grey rounded outline that lets the drawing under it show and the mouse pass through.
class BandWidget : public QWidget {
public:
    explicit BandWidget(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(colour::toQColor(0xC0C0C0), 1));
        p.setBrush(Qt::NoBrush);
        const double radius = qMin(8.0, qMin(width(), height()) / 4.0);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
};

// A widget that blits one retained surface of the editor and forwards its mouse events: the canvas (index -1), a task
// window (0 to 23), or the overlay (kOverlayIndex), whose events are those of the window it shows a widened box of.
class SurfaceWidget : public QWidget {
public:
    static constexpr int kOverlayIndex = EditorCanvas::kWindows;

    SurfaceWidget(Formedit* editor, int index, QWidget* parent) : QWidget(parent), m_editor(editor), m_index(index) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    Surface& surface() {
        if (m_index < 0) return m_editor->view().canvas();
        return m_index == kOverlayIndex ? m_editor->view().overlay() : m_editor->view().window(m_index);
    }

    void paintEvent(QPaintEvent* event) override {
        auto* image = dynamic_cast<ImageSurface*>(&surface());
        if (!image) return;
        QPainter p(this);
        p.drawImage(event->rect(), image->image(), event->rect());
    }
    // Points in canvas twips: a task window adds its Left and Top.
    double tx(const QMouseEvent* e) {
        return twips::fromPx(e->position().toPoint().x()) + (m_index < 0 ? 0 : surface().left());
    }
    double ty(const QMouseEvent* e) {
        return twips::fromPx(e->position().toPoint().y()) + (m_index < 0 ? 0 : surface().top());
    }
    int index() const {
        if (m_index == kOverlayIndex) return qMax(0, m_editor->view().overlayWindow());
        return m_index < 0 ? 0 : m_index;
    }

    void mousePressEvent(QMouseEvent* e) override {
        m_editor->Picturecontrol(QStringLiteral("DOWN"), buttonCode(e->buttons() | e->button()), tx(e), ty(e), index());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        m_editor->Picturecontrol(QStringLiteral("MSUP"), buttonCode(e->button()), tx(e), ty(e), index());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        m_editor->Picturecontrol(QStringLiteral("MOVE"), buttonCode(e->buttons()), tx(e), ty(e), index());
        m_editor->followTip(e->globalPosition().toPoint());
    }
    void wheelEvent(QWheelEvent* e) override {
        const QPointF at = e->position();
        m_editor->wheel(e->angleDelta().y(), twips::fromPx(at.toPoint().x()) + (m_index < 0 ? 0 : surface().left()),
                        twips::fromPx(at.toPoint().y()) + (m_index < 0 ? 0 : surface().top()), index());
        e->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent*) override {
        if (m_index < 0) {
            m_editor->Picturecontrol(QStringLiteral("DBCK"), 0, 0, 0, 0);
            return;
        }
        const Surface& window = m_editor->view().window(index());
        m_editor->Picturecontrol(QStringLiteral("DBCK"), 1, window.left(), window.top(), index());
    }
    // The pointer entered or left the editor: a window over it opened or closed, or it moved in or out.
    void enterEvent(QEnterEvent* e) override {
        QWidget::enterEvent(e);
        if (m_index < 0) m_editor->recheckPointerSoon();
    }
    void leaveEvent(QEvent* e) override {
        QWidget::leaveEvent(e);
        if (m_index < 0) m_editor->recheckPointerSoon();
    }
    // Only Escape is taken; a task window keeps it from reaching the canvas under it.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() != Qt::Key_Escape) {
            QWidget::keyPressEvent(e);
            return;
        }
        m_editor->keyDown(27, m_index < 0 ? m_index : index());
        e->accept();
    }

    Formedit* m_editor;
    int m_index;
};

// The title label of a task window, forwarding presses and moves with the window's and its own offsets.
class TitleWidget : public QLabel {
public:
    TitleWidget(Formedit* editor, int index, QWidget* parent) : QLabel(parent), m_editor(editor), m_index(index) {
        setAlignment(Qt::AlignCenter);
        setMouseTracking(true);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, colour::toQColor(0xFFFFE0));
        pal.setColor(QPalette::WindowText, Qt::black);
        setPalette(pal);
        setFont(TextMetrics::canvasFont().font(false));
    }

protected:
    double tx(const QMouseEvent* e) {
        const Surface& w = m_editor->view().window(m_index);
        return w.left() + twips::fromPx(x()) + twips::fromPx(e->position().toPoint().x());
    }
    double ty(const QMouseEvent* e) {
        const Surface& w = m_editor->view().window(m_index);
        return w.top() + twips::fromPx(y()) + twips::fromPx(e->position().toPoint().y());
    }
    void mousePressEvent(QMouseEvent* e) override {
        m_editor->Picturecontrol(QStringLiteral("DOWN"), buttonCode(e->buttons() | e->button()), tx(e), ty(e), m_index);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        m_editor->Picturecontrol(QStringLiteral("MOVE"), buttonCode(e->buttons()), tx(e), ty(e), m_index);
        m_editor->followTip(e->globalPosition().toPoint());
    }
    void wheelEvent(QWheelEvent* e) override {
        const Surface& w = m_editor->view().window(m_index);
        m_editor->wheel(e->angleDelta().y(), w.left() + twips::fromPx(x() + e->position().toPoint().x()),
                        w.top() + twips::fromPx(y() + e->position().toPoint().y()), m_index);
        e->accept();
    }

    Formedit* m_editor;
    int m_index;
};

// The summary label: its press stands for the block whose summary it shows.
class ResumeWidget : public QLabel {
public:
    ResumeWidget(Formedit* editor, QWidget* parent) : QLabel(parent), m_editor(editor) {}

protected:
    void mousePressEvent(QMouseEvent* e) override {
        m_editor->view().hit().kind = m_editor->view().summaryKind();
        m_editor->Picturecontrol(QStringLiteral("DOWN"), buttonCode(e->buttons() | e->button()),
                                 twips::fromPx(x() + e->position().toPoint().x()),
                                 twips::fromPx(y() + e->position().toPoint().y()), 0);
    }

    Formedit* m_editor;
};

}  // namespace

Formedit::Formedit(QWidget* parent) : QWidget(parent), m_view(TextMetrics::canvasFont()), m_mouse(m_view, *this) {
    setWindowTitle(QStringLiteral("Formedit"));
    setObjectName(QStringLiteral("Formedit"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour::toQColor(0xECF6FC));
    setPalette(pal);
    resize(twips::toPx(19080), twips::toPx(9105));

    m_canvasWidget = new SurfaceWidget(this, kCanvasIndex, this);
    m_canvasWidget->setObjectName(QStringLiteral("Pictureedit"));
    for (int n = 0; n < EditorCanvas::kWindows; ++n) {
        auto* w = new SurfaceWidget(this, n, m_canvasWidget);
        w->setObjectName(QStringLiteral("Picturetsk%1").arg(n));
        w->hide();
        m_taskWidgets[static_cast<size_t>(n)] = w;
        auto* t = new TitleWidget(this, n, w);
        t->setObjectName(QStringLiteral("Labeltsk%1").arg(n));
        t->hide();
        m_titles[static_cast<size_t>(n)] = t;
    }
    m_overlay = new SurfaceWidget(this, SurfaceWidget::kOverlayIndex, m_canvasWidget);
    m_overlay->setObjectName(QStringLiteral("Pictureamplia"));
    m_overlay->hide();

    m_clock = new QLineEdit(QStringLiteral("0:0:0.0"), m_canvasWidget);
    m_clock->setObjectName(QStringLiteral("TextSimTime"));
    m_clock->setAlignment(Qt::AlignCenter);
    m_clock->setReadOnly(true);
    QFont clockFont = TextMetrics::canvasFont().font(true);
    m_clock->setFont(clockFont);
    m_clock->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; color: %2; }").arg(styleColour(0x808080), styleColour(0x00FFFF)));
    m_clock->hide();

    m_status = new QFrame(m_canvasWidget);
    m_status->setObjectName(QStringLiteral("Framestatus"));
    m_status->setFrameShape(QFrame::NoFrame);
    m_status->setGeometry(twips::rectPx(120, 8280, 16935, 285));
    m_position = new QLineEdit(m_status);
    m_position->setObjectName(QStringLiteral("Textposicion"));
    m_position->setReadOnly(true);
    m_position->setAlignment(Qt::AlignCenter);
    m_message = new QLineEdit(m_status);
    m_message->setObjectName(QStringLiteral("Textmensaje"));
    m_message->setReadOnly(true);
    for (QLineEdit* e : {m_position, m_message})
        e->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(styleColour(0xE0E0E0)));
    m_position->setGeometry(0, 0, twips::toPx(1455), twips::toPx(285));
    m_message->setGeometry(twips::toPx(1540), 0, twips::toPx(9350), twips::toPx(285));
    m_status->hide();

    m_resume = new ResumeWidget(this, m_canvasWidget);
    m_resume->setObjectName(QStringLiteral("Labelresume"));
    m_resume->setFrameShape(QFrame::Box);
    m_resume->setAutoFillBackground(true);
    QPalette rp = m_resume->palette();
    rp.setColor(QPalette::Window, colour::toQColor(0xF0F0FF));
    m_resume->setPalette(rp);
    m_resume->setFont(TextMetrics::summaryFont().font(false));
    m_resume->hide();

    m_single = new BandWidget(m_canvasWidget);
    m_single->setObjectName(QStringLiteral("Shapemove"));

    // The simulated-time clock is kept by the edit state; this window shows it.
    Moduleedita::setClockView([this](const QString& text, bool visible) {
        m_clock->setText(text);
        placeClock();
        m_clock->setVisible(visible);
    });

    placeCanvas();
    // The window's load: re-initialise the view, then hide the simulated-time clock.
    Picturecontrol(QStringLiteral("LOAD"), 0, 0, 0, 0);
    Moduleedita::Relojsimulacion(QStringLiteral("HID_TIM"));
}

Formedit::~Formedit() { Moduleedita::setClockView({}); }

void Formedit::placeClock() {
    const QPointF at = Moduleedita::clockPosition();
    m_clock->setGeometry(twips::rectPx(at.x(), at.y(), Moduleedita::kClockWidth, Moduleedita::kClockHeight));
}

void Formedit::placeCanvas() {
    const QSize size = this->size();
    m_canvasWidget->setGeometry(0, 0, size.width(), size.height());
    m_view.canvas().setGeometry(0, 0, twips::fromPx(size.width()), twips::fromPx(size.height()));
    const Surface& c = m_view.canvas();
    const int statusHeight = m_status->height();
    m_status->setGeometry(0, twips::toPx(c.height()) - statusHeight, twips::toPx(c.width()), statusHeight);
    m_message->setFixedWidth(std::abs(m_status->width() - m_message->x() - twips::toPx(80)));
    m_status->setVisible(options().readOption(QStringLiteral("Opcion_VerCoordenadas")) == QLatin1String("1"));
}

QString Formedit::Controledit(const QString& word, const QString& argument) {
    QString answer;
    if (word == QLatin1String("SHOW")) {
        show();
        raise();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            sub->show();
            sub->raise();
        }
        Controledit(QStringLiteral("LOAD"), QString());
        return answer;
    }
    if (word == QLatin1String("LOAD") || word == QLatin1String("INIC")) {
        Picturecontrol(word, 1, 0, 0, 0);
        return answer;
    }
    answer = m_view.Controledit(word, argument);
    sync();
    return answer;
}

void Formedit::Picturecontrol(const QString& word, int button, double x, double y, int index) {
    m_mouse.Picturecontrol(word, button, x, y, index);
    sync();
}

void Formedit::wheel(int angle, double x, double y, int index) {
    // A notch is 120, turned away from the user positive; it moves the lines the system sets.
    m_mouse.wheel(-angle / 120.0 * QApplication::wheelScrollLines(), x, y, index);
    sync();
}

void Formedit::keyDown(int key, int index) {
    m_mouse.keyDown(key, index);
    sync();
}

void Formedit::initWindow() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isMaximized()) {
        const BusyGuard maximizing(m_maximizing);
        sub->showMaximized();
    }
    placeCanvas();
}

void Formedit::pause(int ms) {
    if (m_pause) m_pause(ms);
    else EditorWindowHost::pause(ms);
}

void Formedit::setMousePointer(int pointer) { setShape(this, pointer); }

std::vector<std::pair<QString, QPointF>> Formedit::newBlockPlaces(const QStringList& taskKeys) {
    QStringList tags;
    for (const QString& key : taskKeys) tags << QStringLiteral("FBK") + key.right(3);
    std::vector<std::pair<QString, QPointF>> places = m_view.newBlockPlaces(tags);
    for (auto& [key, place] : places) key = QStringLiteral(";TSK") + key.right(3);
    return places;
}

void Formedit::recheckPointerSoon() {
    if (m_recheckQueued) return;
    m_recheckQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_recheckQueued = false;
        recheckPointer();
    });
}

std::optional<Formedit::PointerPlace> Formedit::pointerPlace() {
    const QPoint global = QCursor::pos();
    const QWidget* under = QApplication::widgetAt(global);
    const auto within = [under](const QWidget* w) { return w == under || w->isAncestorOf(under); };
    if (!under || !within(m_canvasWidget)) return std::nullopt;
    // A task window and the overlay add their places; the overlay's events are those of the window it widens.
    const Surface* surface = nullptr;
    const QWidget* widget = m_canvasWidget;
    int index = 0;
    if (within(m_overlay)) {
        surface = &m_view.overlay();
        widget = m_overlay;
        index = qMax(0, m_view.overlayWindow());
    }
    for (int n = 0; n < EditorCanvas::kWindows && !surface; ++n) {
        if (!within(m_taskWidgets[static_cast<size_t>(n)])) continue;
        surface = &m_view.window(n);
        widget = m_taskWidgets[static_cast<size_t>(n)];
        index = n;
    }
    const QPoint at = widget->mapFromGlobal(global);
    return PointerPlace{twips::fromPx(at.x()) + (surface ? surface->left() : 0),
                        twips::fromPx(at.y()) + (surface ? surface->top() : 0), index};
}

void Formedit::recheckPointer() {
    // Nothing to put to rest without a selection marker. A popup menu, a sheet or a dialog stands over the editor for
    // a while only: the editor looks again once it closes. A held button belongs to a drag or a press.
    if (m_view.selection().isEmpty() || QApplication::activePopupWidget() || QApplication::activeModalWidget() ||
        QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    const std::optional<PointerPlace> place = pointerPlace();
    if (place) m_mouse.recheckPointer(true, place->x, place->y);
    else m_mouse.recheckPointer(false, 0, 0);
    sync();
}

void Formedit::hoverWhereThePointerRests() {
    if (m_hoverQueued) return;
    m_hoverQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_hoverQueued = false;
        // A menu, sheet or dialog over the editor keeps the pointer; a press since (a drag) has the pointer where it
        // wants it.
        const QString mode = Moduleedita::Leemodo();
        if (QApplication::activePopupWidget() || QApplication::activeModalWidget() ||
            (mode != QLatin1String("MENU") && mode != QLatin1String("OCULTA")))
            return;
        const std::optional<PointerPlace> place = pointerPlace();
        if (!place) return;
        Picturecontrol(QStringLiteral("MOVE"), 0, place->x, place->y, place->index);
        followTip(QCursor::pos());
    });
}

void Formedit::followTip(const QPoint& global) {
    if (!QToolTip::isVisible()) return;
    // The widget the pointer is on now (the hover may have shown or hidden the overlay), and the first tip up its
    // parents, as Qt finds it.
    QWidget* under = m_canvasWidget->childAt(m_canvasWidget->mapFromGlobal(global));
    if (!under) under = m_canvasWidget;
    QWidget* owner = under;
    while (owner != m_canvasWidget && owner->toolTip().isEmpty()) owner = owner->parentWidget();
    const QString tip = owner->toolTip();
    if (tip == QToolTip::text()) return;
    if (tip.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(global, tip, owner);
}

bool Formedit::event(QEvent* event) {
    // A sheet, dialog or window that closes gives the editor back the pointer wherever it is now.
    if (event->type() == QEvent::WindowUnblocked || event->type() == QEvent::WindowActivate) recheckPointerSoon();
    return QWidget::event(event);
}

std::vector<QRect> Formedit::shownStates() {
    std::vector<QRect> states;
    const ZoneMap& zones = m_view.zones();
    for (int i = 0; i < zones.count(); ++i) {
        const Zone& z = zones.zone(i);
        // A state box's zone is of the kind "ETD" (the key's fourth item).
        if (ZoneMap::keyItem(z.key, 3) != u"ETD") continue;
        const QRect box = twips::rectPx(z.x0, z.y0, z.x1 - z.x0, z.y1 - z.y0);
        for (const QWidget* w : m_taskWidgets) {
            const QRect shown = w->isVisible() ? box.intersected(w->geometry()) : QRect();
            if (!shown.isEmpty()) states.emplace_back(m_canvasWidget->mapToGlobal(shown.topLeft()), shown.size());
        }
    }
    return states;
}

std::array<QRect, 2> Formedit::shownColumns() const {
    std::array<QRect, 2> shown;
    for (size_t i = 0; i < shown.size(); ++i) {
        const QRectF& c = m_view.columns()[i];
        if (c.isEmpty()) continue;
        // Every pixel the column touches.
        const auto px = [](double t, double (*round)(double)) { return static_cast<int>(round(t / twips::kPerPixel)); };
        const QRect inside = QRect(QPoint(px(c.left(), std::floor), px(c.top(), std::floor)),
                                   QPoint(px(c.right(), std::ceil), px(c.bottom(), std::ceil)))
                                 .intersected(m_canvasWidget->rect());
        if (!inside.isEmpty()) shown[i] = QRect(m_canvasWidget->mapToGlobal(inside.topLeft()), inside.size());
    }
    return shown;
}

void Formedit::sync() {
    setWindowTitle(m_view.caption());
    QRectF dirty = m_view.canvas().takeDirty();
    if (!dirty.isEmpty())
        m_canvasWidget->update(
            twips::rectPx(dirty.x(), dirty.y(), dirty.width(), dirty.height()).adjusted(-1, -1, 2, 2));
    const bool repainted = m_view.paintCount() != m_syncedPaint;
    m_syncedPaint = m_view.paintCount();

    std::array<int, EditorCanvas::kWindows> order{};
    for (int n = 0; n < EditorCanvas::kWindows; ++n) {
        order[static_cast<size_t>(n)] = n;
        Surface& s = m_view.window(n);
        QWidget* w = m_taskWidgets[static_cast<size_t>(n)];
        w->setGeometry(twips::rectPx(s.left(), s.top(), s.width(), s.height()));
        w->setVisible(s.visible());
        const TitleLabel& t = m_view.title(n);
        QLabel* label = m_titles[static_cast<size_t>(n)];
        label->setText(t.caption);
        QFont f = label->font();
        f.setBold(t.bold);
        label->setFont(f);
        label->setGeometry(twips::rectPx(t.left, t.top, t.width, t.height));
        label->setVisible(t.visible);
        const QRectF d = s.takeDirty();
        if (!d.isEmpty()) w->update(twips::rectPx(d.x(), d.y(), d.width(), d.height()).adjusted(-1, -1, 2, 2));
    }
    // The overlay shows the parts of a widened box that reach past its window, right above that window.
    const int widened = m_view.overlayWindow();
    const bool overlaid = widened >= 0 && m_view.window(widened).visible();
    if (overlaid) {
        Surface& o = m_view.overlay();
        m_overlay->setGeometry(twips::rectPx(o.left(), o.top(), o.width(), o.height()));
        // Every pixel a part touches.
        const auto pixel = [this](double x, double y) {
            return QPoint(twips::toPx(x), twips::toPx(y)) - m_overlay->pos();
        };
        QRegion shown;
        for (const QRectF& part : m_view.overlayParts())
            shown += QRect(pixel(part.left(), part.top()), pixel(part.right(), part.bottom()));
        m_overlay->setMask(shown);
        const QRectF d = o.takeDirty();
        if (!d.isEmpty()) m_overlay->update(twips::rectPx(d.x(), d.y(), d.width(), d.height()).adjusted(-1, -1, 2, 2));
    }
    m_overlay->setVisible(overlaid);
    if (repainted) {
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return m_view.window(a).stacking() < m_view.window(b).stacking(); });
        for (int n : order) {
            m_taskWidgets[static_cast<size_t>(n)]->raise();
            if (n == widened) m_overlay->raise();
        }
        m_clock->raise();
        m_status->raise();
        m_resume->raise();
    }
    placeClock();

    // Pointers and tool tips as the hover left them.
    setShape(m_canvasWidget, m_mouse.canvasPointer());
    const auto tip = [](QWidget* w, const QString& text) {
        const QString shown = tipOnScreen(text, w);
        if (w->toolTip() != shown) w->setToolTip(shown);
    };
    tip(m_canvasWidget, m_view.canvasTip());
    for (int n = 0; n < EditorCanvas::kWindows; ++n) {
        QWidget* w = m_taskWidgets[static_cast<size_t>(n)];
        setShape(w, m_mouse.windowPointer(n));
        tip(w, m_view.windowTip(n));
    }
    if (overlaid) {
        setShape(m_overlay, m_mouse.windowPointer(widened));
        tip(m_overlay, m_view.windowTip(widened));
    }
    syncBands();
}

void Formedit::syncBands() {
    const RubberBands& bands = m_mouse.bands();
    const auto place = [this](QWidget* band, const Outline& o) {
        if (!o.visible) {
            band->hide();
            return;
        }
        QWidget* parent = o.surface < 0 ? m_canvasWidget : m_taskWidgets.at(static_cast<size_t>(o.surface));
        if (band->parentWidget() != parent) band->setParent(parent);
        band->setGeometry(twips::rectPx(o.x, o.y, o.width, o.height));
        band->show();
        band->raise();
    };
    place(m_single, bands.single());
    const std::vector<Outline>& group = bands.group();
    while (m_group.size() < group.size()) {
        auto* band = new BandWidget(m_canvasWidget);
        band->setObjectName(QStringLiteral("Shapeshift%1").arg(m_group.size()));
        m_group.push_back(band);
    }
    for (size_t i = 0; i < group.size(); ++i) place(m_group[i], group[i]);
}

QString Formedit::Presentaresumen(const QString& word, const QString& reference, double x, double y, double width) {
    if (word == QLatin1String("HIDE")) {
        m_resume->hide();
        return QString();
    }
    if (word != QLatin1String("SHOW")) return QString();
    QString caption = m_view.summaryText(reference);
    if (caption.isEmpty()) return QString();
    // The label sizes itself to its caption; a label narrower than the block is widened with blanks.
    m_resume->setText(caption);
    m_resume->adjustSize();
    if (width + 100 > twips::fromPx(m_resume->width())) {
        caption += txt::Space(static_cast<int>(txt::RoundEven(width / 48)));
        m_resume->setText(caption);
        m_resume->adjustSize();
    }
    m_resume->move(twips::toPx(x), twips::toPx(y));
    m_resume->show();
    m_resume->raise();
    return QStringLiteral("OK");
}

void Formedit::Muestraposicion(double x, double y) {
    m_position->setText(txt::NumText(x) + QStringLiteral(" , ") + txt::NumText(y));
}

void Formedit::Muestramensaje(const QString& text) {
    // A text longer than the box shows its start; the whole text is in the box's tool tip.
    m_message->setText(text);
    m_message->setCursorPosition(0);
    m_message->setToolTip(text);
}

QSizeF Formedit::innerSize() const { return QSizeF(twips::fromPx(width()), twips::fromPx(height())); }

void Formedit::closeEvent(QCloseEvent* event) { event->ignore(); }

void Formedit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_maximizing) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isMaximized()) {
        const BusyGuard maximizing(m_maximizing);
        sub->showMaximized();
    }
    // The canvas fills the window: a window laid out before the main window was shown, or resized with it,
    // places its canvas again and repaints.
    if (m_canvasWidget->size() != size()) {
        placeCanvas();
        Controledit(QStringLiteral("PAINT"), QString());
    }
}
