/*
 * Shows the property sheet and passes what the user does in it to m_logic, which holds the rows'
 * data; the widgets are a picture of that data. rowPlaced() builds a row's widgets hidden,
 * rowChanged() copies the row's values into them, and visibilityChanged() shows the rows of the
 * moment and then fits labels and boxes to the room left. User signals carry the row's index back
 * to the logic, while values set from here are kept from coming back as user input. Replaced
 * widgets go through retire(), which deletes them later because one of their signals may still be
 * running.
 */
#include "propsheets/ui/formprop.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <algorithm>

#include "propsheets/ui/sheetgeometry.h"
#include "propsheets/ui/sheetgridview.h"
#include "taskeditor/textmetrics.h"
#include "widgets/ui/activationwatch.h"

using namespace sheet;

namespace {

// The window's size and places (twips).
constexpr int kWindowWidth = 5880;
constexpr int kWindowHeight = 6735;
constexpr int kFrameLeft = 40;
constexpr int kFrameTop = 360;
constexpr std::array<int, 4> kTabLeft{120, 1560, 2920, 4320};
constexpr std::array<int, 4> kTabWidth{1440, 1440, 1440, 1455};
constexpr int kTabHeight = 395;
constexpr int kLabelLeft = 120;  // a row's label within its frame
constexpr int kLabelGap = 60;    // between a row's label and its box

// A colour written as the program's files write it: blue, green, red from the high byte down.
QColor bgr(int value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

// Red is the low byte: 0xF0F0E8 gives red 0xE8, green 0xF0 and blue 0xF0.
const QColor kBackColour = bgr(0xF0F0E8);
const QColor kShapeColour = bgr(0x808080);
const QColor kEditorColour = bgr(0xC0C0C0);

QString name(const char* base, int index) { return QLatin1String(base) + QString::number(index); }

// Sets three palette roles because widgets paint from different ones: plain containers from
// Window, text boxes from Base, push buttons from Button. A child widget paints no background of
// its own unless autoFillBackground is on.
void setBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Button, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Takes twips relative to the widget's parent, not to the window, so a box inside a row frame
// counts from that frame's corner.
void place(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(sheetpx::rect(left, top, width, height));
}

// A caption that leads with dots, with as many of its dots as a label of that room shows whole before its words;
// dots followed only by blanks fill the room alone. Without room for a dot, the words alone, and nothing without room
// for them (a box that took the room shows a text of its own).
QString fittedLeader(const QString& caption, const QFontMetrics& metrics, int room) {
    qsizetype dots = 0;
    while (dots < caption.size() && caption.at(dots) == QLatin1Char('.')) ++dots;
    // Dots followed by blanks count as dots alone, so that the blanks take no room from them.
    const QString rest = caption.mid(dots).trimmed().isEmpty() ? QString() : caption.mid(dots);
    // Starts with the caption's own number of dots and drops one at a time, so dots are taken away
    // but not added: "....Name" with room for two dots becomes "..Name".
    for (qsizetype n = dots; n > 0; --n) {
        const QString text = QString(n, QLatin1Char('.')) + rest;
        if (metrics.size(0, text).width() <= room) return text;
    }
    return metrics.size(0, rest.trimmed()).width() <= room ? rest.trimmed() : QString();
}

// A row label's place in its frame: it ends where its box begins, so that its text never runs under the box.
QRect labelPlace(int labelWidth, int boxLeft) {
    // With the box at 1800, a label of 2000 is cut to 1800 - 120 - 60 = 1620, while one of 1000
    // keeps its width; a box at 100 leaves -80, which becomes 0. The inner max keeps clamp's upper
    // bound from falling below its lower one, which std::clamp does not allow.
    return sheetpx::rect(kLabelLeft, 180, std::clamp(boxLeft - kLabelLeft - kLabelGap, 0, std::max(labelWidth, 0)),
                         255);
}

// The box of a read-only text row. A text wider than the box shows on as many lines as its words need when the box
// is tall enough for them; otherwise it shows as a line box shows it.
class WrappingBox final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    // Where the text is drawn (QLineEdit keeps two pixels beside its text and one above and below it).
    QRect textArea() const {
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QRect contents =
            style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
        return contents.adjusted(2, 1, -2, -1);
    }

    // The text's lines within a width.
    QRect wrapped(int width) const {
        // The height is left open so that the answer tells how much the text needs. The answer can
        // be wider than the width asked for, when a single word does not fit on a line.
        return fontMetrics().boundingRect(QRect(0, 0, width, QWIDGETSIZE_MAX), Qt::TextWordWrap, text());
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        const QRect area = textArea();
        const QRect lines = wrapped(area.width());
        // Three cases go to the normal painting: the text fits on one line, its wrapped lines are
        // too high for the box, or one word is wider than the box.
        if (fontMetrics().horizontalAdvance(text()) <= area.width() || lines.height() > area.height() ||
            lines.width() > area.width()) {
            QLineEdit::paintEvent(event);
            return;
        }
        QPainter painter(this);
        QStyleOptionFrame option;
        initStyleOption(&option);
        // As QLineEdit's own painting is skipped, the box's panel has to be drawn here before the
        // text. Cursor and selection are not drawn on this path.
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text());
    }
};

// A frame with rounded corners around a group of rows; it takes no clicks.
class RoundedShape : public QWidget {
public:
    explicit RoundedShape(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kShapeColour, 2));
        // Half of the 2 pixel pen falls outside the outline, so the outline is drawn one pixel in;
        // otherwise the widget's edge would cut the line.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
};

// The index of a number row's or mixed row's box when its scroll bar moves by a user action.
void onUserScroll(QScrollBar* bar, std::function<void(int)> report) {
    // actionTriggered is used instead of valueChanged because setValue() and setRange() do not
    // emit it: a position set by rowChanged() does not come back as a user's move.
    QObject::connect(bar, &QScrollBar::actionTriggered, bar, [bar, report](int) {
        // The action has set the slider position already; the value follows after this signal.
        report(bar->sliderPosition());
    });
}

}  // namespace

