// The C statement of every maneuver family with the shipped library: logic assignments by kind of state and
// complement, assignments with operations and comparisons, compound assignments, conditional blocks and loops,
// messages and display items, and the calls of every function group of the library, with what the calls leave in
// the build's lists. All the statements of the table, compiled together by SDCC, make valid C; the faults of a
// maneuver are build errors that name it.
#include "compilertest.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The maneuver token lists of one case, placed in the state or block of task 0 of Una.Kvr whose number is given:
// 2 an ordinary state, 601 a maneuver block, 700 power-up, 800 before every pass.
struct Placed {
    int block;
    QStringList maneuvers;
};

class Maneuvers : public CompilerTest {
protected:
    // Una.Kvr with the maneuvers added at the start of their state or block (a block 601 is added for them).
    QString withManeuvers(const QList<Placed>& placed) {
        open(QStringLiteral("Una.Kvr"));
        // A display message with one numeric field.
        QString t = text();
        t.replace(QStringLiteral("<MSG>Mensajes\r\n"),
                  QStringLiteral("<MSG>Mensajes\r\n<:MSG000>Valor (##)|plantilla_|0|||||\r\n"));
        int key = 50;
        for (const Placed& p : placed) {
            const QString est = QStringLiteral("EST%1TSK000").arg(p.block, 3, 10, QLatin1Char('0'));
            const QString head = QStringLiteral("<MNB") + est + QStringLiteral(">Maniobras\r\n");
            if (!t.contains(head)) {
                t.replace(QStringLiteral("</ESTTSK000>"),
                          QStringLiteral("<;") + est + QStringLiteral(">Bloque|150|5800|||||\r\n") + head +
                              QStringLiteral("</MNB") + est + QStringLiteral(">\r\n</") + est +
                              QStringLiteral(">\r\n</ESTTSK000>"));
            }
            QString lines;
            for (const QString& m : p.maneuvers)
                lines += QStringLiteral("<:MNB%1").arg(key++, 3, 10, QLatin1Char('0')) + est + QStringLiteral(">|") +
                         m + QStringLiteral("||||||\r\n");
            t.replace(head, head + lines);
        }
        return t;
    }
    QString generate(const QList<Placed>& placed) {
        setApplication(withManeuvers(placed));
        return Generation::run(cursor, count);
    }
};

QString m(const char* target, const char* op, const char* complement, const char* extra = "XTN.NOV000.No_Var") {
    return QStringLiteral("FLG.BHV000.All;VAR.") + QLatin1String(target) + QStringLiteral(";FNC.") + QLatin1String(op) +
           QStringLiteral(";CPL.") + QLatin1String(complement) + QLatin1Char(';') + QLatin1String(extra);
}

struct Case {
    const char* what;
    int block;
    QStringList maneuvers;
    const char* statement;  // the text the generation holds
    int resetLine;          // 1: the reset section ends with the reset line of the output, 0: it has none, -1: any
};

