// Record insertion and removal: add, insert and cut records and blocks, replace a block's body, and remove a
// record together with what depends on it.
#include "store/classcore.h"

#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "store/coretext.h"

using namespace txt;
using namespace coretext;

QString Classcore::Agregaregistro(const QString& pstrReftitulo, const QString& pstrLimitador, QString& pstrNombre,
                                  int pbolSlave, const QString& pstrComplemento, int pbolActualiza,
                                  const QString& pstrMode) {
    QString result;
    int pos = 0;
    int end = 0;
    QString key;
    int insertAt = 0;  // the CR in front of the line the new record goes before
    if (pstrMode == QLatin1String("INSERT") || pstrMode == QLatin1String("CLOSE")) {
        if (Buscaregistro(pstrReftitulo, pstrLimitador, pos, end, key, 0) > 0) {
            insertAt = pos - 1;
            if (pstrMode == QLatin1String("CLOSE")) {
                const int next = InStr(m_corefile, kLfLt + Left(pstrReftitulo, 4), pos + 1);
                insertAt = next > 0 && next < end ? next - 1 : end;
            }
        }
    }
    if (insertAt == 0) {
        // At the block's end; also when the reference record is not inside the block.
        pos = 0;
        end = 0;
        if (Ultimoregistro(Left(pstrReftitulo, 4), pstrLimitador, pos, end, key, 0) > 0) insertAt = end;
    }
    if (insertAt > 0) {
        result = Clavelibre(pstrReftitulo, pstrLimitador, 0, 0, 0);
        if (!result.isEmpty()) {
            QString complement = pstrComplemento;
            const QString record = Plantillaregistro(result, pstrNombre, complement);
            if (!record.isEmpty()) {
                Empalmetexto(kCrLf + record, insertAt, insertAt);
                if (result.startsWith(QLatin1String(":TOT")))
                    Adminintermedias(QStringLiteral(":TOT") + Mid(result, 5, 3) + Right(pstrReftitulo, 6), QString(),
                                     QString());
            }
        }
    }
    if (pbolActualiza == -1) Recalculaposiciones(Mid(pstrReftitulo, 2, 3));
    return result;
}

QString Classcore::Insertaregistro(const QString& pstrReftitulo, const QString& pstrLimitador, QString& pstrNombre,
                                   int pbolSlave, const QString& pstrComplemento, int pbolActualiza,
                                   const QString& pstrModo) {
    QString result;
    const QString added = Agregaregistro(pstrReftitulo, pstrLimitador, pstrNombre, -1, pstrComplemento, 0);
    int pos = 0;
    int end = 0;
    QString key;
    // Only the line just added is moved or shifted: with no template nothing was added.
    if (Ultimoregistro(Left(pstrReftitulo, 4), pstrLimitador, pos, end, key, 0) > 0 && !added.isEmpty() &&
        key == added) {
        if (pstrModo == QLatin1String("ARRAY")) {
            if (InStr(m_corefile, kLfLt + pstrReftitulo) > 0) {
                const QString moved = Mid(m_corefile, pos, end - pos);  // CR LF and the new line
                m_corefile.remove(pos - 1, end - pos);
                const int reference = InStr(m_corefile, kLfLt + pstrReftitulo);
                m_corefile.insert(reference - 2, moved);
                result = key;
            }
        } else {
            const QString saved = Regpropval(key, QStringLiteral("ALL"));
            const QString prefix = Left(pstrReftitulo, 4);
            // Record numbers run from 000 to 999.
            const int first = qBound(-1, ValInt(Mid(pstrReftitulo, 5)), 999);
            for (int n = qBound(0, ValInt(Mid(key, 5)), 999); n > first; --n)
                Regpropsave(prefix + ZeroFill(n, 3), Regpropval(prefix + ZeroFill(n - 1, 3), QStringLiteral("ALL")));
            Regpropsave(pstrReftitulo, saved);
        }
    }
    if (pbolActualiza == -1) Recalculaposiciones(Mid(pstrReftitulo, 2, 3));
    return result;
}

void Classcore::Reemplazabloque(const QString& pstrBloque, const QString& pstrInicial, const QString& pstrFinal) {
    const int opening = InStr(m_corefile, kLfLt + pstrInicial);
    if (opening == 0) return;
    const int openEnd = InStr(m_corefile, kCrLf, opening + 1);
    if (openEnd == 0) return;
    const int closing = InStr(m_corefile, kLfLt + pstrFinal, openEnd + 1);
    if (closing == 0) return;
    // The body runs from after the opening line's CR LF up to the CR LF in front of the closing line; an empty
    // block has none, so the new body gets a line end of its own.
    if (closing == openEnd + 1) m_corefile.insert(openEnd + 1, pstrBloque + kCrLf);
    else m_corefile.replace(openEnd + 1, closing - 2 - openEnd - 1, pstrBloque);
}

