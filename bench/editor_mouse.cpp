// The task editor's mouse handling on a generated 1 MB application of 24 tasks with every task window open, in
// the editor window rendered offscreen: a hover move that enters another zone (hit test, pointer, tip, tracking
// text, the widgets brought up to date), a hover that moves the selection marker (which repaints), and one step of
// a drag (a task window that follows the pointer, a task block's rubber band) with the repaint of what it uncovers.
// The goal for each is one frame (16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPointF>

#include <cstdlib>

#include "appgen.h"
#include "benchsupport.h"
#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "ports/editcontrollerport.h"
#include "store/classcore.h"
#include "taskeditor/ui/formedit.h"

namespace {

Classcore& application() {
    static Classcore core;
    static const bool loaded = [] {
        core.setCoreText(appgen::withAllWindowsOpen(appgen::applicationOfSize(1 << 20)));
        return true;
    }();
    (void)loaded;
    return core;
}

// The editor window on the application, the size of a desktop's editor.
struct Editor {
    PortGuard<Classcore> guard{&application()};
    Formedit form;
    Editor() {
        form.resize(1280, 640);
        form.show();
        QCoreApplication::processEvents();  // exposed, so that repaints paint
        form.Controledit(QStringLiteral("PAINT"), QString());
        Moduleedita::Fijamodo(QStringLiteral("EDIT"));
    }
    // A point of the first zone (from the top) of that kind whose reference ends as given, that no later zone covers.
    QPointF at(const QString& kind, const QString& referenceEnd) {
        const ZoneMap& zones = form.view().zones();
        const QString bar(QChar(0xA6));
        for (int i = zones.count() - 1; i >= 0; --i) {
            const Zone& z = zones.zone(i);
            if (txt::Item(z.key, 3, bar) != kind || !txt::Item(z.key, 1, bar).endsWith(referenceEnd)) continue;
            for (double y = z.y0 + 15; y < z.y1; y += 15)
                for (double x = z.x0 + 15; x < z.x1; x += 15) {
                    bool covered = false;
                    for (int j = zones.count() - 1; j > i && !covered; --j) {
                        const Zone& o = zones.zone(j);
                        covered = o.x0 <= x && x <= o.x1 && o.y0 <= y && y <= o.y1;
                    }
                    if (!covered) return QPointF(x, y);
                }
        }
        return QPointF(-1, -1);
    }
    int task(const QString& reference) { return ZoneMap::Numerotarea(reference); }
    void event(const char* word, int button, QPointF p, int index) {
        form.Picturecontrol(QLatin1String(word), button, p.x(), p.y(), index);
    }
};

// Moves between a state's name in the focus window and a task block of the application view: every move enters
// another zone.
void BM_HoverEntersAZone(benchmark::State& state) {
    Editor e;
    const QPointF a = e.at(QStringLiteral("NME"), QStringLiteral("TSK023"));
    const QPointF b = e.at(QStringLiteral("NMB"), QString());
    if (a.x() < 0 || b.x() < 0) failBenchmark(state, "no zones to hover");
    bool flip = false;
    for (auto _ : state) {
        e.event("MOVE", 0, flip ? a : b, flip ? 23 : 0);
        flip = !flip;
    }
    state.counters["zones"] = e.form.view().zones().count();
}

// Moves between a maneuver of the focus window and a task block's name: every move expands or collapses that
// state's maneuver list, which draws its task window again.
void BM_HoverMovesTheSelection(benchmark::State& state) {
    Editor e;
    const QPointF a = e.at(QStringLiteral("MNB"), QStringLiteral("EST001TSK023"));
    const QPointF b = e.at(QStringLiteral("NMB"), QString());
    if (a.x() < 0 || b.x() < 0) failBenchmark(state, "no zones to hover");
    const int paints = e.form.view().paintCount();
    bool flip = false;
    for (auto _ : state) {
        e.event("MOVE", 0, flip ? a : b, flip ? 23 : 0);
        flip = !flip;
    }
    state.counters["repaints"] =
        benchmark::Counter(e.form.view().paintCount() - paints, benchmark::Counter::kAvgIterations);
}

// One step of a drag and the repaint of the window's old and new place.
void dragSteps(benchmark::State& state, const QString& kind, const QString& reference, int index) {
    Editor e;
    const QPointF p = e.at(kind, reference);
    if (p.x() < 0) failBenchmark(state, "no zone to drag");
    e.event("MOVE", 0, p, index);
    e.event("DOWN", 1, p, index);
    if (p.x() >= 0 && !Moduleedita::Leemodo().startsWith(QLatin1String("DRAG_BLOK")))
        failBenchmark(state, "the press started no drag");
    int step = 0;
    for (auto _ : state) {
        const double d = 15.0 * (1 + step++ % 20);
        e.event("MOVE", 1, p + QPointF(d, d), index);
        e.form.canvasWidget()->repaint();
    }
    e.event("MSUP", 1, p, index);
}

void BM_DragStepTaskWindow(benchmark::State& state) {
    dragSteps(state, QStringLiteral("MVS"), QStringLiteral("TSK023"), 23);
}
// The handle of a task block the task windows leave uncovered, wherever the view places the block.
void BM_DragStepRubberBand(benchmark::State& state) { dragSteps(state, QStringLiteral("MVB"), QString(), 0); }

}  // namespace

BENCHMARK(BM_HoverEntersAZone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HoverMovesTheSelection)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DragStepTaskWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DragStepRubberBand)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return runBenchmarks<QApplication>(argc, argv); }