// One maneuver at a time in Una's state Parada (2), block 601, power-up (700) or before every pass (800).
const QList<Case>& cases() {
    static const QList<Case> table{
        // Logic assignments: the complement's class by the state range.
        {"on, ordinary state", 2, {m("OUT001.$SALIDA_2", "LET.=", "SON000.$ON")}, "      ACTIVA(m_out(1));\r\n", 1},
        {"on, block", 601, {m("OUT001.$SALIDA_2", "LET.=", "SON000.$ON")}, "    ACTIVA(m_out(1));\r\n}", 1},
        {"on, before pass", 800, {m("OUT001.$SALIDA_2", "LET.=", "SON000.$ON")}, "\r\n  ACTIVA(m_out(1));", 0},
        {"set, ordinary state", 2, {m("OUT001.$SALIDA_2", "LET.=", "SON001.$SET")}, "      ACTIVA(m_out(1));\r\n", 0},
        {"set, block", 601, {m("OUT001.$SALIDA_2", "LET.=", "SON001.$SET")}, "    ACTIVA(m_out(1));\r\n}", 0},
        {"reset", 2, {m("OUT001.$SALIDA_2", "LET.=", "SON002.$RESET")}, "      BORRA(m_out(1));\r\n", 0},
        {"reset, power-up", 700, {m("OUT001.$SALIDA_2", "LET.=", "SON002.$RESET")}, "    BORRA(m_out(1));\r\n", 0},
        {"toggle", 2, {m("OUT001.$SALIDA_2", "LET.=", "SON003.$TOGGLE")}, "      CONMUTA(m_out(1));\r\n", 0},
        {"positive", 2, {m("OUT001.$SALIDA_2", "LET.=", "SON004.$POSITIVE")}, "      POSITIVO(m_signo(1));\r\n", 0},
        {"negative", 800, {m("OUT001.$SALIDA_2", "LET.=", "SON005.$NEGATIVE")}, "\r\n  NEGATIVO(m_signo(1));", 0},
        {"variable, ordinary state",
         2,
         {m("OUT001.$SALIDA_2", "LET.=", "INP000.$ENTRA_1")},
         "      if(m_inp(0))\r\n        ACTIVA(m_out(1));\r\n",
         1},
        {"variable, block",
         601,
         {m("OUT001.$SALIDA_2", "LET.=", "INP000.$ENTRA_1")},
         "    BORRA(m_out(1));\r\n    if(m_inp(0))\r\n        ACTIVA(m_out(1));\r\n",
         1},
        {"variable, before pass",
         800,
         {m("OUT001.$SALIDA_2", "LET.=", "INP000.$ENTRA_1")},
         "\r\n  BORRA(m_out(1));\r\n    if(m_inp(0))\r\n        ACTIVA(m_out(1));",
         0},
        {"on, constant index",
         2,
         {m("OUT001.$SALIDA_2[KTE001.#Uno]", "LET.=", "SON000.$ON")},
         "      ACTIVA(m_out(1 + 1));\r\n",
         -1},
        // Assignments: plain, with an operation, conditional.
        {"plain", 2, {m("OUT001.$SALIDA_2", "ASG.=", "INP000.$ENTRA_1")}, "      ESCRIBE(m_out(1), m_med(0));\r\n", 0},
        {"plus",
         2,
         {m("OUT001.$SALIDA_2", "ASG.=", "INP000.$ENTRA_1", "XTN.OPC001.+;XTP.CTE002.5")},
         "      m_out(1) = m_med(0) + 5;\r\n",
         0},
        {"or",
         2,
         {m("SYS000.$Acumulador_A", "ASG.=", "SYS001.$Acumulador_B", "XTN.OPC006.or;XTP.KTE001.#Uno")},
         "      m_acua = m_acub | 1;\r\n",
         0},
        {"and",
         2,
         {m("SYS000.$Acumulador_A", "ASG.=", "SYS001.$Acumulador_B", "XTN.OPC007.an;XTP.CTE002.6")},
         "      m_acua = m_acub & 6;\r\n",
         0},
        {"exclusive or",
         2,
         {m("SYS000.$Acumulador_A", "ASG.=", "SYS001.$Acumulador_B", "XTN.OPC008.xr;XTP.CTE002.6")},
         "      m_acua = m_acub ^ 6;\r\n",
         0},
        {"shift",
         2,
         {m("SYS000.$Acumulador_A", "ASG.=", "SYS001.$Acumulador_B", "XTN.OPC009.<<;XTP.CTE002.2")},
         "      m_acua = m_acub << 2;\r\n",
         0},
        {"product",
         2,
         {m("SYS000.$Acumulador_A", "ASG.=", "SYS001.$Acumulador_B", "XTN.OPC003.*;XTP.CTE002.3")},
         "      m_funcmul(m_acua, m_acub, 3);\r\n",
         0},
        {"quotient",
         2,
         {m("SYS000.$Acumulador_A", "ASG.=", "SYS001.$Acumulador_B", "XTN.OPC004./;XTP.CTE002.3")},
         "      m_funcdiv(m_acua, m_acub, 3);\r\n",
         0},
        {"remainder",
         2,
         {m("SYS000.$Acumulador_A", "ASG.=", "SYS001.$Acumulador_B", "XTN.OPC005.%;XTP.CTE002.3")},
         "      m_funcres(m_acua, m_acub, 3);\r\n",
         0},
        {"conditional",
         2,
         {m("SYS000.$Acumulador_A", "ASG.=(", "INP000.$ENTRA_1",
            "XTN.CPR001.==;XTP.CTE002.0;XTQ.CTE002.7;XTR.SYS001.$Acumulador_B")},
         "      m_acua = (m_med(0) == 0)? 7 : m_acub;\r\n",
         0},
        {"conditional mask",
         2,
         {m("SYS000.$Acumulador_A", "ASG.=(", "SYS001.$Acumulador_B",
            "XTN.CPR006.an;XTP.CTE002.4;XTQ.CTE002.1;XTR.CTE002.0")},
         "      m_acua = (m_acub & 4)? 1 : 0;\r\n",
         0},
        // Compound assignments.
        {"add to", 2, {m("OUT001.$SALIDA_2", "ASG.+=", "CTE002.1")}, "      m_out(1) += 1;\r\n", 0},
        {"subtract from",
         2,
         {m("OUT001.$SALIDA_2", "ASG.-=", "CMD000.$Arranque")},
         "      m_out(1) -= m_cmd(0);\r\n",
         0},
        {"shift right", 2, {m("SYS000.$Acumulador_A", "ASG.>>=", "CTE002.1")}, "      m_acua >>= 1;\r\n", 0},
        {"and with", 2, {m("SYS000.$Acumulador_A", "ASG.an=", "CTE002.12")}, "      m_acua &= 12;\r\n", 0},
        {"or with", 2, {m("SYS000.$Acumulador_A", "ASG.or=", "CTE002.12")}, "      m_acua |= 12;\r\n", 0},
        {"multiply by", 2, {m("SYS000.$Acumulador_A", "ASG.*=", "CTE002.3")}, "      m_multiplica(m_acua,3);\r\n", 0},
        {"divide by", 800, {m("SYS000.$Acumulador_A", "ASG./=", "CTE002.3")}, "\r\n  m_divide(m_acua,3);", 0},
        // Conditional blocks and loops, nested, in a state and before every pass.
        {"if else",
         2,
         {m("INP000.$ENTRA_1", "EVL.>=", "CTE002.1", "XTN.EVL007."), m("SYS000.$Acumulador_A", "ASG.+=", "CTE002.1"),
          m("NOV000.No_Var", "EVL.}else{", "SON000.$ON", "XTN.EVL007."), m("SYS000.$Acumulador_A", "ASG.=", "CTE002.0"),
          m("NOV000.No_Var", "EVL.}", "SON000.$ON", "XTN.EVL007.")},
         "      if(m_med(0) >= 1){\r\n      m_acua += 1;\r\n      }else{\r\n      ESCRIBE(m_acua, 0);\r\n      }\r\n",
         0},
        {"nested loops and mask",
         800,
         {m("SYS003.$Local_A", "EVL.++", "CTE002.0", "XTN.EVL001.;XTP.CTE002.4;XTQ.CTE002.1"),
          m("SYS004.$Local_B", "EVL.--", "CTE002.9", "XTN.EVL002.;XTP.CTE002.0;XTQ.CTE002.3"),
          m("SYS000.$Acumulador_A", "EVL.an", "CTE002.1", "XTN.EVL003."),
          m("SYS001.$Acumulador_B", "ASG.+=", "SYS004.$Local_B"),
          m("NOV000.No_Var", "EVL.}", "SON000.$ON", "XTN.EVL003."),
          m("NOV000.No_Var", "EVL.}", "SON000.$ON", "XTN.EVL002."),
          m("NOV000.No_Var", "EVL.}", "SON000.$ON", "XTN.EVL001.")},
         "\r\n  for(m_loca(0) = 0; m_loca(0) < 4; m_loca(0) += 1){"
         "\r\n  for(m_locb(0) = 9; m_locb(0) > 0; m_locb(0) -= 3){"
         "\r\n  if(m_acua & 1){\r\n  m_acub += m_locb(0);\r\n  }\r\n  }\r\n  }",
         0},
        // Display items.
        {"display item",
         2,
         {m("SYS018.$Led_Estado", "VIS.=", "INP000.$ENTRA_1")},
         "      VISUALIZA(m_led, m_med(0));\r\n",
         0},
        {"display item with a literal",
         2,
         {m("SYS018.$Led_Estado", "VIS.=", "CTE002.5")},
         "      VISUALIZA(m_led, 5);\r\n",
         0},
        {"display item without value", 2, {m("SYS018.$Led_Estado", "VIS.=", "NOV000.No_Var")}, "", 0},
        // Library calls, one per function group.
        {"call, no group",
         2,
         {m("SYS000.$Acumulador_A", "ASG.=!Limita_4 (", "INP000.$ENTRA_1",
            "XTN.CTE002.10;XTP.CMD000.$Arranque;XTQ.NOV000.No_Var")},
         "      m_limita(m_acua, m_med(0), 10, m_cmd(0));\r\n",
         0},
        {"call with the task's timing",
         2,
         {m("SYS000.$Acumulador_A", "ASG.=!Cuenta_Segundos_2 (", "INP000.$ENTRA_1", "XTN.NOV000.No_Var")},
         "      m_cuentasegundos(m_tiempostd(PRENSA_S1), m_acua, m_med(0));\r\n",
         0},
        // An input that is not a pin of the task is no edge detector: the routine reads its value.
        {"call of an edge routine",
         2,
         {m("SYS000.$Acumulador_A", "ASG.=!Cuenta_Flancos_2 (", "INP002.$ENTRA_3", "XTN.NOV000.No_Var")},
         "      m_cuentaflancos(m_acua, m_med(2));\r\n",
         0},
        {"immediate output",
         2,
         {m("OUT001.$SALIDA_2", "ASG.=!Salida_Inmediata_2 (", "INP000.$ENTRA_1", "XTN.NOV000.No_Var")},
         "      m_salidainmediata(m_out(1), m_med(0));\r\n",
         0},
        {"immediate write of a variable",
         2,
         {m("SYS000.$Acumulador_A", "ASG.=!Salida_Inmediata_2 (", "INP000.$ENTRA_1", "XTN.NOV000.No_Var")},
         "      ESCRIBE(m_acua, m_med(0));\r\n",
         0},
        // The library's message shows the monitors in its fields; it has no use for the complement.
        {"message", 2, {m("MSG000.$Valor (##)", "MSG", "CTE002.0")}, "      MENSAJE(plantilla_0);\r\n", 0},
        {"message not yet given a value",
         2,
         {m("MSG000.$Valor (##)", "MSG", "NOV000.No_Var")},
         "      MENSAJE(plantilla_0);\r\n",
         0},
        {"message with values",
         2,
         {m("MSG000.$Valor (##)", "ASG.=!Mensaje_Valores_5 (", "INP000.$ENTRA_1",
            "XTN.CTE002.0;XTP.CTE002.0;XTQ.CMD000.$Arranque")},
         "      m_mensajevalores(m_msg(plantilla_0), m_med(0), 0, 0, m_cmd(0));\r\n",
         0},
        {"call of a block",
         2,
         {m("EST601.$Bloque", "ASG.=!Llama_Bloque_1 (", "NOV000.No_Var", "XTN.NOV000.No_Var")},
         "      m_rutina0(Bloque);\r\n",
         0},
    };
    return table;
}

