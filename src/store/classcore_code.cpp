// Free texts kept as block bodies: the code of textual functions and routines, the display messages and the
// documentation of the application, its tasks and states.
#include "store/classcore.h"

#include "platform/basictext.h"
#include "store/coretext.h"
#include "store/modulegral.h"

using namespace txt;
using namespace coretext;

// Reads and splices text inside the one string that holds the whole application, m_corefile. The
// thin getters and setters pass a mode word, LECTURA or ESCRITURA, to a shared worker, which
// locates the block and then cuts its text out or replaces it. Positions are 1-based with 0 for
// not found, and they go stale once the string changes, so each call locates its block afresh.
// Setters drop the worker's result, so a write to an absent block passes silently.
QString Classcore::Rutcode(const QString& vData, int vDatshf) {
    return Admincodigo(QStringLiteral("LECTURA"), vData, QString(), QString(), vDatshf);
}

void Classcore::setRutcode(const QString& vData, int vDatshf, const QString& vDatval) {
    Admincodigo(QStringLiteral("ESCRITURA"), vData, QString(), vDatval, vDatshf);
}

// ACTUAL renames a variable inside a code block: oldName is the present name and text the new one.
// It adds COD to the reference itself, whereas the other modes expect the reference to carry the
// full block key without the semicolon.
QString Classcore::Admincodigo(const QString& mode, const QString& reference, const QString& oldName,
                               const QString& text, int position) {
    const QString open = QStringLiteral("{") + kCrLf;
    if (mode == QLatin1String("LECTURA") && reference == QLatin1String("ALL_COD")) {
        QString all;
        int pos = 0;
        int end = 0;
        QString key;
        for (int n = 0; n < 1000; ++n) {
            if (Buscaregistro(QStringLiteral(";COD"), QStringLiteral("COD"), pos, end, key, 0) == 0) break;
            int start = 0;
            int stop = 0;
            // The search resumes just before the record found, while pos carries the scan forward
            // from one round to the next.
            const QString body = Leebloque(key, start, stop, pos - 1);
            if (!Trim(body).isEmpty()) all += body + kCrLf;
        }
        return all;
    }
    if (mode == QLatin1String("LECTURA") || mode == QLatin1String("ESCRITURA")) {
        int start = 0;
        int end = 0;
        const QString body = Leebloque(QLatin1Char(';') + Modulegral::Itemlista(0, QStringLiteral("."), reference),
                                       start, end, position);
        if (start <= 0) return QString();
        const int p = InStr(body, open);
        if (p == 0) return QString();
        if (mode == QLatin1String("ESCRITURA")) {
            // Keeps the header through the brace and its line break, three characters from p, and
            // rebuilds the rest, so the closing brace must not be part of text.
            Empalmetexto(Left(body, p + 2) + text + kCrLf + QLatin1Char('}'), start, end);
            return QString();
        }
        // Searching from the end lets the code hold closing braces at line starts. With p = 2 and
        // the text "ab", the text starts at 5, q is 7 and the length is 2. An empty body puts q at
        // p + 1, hence the test below.
        const int q = InStrRev(body, kCrLf + QLatin1Char('}'));
        if (q < p + 3) return QString();
        return Mid(body, p + 3, q - p - 3);
    }
    if (mode == QLatin1String("ACTUAL")) {
        int start = 0;
        int end = 0;
        QString body = Leebloque(QStringLiteral(";COD") + reference, start, end, position);
        if (start <= 0) return QString();
        // "$" and the old name, where the name ends (renaming X leaves $X1 alone).
        const QString find = QLatin1Char('$') + oldName;
        qsizetype from = 0;
        for (;;) {
            const qsizetype hit = body.indexOf(find, from);
            if (hit < 0) break;
            const qsizetype after = hit + find.size();
            if (after < body.size() && (body.at(after).isLetterOrNumber() || body.at(after) == QLatin1Char('_'))) {
                from = hit + 1;
                continue;
            }
            body.replace(hit + 1, oldName.size(), text);
            // Resuming past the inserted name keeps it from being scanned again, so a new name
            // that contains the old one cannot loop.
            from = hit + 1 + text.size();
        }
        Empalmetexto(body, start, end);
    }
    return QString();
}

// ---- Display messages -------------------------------------------------------------------------------------------