// Builds what stays for the window's whole life: tabs, sheet frame, the three buttons, the focus
// box, the cover and the menu. Rows come later through rowPlaced(). CustomizeWindowHint drops the
// default title bar buttons, so that the title and the close box remain.
Formprop::Formprop(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Formprop"));
    setFont(TextMetrics::summaryFont().font(false));
    setFixedSize(sheetpx::x(kWindowWidth), twips::toPx(kWindowHeight));
    setBackground(this, kBackColour);

    for (int i = 0; i < 4; ++i) {
        auto* tab = new QPushButton(this);
        tab->setObjectName(name("Commandtabprop", i));
        place(tab, kTabLeft[i], 0, kTabWidth[i], kTabHeight);
        // Without focus a click on a tab leaves the focus in the box the user was typing in.
        tab->setFocusPolicy(Qt::NoFocus);
        tab->setVisible(i == 0);
        connect(tab, &QPushButton::clicked, this, [this, i] { m_logic.tabClicked(i); });
        m_tabs[i] = tab;
    }

    m_frameprop = new QFrame(this);
    m_frameprop->setObjectName(QStringLiteral("Frameprop"));
    place(m_frameprop, kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight);

    m_lineprop = new QFrame(m_frameprop);
    m_lineprop->setObjectName(QStringLiteral("Lineprop"));
    m_lineprop->setFrameShape(QFrame::HLine);
    place(m_lineprop, 0, 5780, 5780, 30);

    static const std::array<const char*, 3> kCaptions{"Aplicar", "Cancelar", "Aceptar"};
    // The places run from right to left: "Aplicar" at 4440 is the rightmost button and "Aceptar"
    // at 1560 the leftmost.
    static constexpr std::array<int, 3> kButtonLeft{4440, 3000, 1560};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QLatin1String(kCaptions[i]), m_frameprop);
        button->setObjectName(name("Commandctrl", i));
        place(button, kButtonLeft[i], 5920, 1215, 375);
        // The button is reported by its caption, the same key by which fixedButton() finds it, so
        // a changed caption has to be changed wherever it is compared.
        connect(button, &QPushButton::clicked, this, [this, button] { m_logic.fixedButton(button->text()); });
        m_commandctrl[i] = button;
    }

    // A box that only serves to hold the focus for focusSink(). It is read-only, frameless and
    // coloured like a button face so that it does not look like a field.
    m_textfocus = new QLineEdit(m_frameprop);
    m_textfocus->setObjectName(QStringLiteral("Textfocus"));
    m_textfocus->setReadOnly(true);
    m_textfocus->setFrame(false);
    setBackground(m_textfocus, palette().color(QPalette::Button));
    place(m_textfocus, 120, 5880, 135, 285);

    // A child of the window and not of m_frameprop, so that setCovered() can raise it over the
    // whole sheet frame.
    m_framedirlist = new QFrame(this);
    m_framedirlist->setObjectName(QStringLiteral("Framedirlist"));
    setBackground(m_framedirlist, kBackColour);
    place(m_framedirlist, 5520, 480, 5655, 5655);
    m_framedirlist->hide();

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("mnuPropLista"));

    // Another window of the program taking the activation cancels the sheet; a window manager's move does not.
    new ActivationWatch(this, [this] { m_logic.deactivated(); });
}

Formprop::~Formprop() {
    // Set before anything is hidden or deleted: hideEvent() looks at it and then leaves the logic
    // alone.
    m_destroying = true;
    m_logic.setView(nullptr);
    // The rows' widgets go while the logic their signals reach still exists.
    for (auto& kind : m_rows)
        for (RowWidgets& w : kind.second) retire(w);
    // deleteLater() would wait for the event loop, so what is left is deleted now. The QPointer is
    // null for a widget that is gone already, and deleting null does nothing.
    for (const QPointer<QWidget>& widget : m_retired) delete widget.data();
}

void Formprop::retire(RowWidgets& w) {
    // These two are enough: the label, box, bar, buttons and so on of a row are either one of them
    // or their children, and go with them. The grid's editor is listed because it stands beside
    // its grid and not inside it.
    for (QWidget* widget : std::initializer_list<QWidget*>{w.frame, w.editor}) {
        if (!widget) continue;
        widget->hide();
        // Deleted later: the row's own signal may be running.
        widget->deleteLater();
        // Remembered so that the destructor can delete the widgets the event loop has not reached
        // by then.
        m_retired.emplace_back(widget);
    }
    // Cleared at once, so that widgets() answers null for the row and no caller reaches a widget
    // that waits for its deletion.
    w = RowWidgets{};
}

QPushButton* Formprop::tabButton(int index) const { return index >= 0 && index < 4 ? m_tabs[index] : nullptr; }

QPushButton* Formprop::fixedButton(const QString& caption) const {
    for (QPushButton* b : m_commandctrl)
        if (b->text() == caption) return b;
    return nullptr;
}

QWidget* Formprop::rowWidget(SheetKind kind, int index) const {
    const auto it = m_rows.find(kind);
    // Unlike widgets(), this looks the kind up with find(), as a const method cannot let
    // operator[] add an empty entry.
    if (it == m_rows.end() || index < 0 || index >= static_cast<int>(it->second.size())) return nullptr;
    return it->second[index].frame;
}

Formprop::RowWidgets* Formprop::widgets(SheetKind kind, int index) {
    std::vector<RowWidgets>& rows = m_rows[kind];
    // A row can lack a frame when a higher index was placed first or when it was retired; both
    // count as not built. The pointer answered points into the vector, so it must not be kept
    // across a rowPlaced() of the same kind, which may resize it.
    if (index < 0 || index >= static_cast<int>(rows.size()) || !rows[index].frame) return nullptr;
    return &rows[index];
}

// ---- The window ---------------------------------------------------------------------------------------------------

