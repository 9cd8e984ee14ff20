/*
 * Runs one reusable dialog for several kinds of question: the public entries pick a Kind and
 * Muestradialogo() does the rest. It sets the captions, shows that kind's frame, places the window
 * and waits until one of the three button tags is filled. Buttons, keys, the time-out, loss of the
 * activation and Forzarcierre() all answer by writing a tag, and formAnswer() turns tags and
 * fields into the returned string. The kinds ITK, TAB, KTE, ROM and RDR draw in frames registered
 * through setFrame(). Tags, mode and timer are shared by all calls, so two calls cannot run side
 * by side.
 */
#include "widgets/ui/formdlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "platform/twips.h"
#include "platform/wait.h"
#include "ports/indicatorport.h"
#include "store/modulegral_version.h"
#include "taskeditor/textmetrics.h"
#include "widgets/ui/activationwatch.h"
#include "widgets/ui/formdlg_frame.h"
#include "widgets/ui/windowplace.h"

namespace {

// Less the 90 twips of borders this leaves 5190, the width of the message and text frames.
constexpr int kDefaultWidth = 5280;
constexpr int kImportWidth = 9375 + 330;  // the import frame and its margin
// The window sizes count the title bar and the borders; the client area is that much smaller.
constexpr int kNonClientWidth = 90;
// A message window of 2300 twips has a client height of 2300 - 420 = 1880.
constexpr int kNonClientHeight = 420;
constexpr int kButtonWidth = 1455;
constexpr int kButtonHeight = 315;
constexpr int kButtonRowOffset = 800;
// The message frame, its box and the message window's height; a longer message makes all three taller, up to the
// box's most rows.
constexpr int kMessageFrameHeight = 1200;
// The box starts 120 twips down its frame and ends at 1095, inside the frame's 1200. fitMessage()
// adds the same amount to both heights and to the window's, which keeps these distances.
constexpr int kMessageBoxHeight = 975;
constexpr int kMessageHeight = 2300;
constexpr int kMostMessageRows = 14;
// A button is 1455 wide, so one at 1860 ends at 3315 and leaves a gap of 285 before the one at
// 3600.
constexpr std::array<int, 3> kSlotLeft{3600, 1860, 120};  // first, second and third visible button from the right
constexpr int kStatusFore = 0x104000;

const char* const kKeysProperty = "formdlgKeys";      // keys go through Procesateclas
const char* const kMouseProperty = "formdlgMouse";    // a mouse press restarts the time-out
const char* const kAnyKeyProperty = "formdlgAnyKey";  // any key restarts the time-out

QString displayText(const QString& s) { return dlgval::lineFeedText(s); }

}  // namespace

