/*
 * Loads S-record text through loadImage, parseImage and parseRecords and checks what reaches the
 * memory or which error comes back with which line number. The tests build their text from record
 * lines, mostly with join, and then look at the returned Hc08Image and, where a memory is
 * involved, at its bytes. A successful load replaces all earlier contents, while a rejected one
 * leaves a memory without an image. parseImage and loadImage judge the image as a whole, including
 * its end record and counts, whereas parseRecords judges single records.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "hc08testing.h"
#include "simulator/hc08image.h"
#include "simulator/hc08memory.h"

using hc08test::record;

namespace {

// The count 06 covers two address bytes, three data bytes and the checksum. The sum
// 06+00+00+48+44+52 is E4, and its complement is the final 1B.
const QString kHeader = QStringLiteral("S00600004844521B");  // "HDR"
const QString kEnd = QStringLiteral("S9030000FC");

// The line end also follows the last line, so the last record is terminated like the others. The
// end-record test calls QStringList::join directly where it needs text without that final line
// end.
QString join(const QStringList& lines, const QString& end) { return lines.join(end) + end; }

// The sixteen bytes cover 0x0FF8 to 0x1007 and so straddle 0x1000, where the default fill changes
// from 00 to FF. The neighbours 0x0FF7 and 0x1008 must therefore still show 00 and FF.
TEST(Hc08ImageLoading, HeaderIsSkippedAndDataRecordsFillFromTheirAddress) {
    std::vector<uint8_t> sixteen;
    for (int i = 0; i < 16; ++i) sixteen.push_back(static_cast<uint8_t>(0xA0 + i));
    Hc08Memory memory;
    const Hc08Image image = hc08::loadImage(
        memory,
        join({kHeader, record('1', 0x0FF8, sixteen), record('1', 0xFFFE, {0xC0, 0x00}), kEnd}, QStringLiteral("\r\n")));
    ASSERT_TRUE(image.ok()) << image.errorText().toStdString();
    EXPECT_EQ(image.records, 4);
    EXPECT_TRUE(memory.hasImage());
    // The header record carries address 0000, so loading it by mistake would put 48 44 52 here.
    EXPECT_EQ(memory.readHex(0x0000, 8), QStringLiteral("0000000000000000"));  // header data not loaded
    EXPECT_EQ(memory.read(0x0FF7), 0x00);
    EXPECT_EQ(memory.read(0x0FF8), 0xA0);
    EXPECT_EQ(memory.read(0x1007), 0xAF);
    EXPECT_EQ(memory.read(0x1008), 0xFF);
    // Words are stored high byte first: C0 at 0xFFFE and 00 at 0xFFFF give 0xC000.
    EXPECT_EQ(memory.readWord(0xFFFE), 0xC000);
}

TEST(Hc08ImageLoading, LineFeedAloneEndsARecordLineToo) {
    for (const QString& end : {QStringLiteral("\n"), QStringLiteral("\r\n")}) {
        Hc08Memory memory;
        const Hc08Image image =
            hc08::loadImage(memory, join({kHeader, record('1', 0x8000, {1, 2}), record('1', 0x8002, {3}), kEnd}, end));
        ASSERT_TRUE(image.ok());
        EXPECT_EQ(memory.readHex(0x8000, 3), QStringLiteral("010203"));
    }
}

// Both the earlier image and a byte written at run time must go: 0x8000 returns to the default FF
// and 0x0080 to the default 00.
TEST(Hc08ImageLoading, ALoadReplacesTheWholeMemory) {
    Hc08Memory memory;
    ASSERT_TRUE(hc08::loadImage(memory, join({record('1', 0x8000, {0x12, 0x34}), kEnd}, QStringLiteral("\n"))).ok());
    memory.write(0x0080, 0x99);
    ASSERT_TRUE(hc08::loadImage(memory, join({record('1', 0x9000, {0x56}), kEnd}, QStringLiteral("\n"))).ok());
    EXPECT_EQ(memory.readHex(0x8000, 2), QStringLiteral("FFFF"));
    EXPECT_EQ(memory.read(0x0080), 0x00);
    EXPECT_EQ(memory.read(0x9000), 0x56);
}

TEST(Hc08ImageLoading, EveryRecordIsReadHoweverLongTheImage) {
    QStringList lines{kHeader};
    for (int i = 0; i < 1500; ++i) lines << record('1', 0x2000 + 2 * i, {static_cast<uint8_t>(i), 0x5A});
    lines << kEnd;
    Hc08Memory memory;
    const Hc08Image image = hc08::loadImage(memory, join(lines, QStringLiteral("\n")));
    ASSERT_TRUE(image.ok());
    // The count takes in the header and the end record besides the 1500 data records.
    EXPECT_EQ(image.records, 1502);
    // The last index is 1499, or 0x5DB, so its low byte DB is stored, followed by the fixed 5A.
    EXPECT_EQ(memory.readHex(0x2000 + 2 * 1499, 2), QStringLiteral("DB5A"));
}

TEST(Hc08ImageLoading, BlankLinesAreSkippedAndEveryOtherLineMustBeARecord) {
    Hc08Memory memory;
    const Hc08Image image =
        hc08::loadImage(memory, join({QString(), QStringLiteral("  \t"), record('1', 0x8001, {0x22}), QString(), kEnd},
                                     QStringLiteral("\r\n")));
    ASSERT_TRUE(image.ok());
    EXPECT_EQ(image.records, 2);
    // The record starts at 0x8001, so 0x8000 keeps the default FF.
    EXPECT_EQ(memory.readHex(0x8000, 2), QStringLiteral("FF22"));

    // A damaged record type is a bad line, not a line to skip.
    const QString good = record('1', 0x8000, {0x11});
    // A lower case s, a leading blank and a foreign comment each spoil the start of the line, so
    // all three are reported as an unknown type. The bad line comes third, after the header and a
    // blank line.
    for (const QString& line : {good.toLower(), QLatin1Char(' ') + good, QStringLiteral("; built by the test")}) {
        memory.fillDefault();
        const Hc08Image bad = hc08::loadImage(memory, join({kHeader, QString(), line, kEnd}, QStringLiteral("\r\n")));
        EXPECT_EQ(bad.error, Hc08ImageError::UnknownType) << line.toStdString();
        EXPECT_EQ(bad.errorText(), QStringLiteral("Imagen no cargada: línea 3: tipo de registro desconocido"));
        EXPECT_FALSE(memory.hasImage()) << line.toStdString();
    }
}

// An image cut before its end record, or whose record count disagrees, never loads.
TEST(Hc08ImageLoading, TheEndRecordAndTheRecordCountAreRequired) {
    const QString one = record('1', 0x8000, {0x11});
    const QString two = record('1', 0x8001, {0x22});
    struct Case {
        QStringList lines;
        Hc08ImageError error;
        int line;
        const char* reason;
    } const cases[] = {
        {{kHeader, one, two}, Hc08ImageError::MissingEnd, 4, "falta el registro final"},
        {{kHeader, one, two, QString()}, Hc08ImageError::MissingEnd, 4, "falta el registro final"},
        {{QStringLiteral("  ")}, Hc08ImageError::MissingEnd, 2, "falta el registro final"},
        {{kHeader, one, two, QStringLiteral("S5030001FB"), kEnd},
         Hc08ImageError::BadCount,
         4,
         "la cuenta de registros no coincide"},
        {{kHeader, one, QStringLiteral("S5030002FA"), two, kEnd},
         Hc08ImageError::BadCount,
         3,
         "la cuenta de registros no coincide"},
        {{kHeader, one, two, QStringLiteral("S5030002FA"), kEnd}, Hc08ImageError::None, 0, ""},
        {{kHeader, one, QStringLiteral("S5030001FB"), two, QStringLiteral("S9030000FC")}, Hc08ImageError::None, 0, ""},
    };
    for (const Case& c : cases) {
        Hc08Memory memory;
        memory.fillDefault();
        const Hc08Image image = hc08::loadImage(memory, c.lines.join(QLatin1Char('\n')));
        EXPECT_EQ(image.error, c.error) << c.lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(image.errorLine, c.line) << c.lines.join(QLatin1Char('|')).toStdString();
        // The memory was filled beforehand, so a failed load must take the image away and not
        // merely leave the old contents in place.
        EXPECT_EQ(memory.hasImage(), c.error == Hc08ImageError::None);
        if (c.error != Hc08ImageError::None) {
            EXPECT_EQ(image.errorText(),
                      QStringLiteral("Imagen no cargada: línea %1: %2").arg(c.line).arg(QString::fromUtf8(c.reason)));
        }
    }
}

// Empty text is no error, yet it takes away the image the memory had. Reads then give nothing, so
// the reset finds no start address and sets PC to 0 in place of the 0x1234 put there to show the
// change.
TEST(Hc08ImageLoading, EmptyImageLeavesNoImageAndResetFindsPcZero) {
    Hc08Cpu cpu;
    cpu.memory().fillDefault();
    const Hc08Image image = hc08::loadImage(cpu.memory(), QString());
    EXPECT_TRUE(image.ok());
    EXPECT_FALSE(cpu.memory().hasImage());
    EXPECT_EQ(cpu.memory().readHex(0, 4), QString());
    cpu.registers().pc = 0x1234;
    cpu.reset(0x00FF);
    EXPECT_EQ(cpu.registers().pc, 0);
    EXPECT_EQ(cpu.registers().sp, 0x00FF);
}

TEST(Hc08ImageLoading, ABadRecordIsReportedWithItsLineAndNothingIsLoaded) {
    const QString good = record('1', 0x8000, {0x45, 0x10, 0x00});
    QString badSum = record('1', 0x8010, {1, 2, 3});
    // The correct sum is 63: 06+80+10+01+02+03 is 9C, and its complement is 63. Putting 00 there
    // damages the checksum and nothing else.
    badSum.replace(badSum.size() - 2, 2, QStringLiteral("00"));
    struct Case {
        QString line;
        Hc08ImageError error;
    };
    // Where a line has more than one defect, the expected error fixes the order of the checks.
    // S105801G0203 has a G among its digits and also holds four bytes where its count says five,
    // yet it must be reported as not hexadecimal.
    const Case cases[] = {
        {badSum, Hc08ImageError::BadChecksum},
        {QStringLiteral("S1078010010203"), Hc08ImageError::BadLength},  // count says more bytes
        {good + QStringLiteral("00"), Hc08ImageError::BadLength},       // more bytes than the count
        {QStringLiteral("S1028010EF"), Hc08ImageError::BadLength},      // count below address + sum
        {QStringLiteral("S1"), Hc08ImageError::BadLength},
        {QStringLiteral("S105801G0203"), Hc08ImageError::NotHex},
        {QStringLiteral("S4050000AA50"), Hc08ImageError::UnknownType},
        {QStringLiteral("Sx"), Hc08ImageError::UnknownType},
        {QStringLiteral("S"), Hc08ImageError::UnknownType},
    };
    for (const Case& c : cases) {
        Hc08Memory memory;
        memory.fillDefault();
        memory.write(0x0080, 0x77);
        const Hc08Image image =
            hc08::loadImage(memory, join({kHeader, good, QString(), c.line, kEnd}, QStringLiteral("\n")));
        EXPECT_EQ(image.error, c.error) << c.line.toStdString();
        EXPECT_EQ(image.errorLine, 4) << c.line.toStdString();
        EXPECT_TRUE(image.blocks.empty());
        EXPECT_FALSE(memory.hasImage()) << "a bad image must not stay half-loaded";
        // A default fill would give FF at this address and the good record 45. The 00 is what a
        // memory without an image returns.
        EXPECT_EQ(memory.read(0x8000), 0x00);
        EXPECT_TRUE(image.errorText().contains(QStringLiteral("línea 4"))) << image.errorText().toStdString();
    }
}

// A part cut from a whole image (as the download splits one) is checked record by record only.
TEST(Hc08ImageLoading, APartOfAnImageNeedsNeitherItsEndNorMatchingCounts) {
    const QString one = record('1', 0x8000, {0x11});
    // The count record claims two data records but only one precedes it; parseImage would refuse
    // this text both for that and for the missing end.
    const Hc08Image part = hc08::parseRecords(join({one, QStringLiteral("S5030002FA")}, QStringLiteral("\r\n")));
    ASSERT_TRUE(part.ok()) << part.errorText().toStdString();
    ASSERT_EQ(part.blocks.size(), 1u);
    EXPECT_EQ(part.blocks.front().address, 0x8000);
    const Hc08Image bad = hc08::parseRecords(join({one, one.toLower()}, QStringLiteral("\r\n")));
    EXPECT_EQ(bad.error, Hc08ImageError::UnknownType);
    EXPECT_EQ(bad.errorLine, 2);
    // The first record was good, but one bad line discards the blocks already collected.
    EXPECT_TRUE(bad.blocks.empty());
}

TEST(Hc08ImageLoading, EveryCutOfARecordIsReportedAsBad) {
    const QString line = record('1', 0xC000, {0xCD, 0xC1, 0x23, 0x20, 0xFE});
    for (int n = 1; n < line.size(); ++n) {
        const Hc08Image image = hc08::parseImage(line.left(n) + QStringLiteral("\r\n"));
        EXPECT_FALSE(image.ok()) << n;
        EXPECT_EQ(image.errorLine, 1);
    }
    EXPECT_TRUE(hc08::parseImage(line + QStringLiteral("\n") + kEnd).ok());
}

// The first two texts differ from a good image in a single checksum digit, 1C for 1B and FD for
// FC. The third has no data records, so its count of 0 matches and the image is good with no
// blocks.
TEST(Hc08ImageLoading, ChecksumsOfHeaderAndEndRecordsAreCheckedToo) {
    EXPECT_FALSE(hc08::parseImage(QStringLiteral("S00600004844521C\nS9030000FC\n")).ok());
    EXPECT_FALSE(hc08::parseImage(QStringLiteral("S00600004844521B\nS9030000FD\n")).ok());
    const Hc08Image image = hc08::parseImage(QStringLiteral("S00600004844521B\nS5030000FC\nS9030000FC\n"));
    EXPECT_TRUE(image.ok());
    EXPECT_TRUE(image.blocks.empty());
}

}  // namespace
