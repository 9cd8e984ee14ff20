// Whole generations of fixture applications with the shipped library: golden texts, the C they give compiled by
// SDCC, the marks a build must leave alone, and the build errors that name the element at fault.
#include "compilertest.h"

namespace {

class Generations : public CompilerTest {};

TEST_F(Generations, FixtureApplicationsGiveTheirGoldenTexts) {
    for (const char* fixture : {"Una", "Dos"}) {
        SCOPED_TRACE(fixture);
        open(QLatin1String(fixture) + QStringLiteral(".Kvr"));
        expectGolden(Generation::run(cursor, count), QLatin1String(fixture) + QStringLiteral(".golden.txt"));
    }
}

TEST_F(Generations, TheGeneratedCCompilesWithSdcc) {
    QString program;
    for (const char* fixture : {"Una", "Dos"}) {
        open(QLatin1String(fixture) + QStringLiteral(".Kvr"));
        const int tasks = count;
        const QString generation = Generation::run(cursor, count);
        ASSERT_EQ(firstError(generation), QString());
        // Both fixtures in one file, each in a translation unit of its own.
        const QString c = cProgram(generation, tasks);
        const QString result = compileWithSdcc(c, work.path());
        if (result == QLatin1String("SKIP")) GTEST_SKIP() << "sdcc is not installed";
        EXPECT_EQ(result, QString()) << fixture << "\n" << c.toStdString();
    }
}

TEST_F(Generations, ABuildLeavesTheModifiedAndNeedsCompileMarksAlone) {
    open(QStringLiteral("Dos.Kvr"));
    indicatorFake.calls.clear();
    const bool modified = indicatorFake.modified;
    const bool needsCompile = indicatorFake.needsCompile;
    const QString before = text();
    const QString generation = Generation::run(cursor, count);
    EXPECT_EQ(firstError(generation), QString());
    EXPECT_EQ(text(), before);
    EXPECT_TRUE(indicatorFake.calls.isEmpty()) << indicatorFake.calls.join(QLatin1Char(' ')).toStdString();

    // The records the build computes for itself are written without the marks.
    Modulecompila::writeComputedRecord(QStringLiteral(":DVC012"), QStringLiteral("|||0|1"));
    EXPECT_EQ(core.Regpropval(QStringLiteral(":DVC012"), QStringLiteral("ALL")),
              QStringLiteral("Configuracion|0|0|0|1|0||"));
    EXPECT_TRUE(indicatorFake.calls.isEmpty()) << indicatorFake.calls.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(indicatorFake.modified, modified);
    EXPECT_EQ(indicatorFake.needsCompile, needsCompile);
}

// A fault of the application: one change of the fixture's text and the build error it must give.
struct Fault {
    const char* fixture;
    const char* from;
    const char* to;
    const char* key;
    QString message;
};

TEST_F(Generations, FaultsAreBuildErrorsThatNameTheElement) {
    using namespace Modulecompila;
    const Fault faults[] = {
        // Unassigned operands, in a maneuver's source and target, a transition and an origin.
        {"Una", "CPL.INP001.$ENTRA_2", "CPL.NOV000.No_Var", ":MNB001EST001TSK000", msg::kUnassigned},
        {"Una", "VAR.OUT001.$SALIDA_2;FNC.ASG.=;CPL.CMD000", "VAR.NOQ002.No_Sale;FNC.ASG.=;CPL.CMD000",
         ":MNB000EST002TSK000", msg::kUnassigned},
        {"Una", "OPR.INP003.ENTRA_4", "OPR.NOV000.No_Var", ":TRN001EST001TSK000", msg::kUnassigned},
        {"Dos", "OPR.INP007.ENTRA_8", "OPR.NOV000.No_Var", ":ORG001TSK000", msg::kUnassigned},
        {"Dos", "ARG.KTE002.#Ganancia", "ARG.NOV000.No_Var", ":TRN000EST000TSK000", msg::kUnassigned},
        // Operands that have no C text: a removed variable, a kind without entries, a pin linked to itself.
        {"Una", "CPL.CMD000.$Arranque", "CPL.CMD009.$Arranque", ":MNB000EST002TSK000",
         msg::kUntranslatable + QStringLiteral("CMD009.$Arranque")},
        {"Una", "ARG.CTE002.100", "ARG.XYZ002.100", ":TRN000EST001TSK000",
         msg::kUntranslatable + QStringLiteral("XYZ002.100")},
        {"Una", "VAR.OUT000.$SALIDA_1;FNC.ASG.=;CPL.CTE002.0",
         "VAR.OUT000.$SALIDA_1[CMD007.$Nada];FNC.ASG.=;CPL.CTE002.0", ":MNB000EST000TSK000",
         msg::kUntranslatable + QStringLiteral("OUT000.$SALIDA_1[CMD007.$Nada]")},
        {"Dos", "<:TIN000TSK001>Alarma|||:TOT001TSK000", "<:TIN000TSK001>Alarma|||:TIN000TSK001", ":TRN000EST000TSK001",
         msg::kUntranslatable + QStringLiteral("TIN000.Alarma")},
        {"Dos", "<:CNX000TSK000>Conexion_1|||:TOT000TSK000||:MON000", "<:CNX000TSK000>Conexion_1|||:TOT000TSK000||",
         ":CNX000TSK000", msg::kUntranslatable},
        // A removed display message, named with the blanks of its 32 cells.
        {"Familias", "VAR.MSG000.$Hola;", "VAR.MSG009.$Hola                            ;", ":MNB003EST000TSK000",
         msg::kUntranslatable + QStringLiteral("MSG009.$Hola")},
        // Token lists shorter than what the generator reads.
        {"Una", "FLG.BHV000.All;VAR.OUT000.$SALIDA_1;FNC.ASG.=;CPL.CTE002.0;XTN.NOV000.No_Var",
         "FLG.BHV000.All;VAR.OUT000.$SALIDA_1;FNC.ASG.=", ":MNB000EST000TSK000", msg::kIncomplete},
        {"Una", "ARG.CTE002.100;); __", "ARG.CTE002.100", ":TRN000EST001TSK000", msg::kIncomplete},
        // An operator of no family the condition language reads.
        {"Una", "ENTRA_1;CND.LOG.?", "ENTRA_1;CND.XYZ.?", ":TRN000EST000TSK000",
         msg::kUntranslatable + QStringLiteral("XYZ.?")},
        // A transition to a state that is not in its task.
        {"Una", "<:TRN000EST002TSK000>;EST000TSK000", "<:TRN000EST002TSK000>;EST009TSK000", ":TRN000EST002TSK000",
         msg::kNoTarget + QStringLiteral("EST009TSK000")},
        // A placeholder of a textual function that names nothing.
        {"Dos", "v.$Local_A", "v.$Local_Z", ";COD001", msg::kUnknownName + QStringLiteral("Local_Z")},
        // A scan frequency beyond 16 bits, and a macro whose ticks overflow at the task's frequency.
        {"Dos", "BOMBA||3000|1500|Secuencial|100|", "BOMBA||3000|1500|Secuencial|40000|", ";TSK000",
         msg::kFrequency + QStringLiteral("40000")},
        {"Dos", "BOMBA||3000|1500|Secuencial|100|", "BOMBA||3000|1500|Secuencial|6000|", ":TRN001EST002TSK000",
         msg::kFrequency + QStringLiteral("6000")},
        // A start delay the time in the state (16 bits, held at its top) never reaches: 700 s at 100 Hz; the refusal
        // names the longest delay the task takes.
        {"Dos", "<:ORG000TSK000>;EST000TSK000|6000|1200||(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.CTI001.0.2;",
         "<:ORG000TSK000>;EST000TSK000|6000|1200||(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.CTI001.700;", ":ORG000TSK000",
         msg::kStartDelay + QStringLiteral("70000. Máximo: 10:55.35")},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.to);
        open(QLatin1String(f.fixture) + QStringLiteral(".Kvr"));
        const QString from = QString::fromUtf8(f.from);
        ASSERT_EQ(text().count(from), 1) << f.from;
        QString changed = text();
        changed.replace(from, QString::fromUtf8(f.to));
        // The macro case reads its ticks per tenth of a minute.
        if (f.message.startsWith(msg::kFrequency) && QLatin1String(f.key) != QLatin1String(";TSK000"))
            changed.replace(QStringLiteral("ARG.MCR001.Segundos"), QStringLiteral("ARG.MCR002.Decimas_Minuto"));
        setApplication(changed);
        const QString e = firstError(Generation::run(cursor, count));
        if (f.message == msg::kUntranslatable)
            EXPECT_TRUE(e.startsWith(errorText(f.key, f.message))) << e.toStdString();
        else EXPECT_EQ(e, errorText(f.key, f.message));
    }
}

