/*
 * Draws the LCD rows of a property sheet from the state in LcdControl and reports presses, keys
 * and button clicks back to it by index. LcdWidgets registers itself as the control's view;
 * framesChanged() and cellsChanged() then create the widgets still lacking and copy position, text
 * and visibility into them. Entry i of m_frames and of m_cells belongs to the frame or cell with
 * the same index in the control, so these orders must agree.
 */
#include "globaldata/ui/lcdwidgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "platform/twips.h"
#include "propsheets/sheetlayout.h"
#include "propsheets/ui/sheetgeometry.h"

namespace {

// Windows key codes of the keys the control knows.
int keyCode(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Left: return 37;
    case Qt::Key_Right: return 39;
    // Qt's codes below 0x01000000 stand for characters and pass unchanged, such as 65 for A; other
    // special keys, such as F1, give 0.
    default: return event->key() < 0x01000000 ? event->key() : 0;
    }
}

const QString kCellStyle = QStringLiteral("background-color: #80FF80; border: none;");
const QString kFocusStyle = QStringLiteral("background-color: #80FF80; border: 1px solid black;");

}  // namespace

// ---- Cell box ----------------------------------------------------------------------------------------------------

LcdCellBox::LcdCellBox(LcdWidgets& owner, int index, QWidget* parent) : QLabel(parent), m_owner(owner), m_index(index) {
    setObjectName(QStringLiteral("Textdsp_%1").arg(index));
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::StrongFocus);
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(11.25);
    setFont(f);
    setStyleSheet(kCellStyle);
    resize(sheetpx::x(lcd::kCellWidth), twips::toPx(lcd::kCellHeight));
}

void LcdCellBox::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    // Any button but the right one counts as a plain press.
    m_owner.logic().cellMouseDown(m_index, event->button() == Qt::RightButton);
}

void LcdCellBox::keyPressEvent(QKeyEvent* event) {
    // The key code goes first and the text, if the key gives one, after it: Shift+A yields
    // cellKeyDown(65, 1) and then cellKeyPress("A"), while the left arrow yields only
    // cellKeyDown(37, 0).
    m_owner.logic().cellKeyDown(keyCode(event), event->modifiers() & Qt::ShiftModifier ? 1 : 0);
    const QString text = event->text();
    if (!text.isEmpty()) m_owner.logic().cellKeyPress(text);
}

void LcdCellBox::focusInEvent(QFocusEvent* event) {
    setStyleSheet(kFocusStyle);
    QLabel::focusInEvent(event);
}

void LcdCellBox::focusOutEvent(QFocusEvent* event) {
    setStyleSheet(kCellStyle);
    QLabel::focusOutEvent(event);
}

// ---- Frame --------------------------------------------------------------------------------------------------------

LcdFrame::LcdFrame(const LcdControl& logic, int index, QWidget* parent)
    : QFrame(parent), m_logic(logic), m_index(index) {
    setObjectName(QStringLiteral("Framelcdprop_%1").arg(index));
    setFrameShape(QFrame::NoFrame);
}

void LcdFrame::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(Qt::black, 3));
    // Draws one line for each visible cell that lies in this frame. The cells of all frames share
    // one list, hence the test on the frame index.
    for (const LcdControl::CellBox& box : m_logic.cells()) {
        if (box.frame != m_index || !box.visible) continue;
        p.drawLine(sheetpx::x(box.lineFrom), twips::toPx(box.lineY), sheetpx::x(box.lineTo), twips::toPx(box.lineY));
    }
}

// ---- Widgets ------------------------------------------------------------------------------------------------------

LcdWidgets::LcdWidgets(LcdControl& logic, QWidget* sheetFrame) : m_logic(logic), m_sheet(sheetFrame) {
    m_logic.setView(this);
}

// Detaches from the control, which must still exist here, so that it does not go on calling a
// destroyed view.
LcdWidgets::~LcdWidgets() { m_logic.setView(nullptr); }

// Gives null for an index out of range, negative ones included; cellsChanged() relies on this to
// skip cells without a frame.
QWidget* LcdWidgets::frameWidget(int index) const {
    return index >= 0 && index < static_cast<int>(m_frames.size()) ? m_frames[index].frame.data() : nullptr;
}

LcdCellBox* LcdWidgets::cellWidget(int index) const {
    return index >= 0 && index < static_cast<int>(m_cells.size()) ? m_cells[index].data() : nullptr;
}

