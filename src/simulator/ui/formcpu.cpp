#include "simulator/ui/formcpu.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

#include "platform/twips.h"
#include "simulator/modulesimula_debug.h"
#include "simulator/modulesimula_window.h"
#include "taskeditor/textmetrics.h"

namespace {

constexpr int kWidth = 18135;
constexpr int kHeight = 8415;
constexpr int kRowHeight = 375;
// The breakpoint box, at its designed width and at the least one a narrow window leaves it.
constexpr int kBreakLeft = 5460;
constexpr int kBreakWidth = 2895;
constexpr int kBreakLeast = 1335;
// The write button and boxes after it.
constexpr int kWriteLeft = 8520;
constexpr int kWriteAddressLeft = 9360;
constexpr int kWriteDataLeft = 10080;
constexpr int kWriteDataWidth = 1335;
// Where "Continuo", the top row's last button, ends.
constexpr int kButtonsRight = 5445;
// The code panel, the search box and the status line.
constexpr int kPanelLeft = 11760;
constexpr int kPanelWidth = 3855;
constexpr int kSearchLeft = 15960;
constexpr int kSearchWidth = 2055;
constexpr int kStatusLeft = 9360;
constexpr int kStatusTop = 600;
constexpr int kStatusHeight = 360;  // down to the listing, not under it
constexpr int kPanelClosed = 500;
constexpr int kPanelOpen = 5400;
constexpr int kPanelTop = -90;
// The gap between the write boxes and the code panel.
constexpr int kPanelGap = kPanelLeft - kWriteDataLeft - kWriteDataWidth;
// A window too narrow for one top row has a second one there, and the rest of the window moves down by as much.
constexpr int kSecondRow = kRowHeight + 60;
// The designed places of the panels below the register line: the RAM dump over the memory view on the left, the
// listing on the right, with the window's margins around them.
constexpr int kLowerTop = 960;
constexpr int kLeftColumn = 120;
constexpr int kLeftWidth = 9135;
constexpr int kRamHeight = 1455;
constexpr int kMemoryTop = 2520;
constexpr int kListingLeft = 9360;
constexpr int kRightMargin = 120;
constexpr int kBottomMargin = 240;
// The register line and the status line share the line above the panels: the status line stands over the listing
// and widens leftwards, up to this gap after the register line, for a message longer than itself.
constexpr int kRegistersLeft = kLeftColumn + 120;
constexpr int kStatusGap = 60;
// The pseudo-code boxes in the open code panel.
constexpr int kPseudoTop = 720;
constexpr int kPseudoHeight = 2175;
constexpr int kAssembledTop = 3000;
constexpr int kAssembledHeight = 2295;

// The listing search's keys, as Ctrl+H shows them in the status line.
QString keyHelp() {
    return QStringLiteral(
        "Ctrl< O >=ORG    Ctrl< F >=Texto    Ctrl< B >/< F3 >=Siguiente    Ctrl< P >=Cursor    "
        "Ctrl< U >=Último");
}

QString toLf(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

QString toCrLf(const QString& text) {
    QString t = toLf(text);
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

// A character of the listing; block ends read as a line break.
QChar charAt(const QTextDocument* document, int position) {
    const QChar c = document->characterAt(position);
    return c == QChar::ParagraphSeparator ? QLatin1Char('\n') : c;
}

}  // namespace

Formcpu::Formcpu(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Formcpu"));
    setWindowTitle(QStringLiteral("Simulador"));
    resize(designedSize());
    setMouseTracking(true);

    // The buttons are as wide as their captions need.
    addButton(4, QStringLiteral("Compilar"), this, 0, 0, 945, 375);
    addButton(0, QStringLiteral("Presenta"), this, 960, 0, 945, 375);
    m_textsimval = addBox(QStringLiteral("Textsimval"), QStringLiteral("C000"),
                          QStringLiteral("Dirección Inicial de Presentación de Memoria"), 1920, 705, true);
    addButton(1, QStringLiteral("Reset"), this, 2760, 0, 855, 375);
    addButton(3, QStringLiteral("Avance"), this, 3630, 0, 855, 375);
    addButton(2, QStringLiteral("Continuo"), this, 4500, 0, 945, 375);
    m_textsimbreak = addBox(QStringLiteral("Textsimbreak"), QStringLiteral("FD8E"),
                            QStringLiteral("Direcciones de Parada del Programa (C000,D000)"), kBreakLeft, kBreakWidth,
                            false);
    addButton(5, QStringLiteral("Escribir"), this, kWriteLeft, 0, 855, 375);
    m_textsimwrdir = addBox(QStringLiteral("Textsimwrdir"), QStringLiteral("0000"),
                            QStringLiteral("Dirección de Escritura"), kWriteAddressLeft, 735, true);
    m_textsimwrval = addBox(QStringLiteral("Textsimwrval"), QStringLiteral("00"), QStringLiteral("Datos de Escritura"),
                            kWriteDataLeft, kWriteDataWidth, true);
    m_textsimbuscar = addBox(QStringLiteral("Textsimbuscar"), QString(),
                             QStringLiteral("Digite aquí el Texto a Buscar"), kSearchLeft, kSearchWidth, false);
    m_textsimbuscar->installEventFilter(this);

    const QFont boxFont = TextMetrics::canvasFont().font(false);
    m_textsimres = addTextBox(QStringLiteral("Textsimres"), this, kRegistersLeft, kStatusTop, 0, kRowHeight);
    m_textsimres->setFrameShape(QFrame::NoFrame);
    m_textsimres->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textsimres->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textsimres->setBackgroundRole(QPalette::Window);
    m_textsimres->viewport()->setBackgroundRole(QPalette::Window);
    m_textsimres->setTabStopDistance(40);
    // The register line stands whole in its box, which is as wide as the widest line.
    m_textsimres->document()->setDocumentMargin(2);
    m_textsimres->resize(registersWidth(m_textsimres), m_textsimres->height());

    m_textsimstat = new QLineEdit(this);
    m_textsimstat->setObjectName(QStringLiteral("Textsimstat"));
    m_textsimstat->setFrame(false);
    m_textsimstat->setReadOnly(true);
    m_textsimstat->setAlignment(Qt::AlignCenter);
    m_textsimstat->setBackgroundRole(QPalette::Window);
    m_textsimstat->setMouseTracking(true);
    m_textsimstat->installEventFilter(this);

    m_textvarsim = addTextBox(QStringLiteral("Textvarsim"), this, kLeftColumn, kLowerTop, kLeftWidth, kRamHeight);
    m_textvarsim->setFont(boxFont);
    m_textsim = addTextBox(QStringLiteral("Textsim"), this, kLeftColumn, kMemoryTop, kLeftWidth, 5655);
    m_textsim->setFont(boxFont);

    m_listing = addTextBox(QStringLiteral("RichTextBoxlistsim"), this, kListingLeft, kLowerTop, 8655, 7215);
    m_listing->setReadOnly(true);
    m_listing->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_listing->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 8));
    m_listing->installEventFilter(this);
    m_listing->viewport()->setMouseTracking(true);
    m_listing->viewport()->installEventFilter(this);

