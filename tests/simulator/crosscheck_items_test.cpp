// The cross-check of the task simulator with the firmware on small applications, one for each way in which the two
// could part: each is run as task simulation and as firmware built with SDCC, pass by pass with the same inputs,
// and both must show the same states, outputs and variables within the timing tolerance (crosscheckrun.h).
#include <algorithm>
#include <cmath>
#include <iterator>

#include "simulator/crosscheckrun.h"
#include "simulator/tasksimlines.h"

namespace {

using crosscheck::CrossCheckTest;
using tasksimtest::State;
using tasksimtest::taskLines;

// ---- Token lists ------------------------------------------------------------------------------------------------

const QString kAll = QStringLiteral("FLG.BHV000.All");
const QString kEntry = QStringLiteral("FLG.BHV001.Initializing");
const QString kExit = QStringLiteral("FLG.BHV002.Finishing");

// A maneuver: behaviour, target, function, complement and what follows it.
QString maneuver(const QString& behaviour, const QString& target, const QString& function, const QString& complement,
                 const QString& rest = QStringLiteral("XTN.NOV000.No_Var")) {
    return QStringList{behaviour, QStringLiteral("VAR.") + target, QStringLiteral("FNC.") + function,
                       QStringLiteral("CPL.") + complement, rest}
        .join(QLatin1Char(';'));
}
QString assign(const QString& target, const QString& source, const QString& behaviour = kAll) {
    return maneuver(behaviour, target, QStringLiteral("ASG.="), source);
}
// A switch word of the library: ON, SET, RESET, TOGGLE, POSITIVE or NEGATIVE.
QString let(const QString& target, const QString& word, const QString& behaviour = kAll) {
    static const QStringList words{"ON", "SET", "RESET", "TOGGLE", "POSITIVE", "NEGATIVE"};
    return maneuver(behaviour, target, QStringLiteral("LET.="),
                    QStringLiteral("SON00%1.$%2").arg(words.indexOf(word)).arg(word));
}

// One comparison of a condition: operand, operator ("LOG.?" or "CMP." and a comparison) and argument.
QString group(const QString& operand, const QString& op, const QString& argument) {
    return QStringLiteral("(;OPR.%1;CND.%2;ARG.%3;)").arg(operand, op, argument);
}
QString condition(const QStringList& groupsAndLinks) {
    return groupsAndLinks.join(QLatin1Char(';')) + QStringLiteral("; __");
}
QString linkOf(const QString& text) { return QStringLiteral("LNK.LVL000.") + text; }
QString isOn(const QString& operand) { return group(operand, QStringLiteral("LOG.?"), QStringLiteral("ONN000.ON")); }
QString isOff(const QString& operand) { return group(operand, QStringLiteral("LOG.?"), QStringLiteral("OFF001.OFF")); }
QString timeAtLeast(const QString& seconds) {
    return group(QStringLiteral("TST000.Tiempo"), QStringLiteral("CMP.>="), QStringLiteral("CTI001.") + seconds);
}

// A transition of state block lines: ";EST" target "TSK" task "|" condition.
QString to(int state, const QString& cond, int task = 0) {
    return QStringLiteral(";EST%1TSK%2|").arg(state, 3, 10, QLatin1Char('0')).arg(task, 3, 10, QLatin1Char('0')) + cond;
}
QStringList startOrigin(int task = 0) {
    return {QStringLiteral(";EST000TSK%1|6000|1200||").arg(task, 3, 10, QLatin1Char('0')) +
            condition({timeAtLeast(QStringLiteral("0.2"))}) + QStringLiteral("|Inicio|||")};
}

// A task's lines with its frequency in place of the 50 Hz of taskLines.
QStringList atFrequency(QStringList lines, int hertz) {
    lines[0].replace(QStringLiteral("|Secuencial|50|"), QStringLiteral("|Secuencial|%1|").arg(hertz));
    return lines;
}

class Items : public CrossCheckTest {};

// ---- The application's inputs and outputs used directly ---------------------------------------------------------

TEST_F(Items, InputsAndOutputsUsedDirectly) {
    // Marcha (input 0) starts, Paro (input 1) stops; the running state copies input 2's value to an output.
    openTasks(taskLines(0, {}, {}, startOrigin(),
                        {State{0, {assign("OUT000.$Motor", "CTE002.0")}, {to(1, condition({isOn("INP000.Marcha")}))}},
                         State{1,
                               {assign("OUT000.$Motor", "CTE002.1"), assign("OUT001.$Copia", "INP002.Nivel")},
                               {to(0, condition({isOn("INP001.Paro")}))}}}));
    expectAlike(4, {{0.5, 0, true}, {0.8, 0, false}, {1.5, 2, true}, {2.5, 1, true}, {2.8, 1, false}});
}

// ---- Times shorter than a tick ------------------------------------------------------------------------------------

TEST_F(Items, ATimeShorterThanATickWaitsForTheFirstTick) {
    // "Tiempo >= 0" and "Tiempo >= 0.01" hold from the state's second pass, when the firmware's state time reaches
    // its first tick: the maneuver of each state runs twice.
    openTasks(taskLines(
        0, {}, {}, startOrigin(),
        {State{
             0, {maneuver(kAll, "SYS000.$Acumulador_A", "ASG.+=", "CTE002.1")}, {to(1, condition({timeAtLeast("0")}))}},
         State{1,
               {maneuver(kAll, "SYS001.$Acumulador_B", "ASG.+=", "CTE002.1")},
               {to(2, condition({timeAtLeast("0.01")}))}},
         State{2, {}, {}}}));
    expectAlike(1, {}, {"SYS000", "SYS001"});
}

// ---- Entry and exit maneuvers ---------------------------------------------------------------------------------

TEST_F(Items, EntryManeuversRunOnEnteringAndExitManeuversOnLeaving) {
    // Input 0 takes the task from Espera to Marcha and back; Marcha counts its entries in A, its exits in B and
    // lights output 0 in every pass.
    openTasks(
        taskLines(0, {}, {}, startOrigin(),
                  {State{0, {}, {to(1, condition({isOn("INP000.Marcha")}))}},
                   State{1,
                         {maneuver(kEntry, "SYS000.$Acumulador_A", "ASG.+=", "CTE002.1"), let("OUT000.$Luz", "ON"),
                          maneuver(kExit, "SYS001.$Acumulador_B", "ASG.+=", "CTE002.1")},
                         {to(0, condition({isOff("INP000.Marcha")}))}}}));
    expectAlike(3, {{0.5, 0, true}, {1.0, 0, false}, {1.5, 0, true}, {2.0, 0, false}}, {"SYS000", "SYS001"});
}

// ---- Switch words ---------------------------------------------------------------------------------------------------

TEST_F(Items, ToggleAndTheSignOfAnOutput) {
    // Each entry into Marcha toggles output 0; the sign of output 1 changes its terminal's polarity, not its value.
    openTasks(taskLines(0, {}, {}, startOrigin(),
                        {State{0, {let("OUT001.$Senal", "POSITIVE")}, {to(1, condition({isOn("INP000.Marcha")}))}},
                         State{1,
                               {let("OUT000.$Luz", "TOGGLE", kEntry), assign("OUT001.$Senal", "CTE002.7"),
                                let("OUT001.$Senal", "NEGATIVE")},
                               {to(0, condition({isOff("INP000.Marcha")}))}}}));
    expectAlike(3, {{0.5, 0, true}, {1.0, 0, false}, {1.5, 0, true}, {2.0, 0, false}});
}

TEST_F(Items, OnAndSetReadAsNumbersAreOne) {
    // Espera sets A, switches on output 0 and the monitor, and reads them as numbers: B = A + 1, output 1 copies
    // output 0, output 2 the monitor. Input 0 leads to Uno when A == 1 and B == 2, to Otro when A == 65535.
    const QString equal = QStringLiteral("CMP.==");
    openTasks(taskLines(
        0, {}, {}, startOrigin(),
        {State{0,
               {let("SYS000.$Acumulador_A", "SET"), let("OUT000.$Luz", "ON"), let("MON000.$monitor_1", "ON"),
                maneuver(kAll, "SYS001.$Acumulador_B", "ASG.=", "SYS000.$Acumulador_A", "XTN.OPC001.+;XTP.CTE002.1"),
                assign("OUT001.$Copia", "OUT000.$Luz"), assign("OUT002.$Monitor", "MON000.$monitor_1")},
               {to(2, condition({group("SYS000.$Acumulador_A", equal, "CTE002.65535")})),
                to(1, condition({isOn("INP000.Marcha"), linkOf(" an"), group("SYS000.$Acumulador_A", equal, "CTE002.1"),
                                 linkOf(" an"), group("SYS001.$Acumulador_B", equal, "CTE002.2")}))}},
         State{1, {}, {}}, State{2, {}, {}}}));
    const std::vector<crosscheck::Change> run = expectAlike(2, {{1.0, 0, true}}, {"SYS000", "SYS001"});
    ASSERT_FALSE(run.empty());
    // State, outputs 0 to 7, the LED, A and B: while Espera runs, and at the end.
    std::vector<int> running;
    for (const crosscheck::Change& c : run)
        if (c.seconds < 1.0 && c.values.front() == 0) running = c.values;
    EXPECT_EQ(running, (std::vector<int>{0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 2}))
        << crosscheck::describe(run).toStdString();
    EXPECT_EQ(run.back().values.front(), 1) << crosscheck::describe(run).toStdString();
    EXPECT_EQ(run.back().values.at(10), 1);
}

// ---- Links of conditions -----------------------------------------------------------------------------------------

TEST_F(Items, LinksOfConditionsAsTheFirmwareReadsThem) {
    // Task 0: either input 0 or 1 leads to Marcha (the older " !!"), both off lead back (" &&"). Task 1: "input 2
    // or input 3 and input 4" is "input 2 or (input 3 and input 4)", as in C.
    openTasks(
        taskLines(0, {}, {}, startOrigin(),
                  {State{0, {}, {to(1, condition({isOn("INP000.Uno"), linkOf(" !!"), isOn("INP001.Otro")}))}},
                   State{1,
                         {let("OUT000.$Luz", "ON")},
                         {to(0, condition({isOff("INP000.Uno"), linkOf(" &&"), isOff("INP001.Otro")}))}}}) +
        taskLines(
            1, {}, {}, startOrigin(1),
            {State{
                 0,
                 {},
                 {to(1, condition({isOn("INP002.A"), linkOf(" or"), isOn("INP003.B"), linkOf(" an"), isOn("INP004.C")}),
                     1)}},
             State{1,
                   {let("OUT001.$Luz", "ON")},
                   {to(0, condition({isOff("INP002.A"), linkOf(" an"), isOff("INP003.B")}), 1)}}}));
    expectAlike(3, {{0.5, 1, true},
                    {1.0, 0, true},
                    {1.2, 1, false},
                    {1.8, 0, false},
                    {2.0, 2, true},
                    {2.3, 2, false},
                    {2.5, 3, true},
                    {2.8, 3, false}});
}

TEST_F(Items, AGroupWhoseOperandWasNeverChosenAddsNothing) {
    // A condition group added and not yet chosen: "it or Marcha" waits for Marcha, "Marcha off and it" for Marcha off.
    const QString unchosen =
        group(QStringLiteral("NCN001.Condición"), QStringLiteral("LOG.?"), QStringLiteral("ONN000.ON"));
    openTasks(taskLines(
        0, {}, {}, startOrigin(),
        {State{0, {}, {to(1, condition({unchosen, linkOf(" or"), isOn("INP000.Marcha")}))}},
         State{1, {let("OUT000.$Luz", "ON")}, {to(0, condition({isOff("INP000.Marcha"), linkOf(" an"), unchosen}))}}}));
    expectAlike(2, {{0.5, 0, true}, {1.0, 0, false}});
}

// ---- Negative numbers -------------------------------------------------------------------------------------------------

TEST_F(Items, ATypedNegativeNumberIsTheWordTheFirmwareMakesOfIt) {
    // -5 is 65531 in a word of the firmware: greater than 100, and 2 less once 3 is added.
    openTasks(taskLines(
        0, {}, {}, startOrigin(),
        {State{0,
               {assign("SYS000.$Acumulador_A", "CTE002.-5"),
                maneuver(kAll, "SYS001.$Acumulador_B", "ASG.=", "SYS000.$Acumulador_A", "XTN.OPC001.+;XTP.CTE002.3")},
               {to(1, condition({group("SYS000.$Acumulador_A", "CMP.>", "CTE002.100")}))}},
         State{1, {assign("OUT000.$Luz", "CTE002.-1")}, {}}}));
    expectAlike(1, {}, {"SYS000", "SYS001"});
}

// ---- States numbered from 128 on -------------------------------------------------------------------------------

TEST_F(Items, AStateNumberedFrom128OnRunsItsOwnBlock) {
    // State 130 lights output 0; state 2, whose number 130 would wrap to, lights output 1.
    openTasks(taskLines(0, {}, {}, startOrigin(),
                        {State{0, {}, {to(130, condition({isOn("INP000.Marcha")}))}},
                         State{2, {assign("OUT001.$Otra", "CTE002.1")}, {}},
                         State{130, {let("OUT000.$Luz", "ON")}, {to(0, condition({isOff("INP000.Marcha")}))}}}));
    expectAlike(2, {{0.5, 0, true}, {1.0, 0, false}});
}

// ---- Clocks --------------------------------------------------------------------------------------------------------

TEST_F(Items, TheClocksOfACycleFasterThan255Hz) {
    // At 300 passes to the second the one-second clock still comes once a second, and the ten-second clock with it.
    openTasks(taskLines(0, {}, {}, startOrigin(),
                        {State{0,
                               {maneuver(kAll, "OUT000.$Segundos", "ASG.+=", "CLK001.$Reloj_1s"),
                                maneuver(kAll, "OUT001.$Decimas", "ASG.+=", "CLK000.$Reloj_100ms")},
                               {}}}));
    replaceText(QStringLiteral("<:SHD000>Contexto_Normal|50|"), QStringLiteral("<:SHD000>Contexto_Normal|300|"));
    expectAlike(2.5, {});
}

TEST_F(Items, ASecondSimulationStartsItsClocksAfresh) {
    // Output 0 follows the flasher of 0.4 s; output 1 counts the seconds' pulses. An earlier simulation of 1.3 s
    // on the same simulator must not shift them.
    openTasks(taskLines(0, {}, {}, startOrigin(),
                        {State{0,
                               {maneuver(kAll, "OUT000.$Luz", "LET.=", "PLS002.$Destello_2"),
                                maneuver(kAll, "OUT001.$Cuenta", "ASG.+=", "CLK001.$Reloj_1s")},
                               {}}}));
    earlierSimulation = 1.3;
    expectAlike(3, {});
}

// ---- Conditional blocks, loops and the special blocks -------------------------------------------------------------

// The lines of a conditional block or loop: opening, body, optional else and closing, sharing the link token.
QStringList ifBlock(const QString& behaviour, const QString& operand, const QString& cmp, const QString& value,
                    const QStringList& body, const QStringList& otherwise, int link) {
    const QString l = QStringLiteral("XTN.EVL007.%1").arg(link);
    const QString end = QStringLiteral("VAR.NOQ002.No_Sale;FNC.EVL.%1;CPL.NAC003.No_Acción;") + l;
    QStringList lines{maneuver(behaviour, operand, QStringLiteral("EVL.") + cmp, value, l)};
    lines << body;
    if (!otherwise.isEmpty()) lines << behaviour + QLatin1Char(';') + end.arg(QStringLiteral("}else{")) << otherwise;
    return lines << behaviour + QLatin1Char(';') + end.arg(QStringLiteral("}"));
}
QStringList loop(const QString& behaviour, const QString& variable, const QString& from, const QString& limit,
                 const QString& step, const QStringList& body, int link) {
    const QString l = QStringLiteral("XTN.EVL007.%1").arg(link);
    return QStringList{maneuver(behaviour, variable, QStringLiteral("EVL.++"), from,
                                l + QStringLiteral(";XTP.") + limit + QStringLiteral(";XTQ.") + step)}
           << body << behaviour + QStringLiteral(";VAR.NOQ002.No_Sale;FNC.EVL.};CPL.NAC003.No_Acción;") + l;
}

TEST_F(Items, ConditionalBlocksLoopsAndTheSpecialBlocks) {
    // Power-up: A = 10; restart: B = 3. Before every pass output 3 copies input 3; after every pass output 4 copies
    // output 0. In Marcha: on entering, a loop adds 2 to A four times; in every pass output 0 is 1 while input 1
    // is on, else 2; the display's LED item shows 5.
    QList<State> states{State{0, {}, {to(1, condition({isOn("INP000.Marcha")}))}},
                        State{1,
                              loop(kEntry, "SYS003.$Local_A", "CTE002.0", "CTE002.4", "CTE002.1",
                                   {maneuver(kEntry, "SYS000.$Acumulador_A", "ASG.+=", "CTE002.2")}, 1) +
                                  ifBlock(kAll, "INP001.Sensor", ">=", "CTE002.1023",
                                          {assign("OUT000.$Luz", "CTE002.1")}, {assign("OUT000.$Luz", "CTE002.2")}, 2) +
                                  QStringList{maneuver(kAll, "SYS018.$Led_Estado", "VIS.=", "CTE002.5")},
                              {to(0, condition({isOff("INP000.Marcha")}))}},
                        State{700, {assign("SYS000.$Acumulador_A", "CTE002.10")}, {}},
                        State{750, {assign("SYS001.$Acumulador_B", "CTE002.3")}, {}},
                        State{800, {assign("OUT003.$Eco", "INP003.Entrada")}, {}},
                        State{900, {assign("OUT004.$Copia", "OUT000.$Luz")}, {}}};
    openTasks(taskLines(0, {}, {}, startOrigin(), states));
    expectAlike(3,
                {{0.5, 0, true},
                 {0.8, 3, true},
                 {1.0, 1, true},
                 {1.5, 1, false},
                 {1.7, 3, false},
                 {2.0, 0, false},
                 {2.5, 0, true}},
                {"SYS000", "SYS001", "SYS003"});
    EXPECT_EQ(simulatorLeftOut, QStringList());
}

// ---- Assignments as the firmware makes them ------------------------------------------------------------------------

TEST_F(Items, AssignmentsOperationsAndSwitchesFromAVariable) {
    // A switch from a variable is on while the variable is not 0 (and off again at the next pass); an operation
    // of two operands; products stop at 65535, a division by zero gives 0.
    openTasks(taskLines(
        0, {}, {}, startOrigin(),
        {State{0,
               {maneuver(kAll, "OUT000.$Luz", "LET.=", "INP000.Marcha"),
                maneuver(kAll, "OUT001.$Suma", "ASG.=", "INP001.Nivel", "XTN.OPC001.+;XTP.CTE002.5"),
                maneuver(kAll, "OUT002.$Producto", "ASG.=", "CTE002.300", "XTN.OPC003.*;XTP.CTE002.300"),
                assign("SYS000.$Acumulador_A", "CTE002.9"),
                maneuver(kAll, "SYS000.$Acumulador_A", "ASG./=", "SYS001.$Acumulador_B"),
                assign("OUT003.$Doble", "INP001.Nivel"), maneuver(kAll, "OUT003.$Doble", "ASG.*=", "CTE002.100")},
               {}}}));
    expectAlike(2, {{0.5, 0, true}, {1.0, 0, false}, {1.2, 1, true}}, {"SYS000"});
}

// ---- Edges ----------------------------------------------------------------------------------------------------------

TEST_F(Items, AnEdgeIsAChangeSinceTheConditionWasLastEvaluated) {
    // The firmware's edge detector compares a value with the one it saw when its condition was last evaluated: the
    // first state waits for input 1 while input 0 is already on; the second state sees input 0's rise then, once.
    // Task 1 sees in the same pass the rise of what task 0 writes.
    openTasks(taskLines(0, {}, {}, startOrigin(),
                        {State{0, {}, {to(1, condition({isOn("INP001.Listo")}))}},
                         State{1, {}, {to(2, condition({group("INP000.Pulso", "LOG.?", "ASC002.Flanco")}))}},
                         State{2,
                               {maneuver(kEntry, "SYS000.$Acumulador_A", "ASG.+=", "CTE002.1")},
                               {to(1, condition({isOff("INP000.Pulso")}))}}}) +
              taskLines(1, {}, {}, startOrigin(1),
                        {State{0,
                               {maneuver(kAll, "SYS001.$Acumulador_B", "ASG.+=", "CTE002.1")},
                               {to(1, condition({group("SYS000.$Acumulador_A", "LOG.?", "ASC002.Flanco")}), 1)}},
                         State{1, {assign("OUT000.$Luz", "CTE002.1")}, {to(0, condition({timeAtLeast("0.5")}), 1)}}}));
    expectAlike(4, {{0.5, 0, true}, {1.0, 1, true}, {2.0, 0, false}, {2.5, 0, true}}, {"SYS000"});
}

// ---- Passes and the time in a state -----------------------------------------------------------------------------

TEST_F(Items, PassesAndTimesOfATaskAtItsOwnFrequency) {
    // A task at 30 Hz in a cycle of 50: its time counts 30 ticks to the second, its passes 50. Leaving Uno, A takes
    // the passes spent there; every entry into Dos counts in B.
    openTasks(atFrequency(taskLines(0, {}, {}, startOrigin(),
                                    {State{0,
                                           {maneuver(kExit, "SYS000.$Acumulador_A", "ASG.=", "SYS002.$Pasadas_Estado")},
                                           {to(1, condition({timeAtLeast("0.1")}))}},
                                     State{1,
                                           {maneuver(kEntry, "SYS001.$Acumulador_B", "ASG.+=", "CTE002.1")},
                                           {to(0, condition({timeAtLeast("0.1")}))}}}),
                          30));
    expectAlike(1, {}, {"SYS000", "SYS001"});
}

TEST_F(Items, AStateWhoseTimesDoNotFitCountsTheSecondsOfTheControllersClock) {
    // At 25000 Hz three seconds are 75000 ticks, more than the state's time holds: Espera counts seconds, the
    // pulses of the controller's one-second clock, so it ends at the third pulse after input 0 came on at 0.5 s.
    openTasks(atFrequency(
        taskLines(0, {}, {}, startOrigin(),
                  {State{0, {}, {to(1, condition({isOn("INP000.Marcha")}))}},
                   State{1, {}, {to(2, condition({timeAtLeast("3")}))}}, State{2, {let("OUT000.$Luz", "ON")}, {}}}),
        25000));
    expectAlike(4, {{0.5, 0, true}});
}

// ---- The time and the passes in a state compared with a variable ------------------------------------------------

// The entries of a task into a state during a run, and the most passes it stayed there at once.
struct Stays {
    int entries = 0;
    int longest = 0;
};
Stays staysIn(const std::vector<crosscheck::Change>& run, size_t task, int state, double pass) {
    Stays s;
    int current = -2;
    double since = 0;
    for (const crosscheck::Change& c : run) {
        const int now = c.values.at(task);
        if (now == current) continue;
        if (current == state)
            s.longest = std::max(s.longest, static_cast<int>(std::lround((c.seconds - since) / pass)));
        if (now == state) {
            ++s.entries;
            since = c.seconds;
        }
        current = now;
    }
    return s;
}

// What the state's time or passes are compared with, one task each: the special variables that a condition's
// argument offers and a task input pin connected to a monitor. The passes in the state count themselves; every
// other value gains a step at each entry into the state before the compared one.
struct Compared {
    const char* argument;
    const char* target;  // what the step is added to; nullptr for the passes
    const char* pin;     // the task's input pin, nullptr for none
};
const Compared kCompared[] = {
    {"SYS000.Acumulador_A", "SYS000.$Acumulador_A", nullptr},
    {"SYS001.Acumulador_B", "SYS001.$Acumulador_B", nullptr},
    {"SYS002.Pasadas_Estado", nullptr, nullptr},
    {"SYS003.Local_A", "SYS003.$Local_A", nullptr},
    {"SYS004.Local_B", "SYS004.$Local_B", nullptr},
    {"SYS005.Local_C", "SYS005.$Local_C", nullptr},
    {"SYS018.Led_Estado", "SYS018.$Led_Estado", nullptr},
    {"TIN000.Valor", "MON000.$monitor_1", "Valor=:MON000"},
};

// One comparison of the state's time or passes with every variable of kCompared.
struct ComparedState {
    const char* name;
    const char* operand;
    const char* op;
    // Compared from the state's fifth pass on: "<=" holds in a state's first pass whatever the value, and so do "<"
    // and "!=" whatever value but 0.
    bool gated;
    int step;
};
const ComparedState kComparedStates[] = {
    {"TimeAtLeast", "TST000.Tiempo", "CMP.>=", false, 3},
    {"TimeAbove", "TST000.Tiempo", "CMP.>", false, 3},
    {"TimeEqual", "TST000.Tiempo", "CMP.==", false, 3},
    {"TimeAtMost", "TST000.Tiempo", "CMP.<=", true, 3},
    {"TimeBelow", "TST000.Tiempo", "CMP.<", true, 3},
    {"TimeDiffers", "TST000.Tiempo", "CMP.!=", true, 2},
    {"PassesAtLeast", "SYS002.Pasadas_Estado", "CMP.>=", false, 3},
    {"PassesAbove", "SYS002.Pasadas_Estado", "CMP.>", false, 3},
    {"PassesEqual", "SYS002.Pasadas_Estado", "CMP.==", false, 3},
    {"PassesAtMost", "SYS002.Pasadas_Estado", "CMP.<=", true, 4},
    {"PassesBelow", "SYS002.Pasadas_Estado", "CMP.<", true, 5},
    {"PassesDiffers", "SYS002.Pasadas_Estado", "CMP.!=", true, 4},
    {"PassesMask", "SYS002.Pasadas_Estado", "CMP.an", false, 4},
};

void PrintTo(const ComparedState& c, std::ostream* os) { *os << c.name; }

class StateComparedWithAVariable : public CrossCheckTest, public ::testing::WithParamInterface<ComparedState> {};

TEST_P(StateComparedWithAVariable, LastsAsLongInTheSimulatorAsInTheController) {
    // Every task, at 30 Hz in the cycle of 50, goes from Carga (0.1 s, where its variable gains the step) to Prueba
    // and back when Prueba's time or passes compare with the variable: the firmware compares the ticks of the
    // task's frequency, or the passes, with the variable's value as it stands.
    const ComparedState& c = GetParam();
    QStringList lines;
    for (size_t i = 0; i < std::size(kCompared); ++i) {
        const Compared& v = kCompared[i];
        const int task = static_cast<int>(i);
        const QString compared = group(QLatin1String(c.operand), QLatin1String(c.op), QLatin1String(v.argument));
        const QString leave = c.gated ? condition({group(QStringLiteral("SYS002.Pasadas_Estado"), "CMP.>=", "CTE002.4"),
                                                   linkOf(QStringLiteral(" an")), compared})
                                      : condition({compared});
        QStringList entry;
        if (v.target)
            entry << maneuver(kEntry, QLatin1String(v.target), QStringLiteral("ASG.+="),
                              QStringLiteral("CTE002.%1").arg(c.step));
        lines << atFrequency(
            taskLines(
                task, v.pin ? QStringList{QLatin1String(v.pin)} : QStringList(), {}, startOrigin(task),
                {State{0, entry, {to(1, condition({timeAtLeast("0.1")}), task)}}, State{1, {}, {to(0, leave, task)}}}),
            30);
    }
    openTasks(lines);
    const std::vector<crosscheck::Change> run = expectAlike(2.5, {}, {"SYS000", "SYS001", "MON000"});
    // Each variable set by the test lets Prueba last some passes, at more than one visit.
    for (size_t i = 0; i < std::size(kCompared); ++i) {
        if (!kCompared[i].target) continue;
        const Stays s = staysIn(run, i, 1, pass());
        EXPECT_GE(s.entries, 2) << kCompared[i].argument << "\n" << crosscheck::describe(run).toStdString();
        EXPECT_GE(s.longest, 3) << kCompared[i].argument << "\n" << crosscheck::describe(run).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Comparisons, StateComparedWithAVariable, ::testing::ValuesIn(kComparedStates),
                         [](const ::testing::TestParamInfo<ComparedState>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Items, AVariableThatChangesWhileInTheStateIsReadPassByPass) {
    // Task 0 (30 Hz): Local_A falls by 1 in every pass of Prueba, which lasts until its time reaches Local_A.
    // Task 1: Prueba lasts until its time is above Acumulador_A, which task 2 copies from input 2's level in every
    // pass, while the level changes. Task 3: Prueba counts seconds (its other time does not fit the ticks) until
    // they reach Local_A, one more at every visit. Task 4 (30 Hz): Prueba lasts until its passes reach its time
    // and 5, kept in Local_B.
    const QString compare = QStringLiteral("CMP.>=");
    const auto visits = [](int task, const QStringList& entry, const QStringList& testing, const QStringList& leave,
                           const QList<State>& others = {}) {
        QStringList trn{to(0, leave.first(), task)};
        for (qsizetype i = 1; i < leave.size(); ++i) trn << to(2, leave.at(i), task);
        return taskLines(
            task, {}, {}, startOrigin(task),
            QList<State>{State{0, entry, {to(1, condition({timeAtLeast("0.1")}), task)}}, State{1, testing, trn}} +
                others);
    };
    openTasks(
        atFrequency(visits(0, {assign("SYS003.$Local_A", "CTE002.12", kEntry)},
                           {maneuver(kAll, "SYS003.$Local_A", "ASG.-=", "CTE002.1")},
                           {condition({group("TST000.Tiempo", compare, "SYS003.Local_A")})}),
                    30) +
        visits(1, {}, {}, {condition({group("TST000.Tiempo", "CMP.>", "SYS000.Acumulador_A")})}) +
        taskLines(2, {}, {}, startOrigin(2), {State{0, {assign("SYS000.$Acumulador_A", "INP002.Nivel")}, {}}}) +
        visits(3, {maneuver(kEntry, "SYS003.$Local_A", "ASG.+=", "CTE002.1")}, {},
               {condition({group("TST000.Tiempo", compare, "SYS003.Local_A")}), condition({timeAtLeast("30:00")})},
               {State{2, {}, {}}}) +
        atFrequency(
            visits(4, {}, {maneuver(kAll, "SYS004.$Local_B", "ASG.=", "TST000.Tiempo", "XTN.OPC001.+;XTP.CTE002.5")},
                   {condition({group("SYS002.Pasadas_Estado", compare, "SYS004.Local_B")})}),
            30));
    expectAlike(4, {{0, 2, true, 40}, {0.6, 2, true, 20}, {1.0, 2, true, 60}, {1.5, 2, true, 10}},
                {"SYS000", "SYS003", "SYS003TSK003", "SYS004TSK004"});
}

TEST_F(Items, TheTimeInAStateTestedAsALogicState) {
    // The argument of the time offers the logic states too: the firmware tests the ticks themselves. Task 0 (10 Hz)
    // leaves Prueba from its fourth pass while no tick has passed; tasks 1 (30 Hz) and 2 leave it at a rise of their
    // own times, each as its own edge detector sees it; task 3 (30 Hz) once a tick has passed.
    const auto visits = [](int task, const QStringList& leave, int hertz) {
        return atFrequency(taskLines(task, {}, {}, startOrigin(task),
                                     {State{0, {}, {to(1, condition({timeAtLeast("0.1")}), task)}},
                                      State{1, {}, {to(0, condition(leave), task)}}}),
                           hertz);
    };
    const QString time = QStringLiteral("TST000.Tiempo");
    openTasks(visits(0,
                     {group(QStringLiteral("SYS002.Pasadas_Estado"), "CMP.>=", "CTE002.3"),
                      linkOf(QStringLiteral(" an")), isOff(time)},
                     10) +
              visits(1, {group(time, QStringLiteral("LOG.?"), QStringLiteral("ASC002.Flanco"))}, 30) +
              visits(2, {group(time, QStringLiteral("LOG.?"), QStringLiteral("ASC002.Flanco"))}, 50) +
              visits(3, {isOn(time)}, 30));
    expectAlike(3, {});
}

// ---- Origins ---------------------------------------------------------------------------------------------------------

// An origin record to a state with a condition and a label.
QString origin(int state, const QString& cond, const QString& label, int task = 0) {
    return QStringLiteral(";EST%1TSK%2|6000|1200||")
               .arg(state, 3, 10, QLatin1Char('0'))
               .arg(task, 3, 10, QLatin1Char('0')) +
           cond + QLatin1Char('|') + label + QStringLiteral("|||");
}

TEST_F(Items, OriginsGoByTheirNumberNotTheirLabel) {
    // Task 0: origin 000, labelled "Todos" as an origin added after the start origin was removed, is the start: only
    // its time counts. Origins 001 ("Inicio") and 002 (another label) lead to their states from any state. Task 1 has
    // no origin and starts all the same, in the first state of its block.
    openTasks(taskLines(0, {}, {},
                        {origin(0, condition({timeAtLeast("0.3")}), "Todos"),
                         origin(1, condition({isOn("INP000.Marcha")}), "Inicio"),
                         origin(0, condition({isOn("INP001.Paro")}), "Otro")},
                        {State{0, {let("OUT000.$Uno", "ON")}, {}}, State{1, {let("OUT001.$Dos", "ON")}, {}}}) +
              taskLines(1, {}, {}, {},
                        {State{2, {let("OUT002.$Tres", "ON")}, {}}, State{0, {let("OUT003.$Cero", "ON")}, {}}}));
    expectAlike(2, {{0.5, 0, true}, {0.7, 0, false}, {1.0, 1, true}, {1.2, 1, false}});
}

// ---- Inputs as logic ------------------------------------------------------------------------------------------------

TEST_F(Items, AnInputIsOnWhileItsLevelIsAboveItsThreshold) {
    // The firmware tests an input's flag, which is on above the simulated input's threshold (400), in conditions,
    // edges and switches. Task 0 follows input 0 and copies input 2 as a switch; task 1 counts the edges of input 1.
    openTasks(taskLines(0, {}, {}, startOrigin(),
                        {State{0,
                               {maneuver(kAll, "OUT001.$Copia", "LET.=", "INP002.Nivel")},
                               {to(1, condition({isOn("INP000.Marcha")}))}},
                         State{1, {let("OUT000.$Luz", "ON")}, {to(0, condition({isOff("INP000.Marcha")}))}}}) +
              taskLines(1, {}, {}, startOrigin(1),
                        {State{0, {}, {to(1, condition({group("INP001.Pulso", "LOG.?", "ASC002.Flanco")}), 1)}},
                         State{1,
                               {maneuver(kEntry, "SYS000.$Acumulador_A", "ASG.+=", "CTE002.1")},
                               {to(0, condition({timeAtLeast("0.1")}), 1)}}}));
    expectAlike(2,
                {{0.3, 0, true, 200},
                 {0.6, 0, true, 600},
                 {0.9, 0, false},
                 {0.3, 1, true, 600},
                 {0.6, 1, true, 1000},
                 {0.9, 1, false},
                 {1.2, 1, true, 300},
                 {1.5, 1, true, 900},
                 {0.3, 2, true, 100},
                 {0.6, 2, true, 500}},
                {"SYS000"});
}

// ---- Compare and clear -------------------------------------------------------------------------------------------

// Task 0 writes its values on entering Uno (input 0) and Dos (input 1); task 1 goes to Visto while the first
// condition holds and to Otro while the second does, each counted, and back after 0.1 s.
QStringList writerAndReader(const QStringList& uno, const QStringList& dos, const QString& first,
                            const QString& second) {
    const auto tick = [](const char* variable) {
        return maneuver(kEntry, QLatin1String(variable), QStringLiteral("ASG.+="), QStringLiteral("CTE002.1"));
    };
    return taskLines(0, {}, {}, startOrigin(),
                     {State{0, {}, {to(1, condition({isOn("INP000.Uno")})), to(2, condition({isOn("INP001.Dos")}))}},
                      State{1, uno, {to(0, condition({isOff("INP000.Uno")}))}},
                      State{2, dos, {to(0, condition({isOff("INP001.Dos")}))}}}) +
           taskLines(1, {}, {}, startOrigin(1),
                     {State{0, {}, {to(1, condition({first}), 1), to(2, condition({second}), 1)}},
                      State{1, {tick("SYS000.$Acumulador_A")}, {to(0, condition({timeAtLeast("0.1")}), 1)}},
                      State{2, {tick("SYS001.$Acumulador_B")}, {to(0, condition({timeAtLeast("0.1")}), 1)}}});
}

TEST_F(Items, ACommandComparedAndClearedIsClearedAtTheEndOfEveryCycle) {
    // The command is seen for one cycle whatever its value, then cleared; a monitor compared alike is not.
    openTasks(writerAndReader(
        {assign("CMD000.$comando_1", "CTE002.5", kEntry), assign("MON000.$monitor_1", "CTE002.7", kEntry)},
        {assign("CMD000.$comando_1", "CTE002.3", kEntry)}, group("CMD000.comando_1", "CMP.=x", "CTE002.5"),
        group("MON000.monitor_1", "CMP.>x", "CTE002.6")));
    expectAlike(2, {{0.5, 0, true}, {0.7, 0, false}, {1.0, 1, true}, {1.2, 1, false}},
                {"SYS000", "SYS001", "CMD000", "MON000"});
}

TEST_F(Items, OnlyACommandIsClearedAndAtItsOwnPlace) {
    // A monitor compared and cleared keeps its value and clears no command: the command written beside it stays.
    openTasks(writerAndReader(
        {assign("CMD000.$comando_1", "CTE002.4", kEntry), assign("MON000.$monitor_1", "CTE002.7", kEntry)}, {},
        group("MON000.monitor_1", "CMP.>x", "CTE002.6"), group("CMD000.comando_1", "CMP.==", "CTE002.4")));
    expectAlike(1.5, {{0.5, 0, true}, {0.7, 0, false}}, {"SYS000", "SYS001", "CMD000", "MON000"});

    // With the cleared commands beginning at command 1, the second command compared and cleared is the one cleared.
    openTasks(writerAndReader(
        {assign("CMD000.$comando_1", "CTE002.4", kEntry), assign("CMD001.$comando_2", "CTE002.5", kEntry)}, {},
        group("CMD001.comando_2", "CMP.=x", "CTE002.5"), group("CMD000.comando_1", "CMP.==", "CTE002.4")));
    replaceText(QStringLiteral("<CMD>Comandos|1||1|\r\n<:CMD000>comando_1|1|p=0|||comando_1||||||"),
                QStringLiteral("<CMD>Comandos|2||2|\r\n<:CMD000>comando_1|1|p=0|||comando_1||||||\r\n"
                               "<:CMD001>comando_2|1|p=1|||comando_2||||||"));
    replaceText(QStringLiteral("<:DVC003>Mod_Bus|1|9600|0|"), QStringLiteral("<:DVC003>Mod_Bus|1|9600|1|"));
    expectAlike(1.5, {{0.5, 0, true}, {0.7, 0, false}}, {"SYS000", "SYS001", "CMD000", "CMD001"});
}

}  // namespace
