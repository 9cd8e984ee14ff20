// Group selection, group drag and the group clipboard.
#include "drawing/moduledraw_groups.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

#include "drawing/drawgeometry.h"
#include "drawing/drawmessages.h"
#include "drawing/formdraw_view.h"
#include "drawing/moduledraw_store.h"
#include "drawing/moduledraw_tags.h"
#include "drawing/moduledraw_texts.h"
#include "platform/basictext.h"
#include "ports/commandhost.h"
#include "ports/desktopport.h"

using drawtext::num;
using drawtext::single;
using namespace txt;

namespace Moduledraw {
namespace {

// Selects, drags, copies, cuts and pastes several elements at once, keeping the gesture as
// fixed-width text in one edit state slot. press opens a selection or picks up a finished group,
// drag moves only the frame, and release gathers the members or shifts them. menu records the
// point that copy puts on the clipboard and paste measures from. Members are stored without undo
// steps of their own, and redraw then adds a single one. paste accepts only text that passes
// validGroupText, and gives elements and text blocks new keys.
const QString kCrLf = QStringLiteral("\r\n");
// These are 19 characters, so the copied point begins at character 20, its y at 27; paste and
// validGroupText count on that.
const QString kHeader = QStringLiteral("[KVP_GROUP]\r\n<CPY>|");
constexpr int kGroupState = 5;
constexpr int kMaxRecords = 10000;
constexpr int kMaxMembers = 10000;
constexpr int kMaxLines = 100000;
constexpr int kHourglass = 11;

QString& state() { return Estadoedicion()[kGroupState]; }

// A number in six characters: the last six of "000000" and its decimal text.
QString six(double v) { return Right(QStringLiteral("000000") + single(static_cast<float>(v)), 6); }

// The result is always 13 characters, as in 001500;000250. The state is read by character
// position, so another width would shift everything after it.
QString pointText(double x, double y) { return six(x) + QLatin1Char(';') + six(y); }

bool inside(const ShapeFrame& f, double x, double y) {
    // The borders are outside, unlike in the engine's hit test.
    return f.left < x && x < f.left + f.width && f.top < y && y < f.top + f.height;
}

// The key of member i of the group state ("" past the last).
QString member(int i) { return Mid(state(), 36 + 7 * i, 6); }

// The element records of the current drawing, in text order, each with "|" appended and split; the scan ends at the
// first record of fewer than 41 parts.
QVector<QStringList> drawingRecords() {
    int pos = 0;
    const QString drawing =
        Leeetiqueta(QStringLiteral("*|") + currentDrawing() + QStringLiteral("(ALL)"), drawingText(), pos);
    QVector<QStringList> records;
    // The scan restarts because it now runs over the extracted drawing; from here on pos carries
    // each read on to the next record.
    pos = 0;
    for (int i = 0; i < kMaxRecords; ++i) {
        const QStringList parts =
            (Leeetiqueta(QStringLiteral("*|ETT#S#(PRP)"), drawing, pos) + QLatin1Char('|')).split(QLatin1Char('|'));
        if (parts.size() < 41) break;
        records << parts;
    }
    return records;
}

bool isMember(const QStringList& parts, const ShapeFrame& frame) {
    // Membership goes by the element's position alone: one that reaches into the frame from a
    // position outside it is not taken.
    return inside(frame, num(parts.at(16)), num(parts.at(17)));
}

void redraw(FormdrawView& view) {
    // The members were written with NO_PUSH, so this one step undoes the whole group operation.
    Deshacerdibujo(QStringLiteral("PUSH"));
    redrawCurrent(&view.drawing());
}

QString press(float x, float y, FormdrawView& view) {
    ShapeFrame& frame = view.frame();
    QString& s = state();
    if (s.isEmpty()) {
        s = QStringLiteral("SELECT;") + pointText(x, y);
        frame.move(x, y, 10, 10);
        frame.visible = true;
    } else if (Left(s, 6) == QLatin1String("GROUPE")) {
        if (inside(frame, x, y)) {
            // The mark and the first point stay at 7 to 21, the grab offset replaces 22 to 34, and
            // the members from 35 on are kept. With the frame at 1000;500, a press at 1200;560
            // stores 000200;000060.
            s = QStringLiteral("MOVING") + Mid(s, 7, 15) + pointText(x - frame.left, y - frame.top) + Mid(s, 35);
            frame.visible = true;
        } else {
            frame.visible = false;
            s.clear();
        }
    }
    return Left(s, 6);
}

QString drag(float x, float y, FormdrawView& view) {
    ShapeFrame& frame = view.frame();
    QString& s = state();
    const QString word = Left(s, 6);
    if (word == QLatin1String("SELECT")) {
        // The ":" records that the pointer moved; release uses it to tell an empty drag from a
        // mere click.
        s[6] = QLatin1Char(':');
        const double rx = num(Mid(s, 8, 6));
        const double ry = num(Mid(s, 15, 6));
        // The frame follows only while the pointer is below and to the right of the starting
        // point; elsewhere it keeps its last size.
        if (rx < x && ry < y) frame.move(rx, ry, std::abs(x - rx), std::abs(y - ry));
    } else if (word == QLatin1String("MOVING")) {
        s[6] = QLatin1Char('=');
        // Taking off the grab offset keeps the grabbed spot under the pointer: at 1500 with an
        // offset of 200 the frame starts at 1300. The elements wait for release.
        frame.left = x - num(Mid(s, 22, 6));
        frame.top = y - num(Mid(s, 29, 6));
        frame.visible = true;
    }
    return Left(s, 6);
}

void moveMembers(FormdrawView& view) {
    const ShapeFrame& frame = view.frame();
    // The shift is the frame's corner now less the first point of the state: from 1000 to 1300
    // adds 300 to every member's x.
    const double dx = static_cast<float>(frame.left - num(Mid(state(), 8, 6)));
    const double dy = static_cast<float>(frame.top - num(Mid(state(), 15, 6)));
    for (int i = 0; i < kMaxMembers; ++i) {
        const QString key = member(i);
        if (key.isEmpty()) break;
        QStringList f = elementFields(currentDrawing() + QLatin1Char('.') + key);
        // A member deleted since the group was formed is skipped; the others still move.
        if (f.size() < 40) continue;
        f[16] = NumText(num(f.at(16)) + dx);
        f[17] = NumText(num(f.at(17)) + dy);
        rewriteElement(key, f, QStringLiteral("NO_PUSH"));
    }
    redraw(view);
}

QString release(FormdrawView& view) {
    QString& s = state();
    const QString word = Left(s, 6);
    if (word == QLatin1String("SELECT")) {
        // The word, mark and first point fill 20 characters and the zeros reach 34, so each member
        // adds ";" and six characters, and the first key starts at 36 as member expects.
        s = QStringLiteral("GROUPE") + Mid(s, 7, 14) + QStringLiteral(";000000;000000");
        for (const QStringList& parts : drawingRecords())
            if (isMember(parts, view.frame())) s += QLatin1Char(';') + Mid(parts.at(0), 2, 6);
        // Fewer than 41 characters means no member was found. After a drag the state is emptied
        // and the frame hidden; after a click without movement the answer is XXXXXX.
        if (s.size() < 41) s = Mid(s, 7, 1) == QLatin1String(":") ? QString() : QStringLiteral("XXXXXX");
    } else if (word == QLatin1String("MOVING")) {
        moveMembers(view);
        s.clear();
    } else {
        s = QStringLiteral("XXXXXX");
    }
    if (s.isEmpty()) view.frame().visible = false;
    // The answer is taken before the state is cleared, so the caller still gets XXXXXX while the
    // next press starts afresh.
    const QString answer = Left(s, 6);
    if (answer == QLatin1String("XXXXXX")) s.clear();
    return answer;
}

QString menu(float x, float y, FormdrawView& view) {
    QString& s = state();
    BlockMenu& blocks = view.blockMenu();
    if (Left(s, 6) == QLatin1String("GROUPE") && inside(view.frame(), x, y)) {
        // The menu point replaces characters 8 to 20, which copy hands on as the reference point:
        // copied at x 1200 and pasted at 1500, the group moves by 300.
        s = Left(s, 7) + pointText(x, y) + Mid(s, 21);
        blocks.items[0] = {QStringLiteral("CPY"), QStringLiteral("Copiar grupo"), true};
        blocks.items[1] = {QStringLiteral("CUT"), QStringLiteral("Cortar grupo"), true};
        blocks.items[2].visible = false;
        view.popupBlockMenu();
        return QStringLiteral("GROUP");
    }
    // Only the beginning of the clipboard text is tested here; paste checks the rest before it
    // stores anything.
    if (isGroupText(desktop().clipboardText())) {
        blocks.tag = pointText(x, y);
        blocks.items[2] = {QStringLiteral("PST"), QStringLiteral("Pegar grupo"), true};
        return QStringLiteral("PASTE");
    }
    return QString();
}

// The text block records that the members name, for the clipboard.
QString memberBlocks(const QStringList& keys) {
    QString out;
    for (const QString& key : keys) {
        int pos = 0;
        const QString content = Leeetiqueta(QStringLiteral("*|") + key + QStringLiteral("(CNT)"), blockText(), pos);
        // The content has to end with a line break, because validGroupText accepts the closing tag
        // only as a line of its own.
        if (!content.isEmpty())
            out += kCrLf + QLatin1Char('<') + key + QStringLiteral(">|") + kCrLf + content + QStringLiteral("</TXT>");
    }
    return out;
}

void copy(FormdrawView& view) {
    QString& s = state();
    // The old member list is dropped and rebuilt from what lies in the frame now.
    s = Left(s, 34);
    QString lines;
    QStringList blocks;
    for (const QStringList& parts : drawingRecords()) {
        if (!isMember(parts, view.frame())) continue;
        // For a record of 40 fields the 41st part is the empty one from the added "|". It puts a
        // bar before the closing tag, so the line splits into the 41 parts that validGroupText
        // asks for.
        lines += kCrLf + parts.mid(0, 41).join(QLatin1Char('|')) + QStringLiteral("</") + Mid(parts.at(0), 2, 3) +
                 QLatin1Char('>');
        s += QLatin1Char(';') + Mid(parts.at(0), 2, 6);
        const QString block = parts.at(1);
        // A text block shared by several elements is carried once.
        if (block.size() == 6 && block.startsWith(QLatin1String("TXT")) && !blocks.contains(block)) blocks << block;
    }
    desktop().clearClipboard();
    desktop().setClipboardText(kHeader + Mid(s, 8, 13) + lines + memberBlocks(blocks) + kCrLf +
                               QStringLiteral("</CPY>") + kCrLf);
}

void cut(FormdrawView& view) {
    // copy comes first: it refreshes the member list that the loop deletes by, and saves the
    // records before they go.
    copy(view);
    for (int i = 0; i < kMaxMembers; ++i) {
        const QString key = member(i);
        if (key.isEmpty()) break;
        Guardaelemento(QString(), QStringLiteral("CL:") + currentDrawing() + QLatin1Char('.') + key, &view.drawing(),
                       QStringLiteral("NO_PUSH:NO_SHOW"));
    }
    redraw(view);
    state().clear();
}

// The text blocks of a group clipboard text by key.
QHash<QString, QString> carriedBlocks(const QString& group) {
    QHash<QString, QString> blocks;
    static const QRegularExpression head(QStringLiteral("\r\n<(TXT\\d{3})>\\|\r\n"));
    auto it = head.globalMatch(group);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        int pos = 0;
        // The two characters skipped are the line break that the pattern matched ahead of the tag.
        const QString content = Leeetiqueta(QStringLiteral("*|") + m.captured(1) + QStringLiteral("(CNT)"),
                                            group.mid(m.capturedStart() + 2), pos);
        if (!blocks.contains(m.captured(1))) blocks.insert(m.captured(1), content);
    }
    return blocks;
}

// A connection item of a pasted element: the reference with the pasted key of its element, or "" when that
// element was not pasted with it.
QString remapped(const QString& reference, const QHash<QString, QString>& keys) {
    if (reference.size() != 12 || reference.at(1) != QLatin1Char('&')) return QString();
    const auto k = keys.constFind(reference.mid(2, 6));
    // With ETT004 pasted as ETT017, R&ETT004[02] becomes R&ETT017[02]. A wire to an element
    // outside the group is dropped, so the copy is never tied to the original's neighbours.
    return k == keys.constEnd() ? QString() : reference.left(2) + *k + reference.mid(8);
}

void paste(FormdrawView& view) {
    const QString t = desktop().clipboardText();
    if (!isGroupText(t)) return;
    if (!validGroupText(t)) {
        view.setStatus(drawmessage::kMessageBox, drawmessage::kBadGroup);
        return;
    }
    int pos = 0;
    const QString group = Leeetiqueta(QStringLiteral("*|CPY(ALL)"), t, pos);
    const QString& point = view.blockMenu().tag;
    const double dx = static_cast<float>(num(Mid(point, 1, 6)) - num(Mid(t, 20, 6)));
    const double dy = static_cast<float>(num(Mid(point, 8, 6)) - num(Mid(t, 27, 6)));
    QVector<QStringList> records;
    pos = 0;
    for (int i = 0; i < kMaxRecords; ++i) {
        const QString record = Leeetiqueta(QStringLiteral("*|ETT#S#(PRP)"), group, pos);
        // With the added bar, 40 bars mean at least 40 fields, so the fixed field numbers used
        // below exist.
        if ((record + QLatin1Char('|')).count(QLatin1Char('|')) < 40) break;
        records << record.split(QLatin1Char('|'));
    }
    // Positions and text blocks first: an element whose text or picture cannot be stored is left out.
    const QHash<QString, QString> blocks = carriedBlocks(group);
    QHash<QString, QString> storedBlocks;
    QVector<QStringList> kept;
    for (QStringList f : records) {
        f[16] = NumText(num(f.at(16)) + dx);
        f[17] = NumText(num(f.at(17)) + dy);
        const QString block = f.at(1);
        if (blocks.contains(block)) {
            // Each carried block is stored once and its new key shared. A failure is kept as an
            // empty key, so it is not tried again and every element that needs the block is left
            // out.
            if (!storedBlocks.contains(block))
                storedBlocks.insert(block, Guardatexto(QStringLiteral("TEX"),
                                                       QStringLiteral("SV:<TXT###>|") + kCrLf + blocks.value(block),
                                                       nullptr, QStringLiteral("NEW|NO_SHOW")));
            if (storedBlocks.value(block).isEmpty()) continue;
            f[1] = storedBlocks.value(block);
        }
        kept << f;
    }
    // The keys the pasted elements get, as the element writer allocates them one after the other.
    QHash<QString, QString> keys;
    // The keys are worked out on a copy of the text, where each one given is marked as taken
    // before the next is sought. They hold only if the elements are then stored in this same
    // order.
    QString taken = drawingText();
    for (const QStringList& f : kept) {
        const QString key = freeKey(QStringLiteral("ETT"), taken);
        if (key.isEmpty()) break;
        taken += QLatin1Char('<') + key + QStringLiteral(">|");
        keys.insert(Mid(f.at(0), 2, 6), key);
    }
    for (QStringList f : kept) {
        if (f.at(30).startsWith(QLatin1String("CN$;"))) {
            QStringList items = Mid(f.at(30), 5).split(QLatin1Char(';'));
            // Even items are references and odd ones side letters, which stay. This needs the
            // complete key table, since a wire can lead to an element later in the list.
            for (int n = 0; n < items.size(); n += 2) items[n] = remapped(items.at(n), keys);
            f[30] = QStringLiteral("CN$;") + items.join(QLatin1Char(';'));
        }
        const QString line = QStringLiteral("SV:") + f.join(QLatin1Char('|')) + QStringLiteral("</ETT>");
        // Stopping at the first failure keeps later elements from getting keys other than the ones
        // already written into the connections.
        if (Guardaelemento(QString(), line, &view.drawing(), QStringLiteral("NO_PUSH:NO_SHOW")).isEmpty()) break;
    }
    redraw(view);
}

}  // namespace

