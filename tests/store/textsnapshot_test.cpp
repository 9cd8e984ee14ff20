// Snapshots of a text kept in pieces that the next snapshot shares: what they rebuild, what they tell apart and
// what a changed text adds to what is held.
#include <gtest/gtest.h>

#include <QSet>

#include "store/randomtext.h"
#include "store/textsnapshot.h"

namespace {

using randomtext::Edit;

// The bytes a snapshot holds beyond those of the one before it.
qint64 addedBytes(const TextSnapshot& before, const TextSnapshot& after) {
    QSet<const void*> seen;
    before.addBytes(seen);
    return after.addBytes(seen);
}

TEST(TextSnapshot, EachSnapshotOfASeriesRebuildsItsText) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        QString text = randomtext::text(random, 2000);
        TextSnapshot previous(text);
        ASSERT_EQ(previous.text(), text);
        for (int step = 0; step < 200; ++step) {
            randomtext::edit(text, random);
            const TextSnapshot next(text, previous);
            ASSERT_EQ(next.size(), text.size()) << "seed " << seed << " step " << step;
            ASSERT_EQ(next.text(), text) << "seed " << seed << " step " << step;
            ASSERT_TRUE(next.equals(text)) << "seed " << seed << " step " << step;
            previous = next;
        }
    }
}

TEST(TextSnapshot, EqualsTellsEveryOtherTextApart) {
    std::mt19937 random(7);
    const QString text = randomtext::text(random, 3000);
    const TextSnapshot snapshot(text);
    EXPECT_TRUE(snapshot.equals(text));
    const qsizetype places[] = {0, 1, text.size() / 2, text.size() - 1};
    for (const qsizetype at : places) {
        QString other = text;
        other[at] = QLatin1Char('#');
        EXPECT_FALSE(snapshot.equals(other)) << at;
    }
    EXPECT_FALSE(snapshot.equals(text.chopped(1)));
    EXPECT_FALSE(snapshot.equals(text + QLatin1Char('x')));
    EXPECT_FALSE(snapshot.equals(QString()));
    EXPECT_TRUE(TextSnapshot().equals(QString()));
    EXPECT_TRUE(TextSnapshot().isEmpty());
    EXPECT_EQ(TextSnapshot().text(), QString());
}

// Two snapshots are equal when they hold the same text, however it was cut into pieces and whichever pieces they
// share.
TEST(TextSnapshot, SnapshotsOfTheSameTextAreEqual) {
    std::mt19937 random(5);
    const QString original = randomtext::text(random, 20000);
    const TextSnapshot first(original);
    QString text = original;
    TextSnapshot previous = first;
    for (int step = 0; step < 100; ++step) {
        // Every tenth step puts the original text back.
        if (step % 10 == 9) text = original;
        else randomtext::edit(text, random);
        const TextSnapshot next(text, previous);
        const bool same = text == original;
        ASSERT_EQ(next.equals(first), same) << step;
        ASSERT_EQ(first.equals(next), same) << step;
        ASSERT_TRUE(next.equals(TextSnapshot(text))) << step;
        ASSERT_TRUE(next.equals(TextSnapshot(text, first))) << step;
        ASSERT_EQ(next.equals(previous), previous.equals(text)) << step;
        previous = next;
    }
    // A text of the same size that differs in its last character only.
    QString last = original;
    last[last.size() - 1] = last.back() == QLatin1Char('#') ? QLatin1Char('$') : QLatin1Char('#');
    EXPECT_FALSE(first.equals(TextSnapshot(last, first)));
    EXPECT_TRUE(TextSnapshot().equals(TextSnapshot(QString())));
    EXPECT_FALSE(TextSnapshot().equals(first));
}

// A snapshot of a 300 KB text after one edit holds little beyond the snapshot before it, wherever the edit
// shifts the text; the first snapshot holds the whole text.
TEST(TextSnapshot, AnEditAddsLittleToWhatTheSnapshotBeforeHolds) {
    std::mt19937 random(11);
    const QString text = randomtext::text(random, 5000);
    const qint64 whole = static_cast<qint64>(text.size()) * 2;
    const TextSnapshot first(text);
    EXPECT_GE(addedBytes(TextSnapshot(), first), whole);

    const Edit kinds[] = {Edit::Field, Edit::InsertLines, Edit::RemoveLines, Edit::SeveralPlaces, Edit::Ends};
    for (const Edit kind : kinds) {
        QString changed = text;
        randomtext::edit(changed, random, kind);
        ASSERT_NE(changed, text);
        const TextSnapshot next(changed, first);
        EXPECT_LT(addedBytes(first, next), whole / 10) << static_cast<int>(kind);
    }
    // The same text again holds only its piece list.
    EXPECT_LT(addedBytes(first, TextSnapshot(text, first)), whole / 100);
}

// The first snapshot of a text keeps that text, shared with its owner, and copies none of its characters; a change
// of the owner's text does not reach it, and a later snapshot that shares its pieces keeps the text after it.
TEST(TextSnapshot, TheFirstSnapshotSharesTheTextItIsMadeOf) {
    std::mt19937 random(13);
    QString text = randomtext::text(random, 5000);
    const QString original = text;
    const qint64 whole = static_cast<qint64>(text.size()) * 2;
    const TextSnapshot first(text);
    QSet<const void*> seen{text.constData()};
    EXPECT_LT(first.addBytes(seen), whole / 100);
    text[0] = text.at(0) == QLatin1Char('#') ? QLatin1Char('$') : QLatin1Char('#');
    text.append(QStringLiteral("\r\n<:CNS000>x|1|"));
    EXPECT_TRUE(first.equals(original));
    EXPECT_EQ(first.text(), original);

    TextSnapshot later;
    QString changed;
    {
        QString owner = randomtext::text(random, 5000);
        const TextSnapshot own(owner);
        changed = owner;
        randomtext::edit(changed, random, Edit::Field);
        later = TextSnapshot(changed, own);
        EXPECT_LT(addedBytes(own, later), static_cast<qint64>(owner.size()) * 2 / 10);
    }
    EXPECT_EQ(later.text(), changed);
    EXPECT_TRUE(later.equals(TextSnapshot(changed)));
}

}  // namespace