Formdlg::Formdlg(QWidget* placement)
    : QDialog(placement, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_placement(placement) {
    setObjectName(QStringLiteral("Formdlg"));
    // Other windows stay usable while the dialog is up; one of them taking the activation cancels
    // it through windowDeactivated().
    setModal(false);
    setWindowTitle(QStringLiteral("Tzo-Modular para KOR  Vr.") + Modulegral::Versionprograma(QStringLiteral("TEXT")));

    // Milliseconds from one monotonic timer, started at the first reading and shared by all
    // dialogs, so a change of the system time does not shift a time-out. setClock() can put
    // another source in its place.
    m_clock = [] {
        static QElapsedTimer monotonic = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return monotonic.elapsed();
    };
    m_timerstatus = new QTimer(this);
    m_timerstatus->setObjectName(QStringLiteral("Timerstatus"));
    // One shot only: timerstatusTick() starts it again itself when time is still left.
    m_timerstatus->setSingleShot(true);
    m_timerstatus->setTimerType(Qt::PreciseTimer);
    connect(m_timerstatus, &QTimer::timeout, this, &Formdlg::timerstatusTick);

    QFont bold = font();
    bold.setBold(true);

    m_framemensaje = new QFrame(this);
    m_framemensaje->setObjectName(QStringLiteral("Framemensaje"));
    m_framemensaje->setGeometry(twips::rectPx(0, 0, 5190, kMessageFrameHeight));
    m_textmensaje = new QPlainTextEdit(m_framemensaje);
    m_textmensaje->setObjectName(QStringLiteral("Textmensaje"));
    m_textmensaje->setReadOnly(true);
    // The program's pinned font at 8.25 points: four lines of a message fit the box without a scroll bar.
    m_textmensaje->setFont(TextMetrics::canvasFont().font(true));
    m_textmensaje->document()->setDocumentMargin(2);
    // The message box never takes the focus, so a click on it does not draw the keys away from the
    // watched boxes.
    m_textmensaje->setFocusPolicy(Qt::NoFocus);
    m_textmensaje->setGeometry(twips::rectPx(120, 120, 4695, kMessageBoxHeight));

    m_frameeditatexo = new QFrame(this);
    m_frameeditatexo->setObjectName(QStringLiteral("Frameeditatexo"));
    m_frameeditatexo->setGeometry(twips::rectPx(0, 0, 5190, 1150));
    m_textlabeledicion = new QLabel(m_frameeditatexo);
    m_textlabeledicion->setObjectName(QStringLiteral("Textlabeledicion"));
    m_textlabeledicion->setTextFormat(Qt::PlainText);
    m_textlabeledicion->setWordWrap(true);
    m_textlabeledicion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_textlabeledicion->setGeometry(twips::rectPx(120, 60, 4695, 495));
    m_textedicion = new QLineEdit(m_frameeditatexo);
    m_textedicion->setObjectName(QStringLiteral("Textedicion"));
    m_textedicion->setGeometry(twips::rectPx(120, 660, 4695, 315));

    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Commanddialogo%1").arg(i));
        b->setFont(bold);
        // Without this QDialog would click a button on Enter by itself, beside the handling in
        // Procesateclas().
        b->setAutoDefault(false);
        b->setDefault(false);
        b->resize(twips::toPx(kButtonWidth), twips::toPx(kButtonHeight));
        connect(b, &QPushButton::clicked, this, [this, i] { buttonClicked(i); });
        m_buttons[i] = b;
    }

    // The focus holder takes the keys when the kind has no input box of its own.
    m_textfocus = new QLineEdit(this);
    m_textfocus->setObjectName(QStringLiteral("Textfocus"));
    m_textfocus->setReadOnly(true);
    m_textfocus->setFrame(false);
    QPalette pal = m_textfocus->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    m_textfocus->setPalette(pal);
    // One pixel wide, without a frame and in the window's colour, the box goes unnoticed but can
    // still hold the focus.
    m_textfocus->resize(1, twips::toPx(kButtonHeight));

    watchKeys(m_textfocus);
    watchKeys(m_textedicion);
    buildValueFrames();
    // Touches each of the dialog's own frames through its pointer, so it has to come after all of
    // them are built.
    hideAllFrames();
    applySize();
    Ubicabotones();

    // Only another window of the program counts, not one of the dialog's own popups nor a window manager's move.
    new ActivationWatch(this, [this] { windowDeactivated(); });
}

Formdlg::~Formdlg() = default;

// ---- Public entries ----

void Formdlg::Presentamensajes(const QString& time, const QString& mensaje, const QString& caption, int iniwait,
                               const QString& redir) {
    // The delay runs on the dialog's own timer, so it has to be over before Muestradialogo() sets
    // that timer for the time-out.
    if (iniwait > 0) Esperainicial(iniwait);
    if (redir == QLatin1String("CPL")) indicators().Muestraestado(QStringLiteral(" ") + mensaje, kStatusFore, 0, false);
    // The time becomes part of the mode word: "5" gives "OK_WAIT_5". The bars after the caption
    // leave the other two buttons without text.
    Muestradialogo(Kind::MSG, QStringLiteral("OK_WAIT_") + time, mensaje, caption + QStringLiteral("||"), QString(), 0,
                   0, 0, 0);
}

QString Formdlg::Confirmaopcion(const QString& mode, const QString& mensaje, const QString& caption,
                                const QString& deflt, int iniwait) {
    (void)deflt;
    // The answer is the plain tag text, such as "OK", "NO", "ESC" or "CLR"; nothing is read from a
    // field.
    if (iniwait > 0) Esperainicial(iniwait);
    return Muestradialogo(Kind::CFM, mode, mensaje, caption, QString(), 0, 0, 0, 0);
}

QString Formdlg::Editatexto(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                            double posX, double posY, double corrX) {
    // The editing entries differ in the Kind they pass, and a last argument of 0 stands for the
    // default width.
    return Muestradialogo(Kind::TXT, mode, mensaje, caption, deflt, posX, posY, corrX, 0);
}

