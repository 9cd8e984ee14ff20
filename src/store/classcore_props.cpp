// Property queries: read and write the fields of records and group records, walk the records of a kind.
#include "store/classcore.h"

#include "platform/basictext.h"
#include "store/coretext.h"
#include "store/modulegral.h"

using namespace txt;
using namespace coretext;

namespace {

// Every occurrence of the separator pair's first character becomes its last one ("" changes nothing).
QString applySepara(QString text, const QString& separa) {
    if (separa.isEmpty()) return text;
    // With ";|" the text "a;b" becomes "a|b"; a single character is replaced by itself.
    return text.replace(separa.at(0), separa.at(separa.size() - 1));
}

// Only reports; the caller has to leave on its own afterwards.
void logFault(const char* procedure, int number) {
    Modulegral::Reportefallas(QStringLiteral("Classcore: %1 - %2").arg(QLatin1String(procedure)).arg(number));
}

}  // namespace

// Returns one field, a pair of fields or the whole text of the first matching record after
// pnumInicio. An empty result can mean a missing record, an empty one or a bad mode; pnumInicio
// moves only if the record was found.
QString Classcore::Regpropval(const QString& pstrReferencia, const QString& pstrModo, const QString& pstrSepara,
                              int& pnumInicio) {
    const QString marker = kLfLt + pstrReferencia + QLatin1Char('>');
    const int p = InStr(m_corefile, marker, pnumInicio + 1);
    if (p == 0) return QString();
    // Set before the text is checked, so a caller stepping through records with the same key gets
    // past an empty one.
    pnumInicio = p;
    const int start = p + Len(marker);
    const int lineend = InStr(m_corefile, kCrLf, start);
    // Covers both a missing line break, where lineend is 0, and a record with nothing after its
    // key.
    if (lineend <= start) return QString();
    const QString fieldText = Mid(m_corefile, start, lineend - start);

    QString result;
    if (pstrModo == QLatin1String("ALL")) {
        result = fieldText;
    } else if (pstrModo == QLatin1String("TRN")) {
        const QStringList f = Split(fieldText, QStringLiteral("|"));
        if (f.size() < 5) {
            logFault("Func:Regpropval", 9);
            return QString();
        }
        result = f.at(0) + QLatin1Char(';') + f.at(4);
    } else if (Trim(pstrModo).isEmpty()) {
        return QString();
    } else {
        const qint64 n = modeNumber(pstrModo);
        if (n < 0) {
            logFault("Func:Regpropval", 5);
            return QString();
        }
        const QStringList f = Split(fieldText, QStringLiteral("|"));
        // A number past the end wraps round instead of failing: with three fields, 4 reads field
        // 1. Split must therefore give at least one field, which the check for empty text above
        // provides.
        result = f.at(static_cast<int>(n % f.size()));
    }
    return applySepara(result, pstrSepara);
}

// Starts at the beginning and drops the position, so it reads the first record with that key.
QString Classcore::Regpropval(const QString& pstrReferencia, const QString& pstrModo, const QString& pstrSepara) {
    int inicio = 0;
    return Regpropval(pstrReferencia, pstrModo, pstrSepara, inicio);
}

// Writes either a whole record text or, when pnumCantid is above 1 and the index lies below it,
// one value placed among empty fields. An empty value is ignored, so this cannot be used to blank
// a record.
void Classcore::Regpropsave(const QString& pstrReftitulo, const QString& pstrValor, int pnumIndex, int pnumCantid,
                            const QString& pstrSepara, int pnumRedim) {
    if (pstrValor.isEmpty()) return;
    // Padding uses the pair's last character, the one that applySepara leaves in the text as the
    // separator.
    const QChar s = pstrSepara.isEmpty() ? QLatin1Char('|') : pstrSepara.at(pstrSepara.size() - 1);
    QString value = pstrValor;
    if (pnumIndex < pnumCantid && pnumCantid > 1) {
        if (pnumIndex < 0) {
            logFault("Sub:Regpropsave", 5);
            return;
        }
        // Index 2 of 5 turns "x" into "||x||": two separators before and two after make five
        // fields.
        value = QString(pnumIndex, s) + pstrValor + QString(pnumCantid - pnumIndex - 1, s);
    }
    Escriberegistro(applySepara(value, pstrSepara), pstrReftitulo, QString(), 0, pnumRedim);
}

