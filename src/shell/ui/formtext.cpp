/*
 * Connects the widgets of the text window with m_logic, which is built on this object as its
 * FormtextView. The view methods act on the box, the label and the pick list, with window sizes
 * given in twips. In the other direction menu picks, key releases, loss of focus and closing go to
 * m_logic as AdminTxtmenu, Editorfuncional and Cierratexto. The constructor sets m_menu, which
 * then points either at an outside menu or at m_ownMenu.
 */
#include "shell/ui/formtext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>

#include "platform/twips.h"
#include "widgets/ui/windowplace.h"

namespace {

// Design size in twips. The box placed by the constructor ends at 120 + 14415 = 14535 across and
// 360 + 7935 = 8295 down, which leaves 135 free on both sides.
constexpr int kDesignWidth = 14670;
constexpr int kDesignHeight = 8430;

}  // namespace

Formtext::Formtext(QWidget* mainWindow) : QWidget(mainWindow, Qt::Tool), m_main(mainWindow) {
    setObjectName(QStringLiteral("Formtext"));
    setFixedSize(twips::toPx(kDesignWidth), twips::toPx(kDesignHeight));

    m_labelstatus = new QLabel(this);
    m_labelstatus->setObjectName(QStringLiteral("Labelstatus"));
    m_labelstatus->setGeometry(twips::rectPx(120, 0, 13935, 375));

    m_textsalida = new QPlainTextEdit(this);
    m_textsalida->setObjectName(QStringLiteral("Textsalida"));
    m_textsalida->setGeometry(twips::rectPx(120, 360, 14415, 7935));
    m_textsalida->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_textsalida->installEventFilter(this);

    m_ownMenu = new QMenu(this);
    m_ownMenu->setObjectName(QStringLiteral("mnuTxtOpcion"));
    setOptionsMenu(m_ownMenu);
}

Formtext::~Formtext() = default;

// The old menu is disconnected first; setting the same menu twice would otherwise report each
// click twice.
void Formtext::setOptionsMenu(QMenu* menu) {
    if (m_menu) disconnect(m_menu, nullptr, this, nullptr);
    m_menu = menu ? menu : m_ownMenu;
    connect(m_menu, &QMenu::triggered, this, [this](QAction* action) {
        // The index counts hidden entries and separators too, which keeps it equal to the
        // caption's place in Muestraopciones(). An action of a submenu is not in this list, gives
        // -1 and is dropped.
        const int index = m_menu->actions().indexOf(action);
        if (index >= 0) AdminTxtmenu(QStringLiteral("Opciones"), index);
    });
}

QString Formtext::boxText() const { return m_textsalida->toPlainText(); }

void Formtext::setBoxText(const QString& text) { m_textsalida->setPlainText(text); }

int Formtext::caret() const { return m_textsalida->textCursor().position(); }

void Formtext::setCaret(int position) {
    QTextCursor cursor = m_textsalida->textCursor();
    // QTextCursor refuses a position outside the text, so it is clamped: with 10 characters, 50
    // becomes 10 and -1 becomes 0.
    cursor.setPosition(qBound(0, position, static_cast<int>(boxText().size())));
    m_textsalida->setTextCursor(cursor);
}

void Formtext::setBoxReadOnly(bool readOnly) { m_textsalida->setReadOnly(readOnly); }

void Formtext::setBoxFontSize(int points) {
    if (points <= 0) return;
    QFont f = m_textsalida->font();
    f.setPointSize(points);
    m_textsalida->setFont(f);
}

void Formtext::focusBox() { m_textsalida->setFocus(); }

void Formtext::setStatus(const QString& text) { m_labelstatus->setText(text); }

void Formtext::Dimensiona(int width, int height, int labelFlag) {
    setFixedSize(twips::toPx(width), twips::toPx(height));
    const int w = this->width();
    const int h = this->height();
    if (labelFlag == -1) {
        m_labelstatus->setGeometry(0, twips::toPx(60), w, m_labelstatus->height());
        const int top = m_labelstatus->y() + m_labelstatus->height();
        m_textsalida->setGeometry(0, top, w, std::abs(h - m_labelstatus->height()));
    } else {
        // The label is not hidden in this layout; the box, created after it and so stacked above
        // it, covers it.
        m_textsalida->setGeometry(0, 0, w, h);
    }
}