TEST_F(Generations, AStartDelayBuildsUpToTheLongestTheTaskTakes) {
    using namespace Modulecompila;
    const struct {
        const char* frequency;
        const char* delay;
        const char* refused;  // after the refusal's start; "" when it builds
    } cases[] = {
        {"50", "21:50.71", ""},
        {"50", "21:50.72", "65536. Máximo: 21:50.71"},
        {"50", "22:00", "66000. Máximo: 21:50.71"},
        {"100", "10:55.35", ""},
        {"100", "10:55.36", "65536. Máximo: 10:55.35"},
        {"20", "54:36.79", ""},
        {"20", "17:59:59.99", "1295999. Máximo: 54:36.79"},
    };
    const QString origin =
        QStringLiteral("<:ORG000TSK000>;EST000TSK000|6000|1200||(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.CTI001.0.2;");
    const QString task = QStringLiteral("BOMBA||3000|1500|Secuencial|100|");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.delay) + " at " + c.frequency);
        open(QStringLiteral("Dos.Kvr"));
        QString changed = text();
        ASSERT_EQ(changed.count(origin), 1);
        ASSERT_EQ(changed.count(task), 1);
        changed.replace(origin, QString(origin).replace(QStringLiteral("0.2;"), QLatin1String(c.delay) + ';'));
        changed.replace(task, QString(task).replace(QStringLiteral("100"), QLatin1String(c.frequency)));
        setApplication(changed);
        const QString e = firstError(Generation::run(cursor, count));
        if (*c.refused) EXPECT_EQ(e, errorText(":ORG000TSK000", msg::kStartDelay + QString::fromUtf8(c.refused)));
        else EXPECT_EQ(e, QString());
    }
}

