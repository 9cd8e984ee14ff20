// The simulator's command words: the item lists, what they paint into the editor, the simulated inputs the
// editor changes, and the task simulation started, stepped and stopped through the tool controller.
#include "common/virtualrunclock.h"
#include "ports/simulatorport.h"
#include "ports/toolport.h"
#include "shell/indicators.h"
#include "simulator/modulesimula_debug.h"
#include "simulator/tasksimtest.h"

using namespace tasksimtest;

namespace {

QString run(const char* word, const QString& argument = QString(), const QString& argument2 = QString()) {
    return Modulesimula::Controlsimula(QString::fromUtf8(word), argument, argument2);
}

// A small controller description: three simulated inputs and outputs, traced items of every kind.
QString description() {
    return testenv::lines({"<PRG>P",
                           "<IFZ>I",
                           "<SIP>Entradas Simuladas",
                           "<:SIP000>:INP000|500|400||0|1023||IN00",
                           "<:SIP001>:INP001|0|0||0|65535||IN01",
                           "<:SIP002>:INP002|-1|400||0|1023||IN02",
                           "</SIP>",
                           "<SOT>Salidas Simuladas",
                           "<:SOT000>:OUT000|0|0|||||QT00",
                           "<:SOT001>:OUT001|0|0|||||QT01",
                           "<:SOT002>:OUT002|0|400|||||QT02",
                           "</SOT>",
                           "<EIP>Trazado de Entradas",
                           "<:EIP000>:INP008|0|400|p=0|0|65535|1|IP00|||",
                           "<:EIP001>:CMD000|0|1|p=1|0|65535|1|IP01|||",
                           "<:EIP002>:AJS000|0|1|p=3|0|65535|1|IP02|||",
                           "</EIP>",
                           "<EOT>Trazado de Salidas",
                           "<:EOT000>:OUT000|0|1|p=0|0|65535|1|OT00|||",
                           "<:EOT001>:MON000|0|1|p=1|0|65535|2|OT01|||",
                           "<:EOT002>:ATR000|0|1|p=3|0|65535|1|OT02|||",
                           "</EOT>",
                           "</IFZ>",
                           "</PRG>"});
}

class Commands : public TaskSimTest {
protected:
    Commands() { setText(description()); }
    // The editor calls since the last look.
    QStringList painted() { return std::exchange(editorFake.calls, {}); }
};

TEST_F(Commands, LoadingTheSimulatedInputsPaintsThemAndHandsTheImageOver) {
    EXPECT_EQ(run("LOAD_SIP"), QString());
    EXPECT_EQ(painted(),
              (QStringList{"SIMVAL|:INP000=  500", "SIMLED|:INP000=00500>00400", "SIMVAL|:INP001=  0",
                           "SIMLED|:INP001=00000>00000", "SIMVAL|:INP002=  -1", "SIMLED|:INP002=000-1>00400"}));
    EXPECT_EQ(Modulesimula::inputImage(), QStringLiteral("01F40000FFFF|FF0000"));
    EXPECT_EQ(run("READ_SIP"), QStringLiteral("IN00=:INP000=500|IN01=:INP001=0|IN02=:INP002=-1"));

    // Without simulated inputs nothing is painted and nothing handed over.
    Modulesimula::Cargaentradas(QString());
    setText(testenv::lines({"<PRG>P", "</PRG>"}));
    run("LOAD_SIP");
    EXPECT_TRUE(painted().isEmpty());
    EXPECT_EQ(Modulesimula::inputImage(), QString());
}

TEST_F(Commands, TheEditorReadsAndChangesSimulatedInputs) {
    run("LOAD_SIP");
    painted();
    EXPECT_EQ(run("GET_SIP", QStringLiteral("INP000")), QStringLiteral("500"));
    EXPECT_EQ(run("GET_SIP", QString()), QString());
    EXPECT_EQ(run("GET_SIP", QStringLiteral("INP007")), QString());

    // A toggle writes field 4 or field 5 by the threshold; a value is written as it is.
    run("CHG_SIP", QStringLiteral("INP001"));
    EXPECT_EQ(core.Regpropval(QStringLiteral(":SIP001"), QStringLiteral("ALL")),
              QStringLiteral(":INP001|65535|0||0|65535||IN01"));
    EXPECT_EQ(painted().mid(2, 2), (QStringList{"SIMVAL|:INP001=  65535", "SIMLED|:INP001=65535>00000"}));
    EXPECT_EQ(Modulesimula::inputImage(), QStringLiteral("01F4FFFFFFFF|FFFF00"));
    run("CHG_SIP", QStringLiteral("INP001"));
    EXPECT_EQ(run("GET_SIP", QStringLiteral("INP001")), QStringLiteral("0"));
    run("CHG_SIP", QStringLiteral("INP000"), QStringLiteral("12"));
    EXPECT_EQ(run("GET_SIP", QStringLiteral("INP000")), QStringLiteral("12"));
    painted();
    run("CHG_SIP", QStringLiteral("INP009"), QStringLiteral("12"));
    EXPECT_TRUE(painted().isEmpty());
}

// A simulated input is no edit of the application: neither a toggle (task simulation) nor a typed value (CPU
// simulation) marks it modified or in need of a build.
TEST_F(Commands, ChangingASimulatedInputMarksNothing) {
    run("LOAD_SIP");
    run("CHG_SIP", QStringLiteral("INP001"));
    run("CHG_SIP", QStringLiteral("INP000"), QStringLiteral("12"));
    EXPECT_EQ(run("GET_SIP", QStringLiteral("INP001")), QStringLiteral("65535"));
    EXPECT_EQ(run("GET_SIP", QStringLiteral("INP000")), QStringLiteral("12"));
    EXPECT_FALSE(indicatorFake.modified);
    EXPECT_FALSE(indicatorFake.needsCompile);
}

TEST_F(Commands, SimulatedOutputsAndTheLed) {
    run("LOAD_SIP");
    run("LOAD_SOT");
    painted();
    run("SET_SOT", QStringLiteral("FFFF") + QStringLiteral("0001") + QStringLiteral("0000") + QStringLiteral("0190") +
                       QString(20, QLatin1Char('0')));
    EXPECT_EQ(painted(), (QStringList{"SIMLED|:LED000=65535>00000", "SIMVAL|:OUT000=1", "SIMLED|:OUT000=00001>00000",
                                      "SIMVAL|:OUT001=0", "SIMLED|:OUT001=00000>00000", "SIMVAL|:OUT002=400",
                                      "SIMLED|:OUT002=00400>00400", "SIMVAL|:INP000=500", "SIMLED|:INP000=00500>00400",
                                      "SIMVAL|:INP001=0", "SIMLED|:INP001=00000>00000", "SIMVAL|:INP002=-1",
                                      "SIMLED|:INP002=000-1>00400"}));
    // Outputs whose word the text does not hold are left as they are.
    run("SET_SOT", QStringLiteral("00000002"));
    EXPECT_EQ(painted().mid(0, 3),
              (QStringList{"SIMLED|:LED000=00000>00000", "SIMVAL|:OUT000=2", "SIMLED|:OUT000=00002>00000"}));
}

TEST_F(Commands, TracedItemsArePaintedFromTheirRegisterPositions) {
    run("LOAD_EIP");
    EXPECT_EQ(painted(),
              (QStringList{"SIMVAL|:INP008=  0", "SIMLED|:INP008=00000>00400", "SIMVAL|:CMD000=  0",
                           "SIMLED|:CMD000=00000>00001", "SIMVAL|:AJS000=  0", "SIMLED|:AJS000=00000>00001"}));
    run("LOAD_EOT");
    EXPECT_TRUE(painted().isEmpty());
    run("SET_TIP", QStringLiteral("0191000200030004"));
    EXPECT_EQ(painted(), (QStringList{"SIMVAL|:INP008=401", "SIMLED|:INP008=00401>00400", "SIMVAL|:CMD000=2",
                                      "SIMVAL|:AJS000=4"}));
    run("SET_TOT", QStringLiteral("0001000A000B000C000D"));
    EXPECT_EQ(painted(), (QStringList{"SIMLED|:LED000=00001>00000", "SIMVAL|:OUT000=10", "SIMLED|:OUT000=00010>00001",
                                      "SIMVAL|:MON000=11", "SIMVAL|:ATR000=13"}));
    EXPECT_EQ(run("SET_TRAZA", QStringLiteral("0001")), QString());
    EXPECT_TRUE(painted().isEmpty());
    // No image: no value is known, every traced item is shown blank.
    run("SET_TIP");
    EXPECT_EQ(painted(), (QStringList{"SIMVAL|:INP008=", "SIMVAL|:CMD000=", "SIMVAL|:AJS000="}));
    run("SET_TOT");
    EXPECT_EQ(painted(), (QStringList{"SIMVAL|:OUT000=", "SIMVAL|:MON000=", "SIMVAL|:ATR000="}));
}

TEST_F(Commands, TheModeWord) {
    EXPECT_EQ(Modulesimula::Leemodosimula(), QString());
    SimulatorPort& port = Modulesimula::port();
    port.Fijamodosimula(QStringLiteral("RUNNING"));
    EXPECT_EQ(port.Leemodosimula(), QStringLiteral("RUNNING"));
    EXPECT_EQ(port.Controlsimula(QStringLiteral("GET_SIP"), QStringLiteral("INP000"), QString()), QString());
}

// The task simulation as the tool controller runs it: a task that switches output QT01 on in its first state and
// moves on to its second state when input IN00 is on.
class Simulation : public TaskSimTest {
protected:
    Simulation() {
        setText(application(taskLines(
            0, {QStringLiteral("Marcha=:INP000")}, {QStringLiteral("Motor=:OUT001")},
            {QStringLiteral(";EST000TSK000|6000|1200||") + timeCondition(QStringLiteral(">="), QStringLiteral("0.1")) +
             QStringLiteral("|Inicio|||")},
            {{0,
              {letOn(QStringLiteral("TOT000.$Motor"))},
              {QStringLiteral(";EST001TSK000|") + onCondition(QStringLiteral("TIN000"), QStringLiteral("Marcha"))}},
             {1, {}, {}}})));
        editorFake.answers.insert(QStringLiteral("SIMULA"), QStringLiteral("Run"));
        Modulesimula::setRunClock(&clock);
    }
    QString tool(const char* word) { return toolController().Controlherramientas(QString::fromUtf8(word), QString()); }
    // A tick of the simulation timer, then a twentieth of a second on the run clock: one tick of the model each.
    void tick() {
        timerTick();
        clock.now += 50000;
    }
    void timerTick() { Modulesimula::port().Controlsimula(QStringLiteral("PROC_SIM"), QString(), QString()); }
    QStringList marks() const { return editorFake.calls.filter(QStringLiteral("SIMULA|")); }

