// Property queries: reading records and group records, merge-writing them, walking the records of a kind.
#include "store/storetest.h"

#include "platform/basictext.h"

using txt::InStr;

namespace {

// Checks how records of the form "<key>a|b|c" are read, merged and walked, by loading a text,
// calling one query and comparing the answer or the text left behind. Regpropval and Leepropgrupo
// read a record line and a group's caption; Regpropsave, Regpropupdate and Guardapropgrupo merge
// new fields over the stored ones, where an empty new field keeps the old value. Sigtereferencia
// walks the records of one kind, with its place held in two variables of the caller that must
// start at 0. Failed queries answer an empty value or 0 and write to the error log, so the tests
// look at both.
class PropertyQueries : public StoreTest {};

const QString kRecords = lines({"<X>Grupo", "<:ABC000>A|B|C", "<:TRN000>T1|a|b|c|cond|x", "<:EMP000>", "</X>"});

TEST_F(PropertyQueries, RegpropvalReadsByMode) {
    setText(kRecords);
    struct Case {
        const char* key;
        const char* mode;
        const char* separa;
        const char* result;
    };
    // A numeric mode wraps around the field count, so 5 on three fields is 5 mod 3 = 2 and gives
    // C. "TRN" joins fields 0 and 4 with ";". The two characters of separa are a replacement, the
    // first turned into the second in the finished answer: "|;" makes A|B|C into A;B;C.
    const Case cases[] = {
        {":ABC000", "ALL", "", "A|B|C"},     {":ABC000", "0", "", "A"},   {":ABC000", "1", "", "B"},
        {":ABC000", "4", "", "B"},  // 4 mod 3 fields
        {":ABC000", "5", "", "C"},           {":ABC000", "", "", ""},     {":ABC000", " ", "", ""},
        {":ABC000", "abc", "", "A"},  // not a number: field 0
        {":ABC000", "2.5", "", "C"},  // halves round to even
        {":ABC000", "ALL", "|;", "A;B;C"},   {":ABC000", "1", "B?", "?"}, {":TRN000", "TRN", "", "T1;cond"},
        {":TRN000", "TRN", ";,", "T1,cond"}, {":EMP000", "ALL", "", ""},  {":EMP000", "0", "", ""},
        {":EMP000", "TRN", "", ""},          {":ABC00", "ALL", "", ""},  // the key matches whole
    };
    for (const Case& c : cases)
        EXPECT_EQ(core.Regpropval(QString::fromUtf8(c.key), QString::fromUtf8(c.mode), QString::fromUtf8(c.separa)),
                  QString::fromUtf8(c.result))
            << c.key << " " << c.mode << " " << c.separa;
    // Odd modes, a record without fields and a missing key are ordinary answers and log nothing.
    EXPECT_EQ(errorLog(), QString());
}

TEST_F(PropertyQueries, RegpropvalLeavesTheRecordPositionForTheCaller) {
    setText(kRecords);
    int inicio = 0;
    EXPECT_EQ(core.Regpropval(QStringLiteral(":EMP000"), QStringLiteral("ALL"), QString(), inicio), QString());
    // The position is that of the "\n" just before the record, not of the "\r" or the "<".
    EXPECT_EQ(inicio, InStr(text(), QStringLiteral("\n<:EMP000>")));  // set although there are no fields
    // The variable goes in as the start of the search and comes out as the place of the record, so
    // it has to be set back to 0 here: ABC000 stands before EMP000 and would not be found from
    // there.
    inicio = 0;
    core.Regpropval(QStringLiteral(":ABC000"), QStringLiteral("ALL"), QString(), inicio);
    EXPECT_EQ(inicio, InStr(text(), QStringLiteral("\n<:ABC000>")));
    // Searching after it, or for a missing record, leaves the position unchanged.
    EXPECT_EQ(core.Regpropval(QStringLiteral(":ABC000"), QStringLiteral("ALL"), QString(), inicio), QString());
    EXPECT_EQ(inicio, InStr(text(), QStringLiteral("\n<:ABC000>")));
    int none = 0;
    EXPECT_EQ(core.Regpropval(QStringLiteral(":INP008"), QStringLiteral("ALL"), QString(), none), QString());
    EXPECT_EQ(none, 0);
}

TEST_F(PropertyQueries, RegpropvalLogsTheQueriesThatFail) {
    setText(kRecords);
    EXPECT_EQ(core.Regpropval(QStringLiteral(":ABC000"), QStringLiteral("TRN")), QString());  // fewer than 5 fields
    EXPECT_EQ(core.Regpropval(QStringLiteral(":ABC000"), QStringLiteral("-1")), QString());   // negative field
    // Both failures answer the same empty string as a record without fields; only the log tells
    // them apart.
    const QString log = errorLog();
    EXPECT_TRUE(log.contains(QStringLiteral(": Classcore: Func:Regpropval - 9\r\n"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(": Classcore: Func:Regpropval - 5\r\n"))) << log.toStdString();
}

TEST_F(PropertyQueries, RegpropsaveBuildsTheValueFromIndexAndCount) {
    struct Case {
        const char* valor;
        int index, cantid;
        const char* separa;
        const char* result;
    };
    // The value is placed at index among cantid fields and then merged, with empty fields keeping
    // what is stored: index 2 of 4 gives "||X|" and changes only c. An index that is not below the
    // count places nothing, so X goes to field 0. The separator is replaced after the placing, so
    // "p;q" at 1 of 3 becomes "|p|q|" and fills fields 1 and 2.
    const Case cases[] = {
        {"X", 2, 4, "", "a|b|X|d|e|f|g|h"},  // ||X|
        {"X", 3, 4, "", "a|b|c|X|e|f|g|h"},  // |||X
        {"X", 0, 3, "", "X|b|c|d|e|f|g|h"},  // X||
        {"X", 4, 4, "", "X|b|c|d|e|f|g|h"},  // X alone
        {"|||0|1", 0, 0, "", "a|b|c|0|1|f|g|h"},
        {"p;q", 1, 3, ";|", "a|p|q|d|e|f|g|h"},  // ";" turned into the field separator
        {"p;q", 0, 0, ";|", "p|q|c|d|e|f|g|h"},
        {"", 0, 0, "", "a|b|c|d|e|f|g|h"},  // nothing to write
    };
    for (const Case& c : cases) {
        // The calls pile up over the loop, so they are cleared to let the count below belong to
        // this case alone.
        indicatorFake.calls.clear();
        setText(lines({"<X>g", "<:REC000>a|b|c|d|e|f|g|h", "</X>"}));
        core.Regpropsave(QStringLiteral(":REC000"), QString::fromUtf8(c.valor), c.index, c.cantid,
                         QString::fromUtf8(c.separa), 0);
        EXPECT_EQ(core.Regpropval(QStringLiteral(":REC000"), QStringLiteral("ALL")), QString::fromUtf8(c.result))
            << c.valor << " " << c.index << "/" << c.cantid;
        // One write leaves one mark; an empty value writes nothing and leaves none.
        EXPECT_EQ(marks(), *c.valor ? 1 : 0);
    }
    // A short record is written only when extended to 8 fields or more; a missing one is never made.
    setText(lines({"<X>g", "<:REC000>a|b|c|d|e", "</X>"}));
    core.Regpropsave(QStringLiteral(":REC000"), QStringLiteral("X"));
    EXPECT_EQ(core.Regpropval(QStringLiteral(":REC000"), QStringLiteral("ALL")), QStringLiteral("a|b|c|d|e"));
    // The last argument is the highest field index, not a count: 9 gives ten fields, the five
    // stored ones and five empty ones.
    core.Regpropsave(QStringLiteral(":REC000"), QStringLiteral("X"), 0, 0, QString(), 9);
    EXPECT_EQ(core.Regpropval(QStringLiteral(":REC000"), QStringLiteral("ALL")), QStringLiteral("X|b|c|d|e|||||"));
    const QString before = text();
    core.Regpropsave(QStringLiteral(":REC001"), QStringLiteral("X"), 0, 0, QString(), 9);
    EXPECT_EQ(text(), before);
}

TEST_F(PropertyQueries, RegpropupdateKeepsWhatTheUserSet) {
    struct Case {
        const char* stored;
        const char* result;
    };
    // Fields e to h lie beyond the four fields of the update and stay as stored in each case.
    const Case cases[] = {
        {"old|5|7|#|e|f|g|h", "name|5|7|#|e|f|g|h"},    // the user's 7 wins, "#" forced
        {"old|5|#|x|e|f|g|h", "name|5|0|#|e|f|g|h"},    // "#" counts as no value: the default fills it
        {"old|5|...|x|e|f|g|h", "name|5|0|#|e|f|g|h"},  // so does "..."
        {"old|5||x|e|f|g|h", "name|5|0|#|e|f|g|h"},
    };
    for (const Case& c : cases) {
        // The temporary byte array lives until the end of the whole setText statement, so the
        // pointer is still valid while lines reads it. Keeping the pointer in a variable of its
        // own would leave it dangling.
        setText(lines(
            {"<X>g", QStringLiteral("<:EVT000>%1").arg(QString::fromUtf8(c.stored)).toUtf8().constData(), "</X>"}));
        // Each field of the update carries its own rule: "name" overwrites, "*" alone keeps the
        // stored 5, "&0" fills in 0 only where there is no value, and "*#" forces "#". The last
        // two arguments name the texts that count as no value for "&".
        core.Regpropupdate(QStringLiteral(":EVT000"), QStringLiteral("name|*|&0|*#"), QString(), 0, QStringLiteral("#"),
                           QStringLiteral("..."));
        EXPECT_EQ(core.Regpropval(QStringLiteral(":EVT000"), QStringLiteral("ALL")), QString::fromUtf8(c.result))
            << c.stored;
    }
}

TEST_F(PropertyQueries, GroupRecordsAreReadAndMergedInTheirCaption) {
    setText(lines({"<ROM>  Tablas|3|12  ", "</ROM>", "<EMPTY>", "</EMPTY>", "<:DVC010>a|b|;TSK000:"}));
    int ini = -1;
    int fin = -1;
    EXPECT_EQ(core.Leepropgrupo(QStringLiteral("ROM"), QStringLiteral("ALL"), ini, fin), QStringLiteral("Tablas|3|12"));
    // The two positions enclose the raw caption: ini is the first character after ">" and fin the
    // place of the line end. The blanks trimmed from the answer still lie between them.
    EXPECT_EQ(txt::Mid(text(), ini - 1, 1), QStringLiteral(">"));
    EXPECT_EQ(txt::Mid(text(), fin, 2), QStringLiteral("\r\n"));
    EXPECT_EQ(core.Leepropgrupo(QStringLiteral("ROM"), QStringLiteral("1"), ini, fin), QStringLiteral("3"));
    // Here an index past the last field gives an empty answer; it does not wrap around as in
    // Regpropval.
    EXPECT_EQ(core.Leepropgrupo(QStringLiteral("ROM"), QStringLiteral("5"), ini, fin), QString());
    EXPECT_EQ(core.Leepropgrupo(QStringLiteral("EMPTY"), QStringLiteral("ALL"), ini, fin), QString());
    fin = 99;
    // For a missing group ini is set to 0 but fin keeps its old value, so a caller has to test ini
    // before using fin.
    EXPECT_EQ(core.Leepropgrupo(QStringLiteral("NONE"), QStringLiteral("ALL"), ini, fin), QString());
    EXPECT_EQ(ini, 0);
    EXPECT_EQ(fin, 99);
    // The last line has no line end: nothing to read.
    EXPECT_EQ(core.Leepropgrupo(QStringLiteral(":DVC010"), QStringLiteral("ALL"), ini, fin), QString());
    EXPECT_EQ(core.Leepropgrupo(QStringLiteral("ROM"), QStringLiteral("-2"), ini, fin), QString());
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Classcore: Func:Leepropgrupo - 5")));

    struct Case {
        const char* caption;
        const char* props;
        const char* mode;
        int limits;
        const char* result;
    };
    // In "ACTUAL" mode the first character of a field is a rule: "*9" forces 9 over the 3 and "&4"
    // fills the empty field. "SAVE" writes the same characters as plain text. Unlike a record
    // saved by Regpropsave, a caption of fewer than 8 fields is written without being extended.
    const Case cases[] = {
        {"Tablas|3|", "|*9|&4", "ACTUAL", 0, "Tablas|9|4"},  {"Tablas|3|", "|*9|&4", "SAVE", 0, "Tablas|*9|&4"},
        {"Tablas|3|2", "|&9|&4", "ACTUAL", 0, "Tablas|3|2"},  // "&" fills empty fields only
        {"Tablas|3", "|x", "SAVE", 4, "Tablas|x|||"},         // extended to the last index given
        {"  Tablas|3", "|x|y", "SAVE", 0, "Tablas|x|y"},      // trimmed blanks are not restored
    };
    for (const Case& c : cases) {
        indicatorFake.calls.clear();
        setText(lines({QStringLiteral("<ROM>%1").arg(QString::fromUtf8(c.caption)).toUtf8().constData(), "</ROM>"}));
        core.Guardapropgrupo(QStringLiteral("ROM"), QString::fromUtf8(c.props), QString::fromUtf8(c.mode), c.limits);
        EXPECT_EQ(text(),
                  lines({QStringLiteral("<ROM>%1").arg(QString::fromUtf8(c.result)).toUtf8().constData(), "</ROM>"}))
            << c.caption << " " << c.props << " " << c.mode;
        EXPECT_EQ(indicatorFake.calls, QStringList());  // written directly, no mark
    }
    // A group with an empty caption has no record to merge into, so the save leaves the text as it
    // was.
    setText(lines({"<ROM>", "</ROM>"}));
    core.Guardapropgrupo(QStringLiteral("ROM"), QStringLiteral("|x"), QStringLiteral("SAVE"), 0);
    EXPECT_EQ(text(), lines({"<ROM>", "</ROM>"}));
}

TEST_F(PropertyQueries, AdmingrupvarsPresentsGroupsAndRecountsTheTables) {
    setText(fixtureCore());
    // "PRES" answers the name, "=", and fields 1 and 2 of the caption with a slash between them,
    // so a caption needs at least three fields.
    EXPECT_EQ(core.Admingrupvars(QStringLiteral("ROM"), QStringLiteral("PRES")), QStringLiteral("Tablas = 0 / 0"));
    EXPECT_EQ(core.Admingrupvars(QStringLiteral("TBL"), QStringLiteral("PRES")), QString());  // fewer than 3 fields
    const QString before = text();
    // "ACTUAL" on the inputs changes nothing; the recount is checked on the tables below.
    EXPECT_EQ(core.Admingrupvars(QStringLiteral("INP"), QStringLiteral("ACTUAL")), QString());
    EXPECT_EQ(text(), before);

    EXPECT_EQ(core.Admingrupvars(QStringLiteral("ROM"), QStringLiteral("ACTUAL")), QString());
    int a = 0;
    int b = 0;
    // The recount puts its numbers into fields 1 and 2 of the group's caption, where "PRES" showed
    // 0 / 0 before.
    EXPECT_EQ(core.Leepropgrupo(QStringLiteral("ROM"), QStringLiteral("ALL"), a, b), QStringLiteral("Tablas|2|5|"));
    EXPECT_EQ(core.Regpropval(QStringLiteral(":TBL002"), QStringLiteral("1")), QStringLiteral("10"));
    // Field 3 holds one zero for each unit of field 1, here ten, so the two have to change
    // together.
    EXPECT_EQ(core.Regpropval(QStringLiteral(":TBL002"), QStringLiteral("3")), QStringLiteral("0;0;0;0;0;0;0;0;0;0"));
    EXPECT_EQ(core.Regpropval(QStringLiteral(":TBL002"), QStringLiteral("7")), QStringLiteral("FIND=>ROM"));
}

TEST_F(PropertyQueries, AdmingrupvarsLogsATableTotalBeyond16Bits) {
    // Each table fits in 16 bits by itself, but 30000 + 3000 = 33000 is above 32767, so it is the
    // sum that overflows.
    setText(lines({"<ROM>Tablas|0|0|", "<:ROM000>A[30000]|1|p=0", "<:ROM001>B[3000]|1|p=0", "</ROM>"}));
    const QString before = text();
    core.Admingrupvars(QStringLiteral("ROM"), QStringLiteral("ACTUAL"));
    // The fault comes before anything is written: the caption keeps its zeros instead of a partial
    // total.
    EXPECT_EQ(text(), before);
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Classcore: Func:Admingrupvars - 6")));
}

TEST_F(PropertyQueries, SigtereferenciaWalksOneRecordPerCall) {
    setText(fixtureCore());
    int avance = 0;
    int limite = 0;
    QString result;
    QString prop;
    QString tags;
    QStringList seen;
    int r;
    // The kind is written without its number: ":TINTSK000" stands for the keys :TIN000TSK000,
    // :TIN001TSK000 and so on. Both avance and limite carry the walk from one call to the next and
    // must not be touched in between. Mode "5" puts field 5 of each record into prop.
    while ((r = core.Sigtereferencia(QStringLiteral(":TINTSK000"), avance, limite, result, prop, QStringLiteral("5"),
                                     tags)) > 0) {
        EXPECT_EQ(txt::Mid(text(), r, 2), QStringLiteral("\r\n"));  // reading modes answer the line end
        seen << result + QLatin1Char('=') + prop;
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral(":TIN000TSK000=Marcha"), QStringLiteral(":TIN001TSK000=X"),
                                 QStringLiteral(":TIN002TSK000=X1")}));
    EXPECT_EQ(result, QStringLiteral(":TIN002TSK000"));  // unchanged by the call that ends the walk

