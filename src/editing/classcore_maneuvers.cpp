// Maneuver editing: one token of a maneuver changed (with the partner lines of a conditional block added or
// removed), the same change over every line of a block, and the removal of a maneuver with its partners.
#include "store/classcore.h"

#include "editing/tokenlist.h"
#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "store/coretext.h"

using namespace txt;
using namespace coretext;
using namespace editing;

namespace {

const QString kLinesFull =
    QStringLiteral("No Quedan Enlaces Libres para un Nuevo Bloque... Quite Algún Bloque Condicional");

// The action (field 1) of the record line that begins at the "<" after lf.
QString actionOfLine(const QString& text, int lf) {
    const int gt = InStr(text, QStringLiteral(">"), lf + 1);
    const int end = InStr(text, kCrLf, lf + 1);
    if (gt == 0 || end == 0 || gt > end) return QString();
    return Item(Mid(text, gt + 1, end - gt - 1), 1, QStringLiteral("|"));
}

QString keyOfLine(const QString& text, int lf) {
    const int gt = InStr(text, QStringLiteral(">"), lf + 1);
    return gt > lf + 2 ? Mid(text, lf + 2, gt - lf - 2) : QString();
}

bool isComparisonOpener(const QString& op) {
    for (const char* o :
         {"FNC.EVL.>", "FNC.EVL.>=", "FNC.EVL.<", "FNC.EVL.<=", "FNC.EVL.==", "FNC.EVL.!=", "FNC.EVL.an"})
        if (op == QLatin1String(o)) return true;
    return false;
}

// The line feed in front of the next record line after from that holds token as a whole token (0: none).
int nextHolder(const QString& text, const QString& token, int from) {
    const QString find = QLatin1Char(';') + token;
    int hit = from;
    for (;;) {
        hit = InStr(text, find, hit + 1);
        if (hit == 0) return 0;
        const int lf = InStrRev(text, QStringLiteral("\n<"), hit);
        const int end = InStr(text, kCrLf, hit);
        const QString line = Mid(text, lf + 1, (end > 0 ? end : Len(text) + 1) - lf - 1);
        if (lf > 0 && holdsWholeToken(line, token)) return lf;
    }
}

}  // namespace

void Classcore::removeTokenHolders(const QString& token, const QString& keep, int limit) {
    // Only block links tie maneuvers together: other tokens are held by any number of unrelated maneuvers.
    if (!isBlockLinkToken(token)) return;
    int from = 0;
    for (int removed = 0, pass = 0; removed < limit && pass < 1000; ++pass) {
        const int lf = nextHolder(m_corefile, token, from);
        if (lf == 0) break;
        const QString key = keyOfLine(m_corefile, lf);
        if (!key.startsWith(QLatin1String(":MNB")) || key == keep) {
            from = InStr(m_corefile, kCrLf, lf + 1);
            if (from == 0) break;
            continue;
        }
        Quitarregistro(key, Bloquedeclave(key), 0, 0);
        ++removed;
        from = lf - 1;
    }
}

QString Classcore::Editamaniobra(const QString& pstrReftitulo, const QString& pstrFormato, const QString& pstrNombre,
                                 const QString& pstrMensaje, const QString& pstrModo, const QString& pstrPrefijo,
                                 const QString& pstrVarmode, double pnumDlgXpos, double pnumDlgYpos, double mnumCorrX,
                                 int pbolConserva) {
    const QString comma = QStringLiteral(",");
    const QString point = QStringLiteral(".");
    QString v;
    if (!pstrMensaje.isEmpty()) {
        // Accepted as it showed, the dialog answers nothing: the token stays as it is.
        v = dialogs().Editavalor(
            QStringLiteral("OK_NO_KEEP_WAIT_TIME=20000"), pstrMensaje, QStringLiteral("Aceptar|Cancelar|"),
            Replace(pstrNombre, comma, point) + QLatin1Char('|') + pstrVarmode, pnumDlgXpos, pnumDlgYpos, mnumCorrX);
        if (v.isEmpty() && pbolConserva == 0)
            v = Replace(Replace(pstrNombre, comma, point), QStringLiteral(";"), QString());
        // An answer the token holds already (the dialog accepted as it started) leaves it as it is.
        if (!v.isEmpty() &&
            holdsNumber(Leeregistrobloque(pstrReftitulo, Bloquedeclave(pstrReftitulo), QStringLiteral("1")),
                        pstrFormato, v))
            return QString();
        if (!v.isEmpty() && pstrPrefijo.endsWith(QLatin1Char('<'))) v = pstrPrefijo + v + QLatin1Char('>');
        const QString reference = Mid(pstrFormato, 11, 6);
        if (!reference.isEmpty() && reference != QLatin1String("******") && !v.isEmpty())
            v = reference + QLatin1Char('.') + v;
        v = Replace(v, comma, point);
    } else {
        v = pstrNombre;
    }

    const QString kind = Left(v, 3);
    const QString code = Left(pstrFormato, 3);
    if (kind == QLatin1String("KTE")) {
        v = Left(v, 7) + QLatin1Char('#') + Mid(v, 8);
    } else if (kind == QLatin1String("OPC")) {
        v = Trim(Left(v, 9));
    } else if (kind != QLatin1String("SYB") && code != QLatin1String("FNC") && code != QLatin1String("FLG") &&
               !v.isEmpty() && kind != QLatin1String("CTE") && kind != QLatin1String("FUN") &&
               kind != QLatin1String("CPR")) {
        v = Left(v, 7) + QLatin1Char('$') + Mid(v, 8);
    }
    if (v.isEmpty()) return QString();

    const QString list = Leeregistrobloque(pstrReftitulo, Bloquedeclave(pstrReftitulo), QStringLiteral("1"));
    if (list.isEmpty()) return QString();
    QString request;
    const QString built = Armaaccion(list, pstrFormato, v, pstrModo, request);
    if (request.startsWith(QLatin1String("FULL_MNB:"))) {
        dialogs().Presentamensajes(QStringLiteral("TIME=3000"), kLinesFull, QStringLiteral("Ok"), 0,
                                   QStringLiteral("CPL"));
        return QString();
    }
    Escriberegistro(QLatin1Char('|') + built, pstrReftitulo, QString(), 0, 0);

    if (request.startsWith(QLatin1String("ADD_MNB:"))) {
        QString name;
        Agregaregistro(pstrReftitulo, QStringLiteral("MNB") + Mid(pstrReftitulo, 8), name, 0, Mid(request, 9), 0,
                       QStringLiteral("CLOSE"));
    } else if (request.startsWith(QLatin1String("DEL_MNB:"))) {
        removeTokenHolders(Mid(request, 9), pstrReftitulo, 1000);
    }
    return QString();
}

