// New records: default names, the template of every kind, and a whole new task.
#include "store/storetest.h"

#include "platform/basictext.h"

using txt::InStr;
using txt::Mid;

namespace {

// Gives each test a library whose one ambient tag sets $MAXEVENT to 3. That value decides which
// event records get a template: with 3, the key :EVN002 has one and :EVN003 has none.
class Templates : public StoreTest {
protected:
    Templates() {
        Classcore::LibraryTexts lib;
        lib.amb = lines({"<AMB>", "<:$MAXEVENT>3", "</AMB>"});
        core.setLibraryTexts(lib);
    }
};

// Numbers and names are deliberately out of step: the state with key number 000 is called
// Estado_2, and the inputs 000 and 001 are called ENTRA_8 and ENTRA_9. A default name therefore
// has to be checked against the names in the block, since the key numbers alone would not show a
// clash. The task list is empty so that a new task can be spliced into it.
const QString kApplication =
    lines({"<PRG>App", "<IFZ>Interfaz", "<:SHD000>Base|10|||||||", "</IFZ>", "<INP>Entradas|2||2|",
           "<:INP000>ENTRA_8|1|p=0|||||||||||||||||", "<:INP001>ENTRA_9|1|p=1|||||||||||||||||", "</INP>",
           "<TINTSK005>Entradas", "<:TIN000TSK005>Sensor|||||Sensor||", "</TINTSK005>", "<ESTTSK001>Estados",
           "<;EST000TSK001>Estado_2|10|10|||||", "</ESTTSK001>", "<TSK>Tareas", "</TSK>", "</PRG>"});

// A default name carries the key number plus one, while the number field keeps the key number
// itself: :CMD000 gives comando_1 with 0 in field 2. For :INP007 the search starts at ENTRA_8,
// finds 8 and 9 taken and ends at ENTRA_10, yet the number field still says 7.
TEST_F(Templates, EveryKindHasItsTemplate) {
    setText(kApplication);
    struct Case {
        const char* key;
        const char* name;
        const char* complement;
        const char* text;
    };
    // Some complements fill several fields at once because they contain separators. "100|200" for
    // a transition lands in fields 1 and 2, and the one for :ORG001TSK001 supplies fields 0 to 2,
    // with the name placed further back. State 300 gets a block of transitions and state 301 does
    // not.
    const Case cases[] = {
        {":INP007", "", "", "<:INP007>ENTRA_10|1|7|||||||||||||||||"},
        {":OUT002", "Motor", "", "<:OUT002>Motor|1|2|||||||||||||||||"},
        {":CMD000", "", "", "<:CMD000>comando_1|1|0|||comando_1||||||"},
        {":AJS004", "", "", "<:AJS004>setpoint_5|1|4|||setpoint_5||||||"},
        {":MON001", "", "", "<:MON001>monitor_2|1|1|||monitor_2||||||"},
        {":ATR010", "", "", "<:ATR010>memoria_11|1|10|||memoria_11||||||"},
        {":ROM003", "", "", "<:ROM003>tabla_4[4]|4|p=0||0;0;0;0|||||||"},
        {":VRI005", "Var", ":TOT001TSK002", "<:VRI005>Var|1|5|||:TOT001TSK002||"},
        {":TRZ001", "Traza", ":INP000", "<:TRZ001>Traza|:INP000|E|0|"},
        {":TIN000TSK005", "", "", "<:TIN000TSK005>Varinp_1_5|||||Varinp_1_5||"},
        {":TOT002TSK012", "", "", "<:TOT002TSK012>Vorout_3_12|||||Vorout_3_12||"},
        {":RIN000RUT001", "Ent", "", ""},  // pins of routines have a default name but no template
        {":CNX003TSK001", "", ":TIN001TSK001", "<:CNX003TSK001>Connect_4|||:TIN001TSK001||||"},
        {":CNS012TSK004", "", "", "<:CNS012>Constante_13|0|12|||||"},  // the owner suffix is dropped
        {":MSG012", "[12] Texto", "", "<:MSG012>[12] Texto|plantilla_|12|||||"},
        {":EVN002", "", "", "<:EVN002>evento_3|Mix|2|||||"},
        {":EVN003", "", "", ""},  // not below "$MAXEVENT"
        {":EVT000", "", "", "<:EVT000>No_Evento|0: Evento de Tiempo|0|12|0|LMMJVSD |...|#|#|#|...||EVN005|"},
        {":KTE007", "Limite", "25", "<:KTE007>Limite|25|Fix|||||||||"},
        {":MNB001EST000TSK001", "", "VAR.X", "<:MNB001EST000TSK001>|VAR.X||||||"},
        {":TRN000EST000TSK001", ";EST001TSK001", "100|200",
         "<:TRN000EST000TSK001>;EST001TSK001|100|200||(;OPR.NCN001.Condición;CND.LOG.?;ARG.ONN000.ON;); __||||"},
        {":ORG001TSK001", "Arranque", ";EST000TSK001|6000|1200",
         "<:ORG001TSK001>;EST000TSK001|6000|1200||(;OPR.NCN001.Condición;CND.LOG.?;ARG.ONN000.ON;); __|Arranque|||"},
        {";EST300TSK001", "Final", "10|20",
         "<;EST300TSK001>Final|10|20|||||\r\n<DOC000EST300TSK001>\r\n</DOC000EST300TSK001>\r\n"
         "<MNBEST300TSK001>Maniobras\r\n</MNBEST300TSK001>\r\n<TRNEST300TSK001>Transiciones\r\n"
         "</TRNEST300TSK001>\r\n</EST300TSK001>"},
        {";EST301TSK001", "Otro", "10|20",
         "<;EST301TSK001>Otro|10|20|||||\r\n<DOC000EST301TSK001>\r\n</DOC000EST301TSK001>\r\n"
         "<MNBEST301TSK001>Maniobras\r\n</MNBEST301TSK001>\r\n</EST301TSK001>"},
        {"CODEint", "Suma", "int a", "int Suma(int a){\r\n}"},
        {"CODE", "", "", " ENTRA_1(){\r\n}"},
        {";COD002", "Filtro", "|void|void||VOD003.$Void",
         "<;COD002>Filtro|void|void||VOD003.$Void\r\nvoid Filtro(void){\r\n}\r\n</COD002>"},
        {";CODTSK001", "", "", "<;CODTSK001>ENTRA_1\r\nvoid ENTRA_1(void){\r\n}\r\n</CODTSK001>"},
        {":DVC003", "", "", ""},
        {":XYZ000", "Nada", "", ""},
    };
    // Name and complement are fresh variables in each round because the call writes defaults back
    // into them; a shared pair would carry one case's default into the next.
    for (const Case& c : cases) {
        QString name = QString::fromUtf8(c.name);
        QString complement = QString::fromUtf8(c.complement);
        EXPECT_EQ(probe.Plantillaregistro(QString::fromUtf8(c.key), name, complement), QString::fromUtf8(c.text))
            << c.key;
    }
    // No template splices anything into the application.
    EXPECT_EQ(text(), kApplication);
}

// Readers of a record address its fields by index, so a template has to supply the full number of
// separators even where the fields are empty.
TEST_F(Templates, FieldCountsOfNewRecords) {
    setText(kApplication);
    struct Case {
        const char* key;
        const char* complement;
        int fields;
    };
    // The complement counts towards the total. A transition given "1|2" reaches 9 fields because
    // those are two of them; a complement with fewer separators would make the line shorter.
    const Case cases[] = {{":INP000", "", 20},
                          {":CMD000", "", 12},
                          {":ROM000", "", 12},
                          {":VRI000", "x", 8},
                          {":TRZ000", "x", 5},
                          {":TIN000TSK000", "", 8},
                          {":CNX000TSK000", "x", 8},
                          {":KTE000", "1", 12},
                          {":MSG000", "", 8},
                          {":EVT000", "", 14},
                          {":MNB000EST000TSK000", "", 8},
                          {":TRN000EST000TSK000", "1|2", 9},
                          {":ORG000TSK000", "a|1|2", 9},
                          {":CNS000", "", 8},
                          {":EVN000", "", 8}};
    for (const Case& c : cases) {
        QString name;
        QString complement = QString::fromUtf8(c.complement);
        const QString line = probe.Plantillaregistro(QString::fromUtf8(c.key), name, complement);
        // InStr counts from 1, so adding 1 to the position of the ">" starts the cut at the first
        // character of field 0.
        const QString fields = Mid(line, InStr(line, QStringLiteral(">")) + 1);
        // Fields are one more than separators, and a trailing "|" closes with an empty field that
        // counts: "Traza|:INP000|E|0|" has four separators and five fields.
        EXPECT_EQ(fields.count(QLatin1Char('|')) + 1, c.fields) << c.key;
    }
}

// Plantillaregistro uses both arguments in two directions: an empty one is filled with the default
// of the kind, and the caller reads it after the call.
TEST_F(Templates, NameAndComplementComeBackToTheCaller) {
    setText(kApplication);
    QString name;
    QString complement;
    const QString line = probe.Plantillaregistro(QStringLiteral(":MNB000EST000TSK001"), name, complement);
    EXPECT_EQ(name, QStringLiteral("No_Salida_1"));  // given back although field 0 stays empty
    EXPECT_EQ(complement,
              QStringLiteral("FLG.BHV000.All;VAR.NOQ002.No_Sale;FNC.LET.=;CPL.NAC003.No_Acción;XTN.NOV000.No_Var"));
    // The default complement separates its parts with ";" and holds no "|", so it occupies just
    // field 1. With the separator before it and the six after it the line has the 8 fields of a
    // maneuver.
    EXPECT_EQ(line, QStringLiteral("<:MNB000EST000TSK001>|") + complement + QStringLiteral("||||||"));

    // The task name is written in upper case; the caller keeps the name as given.
    name = QStringLiteral("Bombeo");
    // For a task the two parts of the complement become fields 2 and 3, behind the name and an
    // empty field.
    complement = QStringLiteral("1|2");
    EXPECT_TRUE(probe.Plantillaregistro(QStringLiteral(";TSK001"), name, complement)
                    .startsWith(QStringLiteral("<;TSK001>BOMBEO||1|2|Secuencial|")));
    EXPECT_EQ(name, QStringLiteral("Bombeo"));
}

TEST_F(Templates, DefaultNamesSkipNamesTakenInTheRecordsBlock) {
    setText(kApplication);
    struct Case {
        const char* key;
        const char* name;
    };
    // The search starts at the key number plus one and goes up until a name is free in the block
    // the key belongs to: :INP007 passes 8 and 9, ;EST001TSK001 passes 2. Pin names end in two
    // numbers, the pin's plus one and the owner's unchanged, so :RIN002RUT001 gives Subinp_3_1.
    // No_Evento carries no number. :COT003TSK005 has no task pin to take a name from and gets an
    // empty one.
    const Case cases[] = {
        {":INP007", "ENTRA_10"},                                   // ENTRA_8 and ENTRA_9 are taken in INP
        {":INP002", "ENTRA_3"},          {":OUT007", "SALIDA_8"},  // another block: INP's names do not count
        {";EST000TSK001", "Estado_1"},                             // the first state's name
        {";EST001TSK001", "Estado_3"},                             // Estado_2 is taken in ESTTSK001
        {";EST000TSK002", "Estado_1"},   {":TIN000TSK005", "Varinp_1_5"},
        {":RIN002RUT001", "Subinp_3_1"}, {":ROT000RUT001", "Subout_1_1"},
        {";TSK002", "TAREA_3"},          {";RUT000", "Rutina_1"},
        {":CNX000TSK001", "Connect_1"},  {":EVT004", "No_Evento"},
        {":KTE000", "ENTRA_1"},       // a kind without a stem of its own
        {":CIN000TSK005", "Sensor"},  // an old pin takes the name of its task pin
        {":COT003TSK005", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(probe.Nombredefecto(QString::fromUtf8(c.key)), QString::fromUtf8(c.name)) << c.key;
}

TEST_F(Templates, ExistenombreLooksInsideTheNamedBlockOnly) {
    setText(kApplication);
    // The answer is a Basic truth value, -1 for found and 0 for not found, so it must not be
    // compared with 1.
    EXPECT_EQ(probe.Existenombre(QStringLiteral("ENTRA_8"), QStringLiteral("INP")), -1);
    EXPECT_EQ(probe.Existenombre(QStringLiteral("ENTRA"), QStringLiteral("INP")), 0);  // whole field 0 only
    EXPECT_EQ(probe.Existenombre(QStringLiteral("ENTRA_8"), QStringLiteral("OUT")), 0);
    // The block is named with its owner suffix; the same name asked for in INP is not found.
    EXPECT_EQ(probe.Existenombre(QStringLiteral("Sensor"), QStringLiteral("TINTSK005")), -1);
    EXPECT_EQ(probe.Existenombre(QStringLiteral("Sensor"), QStringLiteral("INP")), 0);
}

// A block whose records hold the names stem_1 .. stem_1000: every key number gives a taken name.
QString fullBlock(const char* kind, const char* stem) {
    QString t = QStringLiteral("\r\n<%1>Bloque").arg(QLatin1String(kind));
    // Keys count from 000 and names from 1, so key 000 holds stem_1 and key 999 holds stem_1000.
    // The thousand records use up the three-digit key numbers. Each arg call fills the lowest
    // place marker left, so the order of the calls has to follow the numbers in the pattern.
    for (int n = 0; n < 1000; ++n)
        t += QStringLiteral("\r\n<:%1%2>%3_%4|1|p=%5|")
                 .arg(QLatin1String(kind))
                 .arg(n, 3, 10, QLatin1Char('0'))
                 .arg(QLatin1String(stem))
                 .arg(n + 1)
                 .arg(n);
    return t + QStringLiteral("\r\n</%1>").arg(QLatin1String(kind));
}

TEST_F(Templates, DefaultNameSearchWrapsAfter999) {
    // Only ENTRA_1 is free: key 998 tries ENTRA_999, ENTRA_1000, then goes on at number 000.
    QString t = fullBlock("INP", "ENTRA");
    // The ">" and the "|" in the search text keep ENTRA_10, ENTRA_100 and the like out of the
    // replacement. The record :INP000 stays in the block under another name, which frees the name
    // but not the key.
    t.replace(QStringLiteral(">ENTRA_1|"), QStringLiteral(">Libre|"));
    setText(t);
    EXPECT_EQ(probe.Nombredefecto(QStringLiteral(":INP998")), QStringLiteral("ENTRA_1"));
    // Wrapping round is part of a normal search, so no message appears as long as a name turns up.
    EXPECT_TRUE(dialogFake.calls.isEmpty());
}

TEST_F(Templates, AFullKindRefusesANewNameWithAMessage) {
    setText(fullBlock("INP", "ENTRA"));
    EXPECT_EQ(probe.Nombredefecto(QStringLiteral(":INP010")), QString());
    // Comparing the whole list also proves that the refusal is reported once and not for each
    // number tried.
    ASSERT_EQ(dialogFake.messages(), QStringList{QStringLiteral("No Quedan Nombres Libres en el Bloque INP")});

    // The template then makes nothing, and the caller's name stays empty.
    QString name;
    QString complement;
    EXPECT_EQ(probe.Plantillaregistro(QStringLiteral(":INP010"), name, complement), QString());
    EXPECT_EQ(name, QString());
    // A given name needs no default.
    name = QStringLiteral("Extra");
    // The template is built although the block already holds a record :INP010. Plantillaregistro
    // does not look whether the key is in use; choosing a free one is the work of Clavelibre.
    EXPECT_EQ(probe.Plantillaregistro(QStringLiteral(":INP010"), name, complement),
              QStringLiteral("<:INP010>Extra|1|10|||||||||||||||||"));
}

TEST_F(Templates, AFullBlockHandsOutNoKeyAndSaysSo) {
    setText(fullBlock("VRI", "inter"));
    // The last argument is the key number at which the search begins.
    EXPECT_EQ(probe.Clavelibre(QStringLiteral(":VRI000"), QStringLiteral("VRI"), 0, 0, 0), QString());
    EXPECT_EQ(dialogFake.messages(), QStringList{QStringLiteral("No Quedan Claves Libres en el Bloque VRI")});
    // Asking beyond the last number is no refusal of a full block.
    dialogFake.calls.clear();
    // The earlier message has to be cleared first, or the check for an empty list would see it.
    // With 1000 as first number there is nothing to try, which gives the same empty key but no
    // message.
    EXPECT_EQ(probe.Clavelibre(QStringLiteral(":VRI000"), QStringLiteral("VRI"), 0, 0, 1000), QString());
    EXPECT_TRUE(dialogFake.calls.isEmpty());
}

QString golden(const char* name) {
    QString t = ansi::readFile(testenv::fixture(QStringLiteral("store/") + QLatin1String(name))).text;
    // A template ends with its closing line and no line end, while the fixture file may end in CR
    // LF; one such pair is cut so that the texts can be compared whole.
    if (t.endsWith(QStringLiteral("\r\n"))) t.chop(2);
    return t;
}

TEST_F(Templates, ANewTaskHasTheLayoutOfATask) {
    setText(kApplication);
    QString name;
    QString complement = QStringLiteral("3000|1500");
    const QString task = probe.Plantillaregistro(QStringLiteral(";TSK003"), name, complement);
    EXPECT_EQ(name, QStringLiteral("TAREA_4"));
    EXPECT_EQ(task, golden("new_task.txt"));

    // Spliced into the task list, the primitives find every block of the task where a task keeps it.
    const int at = InStr(text(), QStringLiteral("\r\n</TSK>"));
    // The position is that of the CR before the closing line of the task list. With equal bounds
    // the splice inserts, so the new text needs a leading CR LF, while the one already there goes
    // on to separate it from the closing line.
    probe.Empalmetexto(QStringLiteral("\r\n") + task, at, at);
    const QStringList record =
        txt::Split(core.Regpropval(QStringLiteral(";TSK003"), QStringLiteral("ALL")), QStringLiteral("|"));
    // An assertion that ends the test, because at() on the shorter list of a failed split would
    // run past its end.
    ASSERT_EQ(record.size(), 15);
    EXPECT_EQ(record.at(0), QStringLiteral("TAREA_4"));
    EXPECT_EQ(record.at(2), QStringLiteral("3000"));
    EXPECT_EQ(record.at(3), QStringLiteral("1500"));
    EXPECT_EQ(record.at(5), QStringLiteral("50"));
    EXPECT_EQ(record.at(8), QStringLiteral("SEQ_START"));
    EXPECT_EQ(record.at(11), QStringLiteral("Base = 10 Hz"));
    EXPECT_EQ(record.at(12), QStringLiteral("0;0;0;0"));

    int start = 0;
    int end = 0;
    const QString body = probe.Leebloque(QStringLiteral(";TSK003"), start, end, 0);
    // The blocks of the task in their order, each found by the primitives inside the task's body.
    const char* order[] = {"<DOC000TSK003>",  "<TINTSK003>",     "<TOTTSK003>",
                           "<CNXTSK003>",     "<ORGTSK003>",     "<:ORG000TSK003>;EST000TSK003|",
                           "<ESTTSK003>",     "<;EST700TSK003>", "<;EST750TSK003>",
                           "<;EST800TSK003>", "<;EST900TSK003>", "<;EST000TSK003>Estado_1|5000|450|",
                           "</ESTTSK003>"};
    int last = 0;
    for (const char* part : order) {
        const int p = InStr(body, QString::fromUtf8(part));
        // One comparison catches two failures: a part that stands too early and a part that is
        // missing, for which InStr gives 0.
        EXPECT_GT(p, last) << part;
        last = p;
    }
    // The first state holds documentation, maneuvers and transitions; a special block has no transitions.
    const QString first = probe.Leebloque(QStringLiteral(";EST000TSK003"), start, end, 0);
    EXPECT_GT(InStr(first, QStringLiteral("<TRNEST000TSK003>Transiciones")),
              InStr(first, QStringLiteral("<MNBEST000TSK003>")));
    EXPECT_GT(InStr(first, QStringLiteral("<MNBEST000TSK003>")), InStr(first, QStringLiteral("<DOC000EST000TSK003>")));
    // Searching for the bare start "<TRN" rules out a block of transitions under whatever key.
    EXPECT_EQ(InStr(probe.Leebloque(QStringLiteral(";EST900TSK003"), start, end, 0), QStringLiteral("<TRN")), 0);

    // The task's code block, made on first read, stands just before the task's closing line.
    probe.Leebloque(QStringLiteral(";CODTSK003"), start, end, 0);
    EXPECT_GT(InStr(text(), QStringLiteral("</CODTSK003>\r\n</TSK003>\r\n</TSK>")), 0);
}

// The empty complement fills one field where "3000|1500" fills two. The record shrinks from 15
// fields to 14, and what stood at 5 and 8 is found at 4 and 7.
TEST_F(Templates, ATaskWithoutPositionHasItsFieldsOnePlaceLower) {
    setText(kApplication);
    QString name = QStringLiteral("T");
    QString complement;
    const QString task = probe.Plantillaregistro(QStringLiteral(";TSK000"), name, complement);
    // The opening "<;TSK000>" is nine characters long, so the fields begin at character 10. The
    // position of the first CR minus 10 is then the length up to the line end, without the CR.
    const QStringList fields = txt::Split(Mid(task, 10, InStr(task, QStringLiteral("\r\n")) - 10), QStringLiteral("|"));
    EXPECT_EQ(fields.size(), 14);
    EXPECT_EQ(fields.at(4), QStringLiteral("50"));
    EXPECT_EQ(fields.at(7), QStringLiteral("SEQ_START"));
}

}  // namespace
