// The gateway's parameter blocks and its scan and topic table, apart from the window.
#include <gtest/gtest.h>

#include "platform/basictext.h"
#include "seriallink/linkrig.h"
#include "store/modulegral.h"
#include "tracer/gatewaytable.h"

using namespace gateway;
using namespace txt;
using tracer::TextGrid;

namespace {

// Row 0 of the grid holds the headings, so entry r lands in grid row r + 1. An entry may be
// shorter than the grid: {"a"} fills only column 0 and leaves the rest of its row as the layout
// made it.
TextGrid table(const QList<QStringList>& rows, Client client = Client::Mqtt) {
    TextGrid g;
    layoutScanTable(g, client);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) g.setCell(r + 1, c, rows[r][c]);
    return g;
}

// Takes in all the columns of the layout, topic included, so callers cut the list with mid() when
// they check only the first cells.
QStringList row(const TextGrid& g, int r) {
    QStringList l;
    for (int c = 0; c < g.columns(); ++c) l << g.cell(r, c);
    return l;
}

// Gives one character for each pair of hex digits, the form in which the blocks travel: "1170"
// becomes two characters, 0x11 and 0x70.
QString bytesOfHex(const char* hex) { return Modulegral::Hexatexto(QLatin1String(hex)); }

}  // namespace

// The first byte holds the field in its top three bits and the identity less one in the low five,
// the second starts with two type bits, the third is the offset and the fourth the period code.
// For field 4, identity 2, type D, offset 0 and 1 s that gives 80 + 01 = 81, C0, 00 and 0A. A
// subscription has 00 as its fourth byte, which is how loading tells the two kinds apart.
TEST(ScanTable, EntriesPackIntoFourBytes) {
    struct Case {
        QStringList entry;
        const char* packed;
    };
    // The type bits are H 00, S 01, T 10 and D 11. The period bytes are those of Codigotiempo, so
    // 30 s ends in 5E and 1,5 s, written with a decimal comma, in 0F.
    const std::vector<Case> cases = {
        {{"Pub", "1", "2", "4", "0", "1", "0", "D"}, "81C0000A"},
        {{"Sub", "0", "5", "1", "12", "2", "1", "H"}, "24090C00"},
        {{"Pub", "30", "1", "0", "0", "1", "0", "H"}, "0000005E"},
        {{"Pub", "600", "1", "0", "0", "1", "0", "H"}, "000000CA"},
        {{"Pub", "3780", "1", "0", "0", "1", "0", "H"}, "000000FF"},
        {{"Pub", "1,5", "1", "0", "0", "1", "0", "H"}, "0000000F"},
        {{"Pub", "1", "32", "7", "63", "8", "7", "T"}, "FFBF3F0A"},
        // Out of range: low bits kept; a length of 9 packs as 0, a field of 9 as 1.
        {{"Pub", "1", "1", "9", "64", "9", "8", "S"}, "2040000A"},
        // An empty type is H, an unknown one D.
        {{"Sub", "0", "1", "0", "0", "1", "0", ""}, "00000000"},
        {{"Sub", "0", "1", "0", "0", "1", "0", "x"}, "00C00000"},
    };
    for (const Case& c : cases) {
        const QString packed = packScanTable(table({c.entry}), Client::Mqtt);
        EXPECT_EQ(packed, QLatin1String(c.packed)) << c.entry.join(',').toStdString();
    }
}

TEST(ScanTable, PackingStopsAtAForeignKindAndSkipsRowsThatDoNotQualify) {
    const TextGrid g = table({{"Pub", "1", "2", "4", "0", "1", "0", "D"},
                              {"Pub", "0", "2", "4", "0", "1", "0", "D"},  // publish without a period
                              {"", "", "", "", "", "", "", ""},            // empty: the walk goes on
                              {"Sub", "0", "0", "4", "0", "1", "0", "D"},  // no identity
                              {"Sub", "0", "3", "0", "1", "1", "0", "D"},
                              {"x", "1", "2", "4", "0", "1", "0", "D"},
                              {"Sub", "0", "4", "0", "1", "1", "0", "D"}});
    // Only the first and fifth rows are packed. The fifth gives 02 for identity 3 with field 0, C0
    // for type D, 01 for its offset and 00 as a subscription. The last row would qualify, but the
    // "x" before it has ended the walk.
    EXPECT_EQ(packScanTable(g, Client::Mqtt), QStringLiteral("81C0000A02C00100"));
    EXPECT_EQ(packScanTable(g, Client::Velcore), QString());
    EXPECT_EQ(packScanTable(table({}), Client::Mqtt), QString());
}