TEST_F(Maneuvers, EveryFamilyGivesItsStatement) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        const QList<Placed> placed{{c.block, c.maneuvers}};
        const QString generation = generate(placed);
        ASSERT_EQ(firstError(generation), QString());
        const QString expected = QString::fromUtf8(c.statement);
        if (!expected.isEmpty()) {
            EXPECT_TRUE(generation.contains(expected)) << c.what << "\n"
                                                       << (Generation::body(generation, QStringLiteral("CODE S1")) +
                                                           Generation::body(generation, QStringLiteral("COD")) +
                                                           Generation::body(generation, QStringLiteral("POW")))
                                                              .toStdString();
        }
        const bool reset = Generation::body(generation, QStringLiteral("CODE S1"))
                               .contains(QStringLiteral("  BORRA(m_out(1));\r\n  SECUEN("));
        if (c.resetLine >= 0) {
            EXPECT_EQ(reset, c.resetLine == 1);
        }
    }
}


TEST_F(Maneuvers, TheStatementsOfEveryFamilyCompileTogetherWithSdcc) {
    QList<Placed> placed;
    for (const Case& c : cases()) placed.append({c.block, c.maneuvers});
    const QString generation = generate(placed);
    ASSERT_EQ(firstError(generation), QString());
    const QString c = cProgram(generation, count);
    const QString result = compileWithSdcc(c, work.path());
    if (result == QLatin1String("SKIP")) GTEST_SKIP() << "sdcc is not installed";
    EXPECT_EQ(result, QString()) << c.toStdString();
}
TEST_F(Maneuvers, CallsLeaveWhatTheyUseInTheBuildLists) {
    // A textual function of two values, an input pin of the task, and calls in state 2.
    const QList<Placed> placed{
        {2,
         {m("COD000.$Suma", "ASG.=!Llama_Rutina_5 (", "CTE002.7",
            "XTN.SYS001.$Acumulador_B;XTP.VOD003.$Void;XTQ.VOD003.$Void;XTR.VOD003.$Void"),
          m("EST601.$Bloque", "ASG.=!Llama_Bloque_1 (", "NOV000.No_Var"),
          m("SYS001.$Acumulador_B", "ASG.=!Cuenta_Flancos_2 (", "TIN000.$Pulso"),
          m("OUT001.$SALIDA_2", "ASG.=!Salida_Inmediata_2 (", "CTE002.1"),
          m("SYS000.$Acumulador_A", "ASG.*=", "CTE002.3"), m("SYS001.$Acumulador_B", "ASG.*=", "CTE002.5")}},
        {601, {m("OUT002.$SALIDA_3", "LET.=", "SON000.$ON")}}};
    QString t = withManeuvers(placed);
    t.replace(QStringLiteral("<COD>\r\n"),
              QStringLiteral("<COD>\r\n<;COD000>Suma|void|void||VOD003.$Void|VOD003.$Void|VOD003.$Void|VOD003.$Void"
                             "||||||||\r\nvoid Suma(unsigned int a, unsigned int b){\r\n  v.$Acumulador_A = a + b;\r\n"
                             "}\r\n</COD000>\r\n"));
    t.replace(QStringLiteral("<TINTSK000>Entradas\r\n"),
              QStringLiteral("<TINTSK000>Entradas\r\n<:TIN000TSK000>Pulso|||:INP002||Pulso||\r\n"));
    setApplication(t);
    const QString generation = Generation::run(cursor, count);
    ASSERT_EQ(firstError(generation), QString());
    const QString section = Generation::body(generation, QStringLiteral("CODE S1"));

    // Numbers of a direct call go to the table of function constants; the next call takes none of its arguments.
    EXPECT_TRUE(section.contains(QStringLiteral("      m_rutina2(Suma, ROMKTE_[0], m_acub);\r\n")));
    EXPECT_TRUE(section.contains(QStringLiteral("      m_rutina0(Bloque);\r\n")));
    EXPECT_EQ(Modulecompila::state().functionConstants, QStringLiteral(";7"));
    EXPECT_EQ(Modulecompila::state().constantCount, 1);
    // An input pin as the complement of an edge routine is read through the input's edge detector.
    EXPECT_TRUE(section.contains(QStringLiteral("      m_cuentaflancos(m_acub, m_det(2));\r\n")));
    // The output's mode goes to the output list; each routine is asked for once per call and used once.
    EXPECT_TRUE(section.contains(QStringLiteral("      m_salidainmediata(m_out(1), 1);\r\n")));
    EXPECT_EQ(Modulecompila::generatedList(QStringLiteral("$LISTOUT")),
              QStringLiteral("0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00"));
    const QString values = Modulecompila::namedValues();
    for (const char* request : {"<:$LLAMA_RUTINA>Ok", "<:$CUENTA_FLANCOS>Ok", "<:$SALIDA_INMEDIATA>Ok", "<:$OUT001>"})
        EXPECT_TRUE(values.contains(QLatin1String(request))) << request;
    EXPECT_EQ(values.count(QStringLiteral("<:$FUNCMUL>Ok")), 2);
    EXPECT_EQ(Modulecompila::state().usedFunctions.count(QStringLiteral("m_multiplica")), 1);
    EXPECT_TRUE(Modulecompila::state().usedFunctions.contains(QStringLiteral("m_rutina2")));

    // All of it builds.
    const QString result = compileWithSdcc(cProgram(generation, count), work.path());
    if (result == QLatin1String("SKIP")) GTEST_SKIP() << "sdcc is not installed";
    EXPECT_EQ(result, QString());
}

