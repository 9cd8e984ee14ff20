// "Compilar" as a whole (the build script with the C generation, the template expansion, the batch run and its
// poll, the verdict, the image composition and its load into the CPU simulator) against SDCC alone on the same
// xx.c with the same options, both timed in the same run. The counter "ratio" is Compilar's time over SDCC's.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "benchsupport.h"
#include "compiler/modulecompila.h"
#include "editcontrol/moduleedita.h"
#include "platform/modulegral_folders.h"
#include "ports/buildport.h"
#include "ports/simulatorport.h"
#include "shell/logicports.h"
#include "simulator/modulesimula_commands.h"
#include "store/classcore.h"

namespace {

struct Fixture {
    QTemporaryDir program;
    QTemporaryDir work;
    QTemporaryDir alone;
    Modulegral::FolderOverride folders{work.path(), program.path()};
    LogicPorts logicPorts;
    Classcore core;
    bool ready = false;

    Fixture() {
        installShippedLibrary(program.path());
        Port<Classcore>::install(&core);
        Port<SimulatorPort>::install(&Modulesimula::port());
        const QString path = work.path() + QStringLiteral("/Mezcla.Kvr");
        QFile::copy(QStringLiteral(VARNOK_FIXTURES_DIR "/compiler/Mezcla.Kvr"), path);
        ready = core.Leerarchivo(path) == -1 && !QStandardPaths::findExecutable(QStringLiteral("sdcc")).isEmpty();
        core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// SDCC as the batch runs it, on a copy of the build's xx.c in a folder of its own.
bool sdccAlone(const QString& folder) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("sdcc"),
            {folder + QStringLiteral("/xx.c"), QStringLiteral("-ms08"), QStringLiteral("-o"),
             folder + QStringLiteral("/xx"), QStringLiteral("--data-loc"), QStringLiteral("0x80"),
             QStringLiteral("--xram-loc"), QStringLiteral("0x150"), QStringLiteral("--stack-loc"),
             QStringLiteral("0x47F"), QStringLiteral("--code-loc"), QStringLiteral("0x8000"),
             QStringLiteral("--out-fmt-s19"), QStringLiteral("-V"), QStringLiteral("--use-stdout")});
    return p.waitForFinished(600000) && p.exitCode() == 0;
}

void CompilarAgainstSdccAlone(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("the application did not open or sdcc is not installed");
        return;
    }
    const QString bin = f.work.path() + QStringLiteral("/Bin");
    double compilar = 0;
    double alone = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Modulecompila::Controlcompila(QStringLiteral("COMPILAR"), -1);
        compilar += static_cast<double>(t.nsecsElapsed());
        if (!QFile::exists(bin + QStringLiteral("/Firmware.s19"))) {
            state.SkipWithError("the build failed");
            return;
        }
        QFile::remove(f.alone.path() + QStringLiteral("/xx.c"));
        QFile::copy(bin + QStringLiteral("/xx.c"), f.alone.path() + QStringLiteral("/xx.c"));
        t.restart();
        if (!sdccAlone(f.alone.path())) {
            state.SkipWithError("sdcc failed on the build's xx.c");
            return;
        }
        alone += static_cast<double>(t.nsecsElapsed());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["compilar_ms"] = compilar / n / 1e6;
    state.counters["sdcc_ms"] = alone / n / 1e6;
    state.counters["ratio"] = alone > 0 ? compilar / alone : 0;
}
BENCHMARK(CompilarAgainstSdccAlone)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks<QCoreApplication>(argc, argv); }