void Formprop::showWindow() {
    // show() does nothing for a window that is visible already, so raising and activating are
    // asked for separately.
    show();
    raise();
    activateWindow();
}

void Formprop::setCovered(bool covered) {
    // Over the sheet frame below the tabs while covered; beyond the window's right edge otherwise. What a sheet
    // put into the cover (the folder list of the examples-folder sheet) is hidden either way.
    for (QWidget* inside : m_framedirlist->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        inside->hide();
    place(m_framedirlist, covered ? 120 : 5900, 480, 5655, 5655);
    // Shown in both cases, since the constructor hid it; uncovered, it starts at 5900 in a window
    // 5880 wide and so nothing of it is seen.
    m_framedirlist->show();
    if (covered) m_framedirlist->raise();
}

// Moving the focus here takes it from the row's box that had it, and a number box reports
// editingFinished on that loss.
void Formprop::focusSink() { m_textfocus->setFocus(Qt::OtherFocusReason); }

void Formprop::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hidden from outside (the main window hides its tool windows): the sheet ends, so that none of its
    // timers runs behind a hidden window.
    if (!m_destroying && m_logic.isOpen() && !m_logic.inSheetCall()) m_logic.Cancelarhoja();
}

void Formprop::closeEvent(QCloseEvent* event) {
    // The close box cancels the sheet; the window is only hidden.
    event->ignore();
    if (m_logic.isOpen()) m_logic.Cancelarhoja();
    hide();
}

// ---- Rows ---------------------------------------------------------------------------------------------------------

void Formprop::sheetStarted() {
    // The vectors are emptied too, so that a row of the old sheet cannot be found under an index
    // of the new one. The widgets retired here still exist when the list is cleaned below, and
    // leave it at a later start.
    for (auto& kind : m_rows) {
        for (RowWidgets& w : kind.second) retire(w);
        kind.second.clear();
    }
    // Forget the widgets that are gone already.
    m_retired.erase(
        std::remove_if(m_retired.begin(), m_retired.end(), [](const QPointer<QWidget>& p) { return p.isNull(); }),
        m_retired.end());
}

QFrame* Formprop::rowFrame(const QString& base, int index, int top, int width) {
    auto* frame = new QFrame(m_frameprop);
    frame->setObjectName(base + QString::number(index));
    place(frame, kRowLeft, top, width, kRowFrameHeight);
    return frame;
}

