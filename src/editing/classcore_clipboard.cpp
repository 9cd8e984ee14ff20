// The application object's own clipboard of maneuvers and conditions, and the moves of a maneuver or a task pin
// one place up or down in its block.
//
// Clipboard text: the clip kind ("MNB" or "TRN"), "=<", a 19-character record key, ">" and the copied record's
// fields; characters 19 to 24 hold the kind and number of the copied element's task, and a paste happens only into
// the same task.
#include "store/classcore.h"

#include "editing/tokenlist.h"
#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "store/coretext.h"

using namespace txt;
using namespace coretext;
using namespace editing;

namespace {

const QString kClosingPrefix = QStringLiteral("FLG.BHV000.All;VAR.NOQ002.No_Sale;FNC.EVL.};CPL.NAC003.No_Acción;");
const QString kNoFreeLinks =
    QStringLiteral("No Quedan Enlaces Libres para un Nuevo Bloque... Quite Algún Bloque Condicional");

// The block link token of a maneuver's action (its token 4), "" when it holds none.
QString blockLinkOf(const QString& action) {
    const QString token = Item(action, 4, QStringLiteral(";"));
    return isBlockLinkToken(token) ? token : QString();
}

// The task kind and number of a clipboard (its characters 19 to 24).
QString clipTask(const QString& clip) { return Mid(clip, 19, 6); }

}  // namespace

QString Classcore::Adminedicion(const QString& pstrOpcion, const QString& pstrReftitulo) {
    const QString& w = pstrOpcion;
    const auto is = [&w](const char* word) { return w == QLatin1String(word); };
    if (is("TIPOCLIP")) return Left(m_clipboard, 3);
    if (is("MNB.COPIAR") || is("TRN.COPIAR")) {
        copyRecord(w, pstrReftitulo);
    } else if (is("MNB.CORTAR")) {
        copyRecord(QStringLiteral("MNB.COPIAR"), pstrReftitulo);
        // A block line takes its partners with it, as any removal of a maneuver does.
        Quitamaniobra(pstrReftitulo, Bloquedeclave(pstrReftitulo));
    } else if (is("MNB.PEGAR")) {
        pasteManeuver(pstrReftitulo);
    } else if (is("MNB.SUBIR") || is("TIN.SUBIR") || is("TOT.SUBIR")) {
        moveRecord(pstrReftitulo, true);
    } else if (is("MNB.BAJAR") || is("TIN.BAJAR") || is("TOT.BAJAR")) {
        moveRecord(pstrReftitulo, false);
    } else if (is("TRN.PEGAR")) {
        pasteCondition(pstrReftitulo);
    } else if (is("EST.CLONAR")) {
        cloneState(pstrReftitulo);
    } else if (is("TSK.CLONAR")) {
        cloneTask(pstrReftitulo);
    }
    return QString();
}

void Classcore::copyRecord(const QString& word, const QString& key) {
    const QString fields = Leeregistrobloque(key, Bloquedeclave(key), QString());
    if (fields.isEmpty()) return;
    // An origin is kept under a transition key that carries the origin's kind and number in place of a state.
    const QString clipKey = key.startsWith(QLatin1String(":ORG")) ? QStringLiteral(":TRN000") + Mid(key, 2) : key;
    m_clipboard = Left(word, 3) + QStringLiteral("=<") + clipKey + QLatin1Char('>') + fields;
}

