/*
 * These tests hold the codec to Windows-1252 in both directions, to CR LF line ends, and to files
 * that come back byte for byte. The in-memory tests move one special character through plain texts
 * of many lengths, since a codec that works on blocks can fail at one position only. The file
 * tests write their samples under the test home and compare raw bytes, so that a fault shared by
 * reading and writing still shows.
 */
#include <gtest/gtest.h>

#include "common/testenv.h"
#include "platform/ansicodec.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray allBytes() {
    QByteArray b;
    // The counter is an int, as an 8-bit one could never reach 256 and end the loop.
    for (int i = 0; i < 256; ++i) b.append(static_cast<char>(i));
    return b;
}

// Bytes with no Windows-1252 character, such as 0x81, must survive too, so decoding may not
// replace them with a common substitute.
TEST(AnsiCodec, EveryByteRoundTrips) {
    const QByteArray bytes = allBytes();
    bool lossy = false;
    EXPECT_EQ(ansi::encode(ansi::decode(bytes), &lossy), bytes);
    EXPECT_FALSE(lossy);
}

// A byte 0x80..0x9F reads as its Windows-1252 character wherever it stands among plain bytes, in a text read
// several bytes at a time.
TEST(AnsiCodec, HighBytesDecodeAtEveryPosition) {
    // 0x80 and 0x9F are the ends of the remapped range, 0x7F and 0xA0 its neighbours, which keep
    // their own number. 0x81 has no character and reads as U+0081.
    const struct {
        char byte;
        char16_t expected;
    } cases[] = {
        {'\x80', u'\u20AC'}, {'\x81', u'\u0081'}, {'\x9F', u'\u0178'}, {'\xA0', u'\u00A0'}, {'\x7F', u'\u007F'}};
    for (const auto& c : cases) {
        // Lengths 1 to 20 with each position give 210 texts for a byte.
        for (int length = 1; length <= 20; ++length) {
            for (int at = 0; at < length; ++at) {
                QByteArray bytes(length, 'x');
                bytes[at] = c.byte;
                QString expected(length, QLatin1Char('x'));
                expected[at] = QChar(c.expected);
                ASSERT_EQ(ansi::decode(bytes), expected)
                    << "byte " << int(uchar(c.byte)) << " at " << at << " of " << length;
            }
        }
    }
    // High bytes side by side, with no plain byte between them.
    EXPECT_EQ(ansi::decode(QByteArray("\x80\x8A\x9C")), QStringLiteral("\u20AC\u0160\u0153"));
    EXPECT_TRUE(ansi::decode(QByteArray()).isEmpty());
}

// A character beyond ASCII is written as its Windows-1252 byte (or "?", reported) wherever it stands among ASCII
// characters, in a text written several characters at a time.
TEST(AnsiCodec, CharactersEncodeAtEveryPosition) {
    const struct {
        char16_t character;
        char expected;
        bool lossy;
    } cases[] = {{u'\u20AC', '\x80', false}, {u'\u00E9', '\xE9', false}, {u'\u4E2D', '?', true}, {u'A', 'A', false}};
    for (const auto& c : cases) {
        for (int length = 1; length <= 12; ++length) {
            for (int at = 0; at < length; ++at) {
                QString text(length, QLatin1Char('x'));
                text[at] = QChar(c.character);
                QByteArray expected(length, 'x');
                expected[at] = c.expected;
                // Set anew for each text, so that a loss reported for one cannot count for the
                // next.
                bool lossy = false;
                ASSERT_EQ(ansi::encode(text, &lossy), expected) << int(c.character) << " at " << at << " of " << length;
                EXPECT_EQ(lossy, c.lossy);
            }
        }
    }
}

// One character without a byte becomes one "?", and its neighbours stay.
TEST(AnsiCodec, UnmappableCharactersAreReported) {
    bool lossy = false;
    EXPECT_EQ(ansi::encode(QStringLiteral("a\u4e2db"), &lossy), QByteArray("a?b"));
    EXPECT_TRUE(lossy);
}

