/*
 * These tests fix the behaviour of text and number helpers modelled on Basic's: positions that
 * count from one, lenient reading of numbers, rounding, padding and Windows-1252 character codes.
 * Most are tables of an input and its exact answer, with the edge cases as rows. The substring
 * search is also compared with Qt's own indexOf on thousands of generated texts. Several helpers
 * lean on each other's rules, as ValInt does on the reading and rounding of numbers, so a changed
 * rule can show in more than one test.
 */
#include <gtest/gtest.h>

#include "platform/basictext.h"

#include <cmath>
#include <random>

using namespace txt;

namespace {

struct InStrCase {
    const char* hay;
    const char* needle;
    int start;
    int expected;
};

// A start below 1 counts as 1. An empty needle is found at the start itself, but not past the end:
// 2 in "abc" gives 2, while 4 gives 0. In an empty text it is still found at 1.
TEST(BasicText, InStrCountsFromOneAndAnswersZeroWhenAbsent) {
    const InStrCase cases[] = {
        {"abcabc", "b", 1, 2},
        {"abcabc", "b", 3, 5},
        {"abcabc", "b", 6, 0},
        {"abc", "x", 1, 0},
        {"abc", "c", 3, 3},
        {"abc", "c", 4, 0},
        {"abc", "a", 0, 1},
        {"abc", "a", -5, 1},
        {"abc", "", 2, 2},
        {"abc", "", 4, 0},
        {"", "", 1, 1},
        {"", "a", 1, 0},
        {"\r\n<A>\r\n", "\r\n<", 1, 1},
        {"\r\n<A>\r\n", "\n<", 1, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InStr(QString::fromUtf8(c.hay), QString::fromUtf8(c.needle), c.start), c.expected)
            << c.hay << " / " << c.needle << " from " << c.start;
}

// Texts of a few characters, so that many positions match a needle's first and last characters but not its middle;
// lengths around the widths a search takes at a time, and needles that end right at the end of the text.
TEST(BasicText, InStrFindsTheFirstMatchAtEveryLengthAndStart) {
    // The fixed seed gives the same texts in every run, so the round named in a failure can be
    // repeated.
    std::mt19937 random(37);
    const QString alphabet = QStringLiteral("<\r\n>ab");
    const auto randomText = [&](int length) {
        QString t;
        for (int i = 0; i < length; ++i) t += alphabet.at(static_cast<int>(random() % alphabet.size()));
        return t;
    };
    for (int round = 0; round < 3000; ++round) {
        // The first 2000 rounds take 0 to 69 characters, the others 200 to 999.
        const int length = round < 2000 ? static_cast<int>(random() % 70) : 200 + static_cast<int>(random() % 800);
        const QString hay = randomText(length);
        // Needles have 2 to 24 characters.
        const int size = 2 + static_cast<int>(random() % 23);
        // Half the needles are taken from the text (often from its end), the others are made up.
        QString needle;
        // The length is tested first: with a needle longer than the text, the remainder below
        // could be taken by zero.
        if (length >= size && random() % 2 == 0) {
            const int at = random() % 3 == 0 ? length - size : static_cast<int>(random() % (length - size + 1));
            needle = hay.mid(at, size);
        } else {
            // A made-up needle may still occur in the text, so the expected answer is always
            // searched for, not assumed to be "absent".
            needle = randomText(size);
        }
        // Starts run from 1 to two past the text's length.
        const int start = 1 + static_cast<int>(random() % (length + 2));
        // indexOf counts from 0 and answers -1 for absent, so adding 1 gives both the position
        // from one and the 0. A start past the end is absent without a search.
        const qsizetype expected = start > length ? -1 : hay.indexOf(needle, start - 1);
        ASSERT_EQ(InStr(hay, needle, start), static_cast<int>(expected + 1))
            << "round " << round << ": " << needle.size() << " characters from " << start << " in " << length;
    }
}

// The start is the last position a match may cover, not where it may begin. Without one the whole
// text counts, and 0 leaves nothing to search.
TEST(BasicText, InStrRevFindsMatchesEndingBeforeStart) {
    EXPECT_EQ(InStrRev(QStringLiteral("abcabc"), QStringLiteral("bc")), 5);
    EXPECT_EQ(InStrRev(QStringLiteral("abcabc"), QStringLiteral("bc"), 5), 2);  // "bc" at 5 would end at 6
    EXPECT_EQ(InStrRev(QStringLiteral("abcabc"), QStringLiteral("bc"), 6), 5);
    EXPECT_EQ(InStrRev(QStringLiteral("abcabc"), QStringLiteral("x")), 0);
    EXPECT_EQ(InStrRev(QStringLiteral("abc"), QStringLiteral("a"), 0), 0);
    EXPECT_EQ(InStrRev(QString(), QStringLiteral("a")), 0);
}

// Arguments out of range are cut to what the text has: a start of 0 reads as 1 with the full
// count, a negative length gives an empty text, and one too long gives all there is.
TEST(BasicText, SubstringsTolerateAnyArgument) {
    const QString s = QStringLiteral("Hola");
    EXPECT_EQ(Mid(s, 2, 2), QStringLiteral("ol"));
    EXPECT_EQ(Mid(s, 2), QStringLiteral("ola"));
    EXPECT_EQ(Mid(s, 0, 2), QStringLiteral("Ho"));
    EXPECT_EQ(Mid(s, 5), QString());
    EXPECT_EQ(Mid(s, 3, 100), QStringLiteral("la"));
    EXPECT_EQ(Mid(s, 2, 0), QString());
    EXPECT_EQ(Left(s, -1), QString());
    EXPECT_EQ(Left(s, 9), s);
    EXPECT_EQ(Right(s, 2), QStringLiteral("la"));
    EXPECT_EQ(Right(s, 9), s);
    EXPECT_EQ(Right(s, -3), QString());
    // Only spaces are trimmed; the tab stays and shields the space before it.
    EXPECT_EQ(Trim(QStringLiteral("  a b \t ")), QStringLiteral("a b \t"));
}

// An empty text splits into no items, not into one empty item, while empty items between or after
// separators are kept. An index outside the list gives an empty text.
TEST(BasicText, SplitAndItemCountFromZero) {
    EXPECT_TRUE(Split(QString(), QStringLiteral("|")).isEmpty());
    EXPECT_EQ(Split(QStringLiteral("a||b|"), QStringLiteral("|")), (QStringList{"a", "", "b", ""}));
    EXPECT_EQ(Item(QStringLiteral("a|b|c"), 0, QStringLiteral("|")), QStringLiteral("a"));
    EXPECT_EQ(Item(QStringLiteral("a|b|c"), 2, QStringLiteral("|")), QStringLiteral("c"));
    EXPECT_EQ(Item(QStringLiteral("a|b|c"), 3, QStringLiteral("|")), QString());
    EXPECT_EQ(Item(QStringLiteral("a|b|c"), -1, QStringLiteral("|")), QString());
    EXPECT_EQ(Item(QStringLiteral("a;;b"), 1, QStringLiteral(";")), QString());
    EXPECT_EQ(Item(QStringLiteral("a::b::c"), 2, QStringLiteral("::")), QStringLiteral("c"));
}

struct ValCase {
    const char* text;
    double expected;
};

// Blanks are skipped even between digits, so "1 2 3" is 123, and reading stops at the first
// character that does not fit. A comma is such a character, D marks an exponent as E does, an
// exponent without digits is ignored, and a number too large for a double gives 0.
TEST(BasicText, ValReadsLikeBasic) {
    // Hexadecimal values up to FFFF are signed 16-bit numbers: &H8000 is 32768 - 65536 = -32768.
    // Larger ones are signed 32-bit numbers, so &H10000 is 65536 and &HFFFFFFFF is -1. A bare &
    // reads as octal: &17 is 1 * 8 + 7 = 15.
    const ValCase cases[] = {
        {"", 0},
        {"abc", 0},
        {"12", 12},
        {"  12  ", 12},
        {"1 2 3", 123},
        {"-7", -7},
        {"+7", 7},
        {"3.25", 3.25},
        {"3,25", 3},
        {".5", 0.5},
        {"12abc", 12},
        {"1E3", 1000},
        {"1D2", 100},
        {"2E", 2},
        {"1.5.2", 1.5},
        {"&H10", 16},
        {"&hff", 255},
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H7FFF", 32767},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&H80000000", -2147483648.0},
        {"&HG", 0},
        {"&O17", 15},
        {"&17", 15},
        {"\t5", 5},
        {"-", 0},
        {"1e400", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// A half goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4. NaN gives 0.
TEST(BasicText, RoundingIsHalfToEven) {
    const struct {
        double v;
        qint64 r;
    } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.49, 2}, {2.51, 3}, {NAN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundEven(c.v), c.r) << c.v;
    EXPECT_EQ(ValInt(QStringLiteral("2.5")), 2);
}

// Numbers read from damaged files saturate, and leave room for 64-bit sums and products of two of them.
TEST(BasicText, ConversionsToIntegersSaturate) {
    // Up to 2^53 a double holds each whole number exactly; RoundEven stops there in both
    // directions.
    constexpr qint64 exact = qint64(1) << 53;
    const struct {
        double v;
        qint64 r;
    } rounded[] = {
        {1e30, exact}, {-1e30, -exact}, {INFINITY, exact}, {-INFINITY, -exact}, {9e99, exact}, {-2.5, -2},
    };
    for (const auto& c : rounded) EXPECT_EQ(RoundEven(c.v), c.r) << c.v;
    const qint64 big = RoundEven(Val(QStringLiteral("9E99")));
    EXPECT_EQ(2 * big - 1, 2 * exact - 1);
    // 1000 * 2^53 is about 9.007e18, just under the 64-bit limit of about 9.223e18.
    EXPECT_GT(big * 999 + big, big);

    // ValInt stops at the 32-bit limits instead of wrapping. &HFFFFFFFF does not saturate, as it
    // is already read as -1.
    const struct {
        const char* text;
        qint32 r;
    } ints[] = {
        {"1e20", std::numeric_limits<qint32>::max()},
        {"-9E9", std::numeric_limits<qint32>::min()},
        {"9E9", std::numeric_limits<qint32>::max()},
        {"2147483647", 2147483647},
        {"&HFFFFFFFF", -1},
    };
    for (const auto& c : ints) EXPECT_EQ(ValInt(QString::fromUtf8(c.text)), c.r) << c.text;
    EXPECT_EQ(SaturateInt(exact), std::numeric_limits<qint32>::max());
    EXPECT_EQ(SaturateInt(-exact), std::numeric_limits<qint32>::min());
    EXPECT_EQ(SaturateInt(-7), -7);
}

// Negative numbers show their two's complement, in 32 bits for Hex and 16 for Hex16. 70000 does
// not fit 16 bits and keeps its five digits. HexPad never cuts, while ZeroFill of a text keeps
// only the last characters: "1234" in 3 gives "234".
TEST(BasicText, HexAndZeroFilling) {
    EXPECT_EQ(Hex(255), QStringLiteral("FF"));
    EXPECT_EQ(Hex(0), QStringLiteral("0"));
    EXPECT_EQ(Hex(-1), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(Hex16(-1), QStringLiteral("FFFF"));
    EXPECT_EQ(Hex16(70000), QStringLiteral("11170"));
    EXPECT_EQ(HexPad(10, 4), QStringLiteral("000A"));
    EXPECT_EQ(HexPad(0x12345, 4), QStringLiteral("12345"));
    EXPECT_EQ(ZeroFill(QStringLiteral("7"), 3), QStringLiteral("007"));
    EXPECT_EQ(ZeroFill(QStringLiteral("1234"), 3), QStringLiteral("234"));
    EXPECT_EQ(ZeroFill(QString(), 2), QStringLiteral("00"));
    EXPECT_EQ(ZeroFill(qint64(7), 3), QStringLiteral("007"));
    // For a number the sign takes one of the places, and the zeros go after it.
    EXPECT_EQ(ZeroFill(qint64(-7), 3), QStringLiteral("-07"));
    EXPECT_EQ(ZeroFill(qint64(-100), 3), QStringLiteral("-100"));  // never "0-100" or "100"
    EXPECT_EQ(ZeroFill(qint64(-100), 5), QStringLiteral("-0100"));
}

// Seconds and hundredths always have two digits: "0:3.8" would read as 3.8 s for 3.08 s.
TEST(BasicText, ClockTexts) {
    // 6502 hundredths are 65.02 s, so 1:05.02. Minutes run on past 59 without hours, and a
    // negative time shows as zero.
    const struct {
        qint64 hundredths;
        const char* text;
    } cases[] = {{0, "0:00.00"},       {308, "0:03.08"},     {6002, "1:00.02"}, {6502, "1:05.02"},
                 {359999, "59:59.99"}, {360000, "60:00.00"}, {-5, "0:00.00"}};
    for (const auto& c : cases) EXPECT_EQ(ClockText(c.hundredths), QLatin1String(c.text)) << c.hundredths;
}

TEST(BasicText, NumberTexts) {
    EXPECT_EQ(NumText(12), QStringLiteral("12"));
    EXPECT_EQ(NumText(-3), QStringLiteral("-3"));
    EXPECT_EQ(NumText(0.5), QStringLiteral("0.5"));
    EXPECT_EQ(NumText(1.25), QStringLiteral("1.25"));
    // The sum is slightly more than 0.3 as a double; the text must not show that.
    EXPECT_EQ(NumText(0.1 + 0.2), QStringLiteral("0.3"));
    // Str keeps a place for the sign, a space when there is none, and drops the zero before the
    // point.
    EXPECT_EQ(Str(5), QStringLiteral(" 5"));
    EXPECT_EQ(Str(-5), QStringLiteral("-5"));
    EXPECT_EQ(Str(0.5), QStringLiteral(" .5"));
    EXPECT_TRUE(IsNumeric(QStringLiteral(" 12.5 ")));
    EXPECT_TRUE(IsNumeric(QStringLiteral("&HFF")));
    // The whole text must be a number here, whereas Val reads the digits in front.
    EXPECT_FALSE(IsNumeric(QStringLiteral("12a")));
    EXPECT_FALSE(IsNumeric(QString()));
}

// Codes are Windows-1252 bytes, not Unicode numbers: the euro sign is U+20AC but gives 0x80. An
// empty text gives 0.
TEST(BasicText, CharacterCodesUseWindows1252) {
    EXPECT_EQ(Asc(QStringLiteral("A")), 65);
    EXPECT_EQ(Asc(QString()), 0);
    EXPECT_EQ(Asc(QStringLiteral("€")), 0x80);
    EXPECT_EQ(Asc(QStringLiteral("ó")), 0xF3);
    EXPECT_EQ(Asc(QStringLiteral("¦")), 0xA6);
    EXPECT_EQ(Chr(0x80), QStringLiteral("€"));
    EXPECT_EQ(Chr(0xF3), QStringLiteral("ó"));
    // Only the low eight bits count: 321 - 256 = 65.
    EXPECT_EQ(Chr(256 + 65), QStringLiteral("A"));
}

}  // namespace