    m_framesimcod = new QFrame(this);
    m_framesimcod->setObjectName(QStringLiteral("Framesimcod"));
    m_framesimcod->setFrameShape(QFrame::Box);
    m_framesimcod->setAutoFillBackground(true);
    m_framesimcod->setMouseTracking(true);
    m_framesimcod->installEventFilter(this);
    m_labelsimcod = new QLabel(QStringLiteral("Ejecución condicional"), m_framesimcod);
    m_labelsimcod->setObjectName(QStringLiteral("Labelsimcod"));
    // From the frame's left edge to the assemble button, so that the caption is never cut.
    m_labelsimcod->setGeometry(twips::rectPx(120, 180, 2640, 210));
    m_labelsimcod->setMouseTracking(true);
    m_labelsimcod->installEventFilter(this);
    addButton(6, QStringLiteral("Ensamble"), m_framesimcod, 2800, 130, 1005, 315);
    m_textpseudo = addTextBox(QStringLiteral("Textpseudo"), m_framesimcod, 120, kPseudoTop, 3615, kPseudoHeight);
    m_textsimcod = addTextBox(QStringLiteral("Textsimcod"), m_framesimcod, 120, kAssembledTop, 3615, kAssembledHeight);
    m_framesimcod->raise();

    // As narrow as the top row's two rows, the widest register line and the key help in the status line allow; as low
    // as the left column's two boxes below the two rows and the code panel's two boxes allow.
    const int gap = panelGap();
    const int codeGap = twips::toPx(kAssembledTop) - twips::toPx(kPseudoTop + kPseudoHeight);
    const int codeMargin = twips::toPx(kPanelOpen) - twips::toPx(kAssembledTop + kAssembledHeight);
    const int lowerBottom = qMax(twips::toPx(kLowerTop) + twips::toPx(kSecondRow) + statusRow() +
                                     leastHeight(m_textvarsim) + gap + leastHeight(m_textsim),
                                 twips::toPx(kPanelTop) + twips::toPx(kPseudoTop) + leastHeight(m_textpseudo) +
                                     codeGap + leastHeight(m_textsimcod) + codeMargin);
    const int margin = twips::toPx(kRightMargin);
    const int firstRow = twips::toPx(kButtonsRight) + twips::toPx(kPanelGap) + twips::toPx(kPanelWidth);
    const int secondRow = twips::toPx(kWriteDataLeft + kWriteDataWidth - kBreakLeft) + twips::toPx(kPanelGap) +
                          twips::toPx(kSearchWidth);
    const int registers = twips::toPx(kRegistersLeft) + m_textsimres->width();
    const int status = twips::toPx(kLeftColumn) + statusWidth(keyHelp());
    setMinimumSize(qMax(qMax(firstRow, secondRow), qMax(registers, status)) + margin,
                   lowerBottom + twips::toPx(kBottomMargin));
    layoutPanels();
}

