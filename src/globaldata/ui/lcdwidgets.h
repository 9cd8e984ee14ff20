#pragma once
// The widgets of the LCD character-cell control in the property window's sheet frame: a frame per control with
// its number, its four buttons and the underlines, and one box per display cell. They show the state of the
// control's logic (LcdControl) and hand mouse, key and button events back to it.
#include <QFrame>
#include <QLabel>
#include <QPointer>

#include <vector>

#include "globaldata/lcdcontrol.h"

class QPushButton;
class LcdWidgets;

// One display cell: a locked box that takes the focus and reports keys and clicks.
class LcdCellBox : public QLabel {
    Q_OBJECT
public:
    LcdCellBox(LcdWidgets& owner, int index, QWidget* parent);
    int index() const { return m_index; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    LcdWidgets& m_owner;
    int m_index;
};

// A control's frame; it draws the underlines of its cells.
class LcdFrame : public QFrame {
    Q_OBJECT
public:
    LcdFrame(const LcdControl& logic, int index, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const LcdControl& m_logic;
    int m_index;
};

class LcdWidgets : public LcdView {
public:
    LcdWidgets(LcdControl& logic, QWidget* sheetFrame);
    ~LcdWidgets() override;

    void framesChanged() override;
    void cellsChanged() override;
    void focusCell(int cell) override;

    LcdControl& logic() { return m_logic; }
    QWidget* frameWidget(int index) const;
    LcdCellBox* cellWidget(int index) const;
    QPushButton* button(int frame, int which) const;

private:
    struct FrameWidgets {
        QPointer<LcdFrame> frame;
        QPointer<QLabel> label;
        QPointer<QPushButton> buttons[4];
    };
    void ensureFrames();

    LcdControl& m_logic;
    QPointer<QWidget> m_sheet;
    std::vector<FrameWidgets> m_frames;
    std::vector<QPointer<LcdCellBox>> m_cells;
};
