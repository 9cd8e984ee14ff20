// Text primitives of the application object: find, read, number and splice the lines of the application text.
#include "store/classcore.h"

#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "ports/indicatorport.h"
#include "store/coretext.h"
#include "store/modulegral.h"

using namespace txt;
using namespace coretext;

Classcore& Classcore::nullImpl() {
    static Classcore instance;
    return instance;
}

// Finds the text after pos and answers with the key of the line that holds it. pos goes back to
// the LF before that line, so a caller that searches on must first move past the hit, for example
// to lineend; otherwise it finds the same one again. pos 0 means nothing was found, and lineend is
// then not set.
QString Classcore::Claveregistro(const QString& find, int& pos, int& lineend) {
    const QString& t = m_corefile;
    const int hit = InStr(t, find, pos + 1);
    if (hit == 0) {
        pos = 0;
        return QString();
    }
    // The start of the line that holds the hit: the last LF "<" ending at or before it.
    const int line = InStrRev(t, kLfLt, hit);
    if (line == 0) {
        pos = 0;
        return QString();
    }
    pos = line;
    const QString marker = Mid(t, line + 2, 1);
    const int gt = InStr(t, QStringLiteral(">"), line + 3);
    // Only lines whose key begins with ":" or ";" are records; block captions such as "<INP>" and
    // closing lines are turned away here.
    if ((marker != QLatin1String(":") && marker != QLatin1String(";")) || gt == 0) {
        pos = 0;
        return QString();
    }
    lineend = InStr(t, kCrLf, gt + 1);
    return Mid(t, line + 2, gt - line - 2);
}

// start is the first character after the ">" and lineend the CR that ends the line. A record
// without text also gives an empty result, so only start 0 tells that the key is missing.
QString Classcore::Leeregistro(const QString& key, int& start, int& lineend, int from) {
    const QString& t = m_corefile;
    const QString marker = kLfLt + key + QLatin1Char('>');
    const int p = InStr(t, marker, from + 1);
    if (p == 0) {
        start = 0;
        return QString();
    }
    start = p + Len(marker);
    lineend = InStr(t, kCrLf, start);
    if (lineend == 0) {
        start = 0;
        return QString();
    }
    return Mid(t, start, lineend - start);
}

// Replaces the characters from from up to, but not including, to, counted from 1: 5 and 8 replace
// characters 5, 6 and 7. Equal positions insert, and positions past the end append. A refused
// range changes nothing and sets no mark.
void Classcore::Empalmetexto(const QString& text, int from, int to) {
    if (to < from || from <= 0) return;
    const int end = Len(m_corefile) + 1;
    from = qMin(from, end);
    to = qMin(to, end);
    m_corefile.replace(from - 1, to - from, text);
    indicators().Marcamodificado(QStringLiteral("SAVE"), 0);
    indicators().Marcacompilar(QStringLiteral("SAVE"));
}

// Returns the block's body from the CR LF that ends the opening line up to the one before the
// closing line. blockkey carries its marker character, which the closing line lacks. An empty body
// also gives an empty text; start 0 is the sign of a missing block.
QString Classcore::Leebloque(const QString& blockkey, int& start, int& end, int from) {
    const QString opening = kLfLt + Trim(blockkey);
    start = InStr(m_corefile, opening, from + 1);
    if (start == 0 && Left(blockkey, 4) == QLatin1String(";COD") && Mid(blockkey, 5, 3) == QLatin1String("TSK")) {
        // A task's code block (";COD" and the task's key) is made when it is missing, just before the task's
        // closing line; no other block is ever made here.
        const int closing = InStr(m_corefile, kCrLfClose + Mid(blockkey, 5, 6), from + 1);
        if (closing > 0) {
            QString name;
            QString complement;
            const QString block = Plantillaregistro(blockkey, name, complement) + kCrLf;
            // closing counts the CR from 1, while insert counts from 0, so closing + 1 is the "<"
            // of the closing line. The CR LF at the end of block keeps that closing line at the
            // start of a line.
            m_corefile.insert(closing + 1, block);
            start = InStr(m_corefile, opening, from + 1);
        }
    }
    if (start <= 0) return QString();
    end = InStr(m_corefile, kCrLfClose + Mid(blockkey, 2), start + 1);
    if (end <= start) {
        start = 0;
        return QString();
    }
    start = InStr(m_corefile, kCrLf, start + 1);
    return Mid(m_corefile, start, end - start);
}

// pos stands just before the line on entry and on its CR afterwards; to read the next line the
// caller must step over the LF. On failure pos stays, which tells a missing line from an empty
// one.
QString Classcore::Leelinea(int& pos, int limit) {
    const int cr = InStr(m_corefile, kCrLf, pos + 1);
    if (cr == 0 || cr > limit) return QString();
    const QString line = Mid(m_corefile, pos + 1, cr - pos - 1);
    pos = cr;
    return line;
}