QSize Formtext::mainClientTwips() const {
    QSize px;
    if (auto* main = qobject_cast<QMainWindow*>(m_main); main && main->centralWidget())
        px = main->centralWidget()->size();
    else if (m_main) px = m_main->size();
    else if (QScreen* s = QGuiApplication::primaryScreen()) px = s->availableGeometry().size();
    return QSize(twips::fromPx(px.width()), twips::fromPx(px.height()));
}

void Formtext::Activarventana(const QString& caption) {
    show();
    if (!caption.isEmpty()) setWindowTitle(caption);
    raise();
    activateWindow();
    setFocus();
}

// Actions are reused by position and surplus ones are hidden, not deleted: with 5 actions and 3
// captions the first 3 are rewritten and the last 2 hidden. popup() returns at once, so the choice
// arrives later through the triggered signal.
void Formtext::Muestraopciones(const QStringList& captions) {
    QList<QAction*> actions = m_menu->actions();
    for (int i = 0; i < captions.size(); ++i) {
        QAction* action = i < actions.size() ? actions.at(i) : m_menu->addAction(QString());
        const bool separator = captions.at(i) == QLatin1String("-");
        action->setText(separator ? QString() : captions.at(i));
        action->setSeparator(separator);
        action->setVisible(true);
    }
    actions = m_menu->actions();
    for (int i = static_cast<int>(captions.size()); i < actions.size(); ++i) actions.at(i)->setVisible(false);
    m_menu->popup(QCursor::pos());
}

void Formtext::TxtPrueba(const QString& pstrMode, const QString& pstrMensaje, int pnumPosX, int pnumPosY, int pnumPosW,
                         int pnumPosH) {
    if (pstrMode == QLatin1String("SHOW")) {
        // Only the first SHOW uses the position and size; later ones just fit the box to the
        // window and replace the text.
        if (!m_testOutput) {
            m_testOutput = true;
            TxtPrueba(QStringLiteral("INIC"), QString(), pnumPosX, pnumPosY, pnumPosW, pnumPosH);
        } else {
            TxtPrueba(QStringLiteral("SIZE"), QString(), 0, 0, 0, 0);
        }
        TxtPrueba(QStringLiteral("PRES"), pstrMensaje, 0, 0, 0, 0);
    } else if (pstrMode == QLatin1String("INIC")) {
        setFixedSize(twips::toPx(pnumPosW), twips::toPx(pnumPosH));
        windowplace::placeInside(this, QPoint(twips::toPx(pnumPosX), twips::toPx(pnumPosY)));
        show();
        TxtPrueba(QStringLiteral("SIZE"), QString(), 0, 0, 0, 0);
    } else if (pstrMode == QLatin1String("SIZE")) {
        m_textsalida->setGeometry(rect());
    } else if (pstrMode == QLatin1String("PRES")) {
        raise();
        m_textsalida->setPlainText(pstrMensaje);
    }
}

void Formtext::keepEdits() {
    const QString mode = m_logic.Modotexto();
    if (isVisible() && (mode == QLatin1String("FUNCIONAL") || mode == QLatin1String("DOCUMENTO"))) Cierratexto(0);
}

void Formtext::closeEvent(QCloseEvent* event) {
    // A nonzero flag lets the window close without Cierratexto(). With no flag set, or 0, the
    // event is refused so that Qt does not close the window itself.
    if (m_terminar && m_terminar() != 0) {
        event->accept();
        return;
    }
    Cierratexto(0);
    event->ignore();
}

bool Formtext::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_textsalida) {
        // By the time of the release the box has already handled the press, so a period typed into
        // an editable text is there when SELVAR runs.
        if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Period && !(key->modifiers() & Qt::KeypadModifier))
                m_logic.Editorfuncional(QStringLiteral("SELVAR"));
            else if (key->key() == Qt::Key_Escape) m_logic.Editorfuncional(QStringLiteral("ADDVAR"), QString());
        } else if (event->type() == QEvent::FocusOut) {
            // Opening the pick list moves the focus to the popup, and another program taking the focus leaves it
            // with the text window: neither is leaving the text.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Moving to another window of this program has the same reason but leaves an active
            // window, so it does count as leaving.
            const bool otherProgram = reason == Qt::ActiveWindowFocusReason && !QApplication::activeWindow();
            if (reason != Qt::PopupFocusReason && !otherProgram && m_logic.Modotexto() == QLatin1String("FUNCIONAL") &&
                isVisible())
                Cierratexto(0);
        }
    }
    return QWidget::eventFilter(watched, event);
}
