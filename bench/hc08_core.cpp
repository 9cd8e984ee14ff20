// Speed of the HC08 core against ucsim's shc08 on one SDCC-built image run to its breakpoint: the test program
// of the multiply and divide runtime, built here with more rounds. Reports our emulated instructions per
// second and the ratio of host times (shc08's own measure of its simulation time over ours).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <optional>

#include "benchsupport.h"
#include "simulator/hc08cpu.h"
#include "simulator/hc08image.h"

namespace {

// Passed to sdcc as the ROUNDS macro, so changing it changes the compiled image and the work of
// both simulators alike.
constexpr int kRounds = 1500;
constexpr uint64_t kMaxSteps = 2'000'000'000;

// The outcome of one build. When error is not empty the other members may be only partly filled,
// so callers check it before they use them.
struct BenchImage {
    QString error;
    QString ihx;
    uint16_t stop = 0;
    Hc08Cpu loaded;  // memory with the image, registers as after RESET
};

// Builds the image on the first call and returns the same object afterwards to both benchmarks.
// The pointer is set before the first step that can fail, so a failed build is remembered too and
// is not tried again.
const BenchImage& image() {
    static std::unique_ptr<BenchImage> built;
    if (built) return *built;
    built = std::make_unique<BenchImage>();
    // Static because the folder is deleted with its object, and shc08 reads the ihx file in it on
    // every later run.
    static QTemporaryDir folder;
    const QString source = QDir::cleanPath(QStringLiteral(VARNOK_FIXTURES_DIR "/../simulator/programs/muldiv.c"));
    QString out = runProgram(
        QStringLiteral("sdcc"),
        {QStringLiteral("-ms08"), QStringLiteral("--out-fmt-s19"), QStringLiteral("-DROUNDS=%1").arg(kRounds),
         QStringLiteral("-o"), folder.filePath(QStringLiteral("bench.s19")), source},
        folder.path());
    if (out.startsWith(QLatin1String("ERROR"))) {
        built->error = out;
        return *built;
    }
    built->ihx = folder.filePath(QStringLiteral("bench.ihx"));
    // Our core loads the S-records directly; the Intel HEX copy is for shc08. The file names are
    // relative, so they depend on the folder passed last. The result is checked below, together
    // with the opening of the map and the S-records.
    out = runProgram(QStringLiteral("objcopy"),
                     {QStringLiteral("-I"), QStringLiteral("srec"), QStringLiteral("-O"), QStringLiteral("ihex"),
                      QStringLiteral("bench.s19"), QStringLiteral("bench.ihx")},
                     folder.path());
    QFile map(folder.filePath(QStringLiteral("bench.map")));
    QFile s19(folder.filePath(QStringLiteral("bench.s19")));
    if (out.startsWith(QLatin1String("ERROR")) || !map.open(QIODevice::ReadOnly) || !s19.open(QIODevice::ReadOnly)) {
        built->error = QStringLiteral("image not built: ") + out;
        return *built;
    }
    // The stop address comes from the linker's map: eight upper-case hex digits, white space, then
    // the symbol. A line holding "00008123  _done" gives 0x8123. The closing \b keeps a longer
    // name such as _done2 from matching.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("([0-9A-F]{8})\\s+_done\\b")).match(QString::fromLatin1(map.readAll()));
    const Hc08Image loaded = hc08::loadImage(built->loaded.memory(), QString::fromLatin1(s19.readAll()));
    if (!m.hasMatch() || !loaded.ok()) {
        built->error = QStringLiteral("no _done symbol or a bad image");
        return *built;
    }
    built->stop = static_cast<uint16_t>(m.captured(1).toUInt(nullptr, 16));
    // Comes after the load because an HC08 takes its start address from a vector in memory. The
    // state left here is the one each run starts from.
    built->loaded.reset(0x00FF);
    return *built;
}

struct Shc08Run {
    QString error;
    double hostSeconds = 0;  // shc08's "Host usage" of the run
    double wallSeconds = 0;  // the whole process
    // Accumulator at the breakpoint. It stays -1 when the output shows none, which no 8-bit value
    // equals, so the comparison in BM_Shc08VersusCore then fails.
    int a = -1;
};

Shc08Run runShc08(const BenchImage& bench) {
    Shc08Run result;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("shc08"));
    if (program.isEmpty()) {
        result.error = QStringLiteral("shc08 not found (Debian package sdcc-ucsim)");
        return result;
    }
    // Commands for the simulator's console. The address is padded to four hex digits, so 0x1AB is
    // sent as 0x01ab, and the closing quit ends the process once the run has stopped.
    const QByteArray commands = QStringLiteral("set error stack off\nbreak 0x%1\nrun\nquit\n")
                                    .arg(bench.stop, 4, 16, QLatin1Char('0'))
                                    .toLatin1();
    QElapsedTimer clock;
    clock.start();
    const QString out =
        runProgram(program, {QStringLiteral("-t"), QStringLiteral("HCS08"), bench.ihx}, QString(), commands);
    // Covers process start and loading of the image as well, unlike the host time read from the
    // output.
    result.wallSeconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    const QRegularExpressionMatch host = QRegularExpression(QStringLiteral("Host usage: ([0-9.eE+-]+) sec")).match(out);
    const QRegularExpressionMatch a = QRegularExpression(QStringLiteral("\\bA= \\$([0-9a-f]{2})")).match(out);
    if (!out.contains(QStringLiteral("Breakpoint")) || !host.hasMatch()) {
        result.error = QStringLiteral("shc08 did not stop at the breakpoint");
        return result;
    }
    result.hostSeconds = host.captured(1).toDouble();
    result.a = a.hasMatch() ? static_cast<int>(a.captured(1).toUInt(nullptr, 16)) : -1;
    return result;
}