Formcpu::~Formcpu() = default;

QSize Formcpu::designedSize() { return {twips::toPx(kWidth), twips::toPx(kHeight)}; }

int Formcpu::leastHeight(const QPlainTextEdit* box) {
    const int margin = qCeil(box->document()->documentMargin());
    return kLeastLines * QFontMetrics(box->font()).lineSpacing() + 2 * (box->frameWidth() + margin) +
           box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box->horizontalScrollBar());
}

int Formcpu::breakShortening() { return twips::toPx(kBreakWidth) - twips::toPx(kBreakLeast); }

int Formcpu::oneRowLeast() { return twips::toPx(kPanelLeft + kPanelWidth + kRightMargin) - breakShortening(); }

int Formcpu::registersWidth(const QPlainTextEdit* box) {
    const QFont font = box->font();
    const QFontMetrics metrics(font);
    QChar widest = QLatin1Char('0');
    for (const QChar digit : QStringLiteral("0123456789ABCDEF"))
        if (metrics.horizontalAdvance(digit) > metrics.horizontalAdvance(widest)) widest = digit;
    QTextOption option;
    option.setTabStopDistance(box->tabStopDistance());
    option.setWrapMode(QTextOption::NoWrap);
    qreal need = 0;
    for (const QString& line : Modulesimula::widestRegisterLines(widest)) {
        QTextLayout layout(line, font);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine text = layout.createLine();
        layout.endLayout();
        need = qMax(need, text.naturalTextWidth());
    }
    return qCeil(need + 2 * box->document()->documentMargin()) + 2 * box->frameWidth();
}

void Formcpu::layoutTopRow() {
    const QRect search = twips::rectPx(kSearchLeft, 0, kSearchWidth, kRowHeight);
    const int right = width() - twips::toPx(kRightMargin);
    m_narrow = width() < designedSize().width();
    m_rowShift = width() < oneRowLeast() ? twips::toPx(kSecondRow) : 0;
    m_textsimres->move(m_textsimres->x(), twips::toPx(kStatusTop) + m_rowShift);
    // A narrow window has no room for the search box on the top row: it ends the register line's row, or the second
    // row, and the status line takes a row of its own above the panels.
    if (!m_narrow) m_textsimbuscar->setGeometry(search);
    else if (m_rowShift == 0)
        m_textsimbuscar->setGeometry(right - search.width(), twips::toPx(kStatusTop), search.width(),
                                     twips::toPx(kStatusHeight));
    else m_textsimbuscar->setGeometry(right - search.width(), m_rowShift, search.width(), search.height());
    placeStatus();
    // The breakpoint box at left on the row at top, width wide, and the write boxes after it as designed.
    const auto placeBoxes = [this](int left, int top, int width) {
        m_textsimbreak->setGeometry(left, top, width, m_textsimbreak->height());
        const int shift = left + width - twips::toPx(kBreakLeft + kBreakWidth);
        m_buttons[5]->move(twips::toPx(kWriteLeft) + shift, top);
        m_textsimwrdir->move(twips::toPx(kWriteAddressLeft) + shift, top);
        m_textsimwrval->move(twips::toPx(kWriteDataLeft) + shift, top);
    };
    if (m_rowShift == 0) {
        // On the top row the breakpoint box narrows with the window, and the boxes after it and the code panel
        // follow it.
        const int shrink = qBound(0, twips::toPx(kPanelLeft + kPanelWidth + kRightMargin) - width(), breakShortening());
        placeBoxes(twips::toPx(kBreakLeft), 0, twips::toPx(kBreakWidth) - shrink);
        m_panelLeft = twips::toPx(kPanelLeft) - shrink;
    } else {
        // The second row begins with them at their designed widths; the code panel ends the top row.
        placeBoxes(0, m_rowShift, twips::toPx(kBreakWidth));
        m_panelLeft = right - twips::toPx(kPanelWidth);
    }
}

