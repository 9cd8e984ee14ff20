/*
 * Shows a picture in a fixed-size sub-window with a vertical scroll bar beside it. The logic
 * reaches the controls through measures in twips, while the widgets work in pixels, so the methods
 * here convert between the two. A scroll by the user runs the logic again, which can move the
 * controls with placeControls() and ask for a repaint with refreshPicture(); values the drawing
 * sets on the bar itself raise no signal.
 */
#include "drawing/ui/formpict.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include <new>

#include "platform/twips.h"
#include "store/modulegral.h"

// The picture box: paints the canvas's picture.
class Formpict::Box : public QWidget {
public:
    Box(LadderImageCanvas& canvas, QWidget* parent) : QWidget(parent), m_canvas(canvas) {
        // Qt then leaves the background unpainted, so paintEvent() must cover the whole box. It
        // fills it with white first, in case the image is smaller.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawImage(0, 0, m_canvas.image());
    }

private:
    LadderImageCanvas& m_canvas;
};

// The scroll bar as the drawing sets it: a value or maximum set by the drawing itself redraws nothing, since
// the drawing that sets it is the one it would ask for.
class Formpict::Scroll : public LadderScroll {
public:
    explicit Scroll(QScrollBar* bar) : m_bar(bar) {}
    int value() const override { return m_bar->value(); }
    void setValue(int value) override {
        const QSignalBlocker block(m_bar);
        m_bar->setValue(value);
    }
    int maximum() const override { return m_bar->maximum(); }
    void setMaximum(int maximum) override {
        // A lower maximum can also pull the value down, and that change must stay silent too: with
        // the value at 8, a maximum of 4 makes it 4 without a redraw.
        const QSignalBlocker block(m_bar);
        m_bar->setMaximum(maximum);
    }

private:
    QScrollBar* m_bar;
};

Formpict::Formpict(QWidget* parent) : QMdiSubWindow(parent) {
    setObjectName(QStringLiteral("Formpict"));
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setOption(QMdiSubWindow::RubberBandResize, false);

    m_inner = new QWidget;
    m_inner->setFixedSize(twips::toPx(kInnerWidth), twips::toPx(kInnerHeight));
    m_box = new Box(m_canvas, m_inner);
    m_box->setObjectName(QStringLiteral("Picturepict"));
    m_box->setGeometry(twips::rectPx(0, 0, 14415, 7935));
    m_canvas.setSize(14415, 7935);
    m_scroll = new QScrollBar(Qt::Vertical, m_inner);
    m_scroll->setObjectName(QStringLiteral("VScrollpict"));
    m_scroll->setGeometry(twips::rectPx(14640, 0, kScrollWidth, 7935));
    m_scroll->setRange(0, 0);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(5);
    // Must exist before scrollBar() is called, which dereferences it.
    m_scrollAdapter = std::make_unique<Scroll>(m_scroll);
    connect(m_scroll, &QScrollBar::valueChanged, this, &Formpict::scrollChanged);
    setWidget(m_inner);
    adjustSize();
    setFixedSize(size());
    move(twips::toPx(kLeft), twips::toPx(kTop));

    // The load event.
    m_logic.Adminpict(QStringLiteral("LOAD"), QString());
}

Formpict::~Formpict() = default;

QWidget* Formpict::pictureBox() const { return m_box; }

void Formpict::scrollChanged() {
    // Every scroll step converts the application anew and draws it from the new position.
    try {
        // Nothing thrown here may reach Qt's event loop. Running out of memory is logged as 7 and
        // any other failure as 5; the narrower handler has to stand first to be chosen.
        m_logic.Adminpict(QStringLiteral("KOP"), QStringLiteral("CHNG"));
    } catch (const std::bad_alloc&) {
        Modulegral::Reportefallas(QStringLiteral("Formpict: Sub:VScrollpict_Change - 7"));
    } catch (...) {
        Modulegral::Reportefallas(QStringLiteral("Formpict: Sub:VScrollpict_Change - 5"));
    }
}

void Formpict::closeEvent(QCloseEvent* event) {
    // Only hidden: a sub-window's own close would close its inner area too, which the next show leaves hidden.
    event->ignore();
    hide();
}

void Formpict::setCaption(const QString& caption) { setWindowTitle(caption); }

void Formpict::showInFront() {
    show();
    // mdiArea() is null while the window lies in no MDI area; it is then just shown and raised.
    if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
    raise();
}

void Formpict::hideWindow() { hide(); }

LadderScroll& Formpict::scrollBar() { return *m_scrollAdapter; }

double Formpict::innerWidth() const { return twips::fromPx(m_inner->width()); }

double Formpict::innerHeight() const { return twips::fromPx(m_inner->height()); }

double Formpict::scrollBarWidth() const { return twips::fromPx(m_scroll->width()); }

// Takes twips. The bar keeps its width in pixels, and box and canvas get the same size, since the
// box paints the image unscaled from its top left corner.
void Formpict::placeControls(double scrollLeft, double height, double pictureWidth) {
    m_scroll->setGeometry(twips::toPx(scrollLeft), 0, m_scroll->width(), twips::toPx(height));
    m_box->setGeometry(0, 0, twips::toPx(pictureWidth), twips::toPx(height));
    m_canvas.setSize(pictureWidth, height);
}

// update() only queues the repaint, so several calls in a row can end in a single one.
void Formpict::refreshPicture() { m_box->update(); }