TEST_F(Maneuvers, LogicAssignmentsLeaveOneResetLinePerTarget) {
    const QList<Placed> placed{{2, {m("OUT001.$SALIDA_2", "LET.=", "SON000.$ON")}},
                               {1, {m("OUT001.$SALIDA_2", "LET.=", "SON000.$ON")}},
                               {601, {m("OUT001.$SALIDA_2", "LET.=", "CMD000.$Arranque")}}};
    const QString section = Generation::body(generate(placed), QStringLiteral("CODE S1"));
    EXPECT_EQ(section.count(QStringLiteral("  BORRA(m_out(1));\r\n")), 1);
}

// A maneuver that cannot be made is a build error naming it, never a missing statement.
TEST_F(Maneuvers, FaultsOfAManeuverAreBuildErrorsThatNameIt) {
    using namespace Modulecompila;
    const struct {
        const char* what;
        QString maneuver;
        const char* from;  // a change of the application, "" for none
        const char* to;
        QString message;
    } faults[] = {
        {"unknown routine", m("SYS000.$Acumulador_A", "ASG.=!Nada_2 (", "CTE002.1"), "", "",
         msg::kUnknownFunction + QStringLiteral("Nada")},
        {"more than five arguments", m("SYS000.$Acumulador_A", "ASG.=!Limita_4 (", "CTE002.1"),
         "<:FUN003>Limita|m_limita||4|", "<:FUN003>Limita|m_limita||6|",
         msg::kArgumentCount + QStringLiteral("Limita")},
        {"fewer tokens than arguments", m("SYS000.$Acumulador_A", "ASG.=!Limita_4 (", "CTE002.1"), "", "",
         msg::kIncomplete},
        {"loop without limit and step", m("SYS003.$Local_A", "EVL.++", "CTE002.0", "XTN.EVL001."), "", "",
         msg::kIncomplete},
        {"conditional without values", m("SYS000.$Acumulador_A", "ASG.=(", "CTE002.0", "XTN.CPR001.==;XTP.CTE002.0"),
         "", "", msg::kIncomplete},
        {"unassigned argument", m("SYS000.$Acumulador_A", "ASG.=!Cuenta_Segundos_2 (", "NOV000.No_Var"), "", "",
         msg::kUnassigned},
        {"unassigned loop limit",
         m("SYS003.$Local_A", "EVL.++", "CTE002.0", "XTN.EVL001.;XTP.NOV000.No_Var;XTQ.CTE002.1"), "", "",
         msg::kUnassigned},
        {"output beyond the library", m("OUT008.$SALIDA_9", "LET.=", "SON000.$ON"), "<:OUT007>",
         "<:OUT008>SALIDA_9|1|p=8|||||Q8|||0|0|Dig|||||||\r\n<:OUT007>",
         msg::kBeyondLibrary + QStringLiteral("OUT008")},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.what);
        QString t = withManeuvers({{2, {f.maneuver}}});
        if (*f.from) {
            ASSERT_EQ(t.count(QLatin1String(f.from)), 1);
            t.replace(QLatin1String(f.from), QLatin1String(f.to));
        }
        setApplication(t);
        EXPECT_EQ(firstError(Generation::run(cursor, count)), errorText(":MNB050EST002TSK000", f.message));
    }
}