QLabel* Formprop::rowLabel(const QString& base, int index, QWidget* frame, const QString& caption, int labelWidth,
                           int boxLeft) {
    auto* label = new QLabel(caption, frame);
    label->setObjectName(base + QString::number(index));
    // Plain text, so that a caption containing something like markup is shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(labelPlace(labelWidth, boxLeft));
    // A caption that leads with dots runs them up to the box: its words end at the box and its dots begin after
    // what stands before them on the line, as many as fit (fitLeaders).
    const bool leader = caption.startsWith(QLatin1Char('.'));
    label->setAlignment((leader ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    return label;
}

void Formprop::rowPlaced(SheetKind kind, int index) {
    std::vector<RowWidgets>& rows = m_rows[kind];
    if (index < 0) return;
    // Indexes need not arrive in order: placing row 3 first makes four entries, and 0 to 2 stay
    // empty until they are placed.
    if (index >= static_cast<int>(rows.size())) rows.resize(index + 1);
    RowWidgets& w = rows[index];
    // Placing an index again replaces its widgets; the old ones are retired first because
    // buildRow() overwrites the pointers.
    retire(w);
    buildRow(kind, index, w);
    // Hidden explicitly, or showing the window would show the new child along with it.
    // visibilityChanged() shows the row and gridEditorChanged() its editor.
    if (w.frame) w.frame->hide();
    if (w.editor) w.editor->hide();
    // Building sets places and connections; the values come from the same path as later changes.
    rowChanged(kind, index);
}

// Reads the row from the logic by index without a check, so the logic must hold the row before it
// calls rowPlaced(). Leaves in w the pointers that rowChanged() uses for that kind; frame is the
// widget that is shown and hidden.
void Formprop::buildRow(SheetKind kind, int index, RowWidgets& w) {
    switch (kind) {
    case SheetKind::Shp: {
        const ShapeRow& row = m_logic.shapes()[index];
        auto* shape = new RoundedShape(m_frameprop);
        shape->setObjectName(name("Shapeprop", index));
        place(shape, kShapeLeft, row.place.top, kShapeWidth, row.place.height);
        // Sent to the back so that the rows it surrounds are drawn over it.
        shape->lower();
        w.frame = shape;
        break;
    }
    case SheetKind::Hlp: {
        const HelpRow& row = m_logic.helps()[index];
        auto* help = new QPlainTextEdit(m_frameprop);
        help->setObjectName(name("Texthelp", index));
        help->setReadOnly(true);
        help->setFrameShape(QFrame::NoFrame);
        help->setFocusPolicy(Qt::NoFocus);
        // Without scroll bars, text beyond the designed height is not shown and nothing narrows
        // the line width.
        help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        help->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        help->document()->setDocumentMargin(0);
        setBackground(help, palette().color(QPalette::Button));
        place(help, kRowLeft, row.place.top, kSheetWidth, row.place.height);
        w.frame = w.help = help;
        break;
    }
    case SheetKind::Chk: {
        const CheckRow& row = m_logic.checks()[index];
        auto* check = new QCheckBox(row.caption, m_frameprop);
        check->setObjectName(name("Checkprop", index));
        // Opaque, as it stands in front of the rows it overlaps.
        check->setAutoFillBackground(true);
        place(check, row.place.left, row.place.top, row.place.width, kCheckHeight);
        // No wider than its box and caption need, so that it covers nothing beside them.
        check->resize(std::min(check->width(), check->sizeHint().width()), check->height());
        // clicked comes from the user and not from setCheckState(). The numbers sent, 0 off, 1 on
        // and 2 partial, are the ones rowChanged() reads back.
        connect(check, &QCheckBox::clicked, this, [this, check, index] {
            m_logic.checkClicked(index, check->checkState() == Qt::Checked            ? 1
                                        : check->checkState() == Qt::PartiallyChecked ? 2
                                                                                      : 0);
        });
        w.frame = w.check = check;
        break;
    }
    case SheetKind::Sld: {
        const SliderRow& row = m_logic.sliders()[index];
        QFrame* frame = rowFrame(QStringLiteral("Frameslidprop"), index, row.top, kSheetWidth);
        w.label = new QLabel(row.label, frame);
        w.label->setObjectName(name("Labelsidprop", index));
        place(w.label, 120, 180, 1575, 375);
        w.slider = new QSlider(Qt::Horizontal, frame);
        w.slider->setObjectName(name("Sliderprop", index));
        place(w.slider, 1800, 120, 3495, 335);
        QSlider* slider = w.slider;
        // As in onUserScroll(), the slider position is read because value() still holds the old
        // value while this signal runs.
        connect(slider, &QSlider::actionTriggered, this,
                [this, slider, index](int) { m_logic.sliderMoved(index, slider->sliderPosition()); });
        w.frame = frame;
        break;
    }
    case SheetKind::Txt: buildText(index, w); break;
    case SheetKind::Val: buildValue(index, w); break;
    case SheetKind::Cmb: buildCombo(index, w); break;
    case SheetKind::Mix: buildMix(index, w); break;
    case SheetKind::But: {
        const ButtonRow& row = m_logic.buttons()[index];
        auto* button = new QPushButton(row.caption, m_frameprop);
        button->setObjectName(name("Commandprop", index));
        place(button, row.place.left, row.place.top, row.place.width, kButtonHeight);
        button->raise();
        connect(button, &QPushButton::clicked, this, [this, index] { m_logic.buttonClicked(index); });
        w.frame = w.button = button;
        break;
    }
    case SheetKind::Grd: buildGrid(index, w); break;
    // Tabs have no row widgets: the constructor made all four and visibilityChanged() updates
    // them. w stays empty, which is why rowPlaced() tests its pointers.
    case SheetKind::Tab: break;
    }
}

void Formprop::buildText(int index, RowWidgets& w) {
    const TextRow& row = m_logic.texts()[index];
    QFrame* frame = rowFrame(QStringLiteral("Frametextprop"), index, row.place.top, row.place.frameWidth);
    w.label =
        rowLabel(QStringLiteral("Labeltextprop"), index, frame, row.label, row.place.labelWidth, row.place.boxLeft);
    // The type of the box decides the fitting: fitTextBox() works on a WrappingBox and leaves the
    // plain box of an editable row at its designed place.
    w.box = row.style == TextStyle::Editable ? new QLineEdit(frame) : new WrappingBox(frame);
    w.box->setObjectName(name("Texttxtprop", index));
    place(w.box, row.place.boxLeft, 120, row.place.boxWidth, 315);
    if (row.style != TextStyle::Editable) {
        w.box->setReadOnly(true);
        w.box->setFocusPolicy(Qt::NoFocus);
        if (row.style == TextStyle::ReadOnlyFace) setBackground(w.box, palette().color(QPalette::Button));
    }
    // textEdited reports typing and not setText(), so rowChanged() can set the text without a
    // signal blocker.
    connect(w.box, &QLineEdit::textEdited, this, [this, index](const QString& t) { m_logic.textEdited(index, t); });
    w.frame = frame;
}

void Formprop::buildValue(int index, RowWidgets& w) {
    const ValueRow& row = m_logic.values()[index];
    QFrame* frame = rowFrame(QStringLiteral("Framevalprop"), index, row.place.top, row.place.frameWidth);
    w.label =
        rowLabel(QStringLiteral("Labelvalprop"), index, frame, row.label, row.place.labelWidth, row.place.boxLeft);
    w.box = new QLineEdit(frame);
    w.box->setObjectName(name("Textvaalprop", index));
    place(w.box, row.place.boxLeft, 120, row.place.boxWidth, 315);
    w.bar = new QScrollBar(Qt::Vertical, frame);
    w.bar->setObjectName(name("VScrollvalprop", index));
    place(w.bar, row.place.barLeft, 135, kValueBarWidth, 315);
    // Without focus, a click on the bar does not take it from the number box and so does not end
    // the edit there.
    w.bar->setFocusPolicy(Qt::NoFocus);
    connect(w.box, &QLineEdit::textEdited, this, [this, index](const QString& t) { m_logic.valueTyped(index, t); });
    // Typing is reported at every change of the text, while this comes when the edit ends, by
    // Enter or by the focus leaving the box.
    connect(w.box, &QLineEdit::editingFinished, this, [this, index] { m_logic.valueEditingFinished(index); });
    onUserScroll(w.bar, [this, index](int position) { m_logic.valueScrolled(index, position); });
    w.frame = frame;
}

void Formprop::buildCombo(int index, RowWidgets& w) {
    const ComboRow& row = m_logic.combos()[index];
    QFrame* frame = rowFrame(QStringLiteral("Framecomboprop"), index, row.place.top, row.place.frameWidth);
    w.label =
        rowLabel(QStringLiteral("Labelcomboprop"), index, frame, row.label, row.place.labelWidth, row.place.boxLeft);
    w.combo = new QComboBox(frame);
    w.combo->setObjectName(name("Comboprop", index));
    w.combo->setEditable(row.editable);
    // Otherwise Enter in an editable combo would add the typed text to the items, which would then
    // differ from the row's list.
    w.combo->setInsertPolicy(QComboBox::NoInsert);
    place(w.combo, row.place.boxLeft, 120, row.place.boxWidth, 360);
    // activated is emitted for a user's choice, even of the item already selected, and not for
    // setCurrentIndex().
    connect(w.combo, &QComboBox::activated, this, [this, index](int item) { m_logic.comboChosen(index, item); });
    // A combo that is not editable has no line edit, so setEditable() must come before this test.
    if (QLineEdit* edit = w.combo->lineEdit())
        connect(edit, &QLineEdit::textEdited, this, [this, index](const QString& t) { m_logic.comboTyped(index, t); });
    w.frame = frame;
}

void Formprop::buildMix(int index, RowWidgets& w) {
    const MixRow& row = m_logic.mixes()[index];
    QFrame* frame = rowFrame(QStringLiteral("Framemixprop"), index, row.place.top, row.place.frameWidth);
    w.label =
        rowLabel(QStringLiteral("Labelmixprop"), index, frame, row.label, row.place.labelWidth, row.place.boxLeft);
    w.combo = new QComboBox(frame);
    w.combo->setObjectName(name("Combomixprop", index));
    w.combo->setEditable(row.editable);
    w.combo->setInsertPolicy(QComboBox::NoInsert);
    // The list ends where the number box begins, so that the box hides none of it.
    place(w.combo, row.place.boxLeft, 120, row.place.numberLeft - row.place.boxLeft, 360);
    w.box = new QLineEdit(frame);
    w.box->setObjectName(name("Textmixprop", index));
    place(w.box, row.place.numberLeft, 120, kMixBoxWidth, 315);
    w.bar = new QScrollBar(Qt::Vertical, frame);
    w.bar->setObjectName(name("VScrollmixprop", index));
    w.bar->setFocusPolicy(Qt::NoFocus);
    place(w.bar, row.place.barLeft, 135, kMixBarWidth, 315);
    connect(w.combo, &QComboBox::activated, this, [this, index](int item) { m_logic.mixChosen(index, item); });
    if (QLineEdit* edit = w.combo->lineEdit())
        connect(edit, &QLineEdit::textEdited, this,
                [this, index](const QString& t) { m_logic.mixComboTyped(index, t); });
    // The combo's list, its typed text, the number box and the bar report through separate calls;
    // the logic brings them together and the result returns through rowChanged().
    connect(w.box, &QLineEdit::textEdited, this, [this, index](const QString& t) { m_logic.mixTyped(index, t); });
    connect(w.box, &QLineEdit::editingFinished, this, [this, index] { m_logic.mixEditingFinished(index); });
    onUserScroll(w.bar, [this, index](int position) { m_logic.mixScrolled(index, position); });
    w.frame = frame;
}

void Formprop::buildGrid(int index, RowWidgets& w) {
    const FormpropLogic::GridRow& row = m_logic.grids()[index];
    FormpropLogic* logic = &m_logic;
    // The view receives a function that fetches the model by index, so no GridModel pointer is
    // handed over here.
    auto* grid = new SheetGridView([logic, index] { return logic->grid(index); }, m_frameprop);
    grid->setObjectName(name("MSFlexGridprop", index));
    place(grid, kGridLeft, row.top, kGridWidth, row.height);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this, index] { m_logic.gridDoubleClicked(index); });
    connect(grid, &SheetGridView::mouseReleased, this,
            [this, index](int button) { m_logic.gridMouseReleased(index, button); });
    w.frame = grid;
    w.grid = grid;

    // The editor is a sibling of the grid, not a child: gridEditorChanged() places it in the sheet
    // frame's coordinates and the grid's edges do not cut it. It therefore has to be hidden and
    // retired on its own.
    auto* editor = new QFrame(m_frameprop);
    editor->setObjectName(name("Framegridprop", index));
    setBackground(editor, kEditorColour);
    place(editor, 3120, 2160, 2295, 495);
    w.editorBox = new QLineEdit(editor);
    w.editorBox->setObjectName(name("Textgridprop", index));
    setBackground(w.editorBox, Qt::white);
    w.editorBox->installEventFilter(this);
    // eventFilter() serves the boxes of all grids and learns from this property which grid a key
    // belongs to.
    w.editorBox->setProperty("gridIndex", index);
    connect(w.editorBox, &QLineEdit::textEdited, this,
            [this, index](const QString& t) { m_logic.gridEditorTyped(index, t); });
    w.stepUp = new QToolButton(editor);
    w.stepUp->setObjectName(name("VScrollgridprop", index) + QStringLiteral("Up"));
    w.stepUp->setArrowType(Qt::UpArrow);
    w.stepUp->setFocusPolicy(Qt::NoFocus);
    w.stepDown = new QToolButton(editor);
    w.stepDown->setObjectName(name("VScrollgridprop", index) + QStringLiteral("Down"));
    w.stepDown->setArrowType(Qt::DownArrow);
    w.stepDown->setFocusPolicy(Qt::NoFocus);
    // The two arrows share the height of the box beside them: 188 + 187 = 375, starting at 60 like
    // the box.
    place(w.stepUp, 900, 60, 255, 188);
    place(w.stepDown, 900, 248, 255, 187);
    // Up sends -1 and down +1, as a vertical scroll bar moves its position.
    connect(w.stepUp, &QToolButton::clicked, this, [this, index] { m_logic.gridStep(index, -1); });
    connect(w.stepDown, &QToolButton::clicked, this, [this, index] { m_logic.gridStep(index, 1); });
    w.ok = new QPushButton(QStringLiteral("Ok"), editor);
    w.ok->setObjectName(name("Commandgridokprop", index));
    w.quit = new QPushButton(QStringLiteral("Quit"), editor);
    w.quit->setObjectName(name("Commandgridqtprop", index));
    connect(w.ok, &QPushButton::clicked, this, [this, index] { m_logic.gridOk(index); });
    connect(w.quit, &QPushButton::clicked, this, [this, index] { m_logic.gridQuit(index); });
    w.editor = editor;
    grid->reload();
}

