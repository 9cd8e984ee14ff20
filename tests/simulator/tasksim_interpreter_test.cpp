// The interpreter: programs run for a number of passes with given inputs, and the store values and status text
// they leave.
#include <functional>

#include "simulator/tasksimtest.h"

using namespace tasksimtest;

namespace {

// The read-in list with the inputs IN00..IN02 at the given values.
QString inputs(int a, int b = 0, int c = 0) {
    // Entries are joined with bars and each value follows the second equals sign of its entry, so
    // inputs(1, 0, 1) gives IN00=:INP000=1|IN01=:INP001=0|IN02=:INP002=1. An integer's digits hold
    // no percent sign, so the chained arg calls cannot replace part of a value already put in.
    return QStringLiteral("IN00=:INP000=%1|IN01=:INP001=%2|IN02=:INP002=%3").arg(a).arg(b).arg(c);
}

// Task 000 starting at once, states given as their program lines (state k is program state k + 1).
QStringList task0(const QList<QStringList>& states, const QStringList& resets = {}, const QStringList& todos = {}) {
    // The start pseudo-state 000 holds a transition that is true at once, so the first pass is
    // spent leaving it and the lines of state 001 first run in pass 2. The pass counts in the
    // tests below rest on this: a program run for 2 passes runs its first state's lines once.
    QStringList l{QStringLiteral("TSK000")};
    for (const QString& r : resets) l << QStringLiteral("RST(%1)").arg(r);
    l << QStringLiteral("SEC000") << QStringLiteral("EST000TSK000") << QStringLiteral("TRN{EST001TSK000,(TRUE ?ON)}")
      << QStringLiteral("BRK000TSK000");
    for (int k = 0; k < states.size(); ++k) {
        // Program states are numbered one above the list index because 000 is taken by the start
        // pseudo-state: k = 0 gives 001TSK000, which the store then reports as ST00=0.
        const QString s = txt::ZeroFill(k + 1, 3) + QStringLiteral("TSK000");
        // The plus binds tighter than the stream operator, so the label is built first;
        // states.at(k) is itself a list and its lines are appended one by one between the EST and
        // BRK lines.
        l << QStringLiteral("EST") + s << states.at(k) << QStringLiteral("BRK") + s;
    }
    l << QStringLiteral("CLS000") << todos << QStringLiteral("END000");
    return l;
}

// Ties one simulator to an input function and a pass counter that the running test controls, and
// counts the division notes the simulator gives.
class Interpreter : public TaskSimTest {
protected:
    Interpreter() {
        setText(application({}));
        sim.Creaentorno(core);
        // The lambda looks up inputsOf and pass when the simulator asks, not when it is installed,
        // so a test may swap inputsOf between runs. The table test calls Creaentorno again for
        // each row without installing this source anew, so the source has to outlast that call.
        sim.setInputSource([this] { return inputsOf ? inputsOf(pass) : QString(); });
        sim.setDivisionNote([this] { ++divisionNotes; });
    }
    void run(const QStringList& lines, int passes) {
        sim.setProgram(program(lines));
        // The member itself is the loop variable, which is how the input source knows the pass
        // being run. Passes count from 1, and a local counter here would leave the input functions
        // stuck at one value.
        for (pass = 1; pass <= passes; ++pass) sim.Ejecutaciclo();
    }
    // "NAME=value" for each name.
    QStringList values(const QStringList& names) const {
        // The result has the form and order of the expected lists, so a whole row can be compared
        // at once and a failure prints each name with its value.
        QStringList out;
        for (const QString& n : names) out << n + QLatin1Char('=') + QString::number(sim.Leevariable(n));
        return out;
    }