QPushButton* LcdWidgets::button(int frame, int which) const {
    if (frame < 0 || frame >= static_cast<int>(m_frames.size()) || which < 0 || which > 3) return nullptr;
    return m_frames[frame].buttons[which].data();
}

void LcdWidgets::ensureFrames() {
    if (!m_sheet) return;
    static const char* const kCaptions[4] = {"#", "0", "@", "*"};
    static const char* const kNames[4] = {"Commandjustprop", "Commandlcdprop", "Commandascprop", "Commandpuncprop"};
    const auto& frames = m_logic.frames();
    // Only the missing frames are built, so a repeated call changes nothing. The new index is the
    // current size, and the button handlers keep it to tell the control which frame was clicked.
    while (m_frames.size() < frames.size()) {
        const int index = static_cast<int>(m_frames.size());
        FrameWidgets w;
        w.frame = new LcdFrame(m_logic, index, m_sheet);
        w.label = new QLabel(w.frame);
        w.label->setObjectName(QStringLiteral("Labellcdprop_%1").arg(index));
        w.label->setAlignment(Qt::AlignCenter);
        QFont f = w.label->font();
        f.setBold(true);
        f.setPointSize(12);
        w.label->setFont(f);
        w.label->setGeometry(sheetpx::rect(0, 0, lcd::kLabelSize, lcd::kLabelSize));
        for (int b = 0; b < 4; ++b) {
            auto* button = new QPushButton(QLatin1String(kCaptions[b]), w.frame);
            button->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(kNames[b])).arg(index));
            // Without focus of its own, a clicked button leaves the keyboard focus in the cell
            // being edited.
            button->setFocusPolicy(Qt::NoFocus);
            // The four buttons stand below one another, with tops at 100, 350, 600 and 850.
            button->setGeometry(sheetpx::rect(lcd::kFrameWidth - lcd::kButtonRight - lcd::kButtonWidth, 100 + 250 * b,
                                              lcd::kButtonWidth, lcd::kButtonHeight));
            QObject::connect(button, &QPushButton::clicked, button,
                             [this, index, b] { m_logic.buttonClicked(index, b); });
            w.buttons[b] = button;
        }
        w.frame->hide();
        m_frames.push_back(w);
    }
}

void LcdWidgets::framesChanged() {
    ensureFrames();
    const auto& frames = m_logic.frames();
    for (size_t i = 0; i < frames.size() && i < m_frames.size(); ++i) {
        LcdFrame* f = m_frames[i].frame;
        if (!f) continue;
        f->setGeometry(sheetpx::rect(sheet::kRowLeft, frames[i].top, lcd::kFrameWidth, frames[i].height));
        if (m_frames[i].label) m_frames[i].label->setText(frames[i].label);
        // A frame with an empty record stays hidden even if the control marks it visible.
        f->setVisible(frames[i].visible && !frames[i].record.isEmpty());
    }
    // Cells are children of the frames, so they are brought up to date once the frames exist and
    // are placed.
    cellsChanged();
}

void LcdWidgets::cellsChanged() {
    ensureFrames();
    const auto& cells = m_logic.cells();
    while (m_cells.size() < cells.size()) m_cells.emplace_back();
    for (size_t k = 0; k < cells.size(); ++k) {
        const LcdControl::CellBox& box = cells[k];
        QWidget* parent = frameWidget(box.frame);
        if (!parent) continue;
        LcdCellBox* w = m_cells[k];
        if (!w) {
            w = new LcdCellBox(*this, static_cast<int>(k), parent);
            m_cells[k] = w;
        } else if (w->parentWidget() != parent) {
            // A cell can move to another frame. setParent() hides the widget, so setVisible() has
            // to come after it.
            w->setParent(parent);
        }
        w->move(sheetpx::x(box.left), twips::toPx(box.top));
        w->setText(box.cell.text);
        w->setVisible(box.visible);
    }
    // The lines are painted by the frames and not by the cell widgets, so a change in the cells
    // needs a repaint of each frame.
    for (const FrameWidgets& f : m_frames)
        if (f.frame) f.frame->update();
}

void LcdWidgets::focusCell(int cell) {
    if (LcdCellBox* w = cellWidget(cell)) w->setFocus(Qt::OtherFocusReason);
}