    // A new walk needs both variables back at 0, or it would go on from where the last one
    // stopped.
    avance = limite = 0;
    r = core.Sigtereferencia(QStringLiteral(":TINTSK001"), avance, limite, result, prop, QString(), tags);
    EXPECT_EQ(txt::Mid(text(), r, 1), QStringLiteral(">"));  // a blank mode answers the key's ">"
    EXPECT_EQ(result, QStringLiteral(":TIN000TSK001"));
    // The mode may change during a walk. With "ALL" the whole record comes back in result, behind
    // the key and a "|", and not in prop.
    r = core.Sigtereferencia(QStringLiteral(":TINTSK001"), avance, limite, result, prop, QStringLiteral("ALL"), tags);
    EXPECT_EQ(result, QStringLiteral(":TIN001TSK001|X|||||X||"));

    avance = limite = 0;
    // In this mode the transition comes back in prop as one text, its target state first and then
    // the condition, while tags is filled separately.
    core.Sigtereferencia(QStringLiteral(":TRNEST000TSK000"), avance, limite, result, prop, QStringLiteral("TRN"), tags);
    EXPECT_EQ(prop, QStringLiteral(";EST001TSK000;(;OPR.TIN001.X;CND.LOG.?;ARG.ONN000.ON;;OPR.TIN002.X1;CND.LOG.?;ARG."
                                   "ONN000.ON;); __"));
    EXPECT_EQ(tags, QStringLiteral("X"));
    avance = limite = 0;
    core.Sigtereferencia(QStringLiteral(":MNBEST000TSK000"), avance, limite, result, prop, QStringLiteral("MNB"), tags);
    // The second call moves on to the next record, so result and tags now describe MNB001.
    core.Sigtereferencia(QStringLiteral(":MNBEST000TSK000"), avance, limite, result, prop, QStringLiteral("MNB"), tags);
    EXPECT_EQ(result, QStringLiteral(":MNB001EST000TSK000"));
    EXPECT_EQ(tags, QStringLiteral("X"));