TEST_F(Generations, EverySpellingOfALinkBecomesItsCOperator) {
    // The fixture's first state leaves on "time and input"; the link is written in each spelling the condition
    // language reads, the older ones included.
    const struct {
        const char* link;
        const char* c;
    } links[] = {{" an", "&&"}, {" and", "&&"}, {" &&", "&&"}, {" or", "||"}, {" !!", "||"}};
    for (const auto& l : links) {
        SCOPED_TRACE(l.link);
        open(QStringLiteral("Una.Kvr"));
        QString changed = text();
        ASSERT_EQ(changed.count(QStringLiteral("LNK.LVL000. an;")), 1);
        changed.replace(QStringLiteral("LNK.LVL000. an;"), QStringLiteral("LNK.LVL000.") + QLatin1String(l.link) + ';');
        setApplication(changed);
        const int tasks = count;
        const QString generation = Generation::run(cursor, count);
        ASSERT_EQ(firstError(generation), QString());
        EXPECT_TRUE(generation.contains(QStringLiteral("if((m_tiempo(0) >= 250) %1 (m_med(2) < 100))").arg(l.c)))
            << Generation::body(generation, QStringLiteral("CODE S1")).toStdString();
        const QString result = compileWithSdcc(cProgram(generation, tasks), work.path());
        if (result == QLatin1String("SKIP")) continue;
        EXPECT_EQ(result, QString());
    }

    // A link the condition language does not read is a fault of its transition, not a C syntax error.
    open(QStringLiteral("Una.Kvr"));
    setApplication(QString(text()).replace(QStringLiteral("LNK.LVL000. an;"), QStringLiteral("LNK.LVL000. xr;")));
    EXPECT_EQ(firstError(Generation::run(cursor, count)),
              errorText(":TRN000EST001TSK000", Modulecompila::msg::kUntranslatable + QStringLiteral("LVL000. xr")));
}

