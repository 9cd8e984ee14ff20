// Name and reference queries: free names, replacements inside one element, occurrences and the record that
// carries a name. Plain case-sensitive substring searches; none of them marks the application modified.
#include "store/classcore.h"

#include "platform/basictext.h"
#include "store/coretext.h"

using namespace txt;
using namespace coretext;

namespace {

// The marker that closes an element designated by its title (see ReplaceText).
QString closingMarker(const QString& title) {
    // A ";" title closes under its name without the mark, so ";AB" ends at the closing line of
    // "AB". A ":" title is a single record line and ends at its line break. Other titles close
    // under their full name.
    if (title.startsWith(QLatin1Char(';'))) return kCrLfClose + Mid(title, 2) + QLatin1Char('>');
    if (title.startsWith(QLatin1Char(':'))) return kCrLf;
    return kCrLfClose + title + QLatin1Char('>');
}

}  // namespace

// Tries the wanted name, then the pattern, then the pattern with _1 to _999. A name counts as
// taken wherever it occurs, even inside a longer one: "AB" is refused while "ABC" is in the text.
// The result is empty when all are taken, so callers must check it.
QString Classcore::RevisaVarnom(const QString& pstrNombre, const QString& pstrPatron) {
    const QString candidate = Trim(pstrNombre).isEmpty() ? pstrPatron : pstrNombre;
    if (!m_corefile.contains(candidate)) return candidate;
    if (!m_corefile.contains(pstrPatron)) return pstrPatron;
    for (int i = 1; i <= 999; ++i) {
        const QString name = pstrPatron + QLatin1Char('_') + QString::number(i);
        if (!m_corefile.contains(name)) return name;
    }
    return QString();
}

void Classcore::ReplaceText(const QString& pstrTitulo, const QString& pstrMuestra, const QString& pstrNuevo) {
    if (pstrTitulo.isEmpty()) return;
    const int open = InStr(m_corefile, kCrLfLt + pstrTitulo + QLatin1Char('>'));
    if (open == 0) return;
    // The search starts one past the CR of the opening line. For a ":" title the marker is a bare
    // line break, and starting at open would find the break before the record instead of the one
    // that ends it.
    const int close = InStr(m_corefile, closingMarker(pstrTitulo), open + 1);
    if (close == 0) return;
    // From the LF of the opening line through the CR before the closing marker.
    const QString stretch = Mid(m_corefile, open + 1, close - open);
    // The 0-based open is the 1-based open + 1, so this covers the stretch just read: open 10 and
    // close 50 exchange positions 11 to 50. The opening line belongs to it, so a sample found in
    // the title is replaced there too.
    m_corefile.replace(open, close - open, Replace(stretch, pstrMuestra, pstrNuevo));
}

// Without a block, the index is moved to the next occurrence and repeated calls step through the
// text; start with 0. With a block, the answer is only whether the element occurs in it, and the
// index is left alone. Found is -1, not found 0.
int Classcore::Buscaelemento(const QString& pstrElemento, int& pnumIndice, const QString& pstrBloque) {
    if (pstrBloque.isEmpty()) {
        pnumIndice = InStr(m_corefile, pstrElemento, pnumIndice + 1);
        return pnumIndice > 0 ? -1 : 0;
    }
    int pos = 0;
    const QString element =
        Extraebloque(m_corefile, kCrLfLt + pstrBloque + QLatin1Char('>'), closingMarker(pstrBloque), pos, -1, 0);
    if (element.isEmpty()) return 0;
    return InStr(element, pstrElemento) > 0 ? -1 : 0;
}

// Finds the name by its surrounding characters, then goes back to the nearest "<" to read the key.
// ">NAME|" found in "<;TSK001>NAME|" returns ";TSK001". Without a limit the search resumes after
// pnumStart, so repeated calls give further records.
QString Classcore::GetRefName(const QString& pstrName, int& pnumPosicion, int& pnumStart, int pbolOnlyName,
                              const QString& pstrModo, const QString& pstrLimite) {
    QString find;
    if (pstrModo == QLatin1String("XPR") || pstrName.startsWith(QLatin1String("FIND=>")))
        find = QLatin1Char('|') + pstrName + QLatin1Char('|');
    else if (pstrModo == QLatin1String("FINAL")) find = pstrName + QLatin1Char('|');
    else if (pstrModo == QLatin1String("INIVAR")) find = QLatin1Char('>') + pstrName;
    else if (pstrModo == QLatin1String("TABVAR") && pstrLimite.isEmpty())
        find = QLatin1Char('>') + pstrName + QLatin1Char('[');
    else find = QLatin1Char('>') + pstrName + QLatin1Char('|');

    QString region;
    const QString* text = &m_corefile;
    if (pstrLimite.isEmpty()) {
        pnumStart = InStr(m_corefile, find, pnumStart + 1);
        if (pnumStart == 0) return QString();
    } else {
        const int open = InStr(m_corefile, kLfLt + pstrLimite, pnumStart + 1);
        if (open == 0) return QString();
        const QString closeName = pstrLimite.startsWith(QLatin1Char(';')) ? Mid(pstrLimite, 2) : pstrLimite;
        const int close = InStr(m_corefile, QStringLiteral("\n</") + closeName, open + 1);
        if (close == 0) return QString();
        // From the CR LF before the opening line up to the CR LF before the closing line.
        region = Mid(m_corefile, open - 1, close - open);
        text = &region;
        // From here on both positions count from the start of the region, not of the whole text.
        pnumStart = InStr(region, find);
        if (pnumStart == 0) return QString();
    }
    const int lt = InStrRev(*text, QStringLiteral("<"), pnumStart);
    pnumPosicion = lt;
    if (lt <= 1) return QString();
    QString result = Mid(*text, lt + 1, pnumStart - lt - 1);
    // A match in a later field leaves more than the key in the result: "|FIND=>ROM|" in
    // "<:ABC001>x|FIND=>ROM|" gives ":ABC001>x", cut here to ":ABC001".
    if (pbolOnlyName == -1) result = Left(result, 7);
    // Moves from the "<" back over LF to the CR before the record's line: 40 becomes 38.
    pnumPosicion -= 2;
    return result;
}

QString Classcore::Listabloques(const QString& pstrFormato, const QString& pstrModo, const QString& pstrFiltro,
                                const QString& pstrPrefijo, const QString& pstrSufijo) {
    const QString block = QStringLiteral("EST") + Right(pstrFormato, 6);
    QString list;
    int pos = 0;
    int end = 0;
    for (int i = 0; i <= 999; ++i) {
        const QString key =
            Replace(pstrFormato, QStringLiteral("##"), Right(QStringLiteral("00") + QString::number(i), 2));
        QString found;
        int at = Buscaregistro(key, block, pos, end, found, 0);
        // The first missing number ends the list, so the records must be numbered without gaps
        // from 00.
        if (at == 0) break;
        // The sixteen added bars make sure that fields 0 and 5 exist, however short the record is.
        const QStringList f = Split(Leelinea(at, end) + QString(16, QLatin1Char('|')), QStringLiteral("|"));
        if (pstrModo == QLatin1String("t5")) {
            if (pstrFiltro.isEmpty() || pstrFiltro.contains(QLatin1Char(':') + f.at(5) + QLatin1Char(':')))
                list += QLatin1Char('|') + pstrPrefijo + f.at(0) + pstrSufijo;
        } else {
            list += QLatin1Char('|') + Mid(found, 2, 6) + QLatin1Char('.') + f.at(0);
        }
    }
    return Mid(list, 2);
}
