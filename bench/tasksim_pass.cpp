// Speed of the task simulator: one pass (the simulated inputs read from the application, clocks, every task's
// current state block) of the 24 tasks of the 1 MB application. A tick runs the passes of the controller's cycle in
// a twentieth of a second of the model, 2 or 3 at the library's 50 Hz, every 50 ms of real time: the goal is under
// 0.5 ms a pass, about 1 % of the tick.
#include <benchmark/benchmark.h>

#include <QStringList>

#include "appgen.h"
#include "simulator/tasksimulator.h"

namespace {

// The simulated inputs (all on) and outputs of the controller, the pulse generators and two constants.
QString controllerDescription() {
    QStringList l{QStringLiteral("<SIP>Entradas Simuladas")};
    for (int i = 0; i < 8; ++i) l << QStringLiteral("<:SIP00%1>:INP00%1|1023|400||0|1023||IN0%1").arg(i);
    l << QStringLiteral("</SIP>") << QStringLiteral("<SOT>Salidas Simuladas");
    for (int i = 0; i < 8; ++i) l << QStringLiteral("<:SOT00%1>:OUT00%1|0|0|||||QT0%1").arg(i);
    l << QStringLiteral("</SOT>") << QStringLiteral("<PLS>Destellos");
    for (int i = 0; i < 8; ++i) l << QStringLiteral("<:PLS00%1>Destello_%1||%1|0||||").arg(i);
    l << QStringLiteral("</PLS>");
    return QStringLiteral("\r\n") + l.join(QStringLiteral("\r\n"));
}

struct Simulation {
    Classcore core;
    TaskSimulator sim;
    int tasks = 0;
};

Simulation& simulation() {
    static Simulation s;
    static const bool ready = [] {
        QString text = appgen::applicationOfSize(1 << 20);
        // Conditions linked the way the condition editor links them.
        text.replace(QStringLiteral("LNK.AND.Y"), QStringLiteral("LNK.LVL000. and"));
        const QString ifz = QStringLiteral("\r\n<IFZ>Interfaz");
        text.insert(text.indexOf(ifz) + ifz.size(), controllerDescription());
        s.core.setCoreText(text);
        s.sim.Creaentorno(s.core);
        s.sim.setInputSource(
            [] { return simulation().core.Listavariables(QStringLiteral(":SIP"), QStringLiteral("SV")); });
        const QString program = s.sim.Traduceaplicacion(text + QStringLiteral("\r\n"));
        s.tasks = static_cast<int>(program.count(QStringLiteral("\r\nTSK")));
        s.sim.setProgram(program);
        return true;
    }();
    (void)ready;
    return s;
}

void BM_TaskSimulatorPass(benchmark::State& state) {
    Simulation& s = simulation();
    if (s.tasks != 24) {
        state.SkipWithError("the application did not translate into 24 tasks");
        return;
    }
    for (auto _ : state) s.sim.runPass();
    state.counters["tasks"] = s.tasks;
    state.counters["lines"] = static_cast<double>(s.sim.program().count(QStringLiteral("\r\n")));
}
BENCHMARK(BM_TaskSimulatorPass)->Unit(benchmark::kMicrosecond);

void BM_TaskSimulatorStart(benchmark::State& state) {
    Simulation& s = simulation();
    const QString text = s.core.coreText() + QStringLiteral("\r\n");
    for (auto _ : state) {
        TaskSimulator sim;
        sim.Creaentorno(s.core);
        sim.setProgram(sim.Traduceaplicacion(text));
        benchmark::DoNotOptimize(sim.program().size());
    }
}
BENCHMARK(BM_TaskSimulatorStart)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