// The grid starts with text in five rows and gets four packed ones, so the fifth shows that old
// entries do not survive a load. The first call separates its rows with bars and the second has
// none.
TEST(ScanTable, LoadsPackedRowsAndClearsTheRest) {
    TextGrid g = table({{"Pub", "1", "2", "4", "0", "1", "0", "D"}, {"a"}, {"b"}, {"c"}, {"d"}});
    loadScanTable(g, Client::Mqtt, QStringLiteral("81C0000A|24090C00|0000005E|FFBF3F0A"));
    EXPECT_EQ(row(g, 1).mid(0, 8), (QStringList{"Pub", "1", "2", "4", "0", "1", "0", "D"}));
    EXPECT_EQ(row(g, 2).mid(0, 8), (QStringList{"Sub", "0", "5", "1", "12", "2", "1", "H"}));
    EXPECT_EQ(row(g, 3).mid(0, 2), (QStringList{"Pub", "30"}));
    EXPECT_EQ(row(g, 4).mid(0, 8), (QStringList{"Pub", "1", "32", "7", "63", "8", "7", "T"}));
    EXPECT_EQ(row(g, 5), QStringList(10, QString()));
    // A publish entry whose period codes as 00 loads as a subscription; a tail shorter than a row is ignored.
    loadScanTable(g, Client::Mqtt, QStringLiteral("81C0000081C"));
    // The eight digits 81C00000 differ from the first row above only in the last byte: 00 instead
    // of 0A.
    EXPECT_EQ(row(g, 1).mid(0, 2), (QStringList{"Sub", "0"}));
    // Row 2 held a subscription from the load before; the three digits "81C" left over do not make
    // a row, so it ends up blank.
    EXPECT_TRUE(g.cell(2, 0).isEmpty());
    // The Velcore client loads nothing.
    loadScanTable(g, Client::Velcore, QStringLiteral("24090C00"));
    EXPECT_EQ(g.cell(1, 0), QStringLiteral("Sub"));
}

// Only the first letter of the kind and of the type counts, in either case. Blank cells of a
// publish entry get the defaults 1 s, identity 2, field 4, offset 0, length 1, 0 and D.
TEST(ScanTable, NormalisesEntriesAndComputesTheirTopics) {
    TextGrid g = table({{"p", "", "", "", "", "", "", ""},
                        {"s", "5", "5", "1", "12", "2", "1", "hx"},
                        {"Pub", ",5", "33", "9", "0", "1", "0", "x"},
                        {"", "7", "1", "1", "1", "1", "1", "D"},
                        {"Pub", "1", "0", "0", "0", "1", "0", "s"},
                        {"", "", "", "", "", "", "", ""},
                        {"zz", "", "", "", "", "", "", ""}});
    normaliseScanTable(g, Client::Mqtt, QStringLiteral("0001"));
    // The topic is built from the normalised cells: the gateway's code after "tzo", p or s with a
    // two-digit identity, then field 4, offset 00, length 1, 0 and 3 for type D.
    EXPECT_EQ(row(g, 1).mid(0, 9), (QStringList{"Pub", "1", "2", "4", "0", "1", "0", "D", "tzo0001/p02/400103"}));
    // A subscription has no period of its own, so the 5 typed there becomes 0.
    EXPECT_EQ(row(g, 2).mid(0, 9), (QStringList{"Sub", "0", "5", "1", "12", "2", "1", "H", "tzo0001/s05/112210"}));
    // Identity 33 is beyond the 32 that five bits can hold and falls back to 2, and the unknown
    // type becomes D. The field 9 is kept in the cell and in the topic, although packing would
    // keep only its low three bits.
    EXPECT_EQ(row(g, 3).mid(0, 9), (QStringList{"Pub", "0.5", "2", "9", "0", "1", "0", "D", "tzo0001/p02/900103"}));
    EXPECT_EQ(row(g, 4), QStringList(10, QString()));  // a period without "Pub/Sub": cleared
    // Identities count from 1, so 0 also gives way to the default 2.
    EXPECT_EQ(g.cell(5, Identity), QStringLiteral("2"));
    EXPECT_EQ(g.cell(5, Type), QStringLiteral("S"));
    // The first row with both cells blank ends the normalisation: later rows keep their texts.
    EXPECT_EQ(g.cell(7, 0), QStringLiteral("zz"));
    // Other clients are left alone.
    TextGrid other = table({{"p"}});
    normaliseScanTable(other, Client::ModbusTcp, QStringLiteral("0001"));
    EXPECT_EQ(other.cell(1, 0), QStringLiteral("p"));
}