QString Formdlg::Editavalor(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                            double posX, double posY, double corrX) {
    return Muestradialogo(Kind::VAL, mode, mensaje, caption, deflt, posX, posY, corrX, 0);
}

QString Formdlg::Editaslide(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                            double posX, double posY, double corrX) {
    return Muestradialogo(Kind::SLD, mode, mensaje, caption, deflt, posX, posY, corrX, 0);
}

QString Formdlg::Editatiempo(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                             double posX, double posY, double corrX) {
    return Muestradialogo(Kind::TIM, mode, mensaje, caption, deflt, posX, posY, corrX, 0);
}

QString Formdlg::Editadias(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                           double posX, double posY, double corrX) {
    return Muestradialogo(Kind::SEL, mode, mensaje, caption, deflt, posX, posY, corrX, 0);
}

QString Formdlg::Importatareas(const QString& mode, const QString& mensaje, const QString& caption,
                               const QString& deflt, double posX, double posY, double corrX) {
    // The one entry with a width of its own, 9375 + 330 = 9705 twips.
    return Muestradialogo(Kind::ITK, mode, mensaje, caption, deflt, posX, posY, corrX, kImportWidth);
}

QString Formdlg::Editatabla(const QString& mode, const QString& mensaje, const QString& caption, const QString& deflt,
                            double posX, double posY, double corrX) {
    return Muestradialogo(Kind::TAB, mode, mensaje, caption, deflt, posX, posY, corrX, 0);
}

QString Formdlg::Editaconstantes(const QString& mode, const QString& mensaje, const QString& caption,
                                 const QString& deflt, double posX, double posY, double corrX) {
    return Muestradialogo(Kind::KTE, mode, mensaje, caption, deflt, posX, posY, corrX, 0);
}

QString Formdlg::Editaarreglos(const QString& mode, const QString& mensaje, const QString& caption,
                               const QString& deflt, double posX, double posY, double corrX) {
    return Muestradialogo(Kind::ROM, mode, mensaje, caption, deflt, posX, posY, corrX, 0);
}

QString Formdlg::Editaredirecciones(const QString& mode, const QString& mensaje, const QString& caption,
                                    const QString& deflt, double posX, double posY, double corrX) {
    return Muestradialogo(Kind::RDR, mode, mensaje, caption, deflt, posX, posY, corrX, 0);
}

// Only writes the tag: the running wait sees it at its next check and then hides the window.
void Formdlg::Forzarcierre() { m_tags[EscButton] = QStringLiteral("ESC"); }

void Formdlg::setFrame(const QString& kind, FormdlgFrame* frame) {
    static const std::map<QString, Kind> kinds{{QStringLiteral("ITK"), Kind::ITK},
                                               {QStringLiteral("TAB"), Kind::TAB},
                                               {QStringLiteral("KTE"), Kind::KTE},
                                               {QStringLiteral("ROM"), Kind::ROM},
                                               {QStringLiteral("RDR"), Kind::RDR}};
    const auto it = kinds.find(kind);
    // A word outside these five is ignored. A null frame takes the entry out; the map holds plain
    // pointers and deletes nothing, so a frame has to be taken out before it is destroyed. One
    // frame may serve several kinds.
    if (it == kinds.end()) return;
    if (frame) m_frames[it->second] = frame;
    else m_frames.erase(it->second);
}

// ---- The runner ----