// What the editor puts where no operand was chosen yet asks for the operand to be assigned, not for a C text. A
// condition with no operand chosen would make its jump unconditional; an unchosen term after a chosen one is left
// out.
TEST_F(Maneuvers, PlaceholdersOfANewManeuverAskForTheOperand) {
    using namespace Modulecompila;
    const struct {
        const char* what;
        QString maneuver;
        const char* from;  // a change of the application, "" for none
        const char* to;
        const char* key;
    } cases[] = {
        {"new maneuver", m("NOQ002.No_Sale", "LET.=", "NAC003.No_Acción"), "", "", ":MNB050EST002TSK000"},
        {"value not chosen", m("OUT001.$SALIDA_2", "ASG.=", "NAC003.No_Acción"), "", "", ":MNB050EST002TSK000"},
        {"new condition", m("OUT001.$SALIDA_2", "LET.=", "SON000.$ON"), "OPR.INP003.ENTRA_4", "OPR.NCN001.Condición",
         ":TRN001EST001TSK000"},
        {"new origin", m("OUT001.$SALIDA_2", "LET.=", "SON000.$ON"), "</ORGTSK000>",
         "<:ORG001TSK000>;EST001TSK000|6000|1200||(;OPR.NCN001.Condición;CND.LOG.?;ARG.ONN000.ON;); __|Todos|||\r\n"
         "</ORGTSK000>",
         ":ORG001TSK000"},
        {"unchosen second term", m("OUT001.$SALIDA_2", "LET.=", "SON000.$ON"), "ARG.OFF001.OFF;); __",
         "ARG.OFF001.OFF;);LNK.LVL000. an;(;OPR.NCN001.Condición;CND.LOG.?;ARG.ONN000.ON;); __", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString t = withManeuvers({{2, {c.maneuver}}});
        if (*c.from) {
            ASSERT_EQ(t.count(QLatin1String(c.from)), 1);
            t.replace(QLatin1String(c.from), QString::fromUtf8(c.to));
        }
        setApplication(t);
        EXPECT_EQ(firstError(Generation::run(cursor, count)), *c.key ? errorText(c.key, msg::kUnassigned) : QString());
    }
}

// An input or output beyond the library's buffers would be read or written outside them: a build error wherever
// it is used, in a transition as in a maneuver through a task pin.
TEST_F(Maneuvers, InputsAndOutputsBeyondTheLibraryAreBuildErrors) {
    using namespace Modulecompila;
    const QString extra =
        QStringLiteral("<:INP008>ENTRA_9|1|p=8|||1||I8||||1023;0;1023;0|||1190|||1023;0;1023;0|08|\r\n");
    const struct {
        const char* what;
        const char* from;
        const char* to;
        const char* key;
        const char* operand;
    } cases[] = {
        {"transition", "OPR.INP003.ENTRA_4", "OPR.INP008.ENTRA_9", ":TRN001EST001TSK000", "INP008"},
        {"pin of the task", "<TINTSK000>Entradas\r\n",
         "<TINTSK000>Entradas\r\n<:TIN000TSK000>Nueve|||:INP008||Nueve||\r\n", ":MNB050EST002TSK000", "INP008"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString t = withManeuvers({{2, {m("OUT001.$SALIDA_2", "LET.=", "TIN000.$Nueve")}}});
        ASSERT_EQ(t.count(QStringLiteral("<:INP007>")), 1);
        t.replace(QStringLiteral("<:INP007>"), extra + QStringLiteral("<:INP007>"));
        if (QLatin1String(c.key).startsWith(QLatin1String(":TRN")))
            t.replace(QStringLiteral("TIN000.$Nueve"), QStringLiteral("SON000.$ON"));
        ASSERT_EQ(t.count(QLatin1String(c.from)), 1);
        t.replace(QLatin1String(c.from), QLatin1String(c.to));
        setApplication(t);
        EXPECT_EQ(firstError(Generation::run(cursor, count)),
                  errorText(c.key, msg::kBeyondLibrary + QLatin1String(c.operand)));
    }
}

}  // namespace