void Classcore::pasteManeuver(const QString& target) {
    if (!m_clipboard.startsWith(QLatin1String("MNB=")) || clipTask(m_clipboard) != Right(target, 6)) return;

    QString block;
    int insertAt = 0;  // the CR of the line end after which the maneuver goes
    const QString kind = Mid(target, 2, 3);
    if (kind == QLatin1String("EST")) {
        block = QStringLiteral("MNB") + Mid(target, 2);
        int pos = 0;
        int end = 0;
        QString last;
        if (Ultimoregistro(QStringLiteral(":MNB"), block, pos, end, last, 0) > 0) insertAt = end;
    } else if (kind == QLatin1String("MNB")) {
        block = Bloquedeclave(target);
        int pos = 0;
        int end = 0;
        QString found;
        if (Buscaregistro(target, block, pos, end, found, 0) > 0) insertAt = pos - 1;
    }
    if (insertAt <= 0) return;

    // A closing or else line alone would close a block it does not belong to.
    const int gt = InStr(m_clipboard, QStringLiteral(">"), 6);
    if (gt == 0) return;
    QString fields = Mid(m_clipboard, gt + 1);
    const QString op = Item(Item(fields, 1, QStringLiteral("|")), 2, QStringLiteral(";"));
    if (op == QLatin1String("FNC.EVL.}") || op == QLatin1String("FNC.EVL.}else{")) return;
    const bool opener = op.startsWith(QLatin1String("FNC.EVL."));

    const QString key = Clavelibre(QStringLiteral(":MNB000") + Mid(block, 4), block, 0, 0, 0);
    if (key.isEmpty()) return;
    // The copy gets a block link of its own, so that its block lines never pair with the original's.
    if (!freshBlockLinks(fields)) {
        dialogs().Presentamensajes(QStringLiteral("TIME=3000"), kNoFreeLinks, QStringLiteral("Ok"), 0,
                                   QStringLiteral("CPL"));
        return;
    }
    m_clipboard = Left(m_clipboard, 5) + key + Mid(m_clipboard, gt);
    Empalmetexto(kCrLf + QLatin1Char('<') + key + QLatin1Char('>') + fields, insertAt, insertAt);

    // A pasted opening line opens a block of its own: its closing line follows it, as for a new block.
    const QString link = blockLinkOf(Item(fields, 1, QStringLiteral("|")));
    if (opener && !link.isEmpty()) {
        QString name;
        Agregaregistro(key, block, name, 0, kClosingPrefix + link, 0, QStringLiteral("CLOSE"));
    }
}

void Classcore::pasteCondition(const QString& target) {
    if (!m_clipboard.startsWith(QLatin1String("TRN=")) || clipTask(m_clipboard) != Right(target, 6)) return;
    const QStringList clip = Split(Mid(m_clipboard, 5), QStringLiteral("|"));
    QStringList fields = Split(Regpropval(target, QStringLiteral("ALL")), QStringLiteral("|"));
    if (clip.size() <= 5 || fields.size() <= 5) return;
    // Only the condition changes: the target keeps its destination, position, caption and lock.
    fields[4] = clip.at(4);
    Regpropsave(target, fields.join(QLatin1Char('|')));
}

void Classcore::moveRecord(const QString& key, bool up) {
    const QString block = Bloquedeclave(key);
    int pos = 0;
    int end = 0;
    QString found;
    if (Buscaregistro(key, block, pos, end, found, 0) == 0) return;
    const QString line = Leelineapos(pos);

    int other = pos;
    QString otherKey;
    if (up) {
        int stop = 0;
        if (Buscaregistroprevio(Left(key, 4), block, other, stop, otherKey) == 0) return;
    } else {
        int otherEnd = end;
        if (Buscaregistro(Left(key, 4), block, other, otherEnd, otherKey, 0) == 0) return;
    }
    const QString otherLine = Leelineapos(other);

    // Two lines of one conditional block never pass each other: a closing line stays below its opener.
    if (found.startsWith(QLatin1String(":MNB"))) {
        const QString link = blockLinkOf(Item(line, 1, QStringLiteral("|")));
        if (!link.isEmpty() && holdsWholeToken(Item(otherLine, 1, QStringLiteral("|")), link)) return;
    }

    if (up) {
        // The record's line goes in front of the previous one.
        Borraregistro(pos, found);
        Empalmetexto(kCrLf + line, other - 1, other - 1);
    } else {
        // The next line goes in front of the record's line.
        Borraregistro(other, otherKey);
        Empalmetexto(kCrLf + otherLine, pos - 1, pos - 1);
    }
}