QString Formdlg::Muestradialogo(Kind kind, const QString& mode, const QString& message, const QString& captions,
                                const QString& deflt, double x, double y, double corrX, int width) {
    const dlgval::DialogMode md = dlgval::parseMode(mode);

    // Kept for buttonClicked(), which parses the mode again at each click.
    m_mode = mode;
    hideAllFrames();

    // The added bars guarantee at least three items: "a" becomes "a", "" and "".
    const QStringList items = txt::Split(deflt + QStringLiteral("||"), QStringLiteral("|"));
    // Padded in the same way: "Si|No" gives the first two buttons their text and leaves the third
    // blank.
    const QString captionList = captions + QStringLiteral("|||");
    for (int i = 0; i < 3; ++i) {
        m_buttons[i]->setText(txt::Item(captionList, i, QStringLiteral("|")));
        // Cleared before the test for a nested call below, which writes a tag that has to last.
        m_tags[i].clear();
    }

    // A call that starts while another one runs cancels both.
    if (m_busy) m_tags[EscButton] = QStringLiteral("ESC");
    // Has to follow the test above, or each call would take itself for a nested one.
    const BusyGuard running(m_busy);

    m_widthTwips = width > 0 ? width : kDefaultWidth;
    applySize();
    placeButtons(md);

    // Set before the frame is prepared, because currentKind() reads it for the frames.
    m_kind = kind;
    const bool hasFrame = prepareKind(kind, message, items, deflt);

    // Comes after prepareKind(), which may change the height: both the window's position and the
    // row of buttons depend on it.
    placeWindow(x, y, corrX);
    Ubicabotones();

    // The time-out starts only when the dialog is ready, so preparing it takes nothing off the
    // user's time.
    timerOff();
    if (md.timed) {
        m_interval = md.timeMs;
        timerOnNow();
    } else {
        m_tickGuard = false;
    }

    // A frame's pending answer from an earlier call must not be returned by this one.
    m_pending.clear();
    if (hasFrame) {
        show();
        raise();
        activateWindow();
        focusKind(kind);
    } else {
        // A kind whose frame is not there answers as cancelled.
        m_tags[EscButton] = QStringLiteral("ESC");
    }

    // Without the wait flag the call goes straight on and returns while the window still shows.
    if (md.wait) {
        // A command that closes or replaces the application ends the dialog unanswered.
        const wait::EndedBy ending([this] { Forzarcierre(); });
        wait::until(
            [&] {
                if (md.timed && !m_timerOn) {
                    // The time-out cancels only a dialog that nothing else answered in the same pass.
                    if (!isAnswered()) m_tags[EscButton] = QStringLiteral("ESC");
                    return true;
                }
                return isAnswered();
            },
            -1);
        // The tags are already filled here, so the change of activation that hiding brings cannot
        // turn the answer into a cancel.
        hide();
        // What the answering key left queued in the boxes' own text controls runs now: left for later, it would
        // clear the selection that the next call makes.
        for (QLineEdit* box : findChildren<QLineEdit*>()) {
            // Queued events are delivered to the box and its child objects only, not to the whole
            // program, so no other code runs at this point.
            QCoreApplication::sendPostedEvents(box, 0);
            for (QObject* control : box->children()) QCoreApplication::sendPostedEvents(control, 0);
        }
    }

    timerOff();
    m_tickGuard = false;

    // Usually one tag is filled. If Forzarcierre() comes after OK in the same pass, the text is
    // "OKESC", which formAnswer() does not count as accepted.
    const QString joined = m_tags[OkButton] + m_tags[EscButton] + m_tags[NoButton];
    const QString answer = formAnswer(kind, md, joined);

    // The buttons are shared by all kinds, so one that was disabled during this call must not stay
    // so for the next.
    for (QPushButton* b : m_buttons) b->setEnabled(true);
    return answer;
}

void Formdlg::Esperainicial(int ms) {
    // Needs ms above 0, which both callers check: with 0 the timer counts as on and never goes
    // off, and the wait would not end.
    m_interval = ms;
    timerOnNow();
    wait::until([this] { return !m_timerOn; }, -1);
}

void Formdlg::placeButtons(const dlgval::DialogMode& mode) {
    int slot = 0;
    const auto place = [&](int index, bool shown) {
        QPushButton* b = m_buttons[index];
        if (!shown) {
            b->hide();
            return;
        }
        // Visible buttons fill the slots from the right in the order Esc, No, Ok, without gaps.
        // Esc and Ok alone stand at 3600 and 1860; Ok alone stands at 3600. Only the left edge is
        // set, as Ubicabotones() sets the top.
        b->move(twips::toPx(kSlotLeft[slot++]), b->y());
        b->show();
    };
    place(EscButton, mode.esc);
    place(NoButton, mode.no);
    place(OkButton, mode.ok);
}

