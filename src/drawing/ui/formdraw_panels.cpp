/*
 * Builds the value, colour and text panels and moves data both ways between their widgets and the
 * state structs of the owning window. A change in the value or colour panel is first written to
 * the state, then passed to the logic as a short word, and the owner is refreshed; show() copies
 * the state back with the widgets' signals blocked, so this does not start over. The text panel
 * works differently: runText() fills a modal dialog and blocks in it, a button, Enter or Escape
 * sends all four texts to the logic, and endText() closes the dialog.
 */
#include "drawing/ui/formdraw_panels.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>

#include "drawing/ui/formdraw_guard.h"
#include "platform/twips.h"
#include "taskeditor/surface.h"

using formdraw::guarded;

namespace {

// Places of the panels in the drawing area (twips).
constexpr double kValueLeft = 960;
// Shared by the value and the colour panel, which can be open side by side: the value panel ends
// at 960 + 4215 = 5175, left of the colour panel's 6840.
constexpr double kValueTop = 1800;
constexpr double kColorLeft = 6840;
// Counted from the drawing area like the others, but the text panel is a window of its own, so
// runText() turns the place into screen coordinates.
constexpr double kTextLeft = 960;
constexpr double kTextTop = 3360;

const QString kTitleStyle = QStringLiteral("background: #000080; color: white; font-weight: bold;");

// Takes CR LF line ends to the bare LF that toPlainText() also returns; fromBox() is the way back.
QString toBox(const QString& text) { return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// Goes through LF first, so that a CR LF already in the text does not become CR CR LF: "a\r\nb"
// turns into "a\nb" and then into "a\r\nb" again.
QString fromBox(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QLabel* titleBar(QWidget* parent, const QString& name, const QString& text, double width, double height) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(twips::rectPx(0, 0, width, height));
    label->setStyleSheet(kTitleStyle);
    return label;
}

// A button for a panel's title bar. It takes no focus, so a click on it leaves the focus where the
// user was working.
QPushButton* smallButton(QWidget* parent, const QString& name, const QString& caption, const QString& colour,
                         const QString& tip, double left) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(twips::rectPx(left, 0, 255, 300));
    b->setStyleSheet(QStringLiteral("background: %1;").arg(colour));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* swatch(QWidget* parent, double left, double top, double width, double height, qint32 colour) {
    auto* s = new QLabel(parent);
    s->setGeometry(twips::rectPx(left, top, width, height));
    s->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;").arg(colour::toQColor(colour).name()));
    return s;
}

}  // namespace

// The owner is the QObject parent, yet its m_panels also holds this object. The two do not clash:
// members are destroyed before the QWidget base, and a destroyed child takes itself off its
// parent's list.
Formdraw::Panels::Panels(Formdraw& owner, QWidget* area) : QObject(&owner), m_owner(owner), m_area(area) {
    buildValue(area);
    buildColor(area);
    buildText();
}

// The signals are connected after the first range and values are set, so building the panel does
// not call the logic.
void Formdraw::Panels::buildValue(QWidget* area) {
    m_value = new QFrame(area);
    m_value->setObjectName(QStringLiteral("Framevalores"));
    m_value->setFrameShape(QFrame::Box);
    m_value->setAutoFillBackground(true);
    m_value->setGeometry(twips::rectPx(kValueLeft, kValueTop, 4215, 1215));
    titleBar(m_value, QStringLiteral("Labelvalores"), QString(), 4215, 300);
    auto* message = new QLabel(m_value);
    message->setObjectName(QStringLiteral("Labelmsgvalores"));
    message->setGeometry(twips::rectPx(240, 420, 2415, 255));
    m_valueText = new QLineEdit(m_value);
    m_valueText->setObjectName(QStringLiteral("Textvalores"));
    m_valueText->setGeometry(twips::rectPx(2760, 420, 855, 285));
    m_arrows = new QScrollBar(Qt::Vertical, m_value);
    m_arrows->setObjectName(QStringLiteral("VScrollvalores"));
    m_arrows->setGeometry(twips::rectPx(3600, 420, 375, 285));
    // The bar serves as a pair of arrows: it rests at 0, the upper arrow gives -1 and the lower
    // one 1. To report the same arrow again its value must go back to 0, which show() does once
    // state.arrows is 0.
    m_arrows->setRange(-1, 1);
    m_arrows->setValue(0);
    m_slider = new QSlider(Qt::Horizontal, m_value);
    m_slider->setObjectName(QStringLiteral("Slidervalores"));
    m_slider->setGeometry(twips::rectPx(120, 780, 3975, 255));
    m_slider->setPageStep(5);
    m_slider->setSingleStep(1);
    QPushButton* accept = smallButton(m_value, QStringLiteral("Commandvalores(1)"), QStringLiteral("V"),
                                      QStringLiteral("#80FF80"), QStringLiteral("Aceptar los cambios"), 3700);
    QPushButton* cancel = smallButton(m_value, QStringLiteral("Commandvalores(0)"), QStringLiteral("X"),
                                      QStringLiteral("#FF8080"), QStringLiteral("Salir sin cambios"), 3960);
    m_value->hide();

    FormdrawLogic& logic = m_owner.m_logic;
    ValuePanel& state = m_owner.m_valueState;
    // Copied into the slots below, since it ends with this function, while logic and state refer
    // to members of the owner and stay valid. The refresh also runs after a failure that guarded()
    // has logged.
    const auto act = [this, &logic](const char* handler, const QString& word) {
        guarded(handler, [&] { logic.Panelvalores(word); });
        m_owner.refresh();
    };
    // The state must hold the new text before the logic runs, as the word CHG does not carry it.
    // The arrows and the slider follow the same order.
    connect(m_valueText, &QLineEdit::textChanged, this, [&state, act](const QString& text) {
        state.text = text;
        act("Textvalores_Change", QStringLiteral("CHG"));
    });
    connect(m_arrows, &QScrollBar::valueChanged, this, [&state, act](int v) {
        state.arrows = v;
        act("VScrollvalores_Change", QStringLiteral("SCR"));
    });
    connect(m_slider, &QSlider::valueChanged, this, [&state, act](int v) {
        state.slider.value = v;
        act("Slidervalores_Change", QStringLiteral("SLD"));
    });
    // The buttons differ in the word they send, CLS to accept and ESC to cancel. Neither hides the
    // panel here; show() does that by the state's visible flag.
    connect(accept, &QPushButton::clicked, this, [act] { act("Commandvalores_Click", QStringLiteral("CLS")); });
    connect(cancel, &QPushButton::clicked, this, [act] { act("Commandvalores_Click", QStringLiteral("ESC")); });
}

void Formdraw::Panels::buildColor(QWidget* area) {
    m_color = new QFrame(area);
    m_color->setObjectName(QStringLiteral("Framecolor"));
    m_color->setFrameShape(QFrame::Box);
    m_color->setAutoFillBackground(true);
    m_color->setGeometry(twips::rectPx(kColorLeft, kValueTop, 3135, 1215));
    titleBar(m_color, QStringLiteral("Labelcolor"), QStringLiteral("  Edición de colores"), 3135, 300);
    // In slider order: the slot below writes slider 0 to red, 1 to green and 2 to blue.
    const qint32 swatches[] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (int i = 0; i < 3; ++i) {
        auto* slider = new QSlider(Qt::Horizontal, m_color);
        slider->setObjectName(QStringLiteral("Slidercolor(%1)").arg(i));
        slider->setGeometry(twips::rectPx(120, 360 + 240.0 * i, 2295, 255));
        slider->setRange(0, 255);
        // Five page steps cross the whole range: 0, 51, 102, 153, 204, 255.
        slider->setPageStep(51);
        slider->setSingleStep(5);
        slider->setTickPosition(QSlider::NoTicks);
        m_colorSliders[static_cast<size_t>(i)] = slider;
        swatch(m_color, 2520, 360 + 240.0 * i, 135, i == 2 ? 195 : 200, swatches[i]);
    }
    m_preview = swatch(m_color, 2760, 360, 255, 735, 0xE0E0E0);
    m_preview->setObjectName(QStringLiteral("Shapergbcolor"));
    QPushButton* accept = smallButton(m_color, QStringLiteral("Commandcolor(1)"), QStringLiteral("V"),
                                      QStringLiteral("#80FF80"), QStringLiteral("Aceptar los cambios"), 2620);
    QPushButton* cancel = smallButton(m_color, QStringLiteral("Commandcolor(0)"), QStringLiteral("X"),
                                      QStringLiteral("#FF8080"), QStringLiteral("Salir sin cambios"), 2880);
    m_color->hide();

    FormdrawLogic& logic = m_owner.m_logic;
    ColorPanel& state = m_owner.m_colorState;
    const auto act = [this, &logic](const char* handler, const QString& word, const QString& argument = QString()) {
        guarded(handler, [&] { logic.Panelcolores(word, argument); });
        m_owner.refresh();
    };
    for (int i = 0; i < 3; ++i) {
        // The index picks the field to write and also goes to the logic as text: moving slider 1
        // to 128 sets green to 128 and sends CHG with "1".
        connect(m_colorSliders[static_cast<size_t>(i)], &QSlider::valueChanged, this, [&state, act, i](int v) {
            (i == 0 ? state.red : i == 1 ? state.green : state.blue) = v;
            act("Slidercolor_Change", QStringLiteral("CHG"), QString::number(i));
        });
    }
    connect(accept, &QPushButton::clicked, this, [act] { act("Commandcolor_Click", QStringLiteral("CLS")); });
    connect(cancel, &QPushButton::clicked, this, [act] { act("Commandcolor_Click", QStringLiteral("ESC")); });
}

// Makes the dialog and its boxes once; runText() refills them for each prompt. The line, the
// multi-line box and the left box all start at 120, 960, so the state's shown flags must decide
// which of them are seen.
void Formdraw::Panels::buildText() {
    m_text = new QDialog(&m_owner, Qt::Dialog | Qt::FramelessWindowHint);
    m_text->setObjectName(QStringLiteral("Frameedit"));
    m_text->setModal(true);
    m_textTitle = titleBar(m_text, QStringLiteral("Labeledittitle"), QString(), 9135, 375);
    m_textMessage = new QLabel(m_text);
    m_textMessage->setObjectName(QStringLiteral("Labeleditmensaje"));
    m_textMessage->setGeometry(twips::rectPx(240, 480, 6255, 375));
    const char* captions[] = {"Aceptar", "Cancelar"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QLatin1String(captions[i]), m_text);
        b->setObjectName(QStringLiteral("Commandedit(%1)").arg(i));
        b->setGeometry(twips::rectPx(6720 + 1200.0 * i, 480, 1095, 375));
        // Without this, Enter in the line could also press a button, as QDialog gives that key to
        // an auto-default button after the event filter has already handled it.
        b->setAutoDefault(false);
        // The upper-cased captions are the words for the logic: ACEPTAR from button 0, CANCELAR
        // from button 1.
        const QString word = QString::fromLatin1(captions[i]).toUpper();
        connect(b, &QPushButton::clicked, this, [this, word] { textWord(word); });
        m_textButtons[static_cast<size_t>(i)] = b;
    }
    m_line = new QLineEdit(m_text);
    m_line->setObjectName(QStringLiteral("Texteditline"));
    m_line->setGeometry(twips::rectPx(120, 960, 6375, 375));
    m_line->installEventFilter(this);
    const char* names[] = {"Texteditmulti", "Texteditleft", "Texteditright"};
    const QRect places[] = {twips::rectPx(120, 960, 8895, 2655), twips::rectPx(120, 960, 3135, 2655),
                            twips::rectPx(3360, 960, 3135, 2655)};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QPlainTextEdit(m_text);
        box->setObjectName(QLatin1String(names[i]));
        box->setGeometry(places[i]);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->installEventFilter(this);
        m_boxes[static_cast<size_t>(i)] = box;
    }
}

