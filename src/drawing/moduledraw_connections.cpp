// Terminals and connections: the nearest terminal, the connection gesture and disconnecting.
#include "drawing/moduledraw_connections.h"

#include "drawing/drawgeometry.h"
#include "drawing/drawmessages.h"
#include "drawing/formdraw_view.h"
#include "drawing/moduledraw_engine.h"
#include "drawing/moduledraw_library.h"
#include "drawing/moduledraw_render.h"
#include "drawing/moduledraw_store.h"
#include "drawing/moduledraw_tags.h"
#include "platform/basictext.h"

using drawtext::field;
using drawtext::num;
using drawtext::single;
using drawtext::whole;
using namespace txt;

namespace Moduledraw {
namespace {

// Runs the two-pick wiring gesture, whose progress is kept as text in one edit state slot between
// calls. connectionWord chooses the action: start arms the gesture, step takes the first and then
// the second pick, and describe and disconnect work from a terminal reference. Points become
// terminals in pickAt, which joins the engine's hit test to Terminalcercana. As only the second
// element's record holds a wire, asking about it or removing it involves the whole drawing text
// and the terminal's own item.
constexpr int kConnectionState = 4;
constexpr int kMaxMatches = 10000;

QString& state() { return Estadoedicion()[kConnectionState]; }

// The connection list items after "CN$;".
QStringList connectionItems(const QStringList& fields) { return Mid(field(fields, 30), 5).split(QLatin1Char(';')); }

// The terminal reference of a pick ("02:R&ETT004" gives "R&ETT004[02]").
QString referenceOf(const QString& pick) { return Mid(pick, 4) + QLatin1Char('[') + Left(pick, 2) + QLatin1Char(']'); }

// The element under the point in the current drawing, with its record and the pick of its nearest terminal; false
// off the elements.
bool pickAt(float x, float y, QString& key, QStringList& fields, QString& pick) {
    QString frame;
    const QString hit = Ubicaelemento(x, y, currentContent(), frame, 0);
    if (hit.isEmpty()) return false;
    key = Left(hit, 6);
    fields = elementFields(key);
    // The pick can be empty although true is returned, when the record is too short to have
    // terminals, so callers test it too.
    pick = Terminalcercana(fields, x, y, key);
    return true;
}

QString start(FormdrawView& view) {
    int pos = 0;
    const int elements = whole(num(Listaetiquetas(QStringLiteral("ETT#I#(QUA)"), currentContent(), pos)));
    if (elements >= 1) {
        view.setPointer(FormdrawView::kConnecting);
        state() = QStringLiteral("CONN_I");
    } else {
        state().clear();
    }
    return state();
}

void placeJunction(float x, float y, FormdrawView& view) {
    // The bars put x in item 16 and y in item 17, the position fields of a record, and make 40
    // items in all.
    const QString record = Armaelemento(QStringLiteral("ETTUNI"), QStringLiteral("||||*000000||||*1|*2|||||*15||=") +
                                                                      single(x) + QStringLiteral("|=") + single(y) +
                                                                      QString(22, QLatin1Char('|')));
    if (!record.isEmpty()) Guardaelemento(QString(), QStringLiteral("SV:") + record, &view.drawing(), QString());
}

QString step(float x, float y, FormdrawView& view, const QString& argument) {
    if (!state().startsWith(QLatin1String("CON"))) return QString();
    QString key;
    QStringList fields;
    QString pick;
    if (!pickAt(x, y, key, fields, pick)) {
        // Over empty ground, button 2 drops a junction and keeps the state, so a wire already
        // begun still waits for its second end. Another button ends the gesture.
        if (whole(num(argument)) == 2) placeJunction(x, y, view);
        else state().clear();
        return state();
    }
    if (pick.isEmpty()) return state();
    if (state() == QLatin1String("CONN_I")) {
        state() = QStringLiteral("CONN_F:") + referenceOf(pick);
        view.setPointer(FormdrawView::kSecondEnd);
        return state();
    }
    // A terminal is not wired to itself: the refused pick starts the wire over.
    if (referenceOf(pick) == Mid(state(), 8)) {
        view.setStatus(drawmessage::kMessageBox, drawmessage::kSameTerminal);
        view.setPointer(FormdrawView::kConnecting);
        state() = QStringLiteral("CONN_I");
        return state();
    }
    // A terminal without a side letter cannot take the wire; the first end stays held for another
    // pick.
    if (Mid(pick, 4, 1) == QLatin1String("X")) return state();
    const int n = whole(num(Left(pick, 2)));
    QStringList items = connectionItems(fields);
    while (items.size() <= n) items << QString();
    items[n] = Mid(state(), 8);
    fields[30] = QStringLiteral("CN$;") + items.join(QLatin1Char(';'));
    rewriteElement(key, fields);
    redrawCurrent(&view.drawing());
    view.setPointer(FormdrawView::kConnecting);
    state() = QStringLiteral("CONN_I");
    return state();
}

QString describe(float x, float y) {
    QString key;
    QStringList fields;
    QString pick;
    if (!pickAt(x, y, key, fields, pick) || pick.isEmpty()) return QString();
    const int n = whole(num(Left(pick, 2)));
    const QStringList items = (Mid(field(fields, 30), 5) + QString(n + 2, QLatin1Char(';'))).split(QLatin1Char(';'));
    const QString reference = referenceOf(pick);
    // Another record names the terminal if it was picked first; its own item is filled if it was
    // picked second.
    const bool connected = drawingText().contains(reference) || !field(items, n).isEmpty();
    return (connected ? QStringLiteral("CON:") : QStringLiteral("DIS:")) + reference;
}

void disconnect(FormdrawView& view, const QString& argument) {
    // In CON:R&ETT004[02] the reference starts at character 5, the key at 7 and the number at 14.
    // Clearing comes before the record is read, so that a wire between two terminals of one
    // element is not written back from an older copy.
    clearConnections(Mid(argument, 5, 12));
    const QString key = Mid(argument, 7, 6);
    QStringList fields = elementFields(key);
    if (fields.size() > 30) {
        QStringList items = connectionItems(fields);
        const int n = whole(num(Mid(argument, 14, 2)));
        if (n >= 0 && n < items.size()) {
            items[n].clear();
            fields[30] = QStringLiteral("CN$;") + items.join(QLatin1Char(';'));
            rewriteElement(key, fields);
        }
    }
    redrawCurrent(&view.drawing());
}

}  // namespace

QString Terminalcercana(const QStringList& fields, float x, float y, const QString& key) {
    if (fields.size() < 40) return QString();
    const double px = num(fields.at(16));
    const double py = num(fields.at(17));
    const int r = whole(num(fields.at(19)));
    const float s = static_cast<float>(num(fields.at(8)));
    // The added ";" leaves an empty last item, which ends the loop below: 10;0;-10;0 gives
    // terminals 00 and 02 and stops at item 4.
    const QStringList t = (fields.at(29) + QLatin1Char(';')).split(QLatin1Char(';'));
    const QStringList c = (Mid(fields.at(30), 5) + QString(t.size() - 1, QLatin1Char(';'))).split(QLatin1Char(';'));
    const auto distance = [&](int n) {
        const double ox = Modulegral::turnX(r, 0, num(field(t, n)), num(field(t, n + 1)), s);
        const double oy = Modulegral::turnY(r, 0, num(field(t, n)), num(field(t, n + 1)), s);
        const double dx = (x - px) - ox;
        const double dy = (y - py) - oy;
        return RoundEven(dx * dx + dy * dy);
    };
    int best = 0;
    qint64 bestDistance = distance(0);
    for (int n = 2; n < t.size() && !t.at(n).isEmpty(); n += 2) {
        const qint64 d = distance(n);
        // On equal whole distances the lower terminal number wins.
        if (d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return Right(QStringLiteral("00") + QString::number(best), 2) + QLatin1Char(':') +
           Right(QStringLiteral("X") + field(c, best + 1), 1) + QLatin1Char('&') + key;
}

QString connectionWord(const QString& opcode, float x, float y, FormdrawView& view, const QString& argument) {
    if (opcode == QLatin1String("INI_CONN")) return start(view);
    if (opcode == QLatin1String("STA_CONN")) return Left(state(), 6);
    if (opcode == QLatin1String("MAK_CONN")) return step(x, y, view, argument);
    if (opcode == QLatin1String("GET_CONN")) return describe(x, y);
    if (opcode == QLatin1String("DEL_CONN")) {
        disconnect(view, argument);
    } else if (opcode == QLatin1String("CLR_CONN")) {
        clearConnections(argument);
    } else if (opcode == QLatin1String("END_CONN")) {
        state().clear();
    }
    return QString();
}

void clearConnections(const QString& search) {
    if (search.isEmpty()) return;
    QString& text = drawingText();
    int h = 0;
    for (int i = 0; i < kMaxMatches; ++i) {
        h = InStr(text, search, h + 1);
        if (h < 2) break;
        const int p = InStrRev(text, QStringLiteral(";"), h);
        // A match counts only inside an item of exactly 12 characters, the width of a reference:
        // with the ";" before it at 50, the next must be at 63. step refuses terminals without a
        // side letter, so a reference it stores is followed by ";" and that letter. remove counts
        // from 0, so index p is the character after the first ";".
        if (p > 0 && p < h && Mid(text, p + 13, 1) == QLatin1String(";")) {
            text.remove(p, 12);
            h = p;
        }
    }
}

}  // namespace Moduledraw