void Formdlg::placeWindow(double x, double y, double corrX) {
    QRect client;
    if (m_placement && m_placement->isVisible()) {
        // In a main window the central widget is the reference, so menus, tool bars and docks do
        // not count as room for the dialog.
        QWidget* area = m_placement;
        if (auto* main = qobject_cast<QMainWindow*>(m_placement); main && main->centralWidget())
            area = main->centralWidget();
        client = QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
    } else if (QScreen* s = m_placement ? m_placement->screen() : QGuiApplication::primaryScreen()) {
        // Before the main window shows (while the program starts) the dialog stands over the screen.
        client = s->availableGeometry();
    }
    const double left = dlgval::dialogLeft(x, corrX, twips::fromPx(client.width()), m_widthTwips);
    const double top = dlgval::dialogTop(y, twips::fromPx(client.height()), m_heightTwips);
    // Rounds halves to the even number. The clamp keeps the value inside the range of int, since
    // an extreme x or y would otherwise overflow in the cast.
    m_leftTwips = static_cast<int>(std::clamp<qint64>(txt::RoundEven(left), -1000000000, 1000000000));
    m_topTwips = static_cast<int>(std::clamp<qint64>(txt::RoundEven(top), -1000000000, 1000000000));
    // The stored position is relative to the client area, so that area's corner on the screen is
    // added for the real one.
    windowplace::placeInside(this, client.topLeft() + QPoint(twips::toPx(m_leftTwips), twips::toPx(m_topTwips)));
}

bool Formdlg::prepareKind(Kind kind, const QString& message, const QStringList& items, const QString& deflt) {
    switch (kind) {
    case Kind::MSG:
    case Kind::CFM:
        m_textmensaje->setPlainText(displayText(message));
        // Has to follow setPlainText(), because it measures the text now in the box.
        fitMessage();
        m_framemensaje->show();
        return true;
    case Kind::TXT:
        m_textlabeledicion->setText(displayText(message));
        m_frameeditatexo->show();
        // This height puts the buttons at 2000 - 800 = 1200, just below the frame, which ends at
        // 1150.
        setHeightTwips(2000);
        m_textedicion->setText(items.value(0));
        return true;
    case Kind::VAL:
    case Kind::SLD:
    case Kind::TIM:
    case Kind::SEL: prepareValue(kind, message, items); return true;
    default: break;
    }
    FormdlgFrame* frame = frameFor(kind);
    // False tells the caller that nobody registered a frame for this kind; the call then ends as
    // cancelled without showing the window.
    if (!frame) return false;
    frame->showFrame(currentKind(), message, deflt);
    return true;
}

void Formdlg::fitMessage() {
    // The lines the text takes at most in the box, each paragraph wrapped as the box wraps it, at the width it has
    // beside a scroll bar (its margins and a cursor's width off).
    QTextDocument* document = m_textmensaje->document();
    const int frame = 2 * m_textmensaje->frameWidth();
    const double margin = document->documentMargin();
    const int bar = m_textmensaje->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_textmensaje);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(m_textmensaje->wordWrapMode());
    int lines = 0;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        QTextLayout layout(b.text(), m_textmensaje->font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The scroll bar's width is taken off even when no bar shows, so the count may be a
            // line too high but the text is not cut short.
            line.setLineWidth(m_textmensaje->width() - frame - bar - 2 * margin - 1);
            ++lines;
        }
        layout.endLayout();
    }
    // The box shows a line whole when it ends a margin and a pixel above the foot of what the box shows.
    const auto boxFor = [&](int rows) {
        // With a frame of 2 pixels, a margin of 2 and a line spacing of 13, six rows need 2 + 6 +
        // 1 + 78 = 87 pixels.
        return frame + static_cast<int>(std::ceil(3 * margin)) + 1 + rows * m_textmensaje->fontMetrics().lineSpacing();
    };
    const int box = twips::toPx(kMessageBoxHeight);
    // Never lower than the designed box and never higher than fourteen rows; a longer text
    // scrolls.
    const int needed = std::clamp(boxFor(lines), box, boxFor(kMostMessageRows));
    // Continuing with 87 pixels, at 15 twips a pixel: the designed box has 65, so 22 pixels or 330
    // twips are added, the frame becomes 1530 and the window 2630 twips high.
    const int more = twips::fromPx(needed - box);
    m_textmensaje->resize(m_textmensaje->width(), needed);
    m_framemensaje->resize(m_framemensaje->width(), twips::toPx(kMessageFrameHeight + more));
    setHeightTwips(kMessageHeight + more);
}