// Merges new values into a stored record by their marks: "*" takes the new value, "&" keeps what
// is stored if it is in use, and an unmarked field goes in as given.
void Classcore::Regpropupdate(const QString& pstrReftitulo, const QString& pstrValor, const QString& pstrSepara,
                              int pnumRedim, const QString& pstrVacio, const QString& pstrDisponible) {
    QStringList incoming = Split(pstrValor, QStringLiteral("|"));
    const QStringList stored = Split(Regpropval(pstrReftitulo, QStringLiteral("ALL")), QStringLiteral("|"));
    // With fewer than two fields on either side, for instance when the record does not exist yet,
    // nothing is merged and the marks go on to Regpropsave as they are.
    if (incoming.size() >= 2 && stored.size() >= 2) {
        for (int i = 0; i < incoming.size(); ++i) {
            QString& f = incoming[i];
            if (f.startsWith(QLatin1Char('*'))) {
                f = Mid(f, 2);
            } else if (f.startsWith(QLatin1Char('&'))) {
                const QString user = field(stored, i);
                // "&10" over a stored "25" keeps 25. It becomes 10 if the stored field is empty or
                // equals one of the two placeholder values passed by the caller.
                f = (!user.isEmpty() && user != pstrVacio && user != pstrDisponible) ? user : Mid(f, 2);
            }
        }
    }
    // Index and count of 0 switch off the padding, since the text already holds all its fields.
    Regpropsave(pstrReftitulo, incoming.join(QLatin1Char('|')), 0, 0, pstrSepara, pnumRedim);
}

// Besides the value it hands back where the caption lies: pnumPosini is its first character and
// pnumPosfin the CR after it. Guardapropgrupo overwrites exactly that range. If the group is
// missing, pnumPosini is 0 and pnumPosfin is left unchanged.
QString Classcore::Leepropgrupo(const QString& pstrReferencia, const QString& pstrModo, int& pnumPosini,
                                int& pnumPosfin) {
    const QString marker = kCrLfLt + pstrReferencia + QLatin1Char('>');
    const int p = InStr(m_corefile, marker);
    if (p == 0) {
        pnumPosini = 0;
        return QString();
    }
    pnumPosini = p + Len(marker);
    pnumPosfin = InStr(m_corefile, kCrLf, pnumPosini);
    if (pnumPosini >= pnumPosfin) return QString();
    // The text is trimmed but the positions are not, so a later write also replaces the
    // surrounding blanks.
    const QString caption = Trim(Mid(m_corefile, pnumPosini, pnumPosfin - pnumPosini));
    if (pstrModo == QLatin1String("ALL")) return caption;
    const qint64 n = modeNumber(pstrModo);
    if (n < 0) {
        logFault("Func:Leepropgrupo", 5);
        return QString();
    }
    // The number is capped before it is narrowed to int, so a huge one cannot turn into a small or
    // negative index.
    return field(Split(caption, QStringLiteral("|")), static_cast<int>(qMin<qint64>(n, 1 << 30)));
}

