// Start-up of the whole program to its shown main window: the work folder's first run (tree, copy, log) and a
// later start, each opening the default template with its library into a fresh application object and showing
// the task editor. The resident memory of the process after the starts is reported as "rss_MB".
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdlib>

#include "benchsupport.h"
#include "platform/modulegral_folders.h"
#include "ports/editorport.h"
#include "ports/port.h"
#include "shell/logicports.h"
#include "shell/ui/mformpal.h"
#include "shell/ui/mformpal_ports.h"
#include "store/classcore.h"
#include "taskeditor/ui/formedit.h"

namespace {

// Resident memory of this process in megabytes.
double residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void clearSettings() {
    QSettings store(QSettings::UserScope, QStringLiteral("Quorvane"), QStringLiteral("Varnok"));
    store.remove(QStringLiteral("Options"));
    store.sync();
}

// One start: the load event, then the main window shown maximised and its first events processed.
bool startOnce() {
    Classcore application;
    PortGuard<Classcore> store(&application);
    LogicPorts logicPorts;
    Mformpal window;
    MformpalPorts ports(window);
    auto* taskEditor = new Formedit;
    window.setTaskEditor(taskEditor);
    PortGuard<EditorPort> editorGuard(taskEditor);
    if (!window.Formload()) return false;
    window.showMaximized();
    while (!window.windowHandle() || !window.windowHandle()->isExposed()) QApplication::processEvents();
    QApplication::processEvents();
    return application.coreText().contains(QStringLiteral("<;TSK000>"));
}

void BM_FirstStart(benchmark::State& state) {
    QTemporaryDir root;
    int run = 0;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        clearSettings();
        Modulegral::DocumentsOverride documents(root.path() + QStringLiteral("/docs%1").arg(run++));
        state.ResumeTiming();
        ok = startOnce() && ok;
    }
    if (!ok) state.SkipWithError("the default template was not opened");
    state.counters["rss_MB"] = residentMegabytes();
}

void BM_LaterStart(benchmark::State& state) {
    QTemporaryDir root;
    clearSettings();
    Modulegral::DocumentsOverride documents(root.path());
    bool ok = startOnce();
    for (auto _ : state) ok = startOnce() && ok;
    if (!ok) state.SkipWithError("the default template was not opened");
    state.counters["rss_MB"] = residentMegabytes();
}

BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterStart)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Headless, with the settings store in a temporary folder and the installed files of the build.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    settingsIn(config.path());
    QApplication app(argc, argv);
    Modulegral::FolderOverride program(QString(), QStringLiteral(VARNOK_PROGRAM_DIR));
    std::printf("rss_MB before the first start: %.1f\n", residentMegabytes());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