    // A missing block ends the walk at once.
    avance = limite = 0;
    EXPECT_EQ(
        core.Sigtereferencia(QStringLiteral(":TINTSK009"), avance, limite, result, prop, QStringLiteral("0"), tags), 0);
    // Neither the end of a walk nor a missing block is a fault, so the log stays empty.
    EXPECT_EQ(errorLog(), QString());
}

TEST_F(PropertyQueries, SigtereferenciaLogsAFieldThatIsNotThere) {
    setText(lines({"<ABC>g", "<:ABC000>A|B|C", "</ABC>"}));
    // The record has fields 0 to 2, so "3" is one past the end and is a fault here, while
    // Regpropval would wrap it around to field 0.
    for (const char* mode : {"TRN", "MNB", "3", "-1"}) {
        int avance = 0;
        int limite = 0;
        QString result, prop, tags;
        // The answer 0 is also the one that ends a walk, so a loop over the records stops silently
        // at such a fault and only the log shows it.
        EXPECT_EQ(
            core.Sigtereferencia(QStringLiteral(":ABC"), avance, limite, result, prop, QString::fromUtf8(mode), tags),
            0)
            << mode;
        EXPECT_EQ(prop, QString()) << mode;
    }
    // One line for each of the four modes. The negative index is logged with 9 here, where
    // Regpropval and Leepropgrupo log 5.
    EXPECT_EQ(errorLog().count(QStringLiteral("Classcore: Func:Sigtereferencia - 9")), 4);
    int avance = 0;
    int limite = 0;
    QString result, prop, tags;
    // Index 2 is the last one that exists, so the walk answers a position and the field C.
    EXPECT_GT(core.Sigtereferencia(QStringLiteral(":ABC"), avance, limite, result, prop, QStringLiteral("2"), tags), 0);
    EXPECT_EQ(prop, QStringLiteral("C"));
}

TEST_F(PropertyQueries, DetrefregAndSiguienteregistroName) {
    setText(fixtureCore());
    // Any piece of a record line is enough to find its key; a piece of a group's caption gives an
    // empty answer because that line is not a record.
    EXPECT_EQ(core.Detrefreg(QStringLiteral("|6000|1200|")), QStringLiteral(":ORG000TSK000"));
    EXPECT_EQ(core.Detrefreg(QStringLiteral("Reservas")), QString());  // a caption
    EXPECT_EQ(core.Detrefreg(QStringLiteral("not there")), QString());
    EXPECT_EQ(probe.Siguienteregistro(QStringLiteral("TINTSK001"), QStringLiteral(":TIN"), 7, 6),
              QStringLiteral(":TIN000TSK001"));
    // Task 001 has no output pins: the next :TOT line belongs to no later task.
    EXPECT_EQ(probe.Siguienteregistro(QStringLiteral("TOTTSK001"), QStringLiteral(":TOT"), 7, 6), QString());
    // A task that does not exist is answered like one without pins, with an empty key.
    EXPECT_EQ(probe.Siguienteregistro(QStringLiteral("TINTSK009"), QStringLiteral(":TIN"), 7, 6), QString());
}

}  // namespace
