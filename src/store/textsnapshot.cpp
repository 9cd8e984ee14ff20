#include "store/textsnapshot.h"

#include <QHash>

#include <cstring>
#include <functional>

namespace {

// A piece holds at least kMinPiece characters and at most kMaxPiece; past its minimum it ends before the first line
// whose first kKeyLength characters (a record line's key) hash into the first of 2^kLineShareBits equal parts of
// the hash range, one line in 32, so that pieces hold a few thousand characters.
constexpr qsizetype kMinPiece = 512;
constexpr qsizetype kMaxPiece = 16384;
constexpr qsizetype kKeyLength = 24;
constexpr int kLineShareBits = 5;

bool endsPiece(QStringView line) {
    // Four characters at a time: a key takes six multiplications, each of all that came before it.
    constexpr quint64 kMix = 0x9E3779B97F4A7C15u;
    const qsizetype length = qMin(line.size(), kKeyLength);
    quint64 hash = 0;
    qsizetype i = 0;
    for (; i + 4 <= length; i += 4) {
        quint64 four;
        std::memcpy(&four, line.data() + i, sizeof four);
        hash = (hash ^ four) * kMix;
    }
    for (; i < length; ++i) hash = (hash ^ line[i].unicode()) * kMix;
    return hash >> (64 - kLineShareBits) == 0;
}

// The length of the piece at the start of text (the whole text when it is shorter than a piece).
qsizetype pieceLength(QStringView text) {
    const qsizetype most = qMin(text.size(), kMaxPiece);
    const QStringView reach = text.first(most);
    for (qsizetype from = kMinPiece - 1; from < most;) {
        const qsizetype lf = reach.indexOf(u'\n', from);
        if (lf < 0 || lf + 1 >= most) break;
        if (endsPiece(text.sliced(lf + 1))) return lf + 1;
        from = lf + 1;
    }
    return most;
}

}  // namespace

TextSnapshot::TextSnapshot(const QString& text) : m_kept{text}, m_size(text.size()) {
    cut(m_kept.front(), {}, true);
    m_pieces.squeeze();
}

TextSnapshot::TextSnapshot(QStringView text, const TextSnapshot& previous) : m_size(text.size()) {
    const QList<QString>& old = previous.m_pieces;
    // The pieces that still begin and end the text are kept as they are.
    qsizetype at = 0;
    qsizetype first = 0;
    for (; first < old.size(); ++first) {
        const QString& piece = old.at(first);
        if (piece.size() > text.size() - at || text.mid(at, piece.size()) != QStringView(piece)) break;
        at += piece.size();
    }
    qsizetype end = text.size();
    qsizetype last = old.size();
    for (; last > first; --last) {
        const QString& piece = old.at(last - 1);
        if (piece.size() > end - at || text.mid(end - piece.size(), piece.size()) != QStringView(piece)) break;
        end -= piece.size();
    }
    m_pieces.reserve(first + (old.size() - last) + (end - at) / kMinPiece + 1);
    m_pieces.append(old.sliced(0, first));
    // The text between them is cut anew; a piece of the old text there that comes back whole is shared.
    cut(text.mid(at, end - at), old.sliced(first, last - first), false);
    m_pieces.append(old.sliced(last));
    m_pieces.squeeze();
    // The kept texts of previous that pieces still view.
    const std::less<const QChar*> before;
    for (const QString& kept : previous.m_kept) {
        const QChar* const begin = kept.constData();
        const QChar* const past = begin + kept.size();
        for (const QString& piece : m_pieces) {
            if (!before(piece.constData(), begin) && before(piece.constData(), past)) {
                m_kept.append(kept);
                break;
            }
        }
    }
}

void TextSnapshot::cut(QStringView text, const QList<QString>& reusable, bool view) {
    QHash<size_t, qsizetype> byHash;
    byHash.reserve(reusable.size());
    for (qsizetype i = 0; i < reusable.size(); ++i) byHash.insert(qHash(reusable.at(i)), i);
    while (!text.isEmpty()) {
        const QStringView piece = text.first(pieceLength(text));
        text = text.sliced(piece.size());
        const auto known = reusable.isEmpty() ? byHash.cend() : byHash.constFind(qHash(piece));
        if (known != byHash.cend() && QStringView(reusable.at(*known)) == piece) m_pieces.append(reusable.at(*known));
        else if (view) m_pieces.append(QString::fromRawData(piece.data(), piece.size()));
        else m_pieces.append(piece.toString());
    }
}

bool TextSnapshot::equals(QStringView text) const {
    if (text.size() != m_size) return false;
    for (const QString& piece : m_pieces) {
        if (text.first(piece.size()) != QStringView(piece)) return false;
        text = text.sliced(piece.size());
    }
    return true;
}

bool TextSnapshot::equals(const TextSnapshot& other) const {
    if (m_size != other.m_size) return false;
    // The two piece lists are walked together; a run where both hold one piece at the same place is skipped.
    qsizetype i = 0;
    qsizetype j = 0;
    qsizetype a = 0;  // characters of piece i already compared
    qsizetype b = 0;  // characters of piece j already compared
    while (i < m_pieces.size() && j < other.m_pieces.size()) {
        const QString& p = m_pieces.at(i);
        const QString& q = other.m_pieces.at(j);
        if (a == 0 && b == 0 && p.size() == q.size() && p.constData() == q.constData()) {
            ++i;
            ++j;
            continue;
        }
        const qsizetype n = qMin(p.size() - a, q.size() - b);
        if (QStringView(p).sliced(a, n) != QStringView(q).sliced(b, n)) return false;
        a += n;
        b += n;
        if (a == p.size()) {
            ++i;
            a = 0;
        }
        if (b == q.size()) {
            ++j;
            b = 0;
        }
    }
    return true;
}

QString TextSnapshot::text() const {
    QString t(m_size, Qt::Uninitialized);
    QChar* out = t.data();
    for (const QString& piece : m_pieces) {
        std::memcpy(out, piece.constData(), static_cast<size_t>(piece.size()) * sizeof(QChar));
        out += piece.size();
    }
    return t;
}

qint64 TextSnapshot::addBytes(QSet<const void*>& seen) const {
    qint64 bytes = 0;
    const auto once = [&seen](const void* data) {
        if (seen.contains(data)) return false;
        seen.insert(data);
        return true;
    };
    if (!m_pieces.isEmpty() && once(m_pieces.constData()))
        bytes += static_cast<qint64>(m_pieces.capacity()) * static_cast<qint64>(sizeof(QString));
    // A view holds no characters of its own: they are counted with its kept text, first.
    for (const QString& kept : m_kept)
        if (once(kept.constData()))
            bytes += static_cast<qint64>(qMax(kept.capacity(), kept.size())) * static_cast<qint64>(sizeof(QChar));
    for (const QString& piece : m_pieces)
        if (once(piece.constData()))
            bytes += static_cast<qint64>(piece.capacity()) * static_cast<qint64>(sizeof(QChar));
    return bytes;
}
