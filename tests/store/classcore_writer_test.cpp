// The record writer: the merge rule, and a rename carried to linked records, token references and code.
#include "store/storetest.h"

#include "platform/basictext.h"

namespace {

class RecordWriter : public StoreTest {
protected:
    QString fields(const QString& key) { return core.Regpropval(key, QStringLiteral("ALL")); }
};

TEST_F(RecordWriter, MergesFieldByField) {
    struct Case {
        const char* stored;
        const char* value;
        int lastField;
        const char* result;  // nullptr: not written
    };
    const Case cases[] = {
        {"A||C|D|E|F|G|H", "X|&Y|*|&Z", 0, "X|Y||&Z|E|F|G|H"},              // "&" fills only an empty field
        {"A||C|D|E|F|G|H", "", 0, "A||C|D|E|F|G|H"},                        // nothing changes, still written
        {"A|B|C|D|E|F|G|H", "*x|&|*||", 0, "*x|&||D|E|F|G|H"},              // "*x" and "&" over B are plain values
        {"A||C|D|E|F|G|H", "|&", 0, "A||C|D|E|F|G|H"},                      // "&" alone fills nothing
        {"A|B|C|D|E|F|G|H", "1|2|3|4|5|6|7|8|9|10", 0, "1|2|3|4|5|6|7|8"},  // extra fields are dropped
        {"A|B|C|D|E", "X", 0, nullptr},                                     // fewer than 8 fields: not written
        {"A|B|C|D|E", "X|||||f5|f6|f7|f8|f9|f10", 9, "X|B|C|D|E|f5|f6|f7|f8|f9"},  // extended to index 9
        {"A|B|C|D|E|F|G", "X", 7, "X|B|C|D|E|F|G|"},                               // extended to exactly 8
        {"", "X", 0, nullptr},  // a record without fields has none to merge
    };
    for (const Case& c : cases) {
        indicatorFake.calls.clear();
        const QString before = lines(
            {"<X>c", QStringLiteral("<:REC000>%1").arg(QString::fromUtf8(c.stored)).toUtf8().constData(), "</X>"});
        setText(before);
        probe.Escriberegistro(QString::fromUtf8(c.value), QStringLiteral(":REC000"), QString(), 0, c.lastField);
        if (c.result) {
            EXPECT_EQ(fields(QStringLiteral(":REC000")), QString::fromUtf8(c.result)) << c.stored << " <- " << c.value;
            EXPECT_EQ(marks(), 1) << c.value;
            EXPECT_TRUE(indicatorFake.needsCompile);
        } else {
            EXPECT_EQ(text(), before) << c.stored << " <- " << c.value;
            EXPECT_EQ(marks(), 0);
        }
    }
}

TEST_F(RecordWriter, WritesOnlyTheRecordWithTheWholeKeyAfterTheStart) {
    const QString before =
        lines({"<:REC0001>a|b|c|d|e|f|g|h", "<:REC000>a|b|c|d|e|f|g|h", "<:REC000>2|b|c|d|e|f|g|h", "</X>"});
    setText(before);
    probe.Escriberegistro(QStringLiteral("X"), QStringLiteral(":REC00"), QString(), 0, 0);
    EXPECT_EQ(text(), before);
    probe.Escriberegistro(QStringLiteral("X"), QStringLiteral(":REC000"), QString(), 0, 0);
    EXPECT_EQ(text(),
              lines({"<:REC0001>a|b|c|d|e|f|g|h", "<:REC000>X|b|c|d|e|f|g|h", "<:REC000>2|b|c|d|e|f|g|h", "</X>"}));
    probe.Escriberegistro(QStringLiteral("Y"), QStringLiteral(":REC000"), QString(),
                          txt::InStr(text(), QStringLiteral("<:REC000>X")), 0);
    EXPECT_EQ(text(),
              lines({"<:REC0001>a|b|c|d|e|f|g|h", "<:REC000>X|b|c|d|e|f|g|h", "<:REC000>Y|b|c|d|e|f|g|h", "</X>"}));
    probe.Escriberegistro(QStringLiteral("Z"), QStringLiteral(":NONE000"), QString(), 0, 0);
    EXPECT_EQ(marks(), 2);
    // The last line of the text has no line end: it is not found as a record.
    setText(lines({"<:REC000>a|b|c|d|e|f|g|h"}));
    probe.Escriberegistro(QStringLiteral("X"), QStringLiteral(":REC000"), QString(), 0, 0);
    EXPECT_EQ(text(), lines({"<:REC000>a|b|c|d|e|f|g|h"}));
}

TEST_F(RecordWriter, RenamingAnInputCarriesTheNameToItsPinsTheirReferencesAndTheTaskCode) {
    setText(fixtureCore());
    probe.Escriberegistro(QStringLiteral("Arranque"), QStringLiteral(":INP000"), QStringLiteral("NAME:Marcha"), 0, 0);
    EXPECT_EQ(fields(QStringLiteral(":INP000")), QStringLiteral("Arranque|1|p=0|||||||||||||||||"));
    // Both tasks' pins are linked to the input and named like it in fields 0 and 5.
    EXPECT_EQ(fields(QStringLiteral(":TIN000TSK000")), QStringLiteral("Arranque|||:INP000||Arranque||"));
    EXPECT_EQ(fields(QStringLiteral(":TIN000TSK001")), QStringLiteral("Arranque|||:INP000||Arranque||"));
    EXPECT_EQ(core.Regpropval(QStringLiteral(":ORG000TSK000"), QStringLiteral("TRN")),
              QStringLiteral(";EST000TSK000;(;OPR.TIN000.Arranque;CND.LOG.?;ARG.ONN000.ON;); __"));
    EXPECT_TRUE(core.Regpropval(QStringLiteral(":TRN000EST000TSK001"), QStringLiteral("4"))
                    .contains(QStringLiteral("OPR.TIN000.Arranque;")));
    EXPECT_TRUE(text().contains(QStringLiteral("v.$Y = v.$X + v.$X1 + v.$Arranque;")));
    EXPECT_FALSE(text().contains(QStringLiteral("Marcha")));
}

TEST_F(RecordWriter, RenamingAPinLeavesLongerNamesAndTheSamePinOfAnotherTaskAlone) {
    setText(fixtureCore());
    const QString otherTask = text().mid(text().indexOf(QStringLiteral("\r\n<;TSK001>")));
    probe.Escriberegistro(QStringLiteral("W"), QStringLiteral(":TIN001TSK000"), QStringLiteral("NAME:X"), 0, 0);
    EXPECT_EQ(fields(QStringLiteral(":TIN001TSK000")), QStringLiteral("W|||||X||"));
    EXPECT_EQ(core.Regpropval(QStringLiteral(":MNB000EST000TSK000"), QStringLiteral("1")),
              QStringLiteral("FLG.BHV000.All;VAR.TOT000.$Y;FNC.LET.=;CPL.TIN001.$W;XTN.NOV000.No_Var"));
    EXPECT_EQ(core.Regpropval(QStringLiteral(":TRN000EST000TSK000"), QStringLiteral("4")),
              QStringLiteral("(;OPR.TIN001.W;CND.LOG.?;ARG.ONN000.ON;;OPR.TIN002.X1;CND.LOG.?;ARG.ONN000.ON;); __"));
    EXPECT_TRUE(text().contains(QStringLiteral("v.$Y = v.$W + v.$X1 + v.$Marcha;")));
    // Task 001 has a pin TIN001 named X as well: none of its references change.
    EXPECT_TRUE(text().endsWith(otherTask));
    // The connection holding the pin's key is not named like it and keeps its name.
    EXPECT_EQ(fields(QStringLiteral(":CNX000TSK000")), QStringLiteral("Enlace|||:TIN001TSK000||||"));
}

// One task with an input and an output pin named `name`, referenced by `refs` in a maneuver and by `code` in
// the task's code; a second task holds the same references to its own pins of the same ids.
QString pinTask(const QString& name, const QString& refs, const QString& code) {
    const QString t = QStringLiteral(
        "\r\n<TSK>Tareas"
        "\r\n<;TSK003>T||0|0|Secuencial|50|||SEQ_START||0||0;0;0;0||"
        "\r\n<TINTSK003>Entradas\r\n<:TIN001TSK003>%1|||||%1||\r\n</TINTSK003>"
        "\r\n<TOTTSK003>Salidas\r\n<:TOT001TSK003>%1|||||%1||\r\n</TOTTSK003>"
        "\r\n<MNBEST000TSK003>Maniobras\r\n<:MNB000EST000TSK003>|%2||||||\r\n</MNBEST000TSK003>"
        "\r\n<;CODTSK003>C\r\nvoid C(void){\r\n%3\r\n}\r\n</CODTSK003>"
        "\r\n</TSK003>"
        "\r\n<;TSK004>U||0|0|Secuencial|50|||SEQ_START||0||0;0;0;0||"
        "\r\n<TINTSK004>Entradas\r\n<:TIN001TSK004>%1|||||%1||\r\n</TINTSK004>"
        "\r\n<TOTTSK004>Salidas\r\n<:TOT001TSK004>%1|||||%1||\r\n</TOTTSK004>"
        "\r\n<MNBEST000TSK004>Maniobras\r\n<:MNB000EST000TSK004>|%2||||||\r\n</MNBEST000TSK004>"
        "\r\n<;CODTSK004>C\r\nvoid C(void){\r\n%3\r\n}\r\n</CODTSK004>"
        "\r\n</TSK004>"
        "\r\n</TSK>");
    return t.arg(name, refs, code);
}

TEST_F(RecordWriter, RenamingAPinRewritesItsTokenReferencesByTheShapeOfBothNames) {
    struct Case {
        const char* kind;
        const char* oldName;
        const char* newName;
        const char* refs;
        const char* refsAfter;
        const char* code;
        const char* codeAfter;
    };
    const Case cases[] = {
        // plain to plain; a longer name that begins with the old one stays
        {"TIN", "X", "W", ".TIN001.X;.TIN001.$X;.TIN001.X1;.TIN001.$X[KTE000.#Cero];.TIN001.$X1",
         ".TIN001.W;.TIN001.$W;.TIN001.X1;.TIN001.$W[KTE000.#Cero];.TIN001.$X1", "v.$X+v.$X1;", "v.$W+v.$X1;"},
        {"TOT", "X", "W", ".TOT001.X;.TOT001.$X;.TOT001.$X1", ".TOT001.W;.TOT001.$W;.TOT001.$X1", "v.$X=1;", "v.$W=1;"},
        // an output becomes an array of the same name, and back
        {"TOT", "Y", "Y[4]", ".TOT001.$Y;.TOT001.Y;.TOT001.$Yb", ".TOT001.$Y[KTE000.#Cero];.TOT001.Y;.TOT001.$Yb",
         "v.$Y=1;", "v.$Y[4]=1;"},
        {"TOT", "Y[4]", "Y", ".TOT001.$Y[KTE000.#Cero];.TOT001.$Y[3];.TOT001.$Yb[3]",
         ".TOT001.$Y;.TOT001.$Y;.TOT001.$Yb[3]", "v.$Y[4]=1;", "v.$Y=1;"},
        // the same for an input pin, on the plain form
        {"TIN", "A", "A[4]", ".TIN001.A;.TIN001.$A;.TIN001.AB", ".TIN001.A[KTE000.#Cero];.TIN001.$A;.TIN001.AB", "",
         ""},
        {"TIN", "A[4]", "A", ".TIN001.A[KTE000.#Cero];.TIN001.$A[2]", ".TIN001.A;.TIN001.$A[2]", "", ""},
        // array to array: the stem changes, the index stays
        {"TIN", "A[4]", "B[8]", ".TIN001.A[1];.TIN001.$A[KTE000.#Cero];.TIN001.AB[1]",
         ".TIN001.B[1];.TIN001.$B[KTE000.#Cero];.TIN001.AB[1]", "", ""},
        // array to plain name: the element references become the plain name
        {"TIN", "A[4]", "B", ".TIN001.A[1];.TIN001.$A[KTE000.#Cero]", ".TIN001.B;.TIN001.$B", "", ""},
        // plain name to array: every reference gets the zero index, the code too
        {"TIN", "A", "B[4]", ".TIN001.A;.TIN001.$A;.TIN001.AC",
         ".TIN001.B[KTE000.#Cero];.TIN001.$B[KTE000.#Cero];.TIN001.AC", "v.$A=v.$AC;", "v.$B[KTE000.#Cero]=v.$AC;"},
    };
    for (const Case& c : cases) {
        const QString kind = QString::fromUtf8(c.kind);
        const QString oldName = QString::fromUtf8(c.oldName);
        const QString refs = QString::fromUtf8(c.refs);
        const QString code = QString::fromUtf8(c.code);
        setText(pinTask(oldName, refs, code));
        const QString key = QLatin1Char(':') + kind + QStringLiteral("001TSK003");
        probe.Escriberegistro(QString::fromUtf8(c.newName), key, QStringLiteral("NAME:") + oldName, 0, 0);
        const QString expected = pinTask(oldName, refs, code)
                                     .replace(QStringLiteral("<%1>%2|").arg(key, oldName),
                                              QStringLiteral("<%1>%2|").arg(key, QString::fromUtf8(c.newName)))
                                     .replace(QStringLiteral("TSK003>|%1|").arg(refs),
                                              QStringLiteral("TSK003>|%1|").arg(QString::fromUtf8(c.refsAfter)));
        ASSERT_TRUE(expected.contains(QString::fromUtf8(c.refsAfter))) << c.refsAfter;
        QString expectedCode = expected;
        if (!code.isEmpty()) {
            const int at = expectedCode.indexOf(QStringLiteral("{\r\n") + code);  // task 003's code comes first
            expectedCode.replace(at + 3, code.size(), QString::fromUtf8(c.codeAfter));
        }
        EXPECT_EQ(text(), expectedCode) << c.kind << " " << c.oldName << " -> " << c.newName;
    }
}

TEST_F(RecordWriter, RenamingAStateRenamesTheFieldsNamingItInItsOwnTaskOnly) {
    setText(fixtureCore());
    probe.Escriberegistro(QStringLiteral("Espera"), QStringLiteral(";EST000TSK000"), QStringLiteral("NAME:Estado_1"), 0,
                          0);
    EXPECT_EQ(core.Regpropval(QStringLiteral(";EST000TSK000"), QStringLiteral("0")), QStringLiteral("Espera"));
    EXPECT_EQ(core.Regpropval(QStringLiteral(";TSK000"), QStringLiteral("8")), QStringLiteral("Espera"));
    EXPECT_EQ(core.Regpropval(QStringLiteral(";TSK001"), QStringLiteral("8")), QStringLiteral("Estado_1"));
    EXPECT_EQ(core.Regpropval(QStringLiteral(";EST000TSK001"), QStringLiteral("0")), QStringLiteral("Estado_1"));
}

TEST_F(RecordWriter, RenamingAStateRenamesAdjacentFieldsThatBothNameIt) {
    QString t = fixtureCore();
    const QString task = QStringLiteral("<;TSK000>PRINCIPAL||100|200|Secuencial|50|||Estado_1||0|");
    ASSERT_TRUE(t.contains(task));
    t.replace(task, QStringLiteral("<;TSK000>PRINCIPAL||100|200|Secuencial|50|||Estado_1|Estado_1|Estado_1|"));
    setText(t);
    probe.Escriberegistro(QStringLiteral("Espera"), QStringLiteral(";EST000TSK000"), QStringLiteral("NAME:Estado_1"), 0,
                          0);
    EXPECT_TRUE(text().contains(QStringLiteral("<;TSK000>PRINCIPAL||100|200|Secuencial|50|||Espera|Espera|Espera|")));
}

TEST_F(RecordWriter, AKindThatIsNotRenamableIsOnlyMerged) {
    setText(fixtureCore());
    QString expected = fixtureCore();
    expected.replace(QStringLiteral("<;TSK000>PRINCIPAL|"), QStringLiteral("<;TSK000>Marcha|"));
    probe.Escriberegistro(QStringLiteral("Marcha"), QStringLiteral(";TSK000"), QStringLiteral("NAME:PRINCIPAL"), 0, 0);
    EXPECT_EQ(text(), expected);
}

TEST_F(RecordWriter, TheLinkedRecordSearchEndsAtACaptionLineAndShortRecordsKeepTheirName) {
    // The key first occurs on a caption line: the search ends there and the pin after it keeps its name.
    setText(lines({"<INP>Entradas", "<:INP000>A|1|p=0|||||", "</INP>", "<NOTE>x|:INP000|y", "</NOTE>",
                   "<TINTSK000>Entradas", "<:TIN000TSK000>A|||:INP000||A||", "</TINTSK000>"}));
    probe.Escriberegistro(QStringLiteral("B"), QStringLiteral(":INP000"), QStringLiteral("NAME:A"), 0, 0);
    EXPECT_EQ(fields(QStringLiteral(":TIN000TSK000")), QStringLiteral("A|||:INP000||A||"));

    // A linked record of fewer than 8 fields is not extended and keeps its name; the next one is renamed.
    setText(lines({"<INP>Entradas", "<:INP000>A|1|p=0|||||", "</INP>", "<TINTSK000>Entradas",
                   "<:TIN000TSK000>A|||:INP000||A", "<:TIN001TSK000>A|||:INP000||A||",
                   "<:TIN002TSK000>C|||:INP000||C||", "</TINTSK000>"}));
    probe.Escriberegistro(QStringLiteral("B"), QStringLiteral(":INP000"), QStringLiteral("NAME:A"), 0, 0);
    EXPECT_EQ(fields(QStringLiteral(":TIN000TSK000")), QStringLiteral("A|||:INP000||A"));
    EXPECT_EQ(fields(QStringLiteral(":TIN001TSK000")), QStringLiteral("B|||:INP000||B||"));
    EXPECT_EQ(fields(QStringLiteral(":TIN002TSK000")), QStringLiteral("C|||:INP000||C||"));  // named otherwise

    // "NAME" alone links only records with an empty name; fields 0 and 5 that differ give field 0 only.
    setText(lines({"<INP>Entradas", "<:INP000>A|1|p=0|||||", "</INP>", "<TINTSK000>Entradas",
                   "<:TIN000TSK000>|||:INP000||old||", "<:TIN001TSK000>A|||:INP000||A||", "</TINTSK000>"}));
    probe.Escriberegistro(QStringLiteral("B"), QStringLiteral(":INP000"), QStringLiteral("NAME"), 0, 0);
    EXPECT_EQ(fields(QStringLiteral(":TIN000TSK000")), QStringLiteral("B|||:INP000||old||"));
    EXPECT_EQ(fields(QStringLiteral(":TIN001TSK000")), QStringLiteral("A|||:INP000||A||"));
}

TEST_F(RecordWriter, RenamingARoutinePinRenamesItInTheRoutineCodeOnly) {
    setText(fixtureCore());
    probe.Escriberegistro(QStringLiteral("Entrada"), QStringLiteral(":RIN000RUT001"), QStringLiteral("NAME:Ent"), 0, 0);
    EXPECT_EQ(fields(QStringLiteral(":RIN000RUT001")), QStringLiteral("Entrada|||||Ent||"));
    EXPECT_TRUE(text().contains(QStringLiteral("\r\nx = $Entrada + $Ent1;\r\n")));
}

TEST_F(RecordWriter, ReemplazaindicesTurnsElementReferencesIntoTheReplacement) {
    struct Case {
        const char* name;
        const char* text;
        const char* result;
    };
    const Case cases[] = {
        {"A[4]", "x.P.A[1];.P.A[KTE000.#Cero];.P.B[1]", "x.P.Z;.P.Z;.P.B[1]"},
        {"A", "x.P.A[1]", "x.P.A[1]"},   // no "[": nothing
        {"[4]", "x.P.[1]", "x.P.[1]"},   // "[" first: nothing
        {"A[4]", "x.P.A[1", "x.P.A[1"},  // no "]" follows
    };
    for (const Case& c : cases) {
        QString t = QString::fromUtf8(c.text);
        ClasscoreProbe::Reemplazaindices(t, QString::fromUtf8(c.name), QStringLiteral("Z"), QStringLiteral(".P."));
        EXPECT_EQ(t, QString::fromUtf8(c.result)) << c.name << " " << c.text;
    }
}

TEST_F(RecordWriter, LeeregistrobloqueReadsARecordOrAFieldInsideABlock) {
    setText(fixtureCore());
    EXPECT_EQ(probe.Leeregistrobloque(QStringLiteral(":TIN"), QStringLiteral("TINTSK001"), QString()),
              QStringLiteral("Marcha|||:INP000||Marcha||"));
    EXPECT_EQ(probe.Leeregistrobloque(QStringLiteral(":TIN001"), QStringLiteral("TINTSK001"), QStringLiteral("5")),
              QStringLiteral("X"));
    EXPECT_EQ(probe.Leeregistrobloque(QStringLiteral(":TIN001"), QStringLiteral("TINTSK001"), QStringLiteral("8")),
              QString());
    EXPECT_EQ(probe.Leeregistrobloque(QStringLiteral(":TOT"), QStringLiteral("TOTTSK001"), QStringLiteral("0")),
              QString());
    EXPECT_EQ(probe.Leeregistrobloque(QStringLiteral(":TIN"), QStringLiteral("TINTSK009"), QStringLiteral("0")),
              QString());
    EXPECT_EQ(errorLog(), QString());
    // A negative field number is a fault: logged, and the answer is "".
    EXPECT_EQ(probe.Leeregistrobloque(QStringLiteral(":TIN"), QStringLiteral("TINTSK001"), QStringLiteral("-1")),
              QString());
    EXPECT_TRUE(errorLog().contains(QStringLiteral(": Classcore: Func:Leeregistrobloque - 9\r\n")));
}

}  // namespace
