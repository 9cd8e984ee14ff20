// The gateway's time code and the table export of the trace log.
#include <gtest/gtest.h>

#include <vector>

#include "seriallink/linkrig.h"
#include "tracer/modulegral_tracer.h"

using Modulegral::Codigotiempo;
using Modulegral::Exportatabla;

// The top two bits of the code choose a unit of 0.1, 1, 6 or 60 s and the low six bits count it.
// The unit changes above 6, 60 and 360 s, and fractions of a unit are dropped: 100 s is 16 units
// of 6 s, so 80 + 10 = 90. The count wraps after 63, so 3780 s gives FF but 3840 s gives C0.
TEST(Codigotiempo, CodesPeriodsByTheirUnit) {
    struct Case {
        const char* seconds;
        const char* code;
    };
    const Case cases[] = {
        {"0", "00"},   {"0.5", "05"},  {"1", "0A"},    {"6", "3C"},   {"7", "47"},   {"30", "5E"},
        {"60", "7C"},  {"61", "8A"},   {"65", "8A"},   {"100", "90"}, {"360", "BC"}, {"361", "C6"},
        {"600", "CA"}, {"3780", "FF"}, {"3840", "C0"}, {"1,5", "0F"}, {"1.5", "0F"}, {"6.5", "46"},
        {"6.4", "46"}, {"0.04", "00"}, {"0.1", "01"},  {"abc", "00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Codigotiempo(QStringLiteral("COD"), QLatin1String(c.seconds)), QLatin1String(c.code)) << c.seconds;
    // A period beyond any whole number still codes as a byte.
    EXPECT_EQ(Codigotiempo(QStringLiteral("COD"), QStringLiteral("1e300")).size(), 2);
}

// Reading multiplies the count by its unit: 8A is 10 times 6 s. Periods cut when coded do not come
// back whole, so 61 and 65 s both read as 60. A count of zero is 0 s in every unit.
TEST(Codigotiempo, ReadsCodesAsSeconds) {
    struct Case {
        const char* code;
        const char* seconds;
    };
    const Case cases[] = {{"05", "0.5"},  {"0A", "1"}, {"3F", "6.3"}, {"47", "7"}, {"8A", "60"}, {"CA", "600"},
                          {"FF", "3780"}, {"00", "0"}, {"40", "0"},   {"80", "0"}, {"C0", "0"},  {"zz", "0"}};
    for (const Case& c : cases)
        EXPECT_EQ(Codigotiempo(QStringLiteral("TIM"), QLatin1String(c.code)), QLatin1String(c.seconds)) << c.code;
    EXPECT_EQ(Codigotiempo(QStringLiteral("XYZ"), QStringLiteral("5")), QString());
}

// The table is indexed by column and then by row, while the export writes row by row. Both ranges
// include their ends, and each cell is followed by a tab, even the last of a line.
TEST(Exportatabla, WritesOneTabbedLinePerRow) {
    std::vector<std::vector<qint32>> table(4, std::vector<qint32>(4096, 0));
    table[0][0] = 12;
    table[0][1] = 15;
    table[2][1] = -40;
    EXPECT_EQ(Exportatabla(table, 0, 3, 0, 1, QString()), QStringLiteral("12\t0\t0\t0\t\r\n15\t0\t-40\t0\t\r\n"));
    // NUMBER puts a blank where a negative number has its sign.
    EXPECT_EQ(Exportatabla(table, 0, 3, 0, 1, QStringLiteral("NUMBER")),
              QStringLiteral(" 12\t 0\t 0\t 0\t\r\n 15\t 0\t-40\t 0\t\r\n"));
    // A last row before the first gives no lines.
    EXPECT_EQ(Exportatabla(table, 0, 3, 1, 0, QString()), QString());
    // Cells outside the table are empty.
    EXPECT_EQ(Exportatabla(table, 3, 4, 4095, 4096, QString()), QStringLiteral("0\t\t\r\n\t\t\r\n"));
}

// The value differs in every cell and is negative up to row 749, so a cell lost, repeated or out
// of place changes the text. The ranges start and end on both sides of row 200 and end on both
// sides of row 400.
TEST(Exportatabla, GroupedAssemblyGivesTheSameLinesAsOneByOne) {
    std::vector<std::vector<qint32>> table(4, std::vector<qint32>(4096, 0));
    for (int r = 0; r < 4096; ++r)
        for (int c = 0; c < 4; ++c) table[size_t(c)][size_t(r)] = r * 4 + c - 3000;
    for (int first : {0, 150, 199, 201, 4000}) {
        for (int last : {0, 200, 201, 399, 400, 4094}) {
            if (last < first) continue;
            QString expected;
            for (int r = first; r <= last; ++r) {
                for (int c = 0; c < 4; ++c)
                    expected += QString::number(table[size_t(c)][size_t(r)]) + QLatin1Char('\t');
                expected += QStringLiteral("\r\n");
            }
            EXPECT_EQ(Exportatabla(table, 0, 3, first, last, QString()), expected) << first << " " << last;
        }
    }
    EXPECT_EQ(Exportatabla(table, 0, 3, 0, 4094, QString()).count(QStringLiteral("\r\n")), 4095);
}