// One run of our core from the loaded image to the breakpoint.
Hc08RunResult runCore(const BenchImage& bench, Hc08Cpu& cpu) {
    // Copying the whole loaded state undoes what the previous run did to memory and registers, so
    // every run executes the same instructions. The copy is part of the measured time.
    cpu = bench.loaded;
    return cpu.run(bench.stop, kMaxSteps);
}

void BM_Hc08CoreToBreakpoint(benchmark::State& state) {
    const BenchImage& bench = image();
    if (!bench.error.isEmpty()) {
        state.SkipWithError(bench.error.toLocal8Bit().constData());
        return;
    }
    auto cpu = std::make_unique<Hc08Cpu>();
    uint64_t steps = 0;
    for (auto _ : state) {
        const Hc08RunResult result = runCore(bench, *cpu);
        // Any other reason, such as using up kMaxSteps, means the program was not run to its end,
        // and its speed would not be comparable.
        if (result.reason != Hc08StopReason::StopAddress) {
            state.SkipWithError("the core did not reach the breakpoint");
            return;
        }
        steps += result.steps;
    }
    // kIsRate divides the steps summed over all iterations by the measured time, giving
    // instructions per second.
    state.counters["instructions"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Hc08CoreToBreakpoint)->Unit(benchmark::kMillisecond);

// shc08 and our core on the same image in the same run: the time is shc08's own host time of its simulation.
void BM_Shc08VersusCore(benchmark::State& state) {
    const BenchImage& bench = image();
    if (!bench.error.isEmpty()) {
        state.SkipWithError(bench.error.toLocal8Bit().constData());
        return;
    }
    auto cpu = std::make_unique<Hc08Cpu>();
    double shc08Host = 0, shc08Wall = 0, core = 0;
    uint64_t steps = 0;
    int runs = 0;
    for (auto _ : state) {
        const Shc08Run peer = runShc08(bench);
        if (!peer.error.isEmpty()) {
            state.SkipWithError(peer.error.toLocal8Bit().constData());
            return;
        }
        // Started after shc08 has finished, so only our own runs are timed.
        QElapsedTimer clock;
        clock.start();
        constexpr int kCoreRuns = 5;
        for (int i = 0; i < kCoreRuns; ++i) {
            const Hc08RunResult result = runCore(bench, *cpu);
            steps += result.steps;
            // Checks the result as well as the speed: both simulators must stop at the breakpoint
            // with the same accumulator.
            if (result.reason != Hc08StopReason::StopAddress || cpu->registers().a != peer.a) {
                state.SkipWithError("the core and shc08 do not stop alike");
                return;
            }
        }
        // Adds the mean of the five runs: 50 ms for all five adds 10 ms. The step count above is
        // not averaged.
        core += static_cast<double>(clock.nsecsElapsed()) * 1e-9 / kCoreRuns;
        shc08Host += peer.hostSeconds;
        shc08Wall += peer.wallSeconds;
        ++runs;
        // The time the benchmark reports is therefore shc08's; ours appears only in the counters.
        state.SetIterationTime(peer.hostSeconds);
    }
    state.counters["shc08_host_s"] = shc08Host / runs;
    state.counters["shc08_process_s"] = shc08Wall / runs;
    state.counters["core_s"] = core / runs;
    // Both sums cover the same iterations, so no division by runs is needed. Above 1 our core is
    // the faster: 6 s against 0.6 s gives 10.
    state.counters["host_time_ratio"] = shc08Host / core;
    // The 5 is kCoreRuns and has to change with it: steps counts every run, while core holds
    // means. With three iterations of 1,000,000 steps a run, steps is 15,000,000; a core sum of
    // 0.03 s stands for 0.15 s, giving 100,000,000 a second.
    state.counters["core_instr_per_s"] = static_cast<double>(steps) / (core * 5);
}
// UseManualTime makes the library take the time from SetIterationTime. The fixed count limits the
// benchmark to three launches of shc08.
BENCHMARK(BM_Shc08VersusCore)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks<QCoreApplication>(argc, argv); }
