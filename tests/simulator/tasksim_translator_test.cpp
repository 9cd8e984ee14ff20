// The translator: the line program of a task, the parts it leaves out, and the names its operands resolve to.
#include "simulator/tasksimtest.h"

using namespace tasksimtest;

namespace {

// Task 002: a start origin, state 000 switches the output mapped to QT01 on and goes to state 001 after one
// second, state 001 adds 1 to ACUA and goes back when the input mapped to IN03 is off; the power-on block 700
// switches the output on too.
QStringList exampleTask() {
    // The operand names an input pin, not a terminal. Only through the pin list below, Entrada to
    // INP003, does this condition become (IF03 ?OFF).
    const QString off = QStringLiteral("(;OPR.TIN000.Entrada;CND.LOG.?;ARG.OFF001.OFF;); __");
    const QString add =
        QStringLiteral("FLG.BHV000.All;VAR.SYS000.$Acumulador_A;FNC.ASG.+=;CPL.CTE002.1;XTN.NOV000.No_Var");
    // The arguments are the task number, its input pins, its output pins, its origins and its
    // states, each state with its maneuvers and transitions. At the task's 50 Hz the origin's 0.2
    // seconds become 10 ticks and the 1 second of state 000 becomes 50.
    return taskLines(2, {QStringLiteral("Entrada=:INP003")}, {QStringLiteral("Salida=:OUT001")},
                     {QStringLiteral(";EST000TSK002|6000|1200||") +
                      timeCondition(QStringLiteral(">="), QStringLiteral("0.2")) + QStringLiteral("|Inicio|||")},
                     {{700, {letOn(QStringLiteral("TOT000.$Salida"))}, {}},
                      {0,
                       {letOn(QStringLiteral("TOT000.$Salida"))},
                       {QStringLiteral(";EST001TSK002|") + timeCondition(QStringLiteral(">="), QStringLiteral("1"))}},
                      {1, {add}, {QStringLiteral(";EST000TSK002|") + off}}});
}

// What exampleTask must give. State numbers move up by one to make room for the start block, so
// application state 000 is EST001, and the block 700 stands ahead of the task in the ARR section.
// QT01 gets a single reset line. The test of small changes edits a copy of this list, so a change
// here reaches both tests.
const QStringList kExampleProgram{"ARR",
                                  "MNB{QT01 = ON}",
                                  "ENB",
                                  "TSK002",
                                  "FRQ50",
                                  "RST(QT01)",
                                  "SEC002",
                                  "EST000TSK002",
                                  "TRN{EST001TSK002,(TIME T> 10)}",
                                  "BRK000TSK002",
                                  "EST001TSK002",
                                  "MNB{QT01 = ON}",
                                  "TRN{EST002TSK002,(TIME T> 50)}",
                                  "BRK001TSK002",
                                  "EST002TSK002",
                                  "MNB{ACUA += 1}",
                                  "TRN{EST001TSK002,(IF03 ?OFF)}",
                                  "BRK002TSK002",
                                  "CLS002",
                                  "END002"};

// Runs the translator on application texts built in the tests and gives back its program, whole or
// cut down to the block of one state.
class Translator : public TaskSimTest {
protected:
    QString translate(const QStringList& tasks, const QStringList& intermediates = {}) {
        // The order matters: the new text goes into the core first, the environment is made from
        // that core, and only then is the APP part translated. Each call starts over, so a test
        // may translate several applications with the same sim.
        setText(application(tasks, intermediates));
        sim.Creaentorno(core);
        return sim.Traduceaplicacion(core.Corefile(QStringLiteral("APP")) + QStringLiteral("\r\n"));
    }
    // The block of task 0's state 000 with these maneuvers and transitions, in the translated program.
    QStringList stateBlock(const QStringList& maneuvers, const QStringList& transitions = {}) {
        // The state is put into a task without pins or origins, so the operands in these maneuvers
        // and transitions have to name terminals and variables directly.
        const QStringList program = programLines(translate(taskLines(0, {}, {}, {}, {{0, maneuvers, transitions}})));
        const qsizetype from = program.indexOf(QStringLiteral("EST001TSK000"));
        const qsizetype to = program.indexOf(QStringLiteral("BRK001TSK000"));
        // Both the EST and the BRK line are included, so value(1) of the result is the first line
        // inside the state. If the block is missing or its end comes first, the whole program is
        // returned and the failing comparison shows what was made instead.
        return from < 0 || to < from ? program : program.mid(from, to - from + 1);
    }
    TaskSimulator sim;
};

TEST_F(Translator, TheExampleTaskGivesItsProgram) {
    const QString program = translate(exampleTask());
    // The raw text is checked once because programLines works on it afterwards: the program begins
    // with a line break before its first line.
    EXPECT_TRUE(program.startsWith(QStringLiteral("\r\nARR\r\n")));
    EXPECT_EQ(programLines(program), kExampleProgram);
    // -1 means that no task number was too high; otherwise the call gives the number of the first
    // such task.
    EXPECT_EQ(sim.taskOutOfRange(), -1);
}

TEST_F(Translator, ChangesToTheExample) {
    // A change made to the text of the example and the few program lines that differ because of
    // it. Keeping only the difference shows what each change is answerable for.
    struct Case {
        const char* what;
        // The replacement touches each place where this text occurs, so it has to be long enough
        // to pick out one spot. The origin and state 000 both compare times with >=, which is why
        // those cases include the time constant that follows.
        QString from;
        QString to;
        // Each entry takes out the first line equal to it, so a line that occurs twice in the
        // program keeps its second copy.
        QStringList removed;
        QStringList added;  // line to insert after
    };
    // The expected times are seconds times 50 with fractions dropped: 1:30 is 90 seconds and gives
    // 4500, 1.5 gives 75, and 0.33 gives 16.5 and so 16. A locked start origin does not take the
    // start away; it leaves the shortest wait of 1 tick.
    const Case cases[] = {
        {"a locked transition is left out",
         QStringLiteral("ARG.OFF001.OFF;); __||||"),
         QStringLiteral("ARG.OFF001.OFF;); __||X||"),
         {QStringLiteral("TRN{EST001TSK002,(IF03 ?OFF)}")},
         {}},
        {"a locked start origin leaves the start its shortest time",
         QStringLiteral("|Inicio|||"),
         QStringLiteral("|Inicio|X||"),
         {QStringLiteral("TRN{EST001TSK002,(TIME T> 10)}")},
         {QStringLiteral("EST000TSK002"), QStringLiteral("TRN{EST001TSK002,(TIME T> 1)}")}},
        {"a locked maneuver is left out",
         QStringLiteral("CPL.CTE002.1;XTN.NOV000.No_Var|||"),
         QStringLiteral("CPL.CTE002.1;XTN.NOV000.No_Var|||X"),
         {QStringLiteral("MNB{ACUA += 1}")},
         {}},
        {"an operator the simulator does not know drops its term",
         QStringLiteral("CND.LOG.?;ARG.OFF001.OFF"),
         QStringLiteral("CND.CMP.=y;ARG.OFF001.OFF"),
         {QStringLiteral("TRN{EST001TSK002,(IF03 ?OFF)}")},
         {QStringLiteral("MNB{ACUA += 1}"), QStringLiteral("TRN{EST001TSK002,()}")}},
        {"the edge word of the library",
         QStringLiteral("ARG.OFF001.OFF"),
         QStringLiteral("ARG.ASC002.Flanco"),
         {QStringLiteral("TRN{EST001TSK002,(IF03 ?OFF)}")},
         {QStringLiteral("MNB{ACUA += 1}"), QStringLiteral("TRN{EST001TSK002,(IF03 ?EDGE)}")}},
        {"minutes and seconds",
         QStringLiteral("ARG.CTI001.1;"),
         QStringLiteral("ARG.CTI001.1:30;"),
         {QStringLiteral("TRN{EST002TSK002,(TIME T> 50)}")},
         {QStringLiteral("MNB{QT01 = ON}"), QStringLiteral("TRN{EST002TSK002,(TIME T> 4500)}")}},
        {"a time below a limit",
         QStringLiteral("CND.CMP.>=;ARG.CTI001.1;"),
         QStringLiteral("CND.CMP.<;ARG.CTI001.1.5;"),
         {QStringLiteral("TRN{EST002TSK002,(TIME T> 50)}")},
         {QStringLiteral("MNB{QT01 = ON}"), QStringLiteral("TRN{EST002TSK002,(TIME < 75)}")}},
        {"fractions of a tick are dropped",
         QStringLiteral("ARG.CTI001.1;"),
         QStringLiteral("ARG.CTI001.0.33;"),
         {QStringLiteral("TRN{EST002TSK002,(TIME T> 50)}")},
         {QStringLiteral("MNB{QT01 = ON}"), QStringLiteral("TRN{EST002TSK002,(TIME T> 16)}")}},
        {"a transition to the previous state",
         QStringLiteral(";EST000TSK002|4800"),
         QStringLiteral(";DTN006=Anterior|4800"),
         {QStringLiteral("TRN{EST001TSK002,(IF03 ?OFF)}")},
         {QStringLiteral("MNB{ACUA += 1}"), QStringLiteral("TRN{ESTXXXTSK002,(IF03 ?OFF)}")}},
    };
    const QString base = textOf(exampleTask());
    for (const Case& c : cases) {
        // Without this check a pattern that no longer occurs would leave the example unchanged,
        // and the mismatch would look like an error of the translator.
        ASSERT_TRUE(base.contains(c.from)) << c.what;
        QStringList expected = kExampleProgram;
        for (const QString& r : c.removed) expected.removeOne(r);
        // After the state's line, not the power-up block's.
        if (!c.added.isEmpty()) expected.insert(expected.lastIndexOf(c.added.at(0)) + 1, c.added.at(1));
        // The change is made on the joined text and the result is split into lines again; mid(1)
        // drops the piece before the first line break.
        EXPECT_EQ(programLines(translate(QString(base).replace(c.from, c.to).split(QStringLiteral("\r\n")).mid(1))),
                  expected)
            << c.what;
    }
}

TEST_F(Translator, StartOriginsTodosOriginsAndResets) {
    // Origin 000 is the start; the others, whatever their label, lead to their state from any state.
    const QString start = QStringLiteral(";EST000TSK000|6000|1200||") +
                          timeCondition(QStringLiteral(">="), QStringLiteral("0.2")) + QStringLiteral("|Inicio|||");
    // The same start origin is given twice and a third origin leads to state 001. Only the one in
    // place 000 feeds the start block; the second copy, although labelled Inicio, must come out
    // among the transitions after CLS.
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
    // QT00 is switched in both states but gets one reset line, and LA00 gets one too because it is
    // switched from a flasher. That switch becomes a conditional line which writes 1 while PL03 is
    // not 0 and otherwise LA00 itself, so it is the reset line that turns it off.
    EXPECT_EQ(
        programLines(translate(task)),
        (QStringList{"TSK000", "FRQ50", "RST(QT00)", "RST(LA00)", "SEC000", "EST000TSK000",
                     "TRN{EST001TSK000,(TIME T> 10)}", "BRK000TSK000", "EST001TSK000", "MNB{QT00 = ON}", "BRK001TSK000",
                     "EST002TSK000", "MNB{QT00 = ON}", "MNB{LA00 =? PL03 != 0 1 LA00}", "BRK002TSK000", "CLS000",
                     "TRN{EST001TSK000,(TIME T> 10)}", "TRN{EST002TSK000,(IF00 ?ON)}", "END000"}));
}

TEST_F(Translator, TheStartTakesOnlyTheStartOriginsTimeAndLeadsToTheFirstState) {
    // A condition on an input, used where an origin waits for something other than a time.
    const QString marcha = onCondition(QStringLiteral("INP000"), QStringLiteral("Marcha"));
    // Half a second at 50 Hz, the 25 ticks seen in the start transitions below.
    const QString seconds = timeCondition(QStringLiteral(">="), QStringLiteral("0.5"));
    const QStringList lit{letOn(QStringLiteral("OUT000.$Luz"))};
    const struct {
        const char* what;
        QStringList origins;
        QList<State> states;
        // The target in this line is a program state, one above the application's number. In the
        // first case the origin names state 001, which would be EST002, but the start still leads
        // to EST001, the first state of the block.
        const char* start;  // the start block's transition, "" none
    } cases[] = {
        {"its time, whatever its target",
         {QStringLiteral(";EST001TSK000|0|0||%1|Inicio|||").arg(seconds)},
         {{0, lit, {}}, {1, {}, {}}},
         "TRN{EST001TSK000,(TIME T> 25)}"},
        {"a condition of another kind is no time",
         {QStringLiteral(";EST000TSK000|0|0||%1|Inicio|||").arg(marcha)},
         {{0, lit, {}}},
         "TRN{EST001TSK000,(TIME T> 1)}"},
        {"no start origin", {}, {{0, lit, {}}}, "TRN{EST001TSK000,(TIME T> 1)}"},
        {"the first state of the block",
         {},
         {{700, lit, {}}, {2, {}, {}}, {0, lit, {}}},
         "TRN{EST003TSK000,(TIME T> 1)}"},
        {"nothing in the states: the first state all the same",
         {},
         {{0, {QStringLiteral("X|") + lit.first()}, {}}, {700, lit, {}}},
         "TRN{EST001TSK000,(TIME T> 1)}"},
        {"no ordinary state: no start", {}, {{700, lit, {}}}, ""},
        {"...but an origin makes one",
         {QStringLiteral(";EST000TSK000|0|0||%1|Inicio|||").arg(seconds),
          QStringLiteral(";EST000TSK000|0|0||%1|Todos|||").arg(marcha)},
         {{0, {}, {}}},
         "TRN{EST001TSK000,(TIME T> 25)}"},
    };
    // First means first in the text, not lowest in number: with the blocks 700, 2 and 0 in this
    // order the start leads to EST003. Block 700 is skipped because it is not an ordinary state.
    for (const auto& c : cases) {
        const QStringList program = programLines(translate(taskLines(0, {}, {}, c.origins, c.states)));
        const qsizetype at = program.indexOf(QStringLiteral("EST000TSK000"));
        // A program without a start block is turned into an empty string, which matches the empty
        // text of the case that expects none. Where there is a block, its transition is the line
        // right after the label.
        EXPECT_EQ(at < 0 ? QString() : program.value(at + 1), QLatin1String(c.start)) << c.what;
    }
}

TEST_F(Translator, ACommandComparedAndClearedIsClearedAtTheEndOfThePass) {
    // The operator =x compares and asks for the operand to be cleared. The comparison stays in the
    // transition, while the clearing becomes a CLR line of its own behind the last task.
    const QString command = QStringLiteral("(;OPR.CMD000.Orden;CND.CMP.=x;ARG.CTE002.1;); __");
    const struct {
        const char* what;
        QString transition;  // of state 000
        // Stands inside the IFZ section, after the command section that the loop adds, and is
        // empty in the cases that need no device.
        QString context;     // added to the application
        // Where nothing is to be cleared, the last line is the task's own end, END000. A locked
        // transition gives no clearing either, since it is left out as a whole.
        const char* last;    // the program's last line
    } cases[] = {
        {"a command", QStringLiteral(";EST000TSK000|") + command, QString(), "CLR(C000)"},
        {"a locked transition", QStringLiteral(";EST000TSK000|") + command + QStringLiteral("|X"), QString(), "END000"},
        {"a monitor", QStringLiteral(";EST000TSK000|(;OPR.MON000.M;CND.CMP.>x;ARG.CTE002.1;); __"), QString(),
         "END000"},
        {"a command before the place of the cleared ones", QStringLiteral(";EST000TSK000|") + command,
         QStringLiteral("<:DVC003>Mod_Bus|1|9600|1|2||||\r\n"), "END000"},
    };
    for (const auto& c : cases) {
        QString text = application(taskLines(0, {}, {}, {}, {{0, {}, {c.transition}}}));
        // The closing tag is replaced by the new section followed by the same tag, so the section
        // lands inside IFZ at its end and the rest of the application stays as it was.
        text.replace(QStringLiteral("</IFZ>"), QStringLiteral("<CMD>Comandos|1||1|\r\n<:CMD000>Orden|1|p=0|||Orden||"
                                                              "\r\n</CMD>\r\n") +
                                                   c.context + QStringLiteral("</IFZ>"));
        setText(text);
        sim.Creaentorno(core);
        const QStringList program =
            programLines(sim.Traduceaplicacion(core.Corefile(QStringLiteral("APP")) + QStringLiteral("\r\n")));
        // The last index is computed from the size, and value gives an empty string for an index
        // out of range, so an empty program fails the comparison instead of stopping the test run.
        EXPECT_EQ(program.value(program.size() - 1), QLatin1String(c.last)) << c.what;
    }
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
    // The two intermediate variables name the output pins that feed them. Both pins are called
    // TOT000, and only the task number behind the name tells V000 from V001.
    const QStringList program =
        programLines(translate(tasks, {QStringLiteral(":TOT000TSK000"), QStringLiteral(":TOT000TSK001")}));
    EXPECT_TRUE(program.contains(QStringLiteral("MNB{V000 = ON}")));
    EXPECT_TRUE(program.contains(QStringLiteral("MNB{QT02 = ON}")));
    // Followed step by step: task 0's TIN001 is tied to TOT000TSK001, task 1's first output, which
    // feeds VRI001, so the condition reads V001. That output stands later in the text than the
    // input using it, so pins cannot be resolved in a single run from top to bottom.
    EXPECT_TRUE(program.contains(QStringLiteral("TRN{EST001TSK000,(V001 ?ON)}")));
    EXPECT_TRUE(program.contains(QStringLiteral("MNB{V001 = ON}")));
    // The opposite direction: task 1's TIN000 follows task 0's TOT000 and so reads V000. Looking
    // up TOT000 in the task being translated would give V001 here.
    EXPECT_TRUE(program.contains(QStringLiteral("TRN{EST001TSK001,(V000 ?ON)}")));
    // A pin connected to nothing reads as nothing.
    EXPECT_TRUE(program.contains(QStringLiteral("TRN{EST001TSK001,( ?ON)}")));
    EXPECT_TRUE(program.contains(QStringLiteral("RST(V000)")));
    EXPECT_TRUE(program.contains(QStringLiteral("RST(V001)")));
    EXPECT_TRUE(sim.aliasText().contains(QStringLiteral("|:TOT000TSK000=:TIN000TSK001=0")));
    // Intermediate variables get store entries of their own behind the monitor, starting at 0.
    EXPECT_TRUE(sim.storeText().endsWith(QStringLiteral("|M000=0|V000=0|V001=0|")));
}

TEST_F(Translator, SpecialBlocksAndTasksWithoutStoreEntries) {
    // The power-up and restart blocks of every task run once before the first pass; the before-pass block's lines
    // come before the reset lines, the after-pass block's after the task's end; a reusable block only runs when a
    // maneuver calls it, but its switched targets are reset like the states'.
    const QString count =
        QStringLiteral("FLG.BHV000.All;VAR.SYS000.$Acumulador_A;FNC.ASG.+=;CPL.CTE002.%1;XTN.NOV000.No_Var");
    // The blocks are given out of order on purpose of the check: 750 stands before 700, and the
    // ordinary state 0 comes last. Each counting line adds a different number, 1, 2 or 8, so the
    // expected program shows which block a line came from.
    const QStringList tasks = taskLines(0, {}, {QStringLiteral("Motor=:OUT000")}, {},
                                        {{750, {count.arg(2)}, {}},
                                         {700, {letOn(QStringLiteral("TOT000.$Motor"))}, {}},
                                         {800, {count.arg(8)}, {}},
                                         {900, {letOn(QStringLiteral("TOT000.$Motor"))}, {}},
                                         {601, {letOn(QStringLiteral("SYS001.$Acumulador_B"))}, {}},
                                         {0, {letOn(QStringLiteral("TOT000.$Motor"))}, {}}}) +
                              taskLines(1, {}, {}, {}, {{700, {count.arg(1)}, {}}});
    // The ARR section goes by block number first and by task second: both tasks' 700 blocks, then
    // task 0's 750. QT00 is reset after ACUB because the reusable block 601 precedes state 0 in
    // the text. Task 1 has no ordinary state, so it has no start block, and an empty line parts
    // the two tasks.
    EXPECT_EQ(programLines(translate(tasks)), (QStringList{"ARR",
                                                           "MNB{QT00 = ON}",
                                                           "MNB{ACUA += 1}",
                                                           "MNB{ACUA += 2}",
                                                           "ENB",
                                                           "TSK000",
                                                           "FRQ50",
                                                           "MNB{ACUA += 8}",
                                                           "RST(ACUB)",
                                                           "RST(QT00)",
                                                           "SEC000",
                                                           "EST000TSK000",
                                                           "TRN{EST001TSK000,(TIME T> 1)}",
                                                           "BRK000TSK000",
                                                           "EST001TSK000",
                                                           "MNB{QT00 = ON}",
                                                           "BRK001TSK000",
                                                           "CLS000",
                                                           "END000",
                                                           "MNB{QT00 = ON}",
                                                           "",
                                                           "TSK001",
                                                           "FRQ50",
                                                           "SEC001",
                                                           "CLS001",
                                                           "END001"}));

    // Task 23 is the last that fits. Of the two that do not, 24 and 31, the first is the one
    // reported.
    translate(taskLines(23, {}, {}, {}, {}) + taskLines(24, {}, {}, {}, {}) + taskLines(31, {}, {}, {}, {}));
    EXPECT_EQ(sim.taskOutOfRange(), 24);
}

// A task whose closing line is missing (a hand-edited file) is left out and told; the build makes it all the same.
TEST_F(Translator, AMissingTaskEndLeavesTheTaskOutAndIsTold) {
    // What the task gives when it is complete: one state without maneuvers or origins, so the
    // start waits 1 tick and the state's block is empty.
    const QStringList task0{
        "TSK000",       "FRQ50",        "SEC000",       "EST000TSK000", "TRN{EST001TSK000,(TIME T> 1)}",
        "BRK000TSK000", "EST001TSK000", "BRK001TSK000", "CLS000",       "END000"};
    const QStringList task1{
        "TSK001",       "FRQ50",        "SEC001",       "EST000TSK001", "TRN{EST001TSK001,(TIME T> 1)}",
        "BRK000TSK001", "EST001TSK001", "BRK001TSK001", "CLS001",       "END001"};
    // The name counts from 1 and the tag from 0, so the two numbers filled in always differ by
    // one: 2 and 1 for task 001.
    const QString told = QStringLiteral("Tarea TAREA_%1 (Falta la Línea de Cierre: </TSK00%2>)");
    const struct {
        const char* what;
        // In the case naming another task, task 1 ends with the closing line of task 0, which must
        // not be taken as its own end.
        const char* closing;  // task 0's or 1's closing line, taken out or put in place of the other's
        const char* instead;  // "" taken out
        QStringList program;
        // Empty only where both tasks are complete.
        QStringList leftOut;
    } cases[] = {
        {"the last task's", "</TSK001>", "", task0, {told.arg(2).arg(1)}},
        {"a task's before another", "</TSK000>", "", task1, {told.arg(1).arg(0)}},
        {"one naming another task", "</TSK001>", "</TSK000>", task0, {told.arg(2).arg(1)}},
        {"none missing", "", "", task0 + QStringList{QString()} + task1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, because the lines below take out or replace a line of this
        // list.
        QStringList tasks = taskLines(0, {}, {}, {}, {{0, {}, {}}}) + taskLines(1, {}, {}, {}, {{0, {}, {}}});
        const qsizetype at = tasks.indexOf(QLatin1String(c.closing));
        // With an index of -1 the list stays as it was built. Otherwise the line is replaced when
        // the case gives another one, and removed when it does not, so that no empty line stays
        // behind in its place.
        if (at >= 0) {
            if (*c.instead) tasks[at] = QLatin1String(c.instead);
            else tasks.removeAt(at);
        }
        EXPECT_EQ(programLines(translate(tasks)), c.program);
        // Checked next to the program, since leaving a task out without telling would satisfy the
        // comparison above.
        EXPECT_EQ(sim.leftOut(), c.leftOut);
    }
}

TEST_F(Translator, OperandsResolveToStoreNamesOrNumbers) {
    // Task 7 is the only one, so names that belong to a task must end in 07, and a 00 would show
    // that the number was not taken from the task. It has a single input pin, which is why TIN001
    // resolves to nothing.
    setText(application(taskLines(7, {QStringLiteral("Entrada=:INP002")}, {}, {}, {})));
    sim.Creaentorno(core);
    // Has to run before the names are resolved: pins and task variables are looked up for a task,
    // and here that is the one just translated.
    sim.Traduceaplicacion(core.Corefile(QStringLiteral("APP")) + QStringLiteral("\r\n"));
    // An operand as the application writes it and the store name or number it must become.
    // Constants lose their fraction toward zero, with a point or a comma: 2.5 gives 2, 1,5 gives 1
    // and -2.7 gives -2. A named constant that does not exist gives 0, but a missing pin gives an
    // empty name.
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
        // The application's variables used directly, as the build reads them.
        {"INP000.ENTRA_1", "IN00"},
        {"OUT003.SALIDA_4", "QT03"},
        {"MON000.monitor_1", "M000"},
        {"TST000.Tiempo", "TMST"},
        // Typed numbers as the build writes them, whatever their sign.
        {"CTE002.-5", "-5"},
        {"CTE002.1,5", "1"},
        {"CTE002.-2.7", "-2"},
    };
    // Some operands hold accented letters, so the text is read as UTF-8; read as Latin-1,
    // Condición would turn into another name.
    for (const Row& r : rows)
        EXPECT_EQ(sim.Resuelvenombre(QString::fromUtf8(r.operand)), QString::fromUtf8(r.name)) << r.operand;
}

TEST_F(Translator, ManeuversAreFiledAsTheFirmwareFilesThem) {
    // Entry lines first, then the state's own lines and its transitions, then exit lines; a block opened in the
    // entry lines keeps what follows there until it closes, and a block opened in the state's own lines keeps an
    // entry maneuver in them.
    const QString add = QStringLiteral("%1;VAR.SYS000.$Acumulador_A;FNC.ASG.+=;CPL.CTE002.%2;XTN.NOV000.No_Var");
    // The first marker takes the flag that says when the maneuver runs, the second the number that
    // pairs an opening with its closing line. The bracket itself can thus be an entry maneuver or
    // an ordinary one.
    const QString open = QStringLiteral("%1;VAR.INP000.ENTRA_1;FNC.EVL.>=;CPL.CTE002.1;XTN.EVL007.%2");
    const QString close = QStringLiteral("%1;VAR.NOQ002.No_Sale;FNC.EVL.};CPL.NAC003.No_Acción;XTN.EVL007.%2");
    const QString all = QStringLiteral("FLG.BHV000.All");
    const QString entry = QStringLiteral("FLG.BHV001.Initializing");
    const QString exit = QStringLiteral("FLG.BHV002.Finishing");
    // The numbers added tell the lines apart. 2 goes to the entry section; 4, though an ordinary
    // maneuver, follows it there because its block was opened by an entry line. 3 is an entry
    // maneuver but stays in the state's own part inside the block opened there. 1 was given first
    // and ends up last, in the exit section. Of the two ENB lines in a row, the first closes the
    // block and the second the entry section.
    EXPECT_EQ(
        stateBlock({add.arg(exit).arg(1), add.arg(entry).arg(2), open.arg(all).arg(1), add.arg(entry).arg(3),
                    close.arg(all).arg(1), open.arg(entry).arg(2), add.arg(all).arg(4), close.arg(entry).arg(2),
                    add.arg(all).arg(5)},
                   {QStringLiteral(";EST000TSK000|") + onCondition(QStringLiteral("INP001"), QStringLiteral("X"))}),
        (QStringList{"EST001TSK000", "INI", "MNB{ACUA += 2}", "IFC{IN00 >= 1}", "MNB{ACUA += 4}", "ENB", "ENB",
                     "IFC{IN00 >= 1}", "MNB{ACUA += 3}", "ENB", "MNB{ACUA += 5}", "TRN{EST001TSK000,(IF01 ?ON)}", "FIN",
                     "MNB{ACUA += 1}", "ENB", "BRK001TSK000"}));
}

TEST_F(Translator, ManeuversAsTheFirmwareRunsThem) {
    // A switching maneuver that runs in each pass, with only its target and its source left open.
    // Both go in with one arg call, so a percent sign in the first could not be taken for the
    // second marker.
    const auto let = [](const QString& target, const QString& complement) {
        return QStringLiteral("FLG.BHV000.All;VAR.%1;FNC.LET.=;CPL.%2;XTN.NOV000.No_Var").arg(target, complement);
    };
    // A mix in one state, so that the result also shows what leaves no line at all: the two
    // polarity words, the message and the library routine. The lines around them must close up
    // without a gap.
    const QStringList maneuvers{
        // Switch words: the sign of an output is its terminal's polarity, its value stays.
        let(QStringLiteral("OUT000.$S"), QStringLiteral("SON003.$TOGGLE")),
        let(QStringLiteral("OUT001.$S"), QStringLiteral("SON004.$POSITIVE")),
        let(QStringLiteral("OUT001.$S"), QStringLiteral("SON005.$NEGATIVE")),
        let(QStringLiteral("OUT002.$S"), QStringLiteral("SON001.$SET")),
        // A switch from a variable is on while the variable is not 0, and off again at the next pass.
        let(QStringLiteral("OUT003.$S"), QStringLiteral("INP000.E")),
        // An operation of two operands, a loop counting down, a display item (the LED).
        QStringLiteral("FLG.BHV000.All;VAR.SYS000.$A;FNC.ASG.=;CPL.INP001.E;XTN.OPC003.*;XTP.CTE002.-3"),
        QStringLiteral("FLG.BHV000.All;VAR.SYS003.$L;FNC.EVL.--;CPL.CTE002.9;XTN.EVL007.1;XTP.CTE002.0;XTQ.CTE002.3"),
        QStringLiteral("FLG.BHV000.All;VAR.NOQ002.No_Sale;FNC.EVL.};CPL.NAC003.No_Acción;XTN.EVL007.1"),
        QStringLiteral("FLG.BHV000.All;VAR.SYS018.$Led;FNC.VIS.=;CPL.CTE002.5;XTN.NOV000.No_Var"),
        // A message and a library routine: nothing to run.
        QStringLiteral("FLG.BHV000.All;VAR.MSG000.$Hola;FNC.MSG;CPL.NOV000.No_Var;XTN.NOV000.No_Var"),
        QStringLiteral(
            "FLG.BHV000.All;VAR.SYS000.$A;FNC.ASG.=!FuncMul_3 (;CPL.CTE002.6;XTN.CTE002.7;XTP.NOV000.No_Var"),
    };
    // OUT001 does not appear because POSITIVE and NEGATIVE do not change its value. OUT003 is
    // written through a comparison with 0, so an input of 1023 would switch it to 1, not to 1023.
    // The loop counts LA00 from 9 down to 0 in steps of 3.
    EXPECT_EQ(stateBlock(maneuvers),
              (QStringList{"EST001TSK000", "MNB{QT00 = TOGGLE}", "MNB{QT02 = SET}", "MNB{QT03 =? IF00 != 0 1 QT03}",
                           "MNB{ACUA = IN01 * -3}", "LPD{LA00 9 0 3}", "ENB", "MNB{LDSP = 5}", "BRK001TSK000"}));
    // Only the library routine is told, by its call with its operands. The message and the
    // polarity words are dropped without a word, so a reader of this list does not learn of them.
    EXPECT_EQ(sim.leftOut(), QStringList{"Tarea TAREA_1, Estado Estado_1, Maniobra FuncMul(A,6,7)"});
}

TEST_F(Translator, LinksAndTimesOfConditions) {
    // One condition group on an input, without the closing part, so that linked can join two of
    // them.
    const auto group = [](const QString& input) {
        return QStringLiteral("(;OPR.INP00%1.E;CND.LOG.?;ARG.ONN000.ON;)").arg(input);
    };
    // The link is passed with its leading space, which is part of the way the application writes
    // it.
    const auto linked = [&](const QString& link) {
        return group(QStringLiteral("0")) + QStringLiteral(";LNK.LVL000.") + link + QLatin1Char(';') +
               group(QStringLiteral("1")) + QStringLiteral("; __");
    };
    // A condition as stored and the term it must give. At 50 Hz, 0.01 seconds is half a tick and
    // would come out as 0; it is raised to 1 whichever comparison is used. Only a time compared
    // with a time constant uses TIME; against a variable or a number it is read from TMST.
    const struct {
        QString condition;
        const char* term;
    } cases[] = {
        // Every spelling of a link the condition language reads; any other never holds, as the build refuses it.
        {linked(QStringLiteral(" and")), "(IF00 ?ON);AN;(IF01 ?ON)"},
        {linked(QStringLiteral(" &&")), "(IF00 ?ON);AN;(IF01 ?ON)"},
        {linked(QStringLiteral(" or")), "(IF00 ?ON);OR;(IF01 ?ON)"},
        {linked(QStringLiteral(" !!")), "(IF00 ?ON);OR;(IF01 ?ON)"},
        {linked(QStringLiteral(" xr")), "(IF00 ?ON);XR;(IF01 ?ON)"},
        // A time shorter than a pass waits for the first one.
        {timeCondition(QStringLiteral(">="), QStringLiteral("0")), "(TIME T> 1)"},
        {timeCondition(QStringLiteral(">="), QStringLiteral("0.01")), "(TIME T> 1)"},
        {timeCondition(QStringLiteral("<"), QStringLiteral("0")), "(TIME < 1)"},
        // The time compared with anything but a time constant: its ticks with the value as it stands.
        {QStringLiteral("(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.SYS003.Local_A;); __"), "(TMST >= LA00)"},
        {QStringLiteral("(;OPR.TST000.Tiempo;CND.CMP.<;ARG.SYS002.Pasadas_Estado;); __"), "(TMST < SC00)"},
        {QStringLiteral("(;OPR.TST000.Tiempo;CND.CMP.!=;ARG.KTE001.#Uno;); __"), "(TMST != 1)"},
        {QStringLiteral("(;OPR.TST000.Tiempo;CND.LOG.?;ARG.OFF001.OFF;); __"), "(TMST ?OFF)"},
        // Compare and clear compares.
        {QStringLiteral("(;OPR.MON000.M;CND.CMP.=x;ARG.CTE002.1;); __"), "(M000 == 1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stateBlock({}, {QStringLiteral(";EST000TSK000|") + c.condition}).value(1),
                  QStringLiteral("TRN{EST001TSK000,%1}").arg(QLatin1String(c.term)))
            << c.condition.toStdString();
}

TEST_F(Translator, ConditionsTheBuildRefusesNeverHoldAndAreTold) {
    // A group whose operand is still the library's placeholder, as a condition has it before a
    // variable was chosen.
    const QString placeholder = QStringLiteral("(;OPR.NCN001.Condición;CND.LOG.?;ARG.ONN000.ON;)");
    // The operator and its argument default to an input that is on, so a case spells out only the
    // part that is to be refused.
    const auto group = [](const QString& input, const QString& op = QStringLiteral("LOG.?"),
                          const QString& argument = QStringLiteral("ONN000.ON")) {
        return QStringLiteral("(;OPR.INP00%1.E;CND.%2;ARG.%3;)").arg(input, op, argument);
    };
    const auto linked = [](const QString& a, const QString& link, const QString& b) {
        return a + QStringLiteral(";LNK.LVL000.") + link + QLatin1Char(';') + b + QStringLiteral("; __");
    };
    // Transitions are counted from 0 in this text, while task and state names count from 1.
    const QString told = QStringLiteral("Tarea TAREA_1, Estado Estado_1, Transición 0 (%1)");
    const QString unknown = QStringLiteral("Término de Condición Desconocido: ");
    // The term and the message are checked separately because they do not go together one to one.
    // The link xr and the logic state PULSO stay in the term although they are told, while an
    // unknown operator empties its group. A placeholder next to a proper group just disappears and
    // is not told.
    const struct {
        const char* what;
        QString condition;
        const char* term;
        QString leftOut;  // "" nothing told
    } cases[] = {
        // A group whose operand was never chosen adds nothing, as in the build; alone it leaves nothing to wait for.
        {"a new transition's condition", placeholder + QStringLiteral("; __"), "()",
         told.arg(QStringLiteral("Falta Asignar Variable"))},
        {"a placeholder or an input", linked(placeholder, QStringLiteral(" or"), group(QStringLiteral("0"))),
         "(IF00 ?ON)", QString()},
        {"an input and a placeholder", linked(group(QStringLiteral("0")), QStringLiteral(" an"), placeholder),
         "(IF00 ?ON)", QString()},
        // Terms the condition language does not read.
        {"a link", linked(group(QStringLiteral("0")), QStringLiteral(" xr"), group(QStringLiteral("1"))),
         "(IF00 ?ON);XR;(IF01 ?ON)", told.arg(unknown + QStringLiteral("LVL000. xr"))},
        {"an operator family", group(QStringLiteral("0"), QStringLiteral("XYZ.?")) + QStringLiteral("; __"), "()",
         told.arg(unknown + QStringLiteral("XYZ.?"))},
        {"a comparison",
         group(QStringLiteral("0"), QStringLiteral("CMP.=y"), QStringLiteral("CTE002.1")) + QStringLiteral("; __"),
         "()", told.arg(unknown + QStringLiteral("CMP.=y"))},
        {"a logic state",
         group(QStringLiteral("0"), QStringLiteral("LOG.?"), QStringLiteral("XYZ000.PULSO")) + QStringLiteral("; __"),
         "(IF00 ?PULSO)", told.arg(unknown + QStringLiteral("XYZ000.PULSO"))},
    };
    // Each round translates a new application, so the list of things left out must hold this
    // case's entry alone and nothing carried over.
    for (const auto& c : cases) {
        EXPECT_EQ(stateBlock({}, {QStringLiteral(";EST000TSK000|") + c.condition}).value(1),
                  QStringLiteral("TRN{EST001TSK000,%1}").arg(QLatin1String(c.term)))
            << c.what;
        EXPECT_EQ(sim.leftOut(), c.leftOut.isEmpty() ? QStringList() : QStringList{c.leftOut}) << c.what;
    }

    // An origin is told by its number.
    translate(taskLines(0, {}, {},
                        {QStringLiteral(";EST000TSK000|0|0||") +
                             timeCondition(QStringLiteral(">="), QStringLiteral("1")) + QStringLiteral("|Inicio|||"),
                         QStringLiteral(";EST000TSK000|0|0||") + placeholder + QStringLiteral("; __|Todos|||")},
                        {{0, {}, {}}}));
    // The start origin is number 0 and translates, so the refused one is Origen 1, and no state is
    // named because an origin belongs to none.
    EXPECT_EQ(sim.leftOut(), QStringList{"Tarea TAREA_1, Origen 1 (Falta Asignar Variable)"});
}

TEST_F(Translator, AStateWhoseTimesNeedMoreTicksThanItsCounterHoldsCountsSeconds) {
    // 30 minutes at the task's 50 Hz; the locked transition's time counts too. The state's times are then seconds.
    const QStringList seconds =
        stateBlock({}, {QStringLiteral(";EST000TSK000|") + timeCondition(QStringLiteral(">="), QStringLiteral("5")),
                        QStringLiteral(";EST000TSK000|") +
                            timeCondition(QStringLiteral(">="), QStringLiteral("30:00")) + QStringLiteral("|X")});
    // 30 minutes are 1800 seconds, at 50 Hz 90000 ticks, more than 65535, the most a 16-bit word
    // holds. The transition asking for them is locked and gives no line, but it still makes the
    // whole state count seconds.
    EXPECT_TRUE(seconds.contains(QStringLiteral("SEG")));
    // In ticks this limit would be 250. Once the state counts seconds its other times must be
    // written in seconds too, or 5 seconds would turn into more than 4 minutes.
    EXPECT_EQ(seconds.value(1), QStringLiteral("TRN{EST001TSK000,(TIME T> 5)}"));
    const QStringList ticks = stateBlock(
        {}, {QStringLiteral(";EST000TSK000|") + timeCondition(QStringLiteral(">="), QStringLiteral("21:50"))});
    // 21:50 is 1310 seconds and gives 65500 ticks, which still fits. One second more would make
    // 65550 and no longer fit.
    EXPECT_FALSE(ticks.contains(QStringLiteral("SEG")));
    EXPECT_EQ(ticks.value(1), QStringLiteral("TRN{EST001TSK000,(TIME T> 65500)}"));
}

TEST_F(Translator, TheProgramRunsAtTheFrequencyOfTheApplicationsContext) {
    // The firmware's cycle runs at the first context's frequency, which its runtime holds to 10 to 1000 Hz.
    const struct {
        // The frequency is the field after the name. Left blank it has the same effect as no
        // record at all.
        const char* context;  // the context record, "" none
        // A value outside the range is held at its nearer end, 2000 at 1000 and 5 at 10. Without a
        // frequency there is no BAS line, and the program starts with its first task.
        const char* first;    // the program's first line
    } cases[] = {
        {"<:SHD000>Contexto_Normal|50||||||", "BAS50"},
        {"<:SHD000>Contexto_Normal|2000||||||", "BAS1000"},
        {"<:SHD000>Contexto_Normal|5||||||", "BAS10"},
        {"<:SHD000>Contexto_Normal|||||||", "TSK000"},
        {"", "TSK000"},
    };
    for (const auto& c : cases) {
        QString text = application(taskLines(0, {}, {}, {}, {{0, {}, {}}}));
        // The record is put before the closing tag of the IFZ section. In the case without one,
        // only a line break is added there.
        text.replace(QStringLiteral("</IFZ>"), QLatin1String(c.context) + QStringLiteral("\r\n</IFZ>"));
        setText(text);
        sim.Creaentorno(core);
        const QStringList program =
            programLines(sim.Traduceaplicacion(core.Corefile(QStringLiteral("APP")) + QStringLiteral("\r\n")));
        // Only the first line is looked at: the frequency has to stand ahead of the tasks, and the
        // task's own FRQ line is another matter.
        EXPECT_EQ(program.value(0), QLatin1String(c.first)) << c.context;
    }
}


}  // namespace
