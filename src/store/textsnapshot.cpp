#include "store/textsnapshot.h"

#include <QHash>

#include <cstring>

namespace {

// A piece holds at least kMinPiece characters and at most kMaxPiece; past its minimum it ends after the first line
// whose hash falls in the first of 2^kLineShareBits equal parts of the hash range (one line in 32), so that pieces
// hold a few thousand characters.
constexpr qsizetype kMinPiece = 512;
constexpr qsizetype kMaxPiece = 16384;
constexpr int kLineShareBits = 5;

// The length of the piece at the start of text (the whole text when it is shorter than a piece).
qsizetype pieceLength(QStringView text) {
    const char16_t* c = text.utf16();
    const qsizetype n = qMin(text.size(), kMaxPiece);
    quint32 hash = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (c[i] != u'\n') {
            hash = hash * 31 + c[i];
            continue;
        }
        if (i + 1 >= kMinPiece && (hash * 0x9E3779B1u) >> (32 - kLineShareBits) == 0) return i + 1;
        hash = 0;
    }
    return n;
}

}  // namespace

TextSnapshot::TextSnapshot(QStringView text) : m_size(text.size()) {
    cut(text, {});
    m_pieces.squeeze();
}

TextSnapshot::TextSnapshot(QStringView text, const TextSnapshot& previous) : m_size(text.size()) {
    const QList<Piece>& old = previous.m_pieces;
    // The pieces that still begin and end the text are kept as they are.
    qsizetype at = 0;
    qsizetype first = 0;
    for (; first < old.size(); ++first) {
        const QString& piece = old.at(first).text;
        if (piece.size() > text.size() - at || text.mid(at, piece.size()) != QStringView(piece)) break;
        at += piece.size();
    }
    qsizetype end = text.size();
    qsizetype last = old.size();
    for (; last > first; --last) {
        const QString& piece = old.at(last - 1).text;
        if (piece.size() > end - at || text.mid(end - piece.size(), piece.size()) != QStringView(piece)) break;
        end -= piece.size();
    }
    m_pieces.reserve(first + (old.size() - last) + (end - at) / kMinPiece + 1);
    m_pieces.append(old.sliced(0, first));
    // The text between them is cut anew; a piece of the old text there that comes back whole is shared.
    cut(text.mid(at, end - at), old.sliced(first, last - first));
    m_pieces.append(old.sliced(last));
    m_pieces.squeeze();
}

void TextSnapshot::cut(QStringView text, const QList<Piece>& reusable) {
    QHash<size_t, qsizetype> byHash;
    byHash.reserve(reusable.size());
    for (qsizetype i = 0; i < reusable.size(); ++i) byHash.insert(reusable.at(i).hash, i);
    while (!text.isEmpty()) {
        const QStringView piece = text.first(pieceLength(text));
        text = text.sliced(piece.size());
        const size_t hash = qHash(piece);
        const auto known = byHash.constFind(hash);
        if (known != byHash.cend() && QStringView(reusable.at(*known).text) == piece)
            m_pieces.append(reusable.at(*known));
        else m_pieces.append(Piece{piece.toString(), hash});
    }
}

bool TextSnapshot::equals(QStringView text) const {
    if (text.size() != m_size) return false;
    for (const Piece& piece : m_pieces) {
        if (text.first(piece.text.size()) != QStringView(piece.text)) return false;
        text = text.sliced(piece.text.size());
    }
    return true;
}

QString TextSnapshot::text() const {
    QString t(m_size, Qt::Uninitialized);
    QChar* out = t.data();
    for (const Piece& piece : m_pieces) {
        std::memcpy(out, piece.text.constData(), static_cast<size_t>(piece.text.size()) * sizeof(QChar));
        out += piece.text.size();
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
        bytes += static_cast<qint64>(m_pieces.capacity()) * static_cast<qint64>(sizeof(Piece));
    for (const Piece& piece : m_pieces)
        if (once(piece.text.constData()))
            bytes += static_cast<qint64>(piece.text.capacity()) * static_cast<qint64>(sizeof(QChar));
    return bytes;
}