TEST_F(Generations, MoreEdgeDetectorsThanTheLibraryAllowsIsABuildError) {
    open(QStringLiteral("Dos.Kvr"));
    core.Ambtag(QStringLiteral("$CANTASC"), QStringLiteral("0"));
    prepare();
    EXPECT_EQ(firstError(Generation::run(cursor, count)), errorText(":ORG001TSK000", Modulecompila::msg::kDetectors));
}

TEST_F(Generations, AStateOnTheSecondsClockComparesItsTimesInSeconds) {
    open(QStringLiteral("Dos.Kvr"));
    const QString section = code(1);
    // Eleven minutes at 100 Hz would not fit the tick counter: the state counts seconds and compares 660 of them.
    const QString bombeo = section.mid(section.indexOf(QStringLiteral("ESTADO(BOMBEO_S1)")));
    EXPECT_TRUE(bombeo.contains(QStringLiteral("if(m_tiempo(0) >= 660)\r\n")));
    EXPECT_TRUE(bombeo.contains(QStringLiteral("      BASTIMSEC(m_reloj(2));\r\n      break;")));
    // The other states keep ticks: 30 s at 100 Hz through a macro, and the start delay.
    EXPECT_TRUE(section.contains(QStringLiteral("if(m_tiempo(0) > 3000)")));
    EXPECT_TRUE(section.contains(QStringLiteral("if(m_tiempo(0) >= 20)")));
    EXPECT_EQ(section.count(QStringLiteral("BASTIMSEC")), 1);
}

