/*
 * Keeps the parts of each row in agreement when a program assigns a text, the user types or a
 * scroll bar moves, and answers the row's value as text. In number and mixed rows the box text is
 * the value and the bar position its mirror image, so a change to one must pass through the
 * matching sync method. Ranges have to be set before that, because the syncs and the clamping work
 * from the bounds. Editing ends with a last step that settles box and bar on the same whole
 * number.
 */
#include "propsheets/sheetrows.h"

#include <algorithm>
#include <cmath>

#include <QRegularExpression>

#include "platform/basictext.h"

namespace sheet {

namespace {

int boundedWhole(double v, int lo, int hi) {
    if (!(v >= lo)) return lo;  // also a text that reads as nothing usable
    if (v > hi) return hi;
    return std::clamp(whole(v), lo, hi);
}

// A bound or step of a number row as a whole number a word holds; a value beyond is held at the word's limit and
// logged.
int storeBound(double v) { return LayoutState::store(v, kNumberRowMin, kNumberRowMax); }

// Range of a number row: whole numbers, the maximum not below the minimum, a step of at least 1.
void normaliseRange(double lo, double hi, double st, int& minimum, int& maximum, int& step) {
    minimum = storeBound(lo);
    // Bounds given in reverse collapse to the minimum: 10 and 5 give 10 to 10. This keeps the
    // lower bound of the later std::clamp calls from exceeding the upper, which would be
    // undefined.
    maximum = std::max(minimum, storeBound(hi));
    step = std::max(1, storeBound(st));
}

}  // namespace

// Only the lowest bit counts, so "-1" ticks the box, while "2" clears it and cannot set the grey
// state.
void CheckRow::assign(const QString& text) { this->value = whole(std::abs(number(text))) & 1; }

void SliderRow::assign(const QString& text) {
    const int a = whole(std::abs(number(text)));
    if (a >= minimum && a <= maximum) value = a;
}

// ---- Number rows ---------------------------------------------------------------------------------------------------

QString numberFault(const QString& text, int minimum, int maximum) {
    const QString typed = text.trimmed();
    if (typed.isEmpty()) return {};
    static const QRegularExpression kWhole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!kWhole.match(typed).hasMatch()) return QStringLiteral("\"%1\" no es un número entero.").arg(typed);
    bool ok = false;
    const qlonglong n = typed.toLongLong(&ok);
    // A run of digits too long for 64 bits makes ok false and is reported as out of bounds, not as
    // a malformed number.
    if (ok && n >= minimum && n <= maximum) return {};
    return QStringLiteral("%1 está fuera de los límites, de %2 a %3.").arg(typed).arg(minimum).arg(maximum);
}

void ValueRow::setRange(double lo, double hi, double st) { normaliseRange(lo, hi, st, minimum, maximum, step); }

// With bounds 0 to 16, position 4 shows 12, and position 0, the bar's top, shows 16.
void ValueRow::syncFromBar() { text = QString::number(maximum + minimum - position); }

void ValueRow::syncFromText(bool clamp) {
    const double n = number(text);
    if (n > maximum) {
        position = minimum;
        if (clamp) text = QString::number(maximum);
    } else if (n >= minimum) {
        position = std::clamp(whole(maximum + minimum - n), minimum, maximum);
    } else {
        position = maximum;
        if (clamp) text = QString::number(minimum);
    }
}

int ValueRow::clamped() const { return boundedWhole(number(text), minimum, maximum); }

QString ValueRow::answer() const { return fault().isEmpty() ? QString::number(clamped()) : text; }

// An empty box is no fault, so it reads as 0 and becomes "0" or the nearer bound.
bool ValueRow::finishEditing() {
    if (!fault().isEmpty()) return false;
    const int v = clamped();
    const QString shown = QString::number(v);
    // Set again from the rounded number and before the early return, so the bar is right even when
    // the text stays. With bounds 0 to 15, typing 2.5 first puts the bar at 12; here the box
    // becomes 2 and the bar 13.
    position = maximum + minimum - v;
    if (text == shown) return false;
    text = shown;
    return true;
}

// ---- Combo rows ----------------------------------------------------------------------------------------------------

void ComboRow::assign(const QString& value) {
    // Characters count from 1, so the index must fill exactly two places: "02;A;B" passes "A;B"
    // and 2, while "2;A;B" does not match this form.
    if (txt::Mid(value, 3, 1) == QLatin1String(";")) {
        combo = Llenacombo(txt::Mid(value, 4), whole(number(txt::Left(value, 2))), QString());
    } else if (txt::IsNumeric(value)) {
        combo.select(std::abs(whole(number(txt::Left(value, 2)))));
    } else {
        combo.setText(value);
    }
}

QString ComboRow::answer(const QString& request) const {
    if (request == QLatin1String("INDEX")) return QString::number(combo.index);
    return combo.text;
}

// ---- Mixed rows ----------------------------------------------------------------------------------------------------

void MixRow::setRange(double lo, double hi, double st) { normaliseRange(lo, hi, st, minimum, maximum, step); }

void MixRow::syncFromBar() {
    dropChoice();
    box = QString::number(maximum + minimum - position);
}

void MixRow::syncFromText(bool clamp) {
    dropChoice();
    const double v = number(box);
    if (v > maximum) {
        position = minimum;
        if (clamp) box = QString::number(maximum);
    } else if (v >= minimum) {
        position = std::clamp(whole(maximum + minimum - v), minimum, maximum);
    } else {
        position = maximum;
        if (clamp) box = QString::number(minimum);
    }
}

int MixRow::clamped() const { return boundedWhole(number(box), minimum, maximum); }

bool MixRow::finishEditing() {
    // An empty box means that the row stands for its combo choice, so it must not be turned into a
    // number.
    if (box.isEmpty() || !fault().isEmpty()) return false;
    const int v = clamped();
    const QString shown = QString::number(v);
    position = maximum + minimum - v;
    if (box == shown) return false;
    box = shown;
    return true;
}

// The word fills places 1 to 4, the argument starts at 6 and list items at 9: "LIST:03;A;B" gives
// index 3 and items "A;B".
void MixRow::assign(const QString& request) {
    const QString word = txt::Left(request, 4);
    const int index = std::abs(whole(number(txt::Mid(request, 6, 2))));
    if (word == QLatin1String("LIST")) {
        combo = Llenacombo(txt::Mid(request, 9), index, QString());
        syncSelect();
    } else if (word == QLatin1String("TEXT")) {
        combo.setText(txt::Mid(request, 6));
        syncSelect();
    } else if (word == QLatin1String("INDX")) {
        // The number is given up only when the item could be selected; otherwise the row keeps
        // what it held.
        if (combo.select(index)) syncSelect();
    } else if (word == QLatin1String("VALR")) {
        box = txt::Mid(request, 6);
        syncFromText(true);
    }
}

QString MixRow::answer(const QString& request) const {
    // A row holding a number answers "-1" here, because syncing the box or the bar drops the
    // choice.
    if (request == QLatin1String("INDEX")) return QString::number(combo.index);
    if (request == QLatin1String("TEXT")) return combo.text;
    const QString number = box.isEmpty() ? QString() : fault().isEmpty() ? QString::number(clamped()) : box;
    if (request == QLatin1String("VALUE")) return number;
    return box.isEmpty() ? combo.text : number;
}

}  // namespace sheet