void Classcore::Quitarregistro(const QString& pstrReftitulo, const QString& pstrLimitador, int pbolSlave,
                               int pbolActualiza) {
    int pos = 0;
    int end = 0;
    QString key;
    int gt = Buscaregistro(pstrReftitulo, pstrLimitador, pos, end, key, 0);
    if (gt > 0) {
        int lineEnd = gt;
        const QString name = Item(Leelinea(lineEnd, end), 0, QStringLiteral("|"));
        bool moved = Limpiapines(key) == -1;
        // A variable that a task output pin drives goes as the removal of its connection leaves the pin: linked to
        // another variable it drives, or else unlinked with an intermediate variable, and no connection record names
        // the variable any more.
        const QString kind = Mid(key, 2, 3);
        if ((kind == QLatin1String("OUT") || kind == QLatin1String("MON") || kind == QLatin1String("ATR")) &&
            Leeregistrobloque(key, Bloquedeclave(key), QStringLiteral("3")).startsWith(QLatin1String(":TOT"))) {
            Motorconexion(QStringLiteral("DELT"), key, QString());
            moved = true;
        }
        if (moved) {
            const QString again = key;
            pos = 0;
            end = 0;
            gt = Buscaregistro(again, pstrLimitador, pos, end, key, 0);
        }
        if (gt > 0) {
            const QString found = key;
            Borraregistro(pos, found);
            Quitareferencias(found, name, pstrReftitulo, QString());
            Adminintermedias(pstrReftitulo, QString(), QStringLiteral("DEL"));
            Actualizaconexiones(pstrReftitulo, found, QString());
        }
    }
    if (pbolActualiza == -1) Recalculaposiciones(Mid(pstrReftitulo, 2, 3));
}

void Classcore::Quitarestado(const QString& pstrReftitulo, const QString& pstrLimitador) {
    Quitarregistro(pstrReftitulo, pstrLimitador, 0, 0);
    // Every origin whose target (field 0) is the state goes; states are keyed with their task, so these are
    // the origins of the state's own task.
    const QString find = QLatin1Char('>') + pstrReftitulo + QLatin1Char('|');
    int cursor = 0;
    for (int pass = 0; pass < 1000; ++pass) {
        const int hit = InStr(m_corefile, find, cursor + 1);
        if (hit == 0) break;
        int pos = cursor;
        int lineEnd = 0;
        const QString key = Claveregistro(find, pos, lineEnd);
        if (key.startsWith(QLatin1String(":ORG"))) Borraregistro(pos, key);
        else cursor = key.isEmpty() ? hit : lineEnd;
    }
}

void Classcore::Borraregistro(int pos, const QString& key) {
    if (Mid(m_corefile, pos, 1) != QLatin1String("\n")) return;
    int lineEnd = 0;
    if (key.startsWith(QLatin1Char(':'))) {
        lineEnd = InStr(m_corefile, kCrLf, pos + 1);
    } else if (key.startsWith(QLatin1Char(';'))) {
        const int closing = InStr(m_corefile, QStringLiteral("</") + Mid(key, 2) + QLatin1Char('>'), pos + 1);
        if (closing == 0) return;
        lineEnd = InStr(m_corefile, kCrLf, closing);
    }
    if (lineEnd == 0) return;
    // From the line's first character through the CR LF that ends the (closing) line.
    m_corefile.remove(pos, lineEnd + 1 - pos);
}

int Classcore::Limpiapines(const QString& key) {
    if (m_removingPins) return 0;
    QString kind;
    if (key.startsWith(QLatin1String(";RUT"))) kind = QStringLiteral("ROT");
    else if (key.startsWith(QLatin1String(";TSK"))) kind = QStringLiteral("TOT");
    if (kind.isEmpty()) return 0;

    const BusyGuard busy(m_removingPins);
    const QString block = kind + Mid(key, 2);
    const QString prefix = QLatin1Char(':') + kind;
    int result = 0;
    for (int pass = 0; pass < 1000; ++pass) {
        int pos = 0;
        int end = 0;
        QString pin;
        if (Ultimoregistro(prefix, block, pos, end, pin, 0) == 0 || !pin.startsWith(prefix)) break;
        Quitarregistro(pin, block, -1, 0);
        result = -1;
    }
    return result;
}