void Classcore::Guardapropgrupo(const QString& pstrReferencia, const QString& pstrPropiedades, const QString& pstrModo,
                                int pnumLimits) {
    int start = 0;
    int end = 0;
    const QString caption = Leepropgrupo(pstrReferencia, QStringLiteral("ALL"), start, end);
    // Only a group with a caption can be updated; a missing group or an empty caption leaves the
    // text as it is.
    if (start <= 1 || start >= end) return;
    QStringList stored = Split(caption, QStringLiteral("|"));
    // Both lists are brought to the same length, at least pnumLimits + 1, so the loop can index
    // them together and the caption can gain fields. Stored fields beyond the incoming ones face
    // empty values and are kept.
    QStringList incoming = Split(pstrPropiedades, QStringLiteral("|"));
    while (incoming.size() - 1 < pnumLimits) incoming << QString();
    while (incoming.size() < stored.size()) incoming << QString();
    while (stored.size() < incoming.size()) stored << QString();
    const bool actual = pstrModo == QLatin1String("ACTUAL");
    for (int i = 0; i < stored.size(); ++i) {
        const QString& n = incoming.at(i);
        if (actual) {
            // In this mode only marked values count: "*" overwrites, "&" fills a field that is
            // still empty, and unmarked ones are ignored.
            if (n.startsWith(QLatin1Char('*'))) stored[i] = Mid(n, 2);
            else if (n.startsWith(QLatin1Char('&')) && stored.at(i).isEmpty()) stored[i] = Mid(n, 2);
        } else if (!n.isEmpty()) {
            // An empty value means no change, so a field cannot be cleared this way: "|3|40"
            // leaves field 0 as it was.
            stored[i] = n;
        }
    }
    // With start 20 and end 35 the fifteen characters at positions 20 to 34 are replaced, and the
    // line break at 35 stays. Nothing may change the text between reading the positions and this
    // line.
    m_corefile.replace(start - 1, end - start, stored.join(QLatin1Char('|')));
}

// "PRES" formats the first three caption fields for display and changes nothing. "ACTUAL" works
// for "ROM" alone: it recounts the tables, stores the figures and rewrites the reserve record, and
// its result is always empty.
QString Classcore::Admingrupvars(const QString& pstrReferencia, const QString& pstrModo) {
    if (pstrModo == QLatin1String("PRES")) {
        int a = 0;
        int b = 0;
        const QStringList f = Split(Leepropgrupo(pstrReferencia, QStringLiteral("ALL"), a, b), QStringLiteral("|"));
        if (f.size() < 3) return QString();
        return f.at(0) + QStringLiteral(" = ") + f.at(1) + QStringLiteral(" / ") + f.at(2);
    }
    if (pstrModo != QLatin1String("ACTUAL") || pstrReferencia != QLatin1String("ROM")) return QString();

    // Table recount: the number of tables and the total of their entries.
    int avance = 0;
    int limite = 0;
    QString key;
    QString name;
    QString tags;
    int count = 0;
    qint64 total = 0;
    // Both positions carry the walk from one call to the next and must start at 0. Mode "0"
    // delivers field 0 as the name, and the walk ends after 1000 records at the latest.
    while (count < 1000 &&
           Sigtereferencia(QStringLiteral(":ROM"), avance, limite, key, name, QStringLiteral("0"), tags) > 0) {
        ++count;
        // A record without a name is counted as a table but adds no entries.
        if (name.isEmpty()) continue;
        const int bracket = InStr(name, QStringLiteral("["));
        qint64 length = 1;
        // "TAB[16]" adds 16. A name without a bracket, or with a size below 1, adds 1.
        if (bracket >= 2) length = qMax<qint64>(RoundEven(Val(Mid(name, bracket + 1))), 1);
        total += length;
        // Leaves before anything is written, so the old figures and the reserve remain when the
        // limit is passed.
        if (length > 32767 || total > 32767) {
            logFault("Func:Admingrupvars", 6);
            return QString();
        }
        name.clear();
    }
    if (total < 1) total = 1;
    // The leading bar keeps field 0; count and total go to fields 1 and 2, the ones "PRES" shows.
    Guardapropgrupo(QStringLiteral("ROM"), QStringLiteral("|%1|%2").arg(count).arg(total), QStringLiteral("SAVE"), 0);

    int refPosition = 0;
    int start = 0;
    // The reserve is the record with a field "FIND=>ROM"; -1 cuts the result to its
    // seven-character key.
    const QString reserve = GetRefName(QStringLiteral("FIND=>ROM"), refPosition, start, -1, QString(), QString());
    if (reserve.isEmpty()) return QString();
    QStringList zeros;
    for (qint64 i = 0; i < 2 * total; ++i) zeros << QStringLiteral("0");
    // Two zeros are written per entry: a total of 3 gives "|6||0;0;0;0;0;0".
    Escriberegistro(QStringLiteral("|%1||").arg(2 * total) + zeros.join(QLatin1Char(';')), reserve, QString(), 0, 0);
    return QString();
}