// Copies the logic's row into its widgets and may be called at any time: a row that is not built
// is passed over. Signals that a set value would raise are blocked, or are of a kind that only
// user input raises.
void Formprop::rowChanged(SheetKind kind, int index) {
    RowWidgets* w = widgets(kind, index);
    if (!w) return;
    switch (kind) {
    case SheetKind::Hlp: w->help->setPlainText(m_logic.helps()[index].place.text); break;
    case SheetKind::Chk: {
        const int v = m_logic.checks()[index].value;
        const QSignalBlocker block(w->check);
        // Three states are allowed only while the value is 2. With 0 or 1 a click then goes
        // between off and on and cannot reach the partial state.
        w->check->setTristate(v == 2);
        w->check->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        if (v != 2) w->check->setTristate(false);
        break;
    }
    case SheetKind::Sld: {
        const SliderRow& row = m_logic.sliders()[index];
        const QSignalBlocker block(w->slider);
        // The range comes before the value, because setValue() cuts to the range in force: 50 set
        // under an old range of 0 to 10 would become 10.
        w->slider->setRange(row.minimum, row.maximum);
        w->slider->setSingleStep(row.smallChange);
        w->slider->setPageStep(row.largeChange);
        w->slider->setValue(row.value);
        break;
    }
    case SheetKind::Txt: {
        const QString& text = m_logic.texts()[index].text;
        if (w->box->text() != text) w->box->setText(text);
        // setText() leaves the cursor at the end, which would scroll the beginning of a long text
        // out of the box.
        w->box->setCursorPosition(0);
        // The box is fitted first: it may grow to the left and shorten the label, and the dots
        // must then fit the shorter label.
        fitTextBox(index);
        fitLeader(w->label, m_logic.texts()[index].label);
        break;
    }
    case SheetKind::Val: {
        const ValueRow& row = m_logic.values()[index];
        const QSignalBlocker blockBar(w->bar);
        // Range before value, as for the slider.
        w->bar->setRange(row.minimum, row.maximum);
        w->bar->setSingleStep(row.step);
        w->bar->setPageStep(row.step);
        w->bar->setValue(row.position);
        // Set only when it differs: setting the same text again would move the cursor while the
        // user types in the box.
        if (w->box->text() != row.text) w->box->setText(row.text);
        break;
    }
    case SheetKind::Cmb: {
        const ComboRow& row = m_logic.combos()[index];
        const QSignalBlocker block(w->combo);
        w->combo->clear();
        w->combo->addItems(row.combo.items);
        // Filling an empty combo selects its first item, so the index is set afterwards, -1
        // included.
        w->combo->setCurrentIndex(row.combo.index);
        // The text comes after the index, because setCurrentIndex() writes the item's text into
        // the edit line. A combo that is not editable cannot show a text outside its items, so
        // with no item selected the text appears as the placeholder.
        if (row.editable) w->combo->setEditText(row.combo.text);
        else w->combo->setPlaceholderText(row.combo.index < 0 ? row.combo.text : QString());
        break;
    }
    case SheetKind::Mix: {
        const MixRow& row = m_logic.mixes()[index];
        {
            const QSignalBlocker block(w->combo);
            // The entries are compared one by one once the counts agree, and the list is refilled
            // only when one differs. Index and text are set in either case.
            if (w->combo->count() != row.combo.items.size() || [&] {
                    for (int i = 0; i < row.combo.items.size(); ++i)
                        if (w->combo->itemText(i) != row.combo.items.at(i)) return true;
                    return false;
                }()) {
                w->combo->clear();
                w->combo->addItems(row.combo.items);
            }
            w->combo->setCurrentIndex(row.combo.index);
            if (row.editable) {
                if (w->combo->currentText() != row.combo.text) w->combo->setEditText(row.combo.text);
            } else {
                w->combo->setPlaceholderText(row.combo.index < 0 ? row.combo.text : QString());
            }
        }
        const QSignalBlocker blockBar(w->bar);
        w->bar->setRange(row.minimum, row.maximum);
        w->bar->setSingleStep(row.step);
        w->bar->setPageStep(row.step);
        w->bar->setValue(row.position);
        if (w->box->text() != row.box) w->box->setText(row.box);
        break;
    }
    case SheetKind::But: w->button->setText(m_logic.buttons()[index].caption); break;
    case SheetKind::Grd: w->grid->reload(); break;
    // Tabs are updated by visibilityChanged(), and a shape has nothing but its place, which
    // buildRow() has set.
    case SheetKind::Tab:
    case SheetKind::Shp: break;
    }
}

