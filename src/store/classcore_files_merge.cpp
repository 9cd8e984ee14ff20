// Merging the library's property groups into the application: removing groups, merging a group block and
// merging one record field by field.
#include "store/classcore.h"

#include "platform/basictext.h"
#include "store/coretext.h"

using namespace txt;
using namespace coretext;

namespace {

// Whether the line is one of a block of the application's outline ("<" or "</", a name of three characters, ">"):
// the interface's groups, the interface itself, the tasks' block. The blocks nested in routines and tasks have
// longer names.
bool isOutlineBlockLine(QStringView line) {
    const qsizetype name = line.startsWith(u"</") ? 2 : line.startsWith(u'<') ? 1 : 0;
    return name > 0 && line.size() > name + 3 && line.at(name + 3) == u'>' && line.at(name) != u':' &&
           line.at(name) != u';';
}

// Where the body of the group block whose caption line ends at eol (its CR LF) ends: at its closing line, the "<"
// of "</" name ">" (closed), or, for a block cut short, whose closing line does not come before the line of another
// block of the outline, at the start of that line. 0 when neither comes.
int groupBodyEnd(const QString& text, int eol, const QString& name, bool& closed) {
    const QString closing = QStringLiteral("</") + name + QLatin1Char('>');
    const QStringView all(text);
    qsizetype at = eol + 1;  // 0-based start of the next line
    while (at < all.size()) {
        const qsizetype next = all.indexOf(kCrLf, at);
        const QStringView line = all.mid(at, (next < 0 ? all.size() : next) - at);
        if (line.startsWith(closing)) {
            closed = true;
            return static_cast<int>(at) + 1;
        }
        if (isOutlineBlockLine(line)) {
            closed = false;
            return static_cast<int>(at) + 1;
        }
        if (next < 0) break;
        at = next + 2;
    }
    return 0;
}

}  // namespace

QStringList Classcore::Quitagrupos(const QString& list) {
    QStringList cut;
    for (const QString& name : Split(list, QStringLiteral("|"))) {
        const int open = InStr(m_corefile, QLatin1Char('<') + name + QLatin1Char('>'));
        if (open == 0) continue;
        const int eol = InStr(m_corefile, kCrLf, open + 1);
        if (eol == 0) continue;
        bool closed = false;
        const int end = groupBodyEnd(m_corefile, eol, name, closed);
        if (end == 0) continue;
        if (closed) {
            const int next = InStr(m_corefile, QStringLiteral("<"), end + Len(name) + 3);
            if (next == 0) continue;
            m_corefile.remove(open - 1, next - open);
        } else {
            m_corefile.remove(open - 1, end - open);
            cut << name;
        }
    }
    return cut;
}

bool Classcore::Fusionagrupo(const QString& group, const QString& container, const QString& library,
                             const QString& caption) {
    const int containerOpen = InStr(m_corefile, kLfLt + container + QLatin1Char('>'));
    if (containerOpen == 0) return false;
    const int containerClose = InStr(m_corefile, kCrLfClose + container + QLatin1Char('>'), containerOpen + 1);
    if (containerClose == 0) return false;

    // The group block: its body runs from the CR LF that ends its caption line up to its closing line, or, cut
    // short, up to the line of the block that follows it.
    int bodyStart = 0;
    int bodyEnd = 0;
    bool closed = false;
    QString body;
    const int line = InStr(m_corefile, kLfLt + group, containerOpen + 1);
    const int eol = line > 0 ? InStr(m_corefile, kCrLf, line + 1) : 0;
    if (eol > 0) bodyEnd = groupBodyEnd(m_corefile, eol, group, closed);
    const bool exists = bodyEnd > 0;
    if (exists) {
        bodyStart = eol;
        body = Mid(m_corefile, bodyStart, bodyEnd - bodyStart);
    } else {
        body = kCrLf;
    }

    if (!library.isEmpty()) {
        int from = 1;
        for (int n = 0; n < 100; ++n) {
            const int p = InStr(library, kCrLf + QStringLiteral("<:"), from);
            if (p == 0) break;
            const int end = InStr(library, kCrLf, p + 2);
            const QString record = end > 0 ? Mid(library, p, end - p) : Mid(library, p);
            Fusionaregistro(record, body);
            from = p + 2;
        }
    }

    const QString closing = QStringLiteral("</") + group + QLatin1Char('>');
    if (exists) {
        // A block cut short gets its closing line back.
        m_corefile.replace(bodyStart - 1, bodyEnd - bodyStart, closed ? body : body + closing + kCrLf);
    } else {
        // A new block just before the container's closing line.
        m_corefile.insert(containerClose + 1,
                          QLatin1Char('<') + group + QLatin1Char('>') + caption + body + closing + kCrLf);
    }
    return exists && !closed;
}

QString Classcore::Fusionaregistro(const QString& line, QString& body) {
    const QString marker = Mid(line, 3, 9);
    const QStringList library = Split(Mid(line, 12), QStringLiteral("|"));
    const int at = InStr(body, marker);
    if (at == 0) {
        QStringList fields = library;
        for (QString& f : fields) {
            if (f.startsWith(QLatin1Char('&'))) f.remove(0, 1);
            if (f.startsWith(QLatin1Char('*'))) f.remove(0, 1);
        }
        const QString record = marker + fields.join(QLatin1Char('|'));
        body += record + kCrLf;
        return record;
    }
    const int eol = InStr(body, kCrLf, at);
    const int end = eol > 0 ? eol : Len(body) + 1;
    QStringList stored = Split(Mid(body, at + Len(marker), end - at - Len(marker)), QStringLiteral("|"));
    QStringList merged;
    for (int i = 0; i < library.size(); ++i) {
        const QString& f = library.at(i);
        const QString kept = field(stored, i);
        if (f.startsWith(QLatin1Char('*'))) merged << Mid(f, 2);
        else if (f.startsWith(QLatin1Char('&'))) merged << (kept.isEmpty() ? Mid(f, 2) : kept);
        else merged << kept;
    }
    const QString record = marker + merged.join(QLatin1Char('|'));
    body.replace(at - 1, end - at, record);
    return record;
}