    TaskSimulator sim;
    // Left empty, it makes the input source answer with a null string; a test that needs inputs
    // sets it before calling run.
    std::function<QString(int)> inputsOf;
    int pass = 0;
    // It only grows and is not cleared by run. The test framework builds a new fixture for each
    // test, so the count starts at 0 there.
    int divisionNotes = 0;
};

TEST_F(Interpreter, ProgramsInputsAndPasses) {
    // One program with its inputs, its number of passes and what must be in the store afterwards.
    // A description beginning with three dots continues the row above it, usually the same program
    // run longer or changed slightly.
    struct Row {
        const char* what;
        QStringList program;
        // Called with the pass number, from 1. With (p / 4) % 2 the input is on in passes 4 to 7,
        // 12 to 15 and 20 to 23, so 24 passes hold three rises and the edge row counts ACUA=3.
        std::function<QString(int)> inputs;
        // In the first state, pass p sees SC00 = p - 2, because pass 1 only leaves the start and
        // the count goes up when a pass ends. A transition on SC00 >= 9 therefore fires in pass
        // 11, after the state's lines ran in passes 2 to 11: ten times, hence ACUA=10 even though
        // 12 passes are run.
        int passes;
        // Values are unsigned 16-bit words. 7 - 14 wraps to 65529, and halved that is 32764; 70000
        // is stored as 70000 - 65536 = 4464. Products are the exception: 300 * 300 = 90000 does
        // not wrap but stops at 65535.
        QStringList expected;  // NAME=value after the last pass
        // Task 0 takes the first three characters: a leading 8 while its entry flag is set, then
        // the application state in two hexadecimal digits. State 130 just entered is 882, and in
        // the next pass it would read 082. The FFF after it belongs to the next task, which these
        // programs do not have.
        const char* states;    // the first characters of the status text, "" not checked
    };
    const auto none = [](int) { return QString(); };
    // Two rows need their numbers followed. State 131 is paired with a state 003 because 131 - 128
    // = 3: a state number cut to seven bits would run 003 and raise ACUB, which must stay 0. For
    // TMST, 20 passes a second at 50 Hz make 2.5 ticks a pass, so pass 4, two passes into the
    // state, reads 5; with SEG, pass 45 is 43 passes in, 2.15 seconds, and reads 2.
    const QList<Row> rows{
        {"the start pseudo-state leads to the first state; the status shows the entry flag for one pass",
         task0({{}}),
         none,
         1,
         {"ST00=0", "SC00=0"},
         "800FFF"},
        {"a state entered in the pass before starts counting again",
         task0({{}}),
         none,
         2,
         {"ST00=0", "SC00=1"},
         "000FFF"},
        {"a variable switched on with a reset line is on only while its state is active",
         task0({{"MNB{QT01 = ON}", "TRN{EST002TSK000,(IN00 ?ON)}"}, {}}, {"QT01"}),
         [](int p) { return inputs(p >= 4 ? 1 : 0); },
         4,
         {"QT01=1", "ST00=1"},
         ""},
        {"...and 0 in every pass after the state is left",
         task0({{"MNB{QT01 = ON}", "TRN{EST002TSK000,(IN00 ?ON)}"}, {}}, {"QT01"}),
         [](int p) { return inputs(p >= 4 ? 1 : 0); },
         6,
         {"QT01=0", "ST00=1"},
         "001FFF"},
        {"+= in a state active for 10 passes",
         task0({{"MNB{ACUA += 1}", "TRN{EST002TSK000,(SC00 >= 9)}"}, {}}),
         none,
         12,
         {"ACUA=10"},
         ""},
        {"or= sets a bit", task0({{"MNB{ACUA = 3}", "MNB{ACUA or= 4}"}}), none, 2, {"ACUA=7"}, ""},
        {"an= keeps a bit", task0({{"MNB{ACUA = 7}", "MNB{ACUA an= 4}"}}), none, 2, {"ACUA=4"}, ""},
        {"xr= flips bits", task0({{"MNB{ACUA = 6}", "MNB{ACUA xr= 3}"}}), none, 2, {"ACUA=5"}, ""},
        {"*= and /= on the firmware's unsigned words, the product held at 65535",
         task0({{"MNB{ACUA = 7}", "MNB{ACUA *= 6}", "MNB{ACUB = 7}", "MNB{ACUB -= 14}", "MNB{ACUB /= 2}",
                 "MNB{LA00 = 300}", "MNB{LA00 *= 300}"}}),
         none,
         2,
         {"ACUA=42", "ACUB=32764", "LA00=65535"},
         ""},
        {">>= and <<= act as they read",
         task0({{"MNB{ACUA = 5}", "MNB{ACUA <<= 3}", "MNB{ACUB = 100}", "MNB{ACUB >>= 2}"}}),
         none,
         2,
         {"ACUA=40", "ACUB=25"},
         ""},
        {"shifts by 16 or more clear the word",
         task0({{"MNB{ACUA = 5}", "MNB{ACUA <<= 40}", "MNB{ACUB = 8}", "MNB{ACUB -= 16}", "MNB{ACUB >>= 16}",
                 "MNB{LA00 = 1}", "MNB{LA00 <<= 15}"}}),
         none,
         2,
         {"ACUA=0", "ACUB=0", "LA00=32768"},
         ""},
        {"sums wrap around in 16 bits",
         task0({{"MNB{ACUA = 65535}", "MNB{ACUA += 1}", "MNB{ACUB = 70000}"}}),
         none,
         2,
         {"ACUA=0", "ACUB=4464"},
         ""},
        {"a number is the word C makes of it: -1 is 65535, greater than 0",
         task0({{"MNB{ACUA = -1}", "MNB{ACUB =? ACUA > 0 1 2}", "MNB{LA00 =? ACUA == -1 3 4}",
                 "MNB{LB00 =? ACUA < 70000 5 6}"}}),
         none,
         2,
         {"ACUA=65535", "ACUB=1", "LA00=3", "LB00=5"},
         ""},
        {"= copies a name, SET and RESET",
         task0({{"MNB{ACUA = TRUE}", "MNB{ACUB = SET}", "MNB{LA00 = RESET}"}}),
         none,
         2,
         {"ACUA=1", "ACUB=1", "LA00=0"},
         ""},
        {"an operation of two operands",
         task0({{"MNB{ACUA = IN00 + 5}", "MNB{ACUB = 300 * 300}", "MNB{LA00 = 7 % 4}", "MNB{LB00 = 7 / 0}",
                 "MNB{LC00 = IN00 xr 1}"}}),
         [](int) { return inputs(1023); },
         2,
         {"ACUA=1028", "ACUB=65535", "LA00=3", "LB00=0", "LC00=1022"},
         ""},
        {"TOGGLE switches between 0 and 1 in every pass",
         task0({{"MNB{ACUA = 5}", "MNB{ACUA = TOGGLE}", "MNB{ACUB = TOGGLE}"}}),
         none,
         4,
         {"ACUA=0", "ACUB=1"},
         ""},
        {"conditional assignment",
         task0({{"MNB{ACUA =? IN00 > 3 10 20}", "MNB{ACUB =? IN00 <= 3 10 20}"}}),
         [](int) { return inputs(5); },
         2,
         {"ACUA=10", "ACUB=20"},
         ""},
        {"an unknown action does nothing",
         task0({{"MNB{ACUA = 4}", "MNB{ACUA %= 3}", "MNB{}"}}),
         none,
         2,
         {"ACUA=4"},
         ""},
        {"the last transition that holds wins",
         task0({{"TRN{EST003TSK000,(TRUE ?ON)}", "TRN{EST004TSK000,(TRUE ?ON)}"}, {}, {}, {}}),
         none,
         3,
         {"ST00=3"},
         "003FFF"},
        {"...and the Todos transitions come after the state's own",
         task0({{"TRN{EST003TSK000,(TRUE ?ON)}", "TRN{EST004TSK000,(TRUE ?ON)}"}, {}, {}, {}, {}}, {},
               {"TRN{EST005TSK000,(IN00 ?ON)}"}),
         [](int p) { return inputs(p == 2 ? 1 : 0); },
         3,
         {"ST00=4"},
         "004FFF"},
        {"Todos transitions hold in the start pseudo-state too",
         task0({{}, {}}, {}, {"TRN{EST002TSK000,(TRUE ?ON)}"}),
         none,
         1,
         {"ST00=1"},
         "801FFF"},
        {"terms read as the firmware's C reads them: A or (B and C), A on",
         task0({{"TRN{EST002TSK000,(IN00 ?ON);OR;(IN01 ?ON);AN;(IN02 ?ON)}"}, {}}),
         [](int) { return inputs(1, 0, 0); },
         3,
         {"ST00=1"},
         ""},
        {"terms read as the firmware's C reads them: A or (B and C), A and C off",
         task0({{"TRN{EST002TSK000,(IN00 ?ON);OR;(IN01 ?ON);AN;(IN02 ?ON)}"}, {}}),
         [](int) { return inputs(0, 1, 0); },
         3,
         {"ST00=0"},
         ""},
        {"terms read as the firmware's C reads them: A or (B and C), B and C on",
         task0({{"TRN{EST002TSK000,(IN00 ?ON);OR;(IN01 ?ON);AN;(IN02 ?ON)}"}, {}}),
         [](int) { return inputs(0, 1, 1); },
         3,
         {"ST00=1"},
         ""},
        {"an edge is a rise since its condition was last evaluated: a state entered with the input on sees it",
         task0({{"TRN{EST002TSK000,(IN01 ?ON)}"}, {"TRN{EST003TSK000,(IN00 ?EDGE)}"}, {}}),
         [](int p) { return inputs(1, p >= 3 ? 1 : 0); },
         4,
         {"ST00=2"},
         ""},
        {"comparisons read their right side after the operator",
         task0({{"TRN{EST002TSK000,(IN00 > 3);AN;(IN01 != IN00);AN;(IN02 an 4)}"}, {}}),
         [](int) { return inputs(5, 6, 12); },
         3,
         {"ST00=1"},
         ""},
        {"an operator the interpreter does not know never lets its transition fire",
         task0({{"TRN{EST002TSK000,(IN00 =y 1)}"}, {}}),
         [](int) { return inputs(1); },
         5,
         {"ST00=0"},
         ""},
        {"a dropped term never lets its transition fire",
         task0({{"TRN{EST002TSK000,()}"}, {}}),
         none,
         5,
         {"ST00=0"},
         ""},
        {"a transition to application state 5 shows 85 in its pass",
         task0({{"TRN{EST006TSK000,(SC00 > 1)}"}}),
         none,
         4,
         {"ST00=5"},
         "805FFF"},
        {"...and the state word is 5 at the next pass, counting again",
         task0({{"TRN{EST006TSK000,(SC00 > 1)}"}}),
         none,
         5,
         {"ST00=5", "SC00=1"},
         "005FFF"},
        {"a return to the previous state",
         task0({{}, {}, {"TRN{EST007TSK000,(TIME T> 2)}"}, {}, {}, {}, {"TRN{ESTXXXTSK000,(TIME T> 2)}"}}, {},
               {"TRN{EST003TSK000,(IN00 ?ON)}"}),
         [](int p) { return inputs(p == 1 ? 1 : 0); },
         8,
         {"ST00=2"},
         "002FFF"},
        {"time in the state, honouring the comparison",
         task0({{"MNB{ACUA += 1}", "TRN{EST002TSK000,(TIME > 4)}"},
                {"MNB{ACUB += 1}", "TRN{EST003TSK000,(TIME < 3)}"},
                {}}),
         none,
         12,
         {"ACUA=6", "ACUB=1", "ST00=2"},
         ""},
        {"an edge is seen in the pass in which the input turns on",
         task0({{"TRN{EST002TSK000,(IN00 ?EDGE)}"}, {"MNB{ACUA += 1}", "TRN{EST001TSK000,(TRUE ?ON)}"}}),
         [](int p) { return inputs((p / 4) % 2); },
         24,
         {"ACUA=3"},
         ""},
        {"entry lines run in the first pass in a state, exit lines in the pass that asks to leave it",
         task0({{"INI", "MNB{ACUA += 1}", "ENB", "MNB{ACUB += 1}", "TRN{EST002TSK000,(SC00 > 2)}", "FIN",
                 "MNB{LA00 += 1}", "ENB"},
                {}}),
         none,
         7,
         {"ACUA=1", "ACUB=4", "LA00=1", "ST00=1"},
         ""},
        {"...but a Todos transition does not run the exit lines",
         task0({{"FIN", "MNB{LA00 += 1}", "ENB"}, {}}, {}, {"TRN{EST002TSK000,(IN00 ?ON)}"}),
         [](int p) { return inputs(p >= 3 ? 1 : 0); },
         3,
         {"LA00=0", "ST00=1"},
         ""},
        {"conditional blocks, their else lines and blocks inside them",
         task0({{"MNB{ACUA = 5}", "IFC{ACUA > 3}", "MNB{ACUB += 1}", "IFC{ACUA > 9}", "MNB{LA00 += 1}", "ELS",
                 "MNB{LB00 += 1}", "ENB", "ELS", "MNB{LC00 += 1}", "ENB"}}),
         none,
         3,
         {"ACUB=2", "LA00=0", "LB00=2", "LC00=0"},
         ""},
        {"loops counting up and down",
         task0({{"MNB{ACUA = 0}", "LPU{LA00 0 5 1}", "MNB{ACUA += 2}", "ENB", "MNB{ACUB = 0}", "LPD{LB00 9 0 3}",
                 "MNB{ACUB += 1}", "ENB"}}),
         none,
         2,
         {"ACUA=10", "LA00=5", "ACUB=3", "LB00=0"},
         ""},
        {"the power-up section runs once, before the first pass reads the inputs",
         QStringList{"ARR", "MNB{ACUA += 1}", "MNB{ACUB = IN00}", "ENB"} + task0({{}}),
         [](int) { return inputs(1023); },
         3,
         {"ACUA=1", "ACUB=0", "IN00=1023"},
         ""},
        {"the state's time in ticks of its task's frequency: 2.5 a pass at 50 Hz",
         {"TSK000", "FRQ50", "SEC000", "EST000TSK000", "TRN{EST001TSK000,(TRUE ?ON)}", "BRK000TSK000", "EST001TSK000",
          "MNB{ACUA = TMST}", "BRK001TSK000", "CLS000", "END000"},
         none,
         4,
         {"ACUA=5"},
         ""},
        {"...and in seconds in a state that counts seconds",
         {"TSK000", "FRQ50", "SEC000", "EST000TSK000", "TRN{EST001TSK000,(TRUE ?ON)}", "BRK000TSK000", "EST001TSK000",
          "MNB{ACUA = TMST}", "SEG", "BRK001TSK000", "CLS000", "END000"},
         none,
         45,
         {"ACUA=2"},
         ""},
        {"a state numbered from 128 on runs its own block",
         {"TSK000", "SEC000", "EST000TSK000", "TRN{EST001TSK000,(TRUE ?ON)}", "BRK000TSK000", "EST001TSK000",
          "TRN{EST131TSK000,(TRUE ?ON)}", "BRK001TSK000", "EST003TSK000", "MNB{ACUB += 1}", "BRK003TSK000",
          "EST131TSK000", "MNB{ACUA += 1}", "TRN{EST001TSK000,(SC00 > 0)}", "BRK131TSK000", "CLS000", "END000"},
         none,
         5,
         {"ACUA=2", "ACUB=0", "ST00=130"},
         "882FFF"},
        {"a task numbered 24 or more runs its state 000 and loses its transitions",
         {"TSK024", "SEC024", "EST000TSK024", "TRN{EST001TSK024,(TRUE ?ON)}", "BRK000TSK024", "EST001TSK024",
          "MNB{ACUA += 1}", "TRN{EST002TSK024,(TRUE ?ON)}", "BRK001TSK024", "EST002TSK024", "MNB{ACUB += 1}",
          "BRK002TSK024", "CLS024", "END024"},
         none,
         3,
         {"ACUA=3", "ACUB=0"},
         ""},
        {"a task without its end line stops the pass there",
         QStringList{"TSK001", "SEC001", "EST000TSK001", "MNB{ACUB += 1}", "BRK000TSK001", "CLS001"} +
             task0({{"MNB{ACUA += 1}"}}),
         none,
         3,
         {"ACUA=0", "ACUB=0"},
         ""},
    };
    for (const Row& r : rows) {
        // Text and environment are made anew for each row, so no variable, state or edge memory of
        // one program reaches the next and the rows can be reordered freely.
        setText(application({}));
        sim.Creaentorno(core);
        // Set before run, since the first pass already asks for the inputs.
        inputsOf = r.inputs;
        run(r.program, r.passes);
        QStringList names;
        // The names are cut from the expected entries themselves, up to the first equals sign, so
        // both lists have the same length and order and differ only where a value does.
        for (const QString& e : r.expected) names << e.section(QLatin1Char('='), 0, 0);
        EXPECT_EQ(values(names), r.expected) << r.what;
        const QString states = QString::fromUtf8(r.states);
        if (!states.isEmpty()) {
            // Only as many characters as the row gives are compared, which leaves the rest of the
            // status text open.
            EXPECT_EQ(sim.statusText().left(states.size()), states) << r.what;
        }
    }
}

TEST_F(Interpreter, DivisionByZeroGivesZeroAndOneNotePerPass) {
    // Both divisions have a zero divisor, one from ACUB, which is never set, and one from a
    // constant. They run in passes 2 and 3, four divisions in all, yet the count below is 2
    // because a pass gives its note once.
    run(task0({{"MNB{ACUA = 9}", "MNB{ACUA /= ACUB}", "MNB{LA00 = 9}", "MNB{LA00 /= 0}"}}), 3);
    EXPECT_EQ(sim.Leevariable(QStringLiteral("ACUA")), 0);
    EXPECT_EQ(sim.Leevariable(QStringLiteral("LA00")), 0);
    EXPECT_EQ(divisionNotes, 2);  // the first pass only leaves the start pseudo-state
    EXPECT_EQ(sim.Calculaoperacion(100, QStringLiteral("/="), -1), 0);  // 100 / 65535
    // For the conditional operator the fourth argument is the outcome of the comparison: -1, the
    // value for true, picks the first operand and 0 picks the third argument.
    EXPECT_EQ(sim.Calculaoperacion(7, QStringLiteral("=?"), 9, -1), 7);
    EXPECT_EQ(sim.Calculaoperacion(7, QStringLiteral("=?"), 9, 0), 9);
    // The calculation itself gives 0 for an operator it does not know. In a program the unknown
    // action in the table above leaves its variable at 4 instead, so that case must be caught
    // before a result is stored.
    EXPECT_EQ(sim.Calculaoperacion(7, QStringLiteral("??"), 9), 0);
}

// Watches the levels pass by pass rather than at the end, because a clock that is on for a single
// pass or an edge flag raised one pass late would not show in the final values.
TEST_F(Interpreter, ClocksAndFlashersOver200Passes) {
    sim.setProgram(program(task0({{}})));
    const QStringList clocks{"CK00", "CK01", "CK02"};
    QList<int> on(3, 0);
    QList<int> changes(8, 0);
    // Starts at 0, so a flasher already on in the first pass would count as a change.
    QList<qint32> last(8, 0);
    // A clock's or flasher's edge flag rises in the pass in which it turns on: where the two part.
    QStringList edges = clocks;
    for (int i = 0; i < 8; ++i) edges << QStringLiteral("PL0%1").arg(i);
    // The levels of the previous pass, kept apart from last because they also cover the clocks.
    // Each is overwritten only after its comparison; earlier, a rise could not be told from a
    // steady level.
    QList<qint32> before(edges.size(), 0);
    QStringList parted;
    for (int p = 1; p <= 200; ++p) {
        sim.Ejecutaciclo();
        // The sum counts the passes in which the clock is on, not its rises. For a clock that is
        // on for one pass at a time the two are the same.
        for (int c = 0; c < 3; ++c) on[c] += sim.Leevariable(clocks.at(c)) == TaskSimulator::kOn ? 1 : 0;
        for (int i = 0; i < 8; ++i) {
            const qint32 v = sim.Leevariable(QStringLiteral("PL0%1").arg(i));
            if (v != last.at(i)) ++changes[i];
            last[i] = v;
        }
        for (int e = 0; e < edges.size(); ++e) {
            const qint32 v = sim.Leevariable(edges.at(e));
            // The two sides must agree in both directions: a flag without a rise is reported as
            // well as a rise without a flag. The deviations are collected as text, so one failure
            // at the end lists them all with their passes.
            if ((sim.Leeflanco(edges.at(e)) == -1) != (v > 0 && before.at(e) == 0))
                parted << QStringLiteral("%1 in pass %2").arg(edges.at(e)).arg(p);
            before[e] = v;
        }
        if (p == 2 || p == 3) {
            EXPECT_EQ(sim.Leevariable(QStringLiteral("CK00")), p == 2 ? TaskSimulator::kOn : 0);
        }
    }
    // 200 passes are 10 seconds at 20 a second. The clocks are on in 100, 10 and 1 of them: every
    // second pass, once a second and once in ten seconds.
    EXPECT_EQ(on, (QList<int>{100, 10, 1}));
    // Flasher i changes every 2 to the power i + 1 passes, fractions dropped: 200 / 2 = 100, 200 /
    // 4 = 50, 200 / 16 = 12.5 and so 12, down to 200 / 256, which gives no change at all.
    EXPECT_EQ(changes, (QList<int>{100, 50, 25, 12, 6, 3, 1, 0}));
    EXPECT_EQ(sim.Leevariable(QStringLiteral("CK02")), TaskSimulator::kOn);  // the 200th pass
    EXPECT_EQ(parted, QStringList());

    // An empty program leaves everything standing: no clock, no input.
    TaskSimulator idle;
    idle.Creaentorno(core);
    // The source offers IN00 = 1, so the 0 expected below shows that the inputs were not taken in
    // rather than that they were off.
    idle.setInputSource([] { return inputs(1); });
    for (int p = 0; p < 4; ++p) idle.Ejecutaciclo();
    EXPECT_EQ(idle.Leevariable(QStringLiteral("CK00")), 0);
    EXPECT_EQ(idle.Leevariable(QStringLiteral("IN00")), 0);
}

TEST_F(Interpreter, EachTickRunsThePassesOfTheCycleInATwentiethOfASecond) {
    // A task counting its passes in A; the cycle's frequency from the program's BAS line, 20 without one. The
    // second's clock is on after the twentieth tick, in the cycle's last pass of the first second.
    const struct {
        const char* base;
        // The passes in a tick are the frequency divided by 20, and the fraction is carried on: 50
        // Hz gives 2.5 a tick, so the running counts are 2, 5, 7, 10, and 30 Hz gives 1.5, so 1,
        // 3, 4, 6. Rounding each tick by itself would drift away from 50 passes a second.
        QList<qint32> counts;  // A after the first four ticks
        qint32 second;         // ... and after twenty
    } cases[] = {
        {"", {1, 2, 3, 4}, 20},
        {"BAS50", {2, 5, 7, 10}, 50},
        {"BAS30", {1, 3, 4, 6}, 30},
        {"BAS1000", {50, 100, 150, 200}, 1000},
    };
    for (const auto& c : cases) {
        // State 000 holds the counting line and no transition, so the task stays there and counts
        // from the very first pass. The task0 helper would lose one pass to leaving the start.
        QStringList lines{"TSK000", "SEC000", "EST000TSK000", "MNB{ACUA += 1}", "BRK000TSK000", "CLS000", "END000"};
        if (*c.base) lines.prepend(QLatin1String(c.base));
        // Clears ACUA and the clocks left by the case before; the counts compared below start from
        // 0.
        sim.Creaentorno(core);
        sim.setProgram(program(lines));
        QList<qint32> counts;
        for (int tick = 1; tick <= 20; ++tick) {
            sim.Ejecutaciclo();
            if (tick <= 4) counts << sim.Leevariable(QStringLiteral("ACUA"));
            // One tick before the second is full the clock must still be off, which catches a
            // clock that counts 20 passes instead of one second when the cycle runs faster.
            if (tick == 19) {
                EXPECT_EQ(sim.Leevariable(QStringLiteral("CK01")), 0) << c.base;
            }
        }
        EXPECT_EQ(counts, c.counts) << c.base;
        EXPECT_EQ(sim.Leevariable(QStringLiteral("ACUA")), c.second) << c.base;
        EXPECT_EQ(sim.Leevariable(QStringLiteral("CK01")), TaskSimulator::kOn) << c.base;
    }
}

TEST_F(Interpreter, StateEntryAndClose) {
    // A transition asked for in a pass takes the task to its target when the pass ends; the status shows the entry
    // flag until the task's next pass starts.
    sim.Cambiaestado(0, 3);
    // The request alone moves nothing: ST00 still shows -1, the start pseudo-state, until
    // Cierraciclo takes the task to program state 3, application state 2.
    EXPECT_EQ(sim.Leevariable(QStringLiteral("ST00")), -1);
    sim.Cierraciclo(0);
    EXPECT_EQ(sim.Leevariable(QStringLiteral("ST00")), 2);
    EXPECT_TRUE(sim.statusText().startsWith(QStringLiteral("802")));
    // Entering has a side effect besides giving the label of the block to run: it takes the entry
    // flag away, so the status goes from 802 to 002.
    EXPECT_EQ(sim.Entraestado(0), QStringLiteral("EST003TSK000"));
    EXPECT_TRUE(sim.statusText().startsWith(QStringLiteral("002")));
    sim.Cierraciclo(0);
    EXPECT_EQ(sim.Leevariable(QStringLiteral("SC00")), 1);
    // A transition from state 2 to state 6 keeps state 2 to return to, and counts the time from 0.
    sim.Entraestado(0);
    sim.Cambiaestado(0, 7);
    sim.Cierraciclo(0);
    // SA00 keeps the program number of the state left, 3, while ST00 counts from 0 and showed the
    // same state as 2.
    EXPECT_EQ(sim.Leevariable(QStringLiteral("SA00")), 3);
    EXPECT_EQ(sim.Entraestado(0), QStringLiteral("EST007TSK000"));
    EXPECT_EQ(sim.Leevariable(QStringLiteral("SC00")), 0);
    // The time in the state is still 0, so a limit of 0 is reached and gives -1, and a limit of 1
    // is not.
    EXPECT_EQ(sim.Tiempoestado(0, 0), -1);
    EXPECT_EQ(sim.Tiempoestado(0, 1), 0);
    // The last transition asked for in a pass holds; program state 0 is the start pseudo-state.
    sim.Cambiaestado(0, 4);
    sim.Cambiaestado(0, 0);
    sim.Cierraciclo(0);
    EXPECT_EQ(sim.Leevariable(QStringLiteral("ST00")), -1);
    // Task 24 was never moved, yet it is sent to program state 001 and not to the start block, as
    // in the table row about tasks numbered 24 or more.
    EXPECT_EQ(sim.Entraestado(24), QStringLiteral("EST001TSK024"));
    // The comparison an tests shared bits: 6 and 4 share bit 4 and give -1, 2 and 4 share none and
    // give 0. An operator that is not known also gives 0, although 2 and 4 differ.
    EXPECT_EQ(TaskSimulator::Evaluacomparacion(6, QStringLiteral("an"), 4), -1);
    EXPECT_EQ(TaskSimulator::Evaluacomparacion(2, QStringLiteral("an"), 4), 0);
    EXPECT_EQ(TaskSimulator::Evaluacomparacion(2, QStringLiteral("<>"), 4), 0);
}

}  // namespace