    VirtualRunClock clock;
    PortGuard<SimulatorPort> simulatorGuard{&Modulesimula::port()};
};

TEST_F(Simulation, TheToolControllerStartsStepsAndStopsIt) {
    tool("INI_SIMULA");
    EXPECT_EQ(Modulesimula::Leemodosimula(), QStringLiteral("RUNNING"));
    EXPECT_EQ(timerFake.calls, (QStringList{"10|on"}));
    EXPECT_EQ(Modulesimula::taskSimulator().program().count(QStringLiteral("\r\nTSK")), 1);

    tick();  // the start pseudo-state, for 0.1 s (2 passes)
    tick();
    tick();  // the start transition: state 000 is shown
    tick();  // state 000 runs: its output is on
    // The start pseudo-state names no state.
    EXPECT_EQ(marks(), (QStringList{"SIMULA|SHOW:;EST0-1TSK000", "SIMULA|SHOW:;EST000TSK000"}));
    EXPECT_TRUE(editorFake.calls.contains(QStringLiteral("SIMVAL|:OUT001=1")));

    editorFake.calls.clear();
    run("CHG_SIP", QStringLiteral("INP000"));  // the editor's click on the input
    tick();
    tick();
    EXPECT_EQ(marks(), (QStringList{"SIMULA|SHOW:;EST001TSK000"}));
    EXPECT_TRUE(editorFake.calls.contains(QStringLiteral("SIMVAL|:OUT001=0")));
    EXPECT_TRUE(editorFake.calls.contains(QStringLiteral("SIMVAL|:INP000=1023")));

    tool("FIN_SIMULA");
    EXPECT_EQ(timerFake.calls, (QStringList{"10|on", "10|off"}));
    EXPECT_EQ(Modulesimula::Leemodosimula(), QStringLiteral("STOPED"));
    EXPECT_EQ(marks().last(), QStringLiteral("SIMULA|HIDE:;EST000TSK000"));
}

// The shipped traffic light: its 12 s of red and 3 s of amber last as long on the run clock, however the simulation
// timer's ticks come. Every state shows at the clock's time of its change in the model, run tick after tick, at most
// a gap of the timer late, after more than a minute as at the start; and the store is the one of as many ticks of the
// model as twentieths of a second have begun.
TEST_F(Simulation, ASecondOfTheModelTakesASecondOfTheRunClock) {
    const ansi::ReadResult file = ansi::readFile(testenv::dataDir() + QStringLiteral("/Kvz/Semaforo.Kvr"));
    ASSERT_TRUE(file.ok);
    setText(file.text);
    constexpr qint64 kModelTick = 50000;
    constexpr qint64 kRun = 75000000;
    constexpr int kAmarillo = 1, kRojo = 2;

    // The model run tick after tick (tick k is due when k twentieths of a second have passed): its store after
    // every tick and its changes of state, each with the time of its tick in seconds.
    std::vector<QString> stores;
    std::vector<std::pair<int, double>> changes;
    {
        TaskSimulator model;
        const QString inputs = run("READ_SIP");
        model.setInputSource([&inputs] { return inputs; });
        model.Creaentorno(core);
        model.setProgram(model.Traduceaplicacion(core.Corefile(QStringLiteral("APP")) + QStringLiteral("\r\n")));
        for (qint64 t = 0; t <= kRun; t += kModelTick) {
            model.Ejecutaciclo();
            stores.push_back(model.storeText());
            const int state = model.Leevariable(QStringLiteral("ST00"));
            if (changes.empty() || changes.back().first != state) changes.emplace_back(state, t / 1e6);
        }
    }

    const struct {
        const char* what;
        std::vector<qint64> gaps;  // between the timer's ticks, in turn
    } cases[] = {
        {"the timer's own 10 ms", {10000}},
        {"a 40 ms timer", {40000}},
        {"late ticks of a busy machine", {10000, 130000, 370000, 45000, 900000, 20000, 610000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Modulesimula::resetState();
        tools::resetState();
        Modulesimula::setRunClock(&clock);
        clock.now = 0;
        editorFake.calls.clear();
        tool("INI_SIMULA");
        ASSERT_EQ(Modulesimula::Leemodosimula(), QStringLiteral("RUNNING"));
        // The state each mark shows and when it was shown on the clock, in seconds.
        std::vector<std::pair<int, double>> shown;
        qsizetype seen = 0;
        qint64 lastTick = 0;
        for (size_t tick = 0; clock.now <= kRun; clock.now += c.gaps[tick++ % c.gaps.size()]) {
            timerTick();
            for (; seen < editorFake.calls.size(); ++seen) {
                const QString& call = editorFake.calls.at(seen);
                // ";EST0-1" is the start.
                if (call.startsWith(QLatin1String("SIMULA|SHOW:;EST")))
                    shown.emplace_back(call.mid(16, 3) == QLatin1String("0-1") ? -1 : call.mid(16, 3).toInt(),
                                       clock.now / 1e6);
            }
            lastTick = clock.now;
        }
        EXPECT_EQ(Modulesimula::taskSimulator().storeText(), stores.at(static_cast<size_t>(lastTick / kModelTick)));

        const double longestGap = *std::max_element(c.gaps.begin(), c.gaps.end()) / 1e6;
        ASSERT_GE(shown.size(), 10u);
        ASSERT_LE(shown.size(), changes.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].first, changes[i].first) << "change " << i;
            EXPECT_GE(shown[i].second, changes[i].second - 1e-9) << "change " << i;
            EXPECT_LE(shown[i].second, changes[i].second + longestGap + 1e-9) << "change " << i;
            if (i + 1 == shown.size()) continue;
            const double lasted = shown[i + 1].second - shown[i].second;
            if (shown[i].first == kRojo) {
                EXPECT_NEAR(lasted, 12, longestGap + 0.05) << "red from " << shown[i].second;
            }
            if (shown[i].first == kAmarillo) {
                EXPECT_NEAR(lasted, 3, longestGap + 0.05) << "amber from " << shown[i].second;
            }
        }
        tool("FIN_SIMULA");
    }
}

// A task with more states than the firmware's state byte numbers: the build refuses it naming the first state beyond;
// the simulation names it at its start, as it names what else the build refuses, and does not run it. The states are
// counted by their place in the task, as the build counts them, not by their own numbers.
TEST_F(Simulation, AStateBeyondTheStateByteIsToldAtTheStart) {
    const struct {
        const char* what;
        std::vector<int> added;  // numbers of the states after states 0 to 253, in the task's block
        const char* told;        // the state named, "" none
        const char* left;        // its program state, left out
    } cases[] = {
        {"255 states", {254}, "", ""},
        {"256 states: the last is told", {254, 255}, "Estado_256", "EST256TSK000"},
        {"a state numbered 280 as the 255th", {280}, "", ""},
        {"a state numbered 280 as the 256th", {254, 280}, "Estado_281", "EST281TSK000"},
        {"special blocks are no states", {254, 700, 900}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Modulesimula::resetState();
        tools::resetState();
        indicatorFake.calls.clear();
        QList<State> states;
        for (int n = 0; n < 254; ++n) states.append({n, {}, {}});
        for (int n : c.added) states.append({n, {}, {}});
        setText(application(taskLines(0, {}, {}, {}, states)));
        tool("INI_SIMULA");
        EXPECT_EQ(Modulesimula::Leemodosimula(), QStringLiteral("RUNNING"));
        const QStringList told = indicatorFake.calls.filter(QStringLiteral("La Simulación no Ejecuta"));
        const QStringList program = programLines(Modulesimula::taskSimulator().program());
        EXPECT_TRUE(program.contains(QStringLiteral("EST254TSK000")));
        if (*c.told) {
            EXPECT_EQ(told,
                      QStringList{QStringLiteral("Muestraprogreso(La Simulación no Ejecuta: Tarea TAREA_1, Estado %1 "
                                                 "(Número de Estado Fuera de Rango (Hasta 255 por Tarea): "
                                                 "256),MSG,SNE)")
                                      .arg(QLatin1String(c.told))});
            EXPECT_FALSE(program.contains(QLatin1String(c.left)));
        } else {
            EXPECT_EQ(told, QStringList());
        }
        tool("FIN_SIMULA");
    }
}

// A task whose closing line was lost in a hand-edited file: the build makes it, the simulation does not run it and
// says so at its start; the other tasks run.
TEST_F(Simulation, ATaskWithoutItsClosingLineIsToldAtTheStart) {
    QStringList tasks = taskLines(0, {}, {}, {}, {{0, {letOn(QStringLiteral("OUT000.$Luz"))}, {}}}) +
                        taskLines(1, {}, {}, {}, {{0, {letOn(QStringLiteral("OUT001.$Luz"))}, {}}});
    tasks.removeAll(QStringLiteral("</TSK000>"));
    setText(application(tasks));
    tool("INI_SIMULA");
    EXPECT_EQ(Modulesimula::Leemodosimula(), QStringLiteral("RUNNING"));
    const QString item = QStringLiteral("Tarea TAREA_1 (Falta la Línea de Cierre: </TSK000>)");
    EXPECT_EQ(indicatorFake.calls.filter(QStringLiteral("La Simulación no Ejecuta")),
              QStringList{QStringLiteral("Muestraprogreso(La Simulación no Ejecuta: %1,MSG,SNE)").arg(item)});
    EXPECT_EQ(errorLog().count(QStringLiteral("La Simulación no Ejecuta: ") + item), 1);
    for (int pass = 0; pass < 3; ++pass) tick();
    EXPECT_EQ(Modulesimula::taskSimulator().Leevariable(QStringLiteral("QT00")), 0);
    EXPECT_EQ(Modulesimula::taskSimulator().Leevariable(QStringLiteral("QT01")), TaskSimulator::kOn);
    tool("FIN_SIMULA");
}

TEST_F(Simulation, ATaskBeyondTheStoreIsRefused) {
    setText(application(taskLines(0, {}, {}, {}, {{0, {}, {}}}) + taskLines(25, {}, {}, {}, {{0, {}, {}}})));
    tool("INI_SIMULA");
    EXPECT_EQ(dialogFake.messages(),
              (QStringList{"No se Puede Simular la Tarea 25: Solo se Simulan las Tareas 0 a 23"}));
    EXPECT_EQ(timerFake.calls, (QStringList{"10|off"}));
    EXPECT_EQ(Modulesimula::Leemodosimula(), QStringLiteral("STOPED"));
    EXPECT_EQ(tools::state().Tareasimulada, QString());
    EXPECT_TRUE(Modulesimula::taskSimulator().program().isEmpty());
}

TEST_F(Simulation, ADivisionByZeroIsNotedOnTheStatusLine) {
    setText(application(taskLines(
        0, {}, {},
        {QStringLiteral(";EST000TSK000|6000|1200||") + timeCondition(QStringLiteral(">="), QStringLiteral("0")) +
         QStringLiteral("|Inicio|||")},
        {{0,
          {QStringLiteral("FLG.BHV000.All;VAR.SYS000.$Acumulador_A;FNC.ASG./=;CPL.CTE002.0;XTN.NOV000.No_Var")},
          {}}})));
    tool("INI_SIMULA");
    tick();  // the start pseudo-state: "Tiempo >= 0" holds from its second pass
    tick();
    EXPECT_TRUE(indicatorFake.calls.filter(QStringLiteral("Muestraprogreso")).isEmpty());
    tick();
    EXPECT_EQ(indicatorFake.calls.filter(QStringLiteral("Muestraprogreso")),
              (QStringList{"Muestraprogreso(División por Cero en la Simulación: el Resultado es 0,MSG,SIM)"}));
}

TEST_F(Simulation, WhatTheSimulatorDoesNotRunIsToldOnceAtTheStart) {
    // A library routine in a state and one in the before-pass block, and a new transition whose condition was never
    // chosen.
    const QString call = QStringLiteral(
        "FLG.BHV000.All;VAR.SYS000.$Acumulador_A;FNC.ASG.=!Limita_4 (;CPL.SYS001.$Acumulador_B;XTN.CTE002.0;"
        "XTP.CTE002.100;XTQ.NOV000.No_Var");
    const QString newTransition = QStringLiteral(";EST001TSK000|(;OPR.NCN001.Condición;CND.LOG.?;ARG.ONN000.ON;); __");
    setText(application(taskLines(
        0, {}, {},
        {QStringLiteral(";EST000TSK000|6000|1200||") + timeCondition(QStringLiteral(">="), QStringLiteral("0")) +
         QStringLiteral("|Inicio|||")},
        {{800, {call}, {}}, {0, {letOn(QStringLiteral("OUT000.$Luz")), call}, {newTransition}}, {1, {}, {}}})));
    tool("INI_SIMULA");
    for (int pass = 0; pass < 3; ++pass) tick();
    const QStringList told{"Tarea TAREA_1, Estado Estado_801, Maniobra Limita(Acumulador_A,Acumulador_B,0,100)",
                           "Tarea TAREA_1, Estado Estado_1, Maniobra Limita(Acumulador_A,Acumulador_B,0,100)",
                           "Tarea TAREA_1, Estado Estado_1, Transición 0 (Falta Asignar Variable)"};
    // Too many for the status line to name whole: it counts them, the error log names each.
    EXPECT_EQ(indicatorFake.calls.filter(QStringLiteral("La Simulación no Ejecuta")),
              QStringList{QStringLiteral("Muestraprogreso(La Simulación no Ejecuta 3 Elementos: Vea el Registro de "
                                         "Fallas AppErr.log,MSG,SNE)")});
    for (const QString& item : told)
        EXPECT_EQ(errorLog().count(QStringLiteral("La Simulación no Ejecuta: ") + item), 1) << item.toStdString();
    // The rest of the task runs; the transition never holds.
    EXPECT_EQ(Modulesimula::taskSimulator().Leevariable(QStringLiteral("QT00")), TaskSimulator::kOn);
    EXPECT_EQ(Modulesimula::taskSimulator().Leevariable(QStringLiteral("ST00")), 0);
}

// The status line as the main window keeps it.
struct StatusLine final : IndicatorView {
    QString text;
    void showMark(Mark, qint32, int, const QString&) override {}
    void writeStatus(const QString& t, qint32, qint32, bool) override { text = t; }
    void selectStatus(int, bool) override {}
    void writeTracking(const QString&) override {}
};

// What the simulation tells on the status line, what it does not run at its start or a division by zero when it
// meets one, goes when it stops.
TEST_F(Simulation, ItsMessagesLeaveTheStatusLineWhenItStops) {
    const struct {
        const char* what;
        const char* maneuver;  // of the task's first state
        const char* told;      // the message's beginning
    } cases[] = {
        {"a library routine it does not run",
         "FLG.BHV000.All;VAR.SYS000.$Acumulador_A;FNC.ASG.=!Limita_4 (;CPL.SYS001.$Acumulador_B;XTN.CTE002.0;"
         "XTP.CTE002.100;XTQ.NOV000.No_Var",
         "La Simulación no Ejecuta: "},
        {"a division by zero", "FLG.BHV000.All;VAR.SYS000.$Acumulador_A;FNC.ASG./=;CPL.CTE002.0;XTN.NOV000.No_Var",
         "División por Cero en la Simulación"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StatusLine line;
        Indicators shown(&line);
        PortGuard<IndicatorPort> shownGuard(&shown);
        setText(application(
            taskLines(0, {}, {},
                      {QStringLiteral(";EST000TSK000|6000|1200||") +
                       timeCondition(QStringLiteral(">="), QStringLiteral("0")) + QStringLiteral("|Inicio|||")},
                      {{0, {QString::fromUtf8(c.maneuver)}, {}}})));
        tool("INI_SIMULA");
        for (int pass = 0; pass < 3; ++pass) tick();
        EXPECT_TRUE(line.text.startsWith(QString::fromUtf8(c.told))) << line.text.toStdString();

        tool("FIN_SIMULA");
        EXPECT_EQ(line.text, QString());
    }
}

// One library call whose line would not fit in the status line either: it is counted there, named in the log.
TEST_F(Simulation, OneElementTooLongForTheStatusLineIsCountedThere) {
    const QString call = QStringLiteral(
        "FLG.BHV000.All;VAR.MSG000.$Cuenta de piezas (####), total del turno (####);FNC.ASG.=!Mensaje_Valores_5 (;"
        "CPL.SYS000.$Acumulador_A;XTN.SYS001.$Acumulador_B;XTP.CTE002.0;XTQ.CTE002.0;XTR.NOV000.No_Var");
    setText(application(taskLines(0, {}, {}, {}, {{0, {call}, {}}})));
    tool("INI_SIMULA");
    EXPECT_EQ(indicatorFake.calls.filter(QStringLiteral("La Simulación no Ejecuta")),
              QStringList{QStringLiteral("Muestraprogreso(La Simulación no Ejecuta 1 Elemento: Vea el Registro de "
                                         "Fallas AppErr.log,MSG,SNE)")});
    const QStringList logged =
        errorLog().split(QStringLiteral("\r\n")).filter(QStringLiteral("La Simulación no Ejecuta: Tarea TAREA_1"));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_GT(logged.first().size(), 125);
}

}  // namespace
