#pragma once
// A copy of a text kept as pieces, which a later copy of a changed text shares wherever the text did not change:
// a series of copies of a large text that each differ from the one before in a few places holds the unchanged
// text once. Pieces end where the text's own content says (before a line chosen by its first characters), so that
// an insertion or a removal shifts no piece boundary of the text around it. The first snapshot of a text keeps
// that text itself, shared with its owner, and its pieces are views into it.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

class TextSnapshot {
public:
    TextSnapshot() = default;
    // A snapshot that shares text's characters with text: nothing is copied.
    explicit TextSnapshot(const QString& text);
    // The copy of text that shares with previous every piece of previous that text still holds.
    TextSnapshot(QStringView text, const TextSnapshot& previous);

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool equals(QStringView text) const;
    // Whether both hold the same text; the pieces they share are not read.
    bool equals(const TextSnapshot& other) const;
    QString text() const;

    // The bytes of the pieces, kept texts and piece lists not in seen, which gets them: shared ones count once.
    qint64 addBytes(QSet<const void*>& seen) const;

private:
    // Cuts text into pieces: a piece of reusable that comes back whole is shared, any other is copied, or is a view
    // when text lies in a kept text.
    void cut(QStringView text, const QList<QString>& reusable, bool view);

    // Each piece holds its characters, or is a view into one of the kept texts.
    QList<QString> m_pieces;
    QList<QString> m_kept;
    qsizetype m_size = 0;
};