int Formcpu::panelGap() { return twips::toPx(kMemoryTop) - twips::toPx(kLowerTop + kRamHeight); }

int Formcpu::statusRow() { return twips::toPx(kStatusHeight) + panelGap(); }

void Formcpu::layoutPanels() {
    layoutTopRow();
    const int top = twips::toPx(kLowerTop) + (m_narrow ? statusRow() : 0) + m_rowShift;
    const int bottom = height() - twips::toPx(kBottomMargin);
    const int gap = panelGap();
    const int left = twips::toPx(kLeftColumn);
    const int right = width() - twips::toPx(kRightMargin);
    // The left column keeps its designed width in a wider window; a narrower one takes from it and the listing in
    // the proportion of their designed widths.
    int leftWidth = twips::toPx(kLeftWidth);
    const int columnGap = twips::toPx(kListingLeft) - left - leftWidth;
    const int designedRoom = designedSize().width() - twips::toPx(kRightMargin) - left - columnGap;
    if (m_narrow) leftWidth = leftWidth * (right - left - columnGap) / designedRoom;
    const int listingLeft = left + leftWidth + columnGap;
    m_listing->setGeometry(listingLeft, top, right - listingLeft, bottom - top);
    // The RAM dump keeps its designed height while the memory view keeps its least one, and the memory view takes
    // the rest.
    const int ram =
        qBound(leastHeight(m_textvarsim), bottom - top - gap - leastHeight(m_textsim), twips::toPx(kRamHeight));
    m_textvarsim->setGeometry(left, top, leftWidth, ram);
    m_textsim->setGeometry(left, top + ram + gap, leftWidth, bottom - top - ram - gap);
    openPanel(m_panelOpen);
}

QPushButton* Formcpu::addButton(int index, const QString& caption, QWidget* parent, double left, double top,
                                double width, double height) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QStringLiteral("Commandsim%1").arg(index));
    b->setGeometry(twips::rectPx(left, top, width, height));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [index] { Modulesimula::Comandosimulador(index); });
    m_buttons[index] = b;
    return b;
}

QLineEdit* Formcpu::addBox(const QString& name, const QString& text, const QString& tip, double left, double width,
                           bool centred) {
    auto* box = new QLineEdit(text, this);
    box->setObjectName(name);
    box->setToolTip(tip);
    box->setGeometry(twips::rectPx(left, 0, width, kRowHeight));
    if (centred) box->setAlignment(Qt::AlignCenter);
    if (name != QLatin1String("Textsimbuscar"))
        connect(box, &QLineEdit::textChanged, this, [this, box] { upperCase(box); });
    return box;
}

QPlainTextEdit* Formcpu::addTextBox(const QString& name, QWidget* parent, double left, double top, double width,
                                    double height) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setGeometry(twips::rectPx(left, top, width, height));
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

QPushButton* Formcpu::button(int index) const { return index >= 0 && index < 7 ? m_buttons[index] : nullptr; }

