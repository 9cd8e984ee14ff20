// The translator: the line program of a task, the parts it leaves out, and the names its operands resolve to.
#include "simulator/tasksimtest.h"

using namespace tasksimtest;

namespace {

// Task 002: a start origin, state 000 switches the output mapped to QT01 on and goes to state 001 after one
// second, state 001 adds 1 to ACUA and goes back when the input mapped to IN03 is off; the power-on block 700
// switches the output on too.
QStringList exampleTask() {
    const QString off = QStringLiteral("(;OPR.TIN000.Entrada;CND.LOG.?;ARG.OFF001.OFF;); __");
    const QString add =
        QStringLiteral("FLG.BHV000.All;VAR.SYS000.$Acumulador_A;FNC.ASG.+=;CPL.CTE002.1;XTN.NOV000.No_Var");
    return taskLines(2, {QStringLiteral("Entrada=:INP003")}, {QStringLiteral("Salida=:OUT001")},
                     {QStringLiteral(";EST000TSK002|6000|1200||") +
                      timeCondition(QStringLiteral(">="), QStringLiteral("0.2")) + QStringLiteral("|Inicio|||")},
                     {{700, {letOn(QStringLiteral("TOT000.$Salida"))}, {}},
                      {0,
                       {letOn(QStringLiteral("TOT000.$Salida"))},
                       {QStringLiteral(";EST001TSK002|") + timeCondition(QStringLiteral(">="), QStringLiteral("1"))}},
                      {1, {add}, {QStringLiteral(";EST000TSK002|") + off}}});
}

const QStringList kExampleProgram{"TSK002",
                                  "RST(QT01)",
                                  "SEC002",
                                  "EST000TSK002",
                                  "TRN{EST001TSK002,(TIME T> 4)}",
                                  "BRK000TSK002",
                                  "EST001TSK002",
                                  "MNB{QT01 = ON}",
                                  "TRN{EST002TSK002,(TIME T> 20)}",
                                  "BRK001TSK002",
                                  "EST002TSK002",
                                  "MNB{ACUA += 1}",
                                  "TRN{EST001TSK002,(IN03 ?OFF)}",
                                  "BRK002TSK002",
                                  "CLS002",
                                  "END002"};

class Translator : public TaskSimTest {
protected:
    QString translate(const QStringList& tasks, const QStringList& intermediates = {}) {
        setText(application(tasks, intermediates));
        sim.Creaentorno(core);
        return sim.Traduceaplicacion(core.Corefile(QStringLiteral("APP")) + QStringLiteral("\r\n"));
    }
    TaskSimulator sim;
};

TEST_F(Translator, TheExampleTaskGivesItsProgram) {
    const QString program = translate(exampleTask());
    EXPECT_TRUE(program.startsWith(QStringLiteral("\r\nTSK002\r\n")));
    EXPECT_EQ(programLines(program), kExampleProgram);
    EXPECT_EQ(sim.taskOutOfRange(), -1);
}

TEST_F(Translator, ChangesToTheExample) {
    struct Case {
        const char* what;
        QString from;
        QString to;
        QStringList removed;
        QStringList added;  // line to insert after
    };
    const Case cases[] = {
        {"a locked transition is left out",
         QStringLiteral("ARG.OFF001.OFF;); __||||"),
         QStringLiteral("ARG.OFF001.OFF;); __||X||"),
         {QStringLiteral("TRN{EST001TSK002,(IN03 ?OFF)}")},
         {}},
        {"a locked origin is left out",
         QStringLiteral("|Inicio|||"),
         QStringLiteral("|Inicio|X||"),
         {QStringLiteral("EST000TSK002"), QStringLiteral("TRN{EST001TSK002,(TIME T> 4)}"),
          QStringLiteral("BRK000TSK002")},
         {}},
        {"a locked maneuver is left out",
         QStringLiteral("CPL.CTE002.1;XTN.NOV000.No_Var|||"),
         QStringLiteral("CPL.CTE002.1;XTN.NOV000.No_Var|||X"),
         {QStringLiteral("MNB{ACUA += 1}")},
         {}},
        {"an operator the simulator does not know drops its term",
         QStringLiteral("CND.LOG.?;ARG.OFF001.OFF"),
         QStringLiteral("CND.CMP.=y;ARG.OFF001.OFF"),
         {QStringLiteral("TRN{EST001TSK002,(IN03 ?OFF)}")},
         {QStringLiteral("MNB{ACUA += 1}"), QStringLiteral("TRN{EST001TSK002,()}")}},
        {"the edge word of the library",
         QStringLiteral("ARG.OFF001.OFF"),
         QStringLiteral("ARG.ASC002.Flanco"),
         {QStringLiteral("TRN{EST001TSK002,(IN03 ?OFF)}")},
         {QStringLiteral("MNB{ACUA += 1}"), QStringLiteral("TRN{EST001TSK002,(IN03 ?EDGE)}")}},
        {"minutes and seconds",
         QStringLiteral("ARG.CTI001.1;"),
         QStringLiteral("ARG.CTI001.1:30;"),
         {QStringLiteral("TRN{EST002TSK002,(TIME T> 20)}")},
         {QStringLiteral("MNB{QT01 = ON}"), QStringLiteral("TRN{EST002TSK002,(TIME T> 1800)}")}},
        {"a time below a limit",
         QStringLiteral("CND.CMP.>=;ARG.CTI001.1;"),
         QStringLiteral("CND.CMP.<;ARG.CTI001.1.5;"),
         {QStringLiteral("TRN{EST002TSK002,(TIME T> 20)}")},
         {QStringLiteral("MNB{QT01 = ON}"), QStringLiteral("TRN{EST002TSK002,(TIME < 30)}")}},
        {"fractions of a pass are dropped",
         QStringLiteral("ARG.CTI001.1;"),
         QStringLiteral("ARG.CTI001.0.33;"),
         {QStringLiteral("TRN{EST002TSK002,(TIME T> 20)}")},
         {QStringLiteral("MNB{QT01 = ON}"), QStringLiteral("TRN{EST002TSK002,(TIME T> 6)}")}},
        {"a transition to the previous state",
         QStringLiteral(";EST000TSK002|4800"),
         QStringLiteral(";DTN006=Anterior|4800"),
         {QStringLiteral("TRN{EST001TSK002,(IN03 ?OFF)}")},
         {QStringLiteral("MNB{ACUA += 1}"), QStringLiteral("TRN{ESTXXXTSK002,(IN03 ?OFF)}")}},
    };
    const QString base = textOf(exampleTask());
    for (const Case& c : cases) {
        ASSERT_TRUE(base.contains(c.from)) << c.what;
        QStringList expected = kExampleProgram;
        for (const QString& r : c.removed) expected.removeOne(r);
        if (!c.added.isEmpty()) expected.insert(expected.indexOf(c.added.at(0)) + 1, c.added.at(1));
        EXPECT_EQ(programLines(translate(QString(base).replace(c.from, c.to).split(QStringLiteral("\r\n")).mid(1))),
                  expected)
            << c.what;
    }
}

TEST_F(Translator, StartOriginsTodosOriginsAndResets) {
    const QString start = QStringLiteral(";EST000TSK000|6000|1200||") +
                          timeCondition(QStringLiteral(">="), QStringLiteral("0.2")) + QStringLiteral("|Inicio|||");
    const QStringList task = taskLines(
        0, {QStringLiteral("Marcha=:INP000")}, {QStringLiteral("Motor=:OUT000")},
        {start, start,
         QStringLiteral(";EST001TSK000|100|100||") + onCondition(QStringLiteral("TIN000"), QStringLiteral("Marcha")) +
             QStringLiteral("|Todos|||")},
        {{0, {letOn(QStringLiteral("TOT000.$Motor"))}, {}},
         {1,
          {letOn(QStringLiteral("TOT000.$Motor")), QStringLiteral("FLG.BHV000.All;VAR.SYS003.$Local_A;FNC.LET.=;CPL."
                                                                  "PLS003.$Destello_3;XTN.NOV000.No_Var")},
          {}}});
    EXPECT_EQ(programLines(translate(task)), (QStringList{"TSK000",
                                                          "RST(QT00)",
                                                          "RST(LA00)",
                                                          "SEC000",
                                                          "EST000TSK000",
                                                          "TRN{EST001TSK000,(TIME T> 4)}",
                                                          "BRK000TSK000",
                                                          "EST000TSK000",
                                                          "TRN{EST001TSK000,(TIME T> 4)}",
                                                          "BRK000TSK000",
                                                          "EST001TSK000",
                                                          "MNB{QT00 = ON}",
                                                          "BRK001TSK000",
                                                          "EST002TSK000",
                                                          "MNB{QT00 = ON}",
                                                          "MNB{LA00 = PL03}",
                                                          "BRK002TSK000",
                                                          "CLS000",
                                                          "TRN{EST002TSK000,(IN00 ?ON)}",
                                                          "END000"}));
}

TEST_F(Translator, PinsBelongToTheirTask) {
    // Both tasks have a first output pin TOT000, each feeding an intermediate variable of its own; task 1's input
    // pin follows task 0's output pin, task 0's second input follows task 1's output (further down the text).
    const QStringList tasks =
        taskLines(
            0, {QStringLiteral("Marcha=:INP000"), QStringLiteral("Vuelta=:TOT000TSK001")},
            {QStringLiteral("Listo=:VRI000"), QStringLiteral("Motor=:OUT002")}, {},
            {{0,
              {letOn(QStringLiteral("TOT000.$Listo")), letOn(QStringLiteral("TOT001.$Motor"))},
              {QStringLiteral(";EST000TSK000|") + onCondition(QStringLiteral("TIN001"), QStringLiteral("Vuelta"))}}}) +
        taskLines(
            1, {QStringLiteral("Aviso=:TOT000TSK000"), QStringLiteral("Suelto=")}, {QStringLiteral("Eco=:VRI001")}, {},
            {{0,
              {letOn(QStringLiteral("TOT000.$Eco"))},
              {QStringLiteral(";EST000TSK001|") + onCondition(QStringLiteral("TIN000"), QStringLiteral("Aviso")),
               QStringLiteral(";EST000TSK001|") + onCondition(QStringLiteral("TIN001"), QStringLiteral("Suelto"))}}});
    const QStringList program =
        programLines(translate(tasks, {QStringLiteral(":TOT000TSK000"), QStringLiteral(":TOT000TSK001")}));
    EXPECT_TRUE(program.contains(QStringLiteral("MNB{V000 = ON}")));
    EXPECT_TRUE(program.contains(QStringLiteral("MNB{QT02 = ON}")));
    EXPECT_TRUE(program.contains(QStringLiteral("TRN{EST001TSK000,(V001 ?ON)}")));
    EXPECT_TRUE(program.contains(QStringLiteral("MNB{V001 = ON}")));
    EXPECT_TRUE(program.contains(QStringLiteral("TRN{EST001TSK001,(V000 ?ON)}")));
    // A pin connected to nothing reads as nothing.
    EXPECT_TRUE(program.contains(QStringLiteral("TRN{EST001TSK001,( ?ON)}")));
    EXPECT_TRUE(program.contains(QStringLiteral("RST(V000)")));
    EXPECT_TRUE(program.contains(QStringLiteral("RST(V001)")));
    EXPECT_TRUE(sim.aliasText().contains(QStringLiteral("|:TOT000TSK000=:TIN000TSK001=0")));
    EXPECT_TRUE(sim.storeText().endsWith(QStringLiteral("|M000=0|V000=0|V001=0|")));
}

TEST_F(Translator, StatesAboveThreeHundredAndTasksWithoutStoreEntries) {
    const QStringList task = taskLines(
        0, {}, {QStringLiteral("Motor=:OUT000")}, {},
        {{700, {letOn(QStringLiteral("TOT000.$Motor"))}, {}}, {900, {letOn(QStringLiteral("TOT000.$Motor"))}, {}}});
    EXPECT_EQ(programLines(translate(task)), (QStringList{"TSK000", "SEC000", "CLS000", "END000"}));

    translate(taskLines(23, {}, {}, {}, {}) + taskLines(24, {}, {}, {}, {}) + taskLines(31, {}, {}, {}, {}));
    EXPECT_EQ(sim.taskOutOfRange(), 24);
}

TEST_F(Translator, AMissingTaskEndLeavesTheTaskOut) {
    QStringList tasks = taskLines(0, {}, {}, {}, {{0, {}, {}}}) + taskLines(1, {}, {}, {}, {{0, {}, {}}});
    tasks.removeAll(QStringLiteral("</TSK001>"));
    EXPECT_EQ(programLines(translate(tasks)),
              (QStringList{"TSK000", "SEC000", "EST001TSK000", "BRK001TSK000", "CLS000", "END000"}));
}

TEST_F(Translator, OperandsResolveToStoreNamesOrNumbers) {
    setText(application(taskLines(7, {QStringLiteral("Entrada=:INP002")}, {}, {}, {})));
    sim.Creaentorno(core);
    sim.Traduceaplicacion(core.Corefile(QStringLiteral("APP")) + QStringLiteral("\r\n"));
    struct Row {
        const char* operand;
        const char* name;
    } rows[] = {
        {"CTE002.0", "0"},
        {"CTE002.2.5", "2"},
        {"KTE001.#Uno", "1"},
        {"KTE009.#Nada", "0"},
        {"SYS002.Pasadas", "SC07"},
        {"SYS005.Local_C", "LC07"},
        {"SYS000.Acumulador_A", "ACUA"},
        {"NCN001.Condición", "TRUE"},
        {"CLK001.Reloj_1s", "CK01"},
        {"PLS003.Destello_3", "PL03"},
        {"TIN000.Entrada", "IN02"},
        {"TIN001.Otra", ""},
        {"INP000.ENTRA_1", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(sim.Resuelvenombre(QString::fromUtf8(r.operand)), QString::fromUtf8(r.name)) << r.operand;
}

}  // namespace
