// Text primitives of the application object: positions, what in/out arguments hold afterwards, and the splice.
#include "store/storetest.h"

#include "platform/basictext.h"

using txt::InStr;
using txt::Mid;

namespace {

// Adds nothing to StoreTest but a suite name. Positions in these tests count from 1 as in Basic,
// which leaves 0 free to mean "not found".
class TextPrimitives : public StoreTest {};

// The key :INP008TSK001 begins with the whole of :INP008, which catches a search that compares
// just the start of a key. :INP009 has no fields, and the caption of INP holds separators like a
// record does.
const QString kInputs = lines({"<PRG>App", "<INP>Entradas|0||0|", "<:INP008>Sensor|1|p=0|||||", "<:INP009>", "</INP>",
                               "<TINTSK001>Entradas", "<:INP008TSK001>Otro|||||||", "</TINTSK001>", "</PRG>"});

TEST_F(TextPrimitives, ClaveregistroFindsTheRecordLineOfAHit) {
    setText(kInputs);
    int pos = 0;
    int lineend = 0;
    // The hit may lie anywhere in the line; from there the method works out the key, the start and
    // the end of the line around it.
    EXPECT_EQ(probe.Claveregistro(QStringLiteral("Sensor|1"), pos, lineend), QStringLiteral(":INP008"));
    // The start is the LF in front of the record, not its "<", while the end is the CR that closes
    // the line.
    EXPECT_EQ(pos, InStr(text(), QStringLiteral("\n<:INP008>")));
    EXPECT_EQ(lineend, InStr(text(), QStringLiteral("\r\n<:INP009>")));

    // A hit on a caption line is no record.
    pos = 0;
    // A value no search would give, to show that a hit outside a record leaves the line end alone.
    lineend = 77;
    EXPECT_EQ(probe.Claveregistro(QStringLiteral("Entradas|0"), pos, lineend), QString());
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(lineend, 77);

    // Not found at all, or only before the start position.
    pos = InStr(text(), QStringLiteral("<:INP009>"));
    EXPECT_EQ(probe.Claveregistro(QStringLiteral("Sensor"), pos, lineend), QString());
    // The start position passed in is lost on a miss, so a caller that wants to search on from it
    // must keep a copy.
    EXPECT_EQ(pos, 0);
}

TEST_F(TextPrimitives, LeeregistroMatchesTheWholeKey) {
    setText(kInputs);
    int start = 0;
    int lineend = 0;
    // The last argument is the position after which the search begins; 0 takes in the whole text.
    EXPECT_EQ(probe.Leeregistro(QStringLiteral(":INP008"), start, lineend, 0), QStringLiteral("Sensor|1|p=0|||||"));
    // The start is the first character of field 0, and the end is the CR, so the difference of the
    // two is the length of the fields.
    EXPECT_EQ(Mid(text(), start - 1, 1), QStringLiteral(">"));
    EXPECT_EQ(Mid(text(), lineend, 2), QStringLiteral("\r\n"));

    // Searching after the first record: :INP008TSK001 must not answer for :INP008.
    const int after = lineend;
    lineend = -5;
    EXPECT_EQ(probe.Leeregistro(QStringLiteral(":INP008"), start, lineend, after), QString());
    // The empty answer alone is ambiguous. A start of 0 means that the record is missing, while an
    // existing record without fields has a start above 0, equal to its line end.
    EXPECT_EQ(start, 0);
    EXPECT_EQ(lineend, -5);  // unchanged when not found

    // A record without fields: "" with start = lineend.
    EXPECT_EQ(probe.Leeregistro(QStringLiteral(":INP009"), start, lineend, 0), QString());
    EXPECT_GT(start, 0);
    EXPECT_EQ(start, lineend);
}

TEST_F(TextPrimitives, EmpalmetextoSplicesAndMarksOnlyWhenItChangesSomething) {
    struct Case {
        int from, to;
        const char* result;
        int marks;
    };
    // The range takes in the character at the first bound and stops before the second: 2 to 4
    // removes "bc" from "abcdefgh". Equal bounds remove nothing and so insert.
    const Case cases[] = {
        {5, 5, "abcdXYefgh", 1},    // insert before character 5
        {2, 4, "aXYdefgh", 1},      // replace characters 2 and 3
        {1, 1, "XYabcdefgh", 1},    // in front of the text
        {20, 30, "abcdefghXY", 1},  // beyond the end: appended
        {5, 4, "abcdefgh", 0},      // to < from
        {0, 3, "abcdefgh", 0},      // from <= 0
    };
    for (const Case& c : cases) {
        // The list of calls is emptied for each case, so that the count belongs to one splice.
        indicatorFake.calls.clear();
        setText(QStringLiteral("abcdefgh"));
        probe.Empalmetexto(QStringLiteral("XY"), c.from, c.to);
        EXPECT_EQ(text(), QString::fromUtf8(c.result)) << c.from << "," << c.to;
        // A splice that takes effect makes two calls, one for the modified mark and one for the
        // compile mark.
        EXPECT_EQ(indicatorFake.calls.size(), c.marks * 2) << c.from << "," << c.to;
    }
    // The splice marks the application modified (no undo snapshot) and as needing a compile.
    EXPECT_EQ(indicatorFake.calls, QStringList());
    probe.Empalmetexto(QStringLiteral("X"), 1, 1);
    // The list is compared in order, so the modified mark has to come before the compile mark.
    EXPECT_EQ(indicatorFake.calls,
              (QStringList{QStringLiteral("Marcamodificado(SAVE,0)"), QStringLiteral("Marcacompilar(SAVE)")}));
}

TEST_F(TextPrimitives, LeebloqueAnswersTheBodyAsTheRangeOfASplice) {
    setText(fixtureCore());
    int start = 0;
    int end = 0;
    // The first character of the key says what follows the "<" of the opening line: a blank stands
    // for a plain block and ";" for a structural record.
    const QString body = probe.Leebloque(QStringLiteral(" MNBEST000TSK000"), start, end, 0);
    EXPECT_TRUE(body.startsWith(QStringLiteral("\r\n<:MNB000EST000TSK000>|")));
    EXPECT_EQ(Mid(text(), end, 4), QStringLiteral("\r\n</"));
    // The body runs from the line end of the opening line up to the CR before the closing line.
    // Passing both bounds to Empalmetexto therefore replaces the body and keeps the two lines; a
    // new body has to begin with CR LF.
    EXPECT_EQ(Mid(text(), start, end - start), body);

    // A block with no lines: "" with start = end = the line end of its opening line.
    EXPECT_EQ(probe.Leebloque(QStringLiteral(" DOC000EST000TSK000"), start, end, 0), QString());
    // Equal bounds still form a usable range: a splice there inserts between the opening and the
    // closing line.
    EXPECT_EQ(start, end);
    EXPECT_EQ(start, InStr(text(), QStringLiteral("\r\n</DOC000EST000TSK000>")));

    // A structural record's block, opened by ";".
    EXPECT_TRUE(probe.Leebloque(QStringLiteral(";CODRUT001"), start, end, 0).contains(QStringLiteral("$Ent1")));

    // A missing block of another kind: "" with start 0, nothing made, also when its key holds "TSK" where a
    // task code block's key does.
    const QString before = text();
    for (const char* key : {" MNBEST009TSK000", " XYZTSK001", ";EOTTSK001"}) {
        // Set to something other than 0, so that the check below proves the call wrote the 0
        // itself.
        start = 7;
        EXPECT_EQ(probe.Leebloque(QString::fromUtf8(key), start, end, 0), QString()) << key;
        EXPECT_EQ(start, 0) << key;
        EXPECT_EQ(text(), before) << key;
    }
}

TEST_F(TextPrimitives, LeebloqueMakesAMissingTaskCodeBlockBeforeTheTaskClosingLine) {
    setText(fixtureCore());
    int start = 0;
    int end = 0;
    // This read changes the text. The bounds handed back fit the text with the new block in it,
    // but positions taken earlier that lie behind the insertion have moved.
    const QString body = probe.Leebloque(QStringLiteral(";CODTSK001"), start, end, 0);
    // The body leaves out the name on the opening line. ENTRA_1 is the default name of a kind
    // without a stem of its own.
    EXPECT_EQ(body, QStringLiteral("\r\nvoid ENTRA_1(void){\r\n}"));
    EXPECT_TRUE(
        text().contains(QStringLiteral("\r\n</ESTTSK001>\r\n<;CODTSK001>ENTRA_1\r\nvoid ENTRA_1(void){\r\n}"
                                       "\r\n</CODTSK001>\r\n</TSK001>\r\n")));
    EXPECT_EQ(marks(), 0);  // made directly, no modified mark

    // A task that does not exist gets nothing.
    const QString before = text();
    // There is no closing line of a task 007 to put the block before.
    EXPECT_EQ(probe.Leebloque(QStringLiteral(";CODTSK007"), start, end, 0), QString());
    EXPECT_EQ(start, 0);
    EXPECT_EQ(text(), before);
}

TEST_F(TextPrimitives, LeelineaWalksLinesWithinALimit) {
    setText(lines({"<A>x", "<:B000>1|2", "<:B001>3"}));
    int pos = InStr(text(), QStringLiteral(">1"));  // the ">" of the key
    EXPECT_EQ(probe.Leelinea(pos, 1000), QStringLiteral("1|2"));
    // The position moves on to the CR that ended the line, which is where the next call starts.
    EXPECT_EQ(Mid(text(), pos, 2), QStringLiteral("\r\n"));
    // Called again it reads the next line from its LF; the last line has no CR LF after it.
    int again = InStr(text(), QStringLiteral("\r\n<A>"));
    // Reading begins one character after the position. From a CR that is the LF, which therefore
    // leads the answer; from the ">" of a key it is the first field.
    EXPECT_EQ(probe.Leelinea(again, 1000), QStringLiteral("\n<A>x"));
    EXPECT_EQ(probe.Leelinea(again, 1000), QStringLiteral("\n<:B000>1|2"));
    const int last = again;
    EXPECT_EQ(probe.Leelinea(again, 1000), QString());
    // The position stands still at the last line, so a loop has to stop on the empty answer and
    // not wait for the position to reach the end.
    EXPECT_EQ(again, last);
    // A line end beyond the limit answers "" and leaves the position.
    pos = InStr(text(), QStringLiteral(">1"));
    // From the ">" the CR of "1|2" is four characters away, beyond a limit of two.
    EXPECT_EQ(probe.Leelinea(pos, pos + 2), QString());
    EXPECT_EQ(pos, InStr(text(), QStringLiteral(">1")));

    // Takes the position by value and has no limit, for callers that need the line but do not walk
    // on.
    EXPECT_EQ(probe.Leelineapos(InStr(text(), QStringLiteral(">1"))), QStringLiteral("1|2"));
    EXPECT_EQ(probe.Leelineapos(InStr(text(), QStringLiteral("\r\n<:B000")) - 1), QString());  // CR LF right after
}

TEST_F(TextPrimitives, BuscaregistroWalksTheLinesOfABlockInTextOrder) {
    setText(fixtureCore());
    int pos = 0;
    int end = 0;
    QString key;
    QStringList keys;
    // Position and end start at 0, which makes the first call locate the block itself. Both are
    // handed back in unchanged, as they hold the place of the walk; a result of 0 ends it.
    for (int gt;
         (gt = probe.Buscaregistro(QStringLiteral(":TIN"), QStringLiteral("TINTSK000"), pos, end, key, 0)) > 0;) {
        EXPECT_EQ(Mid(text(), gt, 1), QStringLiteral(">"));
        keys << key;
    }
    EXPECT_EQ(keys, (QStringList{QStringLiteral(":TIN000TSK000"), QStringLiteral(":TIN001TSK000"),
                                 QStringLiteral(":TIN002TSK000")}));
    // The call that ends the walk clears the key, so the last key has to be saved inside the loop.
    EXPECT_EQ(key, QString());

    // Nested lines are walked too: every maneuver of every state of the task.
    pos = end = 0;
    keys.clear();
    while (probe.Buscaregistro(QStringLiteral(":MNB"), QStringLiteral("ESTTSK000"), pos, end, key, 0) > 0) keys << key;
    // The states and their maneuver blocks lie inside ESTTSK000, so a single walk over the outer
    // block reaches the records of each.
    EXPECT_EQ(keys.size(), 2);

    // A missing block ends a walk at once.
    pos = end = 0;
    EXPECT_EQ(probe.Buscaregistro(QStringLiteral(":TIN"), QStringLiteral("TINTSK009"), pos, end, key, 0), 0);
    EXPECT_EQ(pos, 0);
}

TEST_F(TextPrimitives, BuscabloqueReusesBoundsUnlessRefreshed) {
    setText(fixtureCore());
    int start = 0;
    const int end = probe.Buscabloque(QStringLiteral("TOTTSK000"), start, 0, 0, 0);
    // The start is the LF before the opening line, whereas Leebloque gives the line end behind it;
    // the two are not interchangeable.
    EXPECT_EQ(Mid(text(), start, 12), QStringLiteral("\n<TOTTSK000>"));
    EXPECT_EQ(Mid(text(), end, 13), QStringLiteral("\r\n</TOTTSK000"));
    int given = 5;
    // An end other than 0 is taken as already known and returned without a search, even when it is
    // wrong as here. After the text has changed, a caller must pass -1 as last argument to have
    // the bounds found anew.
    EXPECT_EQ(probe.Buscabloque(QStringLiteral("TOTTSK000"), given, 42, 0, 0), 42);
    EXPECT_EQ(probe.Buscabloque(QStringLiteral("TOTTSK000"), given, 42, 0, -1), end);
    EXPECT_EQ(given, start);
    int missing = 0;
    EXPECT_EQ(probe.Buscabloque(QStringLiteral("NOPE"), missing, 0, 0, 0), 0);
    EXPECT_EQ(missing, 0);
}

TEST_F(TextPrimitives, BuscaregistroprevioStopsAtTheEnclosingBlock) {
    setText(fixtureCore());
    // Starting at the LF in front of the third pin leaves that pin out, so the first answer is the
    // one above it.
    int pos = InStr(text(), QStringLiteral("\n<:TIN002TSK000>"));
    int stop = 0;
    QString key;
    EXPECT_GT(probe.Buscaregistroprevio(QStringLiteral(":TIN"), QStringLiteral("TINTSK000"), pos, stop, key), 0);
    EXPECT_EQ(key, QStringLiteral(":TIN001TSK000"));
    // The position left by the previous call is the start of this one, one record further up.
    EXPECT_GT(probe.Buscaregistroprevio(QStringLiteral(":TIN"), QStringLiteral("TINTSK000"), pos, stop, key), 0);
    EXPECT_EQ(key, QStringLiteral(":TIN000TSK000"));
    // Above the first pin lies only the block's opening line.
    EXPECT_EQ(probe.Buscaregistroprevio(QStringLiteral(":"), QStringLiteral("TINTSK000"), pos, stop, key), 0);
    // The pattern ":" would match a record of whatever kind, so the empty key shows that the
    // block's opening line ended the search.
    EXPECT_EQ(key, QString());
}

TEST_F(TextPrimitives, UltimoregistroFindsTheLastLineOrTheClosingLine) {
    setText(fixtureCore());
    int pos = 7;
    int end = 0;
    QString key = QStringLiteral("keep");
    EXPECT_GT(probe.Ultimoregistro(QStringLiteral(":TIN"), QStringLiteral("TINTSK000"), pos, end, key, 0), 0);
    EXPECT_EQ(key, QStringLiteral(":TIN002TSK000"));
    EXPECT_LT(pos, end);
    // Here the position is the CR before the last record, one character earlier than the LF other
    // searches give.
    EXPECT_EQ(Mid(text(), pos, 3), QStringLiteral("\r\n<"));

    // No matching line: pos = end and the key names the closing line.
    EXPECT_GT(probe.Ultimoregistro(QStringLiteral(":TOT"), QStringLiteral("TOTTSK001"), pos, end, key, 0), 0);
    // A block without a matching record still gives a result above 0. Callers tell it from a real
    // hit by the equal positions or by the "/" that leads the key.
    EXPECT_EQ(pos, end);
    EXPECT_EQ(key, QStringLiteral("/TOTTSK001"));

    // Missing block: 0 and the key is not cleared.
    EXPECT_EQ(probe.Ultimoregistro(QStringLiteral(":TOT"), QStringLiteral("TOTTSK009"), pos, end, key, 0), 0);
    // On a missing block the key keeps the value of the call before, so the result has to be
    // tested before the key is used.
    EXPECT_EQ(key, QStringLiteral("/TOTTSK001"));
}

TEST_F(TextPrimitives, ExtraebloqueAndExtraemarcadoCutSections) {
    const QString file =
        QStringLiteral("//head\r\n<LIB>Libreria\r\nBase.Kvl\r\n</LIB>\r\n<RSC>\r\n<:AUTPRP>M1|x|y\r\n</RSC>");
    QString out = QStringLiteral("keep");
    // A key with ":" cuts a single line, one without it a whole block with its opening and closing
    // lines. Both answers keep the leading CR LF, and -1 means found.
    EXPECT_EQ(ClasscoreProbe::Extraemarcado(file, QStringLiteral(":AUTPRP"), out), -1);
    EXPECT_EQ(out, QStringLiteral("\r\n<:AUTPRP>M1|x|y"));
    EXPECT_EQ(ClasscoreProbe::Extraemarcado(file, QStringLiteral("LIB"), out), -1);
    EXPECT_EQ(out, QStringLiteral("\r\n<LIB>Libreria\r\nBase.Kvl\r\n</LIB>"));
    EXPECT_EQ(ClasscoreProbe::Extraemarcado(file, QStringLiteral("DIB"), out), 0);
    // A miss leaves the earlier cut in place, so the result 0 is the one sign that the text is not
    // the section asked for.
    EXPECT_EQ(out, QStringLiteral("\r\n<LIB>Libreria\r\nBase.Kvl\r\n</LIB>"));
    const QString openOnly = QStringLiteral("x\r\n<PRG>a\r\nb");
    // An opening line without its closing line counts as not found.
    EXPECT_EQ(ClasscoreProbe::Extraemarcado(openOnly, QStringLiteral("PRG"), out), 0);

    int pos = 0;
    EXPECT_EQ(ClasscoreProbe::Extraebloque(file, QStringLiteral("<LIB>"), QStringLiteral("\r\n</LIB>"), pos, 0, 0),
              QStringLiteral("\r\nBase.Kvl"));
    EXPECT_EQ(Mid(file, pos, 2), QStringLiteral("\r\n"));
    pos = 0;
    // With -1 as fifth argument the answer begins at the opening marker itself; with 0 it begins
    // at the line end behind it.
    EXPECT_EQ(ClasscoreProbe::Extraebloque(file, QStringLiteral("<LIB>"), QStringLiteral("\r\n</LIB>"), pos, -1, 0),
              QStringLiteral("<LIB>Libreria\r\nBase.Kvl"));
    // Without a closing marker: the rest, or nothing when the close is needed.
    pos = 0;
    EXPECT_EQ(ClasscoreProbe::Extraebloque(file, QStringLiteral("<RSC>"), QStringLiteral("</X>"), pos, 0, 0),
              QStringLiteral("\r\n<:AUTPRP>M1|x|y\r\n</RSC>"));
    pos = 0;
    EXPECT_EQ(ClasscoreProbe::Extraebloque(file, QStringLiteral("<RSC>"), QStringLiteral("</X>"), pos, 0, -1),
              QString());
    // The position tells the two empty answers apart: above 0 the opening marker was found and the
    // close is missing, and 0 means there was no opening marker.
    EXPECT_GT(pos, 0);
    pos = 3;
    EXPECT_EQ(ClasscoreProbe::Extraebloque(file, QStringLiteral("<NONE>"), QStringLiteral("</X>"), pos, 0, 0),
              QString());
    EXPECT_EQ(pos, 0);
    pos = 3;
    EXPECT_EQ(ClasscoreProbe::Extraebloque(file, QString(), QStringLiteral("</X>"), pos, 0, 0), QString());
    EXPECT_EQ(pos, 3);
}

TEST_F(TextPrimitives, RecalculaposicionesNumbersLengthsAndOffsets) {
    // The lengths and offsets are wrong on purpose. B also has a "p=5" in a late field, which must
    // be emptied, and C has a third field that is no offset and must be overwritten.
    setText(lines({"<INP>Entradas|9|x|9", "<:INP000>A|7|p=3", "<:INP001>B[4]|1|p=0|||||||p=5|", "<:INP002>C[2.5]|1|q",
                   "</INP>", "<OUT>Salidas", "<:OUT000>Z|1|p=0", "</OUT>"}));
    probe.Recalculaposiciones(QStringLiteral("INP:OUT"));
    // A length comes from the brackets, or is 1 without them, and 2.5 counts as 2. Offsets add up
    // the lengths before: A at 0, B at 0+1=1, C at 1+4=5. The caption gets the total 1+4+2=7 in
    // field 1 and the 3 records in field 3, and keeps the "x" between them. The next block starts
    // again at 0.
    EXPECT_EQ(text(), lines({"<INP>Entradas|7|x|3|", "<:INP000>A|1|p=0", "<:INP001>B[4]|4|p=1||||||||",
                             "<:INP002>C[2.5]|2|p=5", "</INP>", "<OUT>Salidas|1||1|", "<:OUT000>Z|1|p=0", "</OUT>"}));
    // One mark for each of the four records, including Z, whose line comes out the same as it was.
    EXPECT_EQ(marks(), 4);  // the records go through the splice, the captions do not
}

TEST_F(TextPrimitives, RecalculaposicionesGivesARecordOfTwoFieldsItsPosition) {
    setText(lines({"<INP>Entradas", "<:INP000>a|1", "<:INP001>b[2]|1|p=0", "</INP>"}));
    probe.Recalculaposiciones(QStringLiteral("INP"));
    // The missing third field is added: a takes 1 at offset 0 and b takes 2 at offset 1, which
    // makes a total of 3.
    EXPECT_EQ(text(), lines({"<INP>Entradas|3||2|", "<:INP000>a|1|p=0", "<:INP001>b[2]|2|p=1", "</INP>"}));
}

TEST_F(TextPrimitives, RecalculaposicionesTakesBlocksOnlyInListOrder) {
    setText(lines({"<OUT>Salidas", "<:OUT000>Z[3]|1|p=0", "</OUT>", "<INP>Entradas", "<:INP000>A[2]|1|p=0", "</INP>"}));
    // Each block is looked for after the one before it in the list. OUT stands above INP in this
    // text, so it is not reached and keeps its old length and its bare caption.
    probe.Recalculaposiciones(QStringLiteral("INP:OUT"));
    EXPECT_EQ(text(), lines({"<OUT>Salidas", "<:OUT000>Z[3]|1|p=0", "</OUT>", "<INP>Entradas|2||1|",
                             "<:INP000>A[2]|2|p=0", "</INP>"}));
}

TEST_F(TextPrimitives, RecalculaposicionesLogsA16BitOverflowAndStops) {
    setText(lines(
        {"<INP>Entradas", "<:INP000>A[30000]|1|p=0", "<:INP001>B[3000]|1|p=0", "<:INP002>C[3000]|1|p=0", "</INP>"}));
    probe.Recalculaposiciones(QStringLiteral("INP"));
    // A ends at 30000, which still fits, so B is written. The next offset would be 33000, above
    // the 16-bit limit of 32767, and the work stops before C. The records already written stay
    // changed.
    EXPECT_TRUE(text().contains(QStringLiteral("<:INP001>B[3000]|3000|p=30000")));
    EXPECT_TRUE(text().contains(QStringLiteral("<:INP002>C[3000]|1|p=0")));
    EXPECT_TRUE(errorLog().contains(QStringLiteral(": Classcore: Sub:Recalculaposiciones - 6\r\n")));
}

TEST_F(TextPrimitives, ClavelibreAnswersTheFirstFreeKeyOfABlock) {
    // The record :VRI001 behind the closing line must not count, which leaves 001 as the gap
    // inside the block.
    setText(lines({"<VRI>Intermedias", "<:VRI000>a", "<:VRI002>b", "</VRI>", "<:VRI001>outside"}));
    EXPECT_EQ(probe.Clavelibre(QStringLiteral(":VRI000"), QStringLiteral("VRI"), 0, 0, 0), QStringLiteral(":VRI001"));
    // The search starts at 2, finds 002 taken and gives 003; the free 001 below the start is not
    // offered.
    EXPECT_EQ(probe.Clavelibre(QStringLiteral(":VRI000"), QStringLiteral("VRI"), 0, 0, 2), QStringLiteral(":VRI003"));
    EXPECT_EQ(probe.Clavelibre(QStringLiteral(":VRI000"), QStringLiteral("VRI"), 0, 0, 1000), QString());
    EXPECT_EQ(probe.Clavelibre(QStringLiteral(":VRI000"), QStringLiteral("NONE"), 0, 0, 0), QString());
    // A given end with no start: the block is located from the start of the text.
    const int end = InStr(text(), QStringLiteral("\r\n</VRI>"));
    EXPECT_EQ(probe.Clavelibre(QStringLiteral(":VRI000"), QStringLiteral("VRI"), 0, end, 0), QStringLiteral(":VRI001"));
    // The owner suffix of the pattern is kept, characters 5 to 7 are ignored.
    setText(lines({"<MNBEST000TSK001>Maniobras", "<:MNB000EST000TSK001>|x", "</MNBEST000TSK001>"}));
    // The digits 999 of the pattern do not matter. Numbering starts at 000, which is taken, so the
    // answer is 001 with the suffix of the owner.
    EXPECT_EQ(probe.Clavelibre(QStringLiteral(":MNB999EST000TSK001"), QStringLiteral("MNBEST000TSK001"), 0, 0, 0),
              QStringLiteral(":MNB001EST000TSK001"));
}

TEST_F(TextPrimitives, ClavelibreOfAFullBlockHandsOutNoKey) {
    QString t = QStringLiteral("\r\n<VRI>x");
    for (int n = 0; n <= 999; ++n) t += QStringLiteral("\r\n<:VRI%1>v").arg(n, 3, 10, QLatin1Char('0'));
    setText(t + QStringLiteral("\r\n</VRI>"));
    EXPECT_EQ(probe.Clavelibre(QStringLiteral(":VRI000"), QStringLiteral("VRI"), 0, 0, 0), QString());
}

TEST_F(TextPrimitives, BloquedeclaveNamesTheContainingBlock) {
    // The mark in front and the three digits drop out, and the kind is joined to the owner suffix:
    // TIN and TSK002 here. A key without an owner leaves just its kind.
    EXPECT_EQ(ClasscoreProbe::Bloquedeclave(QStringLiteral(":TIN001TSK002")), QStringLiteral("TINTSK002"));
    EXPECT_EQ(ClasscoreProbe::Bloquedeclave(QStringLiteral(":INP008")), QStringLiteral("INP"));
    EXPECT_EQ(ClasscoreProbe::Bloquedeclave(QStringLiteral(";EST000TSK001")), QStringLiteral("ESTTSK001"));
    EXPECT_EQ(ClasscoreProbe::Bloquedeclave(QString()), QString());
}

TEST_F(TextPrimitives, TruncatedTextsNeverReadOutOfBounds) {
    // Every prefix of a real application text goes through the primitives without a fault.
    const QString full = fixtureCore();
    // The cuts lie seven characters apart, starting with the empty text, so they fall at shifting
    // places in lines and keys.
    for (int n = 0; n <= full.size(); n += 7) {
        setText(full.left(n));
        int a = 0, b = 0;
        QString key;
        probe.Claveregistro(QStringLiteral("|"), a, b);
        a = 0;
        probe.Leeregistro(QStringLiteral(":TIN001TSK000"), a, b, 0);
        a = b = 0;
        probe.Leebloque(QStringLiteral(" MNBEST000TSK000"), a, b, 0);
        a = b = 0;
        // The empty loop also checks that the walk moves on in a cut text, as a call that stayed
        // in place would hang the test.
        while (probe.Buscaregistro(QStringLiteral(":"), QStringLiteral("TSK"), a, b, key, 0) > 0) {
        }
        a = b = 0;
        probe.Ultimoregistro(QStringLiteral(":"), QStringLiteral("ESTTSK000"), a, b, key, 0);
        // The upward search starts at the very end of the text, where a cut line has no line end.
        a = n;
        b = 0;
        probe.Buscaregistroprevio(QStringLiteral(":"), QStringLiteral("TSK"), a, b, key);
        // This call may rewrite the text, so it comes after the calls that share positions.
        probe.Recalculaposiciones(QStringLiteral("INP:OUT"));
        core.Regpropval(QStringLiteral(":TRN000EST000TSK000"), QStringLiteral("TRN"));
    }
    // No results are compared above; getting here without a fault is the check.
    SUCCEED();
}

}  // namespace

namespace {

// A plain test without the StoreTest fixture, because it looks at the instance core() gives when
// nothing has been put in its place.
TEST(ApplicationObject, OneProgramInstanceThatAnotherCanReplace) {
    EXPECT_EQ(&core(), &Classcore::nullImpl());
    EXPECT_EQ(&core(), &core());
    Classcore mine;
    mine.setCoreText(QStringLiteral("\r\n<:A000>x|y\r\n"));
    {
        // The guard puts the other object in place for as long as it lives, so the block around it
        // sets the moment at which core() goes back.
        PortGuard<Classcore> guard(&mine);
        EXPECT_EQ(&core(), &mine);
        // Field numbers count from 0, so 1 asks for the second field of "x|y".
        EXPECT_EQ(core().Regpropval(QStringLiteral(":A000"), QStringLiteral("1")), QStringLiteral("y"));
    }
    EXPECT_EQ(&core(), &Classcore::nullImpl());
    // The text went into the other object and has not leaked into the default instance.
    EXPECT_TRUE(Classcore::nullImpl().coreText().isEmpty());
}

}  // namespace