bool isGroupText(const QString& text) { return text.startsWith(kHeader); }

bool validGroupText(const QString& text) {
    static const QRegularExpression header(QStringLiteral("^\\[KVP_GROUP\\]\r\n<CPY>\\|\\d{6};\\d{6}\r\n"));
    static const QRegularExpression elementTag(QStringLiteral("^<ETT\\d{3}>$"));
    static const QRegularExpression blockTag(QStringLiteral("^<TXT\\d{3}>\\|$"));
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?(E[-+]?\\d+)?$"));
    static const QRegularExpression hex(QStringLiteral("^[0-9A-F]*$"));
    if (!header.match(text).hasMatch()) return false;
    const int end = InStr(text, QStringLiteral("\r\n</CPY>\r\n"));
    if (end == 0) return false;
    const QStringList lines = Mid(text, 20, end - 20).split(kCrLf);
    if (lines.size() > kMaxLines) return false;
    int elements = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (blockTag.match(line).hasMatch()) {
            // A text block: "TXT=" and text lines, or "IMG=" and hex lines, then its closing line.
            if (i + 1 >= lines.size()) return false;
            const bool picture = lines.at(i + 1).startsWith(QLatin1String("IMG="));
            if (!picture && !lines.at(i + 1).startsWith(QLatin1String("TXT="))) return false;
            int j = i + 1;
            for (; j < lines.size() && lines.at(j) != QLatin1String("</TXT>"); ++j) {
                const QString content = j == i + 1 ? lines.at(j).mid(4) : lines.at(j);
                // Picture lines may hold only digits and capital A to F, and text lines no tag, as
                // both end up inside tagged text.
                if (picture ? !hex.match(content).hasMatch() : holdsTag(content)) return false;
            }
            if (j >= lines.size()) return false;
            i = j;
            continue;
        }
        const QStringList f = line.split(QLatin1Char('|'));
        if (f.size() != 41 || f.at(40) != QLatin1String("</ETT>") || !elementTag.match(f.at(0)).hasMatch())
            return false;
        // paste adds the shift to these two fields, so they must be numbers; forms such as -12.5
        // and 1.5E+3 pass.
        if (!number.match(f.at(16)).hasMatch() || !number.match(f.at(17)).hasMatch()) return false;
        for (int n = 1; n < 40; ++n)
            if (holdsTag(f.at(n))) return false;
        if (++elements > 1000) return false;
    }
    return true;
}

QString groupWord(float x, float y, FormdrawView& view, const QString& argument) {
    // Snapping comes before the word is looked at, so stored points, grab offsets and the paste
    // point all lie on the grid.
    x = Modulegral::Ajustarejilla(x, 0);
    y = Modulegral::Ajustarejilla(y, 0);
    const QString word = Left(argument, 3);
    const auto is = [&word](const char* w) { return word == QLatin1String(w); };
    if (is("SEL")) return press(x, y, view);
    if (is("MOV")) return drag(x, y, view);
    if (is("CLS")) return release(view);
    if (is("MNU")) return menu(x, y, view);
    if (is("GET")) {
        // GET copies and keeps the group for further use, while CPY forgets it afterwards.
        copy(view);
    } else if (is("CPY")) {
        copy(view);
        state().clear();
    } else if (is("CUT")) {
        cut(view);
    } else if (is("PST")) {
        commandHost().setMousePointer(kHourglass);
        paste(view);
        // paste leaves by plain returns when the text is refused, so the pointer is restored in
        // those cases too.
        commandHost().setMousePointer(0);
    }
    return QString();
}

}  // namespace Moduledraw