TEST(AnsiCodec, LineEndsAreNormalisedToCrLf) {
    // The two lone line feeds gain a carriage return; the CR LF pair and the lone carriage return
    // before "d" stay as they are.
    EXPECT_EQ(ansi::normalizeLineEnds(QStringLiteral("a\nb\r\nc\rd\n")), QStringLiteral("a\r\nb\r\nc\rd\r\n"));
    EXPECT_EQ(ansi::normalizeLineEnds(QStringLiteral("\n")), QStringLiteral("\r\n"));
}

// Lone line feeds before, between and after CR LF line ends.
TEST(AnsiCodec, OnlyLoneLineFeedsGetACarriageReturn) {
    // In the fourth row the first carriage return stands alone and stays, the second belongs to
    // the pair, the next line feed gains one, and the last stays.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"\n\n", "\r\n\r\n"},
        {"a\r\nb\r\nc\nd", "a\r\nb\r\nc\r\nd"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"\r\r\n\n\r", "\r\r\n\r\n\r"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ansi::normalizeLineEnds(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected)) << c.text;
}

// The sample's lines already end in CR LF, so normalising adds nothing and the copy can equal the
// original.
TEST(AnsiCodec, FileWithAccentsReadsAndWritesBackByteForByte) {
    // "Condición", "No_Acción", "Orígenes" and the broken bar in Windows-1252, with CR LF.
    const QByteArray bytes("<CND>Condici\xF3n|No_Acci\xF3n\r\n<ORG>Or\xEDgenes\xA6x\r\n\x80\r\n");
    const QString path = testenv::home() + QStringLiteral("/codec/accents.Kvr");
    ASSERT_TRUE(testenv::writeBytes(path, bytes));
    const auto r = ansi::readFile(path);
    ASSERT_TRUE(r.ok);
    // The text is checked as well as the bytes: a wrong table used in both directions would still
    // give the same bytes back.
    EXPECT_TRUE(r.text.contains(QStringLiteral("Condición")));
    EXPECT_TRUE(r.text.contains(QStringLiteral("No_Acción")));
    EXPECT_TRUE(r.text.contains(QStringLiteral("Orígenes¦")));
    EXPECT_TRUE(r.text.contains(QStringLiteral("€")));
    const QString copy = path + QStringLiteral(".copy");
    ASSERT_TRUE(ansi::writeFileAtomic(copy, r.text));
    EXPECT_EQ(testenv::readBytes(copy), bytes);
}

TEST(AnsiCodec, LfFileReadsAsCrLf) {
    const QString path = testenv::home() + QStringLiteral("/codec/lf.txt");
    ASSERT_TRUE(testenv::writeBytes(path, QByteArray("uno\ndos\n")));
    const auto r = ansi::readFile(path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.text, QStringLiteral("uno\r\ndos\r\n"));
}

TEST(AnsiCodec, FailedWriteKeepsTheOldFile) {
    const QString dir = testenv::home() + QStringLiteral("/codec/ro");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/keep.txt");
    ASSERT_TRUE(testenv::writeBytes(path, QByteArray("old contents")));
    // Without write permission on the folder no new file can be made in it, which is how the write
    // is brought to fail.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool wrote = ansi::writeFileAtomic(path, QStringLiteral("new"));
    // Given back before any check can leave the test, so that later runs can change the folder.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // For a user such as root the write succeeds, and there is no failure to examine.
    if (wrote) GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_EQ(testenv::readBytes(path), QByteArray("old contents"));
}

TEST(AnsiCodec, MissingFileIsNotOk) {
    EXPECT_FALSE(ansi::readFile(testenv::home() + QStringLiteral("/nothing/here.txt")).ok);
    // A missing folder makes the write fail; it is not created on the way.
    EXPECT_FALSE(ansi::writeFileAtomic(testenv::home() + QStringLiteral("/no/such/folder/x.txt"), QStringLiteral("x")));
}

}  // namespace
