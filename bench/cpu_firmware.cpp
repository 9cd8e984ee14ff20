// Speed of "Procesar": the CPU simulator's run loop (a pass of the firmware's task loop, the debug report to the
// editor, the tool controller's "PROC_DEBUG") on the firmware of 24 tasks, tests/simulator/firmware/tareas24.c,
// built here with SDCC, with the 1 MB application of 24 tasks open and every input on.
//
// One simulated second is the firmware's work of one second of a 20 MHz bus: the passes whose bus cycles, counted
// by ucsim's shc08 on the same image, reach 20,000,000. The goal is at least 20 simulated seconds per host second.
// The editor's clock, which advances two hundredths a pass, is reported beside it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include "appgen.h"
#include "benchsupport.h"
#include "platform/modulegral_folders.h"
#include "shell/modulegral_tools.h"
#include "simulator/modulesimula_commands.h"
#include "simulator/modulesimula_cpu.h"
#include "simulator/modulesimula_debug.h"
#include "store/classcore.h"

namespace {

constexpr double kBusHz = 20e6;
constexpr int kMaxPasses = 20000;

struct Firmware {
    QString error;
    QTemporaryDir work;
    std::unique_ptr<Modulegral::FolderOverride> folders;
    Classcore core;
    std::unique_ptr<PortGuard<Classcore>> coreGuard;
    Hc08Cpu loaded;  // the processor after the image load and the inputs
    int passes = 0;  // passes of one simulated second
    double cycles = 0;
};

// shc08's bus cycles of every pass, from the reset on, with every input flag on.
std::vector<double> cyclesPerPass(const QString& ihx, int end, int flags, int count, QString& error) {
    std::vector<double> cycles;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("shc08"));
    if (program.isEmpty()) {
        error = QStringLiteral("shc08 not found (Debian package sdcc-ucsim)");
        return cycles;
    }
    QString commands = QStringLiteral("set error stack off\nset memory rom 0x%1").arg(flags, 4, 16, QLatin1Char('0'));
    for (int i = 0; i < 8; ++i) commands += QStringLiteral(" 0xff");
    commands += QStringLiteral("\nbreak 0x%1\n").arg(end, 4, 16, QLatin1Char('0'));
    for (int i = 0; i < count; ++i) commands += QStringLiteral("run\n");
    commands += QStringLiteral("quit\n");
    const QString out =
        runProgram(program, {QStringLiteral("-t"), QStringLiteral("HCS08"), ihx}, QString(), commands.toLatin1());
    static const QRegularExpression ticks(QStringLiteral("Simulated (\\d+) ticks"));
    auto it = ticks.globalMatch(out);
    while (it.hasNext()) cycles.push_back(it.next().captured(1).toDouble());
    if (static_cast<int>(cycles.size()) < count) error = QStringLiteral("shc08 did not stop at every pass");
    return cycles;
}

Firmware& firmware() {
    static std::unique_ptr<Firmware> built;
    if (built) return *built;
    built = std::make_unique<Firmware>();
    Firmware& f = *built;
    const QString bin = f.work.path() + QStringLiteral("/Bin");
    QDir().mkpath(bin);
    const QString sources = QDir::cleanPath(QStringLiteral(VARNOK_FIXTURES_DIR "/../simulator/firmware"));
    QString out = runProgram(QStringLiteral("sdcc"),
                             {QStringLiteral("-ms08"), QStringLiteral("--out-fmt-s19"), QStringLiteral("--code-loc"),
                              QStringLiteral("0x8000"), QStringLiteral("--data-loc"), QStringLiteral("0x80"),
                              QStringLiteral("--xram-loc"), QStringLiteral("0x100"), QStringLiteral("--stack-loc"),
                              QStringLiteral("0x047F"), QStringLiteral("-I") + sources, QStringLiteral("-o"),
                              QStringLiteral("xx"), sources + QStringLiteral("/tareas24.c")},
                             bin);
    if (!out.startsWith(QLatin1String("ERROR")))
        out = runProgram(QStringLiteral("objcopy"),
                         {QStringLiteral("-I"), QStringLiteral("srec"), QStringLiteral("-O"), QStringLiteral("ihex"),
                          QStringLiteral("xx"), QStringLiteral("xx.ihx")},
                         bin);
    if (out.startsWith(QLatin1String("ERROR"))) {
        f.error = QStringLiteral("firmware not built: ") + out;
        return f;
    }

    f.folders = std::make_unique<Modulegral::FolderOverride>(f.work.path(), QString());
    f.core.setCoreText(appgen::applicationOfSize(1 << 20));
    f.coreGuard = std::make_unique<PortGuard<Classcore>>(&f.core);
    Modulesimula::Cargamemoria(readLatin1(bin + QStringLiteral("/xx")));
    const Modulesimula::DebugKey& key = Modulesimula::debugKey();
    if (!key.missingSymbol().isEmpty()) {
        f.error = QStringLiteral("missing symbol ") + key.missingSymbol();
        return f;
    }
    Modulesimula::Cargaentradas(QStringLiteral("03FF").repeated(8) + QLatin1Char('|') +
                                QStringLiteral("FF").repeated(8));
    f.loaded = Modulesimula::cpuCore();

    const std::vector<double> cycles =
        cyclesPerPass(bin + QStringLiteral("/xx.ihx"), *key.taskLoopEnd, *key.inputFlags, kMaxPasses, f.error);
    for (const double c : cycles) {
        if (f.cycles >= kBusHz) break;
        f.cycles += c;
        ++f.passes;
    }
    if (f.error.isEmpty() && f.cycles < kBusHz) f.error = QStringLiteral("fewer bus cycles than one second");
    return f;
}

void BM_ProcesarOneSimulatedSecond(benchmark::State& state) {
    Firmware& f = firmware();
    if (!f.error.isEmpty()) {
        state.SkipWithError(f.error.toLocal8Bit().constData());
        return;
    }
    Modulesimula::Fijamodosimula(QStringLiteral("DEBUGGING"));
    for (auto _ : state) {
        state.PauseTiming();
        Modulesimula::cpuCore() = f.loaded;
        state.ResumeTiming();
        for (int pass = 0; pass < f.passes; ++pass) {
            if (!Modulesimula::runPass()) {
                state.SkipWithError("the firmware stopped on an opcode that cannot run");
                return;
            }
            Modulesimula::Reportadepuracion();
            Modulegral::Controlherramientas(QStringLiteral("PROC_DEBUG"), QString());
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["passes"] = f.passes;
    state.counters["bus_cycles"] = f.cycles;
    // Simulated seconds (and the editor clock's seconds) per host second.
    state.counters["bus_ratio"] = benchmark::Counter(iterations * f.cycles / kBusHz, benchmark::Counter::kIsRate);
    state.counters["editor_clock_ratio"] =
        benchmark::Counter(iterations * f.passes * 0.02, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProcesarOneSimulatedSecond)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks<QCoreApplication>(argc, argv); }