void Formdlg::focusKind(Kind kind) {
    QLineEdit* box = nullptr;
    if (kind == Kind::TXT) box = m_textedicion;
    else if (kind == Kind::VAL) box = m_texteditavalor;
    else if (kind == Kind::SLD) box = m_texteditavalslide;
    // A kind without an input box, or with its box hidden, leaves the focus to the holder, so
    // Enter and Escape work there too. Selecting the text lets the first key typed replace the
    // default.
    if (box && box->isVisibleTo(this)) {
        box->selectAll();
        box->setFocus();
    } else {
        m_textfocus->setFocus();
    }
}

QString Formdlg::formAnswer(Kind kind, const dlgval::DialogMode& mode, const QString& joined) {
    // Only a lone "OK" counts; any second tag makes the answer a cancelled one.
    const bool accepted = joined == QLatin1String("OK");
    switch (kind) {
    case Kind::MSG:
    case Kind::CFM: return joined;
    case Kind::TXT: return accepted ? dlgval::textAnswer(mode, m_textedicion->text()) : QString();
    case Kind::VAL:
    // A cancelled number goes through a function of its own, while a cancelled text, time or day
    // selection gives an empty string.
    case Kind::SLD: return accepted ? acceptedValue(kind, mode) : dlgval::cancelledNumberAnswer(joined);
    case Kind::TIM:
    case Kind::SEL: return accepted ? acceptedValue(kind, mode) : QString();
    default: break;
    }
    FormdlgFrame* frame = frameFor(kind);
    if (accepted && frame) return frame->acceptedAnswer(currentKind());
    // Reached when the dialog was not accepted or has no frame. The text is empty unless something
    // filled it during the call.
    return m_pending;
}

// ---- Buttons, keys, activation ----

bool Formdlg::isAnswered() const {
    return !m_tags[OkButton].isEmpty() || !m_tags[NoButton].isEmpty() || !m_tags[EscButton].isEmpty();
}

void Formdlg::buttonClicked(int index) {
    // The first answer stands: a click that comes before the call sees it (in the same pass) changes nothing.
    if (isAnswered()) return;
    const dlgval::DialogMode mode = dlgval::parseMode(m_mode);
    FormdlgFrame* frame = frameFor(m_kind);
    switch (index) {
    case OkButton:
        // In this mode OK does not close the dialog; it only gives the user the full time again.
        if (mode.apl) {
            Reiniciatiempo();
        } else if (!holdsValue()) {
            // The frame hears of it before the tag is written, while the dialog still counts as
            // unanswered.
            if (frame) frame->accepting(currentKind());
            m_tags[OkButton] = QStringLiteral("OK");
        }
        break;
    case NoButton:
        if (mode.clr) {
            clearNameValue();
            // The button has done its work inside the dialog and gives no answer. The same holds
            // when the frame's declining() returns true.
            Reiniciatiempo();
        } else if (frame && frame->declining(currentKind())) {
            Reiniciatiempo();
        } else {
            m_tags[NoButton] = QStringLiteral("NO");
        }
        break;
    case EscButton: {
        // The caption decides what this button does, so renaming one of these words in a caller
        // changes the action too. "Borrar" answers CLR, an unknown caption answers ESC, and the
        // others act inside the dialog and leave it open.
        const QString caption = m_buttons[EscButton]->text();
        if (caption == QLatin1String("Borrar")) m_tags[EscButton] = QStringLiteral("CLR");
        else if (caption == QLatin1String("Reponer")) resetTimeFields();
        else if (caption == QLatin1String("Todos") || caption == QLatin1String("Ninguno")) toggleDays();
        else if (caption == QLatin1String("Aplica")) {
            if (frame) frame->applying(currentKind());
        } else {
            m_tags[EscButton] = QStringLiteral("ESC");
        }
        break;
    }
    default: break;
    }
    // The click took the focus to the button, which is not watched; returning it to the holder
    // keeps Enter and Escape working.
    m_textfocus->setFocus();
}

