#pragma once
// The LCD character-cell control, a row kind of the property sheets ("LCD"): a frame that shows one message
// format as the display shows it, one box per display cell with an underline that marks the variable fields,
// the format's number, four buttons ("#", "0", "@", "*") and a menu of cell functions. The cells of every LCD
// control of a sheet form one sequence; frames and cells once loaded are kept for the life of the window.
// Controllcd is the kind's manager; Funcionlcd is the target of the cell menu. The window shows the state kept
// here and reports mouse, key and button events back.
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

#include "globaldata/lcdformat.h"

class FormpropLogic;

// Geometry of the control (twips).
namespace lcd {
constexpr int kFrameWidth = 5295;
constexpr int kCellWidth = 200;
constexpr int kCellHeight = 360;
constexpr int kCellGap = 40;
constexpr int kLineGap = 160;
constexpr int kLabelSize = 300;
constexpr int kButtonWidth = 255;
constexpr int kButtonHeight = 250;
constexpr int kButtonRight = 220;  // the buttons' right edge, from the frame's right edge
}  // namespace lcd

class LcdView {
public:
    virtual ~LcdView() = default;
    // Frames were loaded, placed, shown or hidden, or their numbers changed.
    virtual void framesChanged() = 0;
    // Cell texts, tags, places or underlines changed.
    virtual void cellsChanged() = 0;
    // The cell takes the focus.
    virtual void focusCell(int cell) = 0;
};

class LcdControl {
public:
    // One frame of a control.
    struct Frame {
        QStringList record;  // the control record (10 fields); empty: the frame belongs to no sheet
        int top = 0;
        int height = 0;
        bool visible = false;
        QString label;     // the number shown
        int starTag = -1;  // the "*" button's next punctuation index; -1: empty at first
    };
    // One display cell of the sequence.
    struct CellBox {
        lcd::Cell cell;
        int left = 0;  // within its frame
        int top = 0;
        bool visible = false;
        int frame = -1;  // the control it was last placed for
        // Its underline, within the frame.
        int lineFrom = 0;
        int lineTo = 0;
        int lineY = 0;
    };

    explicit LcdControl(FormpropLogic& prop, LcdView* view = nullptr);
    void setView(LcdView* view) { m_view = view; }

    // The kind manager: INIC, OCULTA, MUESTRA, CARGA, ASIGNA, APLICA and the manager's own words (FORMAT,
    // GUIONES, LISTADO, LISTSEL, VISTIP, INSERT, RETRO).
    QString Controllcd(const QString& message, int index, const QString& text, int extra);
    // The cell menu's callback: item number (two digits) "|" caption.
    void Funcionlcd(const QString& pstrOpcion, const QString& pstrArgumentos);

    // ---- Window events ------------------------------------------------------------------------------------------
    void cellMouseDown(int cell, bool rightButton);
    // A key went down on a cell (Windows key codes: 8 backspace, 46 delete, 37 left, 39 right).
    void cellKeyDown(int keyCode, int shift);
    // A character was typed on a cell.
    void cellKeyPress(const QString& character);
    // The buttons of control `frame`: 0 "#", 1 "0", 2 "@", 3 "*".
    void buttonClicked(int frame, int button);

    // ---- State ----------------------------------------------------------------------------------------------------
    const std::vector<Frame>& frames() const { return m_frames; }
    const std::vector<CellBox>& cells() const { return m_cells; }
    int currentControl() const { return m_current; }
    int cursor() const { return m_cursor; }
    // The cells of control index (first cell, count); false for a control without a record.
    bool cellRange(int index, int& first, int& count) const;

    // The sixteen captions of the cell menu.
    static const QStringList& menuCaptions();

private:
    QString load(int index, const QString& row);
    void format(int first, const QString& numberedForm, int count);
    void underline(int first, int last);
    void relabel(int first, int last);
    void insert(int secondLast, const QString& tagAndText, int at);
    void retro(int first, int position, int secondLast);
    void listSelect(int item, const QString& text, int extra);
    void advance(int first, int count);
    bool isStaticAt(int cell) const;
    void cellsChanged();
    void framesChanged();
    void focus(int cell);

    FormpropLogic& m_prop;
    LcdView* m_view = nullptr;
    std::vector<Frame> m_frames;
    std::vector<CellBox> m_cells;
    int m_current = 0;
    int m_cursor = 0;
};
