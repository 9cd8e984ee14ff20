#pragma once
// The rows of a property sheet as values: each row kind's place, what it shows and how it reads, assigns and
// keeps its controls in agreement. The row engine owns them; the window builds its widgets from them and
// hands every user change back to them.
#include <QString>

#include "propsheets/sheetlayout.h"
#include "propsheets/sheetutils.h"

namespace sheet {

// What every placed row keeps: the page it belongs to (-1: none, never shown) and whether it is shown now.
struct RowBase {
    int page = -1;
    bool visible = false;
    QString tag;  // page, places and description joined by "|"; only its page is read back
};

struct TabButton {
    QString tag;      // the page's caption; "" for a button the sheet does not use
    QString caption;  // what the button shows
    bool visible = false;
    bool selected = false;  // the shown page's button (button face colour)
};

struct ShapeRow : RowBase {
    ShapePlace place;
};

struct HelpRow : RowBase {
    HelpPlace place;
};

struct TimerRow : RowBase {
    int interval = 0;      // milliseconds; 0: silent until an interval is assigned
    bool enabled = false;  // started (a timer without interval stays silent)
    QString procedure;
    QString message;
    bool running() const { return enabled && interval > 0; }
};

struct CheckRow : RowBase {
    CheckPlace place;
    QString caption;
    int value = 0;  // 0 clear, 1 ticked, 2 grey

    // The lowest bit of the whole number nearest to the text's absolute value.
    void assign(const QString& value);
    QString answer() const { return QString::number(value); }
};

struct SliderRow : RowBase {
    int top = 0;
    QString label;
    int minimum = 0;
    int maximum = 0;
    int smallChange = 1;
    int largeChange = 1;
    int value = 0;

    // The whole number nearest to the text's absolute value, when it lies in the range.
    void assign(const QString& value);
    QString answer() const { return QString::number(value); }
};

enum class TextStyle { Editable, ReadOnlyFace, ReadOnlyWindow };

struct TextRow : RowBase {
    RowPlace place;
    QString label;
    TextStyle style = TextStyle::Editable;
    QString text;
};

// Bounds and step of the number and mixed rows: what a 16-bit word holds, read signed or unsigned (a library gives
// its function arguments 0 to 65535, the settings sheets stay within the signed range).
constexpr int kNumberRowMin = -32768;
constexpr int kNumberRowMax = 65535;

// What keeps a number typed into a row that refuses numbers beyond its bounds from being applied: "" for an empty
// box or a whole number within the bounds, else a word for the user.
QString numberFault(const QString& text, int minimum, int maximum);

// A number box mirrored by a vertical scroll bar: position = maximum + minimum - number, so the bar's top
// stands for the maximum.
struct ValueRow : RowBase {
    RowPlace place;
    QString label;
    int minimum = 0;
    int maximum = 0;
    int step = 1;
    QString text;
    int position = 0;
    // A number typed beyond the bounds (or a text that is no whole number) stays as typed when editing ends, for
    // applying to refuse it, instead of the bound replacing it.
    bool strict = false;

    void setRange(double minimum, double maximum, double step);
    // The bar moved: the box shows the position's number.
    void syncFromBar();
    // The box changed: the bar follows the number; with clamp a number beyond a bound is replaced at once by
    // that bound (assignments), without it the box keeps what is being typed.
    void syncFromText(bool clamp);
    // Editing ended: the box holds the clamped whole number (a strict row keeps what it refuses). True when its
    // text changed.
    bool finishEditing();
    // The number the row stands for: the box's number within the bounds, to the nearest whole number.
    int clamped() const;
    // The clamped number; what a strict row refuses, as typed.
    QString answer() const;
    QString fault() const { return strict ? numberFault(text, minimum, maximum) : QString(); }
};

struct ComboRow : RowBase {
    RowPlace place;
    QString label;
    ComboState combo;
    bool editable = false;  // a row opened with a free text ("$=") takes typing; an enumeration does not

    // "NN;items" refills and selects, a number selects item |NN| (its first two characters) when there is
    // one, any other text is shown.
    void assign(const QString& value);
    // "INDEX": the selected index ("-1" for none); anything else: the combo's text.
    QString answer(const QString& request) const;
};

// A number (box and bar, as ValueRow) or a choice (combo), never both.
struct MixRow : RowBase {
    RowPlace place;
    QString label;
    ComboState combo;
    bool editable = false;
    int minimum = 0;
    int maximum = 0;
    int step = 1;
    QString box;
    int position = 0;
    bool strict = false;  // as ValueRow

    void setRange(double minimum, double maximum, double step);
    // The combo changed: the number box is emptied.
    void syncSelect() { box.clear(); }
    // The bar moved: the choice is dropped and the box shows the position's number.
    void syncFromBar();
    // The box changed: the choice is dropped and the bar follows (clamp as ValueRow).
    void syncFromText(bool clamp);
    bool finishEditing();
    int clamped() const;
    // "LIST:NN;items", "TEXT:t", "INDX:NN", "VALR:v"; other words do nothing.
    void assign(const QString& request);
    // "INDEX", "TEXT", "VALUE" (the clamped number, "" for an empty box; what a strict row refuses, as typed);
    // anything else: the number when the box holds one, else the combo's text.
    QString answer(const QString& request) const;
    QString fault() const { return strict ? numberFault(box, minimum, maximum) : QString(); }

private:
    void dropChoice() {
        combo.text.clear();
        combo.index = -1;
    }
};

struct ButtonRow : RowBase {
    ButtonPlace place;
    QString caption;
    QString procedure;
    QString message;
};

}  // namespace sheet
