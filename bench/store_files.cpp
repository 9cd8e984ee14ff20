// Opening and saving a 1 MB application file with the shipped S08SH32 library: the whole load (read, library,
// system file, the walk that finds whether anything is to be mended, upgrades and merges of every load, trace map,
// links of the view, includes, drawing section, the text kept for the modified mark) and the whole save.
//
// The instructions of one open, repeatable where times are not:
//   valgrind --tool=callgrind --toggle-collect='Classcore::Leerarchivo(QString const&)'
//       --dump-before='Classcore::Leerarchivo(QString const&)' bench_store_files --benchmark_filter=Open
//       --benchmark_min_time=0.05
// (one command line), whose last dump holds one open of the benchmark; the dump before it holds the fixture's first.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

#include "appgen.h"
#include "benchsupport.h"
#include "drawing/moduledraw_store.h"
#include "platform/ansicodec.h"
#include "platform/modulegral_folders.h"
#include "shell/logicports.h"
#include "store/classcore.h"

namespace {

// A program folder holding the shipped library and a work folder holding the 1 MB application file, saved
// once after a first load so that the file already carries everything a load merges into it.
struct Fixture {
    QTemporaryDir program;
    QTemporaryDir work;
    Modulegral::FolderOverride folders{work.path(), program.path()};
    LogicPorts logicPorts;
    QString path = work.path() + QStringLiteral("/Banco.Kvr");
    Classcore core;
    bool ready = false;

    Fixture() {
        installShippedLibrary(program.path());
        QDir().mkpath(work.path() + QStringLiteral("/Bin"));
        Port<Classcore>::install(&core);
        const QString file = QStringLiteral(
                                 "//ARCHIVO FUENTE DE CONTROL SECUENCIAL GRAFICO (Vr.4.3.1)\r\n<LIB>Libreria\r\n"
                                 "S08SH32.Kvl\r\n</LIB>") +
                             appgen::applicationOfSize(1 << 20) + QStringLiteral("\r\n//Final del Documento\r\n");
        ansi::writeFileAtomic(path, file);
        QString saved = path;
        ready = core.Leerarchivo(path) == -1 && core.Guardarchivo(saved, Moduledraw::Textodibujos());
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_OpenApplicationFile(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("fixture not opened");
        return;
    }
    // Each open is timed on its own: the slowest one and the number of those that take 8 ms or more are shown too.
    double slowest = 0;
    int slow = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(f.core.Leerarchivo(f.path));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds);
        if (seconds >= 0.008) ++slow;
    }
    state.counters["file_bytes"] = static_cast<double>(QFileInfo(f.path).size());
    state.counters["text_chars"] = static_cast<double>(f.core.coreText().size());
    state.counters["slowest_ms"] = slowest * 1e3;
    state.counters["opens_8ms"] = slow;
}

void BM_SaveApplicationFile(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready || f.core.Leerarchivo(f.path) != -1) {
        state.SkipWithError("fixture not opened");
        return;
    }
    QString path = f.work.path() + QStringLiteral("/Copia.Kvr");
    for (auto _ : state) benchmark::DoNotOptimize(f.core.Guardarchivo(path, Moduledraw::Textodibujos()));
    state.counters["file_bytes"] = static_cast<double>(QFileInfo(path).size());
}

}  // namespace

BENCHMARK(BM_OpenApplicationFile)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SaveApplicationFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
