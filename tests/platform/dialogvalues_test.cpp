/*
 * Checks the number, range, text, time, day and list conversions of the dialog editors by feeding
 * them literal texts and comparing the answers with expected ones. Most tests walk a table with
 * EXPECT checks and stream the input after a failure, so one bad row neither hides the rows after
 * it nor leaves its input unnamed. The tests share no state beyond the literal helper q and can
 * run in any order. Where two functions undo each other, as with splitting and joining a time, a
 * value is also sent through both and must come back.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/dialogvalues.h"

using namespace dlgval;

namespace {

// Decodes as UTF-8, so accented literals such as "límites" or "MOTOR Ñ" match only while this
// source is stored and compiled as UTF-8. Reading them as Latin-1 would turn each accented letter
// into two characters.
QString q(const char* s) { return QString::fromUtf8(s); }

TEST(DialogValues, ModeWordsAreFoundAnywhereAsUpperCaseSubstrings) {
    const DialogMode a = parseMode(q("OK_NO_ESC_WAIT_TIME=20000"));
    EXPECT_TRUE(a.ok && a.no && a.esc && a.wait && a.timed);
    EXPECT_EQ(a.timeMs, 20000);
    EXPECT_FALSE(a.ucas || a.titl || a.clr || a.apl);

    // No ESC stands in this mode, so the flag must stay false although OK, NO and WAIT around it
    // are found. NAME sets none of the flags looked at here.
    const DialogMode b = parseMode(q("NAME_TITL_OK_NO_WAIT_TIME=20000"));
    EXPECT_TRUE(b.titl && b.ok && b.no && b.wait);
    EXPECT_FALSE(b.esc || b.ucas);

    const DialogMode c = parseMode(q("ok_wait_time=300"));  // lower case is not a word
    EXPECT_FALSE(c.ok || c.wait || c.timed);

    const DialogMode d = parseMode(q("OK_ESC_CLR_APL_UCAS"));
    EXPECT_TRUE(d.clr && d.apl && d.ucas);
    EXPECT_FALSE(d.timed || d.keep);

    const DialogMode e = parseMode(q("OK_NO_KEEP_WAIT_TIME=20000"));
    EXPECT_TRUE(e.keep && e.ok && e.no && e.wait && e.timed);
    // Looks back at the first two modes: they share OK, NO and WAIT with this one but lack KEEP,
    // so those words must not set the flag.
    EXPECT_FALSE(a.keep || b.keep || e.esc);
}

TEST(DialogValues, TimeOutNumberIsReadUpToItsEndAndKeptInRange) {
    struct Case {
        const char* mode;
        bool timed;
        int ms;
    };
    // Reading stops at the underscore in "TIME=3000_OK_WAIT". Halves round to the even neighbour,
    // 12.5 to 12 and 13.5 to 14, and the result is held from 0 to 65535. "TIME=" without a number
    // is still timed, with 0 ms, whereas a mode without TIME= also gives 0 but is not timed; a
    // caller must therefore look at the flag and not at the number.
    const Case cases[] = {
        {"OK_WAIT_TIME=3000", true, 3000},   {"TIME=3000_OK_WAIT", true, 3000}, {"OK_WAIT_TIME=0", true, 0},
        {"OK_WAIT_TIME=", true, 0},          {"OK_WAIT_TIME=12.5", true, 12},   {"OK_WAIT_TIME=13.5", true, 14},
        {"OK_WAIT_TIME=70000", true, 65535}, {"OK_WAIT_TIME=-5", true, 0},      {"OK_WAIT_", false, 0},
    };
    for (const auto& c : cases) {
        const DialogMode m = parseMode(q(c.mode));
        EXPECT_EQ(m.timed, c.timed) << c.mode;
        EXPECT_EQ(m.timeMs, c.ms) << c.mode;
    }
}

TEST(DialogValues, NumbersReadAndWriteAsTheEditorsShowThem) {
    struct Read {
        const char* text;
        bool hex;
        double value;
    };
    // Comma and point both serve as the decimal mark, and leading blanks or tabs are skipped. A
    // text with no number at its start reads as 0. In hexadecimal, 9C40 is 9*4096 + 12*256 + 4*16
    // = 40000, and FFFF is 65535 rather than a negative number. An exponent without digits is left
    // out, so "1E+" is 1, and an overflow gives the largest finite double, not infinity.
    const Read reads[] = {
        {"2", false, 2},
        {" 25.5", false, 25.5},
        {"0,5", false, 0.5},
        {"-3", false, -3},
        {"12abc", false, 12},
        {"x", false, 0},
        {"", false, 0},
        {"1E3", false, 1000},
        {"9C40", true, 40000},
        {"ff", true, 255},
        {" 1A", true, 26},
        {"G1", true, 0},
        {"10z", true, 16},
        {"FFFF", true, 65535},
        // No prefixes and no blanks inside a number: reading stops where the number cannot go on.
        {"&H10", false, 0},
        {"&HFFFF", false, 0},
        {"1 2", false, 1},
        {"- 5", false, 0},
        {"1.5.3", false, 1.5},
        {"1,5,3", false, 1.5},
        {"1E", false, 1},
        {"2e-1x", false, 0.2},
        {"1E+", false, 1},
        {".5", false, 0.5},
        {"5.", false, 5},
        {"+7", false, 7},
        {"1D2", false, 1},
        {"\t3", false, 3},
        {"1E999", false, std::numeric_limits<double>::max()},
        {"-1E999", false, std::numeric_limits<double>::lowest()},
        {"1E-999", false, 0},
    };
    // The double comparison tolerates a few units in the last place, so values such as 0.2 need
    // not match bit for bit.
    for (const auto& r : reads) EXPECT_DOUBLE_EQ(readBox(q(r.text), r.hex), r.value) << r.text;

    struct Write {
        double value;
        bool hex;
        const char* text;
    };
    // The hexadecimal view has no fraction: the value is first rounded to a whole number, halves
    // to even, so 2.5 shows as 2 and 3.5 as 4. The decimal view writes 0.1 without a binary tail.
    const Write writes[] = {
        {2, false, "2"},   {0.1, false, "0.1"}, {25.5, false, "25.5"}, {-4, false, "-4"}, {40000, true, "9C40"},
        {255, true, "FF"}, {0, true, "0"},      {2.5, true, "2"},      {3.5, true, "4"},
    };
    for (const auto& w : writes) EXPECT_EQ(writeBox(w.value, w.hex), q(w.text)) << w.value;
}

// The rows agree with box minus spin times step, then held between min and max: "2" with spin -1
// and step 1 gives 2 + 1 = 3.
TEST(DialogValues, SpinStepAddsOnTheUpperArrowAndStaysInRange) {
    struct Case {
        double step, min, max;
        const char* box;
        int spin;
        bool hex;
        const char* expected;
    };
    // The range is applied even when the arrow is at rest, which turns "500" into 128. A
    // hexadecimal box is read with blanks around it and in either case but written back in upper
    // case, so " 9c40 " less 1 becomes 9C3F. The text "abc" counts as 0, hence 1 after one step
    // up.
    const Case cases[] = {
        {1, 2, 128, "2", -1, false, "3"},  // upper arrow
        {1, 2, 128, "2", 1, false, "2"},   // lower arrow at the minimum
        {1, 2, 128, "2", 0, false, "2"},   // back at rest: nothing added
        {1, 2, 128, "500", 0, false, "128"},       {0.1, 0.1, 25.5, "0.1", 1, false, "0.1"},
        {0.1, 0.1, 25.5, "0.1", -1, false, "0.2"}, {0.1, 0.1, 25.5, "25.5", -1, false, "25.5"},
        {1, 0, 65535, "9C40", -1, true, "9C41"},   {1, 0, 65535, " 9c40 ", 1, true, "9C3F"},
        {1, 0, 17, "17", -1, false, "17"},  // hours stop at 17
        {1, 0, 99, "abc", -1, false, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Modulegral::Pasovalor(c.step, c.min, c.max, q(c.box), c.spin, c.hex), q(c.expected))
            << c.box << " spin " << c.spin;
}

TEST(DialogValues, AcceptedNumberIsLimitedToItsRange) {
    // The arguments are step, minimum and maximum, in that order: this range runs from 2 to 128.
    const ValueRange vector = parseRange(q("1"), q("2"), q("128"));
    struct Case {
        const char* box;
        bool hex;
        const char* expected;
    };
    // The answer is decimal whatever the view of the box, so hexadecimal 7F answers 127. The step
    // does not round the answer: 64.5 passes although the step is 1. Text that is no number reads
    // as 0 and is then raised to the minimum, 2.
    const Case cases[] = {
        {"2", false, "2"},       {"500", false, "128"}, {"0,5", false, "2"},   {"x", false, "2"},
        {"64.5", false, "64.5"}, {"7F", true, "127"},   {"FFFF", true, "128"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberAnswer(q(c.box), c.hex, vector), q(c.expected)) << c.box;

    const ValueRange word = parseRange(q("1"), q("0"), q("65535"));
    EXPECT_EQ(numberAnswer(q("9C40"), true, word), q("40000"));
    // Before it answers, a number beyond the range is held at its bound with a word, in the box's own view.
    EXPECT_FALSE(heldNumber(q("9C40"), true, word));
    // A number equal to the bound lies within the range and is not held.
    EXPECT_FALSE(heldNumber(q("65535"), false, word));
    // Hexadecimal 10000 is 65536, one above the maximum.
    const std::optional<HeldNumber> hex = heldNumber(q("10000"), true, word);
    ASSERT_TRUE(hex);
    EXPECT_EQ(hex->box, q("FFFF"));
    // Both limits in the word are written in hexadecimal too, so they can be compared with what
    // the box shows.
    EXPECT_EQ(hex->word, q("10000 está fuera de los límites, de 0 a FFFF: queda FFFF."));

    // The number the editor started from is answered as it is, also beyond the range; any other is held.
    for (const double start : {-5.0, 70000.0, 12.0}) {
        // The start value has to be written as the editor writes it. With -5 and 70000 outside the
        // range of 0 to 65535, the answer must still be that same text.
        const QString box = plainText(start);
        EXPECT_EQ(numberAnswer(box, false, word, start), box);
        EXPECT_FALSE(heldNumber(box, false, word, start)) << start;
    }
    // Hexadecimal 11170 is 65536 + 4096 + 256 + 112 = 70000, so the start is recognised by its
    // value and not by its text.
    EXPECT_EQ(numberAnswer(q("11170"), true, word, 70000.0), q("70000"));  // in the hexadecimal view
    // The exemption covers the start value alone: -4 is closer to the range than the start, -5,
    // and is still raised to 0.
    EXPECT_EQ(numberAnswer(q("-4"), false, word, -5.0), q("0"));
    // ASSERT ends the test here if nothing is held, because the next line dereferences the
    // optional.
    ASSERT_TRUE(heldNumber(q("-4"), false, word, -5.0));
    EXPECT_EQ(heldNumber(q("-4"), false, word, -5.0)->word, q("-4 está fuera de los límites, de 0 a 65535: queda 0."));
    EXPECT_TRUE(heldNumber(q("70001"), false, word, 70000.0));

    // A default without step, minimum or maximum steps by 1 and limits nothing.
    const ValueRange open = parseRange(QString(), QString(), QString());
    EXPECT_EQ(open.step, 1);
    EXPECT_EQ(numberAnswer(q("-70000"), false, open), q("-70000"));
    EXPECT_EQ(numberAnswer(q("99999"), false, open), q("99999"));

    // The slider's answer takes no range: the number is passed on, and text that is no number
    // becomes 0.
    EXPECT_EQ(sliderAnswer(q("5.2")), q("5.2"));
    EXPECT_EQ(sliderAnswer(q("abc")), q("0"));
    // Of the four cancelling words tried, CLR alone gives a marker. Qt compares a null and an
    // empty QString as equal, so the checks below accept either.
    EXPECT_EQ(cancelledNumberAnswer(q("CLR")), q("<.CLR.>"));
    EXPECT_EQ(cancelledNumberAnswer(q("NO")), QString());
    EXPECT_EQ(cancelledNumberAnswer(q("ESC")), QString());
    EXPECT_EQ(cancelledNumberAnswer(QString()), QString());
}

TEST(DialogValues, TextAnswerTakesTheCaseOfTheMode) {
    struct Case {
        const char* mode;
        const char* text;
        const char* expected;
    };
    // TITL raises the first letter of the whole text and lowers the rest, so "GARCIA" does not
    // keep its capital. When UCAS and TITL both stand in the mode, UCAS decides. An empty text
    // must survive TITL, which has no first letter to raise there.
    const Case cases[] = {
        {"OK_WAIT", "PeDrO", "PeDrO"},
        {"NAME_TITL_OK_NO_WAIT_TIME=20000", "PEDRO GARCIA", "Pedro garcia"},
        {"UCAS_OK_WAIT", "motor ñ", "MOTOR Ñ"},
        {"UCAS_TITL_OK_WAIT", "motor", "MOTOR"},
        {"TITL_OK", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(textAnswer(parseMode(q(c.mode)), q(c.text)), q(c.expected)) << c.mode;
}

TEST(DialogValues, PreviewShowsPrintableCodesOnly) {
    struct Case {
        const char* box;
        bool hex;
        int code;
    };
    // Codes 32 to 127 show as themselves, both ends included, and anything outside becomes 3. The
    // box is read as a number first: "x" is 0 and so gives 3, while 65.4 becomes 65.
    const Case cases[] = {
        {"65", false, 65}, {"32", false, 32}, {"127", false, 127}, {"128", false, 3}, {"200", false, 3},
        {"-65", false, 3}, {"31", false, 3},  {"41", true, 65},    {"x", false, 3},   {"65.4", false, 65},
    };
    for (const auto& c : cases) EXPECT_EQ(previewCode(q(c.box), c.hex), c.code) << c.box;
    EXPECT_EQ(previewGlyph(65), q("A"));
    EXPECT_NE(previewGlyph(3), previewGlyph(65));
}

TEST(DialogValues, TimeTextSplitsIntoTheFourFields) {
    // Fields: hundredths, seconds, minutes, hours.
    struct Case {
        // Mind the names: h holds the hundredths and hr the hours.
        const char* time;
        const char* h;
        const char* s;
        const char* m;
        const char* hr;
    };
    // Parts are counted from the right, so a lone number is seconds and "2:3.07" is 2 minutes, 3
    // seconds and 07 hundredths. Hundredths keep two digits, the other fields have no leading
    // zero. Extra fraction digits are cut, not rounded: 3.999 stays at 3 seconds and 99. A
    // negative part counts as 0 without touching the others, so "1:-5:0" keeps its hour.
    const Case cases[] = {
        {"2:3.07", "07", "3", "2", "0"},
        {"1", "00", "1", "0", "0"},
        {"12.5", "50", "12", "0", "0"},
        {"1:30:12.5", "50", "12", "30", "1"},
        {"1:0:5.5", "50", "5", "0", "1"},
        {"12,25", "25", "12", "0", "0"},
        {"abc", "00", "0", "0", "0"},
        {"", "00", "0", "0", "0"},
        {"3.999", "99", "3", "0", "0"},
        {".5", "50", "0", "0", "0"},
        // The fraction is the digits after the point: one digit is tenths, whatever follows it.
        {"1.5", "50", "1", "0", "0"},
        {"1.5)", "50", "1", "0", "0"},
        {"0.2) ", "20", "0", "0", "0"},
        {"0.2 x", "20", "0", "0", "0"},
        {"1:0:5.5)", "50", "5", "0", "1"},
        {"0.05", "05", "0", "0", "0"},
        {"0.05)", "05", "0", "0", "0"},
        {"2.35)", "35", "2", "0", "0"},
        {"2.)", "00", "2", "0", "0"},
        {"1.7x8", "70", "1", "0", "0"},
        // A field beyond its range carries into the next one; nothing wraps.
        {"75", "00", "15", "1", "0"},
        {"0:90", "00", "30", "1", "0"},
        {"59:60", "00", "0", "0", "1"},
        {"17:59:59.99", "99", "59", "59", "17"},
        {"-5", "00", "0", "0", "0"},
        {"1:-5:0", "00", "0", "0", "1"},
        // Longer than the fields hold: the longest time they hold.
        {"24:00:00", "99", "59", "59", "17"},
        {"20:70:0", "99", "59", "59", "17"},
        {"18:0:0", "99", "59", "59", "17"},
        {"9999999999999999999999", "99", "59", "59", "17"},
    };
    for (const auto& c : cases) {
        const TimeFields f = splitTime(q(c.time));
        EXPECT_EQ(f[0], q(c.h)) << c.time;
        EXPECT_EQ(f[1], q(c.s)) << c.time;
        EXPECT_EQ(f[2], q(c.m)) << c.time;
        EXPECT_EQ(f[3], q(c.hr)) << c.time;
    }
}

TEST(DialogValues, TimeFieldsJoinIntoTheShortestTimeText) {
    struct Case {
        const char* h;
        const char* s;
        const char* m;
        const char* hr;
        const char* expected;
    };
    // The hundredths box is a count and not the digits after the point: "7" gives .07 and "10"
    // gives .1. Leading fields that are zero are dropped, but once hours are written the minutes
    // must be too, as in 1:0:5.5, or the parts would shift when read back.
    const Case cases[] = {
        {"50", "5", "0", "1", "1:0:5.5"},
        {"7", "3", "2", "0", "2:3.07"},
        {"0", "0", "0", "0", "0"},
        {"00", "1", "0", "0", "1"},
        {"50", "12", "30", "1", "1:30:12.5"},
        {"10", "0", "0", "0", "0.1"},
        {"5", "59", "59", "17", "17:59:59.05"},
    };
    for (const auto& c : cases) EXPECT_EQ(joinTime({q(c.h), q(c.s), q(c.m), q(c.hr)}), q(c.expected)) << c.expected;
    // Split then join gives the time back.
    for (const char* t : {"1:30:12.5", "2:3.07", "5", "17:59:59.99", "1:0:0"})
        EXPECT_EQ(joinTime(splitTime(q(t))), q(t)) << t;
}

TEST(DialogValues, TypedTimeFieldsJoinAsTheTimeTheyGive) {
    // A typed field beyond its range carries into the next one and a time longer than the fields hold is the longest
    // they hold, as a split time text; nothing wraps (24 hours gave 6, 18 hours gave no time at all) and no field
    // alone stands at its limit (20 hours gave 17:0:0).
    struct Case {
        const char* h;
        const char* s;
        const char* m;
        const char* hr;
        const char* expected;
    };
    // Each field is rounded to a whole number before carrying: 17,6 hours become 18 and pass the
    // limit, 17.4 become 17, and 59.6 seconds become 60, written 1:0. Negative fields count as 0
    // each. With 60 seconds and 60 minutes the carry runs through two fields: 61 minutes, hence
    // 1:1:0. The value 1e30 must reach the limit without overflowing on the way.
    const Case cases[] = {
        {"0", "0", "0", "24", "17:59:59.99"},   {"0", "0", "0", "18", "17:59:59.99"},
        {"0", "0", "75", "20", "17:59:59.99"},  {"0", "0", "0", "9999", "17:59:59.99"},
        {"0", "0", "0", "1e30", "17:59:59.99"}, {"0", "0", "0", "17,6", "17:59:59.99"},
        {"0", "75", "0", "0", "1:15"},          {"0", "60", "60", "0", "1:1:0"},
        {"150", "0", "0", "0", "1.5"},          {"0", "-5", "0", "0", "0"},
        {"-1", "5", "-2", "-3", "5"},           {"99", "99", "99", "99", "17:59:59.99"},
        {"0", "0", "0", "17.4", "17:0:0"},      {"0", "59.6", "0", "0", "1:0"},
        {"0", "0", "75", "16", "17:15:0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(joinTime({q(c.h), q(c.s), q(c.m), q(c.hr)}), q(c.expected))
            << c.hr << " h " << c.m << " min " << c.s << " s " << c.h;
}

TEST(DialogValues, TimeFieldsThatDoNotStandAsTheirTimeAreHeldWithAWord) {
    struct Case {
        TimeFields boxes;  // hundredths to hours
        const char* word;  // "": not held
        TimeFields held;
    };
    // The word quotes the boxes as typed, hours first, which is why 99.6 hundredths appear as
    // "17:59:59.99.6". They round to 100, carry a second and so pass the longest time. A time
    // within the limit whose field overflows gets the other word, with the carried time. Blanks,
    // empty boxes and text read as numbers or as 0 and are not held.
    const Case cases[] = {
        {{"00", "0", "0", "20"},
         "20:0:0.00 está fuera de los límites, de 0 a 17:59:59.99: queda 17:59:59.99.",
         {"99", "59", "59", "17"}},
        {{"0", "75", "0", "0"}, "0:0:75.0 tiene un campo fuera de sus límites: queda 1:15.", {"00", "15", "1", "0"}},
        {{" 7 ", "3", "2", "0"}, "", {}},
        {{"x", "", "0", "0"}, "", {}},
        {{"99", "59", "59", "17"}, "", {}},
        {{"99.6", "59", "59", "17"},
         "17:59:59.99.6 está fuera de los límites, de 0 a 17:59:59.99: queda 17:59:59.99.",
         {"99", "59", "59", "17"}},
    };
    for (const Case& c : cases) {
        const std::optional<HeldTime> held = heldTime(c.boxes);
        // The first character of an empty word is the terminating zero, so a row with "" expects
        // no held time.
        EXPECT_EQ(held.has_value(), *c.word != 0) << c.word;
        // Rows that are not held have no optional to dereference, and their empty held fields are
        // not compared.
        if (!held) continue;
        EXPECT_EQ(held->word, q(c.word));
        EXPECT_EQ(held->fields, c.held) << c.word;
    }
}

TEST(DialogValues, ATimeLongerThanTheLongestTakenIsHeldThere) {
    struct Case {
        TimeFields boxes;  // hundredths to hours
        const char* longest;
        const char* word;  // "": not held
        TimeFields held;
    };
    // The longest time is itself allowed: 71 hundredths pass and 72 are held. The fields put back
    // are the longest time split up, so one hour becomes 21 minutes, 50 seconds and 71.
    const Case cases[] = {
        {{"00", "0", "22", "0"},
         "21:50.71",
         "0:22:0.00 está fuera de los límites, de 0 a 21:50.71: queda 21:50.71.",
         {"71", "50", "21", "0"}},
        {{"72", "50", "21", "0"},
         "21:50.71",
         "0:21:50.72 está fuera de los límites, de 0 a 21:50.71: queda 21:50.71.",
         {"71", "50", "21", "0"}},
        {{"71", "50", "21", "0"}, "21:50.71", "", {}},
        {{"0", "0", "0", "1"},
         "21:50.71",
         "1:0:0.0 está fuera de los límites, de 0 a 21:50.71: queda 21:50.71.",
         {"71", "50", "21", "0"}},
        // A field beyond its range within the longest: held at the time it gives.
        {{"0", "75", "0", "0"},
         "21:50.71",
         "0:0:75.0 tiene un campo fuera de sus límites: queda 1:15.",
         {"00", "15", "1", "0"}},
        // No longest, or one beyond the fields: the longest the fields hold.
        {{"99", "59", "59", "17"}, "", "", {}},
        {{"99", "59", "59", "17"}, "18:12:15", "", {}},
    };
    for (const Case& c : cases) {
        const std::optional<HeldTime> held = heldTime(c.boxes, q(c.longest));
        EXPECT_EQ(held.has_value(), *c.word != 0) << c.word;
        if (!held) continue;
        EXPECT_EQ(held->word, q(c.word));
        EXPECT_EQ(held->fields, c.held) << c.word;
    }
}

TEST(DialogValues, ALengthInHundredthsIsWrittenAsATimeOfAnyLength) {
    // No limit of the fields applies here: 6553500 hundredths are 65535 seconds, or 18:12:15,
    // beyond the 17:59:59.99 the boxes can hold. Likewise 131071 is 1310.71 seconds, which is 21
    // minutes and 50.71. A negative length is written as 0.
    const struct {
        qint64 hundredths;
        const char* text;
    } cases[] = {{0, "0"},
                 {20, "0.2"},
                 {150, "1.5"},
                 {7500, "1:15"},
                 {131071, "21:50.71"},
                 {6479999, "17:59:59.99"},
                 {6553500, "18:12:15"},
                 {-5, "0"}};
    for (const auto& c : cases) EXPECT_EQ(hundredthsText(c.hundredths), q(c.text)) << c.text;
}

TEST(DialogValues, DayTextTicksTheBoxesOfItsLetters) {
    const DayTicks some = dayTicks(q("L MJV"));
    // The ticks follow the letters LMMJVSDE. M occurs twice, so the blank in "L MJV" matters: it
    // holds the place of the first M and makes the letter after it the second.
    const DayTicks expected{true, false, true, true, true, false, false, false};
    EXPECT_EQ(some, expected);
    // The text is filled up to eight characters, so it comes back longer than the one read.
    EXPECT_EQ(dayText(some), q("L MJV   "));
    EXPECT_EQ(dayTicks(q("...")), DayTicks{});
    EXPECT_EQ(dayTicks(q("LMMJVSDE")), (DayTicks{true, true, true, true, true, true, true, true}));
    // A point holds no place, unlike a blank: the M after it is the first one.
    EXPECT_EQ(dayTicks(q("L.M")), (DayTicks{true, true, false, false, false, false, false, false}));
    EXPECT_EQ(dayText(DayTicks{}), q("..."));
    EXPECT_EQ(dayText(dayTicks(q("LMMJVSDE"))), q("LMMJVSDE"));
    EXPECT_EQ(dayText(dayTicks(q("       E"))), q("       E"));

    QString caption = q("Todos");
    EXPECT_TRUE(toggleDays(caption));
    EXPECT_EQ(caption, q("Ninguno"));
    EXPECT_FALSE(toggleDays(caption));
    EXPECT_EQ(caption, q("Todos"));
}

TEST(DialogValues, NameAndValueListLoadsAndRebuilds) {
    // The letters before the three-digit number become the kind, and the items keep just the text
    // after the point.
    const ValueList list = loadValueList(q("KTE000.Uno = 1|KTE001.Dos = 2|KTE002.Tres = 3"));
    EXPECT_EQ(list.kind, q("KTE"));
    EXPECT_EQ(list.items, (QStringList{q("Uno = 1"), q("Dos = 2"), q("Tres = 3")}));
    EXPECT_TRUE(loadValueList(QString()).items.isEmpty());

    struct Index {
        const char* index;
        int count;
        int expected;
    };
    // Indexes count from zero, so 3 of 3 is already outside and gives -1, as a negative one does.
    // With an empty index the pick depends on the count: 2 for three items, 0 for two and -1 for
    // none.
    const Index indexes[] = {{"", 3, 2}, {"", 2, 0}, {"", 0, -1}, {"1", 3, 1}, {"3", 3, -1}, {"-1", 3, -1}};
    for (const auto& i : indexes) EXPECT_EQ(valueListIndex(q(i.index), i.count), i.expected) << i.index;

    // Items lacking a name, a value or the equals sign are dropped, and the numbers close up, so
    // Dos gets 001. The split is at the first equals sign, which leaves "a=b" whole as the value,
    // and blanks around both sides are trimmed.
    EXPECT_EQ(buildValueList(q("KTE"), {q(" Uno =1 "), q("Sin valor ="), q("= 4"), q("Nada"), q("Dos= a=b")}),
              q("KTE000.Uno = 1|KTE001.Dos = a=b"));
    EXPECT_EQ(buildValueList(q("KTE"), list.items), q("KTE000.Uno = 1|KTE001.Dos = 2|KTE002.Tres = 3"));
    EXPECT_EQ(buildValueList(q("KTE"), {}), QString());
}

TEST(DialogValues, WindowIsCentredOrPlacedBesideThePoint) {
    // Client area 12000 x 9000 twips, dialog 5280 x 2000.
    EXPECT_DOUBLE_EQ(dialogLeft(9000, 300, 12000, 5280), 4020);  // right edge at X + correction
    // An X of 0 means centred: (12000 - 5280) / 2 = 3360. The case above puts the right edge at
    // 9000 + 300, hence 9300 - 5280 = 4020.
    EXPECT_DOUBLE_EQ(dialogLeft(0, 300, 12000, 5280), 3360);
    // Exactly half the width still places the left edge at the point.
    EXPECT_DOUBLE_EQ(dialogLeft(6000, 300, 12000, 5280), 6000);  // not past half the width
    EXPECT_DOUBLE_EQ(dialogLeft(2000, 300, 12000, 5280), 2000);
    // The top follows the same rule for 0, (9000 - 2000) / 2 = 3500, and otherwise takes the point
    // as it is.
    EXPECT_DOUBLE_EQ(dialogTop(0, 9000, 2000), 3500);
    EXPECT_DOUBLE_EQ(dialogTop(1234, 9000, 2000), 1234);
}

// A CR LF pair must become one line feed, not two, while a lone CR becomes one as well.
TEST(DialogValues, MessagesGetLineFeeds) { EXPECT_EQ(lineFeedText(q("a\r\nb\rc\nd")), q("a\nb\nc\nd")); }

}  // namespace