QString Classcore::Lcdstr(const QString& vData) {
    if (!vData.isEmpty()) return Leeregistrobloque(vData, QStringLiteral("MSG"), QStringLiteral("0"));
    return Listavariables(QStringLiteral(":MSG"), QString());
}

void Classcore::setLcdstr(const QString& vData, const QString& vDatval) { Guardamensaje(vData, vDatval); }

// An empty reference adds a message, an empty text deletes the referenced one, and otherwise its
// text is changed along with its uses.
void Classcore::Guardamensaje(const QString& reference, const QString& text) {
    int pos = 0;
    int end = 0;
    QString key;
    if (reference.isEmpty()) {
        if (Ultimoregistro(QStringLiteral(":MSG"), QStringLiteral("MSG"), pos, end, key, 0) == 0) return;
        QString newKey = QStringLiteral(":MSG000");
        if (key.startsWith(QLatin1String(":MSG"))) {
            // The number follows the last record's: :MSG012 gives 13. If the key found is not a
            // message, numbering starts at 000.
            const qint64 next = qint64(ValInt(Mid(key, 5, 3))) + 1;
            newKey = QStringLiteral(":MSG") + Modulegral::Rellenatres(QString::number(next));
            // After the last number the first free one is taken; a full block takes no new message.
            if (next > 999) newKey = Clavelibre(QStringLiteral(":MSG000"), QStringLiteral("MSG"), 0, 0, 0);
            if (newKey.isEmpty()) return;
        }
        QString name = text;
        QString complement;
        Empalmetexto(kCrLf + Plantillaregistro(newKey, name, complement), end, end);
        return;
    }
    int at = Buscaregistro(reference, QStringLiteral("MSG"), pos, end, key, 0);
    if (at == 0) return;
    // The old text must be read before the record changes, because uses elsewhere repeat it and
    // are found by it.
    const QString old = Split(Leelinea(at, end), QStringLiteral("|")).value(0);
    const QString id = Mid(key, 2);
    const QString use = QStringLiteral("|VAR.") + id + QStringLiteral(".$");
    if (text.isEmpty()) {
        Borraregistro(pos, key);
        // Uses look like |VAR.MSG012.$Hello; and the closing semicolon makes the whole text match,
        // so a longer text starting with Hello is untouched. Deletion leaves a blank placeholder
        // in their place.
        m_corefile.replace(use + old + QLatin1Char(';'),
                           QStringLiteral("|VAR.MSGxxx.$") + Space(32) + QLatin1Char(';'));
    } else if (text != old) {
        Escriberegistro(text, reference, QString(), 0, 0);
        m_corefile.replace(use + old + QLatin1Char(';'), use + text + QLatin1Char(';'));
    }
}

// ---- Documentation texts -------------------------------------------------------------------------------------

QString Classcore::Documento(const QString& vData) {
    return Admindocumento(QStringLiteral("LECTURA"), vData, QString());
}

void Classcore::setDocumento(const QString& vData, const QString& vDatval) {
    Admindocumento(QStringLiteral("ESCRITURA"), vData, vDatval);
}

QString Classcore::Admindocumento(const QString& mode, const QString& ownerId, QString text) {
    const bool read = mode == QLatin1String("LECTURA");
    if (!read && mode != QLatin1String("ESCRITURA")) return QString();
    const QString missing = QStringLiteral("ERROR:NO_DOC");
    const int p = InStr(m_corefile, kLfLt + QStringLiteral("DOC000") + ownerId + QLatin1Char('>'));
    if (p <= 0) return missing;
    const int e = InStr(m_corefile, kCrLf, p + 1);
    const int s = e + 2;
    // Searching from e, not s, finds an empty document, whose opening line break also precedes the
    // closing tag; c then equals e and the length is 0.
    const int c = e > 0 ? InStr(m_corefile, kCrLfClose + QStringLiteral("DOC000") + ownerId + QLatin1Char('>'), e) : 0;
    if (p >= s || c + 2 < s) return missing;
    if (read) return Mid(m_corefile, s, c + 2 - s);
    if (!text.endsWith(kCrLf)) text += kCrLf;
    // A lone line break counts as empty, so clearing a document leaves no blank line.
    if (text == kCrLf) text.clear();
    m_corefile.replace(s - 1, c + 2 - s, text);
    return QString();
}