// Both row counts include the heading row: 32 entries for Mqtt and 16 for Velcore. Changing the
// client lays out the same grid again, so entries already typed stay while the headings are
// replaced.
TEST(ScanTable, LayoutsKeepTheCellsThatRemain) {
    TextGrid g = table({{"Pub", "1", "2", "4", "0", "1", "0", "D", "t", "x"}});
    EXPECT_EQ(g.rows(), 33);
    EXPECT_EQ(g.columns(), 10);
    EXPECT_EQ(g.cell(0, 8), QString::fromUtf8("Tópico"));
    layoutScanTable(g, Client::Velcore);
    EXPECT_EQ(g.rows(), 17);
    EXPECT_EQ(g.columns(), 9);
    EXPECT_EQ(g.cell(0, 0), QStringLiteral("Buffer"));
    EXPECT_EQ(g.cell(0, 8), QString());
    EXPECT_EQ(g.cell(1, 1), QStringLiteral("1"));
    EXPECT_EQ(scanColumnWidths(Client::Mqtt), (QList<int>{10, 10, 10, 10, 10, 10, 10, 8, 19, 12}));
}

TEST(ScanTable, BlockAnswersGiveRowsErasedBlocksAndFailures) {
    bool erased = false;
    // The block is 32 characters, eight entries of four bytes. The second entry is all FF and so
    // are the last five, and erased entries are dropped without ending the walk, so the third
    // still comes out right behind the first.
    const QString block = bytesOfHex("81C0000AFFFFFFFFFFBF3F0A") + QString(20, QChar(0xFF));
    EXPECT_EQ(scanBlockRows(block, &erased), std::optional<QString>(QStringLiteral("81C0000AFFBF3F0A")));
    EXPECT_FALSE(erased);
    // An erased block is a valid answer with no rows, so the result holds an empty text and the
    // flag is set. Having no value at all is kept for an answer of the wrong length.
    EXPECT_EQ(scanBlockRows(QString(32, QChar(0xFF)), &erased), std::optional<QString>(QString()));
    EXPECT_TRUE(erased);
    EXPECT_EQ(scanBlockRows(QString(31, QChar('A')), &erased), std::nullopt);
}

