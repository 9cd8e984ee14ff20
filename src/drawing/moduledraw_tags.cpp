// Tag-path queries on tagged drawing texts.
#include "drawing/moduledraw_tags.h"

#include <QStringList>

#include "drawing/moduledraw_store.h"
#include "platform/basictext.h"

using namespace txt;

namespace Moduledraw {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The digits at the start of a text as a number (0 when it begins otherwise).
int leadingNumber(const QString& s) {
    qint64 n = 0;
    for (QChar c : s) {
        if (!c.isDigit()) break;
        // The cap keeps a long run of digits from overflowing: n * 10 + 9 fits 64 bits and the
        // result fits an int.
        n = qMin<qint64>(n * 10 + c.digitValue(), 1 << 30);
    }
    return static_cast<int>(n);
}

// The selector of a path part ("#I#", "#S#", "#U#", "#A#"), or "" for a whole name.
QString selectorOf(const QString& part) {
    if (Len(part) != 6) return QString();
    const QString sel = Mid(part, 4, 3);
    if (sel == QLatin1String("#I#") || sel == QLatin1String("#S#") || sel == QLatin1String("#U#") ||
        sel == QLatin1String("#A#"))
        return sel;
    return QString();
}

// Position (from 1) of needle in the text at or after start; 0 when not found.
int find(QStringView text, const QString& needle, int start) {
    if (start < 1) start = 1;
    if (start > text.size()) return 0;
    const qsizetype p = text.indexOf(needle, start - 1);
    return p < 0 ? 0 : static_cast<int>(p) + 1;
}

// Position (from 1) of the last needle lying wholly within the first `end` characters; 0 when not found.
int findLast(QStringView text, const QString& needle, int end) {
    // The last 0-based start at which needle still ends within the limit: end 10 and a needle of 4
    // give 6.
    const qsizetype from = qMin<qsizetype>(end, text.size()) - needle.size();
    if (from < 0) return 0;
    const qsizetype p = text.lastIndexOf(needle, from);
    return p < 0 ? 0 : static_cast<int>(p) + 1;
}

}  // namespace

// Each part narrows the search: cut ends at the closing tag of the part before it, and last marks
// that part's opening tag. After a failure scopeEnd holds a value of the unfinished search and
// searchPos may have moved to a parent, so callers test the returned position before using either.
int Buscaetiqueta(const QString& path, const QString& text, int& scopeEnd, int& searchPos) {
    const QStringList parts = path.split(QLatin1Char('.'));
    scopeEnd = Len(text);
    int last = 0;
    for (const QString& part : parts) {
        const QStringView cut = QStringView(text).left(scopeEnd);
        const QString sel = selectorOf(part);
        const QString kindTag = QLatin1Char('<') + Left(part, 3);
        int match = 0;
        if (sel == QLatin1String("#I#")) match = find(cut, kindTag, last + 1);
        else if (sel == QLatin1String("#S#")) match = find(cut, kindTag, searchPos + 1);
        else if (sel == QLatin1String("#U#")) match = findLast(cut, kindTag, Len(text));
        else if (sel == QLatin1String("#A#")) match = searchPos > 0 ? findLast(cut, kindTag, searchPos) : 0;
        else match = find(cut, QLatin1Char('<') + part + QLatin1Char('>'), last + 1);
        if (match == 0 || match >= scopeEnd) return 0;
        // A closing tag carries the kind alone, "</DRW>" for "<DRW003>". The first one after the
        // opening tag ends the element, so elements of one kind must not be nested in each other.
        scopeEnd = find(cut, QStringLiteral("</") + Left(part, 3) + QLatin1Char('>'), match + 1);
        if (scopeEnd <= match) return 0;
        searchPos = match;
        last = match;
    }
    return last;
}

// With fieldNumber "1", "*|<ETT001>|*TXT002|5" loses its first two characters and the marker, and
// gives "TXT002". An empty fieldNumber gives the whole line.
QString Campoetiqueta(const QString& record, const QString& fieldNumber) {
    QString line = Mid(record, 3);
    const int cr = InStr(line, kCrLf);
    if (cr > 0) line = Left(line, cr - 1);
    if (Left(record, 1) == QLatin1String("*")) line.replace(QStringLiteral("|*"), QStringLiteral("|"));
    if (line.isEmpty() || fieldNumber.isEmpty()) return line;
    return Item(line, leadingNumber(fieldNumber), QStringLiteral("|"));
}