// Finds where a line of a row may begin, given the line in m_frameprop's coordinates: after the
// last shown push button or check box that stands on it. These are the widgets raised in front of
// the rows, so text running under them would be covered.
int Formprop::lineStart(const QRect& line) const {
    int left = line.left();
    for (QObject* child : m_frameprop->children()) {
        auto* w = qobject_cast<QAbstractButton*>(child);
        // isHidden() asks for the widget's own state. isVisible() would be false for all of them
        // while the window itself is hidden, and the fitting would then see no obstacles.
        if (!w || w->isHidden() || !(qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w))) continue;
        const QRect g = w->geometry();
        // Passes over widgets wholly above or below the line and those that begin after its end.
        if (g.bottom() < line.top() || g.top() > line.bottom() || g.left() > line.right()) continue;
        // right() is the last pixel inside: a box at 10, 50 wide, ends at 59, so with a gap of 4
        // the line starts at 64. A widget reaching beyond the line's end gives a start beyond it
        // too; both callers guard against that.
        left = std::max(left, g.right() + 1 + sheetpx::x(kLabelGap));
    }
    return left;
}

// The height, from the top of the box, that can be used before something shown comes: the sheet
// frame's end, the border of the shape around the row, or the nearest widget below that overlaps
// the box sideways.
int Formprop::roomBelow(const QWidget* row, const QRect& box) const {
    const QRect inFrame(row->mapTo(m_frameprop, box.topLeft()), box.size());
    int bottom = m_frameprop->height();
    for (QObject* child : m_frameprop->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w == row || w->isHidden()) continue;
        const QRect g = w->geometry();
        // RoundedShape declares no Q_OBJECT, so qobject_cast cannot tell it from a plain QWidget.
        if (dynamic_cast<RoundedShape*>(w)) {
            // Within the frame around the row's group, clear of its border.
            if (g.contains(inFrame.topLeft())) bottom = std::min(bottom, g.bottom() - 2);
        } else if (g.top() > inFrame.top() && g.left() <= inFrame.right() && g.right() >= inFrame.left()) {
            // One pixel stays free: with the box's top at 100 and the next widget at 150, bottom
            // is 149 and the answer 49, which covers 100 to 148.
            bottom = std::min(bottom, g.top() - 1);
        }
    }
    return bottom - inFrame.top();
}

