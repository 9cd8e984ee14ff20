#pragma once
// A copy of a text kept as pieces, which a later copy of a changed text shares wherever the text did not change:
// a series of copies of a large text that each differ from the one before in a few places holds the unchanged
// text once. Pieces end where the text's own content says (before a line chosen by its first characters), so that
// an insertion or a removal shifts no piece boundary of the text around it.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

class TextSnapshot {
public:
    TextSnapshot() = default;
    explicit TextSnapshot(QStringView text);
    // The copy of text that shares with previous every piece of previous that text still holds.
    TextSnapshot(QStringView text, const TextSnapshot& previous);

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool equals(QStringView text) const;
    // Whether both hold the same text; the pieces they share are not read.
    bool equals(const TextSnapshot& other) const;
    QString text() const;

    // The bytes of the pieces and piece lists not in seen, which gets them: shared pieces count once.
    qint64 addBytes(QSet<const void*>& seen) const;

private:
    void cut(QStringView text, const QList<QString>& reusable);

    QList<QString> m_pieces;
    qsizetype m_size = 0;
};