QString Leeetiqueta(const QString& query, const QString& text, int& searchPos) {
    const int open = InStrRev(query, QStringLiteral("("));
    if (open <= 2) return QString();
    const QString path = Mid(query, 3, open - 3);
    const QString suffix = Mid(query, open);
    int scopeEnd = 0;
    const int pos = Buscaetiqueta(path, text, scopeEnd, searchPos);
    if (pos == 0) return QString();
    const QString element = Mid(text, pos, scopeEnd - pos);
    if (suffix == QLatin1String("(CNT)")) {
        // Content starts after the CR LF that ends the property line and keeps its own last CR LF.
        // For an element on a single line the CR LF found lies past its closing tag, so the answer
        // is "".
        const int cr = InStr(text, kCrLf, pos + 1);
        if (cr == 0 || cr + 2 >= scopeEnd) return QString();
        return Mid(text, cr + 2, scopeEnd - cr - 2);
    }
    if (suffix == QLatin1String("(PRP)")) return Campoetiqueta(Left(query, 2) + element, QString());
    if (suffix == QLatin1String("(ALL)")) return element;
    if (suffix.startsWith(QLatin1String("(["))) {
        const QString number = QString::number(leadingNumber(Mid(suffix, 3)));
        return Campoetiqueta(Left(query, 2) + element, number);
    }
    return QString();
}

QString Grabaetiqueta(const QString& query, const QString& value, QString& text, int& searchPos,
                      const QString& options) {
    writeTag(query, value, text, searchPos, options);
    return QString();
}

TagWrite writeTag(const QString& query, const QString& value, QString& text, int& searchPos, const QString& options) {
    const int open = InStrRev(query, QStringLiteral("("));
    if (open <= 1) return TagWrite::Nothing;
    TagWrite done = TagWrite::Nothing;
    const QString path = Left(query, open - 1);
    const QString suffix = Mid(query, open);
    if (suffix == QLatin1String("(SAV)")) {
        int scopeEnd = 0;
        const int pos = Buscaetiqueta(path, text, scopeEnd, searchPos);
        const bool drawing = path.startsWith(QLatin1String("DRW"));
        if (!drawing && pos > 0) {
            // The old closing tag stays in the text, so a replacing value must stop before it. An
            // inserted value has to bring its own.
            text.replace(pos - 1, scopeEnd - pos, value);
            done = TagWrite::Replaced;
        } else {
            const QString container = drawing ? QStringLiteral("PNT") : currentDrawing();
            int containerEnd = 0;
            const int at = Buscaetiqueta(container, text, containerEnd, searchPos);
            if (at > 1) {
                if (options.startsWith(QLatin1String(";I;"))) {
                    const int cr = InStr(text, kCrLf, at);
                    if (cr > 0) {
                        // cr counts from 1, so cr + 1 is the 0-based index just after the LF.
                        text.insert(cr + 1, value + kCrLf);
                        done = TagWrite::Inserted;
                    }
                } else {
                    text.insert(containerEnd - 1, value + kCrLf);
                    done = TagWrite::Inserted;
                }
            }
        }
    } else if (suffix == QLatin1String("(CLR)")) {
        int scopeEnd = 0;
        const int pos = Buscaetiqueta(path, text, scopeEnd, searchPos);
        if (pos > 1 && scopeEnd > 0) {
            // The 8 covers the closing tag, six characters as in "</ETT>", and the CR LF after it:
            // pos 11 and scopeEnd 31 remove 28 characters.
            text.remove(pos - 1, scopeEnd + 8 - pos);
            done = TagWrite::Removed;
        }
    }
    // The push follows the change because the ring compares the texts with its last recorded
    // state; a query that changed nothing adds no step.
    if (!options.contains(QLatin1String("NO_PUSH"))) Deshacerdibujo(QStringLiteral("PUSH"));
    return done;
}

QString Listaetiquetas(const QString& query, const QString& text, int& searchPos) {
    const int open = InStrRev(query, QStringLiteral("("));
    if (open <= 1) return QString();
    QString path = Left(query, open - 1);
    const QString suffix = Mid(query, open, 5);
    if (suffix == QLatin1String("(QUA)")) {
        for (int count = 0; count < 1000; ++count) {
            int scopeEnd = 0;
            if (Buscaetiqueta(path, text, scopeEnd, searchPos) == 0) return QString::number(count);
            // After the first hit "ETT#I#" becomes "ETT#S#", so the next search goes on from
            // searchPos. With three elements the fourth search fails at count 3, which is the
            // answer.
            if (Len(path) >= 5) path[4] = QLatin1Char('S');
        }
        return QString();
    }
    if (suffix == QLatin1String("(LST)")) {
        const QStringList wanted = Split(Mid(query, open + 6), QStringLiteral(";"));
        QStringList items;
        for (int pass = 0; pass < 1000; ++pass) {
            int scopeEnd = 0;
            const int pos = Buscaetiqueta(path, text, scopeEnd, searchPos);
            if (pos == 0 || pos >= scopeEnd) break;
            const QStringList fields = (Mid(text, pos, scopeEnd - pos) + QLatin1Char('|')).split(QLatin1Char('|'));
            QStringList item;
            for (const QString& w : wanted) {
                const int n = leadingNumber(Trim(w));
                if (n < fields.size()) item << fields.at(n);
            }
            items << item.join(QLatin1Char(';'));
        }
        // Fields are joined by ";" and elements by "|", as in "a;b|c;d" for two fields of two
        // elements.
        return items.join(QLatin1Char('|'));
    }
    return QString();
}

}  // namespace Moduledraw
