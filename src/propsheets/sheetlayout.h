#pragma once
// Where the rows of a property sheet go: the layout state a sheet is built with (twips from the sheet frame's
// top), the fields of a row description, and the placement of each row kind as plain numbers. Horizontal places
// are percent of the sheet width; each kind's placement answers the geometry of its controls and advances the
// layout state. Nothing here knows a widget.
#include <QString>

namespace sheet {

// ---- Sheet geometry (twips) ----------------------------------------------------------------------------------------
constexpr int kSheetWidth = 5295;     // reference width of value rows, and a row frame's full width
constexpr int kCheckWidth = 5055;     // reference width of check boxes
constexpr int kCheckOrigin = 360;     // check boxes count from here
constexpr int kButtonOrigin = 220;    // button rows count from here
constexpr int kRowLeft = 240;         // left of every framed row
constexpr int kRowFrameHeight = 495;  // height of a framed row
constexpr int kFrameWidth = 5775;     // the sheet frame
constexpr int kFrameHeight = 6375;
constexpr int kGridLeft = 150;
constexpr int kGridWidth = kFrameWidth - 300;
constexpr int kGridRowHeight = 240;  // every grid row, the header included, for the grid's font
constexpr int kValueBarWidth = 350;  // scroll bar of a number row
constexpr int kMixBoxWidth = 615;    // number box of a mixed row
constexpr int kMixBarWidth = 225;
constexpr int kButtonHeight = 375;
constexpr int kCheckHeight = 375;
constexpr int kShapeLeft = 120;
constexpr int kShapeWidth = 5535;
constexpr int kHelpLineHeight = 280;
constexpr int kLayoutMin = -32768;  // every value of the layout state stays within 16 bits
constexpr int kLayoutMax = 32767;

// Label widths a row keeps when it stands on an open line (the designed widths).
constexpr int kTextLabelWidth = 4575;
constexpr int kValueLabelWidth = 3480;
constexpr int kComboLabelWidth = 2775;
constexpr int kMixLabelWidth = 2640;

// ---- Row descriptions --------------------------------------------------------------------------------------------

// Field n (from 0) of a "|"-separated row description; "" beyond the last field.
QString field(const QString& description, int n);
// The number a text begins with (blanks skipped, "&H" hexadecimal; 0 when no number begins it).
double number(const QString& text);
// A number brought to the nearest whole number, halves to even, within the int range.
int whole(double value);
// Percent of a reference width in twips, to the nearest whole twip, halves to even (held within 2^24 twips).
int percentOf(double percent, int width);

// ---- Layout state ------------------------------------------------------------------------------------------------

// The state the rows of a sheet are placed with. Every value is stored to the nearest whole number, halves to
// even, and kept within 16 bits: a value beyond is held at the bound and logged.
class LayoutState {
public:
    int page() const { return m_page; }
    int groupTop() const { return m_groupTop; }
    int currentTop() const { return m_currentTop; }
    int lineEnd() const { return m_lineEnd; }
    int rowHeight() const { return m_rowHeight; }
    int displayCells() const { return m_displayCells; }

    void setPage(int page) { m_page = page; }
    void setGroupTop(double v) { m_groupTop = store(v); }
    void setCurrentTop(double v) { m_currentTop = store(v); }
    void setLineEnd(double v) { m_lineEnd = store(v); }
    void setRowHeight(double v) { m_rowHeight = store(v); }
    void setDisplayCells(double v) { m_displayCells = store(v); }

    // What starting a sheet clears (the current top and the row height are set by its first "TAB" row).
    void startSheet();
    // Ends an open line after a row: a row ending at 100 % or more moves the current top down by the row height
    // and 50 twips and leaves no open line; a shorter one leaves the line open at lineEnd.
    void flowLine(bool endsLine, int lineEndTwips);

    // Brings a value, to the nearest whole number, into the layout range or the range given (logging a value that
    // was beyond it).
    static int store(double v, int least = kLayoutMin, int most = kLayoutMax);

private:
    int m_page = 0;
    int m_groupTop = 0;
    int m_currentTop = 0;
    int m_lineEnd = 0;
    int m_rowHeight = 0;
    int m_displayCells = 0;
};

// ---- Placements ---------------------------------------------------------------------------------------------------

// Each takes the row description and the layout state, answers the controls' geometry (twips, relative to the
// sheet frame unless said otherwise) and advances the state as its kind does.

// "TAB" row with its index: false (and nothing changed) beyond the fourth page.
bool placeTab(LayoutState& s, int index, const QString& description);

struct ShapePlace {
    int top = 0;
    int height = 0;
};
ShapePlace placeShape(LayoutState& s, const QString& description);
// "FRW" row: moves the tops.
void advanceRows(LayoutState& s, const QString& description);

struct HelpPlace {
    int top = 0;
    int height = 0;
    QString text;
};
HelpPlace placeHelp(LayoutState& s, const QString& description);

struct CheckPlace {
    double left = 0;
    double width = 0;
    int top = 0;
};
CheckPlace placeCheck(LayoutState& s, const QString& description);

// Slider rows: the frame's top.
int placeSlider(LayoutState& s);

// Text, number, combo and mixed rows: a frame at kRowLeft holding a label and the row's boxes (places inside
// the frame).
struct RowPlace {
    int top = 0;  // frame top
    int frameWidth = 0;
    int labelWidth = 0;
    int boxLeft = 0;  // text box, number box, or combo
    int boxWidth = 0;
    int numberLeft = 0;  // mixed rows: the number box
    int barLeft = 0;     // number and mixed rows: the scroll bar
};
enum class RowKind { Text, Value, Combo, Mix };
// Places a row from its split and end percent fields (1 and 2).
RowPlace placeRow(LayoutState& s, RowKind kind, const QString& description);

struct ButtonPlace {
    int left = 0;
    int top = 0;
    int width = 0;
};
ButtonPlace placeButton(LayoutState& s, const QString& description);

// Grid rows: its top, and the current top advanced by the grid's height.
int placeGrid(LayoutState& s, int height);

}  // namespace sheet