void Formcpu::openPanel(bool open) {
    m_panelOpen = open;
    const int top = twips::toPx(kPanelTop);
    const int openHeight = qMin(twips::toPx(kPanelOpen), height() - twips::toPx(kBottomMargin) - top);
    m_framesimcod->setGeometry(m_panelLeft, top, twips::toPx(kPanelWidth),
                               open ? openHeight : twips::toPx(kPanelClosed));
    // The two pseudo-code boxes share what the open panel holds, in their designed proportion.
    const int pseudoTop = twips::toPx(kPseudoTop);
    const int gap = twips::toPx(kAssembledTop) - twips::toPx(kPseudoTop + kPseudoHeight);
    const int margin = twips::toPx(kPanelOpen) - twips::toPx(kAssembledTop + kAssembledHeight);
    const int designed = twips::toPx(kPseudoHeight) + twips::toPx(kAssembledHeight);
    const int both = openHeight - pseudoTop - gap - margin;
    const int pseudo = both * twips::toPx(kPseudoHeight) / designed;
    m_textpseudo->setGeometry(m_textpseudo->x(), pseudoTop, m_textpseudo->width(), pseudo);
    m_textsimcod->setGeometry(m_textsimcod->x(), pseudoTop + pseudo + gap, m_textsimcod->width(), both - pseudo);
}

void Formcpu::upperCase(QLineEdit* box) {
    const QString upper = box->text().toUpper();
    if (upper == box->text()) return;
    const int caret = box->cursorPosition();
    box->setText(upper);
    box->setCursorPosition(caret);
}

// ---- Boxes ----------------------------------------------------------------------------------------------------------

QString Formcpu::memoryViewStart() const { return m_textsimval->text(); }
QString Formcpu::writeAddress() const { return m_textsimwrdir->text(); }
QString Formcpu::writeData() const { return m_textsimwrval->text(); }
QString Formcpu::pseudoInput() const { return toCrLf(m_textpseudo->toPlainText()); }
void Formcpu::setMemoryView(const QString& text) { m_textsim->setPlainText(toLf(text)); }
void Formcpu::setRamDump(const QString& text) { m_textvarsim->setPlainText(toLf(text)); }
void Formcpu::setRegisterLine(const QString& text) { m_textsimres->setPlainText(toLf(text)); }
void Formcpu::setAssembled(const QString& text) { m_textsimcod->setPlainText(toLf(text)); }
void Formcpu::setStatus(const QString& text) {
    m_textsimstat->setText(text);
    placeStatus();
}

int Formcpu::statusWidth(const QString& text) const {
    // The box's text margins and the room QLineEdit keeps on each side of its text.
    const QMargins margins = m_textsimstat->textMargins();
    return m_textsimstat->fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() + 8;
}

// The status line ends at the listing's right. In a window at its designed width it widens leftwards, up to the
// register line, for a message longer than itself; a narrow window gives it a row of its own.
void Formcpu::placeStatus() {
    const int need = statusWidth(m_textsimstat->text());
    if (m_narrow) {
        const int left = twips::toPx(kLeftColumn);
        m_textsimstat->setGeometry(left, twips::toPx(kLowerTop) + m_rowShift,
                                   width() - twips::toPx(kRightMargin) - left, twips::toPx(kStatusHeight));
        return;
    }
    const int right = width() - twips::toPx(kRightMargin);
    const int leftmost = m_textsimres->geometry().right() + 1 + twips::toPx(kStatusGap);
    const int left = qBound(leftmost, right - need, twips::toPx(kStatusLeft));
    m_textsimstat->setGeometry(left, twips::toPx(kStatusTop), right - left, twips::toPx(kStatusHeight));
}
void Formcpu::setListing(const QString& text) { m_listing->setPlainText(toLf(text)); }

void Formcpu::clearRun() {
    for (QPlainTextEdit* box : {m_textsim, m_textvarsim, m_textsimres, m_textsimcod, m_listing}) box->clear();
    setStatus(QString());
    m_history.clear();
}

// ---- Events ---------------------------------------------------------------------------------------------------------

void Formcpu::closeEvent(QCloseEvent* event) {
    hide();
    event->ignore();
    Modulesimula::windowClosed();
}

void Formcpu::resizeEvent(QResizeEvent* event) {
    layoutPanels();
    QWidget::resizeEvent(event);
}

void Formcpu::mouseMoveEvent(QMouseEvent* event) {
    openPanel(false);
    QWidget::mouseMoveEvent(event);
}

