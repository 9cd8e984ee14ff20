// A full "PAINT" of the task editor on a generated 1 MB application of 24 tasks with every task window open:
// the display texts, the application view, 24 task windows with their states, maneuvers and transitions, the
// zone map, drawn on retained pictures with the pinned font. The target is one task simulator tick (40 ms).
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>

#include "appgen.h"
#include "benchsupport.h"
#include "ports/editstateport.h"
#include "store/classcore.h"
#include "taskeditor/editorcanvas.h"
#include "taskeditor/textmetrics.h"

namespace {

// The generated application with all 24 task windows open, the focus on the last one, direct connections.
Classcore& application() {
    static Classcore core;
    static const bool loaded = [] {
        core.setCoreText(appgen::withAllWindowsOpen(appgen::applicationOfSize(1 << 20)));
        return true;
    }();
    (void)loaded;
    return core;
}

void BM_FullPaint(benchmark::State& state) {
    PortGuard<Classcore> guard(&application());
    EditorCanvas view(TextMetrics::canvasFont());
    view.canvas().setGeometry(0, 0, 19335, 8895);
    for (auto _ : state) view.Controledit(QStringLiteral("PAINT"), QString());
    int windows = 0;
    for (int n = 0; n < EditorCanvas::kWindows; ++n) windows += view.window(n).visible() ? 1 : 0;
    state.counters["windows"] = windows;
    state.counters["zones"] = view.zones().count();
    state.counters["text_chars"] = static_cast<double>(application().coreText().size());
    if (windows != 24) state.SkipWithError("not every task window was drawn");
}

// The display texts alone: what the application object composes for one paint.
void BM_DisplayTexts(benchmark::State& state) {
    Classcore& core = application();
    for (auto _ : state) {
        QString connect;
        QString reconn;
        QString docref;
        benchmark::DoNotOptimize(core.Getapp(connect, reconn, docref));
        for (int t = 0; t < 24; ++t) {
            QString sequence;
            QString positions;
            QString props;
            benchmark::DoNotOptimize(core.Getsec(QStringLiteral(";TSK") + appgen::n3(t), sequence, positions, props));
        }
    }
}

}  // namespace

BENCHMARK(BM_FullPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayTexts)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runBenchmarks<QGuiApplication>(argc, argv); }