QString Classcore::Leelineapos(int pos) {
    const int cr = InStr(m_corefile, kCrLf, pos + 1);
    if (cr == 0 || cr == pos + 1) return QString();
    return Mid(m_corefile, pos + 1, cr - pos - 1);
}

// Sets start to the LF before the opening line and returns the CR before the closing line. A start
// other than 0 means the block is already known, and end comes back unchecked unless refresh is
// -1.
int Classcore::Buscabloque(const QString& name, int& start, int end, int from, int refresh) {
    if (start != 0 && refresh != -1) return end;
    start = InStr(m_corefile, kLfLt + name + QLatin1Char('>'), from + 1);
    if (start == 0) return 0;
    const int closing = InStr(m_corefile, kCrLfClose + name + QLatin1Char('>'), start + 1);
    if (closing == 0) start = 0;
    return closing;
}

namespace {

// The key of the line whose "<" stands at lt: the text up to the first ">" after it (0 when none).
int keyAfter(const QString& t, int lt, QString& key) {
    const int gt = InStr(t, QStringLiteral(">"), lt + 1);
    if (gt == 0) return 0;
    key = Mid(t, lt + 1, gt - lt - 1);
    return gt;
}

}  // namespace

// Steps through the records of a block: pos 0 locates the block, and later calls go on from the
// last hit. Returns the position of the key's ">". Stop at 0, because pos may then be 0 and
// another call would start over.
int Classcore::Buscaregistro(const QString& prefix, const QString& block, int& pos, int& end, QString& key, int from) {
    end = Buscabloque(block, pos, end, from, 0);
    key.clear();
    if (pos <= 0) return 0;
    pos = InStr(m_corefile, kLfLt + prefix, pos + 1);
    if (pos == 0 || pos >= end) return 0;
    return keyAfter(m_corefile, pos + 1, key);
}

// The backward twin of Buscaregistro. The nearest stopprefix line before pos is the lower limit;
// with an empty stopprefix the caller's stop is used. pos is moved even when the search fails at
// that limit.
int Classcore::Buscaregistroprevio(const QString& prefix, const QString& stopprefix, int& pos, int& stop,
                                   QString& key) {
    if (!stopprefix.isEmpty() && pos > 1) stop = InStrRev(m_corefile, kLfLt + stopprefix, pos - 1);
    key.clear();
    if (stop >= pos || stop <= 0) return 0;
    pos = InStrRev(m_corefile, kLfLt + prefix, pos - 1);
    if (pos <= stop) return 0;
    return keyAfter(m_corefile, pos + 1, key);
}

// pos is the CR before the line, not the LF as in Buscaregistro, so the key starts three
// characters on. Without a matching record pos and key are those of the closing line, and the key
// begins with "/".
int Classcore::Ultimoregistro(const QString& prefix, const QString& block, int& pos, int& end, QString& key, int from) {
    pos = 0;
    end = Buscabloque(block, pos, end, from, 0);
    if (end <= 0) return 0;
    const int opening = pos;
    const int last = InStrRev(m_corefile, kCrLfLt + prefix, end);
    pos = last > opening ? last : end;
    const int gt = InStr(m_corefile, QStringLiteral(">"), pos + 3);
    if (gt == 0) return 0;
    key = Mid(m_corefile, pos + 3, gt - pos - 3);
    return gt;
}

QString Classcore::Extraebloque(const QString& text, const QString& open, const QString& close, int& pos,
                                int withmarker, int needclose) {
    if (open.isEmpty()) return QString();
    int p = InStr(text, open, pos + 1);
    if (p == 0) {
        pos = 0;
        return QString();
    }
    if (withmarker == 0) {
        p = InStr(text, kCrLf, p + 1);
        if (p == 0) {
            pos = 0;
            return QString();
        }
    }
    const int q = InStr(text, close, p + 1);
    QString part;
    if (q > 0) {
        part = Mid(text, p, q - p);
    } else if (needclose != 0) {
        pos = p;
        return QString();
    } else {
        part = Mid(text, p);
    }
    pos = p;
    return part;
}

QString Classcore::bodyOf(const QString& text, const QString& open, const QString& close) {
    int pos = 0;
    const QString body = Extraebloque(text, open, close, pos, 0, 0);
    // Extraebloque looks for the closing one character after the body's start, so it misses the
    // closing of an empty body and runs on into later text. This check answers such a body with an
    // empty text.
    return pos > 0 && QStringView(text).mid(pos - 1).startsWith(close) ? QString() : body;
}

// Returns -1 and the text with its leading CR LF, or 0 with out untouched. A tag with ":" is one
// line; other tags take in their closing line.
int Classcore::Extraemarcado(const QString& text, const QString& tag, QString& out) {
    const int p = InStr(text, kCrLfLt + tag + QLatin1Char('>'));
    if (p == 0) return 0;
    if (tag.startsWith(QLatin1Char(':'))) {
        const int lineend = InStr(text, kCrLf, p + 2);
        if (lineend == 0) return 0;
        out = Mid(text, p, lineend - p);
        return -1;
    }
    const QString closing = kCrLfClose + tag + QLatin1Char('>');
    const int c = InStr(text, closing, p + 1);
    if (c == 0) return 0;
    out = Mid(text, p, c + Len(closing) - p);
    return -1;
}

