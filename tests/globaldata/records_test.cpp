// Stored forms of constants, tables, redirections and set-point arrays, and the number forms of the grids.
#include <gtest/gtest.h>

#include "globaldata/globalrecords.h"
#include "globaldatatest.h"

using namespace globaldata;

TEST(NumberForms, DecimalAndHexadecimalCells) {
    struct Case {
        const char* cell;
        // In toDecimal this member holds the expected decimal text instead.
        const char* hex;  // nullptr: cannot be converted
    };
    // An empty cell counts as 0, and trailing letters are dropped, so 12abc converts as 12 and
    // gives C. Halves round to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Results must fit a
    // signed 32-bit number, and negative ones appear as eight digits.
    const Case toHex[] = {{"255", "FF"},
                          {"0", "0"},
                          {"-1", "FFFFFFFF"},
                          {"65536", "10000"},
                          {"12abc", "C"},
                          {"", "0"},
                          {"2.5", "2"},
                          {"3.5", "4"},
                          {"2147483647", "7FFFFFFF"},
                          {"2147483648", nullptr},
                          {"-2147483649", nullptr}};
    for (const Case& c : toHex) {
        const std::optional<QString> v = decimalToHex(QString::fromUtf8(c.cell));
        // A missing result becomes "?", which matches no expected text, so an unexpected refusal
        // fails the case.
        if (!c.hex) EXPECT_FALSE(v.has_value()) << c.cell;
        else EXPECT_EQ(v.value_or(QStringLiteral("?")), QString::fromUtf8(c.hex)) << c.cell;
    }
    // Four digits are read as a signed 16-bit word, so 8000 gives -32768, while the five digits of
    // 10000 give 65536. The two conversions are therefore not inverses: 40000 becomes 9C40, which
    // comes back as -25536.
    const Case toDecimal[] = {{"FFFF", "-1"},         {"8000", "-32768"}, {"7FFF", "32767"}, {"10000", "65536"},
                              {"FF", "255"},          {"ff", "255"},      {"", "0"},         {"FFFFFFFF", "-1"},
                              {"123456789", nullptr}, {"G1", "0"}};
    for (const Case& c : toDecimal) {
        const std::optional<QString> v = hexToDecimal(QString::fromUtf8(c.cell));
        if (!c.hex) EXPECT_FALSE(v.has_value()) << c.cell;
        else EXPECT_EQ(v.value_or(QStringLiteral("?")), QString::fromUtf8(c.hex)) << c.cell;
    }
}

TEST(ArrayWords, WordsAreTwoMaskedBytesHighFirst) {
    // An array at word position 3 with the value 300 in its first word: bytes 6 and 7 become 1 and 44.
    QStringList bytes = QString(16, QLatin1Char('0')).split(QString(), Qt::SkipEmptyParts);
    // Splitting on an empty separator also yields an empty string at each end; SkipEmptyParts
    // drops both, leaving one cell per character.
    ASSERT_EQ(bytes.size(), 16);
    EXPECT_FALSE(writeArrayWords(bytes, 3, {300}).has_value());
    EXPECT_EQ(bytes.mid(6, 2), (QStringList{QStringLiteral("1"), QStringLiteral("44")}));
    EXPECT_EQ(arrayWords(bytes, 3, 1), QList<qint64>{300});

    struct Case {
        qint64 value;
        const char* high;
        const char* low;
    };
    // -1 and 65535 give the same byte pair, so the stored bytes no longer tell a signed word from
    // an unsigned one.
    for (const Case& c : {Case{-1, "255", "255"}, Case{-32768, "128", "0"}, Case{65535, "255", "255"},
                          Case{256, "1", "0"}, Case{0, "0", "0"}}) {
        // Starting from 9 shows that the zero bytes are really written.
        QStringList b(2, QStringLiteral("9"));
        EXPECT_FALSE(writeArrayWords(b, 0, {c.value}).has_value()) << c.value;
        EXPECT_EQ(b, (QStringList{QLatin1String(c.high), QLatin1String(c.low)})) << c.value;
    }
    // A value outside -32768..65535 refuses the whole write and names the word.
    QStringList b(6, QStringLiteral("7"));
    // The result is the index within the values passed, not a byte position. The valid 1 before
    // the refused 65536 must not reach the list either.
    EXPECT_EQ(writeArrayWords(b, 0, {1, 65536, 2}), std::optional<int>(1));
    EXPECT_EQ(writeArrayWords(b, 0, {-32769}), std::optional<int>(0));
    EXPECT_EQ(b, QStringList(6, QStringLiteral("7")));
    // A word whose bytes do not both lie in the list is skipped.
    QStringList three(3, QStringLiteral("0"));
    // Word 1 needs bytes 2 and 3, but the list ends at byte 2. Skipping is not an error, so no
    // index is returned.
    EXPECT_FALSE(writeArrayWords(three, 1, {513}).has_value());
    EXPECT_EQ(three, QStringList(3, QStringLiteral("0")));
    // Missing bytes read as 0.
    EXPECT_EQ(arrayWords(QStringList{QStringLiteral("2")}, 0, 2), (QList<qint64>{512, 0}));
}