void Formdlg::Procesateclas(int key, const QString& option) {
    // Keys after the first answer are dropped, so Escape right after Enter does not turn an
    // accepted dialog into a cancelled one.
    if (isAnswered()) return;
    if (key == 13) {
        // The option says what the key may do: with "OK_ESC" Enter accepts and Escape cancels. OK
        // is tested before ENT and ESC before HID, so the first wins if both are present.
        if (option.contains(QLatin1String("OK"))) {
            if (!holdsValue()) m_tags[OkButton] = QStringLiteral("OK");
        } else if (option.contains(QLatin1String("ENT"))) {
            if (FormdlgFrame* frame = frameFor(m_kind)) frame->entering(currentKind());
        }
    } else if (key == 27) {
        if (option.contains(QLatin1String("ESC"))) m_tags[EscButton] = QStringLiteral("ESC");
        else if (option.contains(QLatin1String("HID"))) {
            if (FormdlgFrame* frame = frameFor(m_kind)) frame->hideFloating(false);
        }
    } else {
        // Any other key shows that the user is active and starts the time-out over.
        Reiniciatiempo();
    }
}

void Formdlg::windowDeactivated() {
    // Only an open question is cancelled; an answer already given stays.
    if (!isAnswered()) m_tags[EscButton] = QStringLiteral("ESC");
}

void Formdlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Procesateclas(13, QStringLiteral("OK_ESC")); break;
    case Qt::Key_Escape: Procesateclas(27, QStringLiteral("OK_ESC")); break;
    // Goes to QWidget and not to QDialog, whose own treatment of Enter and Escape would compete
    // with the two cases above.
    default: QWidget::keyPressEvent(event); break;
    }
}

void Formdlg::mousePressEvent(QMouseEvent* event) {
    // A click on the free background hides the table editor's floating editors and menu list.
    std::vector<FormdlgFrame*> done;
    for (const auto& [kind, frame] : m_frames) {
        // One frame can be registered for several kinds; the list makes sure it is called once.
        if (std::find(done.begin(), done.end(), frame) != done.end()) continue;
        done.push_back(frame);
        frame->hideFloating(true);
    }
    QDialog::mousePressEvent(event);
}

// Closing the window from outside (the window manager) cancels an unanswered dialog; while a call runs the window
// stays until the call hides it.
void Formdlg::reject() {
    // During a call this fills the tag, and the wait then ends and hides the window.
    windowDeactivated();
    if (!m_busy) hide();
}

bool Formdlg::eventFilter(QObject* watched, QEvent* event) {
    // The marks are tested in turn, so a widget marked for both kinds of key handling gets the
    // full one.
    if (event->type() == QEvent::KeyPress && watched->property(kKeysProperty).toBool()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        switch (key) {
        case Qt::Key_Return:
        // Consumed, so the line edit and the dialog do not act on the same key again.
        case Qt::Key_Enter: Procesateclas(13, QStringLiteral("OK_ESC")); return true;
        case Qt::Key_Escape: Procesateclas(27, QStringLiteral("OK_ESC")); return true;
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        // A modifier on its own does not restart the time-out.
        case Qt::Key_AltGr: break;
        // Restarts the time-out and lets the key go on to its box, where it is typed as usual.
        default: Procesateclas(0, QStringLiteral("OK_ESC")); break;
        }
    } else if (event->type() == QEvent::KeyPress && watched->property(kAnyKeyProperty).toBool()) {
        Reiniciatiempo();
    } else if (event->type() == QEvent::MouseButtonPress && watched->property(kMouseProperty).toBool()) {
        Reiniciatiempo();
    }
    return QDialog::eventFilter(watched, event);
}

void Formdlg::watchKeys(QWidget* w) {
    w->setProperty(kKeysProperty, true);
    w->installEventFilter(this);
}

void Formdlg::watchMouse(QWidget* w) {
    // A widget may carry several marks: Qt keeps a filter object once per widget, so installing it
    // again does not double the events.
    w->setProperty(kMouseProperty, true);
    w->installEventFilter(this);
}

void Formdlg::watchAnyKey(QWidget* w) {
    w->setProperty(kAnyKeyProperty, true);
    w->installEventFilter(this);
}

// ---- Time-out ----

void Formdlg::timerOff() {
    // A timed wait reads this flag as the time-out having passed.
    m_timerOn = false;
    m_timerstatus->stop();
}

// The timer counts as on even with interval 0, when it never goes off.
void Formdlg::timerOnNow() {
    m_timerOn = true;
    m_timerStart = m_clock();
    if (m_interval > 0) m_timerstatus->start(m_interval);
    else m_timerstatus->stop();
}