// Lays out the records of each kind one after another from offset 0. The kinds must be listed in
// the order their blocks stand in the text, because the search only moves forward and a kind not
// found ends the whole recount.
void Classcore::Recalculaposiciones(const QString& kinds) {
    const auto overflow = [] { Modulegral::Reportefallas(QStringLiteral("Classcore: Sub:Recalculaposiciones - 6")); };
    int s = 0;
    const QStringList list = Split(kinds, QStringLiteral(":"));
    for (const QString& kind : list) {
        const QString caption = kCrLfLt + kind + QLatin1Char('>');
        const int c = InStr(m_corefile, caption, s + 1);
        if (c == 0) return;
        s = c + Len(caption);
        const int e = InStr(m_corefile, kCrLf, s);
        if (e == 0) return;
        const QString closing = kCrLfClose + kind + QLatin1Char('>');
        const QString recordStart = kLfLt + QLatin1Char(':') + kind;
        int total = 0;
        int count = 0;
        int cur = c;
        for (; count < 1000; ++count) {
            const int lf = InStr(m_corefile, recordStart, cur + 1);
            if (lf == 0) break;
            const int p = lf + 2;  // the key's ":"
            // Looked up again for each record, because rewriting a line shifts the closing line.
            const int close = InStr(m_corefile, closing, p + 1);
            if (close == 0 || p > close) break;
            int lineEnd = p + Len(kind) + 4;  // the ">" after ":", the kind and three digits
            const int gt = lineEnd;
            QStringList fields = Split(Leelinea(lineEnd, close), QStringLiteral("|"));
            if (fields.size() < 2) break;
            if (fields.size() < 3) fields << QString();  // a record of two fields gets its position field
            if (fields.size() >= 10 && fields.at(9).startsWith(QLatin1String("p="))) {
                fields[8].clear();
                fields[9].clear();
            }
            const QString& name = fields.at(0);
            const int bracket = InStr(name, QStringLiteral("["));
            // "tabla_1[4]" has length 4; a name without a bracket or leading digits, such as
            // ENTRA_1, reads as 0 and is raised to 1.
            qint64 length = RoundEven(Val(bracket > 0 ? Mid(name, bracket + 1) : name));
            if (length < 1) length = 1;
            // Lengths, offsets and the total are 16-bit: the recount stops where the kind no longer fits.
            if (length > 32767) return overflow();
            fields[1] = QString::number(length);
            // The offset is the sum of the lengths before: lengths 1, 4 and 1 give p=0, p=1 and
            // p=5, with a total of 6.
            fields[2] = QStringLiteral("p=") + QString::number(total);
            Empalmetexto(fields.join(QLatin1Char('|')), gt + 1, lineEnd);
            total += static_cast<int>(length);
            if (total > 32767) return overflow();
            cur = p;
        }
        // s and e still hold, since the loop changes only lines below the caption. The added bars
        // make sure that fields 1 and 3 exist.
        QStringList group = Split(Mid(m_corefile, s, e - s) + QStringLiteral("||||||"), QStringLiteral("|")).mid(0, 5);
        group[1] = QString::number(total);
        group[3] = QString::number(count);
        m_corefile.replace(s - 1, e - s, group.join(QLatin1Char('|')));
    }
}

// Returns the lowest free key from first on, filling gaps: with :INP000 and :INP002 present,
// ":INP000" and first 0 give :INP001. Nothing is reserved, so the record must be inserted before
// the next call.
QString Classcore::Clavelibre(const QString& pattern, const QString& block, int blockstart, int blockend, int first) {
    if (blockstart == 0 && blockend > 0) blockstart = InStr(m_corefile, kLfLt + block + QLatin1Char('>'));
    if (blockend == 0) blockend = Buscabloque(block, blockstart, 0, blockstart, 0);
    if (blockstart <= 0 || blockend <= blockstart) return QString();
    const QString region = Mid(m_corefile, blockstart, blockend - blockstart);
    for (int n = qMax(first, 0); n <= 999; ++n) {
        const QString candidate = Left(pattern, 4) + ZeroFill(n, 3) + Mid(pattern, 8);
        if (!region.contains(QLatin1Char('<') + candidate + QLatin1Char('>'))) return candidate;
    }
    // Every number from first on is taken: no key is handed out.
    if (first <= 999)
        dialogs().Presentamensajes(QStringLiteral("TIME=3000"),
                                   QStringLiteral("No Quedan Claves Libres en el Bloque ") + block);
    return QString();
}

// Drops the marker and the number: ":TIN005TSK001" gives TINTSK001.
QString Classcore::Bloquedeclave(const QString& key) { return Mid(key, 2, 3) + Mid(key, 8); }
