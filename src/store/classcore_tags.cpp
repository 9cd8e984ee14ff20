// Ambient tags of the library and the library texts handed to the build, the serial link and the sheets.
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <optional>

#include "platform/basictext.h"
#include "platform/wait.h"
#include "store/classcore.h"
#include "store/coretext.h"
#include "store/modulegral.h"

using namespace txt;
using namespace coretext;

namespace {

const QString kRefOpen = QStringLiteral("<@a>");
const QString kRefClose = QStringLiteral("</a>");
constexpr int kRefsPerValue = 8;
constexpr int kMaxTagDepth = 16;
// Tag values expanded for one reference, and the longest expanded value: tags that refer to each other many
// times over several levels would otherwise take time and memory without end.
constexpr int kMaxExpansions = 4096;
constexpr qsizetype kMaxTagText = 64 * 1024;
// The longest whole library text after expansion.
constexpr qsizetype kMaxExpandedText = 4 * 1024 * 1024;

// The characters of a text in reverse order.
QString reversed(QStringView text) {
    QString r(text.size(), Qt::Uninitialized);
    std::reverse_copy(text.begin(), text.end(), r.begin());
    return r;
}

// The text still to look at while references are expanded: the values put in front of it, kept reversed so that
// one goes in by appending it, then the source text from a position on, looked at by the fast search.
class Rest {
public:
    explicit Rest(const QString& source) : m_source(source) {}
    qsizetype size() const { return m_front.size() + m_source.size() - m_at; }
    // The first place at or after from where the needle stands, -1 without one.
    qsizetype find(const QString& needle, qsizetype from) const;
    // The n characters from from.
    QString text(qsizetype from, qsizetype n) const;
    // Moves the first n characters to the end of passed (passed null: drops them).
    void moveAhead(QString* passed, qsizetype n);
    void putInFront(QStringView value) { m_front += reversed(value); }

private:
    QChar at(qsizetype i) const {
        const qsizetype front = m_front.size();
        return i < front ? m_front.at(front - 1 - i) : m_source.at(m_at + i - front);
    }

    QString m_front;
    const QString m_source;
    qsizetype m_at = 0;
};

qsizetype Rest::find(const QString& needle, qsizetype from) const {
    const qsizetype front = m_front.size();
    // Places that begin among the values in front; they may run on into the source text.
    for (qsizetype i = from; i < front && i + needle.size() <= size(); ++i) {
        qsizetype k = 0;
        while (k < needle.size() && at(i + k) == needle.at(k)) ++k;
        if (k == needle.size()) return i;
    }
    const int p = InStr(m_source, needle, static_cast<int>(m_at + qMax(from - front, qsizetype(0))) + 1);
    return p == 0 ? -1 : p - 1 - m_at + front;
}

QString Rest::text(qsizetype from, qsizetype n) const {
    QString out;
    out.reserve(n);
    for (qsizetype i = from; i < from + n; ++i) out += at(i);
    return out;
}

void Rest::moveAhead(QString* passed, qsizetype n) {
    n = qBound(qsizetype(0), n, size());
    const qsizetype front = qMin(n, m_front.size());
    if (passed) *passed += reversed(QStringView(m_front).last(front));
    m_front.chop(front);
    if (passed) *passed += QStringView(m_source).mid(m_at, n - front);
    m_at += n - front;
}

void logTooLarge(const QString& what) {
    Modulegral::Reportefallas(QStringLiteral("Classcore: Func:Adminambiente - Expansión demasiado grande: ") + what);
}

}  // namespace

// The stored values of the tags, looked up once each while a text is expanded (the first line with a name counts;
// no entry for a tag that is missing or has no line end).
using StoredTags = QHash<QString, std::optional<QString>>;

// The tags under expansion (outermost first), the values expanded so far and the references left as written;
// tooLarge when the expansion went beyond its bounds.
struct Classcore::TagExpansion {
    QStringList chain;
    int expansions = 0;
    int stops = 0;
    bool tooLarge = false;
    StoredTags* stored = nullptr;
};

QString Classcore::Ambtag(const QString& vData) { return Routpath(Adminambiente(vData, QString())); }

void Classcore::Ambtag(const QString& vData, const QString& vDatval) {
    if (vDatval.isEmpty()) return;
    Adminambiente(vData, vDatval);
}

