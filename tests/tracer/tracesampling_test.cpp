// The request blocks, the row image, the channel formats and the runs of a write.
#include <gtest/gtest.h>

#include "seriallink/linkrig.h"
#include "tracer/tracesampling.h"

using namespace tracer;

namespace {
// Both numbers are padded to three digits: ref(1, "INP", 3) gives "TRZ001=#INP003".
QString ref(int record, const char* kind, int number) {
    return QStringLiteral("TRZ%1=#%2%3")
        .arg(record, 3, 10, QLatin1Char('0'))
        .arg(QLatin1String(kind))
        .arg(number, 3, 10, QLatin1Char('0'));
}
}  // namespace

TEST(RequestBlocks, FollowTheGridRowsOfEachArea) {
    struct Case {
        const char* name;
        QStringList refs;
        const char* list;
    };
    // Each block in a list is the function, two address numbers, two for the count, then a pair
    // per register with its grid row, 0 where untraced. In the third case 03,02,00,00,03 reads
    // three monitors and the pairs 0, 0, 1 put monitor 2 on row 1. Counts are decimal: the 10 in
    // the second case is followed by ten pairs.
    const std::vector<Case> cases = {
        {"input 3 on row 1", {ref(1, "INP", 3)}, "04,00,00,00,04,00,00,00,00,00,00,00,01"},
        {"inputs 1 and 3 on rows 2 and 5",
         {ref(1, "OUT", 9), ref(2, "INP", 1), ref(3, "OUT", 8), ref(4, "OUT", 7), ref(5, "INP", 3)},
         "04,00,00,00,04,00,00,00,02,00,00,00,05,04,00,08,00,10,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,04,00,03,"
         "00,01"},
        {"output 0 on row 2, monitor 2 on row 1",
         {ref(1, "MON", 2), ref(2, "OUT", 0)},
         "04,00,08,00,01,00,02,03,02,00,00,03,00,00,00,00,00,01"},
        {"nothing traced", {}, ""},
        {"variables from 80 on are not read", {ref(1, "INP", 80), ref(2, "INP", 120)}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(requestListText(buildRequests(c.refs)), QLatin1String(c.list)) << c.name;
}

TEST(RequestBlocks, ReadAtMostThirtyTwoRegisters) {
    // Inputs 0, 31, 40, 71 and 79: the first block reaches register 31, the next ones start at a traced register.
    const QVector<RequestBlock> blocks =
        buildRequests({ref(1, "INP", 0), ref(2, "INP", 31), ref(3, "INP", 40), ref(4, "INP", 71), ref(5, "INP", 79)});
    // From 40, thirty-two registers end exactly at 71, so input 79 needs a third block of its own.
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks[2].address, 79);
    EXPECT_EQ(blocks[2].rows, QVector<int>{5});
    EXPECT_EQ(blocks[0].address, 0);
    EXPECT_EQ(blocks[0].count(), 32);
    EXPECT_EQ(blocks[1].address, 40);
    EXPECT_EQ(blocks[1].count(), 32);
    EXPECT_EQ(blocks[1].rows.first(), 3);
    EXPECT_EQ(blocks[1].rows.last(), 4);
    // Registers 33 to 75 span 43, too many for one block. Blocks follow the register, not the grid
    // row: monitor 33 comes first although it is on row 2. The record writes the register in hex,
    // 21 for 33 and 4B for 75.
    const QVector<RequestBlock> far = buildRequests({ref(1, "MON", 75), ref(2, "MON", 33)});
    ASSERT_EQ(far.size(), 2);
    EXPECT_EQ(far[0].record(QStringLiteral("2")), QStringLiteral("2|03|02|21|1"));
    EXPECT_EQ(far[1].record(QStringLiteral("2")), QStringLiteral("2|03|02|4B|1"));
    for (const RequestBlock& b : buildRequests({ref(1, "OUT", 0), ref(2, "OUT", 71)})) EXPECT_LE(b.count(), 32);
}

TEST(RowImage, HoldsThirtyTwoRowsWrittenByTheAnswers) {
    QString image = emptyRowImage();
    // Each row is five characters, "HH,LL", and a separator stands between rows but not after the
    // last, hence 191.
    EXPECT_EQ(image.size(), 6 * 32 - 1);
    // Input 0 alone, traced on grid row 5: its register reaches row 5 although the request has one register.
    const QVector<RequestBlock> blocks = buildRequests({QString(), QString(), QString(), QString(), ref(5, "INP", 0)});
    ASSERT_EQ(blocks.size(), 1);
    // The answer holds slave 02, function 04, two data bytes 12 34, and two closing bytes where
    // the checksum goes.
    decodeAnswer(blocks[0], QByteArray::fromHex("0204021234FFFF"), image);
    // Row n starts at 6 * (n - 1), so row 5 starts at 24.
    EXPECT_EQ(image.mid(24, 5), QStringLiteral("12,34"));
    setImageCell(image, 32, 0xAB, 0xCD);
    EXPECT_TRUE(image.endsWith(QStringLiteral("AB,CD")));
    // Row 33 is past the end and must not lengthen the image.
    setImageCell(image, 33, 1, 1);
    EXPECT_EQ(image.size(), 6 * 32 - 1);
}

TEST(ChannelFormats, CodesAndDisplays) {
    EXPECT_EQ(formatRows().size(), 14);
    EXPECT_EQ(formatRows().at(0), QStringLiteral("Long:  8"));
    EXPECT_EQ(formatCode(9), 13);  // "Bit: 3"
    EXPECT_EQ(formatCode(4), 6);   // "Long: ±16"
    EXPECT_EQ(formatCode(-1), 2);  // no format chosen: the value as it is
    struct Case {
        int row;
        const char* value;
        const char* shown;
    };
    // Row 0 keeps the low eight bits (300 - 256 = 44); rows 3 and 4 read the low 8 or 16 bits as
    // signed, so 384 leaves 128, shown as -128. The rows from 6 on show one bit, V when set and F
    // when clear: row 9 tests the bit worth 8, row 13 the one worth 128, which 127 lacks.
    const Case cases[] = {
        {0, "300", "44"},       {1, "65535", "65535"}, {2, "70000", "70000"}, {-1, "123", "123"},
        {3, "255", "-1"},       {3, "127", "127"},     {3, "384", "-128"},    {4, "65535", "-1"},
        {4, "32768", "-32768"}, {4, "32767", "32767"}, {5, "65534", "-2"},    {6, "1", "V"},
        {6, "2", "F"},          {9, "8", "V"},         {13, "128", "V"},      {13, "127", "F"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(channelDisplay(c.row, QLatin1String(c.value)), QLatin1String(c.shown)) << c.row << " " << c.value;
}

TEST(WriteRuns, AdjacentPositionsGoInOneWrite) {
    PendingFrame frame;
    frame.cells[2] = 1;
    frame.cells[3] = 300;
    const QVector<WriteRun> one = writeRuns(frame);
    ASSERT_EQ(one.size(), 1);
    // The fields are slave, function 10 hex, area, first position, register count and the data
    // bytes, high byte first: 300 is 01,2C.
    EXPECT_EQ(one[0].record(QStringLiteral("1"), 0), QStringLiteral("1|10|00|02|2|00,01,01,2C"));
    PendingFrame gap;
    gap.areaHigh = 1;
    gap.cells[1] = 0xFFFF;
    gap.cells[3] = 0x1170;
    // Position 2 was left unset, so it splits the write in two; one run over 1 to 3 would have to
    // write a value nobody gave.
    const QVector<WriteRun> two = writeRuns(gap);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0].record(QStringLiteral("2"), 1), QStringLiteral("2|10|01|01|1|FF,FF"));
    EXPECT_EQ(two[1].record(QStringLiteral("2"), 1), QStringLiteral("2|10|01|03|1|11,70"));
    PendingFrame edges;
    edges.cells[0] = 5;
    edges.cells[15] = 6;
    // The first and last positions are not neighbours, and a run that ends at the last cell must
    // still be returned.
    EXPECT_EQ(writeRuns(edges).size(), 2);
    EXPECT_TRUE(writeRuns(PendingFrame{}).isEmpty());
}