TEST(TableRecords, RecordLines) {
    EXPECT_EQ(constantRecord(QStringLiteral(":KTE004"), QStringLiteral("Tope"), QStringLiteral("12")),
              QStringLiteral("<:KTE004>Tope|12|Fix|||||||||"));
    // The entry count, in brackets and in field 1, comes from the list; the offset 4 is the
    // caller's.
    EXPECT_EQ(
        tableRecord({QStringLiteral(":ROM002"), QStringLiteral("tabla_2"), {QStringLiteral("5"), QStringLiteral("6")}},
                    4),
        QStringLiteral("<:ROM002>tabla_2[2]|2|p=4||5;6|||||||"));
    // A table without entries is stored with the single entry 0.
    EXPECT_EQ(tableRecord({QStringLiteral(":ROM003"), QStringLiteral("vacia"), {}}, 0),
              QStringLiteral("<:ROM003>vacia[1]|1|p=0||0|||||||"));
    EXPECT_EQ(storedEntries(QStringList(200, QStringLiteral("1"))).size(), kMaxTableEntries);
}

class StoredFormsTest : public GlobaldataTest {};

TEST_F(StoredFormsTest, ValueTablesGetRunningOffsetsAndTheirList) {
    const QString list = markedRecord(QStringLiteral("FIND=>ROM"));
    ASSERT_EQ(list, QStringLiteral(":TBL002"));
    QStringList sixteen;
    for (int i = 0; i < 16; ++i) sixteen << QString::number(100 + i);
    writeTables(QStringLiteral("ROM"),
                {{QStringLiteral(":ROM000"), QStringLiteral("a"), {"1", "2", "3", "4"}},
                 {QStringLiteral(":ROM001"), QStringLiteral("b"), {}},
                 {QStringLiteral(":ROM002"), QStringLiteral("c"), sixteen}},
                list, QString());
    // Each offset is the sum of the stored counts before it. The empty table b is stored as one 0,
    // so c starts at 4 + 1 = 5.
    EXPECT_EQ(block(QStringLiteral("ROM")),
              (QStringList{QStringLiteral("<:ROM000>a[4]|4|p=0||1;2;3;4|||||||"),
                           QStringLiteral("<:ROM001>b[1]|1|p=4||0|||||||"),
                           QStringLiteral("<:ROM002>c[16]|16|p=5||") + sixteen.join(';') + QStringLiteral("|||||||")}));
    // The list record counts stored entries: 4 + 1 + 16 = 21.
    EXPECT_EQ(field(list, 1), QStringLiteral("21"));
    EXPECT_EQ(field(list, 3).split(';').size(), 21);
    EXPECT_EQ(field(list, 3), QStringLiteral("1;2;3;4;0;") + sixteen.join(';'));
    // The library's fields of the list record stay.
    EXPECT_EQ(field(list, 2), QStringLiteral("FIND=>ROM"));
    EXPECT_EQ(field(list, 5), QStringLiteral("R"));
}

TEST_F(StoredFormsTest, RedirectionsAreTranslatedForTheTarget) {
    const QString list = markedRecord(QStringLiteral("FIND=>RDR"));
    const QString rdi = markedRecord(QStringLiteral("FIND=>RDI"));
    writeTables(QStringLiteral("RDR"), {{QStringLiteral(":RDR000"), QStringLiteral("r"), {"INP005", "OUT012"}}}, list,
                rdi);
    EXPECT_EQ(block(QStringLiteral("RDR")), QStringList{QStringLiteral("<:RDR000>r[2]|2|p=0||INP005;OUT012|||||||")});
    EXPECT_EQ(field(list, 1), QStringLiteral("2"));
    EXPECT_EQ(field(rdi, 1), QStringLiteral("2"));
    // The operand names come from the loaded tags, without their first four characters, so the
    // expectation follows the target in use.
    const QString med = core.Ambtag(QStringLiteral("$OPRMED")).mid(4);
    const QString out = core.Ambtag(QStringLiteral("$OPROUT")).mid(4);
    // With an empty name the comparison below could pass on a translation that lacks its operand.
    ASSERT_FALSE(med.isEmpty());
    // The prefix selects the operand and the number loses its leading zeros: INP005 becomes the
    // $OPRMED name followed by (5).
    EXPECT_EQ(field(rdi, 3), QLatin1Char('&') + med + QStringLiteral("(5);&") + out + QStringLiteral("(12)"));
}

TEST_F(StoredFormsTest, ABlockWithoutItsClosingLineIsLeftAlone) {
    QString text = core.coreText();
    text.replace(QStringLiteral("</ROM>"), QStringLiteral("</ROX>"));
    core.setCoreText(text);
    // Empty record keys leave the ROM block as the only thing this call could change.
    writeTables(QStringLiteral("ROM"), {{QStringLiteral(":ROM000"), QStringLiteral("a"), {"1"}}}, QString(), QString());
    EXPECT_EQ(core.coreText(), text);
    writeConstants({});
    EXPECT_EQ(core.coreText(), text);
}