bool Formcpu::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove) {
        if (watched == m_framesimcod || watched == m_labelsimcod) {
            openPanel(true);
            return true;  // not on to the window, which would close the panel again
        }
        if (watched == m_listing->viewport() || watched == m_textsimstat) openPanel(false);
    } else if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) &&
               (watched == m_listing || watched == m_textsimbuscar)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() == Qt::ControlModifier;
        if (type == QEvent::KeyRelease) {
            if (watched == m_listing || ctrl) Buscalistado(QStringLiteral("KEYUP"), key->key(), key->modifiers());
        } else if (ctrl) {
            // The search keys do not also act as the box's own shortcuts (Ctrl+H would erase, Ctrl+U clear).
            switch (key->key()) {
            case Qt::Key_F:
            case Qt::Key_B:
            case Qt::Key_O:
            case Qt::Key_P:
            case Qt::Key_U:
            case Qt::Key_H: return true;
            default: break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Listing search -------------------------------------------------------------------------------------------------

void Formcpu::Buscalistado(const QString& word, int key, Qt::KeyboardModifiers modifiers) {
    if (word != QLatin1String("KEYUP")) return;
    const auto quote = [](const QString& t) { return QLatin1Char('"') + t + QLatin1Char('"'); };
    if (modifiers != Qt::ControlModifier) {
        if (modifiers == Qt::NoModifier && key == Qt::Key_F3) search(m_searchText);
        return;
    }
    switch (key) {
    case Qt::Key_F: {
        const QString text = m_textsimbuscar->text().trimmed();
        if (text.isEmpty()) {
            setStatus(QStringLiteral("Digite el Texto a Buscar en el Cuadro de Texto Superior Derecho"));
            return;
        }
        m_searchText = text;
        search(m_searchText);
        break;
    }
    case Qt::Key_B: search(m_searchText); break;
    case Qt::Key_O: search(QStringLiteral("ORG")); break;
    case Qt::Key_P: {
        widenSelection(true, QStringLiteral(" :\n\t"), QStringLiteral(" :\r\n\t"));
        const QString word = m_listing->textCursor().selectedText();
        if (word.isEmpty()) return;
        m_searchText = word;
        search(m_searchText);
        break;
    }
    case Qt::Key_U: {
        if (m_history.isEmpty()) {
            setStatus(QStringLiteral("No hay Búsquedas Previas"));
            return;
        }
        const int position = m_history.mid(1, 7).toInt();
        m_history.remove(0, 8);
        if (position <= 0) return;
        QTextCursor cursor = m_listing->textCursor();
        cursor.setPosition(qMin(position, m_listing->document()->characterCount() - 1));
        m_listing->setTextCursor(cursor);
        widenSelection(false, QString(), QStringLiteral(" :\n\t"));
        setStatus(QStringLiteral("Encontrado ") + quote(m_listing->textCursor().selectedText()));
        break;
    }
    case Qt::Key_H: setStatus(keyHelp()); break;
    default: break;
    }
}

void Formcpu::search(const QString& text) {
    const QTextCursor current = m_listing->textCursor();
    const int from = current.selectionStart() + (current.hasSelection() ? 1 : 0);
    const QTextCursor found = text.isEmpty() ? QTextCursor() : m_listing->document()->find(text, from);
    const auto quote = [](const QString& t) { return QLatin1Char('"') + t + QLatin1Char('"'); };
    if (found.isNull()) {
        setStatus(QStringLiteral("No se ha Encontrado el Texto ") + quote(text));
    } else {
        m_listing->setTextCursor(found);
        if (found.selectionStart() > 0) {
            m_history.prepend(QLatin1Char(':') +
                              QString::number(found.selectionStart()).rightJustified(7, QLatin1Char('0')));
            setStatus(QStringLiteral("Encontrado ") + quote(text));
        }
    }
    m_listing->setFocus();
}

void Formcpu::widenSelection(bool backwards, const QString& before, const QString& after) {
    const QTextDocument* document = m_listing->document();
    QTextCursor cursor = m_listing->textCursor();
    int start = cursor.selectionStart();
    int end = cursor.selectionEnd();
    const int last = document->characterCount() - 1;  // the document's final block end is not text
    if (backwards)
        while (start > 0 && !before.contains(charAt(document, start - 1))) --start;
    while (end < last && !after.contains(charAt(document, end))) ++end;
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    m_listing->setTextCursor(cursor);
}