// Box i belongs to text i + 1, so the right box, number 2, fills texts[3]. Hidden boxes are read
// as well, and their line ends go back to CR LF.
void Formdraw::Panels::readTexts() {
    TextPanel& t = m_owner.m_textState;
    t.texts[TextPanel::Line] = m_line->text();
    for (int i = 0; i < 3; ++i) t.texts[i + 1] = fromBox(m_boxes[static_cast<size_t>(i)]->toPlainText());
}

// Reads the boxes first, because the word and its argument do not carry the texts: the logic finds
// them in the state.
void Formdraw::Panels::textWord(const QString& word, const QString& argument) {
    readTexts();
    guarded("Edittextodibujo", [&] { m_owner.m_logic.Edittextodibujo(word, argument); });
}

// Sends Escape as 27 and both Enter keys as 13 with the word TECLAS; other keys pass through
// untouched.
bool Formdraw::Panels::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        int code = 0;
        if (key == Qt::Key_Escape) code = 27;
        else if (key == Qt::Key_Return || key == Qt::Key_Enter) code = 13;
        if (code) {
            // The call may end the prompt, so visible is tested after it. Escape is swallowed even
            // if the prompt stays open, since QDialog would otherwise close itself on that key.
            textWord(QStringLiteral("TECLAS"), QString::number(code));
            // A key that ended the prompt goes no further; Enter in a multi-line box makes a new line.
            if (!m_owner.m_textState.visible || code == 27) return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void Formdraw::Panels::show() {
    const ValuePanel& v = m_owner.m_valueState;
    {
        // Unblocked, each value set here would call the logic and ask for another refresh.
        const QSignalBlocker b1(m_valueText);
        const QSignalBlocker b2(m_arrows);
        const QSignalBlocker b3(m_slider);
        // setText() moves the cursor to the end, so an equal text is left alone; otherwise typing
        // in the middle of a text would lose its place.
        if (m_valueText->text() != v.text) m_valueText->setText(v.text);
        m_arrows->setValue(v.arrows);
        // The state may hold its limits in reverse. Given 10 and 0 as they stand, QSlider would
        // allow 10 alone; sorted, the range is 0 to 10. It must be set before the value, which the
        // slider clamps to it.
        m_slider->setRange(std::min(v.slider.min, v.slider.max), std::max(v.slider.min, v.slider.max));
        m_slider->setValue(v.slider.value);
    }
    m_value->setVisible(v.visible);

    const ColorPanel& c = m_owner.m_colorState;
    const int rgb[] = {c.red, c.green, c.blue};
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker b(m_colorSliders[static_cast<size_t>(i)]);
        m_colorSliders[static_cast<size_t>(i)]->setValue(rgb[i]);
    }
    // A style sheet costs a restyle: set only when the colour changes.
    const QString style = QStringLiteral("background: %1; border-radius: 3px;").arg(colour::toQColor(c.preview).name());
    if (m_preview->styleSheet() != style) m_preview->setStyleSheet(style);
    m_color->setVisible(c.visible);
}