QString Classcore::Routpath(const QString& vData) {
    return Replace(Replace(vData, QStringLiteral("@APPATH"), Modulegral::programFolder()), QStringLiteral("@KVPATH"),
                   Modulegral::Rutatrabajo());
}

QString Classcore::Adminambiente(const QString& tag, const QString& value) {
    StoredTags stored;
    TagExpansion expansion;
    expansion.stored = &stored;
    const QString v = expandTag(tag, value, expansion);
    if (!expansion.tooLarge) return v;
    // A value that grows beyond the bounds is answered as stored, unexpanded.
    logTooLarge(tag);
    TagExpansion plain;
    plain.tooLarge = true;
    plain.stored = &stored;
    return expandTag(tag, QString(), plain);
}

QString Classcore::expandTag(const QString& tag, const QString& value, TagExpansion& expansion) {
    const QString& amb = m_lib.amb;
    if (!value.isEmpty()) {
        const QString marker = kCrLfLt + QLatin1Char(':') + tag + QLatin1Char('>');
        const int p = InStr(amb, marker);
        if (p == 0) return QString();
        const int s = p + Len(marker);
        const int e = InStr(amb, kCrLf, s);
        if (e == 0) return QString();
        m_lib.amb = Left(amb, s - 1) + value + Mid(amb, e);
        return value;
    }

    auto hit = expansion.stored->constFind(tag);
    if (hit == expansion.stored->cend()) {
        std::optional<QString> found;
        const QString marker = kCrLfLt + QLatin1Char(':') + tag + QLatin1Char('>');
        const int p = InStr(amb, marker);
        const int e = p > 0 ? InStr(amb, kCrLf, p + Len(marker)) : 0;
        if (e > 0) found = Mid(amb, p + Len(marker), e - p - Len(marker));
        hit = expansion.stored->insert(tag, found);
    }
    if (!hit->has_value()) return QString();
    QString v = **hit;
    if (expansion.tooLarge) return v;
    expansion.chain.append(tag);
    int from = 1;
    for (int i = 0; i < kRefsPerValue; ++i) {
        const int h = InStr(v, kRefOpen, from);
        if (h == 0) break;
        const int c = InStr(v, kRefClose, h + Len(kRefOpen));
        if (c == 0) break;
        const QString name = Mid(v, h + Len(kRefOpen), c - h - Len(kRefOpen));
        if (++expansion.expansions > kMaxExpansions) expansion.tooLarge = true;
        if (expansion.tooLarge) break;
        if (expansion.chain.contains(name) || expansion.chain.size() >= kMaxTagDepth) {
            // A tag that comes back to itself has no value: its reference stays as written.
            if (expansion.stops++ == 0)
                Modulegral::Reportefallas(QStringLiteral("Classcore: Func:Adminambiente - Referencia circular: ") +
                                          expansion.chain.join(QStringLiteral(" > ")) + QStringLiteral(" > ") + name);
            from = h + 1;
            continue;
        }
        const int stops = expansion.stops;
        const QString inserted = expandTag(name, QString(), expansion);
        if (expansion.tooLarge || Len(v) - (c + Len(kRefClose) - h) + Len(inserted) > kMaxTagText) {
            expansion.tooLarge = true;
            break;
        }
        v.replace(h - 1, c + Len(kRefClose) - h, inserted);
        // References left inside the inserted value are looked at again, unless it kept a circular one.
        from = expansion.stops > stops ? h + Len(inserted) : h + 1;
    }
    expansion.chain.removeLast();
    return v;
}

