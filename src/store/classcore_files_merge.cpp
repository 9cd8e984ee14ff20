// Merging the library's property groups into the application: removing groups, merging a group block and
// merging one record field by field.
#include "store/classcore.h"

#include "platform/basictext.h"
#include "store/coretext.h"

using namespace txt;
using namespace coretext;

void Classcore::Quitagrupos(const QString& list) {
    for (const QString& name : Split(list, QStringLiteral("|"))) {
        const int open = InStr(m_corefile, QLatin1Char('<') + name + QLatin1Char('>'));
        if (open == 0) continue;
        const QString closing = QStringLiteral("</") + name + QLatin1Char('>');
        const int close = InStr(m_corefile, closing, open + 1);
        if (close == 0) continue;
        const int next = InStr(m_corefile, QStringLiteral("<"), close + Len(closing));
        if (next == 0) continue;
        m_corefile.remove(open - 1, next - open);
    }
}

void Classcore::Fusionagrupo(const QString& group, const QString& container, const QString& library,
                             const QString& caption) {
    const int containerOpen = InStr(m_corefile, kLfLt + container + QLatin1Char('>'));
    if (containerOpen == 0) return;
    const int containerClose = InStr(m_corefile, kCrLfClose + container + QLatin1Char('>'), containerOpen + 1);
    if (containerClose == 0) return;

    // The group block: its body runs from the CR LF that ends its caption line up to its closing marker.
    int bodyStart = 0;
    int bodyEnd = 0;
    QString body;
    const int line = InStr(m_corefile, kLfLt + group, containerOpen + 1);
    const QString closing = QStringLiteral("</") + group + QLatin1Char('>');
    const int close = line > 0 ? InStr(m_corefile, closing, line + 1) : 0;
    const int eol = close > 0 ? InStr(m_corefile, kCrLf, line + 1) : 0;
    const bool exists = eol > 0 && eol < close;
    if (exists) {
        bodyStart = eol;
        bodyEnd = close;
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

    if (exists) {
        m_corefile.replace(bodyStart - 1, bodyEnd - bodyStart, body);
    } else {
        // A new block just before the container's closing line.
        m_corefile.insert(containerClose + 1,
                          QLatin1Char('<') + group + QLatin1Char('>') + caption + body + closing + kCrLf);
    }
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