TEST_F(Generations, OnlyACommandComparedAndClearedGetsItsClearRequest) {
    // The fixture compares and clears its command in two transitions of task 0: one request after every pass. A
    // monitor compared alike is compared and nothing else; a command outside the 16 that the controller clears from
    // its repositioning place gets no request either.
    const QString command = QStringLiteral("OPR.CMD000.Reponer;CND.CMP.=x;");
    const struct {
        const char* what;
        QString from;
        QString to;
        int requests;
        const char* comparison;
    } cases[] = {
        {"the command", command, command, 1, "(m_cmd(0) == 1)"},
        {"a monitor", command, QStringLiteral("OPR.MON000.Bomba_Marcha;CND.CMP.>x;"), 0, "(m_mon(0) > 1)"},
        {"a command before the repositioning place", QStringLiteral("\r\n</CMD>"),
         QStringLiteral("\r\n</CMD>\r\n<:DVC003>Mod_Bus|1|9600|1|2||||"), 0, "(m_cmd(0) == 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(QStringLiteral("Dos.Kvr"));
        setApplication(QString(text()).replace(c.from, c.to));
        const QString section = code(1);
        EXPECT_EQ(section.count(QStringLiteral("m_cmdclr")), c.requests) << section.toStdString();
        EXPECT_TRUE(section.contains(QLatin1String(c.comparison)));
    }
}

TEST_F(Generations, LockedManeuversAndTransitionsGiveNothing) {
    open(QStringLiteral("Una.Kvr"));
    const QString section = Generation::body(Generation::run(cursor, count), QStringLiteral("CODE S1"));
    EXPECT_FALSE(section.contains(QStringLiteral("m_med(4)")));  // the locked maneuver's source
    EXPECT_FALSE(section.contains(QStringLiteral("m_inp(5)")));  // the locked transition's condition
    EXPECT_TRUE(section.contains(QStringLiteral("m_inp(3)")));   // an unlocked one
}

// The build finds tasks and states by their records: a task whose closing line was lost in a hand-edited file is
// made all the same (the task simulation names it as one it does not run).
TEST_F(Generations, ATaskWithoutItsClosingLineIsBuiltAllTheSame) {
    open(QStringLiteral("Dos.Kvr"));
    ASSERT_EQ(count, 2);
    const QString whole = Generation::run(cursor, count);
    QString t = text();
    ASSERT_TRUE(t.contains(QStringLiteral("\r\n</TSK000>\r\n")));
    setApplication(t.remove(QStringLiteral("\r\n</TSK000>")));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(Generation::run(cursor, count), whole);
}

TEST_F(Generations, TheTaskCursorAdvancesPastTheLastTask) {
    open(QStringLiteral("Una.Kvr"));
    ASSERT_EQ(count, 1);
    EXPECT_TRUE(code(1).startsWith(QStringLiteral("<//SECCION_01>")));
    EXPECT_EQ(cursor, 1);
    EXPECT_EQ(code(2), QString());
    EXPECT_EQ(cursor, 2);
    // Definitions after the last task: nothing; a code section after it: an empty block.
    EXPECT_EQ(definitions(2), QString());
    QString extra;
    EXPECT_EQ(Modulecompila::Compilaseccion(QStringLiteral("CODE"), sectionName(3), QStringLiteral("S3"), cursor, count,
                                            extra),
              QStringLiteral("<//SECCION_03>\r\n<///SECCION_03>"));
    EXPECT_EQ(extra, QString());
}

TEST_F(Generations, ATaskEntersItsFirstStateThoughNothingIsInItsStates) {
    // The template's task: its start origin leads to Estado_1 after a second (50 passes of its 50 Hz), though
    // Estado_1 has neither maneuvers nor transitions. Only a task without an ordinary state has no switch.
    const QString firstState = QStringLiteral("\r\n<;EST000TSK000>Estado_1|");
    const struct {
        const char* what;
        bool withoutState;
        const char* code;
    } cases[] = {
        {"the template's task", false,
         "<//SECCION_01>\r\n  SECUEN(TAREA_1_S1)\r\n  {\r\n    ESTADO(SEQ_START_S1):\r\n"
         "      if(m_tiempo(0) >= 50)\r\n         TRANSIC(TAREA_1_S1, ESTADO_1_S1);\r\n      break;\r\n"
         "    ESTADO(ESTADO_1_S1):\r\n      break;\r\n    default:\r\n      TRANSIC(TAREA_1_S1, SEQ_START_S1);\r\n"
         "  }\r\n  FINSEC(TAREA_1_S1);\r\n<///SECCION_01>\r\n"},
        {"a task with its special blocks only", true, "<//SECCION_01>\r\n<///SECCION_01>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(QString());
        if (c.withoutState) {
            QString t = text();
            const qsizetype from = t.indexOf(firstState);
            const qsizetype to = t.indexOf(QStringLiteral("</EST000TSK000>"), from);
            ASSERT_GT(from, 0);
            ASSERT_GT(to, from);
            setApplication(t.remove(from, to + 15 - from));
        }
        EXPECT_EQ(code(1), QLatin1String(c.code));
    }
    open(QString());
    code(1);
    EXPECT_EQ(definitions(1), QStringLiteral("<//SECCION_01>\r\n#define TAREA_1_S1 1\r\n#define SEQ_START_S1 0\r\n"
                                             "#define ESTADO_1_S1 1\r\n<///SECCION_01>\r\n"));
}

}  // namespace