void Formdlg::Reiniciatiempo() {
    // Off and on again within one call, with no events handled between, so the wait does not see
    // the flag down.
    timerOff();
    timerOnNow();
}

void Formdlg::timerstatusTick() {
    if (m_tickGuard) return;
    const BusyGuard handling(m_tickGuard);
    // The clock decides, not the timer: if 4990 of 5000 milliseconds have passed when the timer
    // fires, it runs for 10 more.
    const qint64 left = timeOutRemaining();
    // The limit matters when the clock has gone back, which could make the remainder longer than
    // the interval.
    if (left > 0) m_timerstatus->start(static_cast<int>(std::min<qint64>(left, m_interval)));
    else timerOff();
}

void Formdlg::setClock(std::function<qint64()> clock) {
    if (!clock) return;
    m_clock = std::move(clock);
    // Two clocks need not count from the same moment, so the start is read again; a running
    // time-out then has its full interval by the new clock.
    m_timerStart = m_clock();
}

qint64 Formdlg::timeOutRemaining() const {
    // -1 means that no time-out is running, while 0 means that one is due.
    if (!m_timerOn || m_interval <= 0) return -1;
    return std::max<qint64>(0, m_interval - (m_clock() - m_timerStart));
}

// ---- Layout and state ----

void Formdlg::Ubicabotones() {
    // Follows the height now in force: 2300 gives 1500, and a button 315 high ends at 1815, inside
    // the client height of 1880. It has to be called again after each change of height, as
    // setHeightTwips() leaves the buttons where they are.
    const int top = twips::toPx(m_heightTwips - kButtonRowOffset);
    for (QPushButton* b : m_buttons) b->move(b->x(), top);
    m_textfocus->move(twips::toPx(60), top);
}

void Formdlg::applySize() {
    // The size is fixed, so the user cannot stretch the window.
    setFixedSize(twips::toPx(m_widthTwips - kNonClientWidth), twips::toPx(m_heightTwips - kNonClientHeight));
}

void Formdlg::setHeightTwips(int height) {
    m_heightTwips = height;
    applySize();
}

void Formdlg::setWidthTwips(int width) {
    // The button slots are counted from the left, so a wider window does not move them.
    m_widthTwips = width;
    applySize();
}

void Formdlg::hideAllFrames() {
    for (QFrame* f : {m_framemensaje, m_frameeditatexo, m_frameeditavalor, m_frameeditvalslide, m_frameeditatiempo,
                      m_frameseldias, m_frameconfdlg})
        f->hide();
    std::vector<FormdlgFrame*> done;
    for (const auto& [kind, frame] : m_frames) {
        if (std::find(done.begin(), done.end(), frame) != done.end()) continue;
        done.push_back(frame);
        // Like the dialog's own frames, the registered ones are hidden before each call, so
        // nothing of the previous kind stays in view.
        frame->hideFrame();
    }
}

FormdlgFrame* Formdlg::frameFor(Kind kind) const {
    // Null for the kinds the dialog draws itself and for those not registered; the callers test
    // for it.
    const auto it = m_frames.find(kind);
    return it == m_frames.end() ? nullptr : it->second;
}

// An index outside 0 to 2 gives null, and tag() gives an empty string.
QPushButton* Formdlg::button(int index) const { return index >= 0 && index < 3 ? m_buttons[index] : nullptr; }

QString Formdlg::tag(int index) const { return index >= 0 && index < 3 ? m_tags[index] : QString(); }

QString Formdlg::currentKind() const {
    static const std::map<Kind, QString> names{
        {Kind::MSG, QStringLiteral("MSG")}, {Kind::CFM, QStringLiteral("CFM")}, {Kind::TXT, QStringLiteral("TXT")},
        {Kind::VAL, QStringLiteral("VAL")}, {Kind::SLD, QStringLiteral("SLD")}, {Kind::TIM, QStringLiteral("TIM")},
        {Kind::SEL, QStringLiteral("SEL")}, {Kind::ITK, QStringLiteral("ITK")}, {Kind::TAB, QStringLiteral("TAB")},
        {Kind::KTE, QStringLiteral("KTE")}, {Kind::ROM, QStringLiteral("ROM")}, {Kind::RDR, QStringLiteral("RDR")}};
    // at() throws for a kind without a name, so a new Kind needs its entry in this table.
    return names.at(m_kind);
}