QString Classcore::Expandereferencias(const QString& text) {
    // The text already passed, and the rest still to look at: a value goes in front of the rest, so that the work
    // stays in proportion to the text made, wherever the references stand.
    QString passed;
    passed.reserve(text.size());
    Rest rest(text);
    bool logged = false;
    // A name's value is expanded once; window events that set a tag between references start afresh.
    struct Expanded {
        QString value;
        bool passOver = false;  // it kept a circular reference or is unexpanded: not looked into again
    };
    QHash<QString, Expanded> done;
    StoredTags stored;
    QString amb = m_lib.amb;
    for (;;) {
        if (m_eventHook) m_eventHook();
        else wait::pass();
        const qsizetype h = rest.find(kRefOpen, 0);
        if (h < 0) break;
        const qsizetype c = rest.find(kRefClose, h + Len(kRefOpen));
        if (c < 0) break;
        if (m_lib.amb.constData() != amb.constData()) {  // a tag was set (the copy shares the text until then)
            amb = m_lib.amb;
            done.clear();
            stored.clear();
        }
        const QString name = rest.text(h + Len(kRefOpen), c - h - Len(kRefOpen));
        auto known = done.constFind(name);
        if (known == done.cend()) {
            TagExpansion expansion;
            expansion.stored = &stored;
            Expanded e{expandTag(name, QString(), expansion), expansion.stops > 0};
            if (expansion.tooLarge) {
                if (!logged) logTooLarge(name);
                logged = true;
                TagExpansion plain;
                plain.tooLarge = true;
                plain.stored = &stored;
                e = Expanded{expandTag(name, QString(), plain), true};
            }
            known = done.insert(name, e);
        }
        const QString& value = known->value;
        const qsizetype after = rest.size() - c - Len(kRefClose);  // the rest's characters after the reference
        if (Len(passed) + h + after + Len(value) > qMax<qsizetype>(kMaxExpandedText, Len(text))) {
            // The whole text grows beyond its bound: it is answered as it was.
            if (!logged) logTooLarge(name);
            return text;
        }
        // The text before the reference is passed; the reference gives way to its value.
        rest.moveAhead(&passed, h);
        rest.moveAhead(nullptr, c + Len(kRefClose) - h);
        rest.putInFront(value);
        // The search goes on one character after the start of the value; a value that kept a circular reference,
        // or is answered unexpanded, is passed over whole, so that it is not expanded again.
        rest.moveAhead(&passed, known->passOver ? Len(value) : 1);
    }
    rest.moveAhead(&passed, rest.size());
    return passed;
}

QString Classcore::Corescript(const QString& vData) {
    if (vData.isEmpty()) return Expandereferencias(m_lib.scr);
    return Expandereferencias(
        bodyOf(m_lib.scr, kCrLfLt + vData + QLatin1Char('>'), kCrLfClose + vData + QLatin1Char('>')));
}

// The DST and BIN sections: the body from the end of the opening line up to the closing line, without the CR LF
// that begins it.
QString Classcore::Coredestin() {
    QString body = bodyOf(m_lib.dst, QStringLiteral("<DST>"), kCrLfClose + QStringLiteral("DST>"));
    return Expandereferencias(body.remove(0, 2));
}

QString Classcore::Corebinario() {
    QString body = bodyOf(m_lib.bin, QStringLiteral("<BIN>"), kCrLfClose + QStringLiteral("BIN>"));
    return Expandereferencias(body.remove(0, 2));
}

QString Classcore::PropiedadesAut(const QString& vData, const QString& vMode) const {
    QString out;
    Extraemarcado(m_lib.rsc, vData, out);
    if (vMode.isEmpty() || out.isEmpty()) return out;
    const qint64 n = modeNumber(vMode);
    if (n < 0 || n > (1 << 30)) return QString();
    return field(Split(out, QStringLiteral("|")), static_cast<int>(n));
}

QString Classcore::LeeLibprop(const QString& pstrReftitle, const QString& pstrLimitador,
                              const QString& pstrModo) const {
    const QString& rsc = m_lib.rsc;
    const int p = InStr(rsc, kCrLfLt + pstrLimitador);
    if (p == 0) return QString();
    const int q = InStr(rsc, kCrLfClose + pstrLimitador, p + 1);
    if (q == 0) return QString();
    const QString block = Mid(rsc, p, q + 2 - p);
    const int r = InStr(block, kCrLfLt + pstrReftitle + QLatin1Char('>'));
    if (r == 0) return QString();
    const int e = InStr(block, kCrLf, r + 2);
    const QString line = Mid(block, r + 2, e - r - 2);
    if (line.isEmpty()) return QString();
    if (pstrModo == QLatin1String("ALL")) return line;
    const qint64 n = modeNumber(pstrModo);
    if (n < 0 || n > (1 << 30)) return QString();
    return field(Split(line, QStringLiteral("|")), static_cast<int>(n));
}