// Gives a read-only text the room it needs, first to the left over its label and then downwards in
// several lines. Starts from the designed places at each call, so repeated calls do not add up and
// a shorter text gets the designed box back.
void Formprop::fitTextBox(int index) {
    RowWidgets* w = widgets(SheetKind::Txt, index);
    auto* box = w ? dynamic_cast<WrappingBox*>(w->box) : nullptr;
    if (!box) return;
    const TextRow& row = m_logic.texts()[index];
    const QRect designed = sheetpx::rect(row.place.boxLeft, 120, row.place.boxWidth, 315);
    QRect label = labelPlace(row.place.labelWidth, row.place.boxLeft);
    // Back to the designed size before measuring, since textArea() depends on the box's present
    // geometry.
    box->setGeometry(designed);
    const QRect area = box->textArea();
    // What the frame and margins add around the text. With a chrome 10 wide, a text of 260 needs a
    // box of 270.
    const QSize chrome = designed.size() - area.size();
    const int need = box->fontMetrics().horizontalAdvance(box->text()) + chrome.width();
    QRect fitted = designed;
    if (need > designed.width()) {
        // Leftwards over the label (a dotted one gives its whole room, a caption keeps its words), up to what stands
        // before the box on its line; a text wider still takes as many lines as its words need, downwards over the
        // room below the row.
        const QRect line(w->frame->mapTo(m_frameprop, QPoint(sheetpx::x(kLabelLeft), designed.top())),
                         w->frame->mapTo(m_frameprop, designed.bottomRight()));
        int start = lineStart(line);
        if (!row.label.startsWith(QLatin1Char('.')) && !row.label.trimmed().isEmpty()) {
            // A caption without dots keeps its words: the box may not start before the caption's
            // end plus the gap.
            const int caption = w->label->fontMetrics().horizontalAdvance(row.label) + 2 * w->label->margin();
            start = std::max(start, line.left() + caption + sheetpx::x(kLabelGap));
        }
        // At least the designed width, even when a button or the caption leaves less.
        const int room = std::max(line.right() + 1 - start, designed.width());
        // The right edge stays where it is. With a designed width of 200 and room for 300, a need
        // of 270 moves the left edge by 70; a need of 410 gets 300 and goes on to the wrapping
        // below.
        fitted.setLeft(designed.right() + 1 - std::min(need, room));
        if (need > room) {
            const int height = box->wrapped(fitted.width() - chrome.width()).height() + chrome.height();
            fitted.setHeight(std::clamp(height, designed.height(), roomBelow(w->frame, fitted)));
        }
    }
    box->setGeometry(fitted);
    // The label ends as much earlier as the box begins earlier, so the gap between them stays.
    label.setRight(label.right() - (designed.left() - fitted.left()));
    w->label->setGeometry(label);
    // A child is cut at its parent's edge, so the row's frame grows with the box, and returns to
    // its normal height when the box does.
    w->frame->resize(w->frame->width(), std::max(twips::toPx(kRowFrameHeight), fitted.bottom() + 1));
}

// Works from the caption in the row and not from the text the label shows now, so that dots
// dropped at an earlier fit return when there is room again. Labels without leading dots are left
// alone.
void Formprop::fitLeader(QLabel* label, const QString& caption) {
    if (!label || !caption.startsWith(QLatin1Char('.'))) return;
    QWidget* row = label->parentWidget();
    const QRect own = label->geometry();
    // lineStart() works in the sheet frame's coordinates while the label lies in its row's frame,
    // hence the mapping there and back.
    const QRect line(row->mapTo(m_frameprop, QPoint(sheetpx::x(kLabelLeft), own.top())),
                     row->mapTo(m_frameprop, own.bottomRight()));
    const int left = row->mapFrom(m_frameprop, QPoint(lineStart(line), 0)).x();
    // The right end stays and the left one moves. When an obstacle reaches past the label's end
    // the width becomes 0 instead of negative, and fittedLeader() then finds no room for the text.
    label->setGeometry(left, own.top(), std::max(0, own.right() + 1 - left), own.height());
    // The dots fill what room is left: none of them is cut.
    label->setText(fittedLeader(caption, label->fontMetrics(), label->contentsRect().width() - 2 * label->margin()));
}

void Formprop::fitLeaders() {
    const auto fitRows = [&](SheetKind kind, const auto& rows) {
        std::vector<RowWidgets>& shown = m_rows[kind];
        // Bounded by both lists, as the logic may hold rows that have no widgets yet. An entry
        // left empty has a null label, which fitLeader() passes over.
        for (size_t i = 0; i < shown.size() && i < rows.size(); ++i) fitLeader(shown[i].label, rows[i].label);
    };
    // Before the labels, because a text box that grows to the left takes room from its own label.
    for (int i = 0; i < static_cast<int>(m_logic.texts().size()); ++i) fitTextBox(i);
    fitRows(SheetKind::Txt, m_logic.texts());
    fitRows(SheetKind::Val, m_logic.values());
    fitRows(SheetKind::Cmb, m_logic.combos());
    fitRows(SheetKind::Mix, m_logic.mixes());
}