TEST(ParameterBlocks, PayloadsOfAWrite) {
    Parameters p;
    p[1] = QStringLiteral("red");
    p[2] = QStringLiteral("clave");
    p[3] = QStringLiteral("10.0.0.1");
    p[4] = QStringLiteral("1883");
    p[5] = QStringLiteral("tok");
    p[6] = QStringLiteral("12");
    p[7] = QStringLiteral("1");
    p[8] = QStringLiteral("70000");
    EXPECT_EQ(block1(p), QStringLiteral("\"red\",\"clave\""));
    EXPECT_EQ(block2(p), QStringLiteral("\"10.0.0.1\",1883"));
    EXPECT_EQ(block4(p), QStringLiteral("\"tok\""));
    // The decimal digits of both numbers go in as hex digits, four for each: 12 becomes 00 12, not
    // 00 0C. The two bytes of the code follow, or zeros when it is empty.
    EXPECT_EQ(block5(p, QStringLiteral("BEEF")), bytesOfHex("00120001BEEF"));
    EXPECT_EQ(block5(p, QString()), bytesOfHex("001200010000"));
    // This number goes in as binary in two bytes, so 70000 wraps to 70000 - 65536 = 4464, which is
    // 0x1170.
    EXPECT_EQ(block6(p), bytesOfHex("1170"));
    p[6] = QStringLiteral("123456");
    p[8] = QString();
    // Only the last four digits of 123456 fit.
    EXPECT_EQ(Left(block5(p, QStringLiteral("0001")), 2), bytesOfHex("3456"));
    EXPECT_EQ(block6(p), bytesOfHex("0000"));
    // Row 0 means that every parameter can be written; the empty p[8] is no obstacle.
    EXPECT_EQ(unwritableRow(p), 0);
    Parameters q = p;
    // A quote inside the text would end it early, since block 1 puts its texts between quotes.
    q[2] = QStringLiteral("cla\"ve");
    EXPECT_EQ(unwritableRow(q), 2);
    q = p;
    // The port is written without quotes after a comma, so a comma of its own would split it in
    // two.
    q[4] = QStringLiteral("18,83");
    EXPECT_EQ(unwritableRow(q), 4);
    q = p;
    // With its two quotes the text takes 256 characters, one more than a single length byte can
    // count.
    q[5] = QString(254, QLatin1Char('t'));
    EXPECT_EQ(unwritableRow(q), 5);
}

TEST(ParameterBlocks, ReadAnswersByBlock) {
    // An answer starts with one character whose code is the length of the block behind it.
    const auto answer = [](const QString& block) { return Chr(block.size()) + block; };
    EXPECT_EQ(readBlock(1, answer(QStringLiteral("\"red\",\"clave\"")))->values, (QStringList{"red", "clave"}));
    EXPECT_EQ(readBlock(2, answer(QStringLiteral("\"10.0.0.1\",1883")))->values, (QStringList{"10.0.0.1", "1883"}));
    EXPECT_EQ(readBlock(4, answer(QStringLiteral("\"tok\"")))->values, QStringList{"tok"});
    const auto five = readBlock(5, answer(bytesOfHex("00120001BEEF")));
    // Stops the test here when the block was refused, before the optional is dereferenced.
    ASSERT_TRUE(five);
    // The first number keeps its four digits as text, while the second loses its leading zeros.
    EXPECT_EQ(five->values, (QStringList{"0012", "1"}));
    EXPECT_EQ(five->code, QStringLiteral("BEEF"));
    EXPECT_EQ(readBlock(6, answer(bytesOfHex("1170")))->values, QStringList{"4464"});
    // An erased gateway: empty texts, the code FFFF.
    EXPECT_EQ(readBlock(1, answer(QString(16, QChar(0xFF))))->values, (QStringList{"", ""}));
    EXPECT_EQ(readBlock(5, answer(QString(6, QChar(0xFF))))->code, QStringLiteral("FFFF"));
    // A short answer, a block of another shape, and a length byte that does not match fail.
    EXPECT_EQ(readBlock(1, answer(QStringLiteral("\"10.0.0.1\",1883"))), std::nullopt);
    EXPECT_EQ(readBlock(2, answer(QStringLiteral("\"red\",\"clave\""))), std::nullopt);
    EXPECT_EQ(readBlock(5, answer(bytesOfHex("0012"))), std::nullopt);
    // The length byte says 9, but only five characters follow, the quotes included.
    EXPECT_EQ(readBlock(4, Chr(9) + QStringLiteral("\"tok\"")), std::nullopt);
    // The error words count wherever they stand in the answer, and an answer of blanks alone is a
    // failure too.
    EXPECT_TRUE(failedAnswer(QStringLiteral("xxLINK ERRORxx")));
    EXPECT_TRUE(failedAnswer(QStringLiteral("   ")));
    EXPECT_FALSE(failedAnswer(QStringLiteral("OK")));
}
