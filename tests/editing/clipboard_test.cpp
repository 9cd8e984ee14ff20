// The application object's clipboard of maneuvers and conditions, and the moves of maneuvers and task pins.
#include "editingtest.h"

#include "editing/tokenlist.h"

namespace {

using txt::Item;

QString action(const char* target) {
    return QStringLiteral("FLG.BHV000.All;VAR.%1;FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var").arg(QLatin1String(target));
}
QString opener(int link) {
    return QStringLiteral("FLG.BHV000.All;VAR.ATR000.$x;FNC.EVL.>;CPL.CTE002.0;XTN.EVL007.%1").arg(link);
}
QString elseLine(int link) {
    return closingLine(link).replace(QStringLiteral("FNC.EVL.}"), QStringLiteral("FNC.EVL.}else{"));
}
QString mnb(const char* key, const QString& a) { return rec(key, "|" + a, 8); }
const QString kOriginCondition = QStringLiteral("(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.CTI001.0.2;); __");

// Task 0: pins A, B, C and X, Y; state 0 with three maneuvers and a transition, state 1 without maneuvers, state 2
// with an empty block 1 and block 2 (with an else line) followed by one maneuver. Task 1: pin D, one state.
QString clipApp() {
    QStringList l;
    l << QStringLiteral("<TSK>Tareas")
      << QStringLiteral("<;TSK000>PRINCIPAL||100|200|Secuencial|50|||SEQ_START||0|Base|0;0;0;0||");
    l << QStringLiteral("<TINTSK000>Entradas") << rec(":TIN000TSK000", "A|||||A", 8)
      << rec(":TIN001TSK000", "B|||||B", 8) << rec(":TIN002TSK000", "C|||||C", 8) << QStringLiteral("</TINTSK000>");
    l << QStringLiteral("<TOTTSK000>Salidas") << rec(":TOT000TSK000", "X|||||X", 8)
      << rec(":TOT001TSK000", "Y|||||Y", 8) << QStringLiteral("</TOTTSK000>");
    l << QStringLiteral("<ORGTSK000>Orígenes")
      << rec(":ORG000TSK000", ";EST000TSK000|6000|1200||" + kOriginCondition + "|Inicio", 9)
      << QStringLiteral("</ORGTSK000>");
    l << QStringLiteral("<ESTTSK000>Estados");
    l << stateBlock(QStringLiteral(";EST000TSK000"), QStringLiteral("Estado_1|5000|450|||||"),
                    {mnb(":MNB000EST000TSK000", action("TOT000.$X")), mnb(":MNB001EST000TSK000", action("TOT001.$Y")),
                     mnb(":MNB002EST000TSK000", action("ATR000.$x"))},
                    {rec(":TRN000EST000TSK000", ";EST001TSK000|10|20|1|" + kNoCondition + "|Etiqueta|X", 9)});
    l << stateBlock(QStringLiteral(";EST001TSK000"), QStringLiteral("Estado_2|5000|2000|||||"), {}, {});
    l << stateBlock(QStringLiteral(";EST002TSK000"), QStringLiteral("Estado_3|5000|3000|||||"),
                    {mnb(":MNB000EST002TSK000", opener(1)), mnb(":MNB001EST002TSK000", closingLine(1)),
                     mnb(":MNB002EST002TSK000", opener(2)), mnb(":MNB003EST002TSK000", elseLine(2)),
                     mnb(":MNB004EST002TSK000", closingLine(2)), mnb(":MNB005EST002TSK000", action("ATR001.$z"))},
                    {});
    l << QStringLiteral("</ESTTSK000>") << QStringLiteral("</TSK000>");
    l << QStringLiteral("<;TSK001>AUXILIAR||100|900|Secuencial|50|||SEQ_START||0|Base|0;0;0;0||");
    l << QStringLiteral("<TINTSK001>Entradas") << rec(":TIN000TSK001", "D|||||D", 8) << QStringLiteral("</TINTSK001>");
    l << QStringLiteral("<ESTTSK001>Estados")
      << stateBlock(QStringLiteral(";EST000TSK001"), QStringLiteral("Estado_1|5000|450|||||"),
                    {mnb(":MNB000EST000TSK001", action("TIN000.$D"))},
                    {rec(":TRN000EST000TSK001", ";EST000TSK001|10|20||" + kNoCondition, 9)})
      << QStringLiteral("</ESTTSK001>") << QStringLiteral("</TSK001>");
    l << QStringLiteral("</TSK>");
    return joinLines(l);
}

class Clipboard : public EditingTest {
protected:
    Clipboard() { setText(clipApp()); }
    QString edit(const char* word, const char* key) {
        return core.Adminedicion(QString::fromUtf8(word), QString::fromUtf8(key));
    }
    // The keys of the records of a block, in text order, with the last three characters of their number.
    QStringList keysIn(const char* block) {
        const QString t = text();
        const qsizetype open = t.indexOf(QStringLiteral("\n<") + QLatin1String(block) + QLatin1Char('>'));
        const qsizetype close = t.indexOf(QStringLiteral("</") + QLatin1String(block) + QLatin1Char('>'), open);
        QStringList keys;
        if (open < 0 || close < 0) return keys;
        for (const QString& l : t.mid(open, close - open).split(QStringLiteral("\r\n")))
            if (l.startsWith(QLatin1String("<:"))) keys << l.section(QLatin1Char('>'), 0, 0).mid(1);
        return keys;
    }
    QStringList numbersIn(const char* block) {
        QStringList numbers;
        for (const QString& k : keysIn(block)) numbers << k.mid(4, 3);
        return numbers;
    }
    int holders(const QString& token) {
        int n = 0;
        for (const QString& l : text().split(QStringLiteral("\r\n")))
            if (l.startsWith(QLatin1String("<:MNB")) && ::editing::holdsWholeToken(l, token)) ++n;
        return n;
    }
};

TEST_F(Clipboard, CopyKeepsTheRecordUnderItsKindAndKey) {
    EXPECT_EQ(edit("TIPOCLIP", ""), QString());
    edit("TRN.COPIAR", ":ORG000TSK000");
    EXPECT_EQ(edit("TIPOCLIP", ""), QStringLiteral("TRN"));
    // An element that does not exist leaves the clipboard as it was.
    edit("MNB.COPIAR", ":MNB009EST000TSK000");
    EXPECT_EQ(edit("TIPOCLIP", ""), QStringLiteral("TRN"));
    edit("MNB.COPIAR", ":MNB001EST000TSK000");
    EXPECT_EQ(edit("TIPOCLIP", ""), QStringLiteral("MNB"));
    EXPECT_EQ(edit("OTRA", ":MNB001EST000TSK000"), QString());
    EXPECT_EQ(text(), clipApp());
}

TEST_F(Clipboard, PastesAManeuverIntoAStateOrInFrontOfAManeuverOfTheSameTask) {
    struct Case {
        const char* copied;
        const char* target;
        const char* block;
        QStringList numbers;  // the block's maneuvers afterwards; empty: nothing changes
        const char* added;    // the pasted maneuver's number
    };
    const Case cases[] = {
        // Into a state without maneuvers: number 000, the block's only line.
        {":MNB001EST000TSK000", ";EST001TSK000", "MNBEST001TSK000", {"000"}, "000"},
        // Onto a maneuver: right in front of it, under the first free number of its state.
        {":MNB002EST000TSK000", ":MNB001EST000TSK000", "MNBEST000TSK000", {"000", "003", "001", "002"}, "003"},
        // Into its own state: at its end.
        {":MNB000EST000TSK000", ";EST000TSK000", "MNBEST000TSK000", {"000", "001", "002", "003"}, "003"},
        // Into another task: nothing.
        {":MNB000EST000TSK000", ";EST000TSK001", "MNBEST000TSK001", {}, ""},
        {":MNB000EST000TSK000", ":MNB000EST000TSK001", "MNBEST000TSK001", {}, ""},
        // Onto something that is neither a state nor a maneuver, or that does not exist: nothing.
        {":MNB000EST000TSK000", ":TRN000EST000TSK000", "MNBEST000TSK000", {}, ""},
        {":MNB000EST000TSK000", ":MNB009EST000TSK000", "MNBEST000TSK000", {}, ""},
        {":MNB000EST000TSK000", ";EST009TSK000", "MNBEST000TSK000", {}, ""},
    };
    for (const Case& c : cases) {
        setText(clipApp());
        edit("MNB.COPIAR", c.copied);
        edit("MNB.PEGAR", c.target);
        if (c.numbers.isEmpty()) {
            EXPECT_EQ(text(), clipApp()) << c.copied << " " << c.target;
            continue;
        }
        EXPECT_EQ(numbersIn(c.block), c.numbers) << c.copied << " " << c.target;
        const QString added = QStringLiteral(":MNB") + QLatin1String(c.added) + QString::fromUtf8(c.block).mid(3);
        EXPECT_EQ(fields(added), fields(QString::fromUtf8(c.copied))) << c.copied << " " << c.target;
    }

    // Each paste takes the next free number; the clipboard keeps the key it pasted last.
    setText(clipApp());
    edit("MNB.COPIAR", ":MNB002EST000TSK000");
    edit("MNB.PEGAR", ":MNB001EST000TSK000");
    edit("MNB.PEGAR", ":MNB001EST000TSK000");
    EXPECT_EQ(numbersIn("MNBEST000TSK000"), (QStringList{"000", "003", "004", "001", "002"}));
}

TEST_F(Clipboard, ACutManeuverPastesBackAtTheEndUnderTheFirstFreeNumber) {
    edit("MNB.CORTAR", ":MNB000EST000TSK000");
    EXPECT_EQ(numbersIn("MNBEST000TSK000"), (QStringList{"001", "002"}));
    edit("MNB.PEGAR", ";EST000TSK000");
    edit("MNB.PEGAR", ";EST001TSK000");
    EXPECT_EQ(numbersIn("MNBEST000TSK000"), (QStringList{"001", "002", "000"}));
    EXPECT_EQ(numbersIn("MNBEST001TSK000"), QStringList{"000"});
    EXPECT_EQ(fieldOf(QStringLiteral(":MNB000EST000TSK000"), 1), action("TOT000.$X"));
    EXPECT_EQ(fieldOf(QStringLiteral(":MNB000EST001TSK000"), 1), action("TOT000.$X"));
}

TEST_F(Clipboard, PastesOnlyTheConditionOfATransitionOrOrigin) {
    edit("TRN.COPIAR", ":ORG000TSK000");
    edit("TRN.PEGAR", ":TRN000EST000TSK000");
    EXPECT_EQ(fields(QStringLiteral(":TRN000EST000TSK000")),
              QStringLiteral(";EST001TSK000|10|20|1|") + kOriginCondition + QStringLiteral("|Etiqueta|X||"));
    // Into another task, or with a maneuver in the clipboard: nothing.
    const QString before = text();
    edit("TRN.PEGAR", ":TRN000EST000TSK001");
    edit("MNB.COPIAR", ":MNB000EST000TSK000");
    edit("TRN.PEGAR", ":TRN000EST000TSK000");
    EXPECT_EQ(text(), before);
    // A transition's condition onto an origin.
    setText(clipApp());
    edit("TRN.COPIAR", ":TRN000EST000TSK000");
    edit("TRN.PEGAR", ":ORG000TSK000");
    EXPECT_EQ(fieldOf(QStringLiteral(":ORG000TSK000"), 4), kNoCondition);
    EXPECT_EQ(fieldOf(QStringLiteral(":ORG000TSK000"), 5), QStringLiteral("Inicio"));
}

TEST_F(Clipboard, MovesALineOnePlaceAmongTheRecordsOfItsKindInItsBlock) {
    struct Case {
        const char* word;
        const char* key;
        const char* block;
        QStringList numbers;  // empty: nothing changes
    };
    const Case cases[] = {
        {"MNB.SUBIR", ":MNB000EST000TSK000", "MNBEST000TSK000", {}},
        {"MNB.BAJAR", ":MNB002EST000TSK000", "MNBEST000TSK000", {}},
        {"MNB.BAJAR", ":MNB000EST000TSK000", "MNBEST000TSK000", {"001", "000", "002"}},
        {"MNB.SUBIR", ":MNB002EST000TSK000", "MNBEST000TSK000", {"000", "002", "001"}},
        {"TIN.SUBIR", ":TIN000TSK000", "TINTSK000", {}},
        // The last input pin of task 0 stays last although task 1's pins follow in the text.
        {"TIN.BAJAR", ":TIN002TSK000", "TINTSK000", {}},
        {"TIN.SUBIR", ":TIN001TSK000", "TINTSK000", {"001", "000", "002"}},
        {"TOT.BAJAR", ":TOT000TSK000", "TOTTSK000", {"001", "000"}},
        {"TOT.SUBIR", ":TOT009TSK000", "TOTTSK000", {}},
    };
    for (const Case& c : cases) {
        setText(clipApp());
        const QString key = QString::fromUtf8(c.key);
        const QString before = fields(key);
        edit(c.word, c.key);
        if (c.numbers.isEmpty()) {
            EXPECT_EQ(text(), clipApp()) << c.word << " " << c.key;
            continue;
        }
        EXPECT_EQ(numbersIn(c.block), c.numbers) << c.word << " " << c.key;
        EXPECT_EQ(fields(key), before) << c.word << " " << c.key;
        EXPECT_EQ(text().size(), clipApp().size());
    }
}

TEST_F(Clipboard, NoMovePutsALineOfABlockBeyondAnotherLineOfTheSameBlock) {
    struct Case {
        const char* word;
        const char* key;
        QStringList numbers;  // empty: refused, nothing changes
    };
    const Case cases[] = {
        {"MNB.BAJAR", ":MNB000EST002TSK000", {}},  // an opener below its closing line
        {"MNB.SUBIR", ":MNB001EST002TSK000", {}},  // a closing line above its opener
        {"MNB.BAJAR", ":MNB002EST002TSK000", {}},  // an opener below its else line
        {"MNB.SUBIR", ":MNB003EST002TSK000", {}},
        {"MNB.BAJAR", ":MNB003EST002TSK000", {}},  // an else line below its closing line
        {"MNB.SUBIR", ":MNB004EST002TSK000", {}},
        // Lines of different blocks, and maneuvers into or out of a block, move.
        {"MNB.BAJAR", ":MNB001EST002TSK000", {"000", "002", "001", "003", "004", "005"}},
        {"MNB.SUBIR", ":MNB002EST002TSK000", {"000", "002", "001", "003", "004", "005"}},
        {"MNB.SUBIR", ":MNB005EST002TSK000", {"000", "001", "002", "003", "005", "004"}},
    };
    for (const Case& c : cases) {
        setText(clipApp());
        edit(c.word, c.key);
        if (c.numbers.isEmpty()) EXPECT_EQ(text(), clipApp()) << c.word << " " << c.key;
        else EXPECT_EQ(numbersIn("MNBEST002TSK000"), c.numbers) << c.word << " " << c.key;
    }
}

TEST_F(Clipboard, APastedOpenerOpensABlockOfItsOwn) {
    // The opener of block 2 pasted into state 1: a fresh link (0, the lowest free) and its own closing line.
    edit("MNB.COPIAR", ":MNB002EST002TSK000");
    edit("MNB.PEGAR", ";EST001TSK000");
    EXPECT_EQ(numbersIn("MNBEST001TSK000"), (QStringList{"000", "001"}));
    EXPECT_EQ(fieldOf(QStringLiteral(":MNB000EST001TSK000"), 1), opener(0));
    EXPECT_EQ(fieldOf(QStringLiteral(":MNB001EST001TSK000"), 1), closingLine(0));
    // A second paste gets the next free link.
    edit("MNB.PEGAR", ";EST001TSK000");
    EXPECT_EQ(Item(fieldOf(QStringLiteral(":MNB002EST001TSK000"), 1), 4, QStringLiteral(";")),
              QStringLiteral("XTN.EVL007.3"));

    // Removing the copy's opener leaves the original block whole.
    core.Quitamaniobra(QStringLiteral(":MNB000EST001TSK000"), QStringLiteral("MNBEST001TSK000"));
    EXPECT_EQ(holders(QStringLiteral("XTN.EVL007.0")), 0);
    EXPECT_EQ(holders(QStringLiteral("XTN.EVL007.2")), 3);
    EXPECT_EQ(holders(QStringLiteral("XTN.EVL007.3")), 2);

    // A closing or else line is not pasted alone.
    for (const char* key : {":MNB001EST002TSK000", ":MNB003EST002TSK000"}) {
        setText(clipApp());
        edit("MNB.COPIAR", key);
        edit("MNB.PEGAR", ";EST001TSK000");
        EXPECT_EQ(text(), clipApp()) << key;
    }
}

TEST_F(Clipboard, CuttingABlockLineTakesItsPartners) {
    edit("MNB.CORTAR", ":MNB002EST002TSK000");
    EXPECT_EQ(numbersIn("MNBEST002TSK000"), (QStringList{"000", "001", "005"}));
    EXPECT_EQ(holders(QStringLiteral("XTN.EVL007.2")), 0);
    edit("MNB.PEGAR", ":MNB005EST002TSK000");
    EXPECT_EQ(numbersIn("MNBEST002TSK000"), (QStringList{"000", "001", "002", "003", "005"}));
    EXPECT_EQ(fieldOf(QStringLiteral(":MNB003EST002TSK000"), 1), closingLine(0));
}

TEST_F(Clipboard, APasteNeedsAFreeLink) {
    QStringList l{QStringLiteral("<MNBEST000TSK000>Maniobras"), mnb(":MNB000EST000TSK000", opener(5))};
    for (int n = 0; n <= 99; ++n) l << mnb(":MNB001EST000TSK000", closingLine(n));
    l << QStringLiteral("</MNBEST000TSK000>");
    setText(joinLines(l));
    edit("MNB.COPIAR", ":MNB000EST000TSK000");
    edit("MNB.PEGAR", ";EST000TSK000");
    EXPECT_EQ(text(), joinLines(l));
    EXPECT_EQ(dialogFake.messages(), QStringList{QStringLiteral("No Quedan Enlaces Libres para un Nuevo Bloque... "
                                                                "Quite Algún Bloque Condicional")});
}

}  // namespace