// Fills the dialog from the state, then blocks in exec() until it closes. Nothing is read back
// afterwards, as textWord() has already stored the texts.
void Formdraw::Panels::runText() {
    const TextPanel& t = m_owner.m_textState;
    m_textTitle->setText(t.title);
    m_textTitle->resize(twips::toPx(t.width), m_textTitle->height());
    m_textMessage->setText(t.message);
    m_line->setText(t.texts[TextPanel::Line]);
    m_line->setVisible(t.shown[TextPanel::Line]);
    for (int i = 0; i < 3; ++i) {
        QPlainTextEdit* box = m_boxes[static_cast<size_t>(i)];
        box->setPlainText(toBox(t.texts[i + 1]));
        box->setVisible(t.shown[i + 1]);
    }
    m_boxes[2]->setReadOnly(t.rightReadOnly);
    m_textButtons[0]->move(twips::toPx(t.acceptLeft), m_textButtons[0]->y());
    m_textButtons[1]->move(twips::toPx(t.cancelLeft), m_textButtons[1]->y());
    m_text->setFixedSize(twips::toPx(t.width), twips::toPx(t.height));
    m_text->move(m_area->mapToGlobal(QPoint(twips::toPx(kTextLeft), twips::toPx(kTextTop))));
    if (t.selectLine) m_line->selectAll();
    // The box takes the focus once the prompt is up.
    QWidget* focus = t.focus == TextPanel::Line ? static_cast<QWidget*>(m_line) : m_boxes[t.focus - 1];
    // Queued because exec() does not return while the prompt is open: the call waits for the
    // dialog's own event loop. Focus values 1 to 3 stand for boxes 0 to 2.
    QMetaObject::invokeMethod(focus, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    if (t.visible) m_text->exec();
}

// done() hides the dialog and lets exec() in runText() return. With no prompt open the call does
// nothing.
void Formdraw::Panels::endText() {
    if (m_text->isVisible()) m_text->done(QDialog::Accepted);
}