// Brings the window to the logic's present tabs and visible rows. The order matters: show and hide
// first, then bring check boxes and buttons to the front, then fit, and the grid editors last.
void Formprop::visibilityChanged() {
    const auto& tabs = m_logic.tabs();
    for (int i = 0; i < 4; ++i) {
        m_tabs[i]->setText(tabs[i].caption);
        m_tabs[i]->setVisible(tabs[i].visible);
        // The selected tab has the normal button colour; the others take the window's own colour
        // and blend into it.
        setBackground(m_tabs[i], tabs[i].selected ? QPalette().color(QPalette::Button) : kBackColour);
    }
    placeTabs();
    auto apply = [this](SheetKind kind, auto const& rows) {
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            if (RowWidgets* w = widgets(kind, i)) w->frame->setVisible(rows[i].visible);
    };
    apply(SheetKind::Shp, m_logic.shapes());
    apply(SheetKind::Hlp, m_logic.helps());
    apply(SheetKind::Chk, m_logic.checks());
    apply(SheetKind::Sld, m_logic.sliders());
    apply(SheetKind::Txt, m_logic.texts());
    apply(SheetKind::Val, m_logic.values());
    apply(SheetKind::Cmb, m_logic.combos());
    apply(SheetKind::Mix, m_logic.mixes());
    apply(SheetKind::But, m_logic.buttons());
    apply(SheetKind::Grd, m_logic.grids());
    // Check boxes and buttons stand in front of the rows they overlap.
    for (RowWidgets& w : m_rows[SheetKind::Chk])
        if (w.check) w.check->raise();
    for (RowWidgets& w : m_rows[SheetKind::But])
        if (w.button) w.button->raise();
    // Must follow the showing and hiding above: lineStart() and roomBelow() skip hidden widgets,
    // so an earlier fit would measure against the rows shown before.
    fitLeaders();
    // The grids' editors follow their grids.
    for (int i = 0; i < static_cast<int>(m_logic.grids().size()); ++i) gridEditorChanged(i);
}

// The shown tabs from their designed places, each as wide as its caption needs and none over the next.
void Formprop::placeTabs() {
    int right = 0;
    for (int i = 0; i < 4; ++i) {
        QPushButton* tab = m_tabs[i];
        if (tab->isHidden()) continue;
        // The designed tabs overlap slightly: tab 1 starts at 1560 and is 1440 wide, but tab 2
        // starts at 2920, so tab 1 gets 1360. The last tab has no neighbour and keeps its width.
        const int width = i < 3 ? std::min(kTabWidth[i], kTabLeft[i + 1] - kTabLeft[i]) : kTabWidth[i];
        const QRect designed = sheetpx::rect(kTabLeft[i], 0, width, kTabHeight);
        const QStyle* style = tab->style();
        // The caption's width plus the margin and the frame that the style draws around it on both
        // sides.
        const int caption = tab->fontMetrics().horizontalAdvance(tab->text()) +
                            style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, tab) +
                            2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tab);
        // A tab made wider by its caption pushes the next one to the right; hidden tabs take no
        // part in this.
        const int left = std::max(designed.left(), right);
        tab->setGeometry(left, designed.top(), std::max(designed.width(), caption), designed.height());
        right = tab->geometry().right() + 1;
    }
}

// ---- Grids --------------------------------------------------------------------------------------------------------

void Formprop::gridEditorChanged(int index) {
    RowWidgets* w = widgets(SheetKind::Grd, index);
    GridModel* grid = m_logic.grid(index);
    // Either can be missing: the row may not be built, or the logic may have no grid for it.
    if (!w || !grid) return;
    const GridEditor& e = grid->editor();
    if (!e.open) {
        w->editor->hide();
        return;
    }
    // All these places come from the model in twips; the frame's within the sheet, the others
    // within the editor.
    place(w->editor, e.left, e.top, e.frameWidth, 495);
    place(w->editorBox, 60, 60, e.boxWidth, 375);
    w->stepUp->setVisible(e.arrows);
    w->stepDown->setVisible(e.arrows);
    place(w->ok, e.okLeft, 60, 375, 375);
    place(w->quit, e.quitLeft, 60, 495, 375);
    // Left alone when equal, so that the cursor stays put while the user types.
    if (w->editorBox->text() != e.text) w->editorBox->setText(e.text);
    // Only on opening: a later call for an editor already shown must not take the focus back to
    // its box.
    if (!w->editor->isVisible()) {
        w->editor->show();
        w->editor->raise();
        w->editorBox->setFocus(Qt::OtherFocusReason);
    }
}

std::optional<QPoint> Formprop::gridCellOrigin(int index) {
    RowWidgets* w = widgets(SheetKind::Grd, index);
    if (!w) return std::nullopt;
    return w->grid->cellOrigin();
}

bool Formprop::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const QVariant grid = watched->property("gridIndex");
        // Tests for the property's presence and not its value, since 0 is the index of the first
        // grid.
        if (grid.isValid()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_logic.gridEditorEnter(grid.toInt());
                // Answering true ends the key here, so the line edit does not act on it as well;
                // other keys go on to the box.
                return true;
            }
            if (key == Qt::Key_Escape) {
                m_logic.gridEditorEscape(grid.toInt());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Menus --------------------------------------------------------------------------------------------------------

void Formprop::popupMenu(const QList<MenuItemState>& items) {
    // clear() also deletes the menu's own actions of the last call, and their connections with
    // them.
    m_menu->clear();
    for (int k = 0; k < items.size(); ++k) {
        const MenuItemState& item = items.at(k);
        QAction* action = item.separator() ? m_menu->addSeparator() : m_menu->addAction(item.caption);
        // k counts separators and hidden items too, so the number sent to menuChosen() is the
        // position in the list given here.
        action->setObjectName(name("mnuPropListas", k));
        action->setVisible(item.visible);
        action->setEnabled(item.enabled);
        if (item.checked) {
            // An action must be checkable before it can be checked; setChecked() has no effect
            // otherwise.
            action->setCheckable(true);
            action->setChecked(true);
        }
        connect(action, &QAction::triggered, this, [this, k] { m_logic.menuChosen(k); });
    }
    // exec() returns when the menu has closed, and menuChosen() runs before that, so the choice is
    // handled while the caller still waits in popupMenu().
    m_menu->exec(QCursor::pos());
}
