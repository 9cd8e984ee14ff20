// The C generation of the 1 MB, 24-task application opened with the shipped S08SH32 library: the symbol list,
// the code and definitions of every task, the textual functions, the output parts and the display messages, as
// one build asks for them.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "appgen.h"
#include "benchsupport.h"
#include "compiler/buildstate.h"
#include "compiler/cnames.h"
#include "compiler/modulecompila.h"
#include "editcontrol/moduleedita.h"
#include "platform/ansicodec.h"
#include "platform/modulegral_folders.h"
#include "shell/logicports.h"
#include "store/classcore.h"

namespace {

struct Fixture {
    QTemporaryDir program;
    QTemporaryDir work;
    Modulegral::FolderOverride folders{work.path(), program.path()};
    LogicPorts logicPorts;
    Classcore core;
    bool ready = false;

    Fixture() {
        installShippedLibrary(program.path());
        QDir().mkpath(work.path() + QStringLiteral("/Bin"));
        Port<Classcore>::install(&core);
        const QString path = work.path() + QStringLiteral("/Banco.Kvr");
        ansi::writeFileAtomic(path, QStringLiteral("//ARCHIVO FUENTE DE CONTROL SECUENCIAL GRAFICO (Vr.4.3.1)\r\n"
                                                   "<LIB>Libreria\r\nS08SH32.Kvl\r\n</LIB>") +
                                        appgen::buildable(appgen::applicationOfSize(1 << 20)) +
                                        QStringLiteral("\r\n//Final del Documento\r\n"));
        ready = core.Leerarchivo(path) == -1;
        core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// One build's generation; answers the characters generated, or -1 after a build error.
qsizetype generate() {
    Modulecompila::Preparasimbolos();
    Modulecompila::resetAccumulators();
    int cursor = 0;
    const int count = core().Tasklistcount();
    qsizetype size = 0;
    for (int section = 1; section <= count; ++section) {
        const QString label = QStringLiteral("S") + QString::number(section);
        const QString name = QStringLiteral("//SECCION_%1").arg(section, 2, 10, QLatin1Char('0'));
        QString extra;
        const QString code = Modulecompila::Compilaseccion(QStringLiteral("CODE"), name, label, cursor, count, extra);
        if (code.startsWith(QLatin1String("ERROR_"))) {
            std::fprintf(stderr, "%s\n", qPrintable(code.left(300)));
            return -1;
        }
        int tasks = count;
        size += code.size() + extra.size() +
                Modulecompila::Compilasecuencia(QStringLiteral("DEFN"), name, label, cursor, tasks).size();
    }
    for (const char* part : {"DEF", "LOW", "MID", "SNC", "POW", "INI"})
        size += Modulecompila::Seccionsalidas(QStringLiteral("//TSK_"), QLatin1String(part)).size();
    size += Modulecompila::Listamensajes(QStringLiteral("//MENSAJES")).size();
    return size + Modulecompila::blockFunctions().size();
}

void BM_GenerateC(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("fixture not opened");
        return;
    }
    qsizetype size = 0;
    for (auto _ : state) {
        size = generate();
        benchmark::DoNotOptimize(size);
    }
    if (size < 0) state.SkipWithError("the generation gave a build error");
    state.counters["c_chars"] = static_cast<double>(size);
    state.counters["text_chars"] = static_cast<double>(f.core.coreText().size());
    state.counters["tasks"] = f.core.Tasklistcount();
}
BENCHMARK(BM_GenerateC)->Unit(benchmark::kMillisecond);

// The C names one build gives the application's tasks, states and blocks (kept apart from each other and from the
// library's names): "first:0" as every build after the first with the same library gives them, "first:1" as the
// first build after the library is read, which reads the library's names and the build's tag values anew.
void BM_NameApplication(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("fixture not opened");
        return;
    }
    Modulecompila::Preparasimbolos();
    Modulecompila::BuildState& build = Modulecompila::state();
    const bool first = state.range(0) != 0;
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            build.libraryNames = {};
            build.tags.clear();
            state.ResumeTiming();
        }
        Modulecompila::nameApplication();
    }
    state.counters["sections"] = static_cast<double>(build.names.sections.size());
}
BENCHMARK(BM_NameApplication)->ArgName("first")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
