// Element property editing, the title, and the font size and colour the value and colour panels store.
#include "drawing/moduledraw_properties.h"

#include <QStringList>
#include <cmath>

#include "drawing/drawgeometry.h"
#include "drawing/drawprompts.h"
#include "drawing/formdraw_view.h"
#include "drawing/moduledraw_store.h"
#include "drawing/moduledraw_texts.h"
#include "platform/basictext.h"

using drawtext::field;
using drawtext::num;
using drawtext::whole;
using namespace txt;

namespace Moduledraw {
namespace {

// Turns a command word and its argument into a change of one element's record, a list of at least
// 40 text fields addressed by position. propertyWord picks the path by opcode; the element paths
// find the record by the key cut from the argument, change fields in memory, then store the record
// and redraw. Editors that ask the user read the record a second time after the answer and write
// into that fresh copy, and an empty record tells editElement that there is nothing to store. When
// the number of labels changes, relayout recomputes the fields that depend on it, so these stay
// consistent with each other.
const QString kCrLf = QStringLiteral("\r\n");
const QString kLabelTitle = QStringLiteral("Edición de etiquetas");
const QString kLabelMessage = QStringLiteral("Digite la lista de etiquetas");
constexpr int kLayoutItems = 13;

// The record of an element of the current drawing; empty when it is missing or has fewer than 40 fields.
QStringList readElement(const QString& key) {
    // The 40-field minimum is what lets the editors use fixed positions such as f.at(37) without a
    // check of their own.
    QStringList f = elementFields(Dibujoactual() + QLatin1Char('.') + key);
    if (f.size() < 40) return {};
    return f;
}

// A text's line breaks (CR LF, or a lone LF) as ";".
QString joinLines(QString text) {
    text.replace(kCrLf, QStringLiteral("\n"));
    return text.replace(QLatin1Char('\n'), QLatin1Char(';'));
}

// The lines of a text: its pieces between line breaks; an empty text has none.
QStringList linesOf(QString text) {
    if (text.isEmpty()) return {};
    text.replace(kCrLf, QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'));
}

// The reverse of joinLines: stored lists use ";" between items, the prompts show one item per
// line.
QString asLines(const QString& list) { return QString(list).replace(QLatin1Char(';'), kCrLf); }

// Counts separators plus one, so "a;b;c" gives 3 and an empty item still counts.
int labelCount(const QString& list) { return list.isEmpty() ? 0 : static_cast<int>(list.count(QLatin1Char(';'))) + 1; }

// The last two characters of "00" followed by the number.
QString twoCharacters(int v) { return Right(QStringLiteral("00") + QString::number(v), 2); }

// Int: the largest whole number not above v.
int floorOf(double v) { return SaturateInt(RoundEven(std::floor(v))); }

// On these sides the terminals stand one above the other: x is fixed and y runs. With other
// letters y is fixed and x runs.
bool inColumn(const QString& side) { return side == QLatin1String("R") || side == QLatin1String("L"); }

// The terminals of a relayout: their points, lead ends and connection items.
struct Terminals {
    QStringList points;
    QStringList leads;
    QStringList items;
    int count = 0;

    // Each terminal adds two entries to points (x, then y) and two to items (an empty one, then
    // the side letter), so the lists must grow together.
    void add(const QString& fixed, double running, const QString& side, bool column) {
        const QString r = NumText(running);
        points << (column ? fixed : r) << (column ? r : fixed);
        items << QString() << side;
        ++count;
    }
    void lead(const QString& fixed, double running, bool column) {
        const QString r = NumText(running);
        leads << (column ? fixed : r) << (column ? r : fixed);
    }
};

// The terminals, interconnect list, connection list, lead ends, frame and layout of a symbol for n left (or single)
// labels and m right ones (0: a single list).
void relayout(QStringList& f, int n, int m) {
    // The old layout supplies the coordinates and side letters L7 to L12, which are kept; L0 and
    // L2 to L6 are computed anew below. Padding makes every index up to 12 valid.
    QStringList l = f.at(36).split(QLatin1Char(';'));
    while (l.size() < kLayoutItems) l << QString();
    Terminals t;
    const bool leftColumn = inColumn(l.at(11));
    for (int i = 0; i < n; ++i) {
        // Terminals are 250 apart and centred on zero: n = 3 gives -250, 0 and 250.
        const double y = -125.0 * (n - 1) + 250.0 * i;
        t.add(l.at(7), y, l.at(11), leftColumn);
        t.lead(l.at(9), y, leftColumn);
    }
    const bool rightColumn = inColumn(l.at(12));
    int s = 0;
    if (m > 0) {
        // The right side gets at most as many terminals as the left, which keeps its spacing s at
        // 250 or more.
        if (m > n) m = n;
        // The right terminals share the left side's length in whole units: n = 4 and m = 3 give s
        // = 333.
        s = floorOf(250.0 * n / m);
        for (int j = 0; j < m; ++j) {
            // The half step is floored before it is multiplied, so the column is centred only to
            // within rounding: s = 333 and m = 3 give -332, 1 and 334.
            const double y = -(m - 1) * floorOf(s / 2.0) + static_cast<double>(s) * j;
            t.add(l.at(8), y, l.at(12), rightColumn);
            t.lead(l.at(10), y, rightColumn);
        }
    } else if (l.at(1) == QLatin1String("xx")) {
        // The common terminal: on the right coordinate whatever the side letters, without a lead end.
        t.points << l.at(8) << QStringLiteral("0");
        t.items << QString() << l.at(12);
        ++t.count;
    }
    QStringList links;
    // Terminals are numbered from 1 in the order they were added, left ones first, so the order of
    // the add calls fixes which point each name refers to.
    for (int i = 1; i <= t.count; ++i) links << QStringLiteral("T%1").arg(i) << QStringLiteral("LIN");
    f[28] = links.join(QLatin1Char(';'));
    f[29] = t.points.join(QLatin1Char(';'));
    // Two terminals on side R give "CN$;;R;;R".
    f[30] = QStringLiteral("CN$;") + t.items.join(QLatin1Char(';'));
    f[37] = t.leads.join(QLatin1Char(';'));
    QStringList frame = f.at(18).split(QLatin1Char(';'));
    while (frame.size() < 5) frame << QString();
    // The frame grows along the direction the labels run: items 2 and 4 for a column, 1 and 3
    // otherwise. L12 decides this even for a single list. For n = 3 the two values are -425 and
    // 850.
    const int axis = rightColumn ? 2 : 1;
    frame[axis] = NumText(-125.0 * (n - 1) - 175);
    frame[axis + 2] = NumText(250.0 * n + 100);
    f[18] = frame.join(QLatin1Char(';'));
    l[0] = twoCharacters(n - 2);
    // With a single list L1 keeps its text, so a marker such as "xx" survives the relayout.
    if (m > 0) l[1] = twoCharacters(m - 2);
    l[2] = NumText(-125.0 * n);
    l[3] = NumText(250.0 * n);
    // L4 and L5 lie half a step after the first terminal of their side. For n = 4 and m = 3, L4 is
    // -250 and L5 is -332 + 166 = -166.
    l[4] = NumText(125 - 125.0 * (n - 1));
    l[5] = m > 0 ? NumText(floorOf(s / 2.0) * (2.0 - m)) : QStringLiteral("0");
    l[6] = m > 0 ? QString::number(m - 2) + QLatin1Char('\'') + QString::number(s) : QStringLiteral("0'0");
    f[36] = l.mid(0, kLayoutItems).join(QLatin1Char(';'));
}

// Labels: the answer of the prompt, and the label counts before it.
void editLabels(const QString& key, QStringList& f, FormdrawView& view) {
    const QString list = f.at(26);
    // Characters 4 and 5 of the layout are L1, since L0 takes two characters and a ";". A number
    // there means that field 26 holds a left and a right list in one.
    const bool paired = IsNumeric(Mid(f.at(36), 4, 2));
    int before = 0;
    int beforeRight = 0;
    QString answer;
    if (paired) {
        // Finds the k-th ";", where the left labels end. With L0 "00", k is 2 and "a;b;c;d;e"
        // splits into "a;b" and "c;d;e". If the list has fewer separators, all of it counts as
        // left.
        const int k = whole(num(Mid(f.at(36), 1, 2))) + 2;
        int cut = 0;
        for (int i = 0; i < k; ++i) {
            cut = InStr(list, QStringLiteral(";"), cut + 1);
            if (cut == 0) break;
        }
        const QString left = cut > 0 ? Left(list, cut - 1) : list;
        const QString right = cut > 0 ? Mid(list, cut + 1) : QString();
        before = labelCount(left);
        beforeRight = labelCount(right);
        answer = Modulegral::Digitaarreglo(kLabelTitle, kLabelMessage, asLines(left), asLines(right));
    } else {
        before = labelCount(list);
        answer = Modulegral::Digitalista(kLabelTitle, kLabelMessage, asLines(list));
    }
    // A typed ";" would split a label in two once stored, so it becomes ":".
    answer.replace(QLatin1Char(';'), QLatin1Char(':'));
    if (answer.isEmpty()) return;
    if (holdsTag(answer)) {
        refuseText(view);
        return;
    }
    // The prompt waited: the answer goes into the element as it is now, when it is still there.
    f = readElement(key);
    if (f.isEmpty()) return;
    // The "|" between the two answered lists becomes an ordinary separator; only the count in L0
    // tells later where the right labels begin.
    f[26] = joinLines(QString(answer).replace(QLatin1Char('|'), QLatin1Char(';')));
    QStringList layout = f.at(36).split(QLatin1Char(';'));
    if (field(layout, 1) == QLatin1String("yy")) {
        // The mirrored symbol needs terminals on both sides, so the answer is doubled for counting
        // only; field 26 already holds the single list.
        answer = answer + QLatin1Char('|') + answer;
        beforeRight = 1;
    }
    const int bar = answer.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        const int n = static_cast<int>(linesOf(answer.left(bar)).size());
        const int m = static_cast<int>(linesOf(answer.mid(bar + 1)).size());
        // With both counts unchanged, only the label texts change and the terminals, frame and
        // layout stay as they were.
        if (n > 0 && m > 0 && (n != before || m != beforeRight)) relayout(f, n, m);
    } else {
        const int n = static_cast<int>(linesOf(answer).size());
        if (n > 0 && n != before) relayout(f, n, 0);
    }
}

void editReference(const QString& key, QStringList& f, FormdrawView& view) {
    const QString title = QStringLiteral("Edición de referencias");
    const QString message = QStringLiteral("Digite la referencia");
    const QString reference = f.at(24);
    // A reference that already has several lines is edited as a list, a single one in a one-line
    // prompt.
    QString answer = reference.contains(QLatin1Char(';')) ? Modulegral::Digitalista(title, message, asLines(reference))
                                                          : Modulegral::Digitalinea(title, message, reference);
    answer.replace(QLatin1Char(';'), QLatin1Char(':'));
    if (answer.isEmpty()) return;
    if (holdsTag(answer)) {
        refuseText(view);
        return;
    }
    f = readElement(key);
    if (!f.isEmpty()) f[24] = fieldValue(joinLines(answer));
}

void editAngles(const QString& key, QStringList& f) {
    // The added ";" guarantees a second item even when the field holds one angle or none.
    const QStringList items = (f.at(22) + QLatin1Char(';')).split(QLatin1Char(';'));
    const QString answer = Modulegral::Digitaarreglo(QStringLiteral("Edición de inicio y final"),
                                                     QStringLiteral("Digite los ángulos inicial y final"), items.at(0),
                                                     items.at(1));
    if (answer.isEmpty()) return;
    f = readElement(key);
    if (f.isEmpty()) return;
    const QStringList ab = (answer + QLatin1Char('|')).split(QLatin1Char('|'));
    // Only the rounded numbers reach the record, not the typed text. The remainder keeps its sign:
    // 450 becomes 90 and -90 stays -90.
    f[22] = QString::number(RoundEven(num(ab.at(0))) % 360) + QLatin1Char(';') +
            QString::number(RoundEven(num(ab.at(1))) % 360);
}

void editSegments(const QString& key, QStringList& f, FormdrawView& view) {
    const QStringList items = f.at(22).split(QLatin1Char(';'));
    QStringList left;
    QStringList right;
    // Items 0 and 1 form the first segment, 2 and 3 the second; a last item without a partner is
    // not shown.
    for (int k = 0; 2 * k + 1 < items.size(); ++k) {
        left << items.at(2 * k);
        right << items.at(2 * k + 1);
    }
    const QString answer = Modulegral::Digitaarreglo(QStringLiteral("Edición de segmentos de línea"),
                                                     QStringLiteral("Digite inicio y fin de cada segmento"),
                                                     left.join(kCrLf), right.join(kCrLf));
    const int bar = answer.indexOf(QLatin1Char('|'));
    if (bar < 0) return;
    if (holdsTag(answer)) {
        refuseText(view);
        return;
    }
    f = readElement(key);
    if (f.isEmpty()) return;
    const QStringList starts = linesOf(answer.left(bar));
    const QStringList ends = linesOf(answer.mid(bar + 1));
    QStringList out;
    // The starts decide how many segments there are: a missing end becomes "0" and surplus ends
    // are dropped.
    for (int i = 0; i < starts.size(); ++i)
        out << fieldValue(starts.at(i)) << (i < ends.size() ? fieldValue(ends.at(i)) : QStringLiteral("0"));
    f[22] = out.join(QLatin1Char(';'));
}

void nextRotation(QStringList& f) {
    const QString allowed = f.at(27);
    if (allowed.isEmpty()) {
        f[19] = QString::number(RoundEven(num(f.at(19)) + 1) % 4);
        return;
    }
    // The list is doubled so that its last entry has a successor: with "0;2" and rotation 2, the
    // match in "0;2;0;2" is at 3 and the next value, at 5, is "0". Entries must be one character
    // long, and a rotation not in the list stays unchanged.
    const int at = InStr(allowed + QLatin1Char(';') + allowed, f.at(19) + QLatin1Char(';'));
    if (at > 0) f[19] = Mid(allowed + QLatin1Char(';') + allowed, at + 2, 1);
}

void stepSize(QStringList& f, bool up) {
    // Field 22 holds the step, the lowest and the highest size here; the added ";;" guarantees
    // three items.
    const QStringList p = (f.at(22) + QStringLiteral(";;")).split(QLatin1Char(';'));
    const double step = num(p.at(0));
    const double low = num(p.at(1));
    const double high = num(p.at(2));
    const double size = num(f.at(14));
    // The size before the step is compared: at or above the highest size it becomes that size,
    // otherwise one step is added.
    if (up) f[14] = NumText(high > size ? size + step : high);
    else f[14] = NumText(low < size ? size - step : low);
}

QString editElement(FormdrawView& view, const QString& argument) {
    // The word and its ";" take four characters, so the descriptor's characters 7 to 12 are 11 to
    // 16 here.
    const QString key = Mid(argument, 11, 6);
    QStringList f = readElement(key);
    if (f.isEmpty()) return QString();
    const QString word = Left(argument, 3);
    const auto is = [&word](const char* w) { return word == QLatin1String(w); };
    if (is("LBL")) {
        editLabels(key, f, view);
    } else if (is("REF")) {
        editReference(key, f, view);
    } else if (is("ANG")) {
        editAngles(key, f);
    } else if (is("SGM")) {
        editSegments(key, f, view);
    } else if (is("ROT")) {
        nextRotation(f);
    } else if (is("UPD") || is("DND")) {
        stepSize(f, is("UPD"));
    } else if (is("UPF")) {
        if (num(f.at(11)) < 24) f[11] = NumText(num(f.at(11)) + 1);
    } else if (is("DNF")) {
        if (num(f.at(11)) > 2) f[11] = NumText(num(f.at(11)) - 1);
    } else if (is("BAK")) {
        // The style runs from 0 to 7 and starts again at 0, as the line type below does after 4.
        f[21] = QString::number(RoundEven(num(f.at(21)) + 1) % 8);
    } else if (is("TLN")) {
        f[20] = QString::number(RoundEven(num(f.at(20)) + 1) % 5);
    }
    // An element deleted while a prompt waited stays deleted.
    if (!f.isEmpty()) rewriteElement(key, f);
    redrawCurrent(&view.drawing());
    return QString();
}

QString editTitle(FormdrawView& view, const QString& argument) {
    const QString answer = Modulegral::Digitalinea(QStringLiteral("Edición del título"),
                                                   QStringLiteral("Digite el título de la documentación"), argument);
    // An empty answer keeps the title, so it cannot be cleared here.
    if (answer.isEmpty()) return QString();
    // The title is kept in the item's link, before "DO$=" and the drawing key.
    if (holdsTag(answer) || answer.contains(QLatin1String("DO$="))) {
        refuseText(view);
        return QString();
    }
    view.setTitle(answer);
    return QString();
}

QString panelValue(const QString& opcode, FormdrawView& view, const QString& argument) {
    // In "CLS;", a six-character key, ";" and the value, the key starts at 5 and the value at 12.
    const QString key = Mid(argument, 5, 6);
    QStringList f = readElement(key);
    if (f.isEmpty()) return QString();
    const bool font = opcode == QLatin1String("EDT_FONT");
    const QString word = Left(argument, 3);
    // A shorter colour text is filled with zeros on the left: "FF" answers "0000FF".
    if (word == QLatin1String("OPN")) return font ? f.at(11) : Right(QStringLiteral("000000") + f.at(4), 6);
    if (word != QLatin1String("CLS")) return QString();
    if (font) f[11] = Mid(argument, 12);
    else f[4] = Mid(argument, 12, 6);
    rewriteElement(key, f);
    redrawCurrent(&view.drawing());
    return QString();
}

}  // namespace

// Only "OPN" requests answer a text; edits, unknown opcodes and elements that cannot be read
// answer an empty one.
QString propertyWord(const QString& opcode, FormdrawView& view, const QString& argument) {
    if (opcode == QLatin1String("EDIT_DRW")) return editElement(view, argument);
    if (opcode == QLatin1String("EDIT_TIT")) return editTitle(view, argument);
    if (opcode == QLatin1String("EDT_FONT") || opcode == QLatin1String("EDT_COLOR"))
        return panelValue(opcode, view, argument);
    return QString();
}

}  // namespace Moduledraw
