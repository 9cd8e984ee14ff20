#pragma once
// Rules of the generic dialog that need no window: the words of its mode text, how its value editors read and
// write numbers, times and days, the one spin step they share, the answers they form, the name-and-value list
// and where the window is placed. The dialog window (widgets/ui/formdlg.h) applies them to its controls.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace dlgval {

// The words of a mode text ("OK_NO_ESC_WAIT_TIME=20000"), each recognised anywhere as an exact upper-case substring.
struct DialogMode {
    bool ok = false;     // the OK button is shown
    bool no = false;     // the NO button is shown
    bool esc = false;    // the ESC button is shown
    bool wait = false;   // the call waits for an answer
    bool ucas = false;   // a text answer in capitals
    bool titl = false;   // a text answer with only its first letter capital
    bool clr = false;    // the NO button empties the name-and-value inputs instead of answering
    bool apl = false;    // the OK button only restarts the time-out
    bool keep = false;   // a number or time editor accepted as it showed answers nothing, as cancelled
    bool timed = false;  // "TIME=" is present
    int timeMs = 0;      // the number after "TIME=", made whole, within 0..65535; 0 means no time-out
};
DialogMode parseMode(const QString& mode);

// Numbers. Decimal reading skips leading blanks, then reads sign, digits, point and exponent up to the first
// character that cannot continue the number (no "&H" prefix, no blank inside: "1 2" reads 1); a comma counts as
// the point, no number reads as 0 and a number beyond a double's range reads as the largest of its sign.
// Hexadecimal reading takes the hexadecimal digits the text starts with (after blanks) as a non-negative number.
double readNumber(const QString& text);
double readHex(const QString& text);
double readBox(const QString& text, bool hex);
// Plain decimal text: shortest form, at most 15 significant digits ("2", "0.1", "25.5").
QString plainText(double v);
// Hexadecimal text of the number made whole (half to even): upper case, no prefix, no leading zeros ("FF", "0").
QString hexText(double v);
QString writeBox(double v, bool hex);

// Step, minimum and maximum of a number or slider editor, read from the default's items 1 to 3. A missing or
// empty item gives step 1 and no limit (the 32-bit range) on that side.
struct ValueRange {
    double step = 1;
    double minimum = 0;
    double maximum = 0;
};
ValueRange parseRange(const QString& step, const QString& minimum, const QString& maximum);

// Answers of accepted editors. A number editor's answer is limited to the range, except the number it started from
// (start): accepted unchanged, it answers what it was given, also beyond the range.
QString numberAnswer(const QString& box, bool hex, const ValueRange& range, std::optional<double> start = std::nullopt);
QString sliderAnswer(const QString& box);                         // not limited
QString textAnswer(const DialogMode& mode, const QString& text);  // UCAS, else TITL
// Answer of a number or slider editor that was not accepted: "<.CLR.>" after the "Borrar" button, else "".
QString cancelledNumberAnswer(const QString& joinedAnswer);
// A number editor accepted with a number beyond its range is held at the bound it passed, with a word for the user,
// before it answers: the box's new text and the word; nothing for a number within the range, nor for the number it
// started from.
struct HeldNumber {
    QString box;
    QString word;
};
std::optional<HeldNumber> heldNumber(const QString& box, bool hex, const ValueRange& range,
                                     std::optional<double> start = std::nullopt);

// Character code shown by the number editor's preview: the number when 32 <= it < 128 (made whole), else 3.
int previewCode(const QString& box, bool hex);
// The preview's text for a code: the character of that code, a small square for code 3.
QString previewGlyph(int code);

// Times: "[hours:][minutes:]seconds[.hundredths]". Fields are indexed as the time boxes:
// 0 hundredths, 1 seconds, 2 minutes, 3 hours.
using TimeFields = std::array<QString, 4>;
constexpr std::array<int, 4> kTimeFieldMax{99, 59, 59, 17};
// Splitting and joining keep the time the fields give, each read and made whole (below 0 as 0): a field beyond its
// range carries into the next one ("75" seconds is 1:15), and a time longer than the fields hold is the longest they
// hold, 17:59:59.99. Nothing wraps.
TimeFields splitTime(const QString& time);
QString joinTime(const TimeFields& fields);
// A time editor accepted with fields that do not stand as the time they give (a field beyond its range or not whole)
// is held at that time, with a word for the user, before it answers: the boxes' new texts and the word; nothing when
// every field stands within its range. A time longer than the longest the editor takes (a time text; the longest
// the fields hold when it is empty) is held at that longest.
struct HeldTime {
    TimeFields fields;
    QString word;
};
std::optional<HeldTime> heldTime(const TimeFields& boxes, const QString& longest = QString());
// The time text of a length in whole hundredths of a second, written as the time editor joins its fields, the hours
// not limited ("21:50.71", "18:12:15").
QString hundredthsText(qint64 hundredths);

// Days: one character per day box, Monday to Sunday and special, "LMMJVSDE" with blanks for unticked days.
constexpr int kDayCount = 8;
using DayTicks = std::array<bool, kDayCount>;
DayTicks dayTicks(const QString& dayText);
QString dayText(const DayTicks& ticks);  // "..." when no day is ticked
// The day toggle of the ESC button: ticks every day under the caption "Todos", else unticks every day;
// answers whether the days are ticked and sets caption to the button's next caption.
bool toggleDays(QString& caption);

// Name-and-value list: "|"-separated items of kind (three letters), number (three digits), ".", name, " = ", value.
struct ValueList {
    QString kind;
    QStringList items;  // "name = value", without kind and number
};
ValueList loadValueList(const QString& list);
// Item to select after loading count items with the index text; -1 for none.
int valueListIndex(const QString& index, int count);
// The list text of the edited items; items without a name or a value are left out and the others renumbered.
QString buildValueList(const QString& kind, const QStringList& items);

// A message for a text box: CR LF and lone CR become LF.
QString lineFeedText(const QString& text);

// Placement, in twips over the main window's client area. X (or Y) 0 centres the window; an X past half the
// client width puts the window's right edge at X + X correction.
double dialogLeft(double x, double correctionX, double clientWidth, double width);
double dialogTop(double y, double clientHeight, double height);

}  // namespace dlgval

namespace Modulegral {

// One spin step of a number box: the box's text read (hexadecimal when hex), less step when the spin bar's
// position is above 0, plus step when it is below 0, kept within minimum and maximum and written back the same way.
QString Pasovalor(double step, double minimum, double maximum, const QString& box, int spinPosition, bool hex);

}  // namespace Modulegral