void Classcore::Sincronizaestructuras(const QString& pstrRefvalor, const QString& pstrFormato,
                                      const QString& pstrNombre) {
    int from = 0;
    for (int pass = 0; pass < 16; ++pass) {
        const int lf = nextHolder(m_corefile, pstrRefvalor, from);
        if (lf == 0) break;
        const QString key = keyOfLine(m_corefile, lf);
        Editamaniobra(key, pstrFormato, pstrNombre, QString(), QString(), QString(), QString(), 0, 0, 0, 0);
        // Go on after the record as it stands now; when the edit removed it, after the place it held.
        const int line = InStr(m_corefile, kLfLt + key + QLatin1Char('>'));
        from = line > 0 ? InStr(m_corefile, kCrLf, line + 1) : lf - 1;
        if (from == 0) break;
    }
}

QString Classcore::Admincondicion(QString& pstrOpcion, const QString& pstrReftitulo) {
    if (pstrOpcion != QLatin1String("FIND_IF") || !pstrReftitulo.startsWith(QLatin1String(":MNB"))) return QString();
    const int closing = InStr(m_corefile, kLfLt + pstrReftitulo + QLatin1Char('>'));
    if (closing == 0) return QString();
    const QString action = actionOfLine(m_corefile, closing);
    if (Item(action, 2, QStringLiteral(";")) != QLatin1String("FNC.EVL.}")) return QString();

    // The nearest line before that holds the same link must be the block's comparison opener.
    const QString link = Item(action, 4, QStringLiteral(";"));
    int opener = 0;
    for (int lf = closing; opener == 0;) {
        lf = InStrRev(m_corefile, QStringLiteral("\n<"), lf - 1);
        if (lf == 0) break;
        if (holdsWholeToken(actionOfLine(m_corefile, lf), link)) opener = lf;
    }
    if (opener == 0 || !isComparisonOpener(Item(actionOfLine(m_corefile, opener), 2, QStringLiteral(";"))))
        return QString();

    // Walk back over the maneuver lines: an else line ends the walk, every comparison opener is a candidate.
    QString answer;
    int lf = closing;
    for (int pass = 0; pass < 100; ++pass) {
        lf = InStrRev(m_corefile, QStringLiteral("\n<:MNB"), lf - 1);
        if (lf == 0) break;
        const QString op = Item(actionOfLine(m_corefile, lf), 2, QStringLiteral(";"));
        if (Mid(op, 4, 5) != QLatin1String(".EVL.")) continue;
        if (op == QLatin1String("FNC.EVL.}else{")) break;
        if (isComparisonOpener(op)) answer = keyOfLine(m_corefile, lf);
    }
    return answer;
}

void Classcore::Quitamaniobra(const QString& pstrReftitulo, const QString& pstrLimitador) {
    const QString action = Leeregistrobloque(pstrReftitulo, pstrLimitador, QStringLiteral("1"));
    Quitarregistro(pstrReftitulo, pstrLimitador, 0, 0);
    const QString op = Item(action, 2, QStringLiteral(";"));
    if (pstrReftitulo.startsWith(QLatin1String(":MNB")) && op.startsWith(QLatin1String("FNC.EVL.")) &&
        Mid(op, 9) != QLatin1String("}else{"))
        removeTokenHolders(Item(action, 4, QStringLiteral(";")), pstrReftitulo, 2);
}