// One step of a walk over the records of a kind. The caller keeps pnumAvance and pnumLimite
// between calls; 0 means that there are no more records, but also that the record lacks the fields
// the mode needs.
int Classcore::Sigtereferencia(const QString& pstrFormato, int& pnumAvance, int& pnumLimite, QString& pstrResultado,
                               QString& pstrPropiedad, const QString& pstrModo, QString& pstrTags) {
    // Copied first, because the call below gets pnumLimite as an argument of its own along with
    // the old value.
    const int from = pnumLimite;
    QString key;
    const int gt = Buscaregistro(Left(pstrFormato, 4), Mid(pstrFormato, 2), pnumAvance, pnumLimite, key, from);
    if (gt == 0) return 0;
    pstrResultado = key;
    // A blank mode asks for the key alone and leaves pstrPropiedad and pstrTags untouched.
    if (Trim(pstrModo).isEmpty()) return gt;

    int lineend = gt;
    const QString fieldText = Leelinea(lineend, pnumLimite);
    const QStringList f = Split(fieldText, QStringLiteral("|"));
    if (pstrModo == QLatin1String("ALL")) {
        pstrResultado = key + QLatin1Char('|') + fieldText;
    } else if (pstrModo == QLatin1String("TRN")) {
        if (f.size() < 7) {
            logFault("Func:Sigtereferencia", 9);
            return 0;
        }
        pstrPropiedad = f.at(0) + QLatin1Char(';') + f.at(4);
        pstrTags = f.at(6);
    } else if (pstrModo == QLatin1String("MNB")) {
        if (f.size() < 5) {
            logFault("Func:Sigtereferencia", 9);
            return 0;
        }
        pstrPropiedad = f.at(1);
        pstrTags = f.at(4);
    } else {
        const qint64 n = modeNumber(pstrModo);
        // Unlike in Regpropval, a number past the end does not wrap round; it is logged and ends
        // the walk.
        if (n < 0 || n >= f.size()) {
            logFault("Func:Sigtereferencia", 9);
            return 0;
        }
        pstrPropiedad = f.at(static_cast<int>(n));
    }
    return lineend;
}

QString Classcore::Detrefreg(const QString& pstrMuestra) {
    int pos = 0;
    int lineend = 0;
    return Claveregistro(pstrMuestra, pos, lineend);
}

// Takes the first line that starts with the marker and then the first later line of the given
// kind. Only that one candidate is tested; if it does not fit, the result is empty and no further
// line is tried.
QString Classcore::Siguienteregistro(const QString& marker, const QString& kind, int offset, int length) {
    const int m = InStr(m_corefile, kCrLfLt + marker);
    if (m == 0) return QString();
    const int n = InStr(m_corefile, kCrLfLt + kind, m + 1);
    if (n == 0) return QString();
    const int gt = InStr(m_corefile, QStringLiteral(">"), n + 3);
    if (gt == 0) return QString();
    // n is the CR before the line, so LF and "<" follow and the key starts at n + 3: with n 100
    // and ">" at 110, it is the seven characters from 103.
    const QString key = Mid(m_corefile, n + 3, gt - n - 3);
    // offset counts from 0. With marker ";TSK001", offset 4 and length 3, the key ":ABC001" fits,
    // because its characters 5 to 7 equal the marker's last three.
    if (Len(key) < 2 || Mid(key, offset + 1, length) != Right(marker, length)) return QString();
    return key;
}
