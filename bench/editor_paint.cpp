// The task editor's "PAINT" on a generated 1 MB application of 24 tasks with every task window open, on retained
// pictures with the pinned font. A full paint draws the application view and the 24 task windows with their
// states, maneuvers and transitions again, with the zone map, from an unchanged application (goal: one frame,
// 16 ms). After a change inside one task window (a state moved), the paint draws that window alone (goal: 4 ms).
// After the application view moved, the paint draws it again over its layout, its connection lines kept (goal: 16 ms),
// on that application (384 links, most with a pin under a block that overlaps it) and on the largest a user draws: 24
// tasks of 32 input and 32 output pins, their blocks three in a row on a large screen, every pin linked as the editor
// links them (896 links: an output variable takes one pin), or one pin of each block (32 long links), and two crowded
// views: six blocks over the input column (96 links) and 24 blocks spread three in a row with every pin linked (1,536
// links). Routing every connection line of each anew (after a change) takes one frame at most (16 ms); the counters say
// how many links the searches found a way for within the router's budget, how many lines of different sources run
// along one another (linepairs.h), how many pairs of sources draw on one pixel (closer than 2 px along more than 3 px),
// how many segments of one source's lines run side by side and how many leave the view though both their ends lie
// within it.
// The paints are timed by the clock on the wall: their pictures are drawn on several threads.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "appgen.h"
#include "benchsupport.h"
#include "linepairs.h"
#include "ports/editstateport.h"
#include "routing/router.h"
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

// The largest application view a user draws, with all 24 task windows open: its first `linked` pins of each block
// linked (32: every pin).
Classcore& largestApplication(int linked) {
    static Classcore every;
    static Classcore one;
    Classcore& core = linked == 32 ? every : one;
    if (core.coreText().isEmpty()) core.setCoreText(appgen::withAllWindowsOpen(appgen::largestView(linked)));
    return core;
}

// The crowded views: six blocks over the input column (96 links), and 24 blocks spread three in a row with every pin
// linked (1,536 links).
Classcore& crowdedApplication(bool spread) {
    static Classcore six;
    static Classcore every;
    Classcore& core = spread ? every : six;
    if (core.coreText().isEmpty())
        core.setCoreText(appgen::withAllWindowsOpen(spread ? appgen::spreadView() : appgen::crowdedView()));
    return core;
}

// The application of a benchmark's argument (0 the 1 MB one, 1 the largest view with every pin linked, 2 the same
// with one pin of each block linked, 3 six blocks over the input column, 4 the spread view with every pin linked) and
// the size of its canvas.
Classcore& applicationOf(const benchmark::State& state) {
    switch (state.range(0)) {
    case 0: return application();
    case 1:
    case 2: return largestApplication(state.range(0) == 1 ? 32 : 1);
    default: return crowdedApplication(state.range(0) == 4);
    }
}
QSizeF canvasOf(const benchmark::State& state) {
    return state.range(0) == 0 || state.range(0) == 3 ? QSizeF(19335, 8895) : QSizeF(28800, 15000);
}

// Every picture drawn on meanwhile: the paint draws every one of them again.
void BM_FullPaint(benchmark::State& state) {
    PortGuard<Classcore> guard(&application());
    EditorCanvas view(TextMetrics::canvasFont());
    view.canvas().setGeometry(0, 0, 19335, 8895);
    view.Controledit(QStringLiteral("PAINT"), QString());
    for (auto _ : state) {
        state.PauseTiming();
        view.canvas().clear();
        for (int n = 0; n < EditorCanvas::kWindows; ++n) view.window(n).clear();
        state.ResumeTiming();
        view.Controledit(QStringLiteral("PAINT"), QString());
    }
    int windows = 0;
    for (int n = 0; n < EditorCanvas::kWindows; ++n) windows += view.window(n).visible() ? 1 : 0;
    state.counters["windows"] = windows;
    state.counters["zones"] = view.zones().count();
    state.counters["text_chars"] = static_cast<double>(application().coreText().size());
    if (windows != 24) state.SkipWithError("not every task window was drawn");
}

// A state of task 5 moved back and forth inside its window, then the paint.
void BM_RepaintAfterChange(benchmark::State& state) {
    Classcore core;
    core.setCoreText(application().coreText());
    PortGuard<Classcore> guard(&core);
    EditorCanvas view(TextMetrics::canvasFont());
    view.canvas().setGeometry(0, 0, 19335, 8895);
    view.Controledit(QStringLiteral("PAINT"), QString());
    const QString key = appgen::stateKey(5, 2);
    const quint64 canvas = view.canvas().revision();
    std::array<quint64, EditorCanvas::kWindows> windows{};
    for (int n = 0; n < EditorCanvas::kWindows; ++n) windows[n] = view.window(n).revision();
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        core.Regpropsave(key, QStringLiteral("|") + QString::number(7000 + 100 * (++step & 1)));
        state.ResumeTiming();
        view.Controledit(QStringLiteral("PAINT"), QString());
    }
    int drawn = view.canvas().revision() != canvas ? 1 : 0;
    for (int n = 0; n < EditorCanvas::kWindows; ++n) drawn += view.window(n).revision() != windows[n] ? 1 : 0;
    state.counters["surfaces_drawn"] = drawn;
    if (drawn != 1) state.SkipWithError("not the one window alone was drawn again");
}

// The application view moved up and down by a pixel, then the paint: the view is drawn again over its layout, which
// stays (its connection lines are not routed again, routes_kept counts them).
void BM_ApplicationViewMoved(benchmark::State& state) {
    PortGuard<Classcore> guard(&applicationOf(state));
    EditorCanvas view(TextMetrics::canvasFont());
    const QSizeF canvas = canvasOf(state);
    view.canvas().setGeometry(0, 0, canvas.width(), canvas.height());
    view.Controledit(QStringLiteral("PAINT"), QString());
    int step = 0;
    for (auto _ : state) {
        view.setVerticalOffset(-15.0 * (++step & 1));
        view.Controledit(QStringLiteral("PAINT"), QString());
    }
    state.counters["links"] = static_cast<double>(view.links().size());
    state.counters["routes_kept"] = view.routingEffort().kept;
    if (view.endOffset() == 0) state.SkipWithError("the view shows its whole layout: it does not move");
}

// Every connection line of the application view routed anew, by a router that keeps its arrays (the editor's own).
void BM_ConnectionsRouted(benchmark::State& state) {
    PortGuard<Classcore> guard(&applicationOf(state));
    EditorCanvas view(TextMetrics::canvasFont());
    const QSizeF canvas = canvasOf(state);
    view.canvas().setGeometry(0, 0, canvas.width(), canvas.height());
    view.Controledit(QStringLiteral("PAINT"), QString());
    const std::vector<linkroutes::Link> links = view.links();
    const linkroutes::Scene scene = view.routeScene();
    linkroutes::Router router;
    for (auto _ : state) {
        router.clear();
        benchmark::DoNotOptimize(router.route(links, scene).data());
    }
    const linkroutes::Effort& effort = router.effort();
    state.counters["links"] = static_cast<double>(links.size());
    state.counters["searched"] = effort.searched;
    state.counters["found"] = effort.found;
    state.counters["steps"] = effort.steps;
    state.counters["budget"] = effort.budget;
    // Lines of different sources along one another: pairs of lines within a lane, pairs of sources within kNear (they
    // read as one), the longest stretch two such share and the most sources on one row or column.
    const linepairs::Alongside lane = linepairs::alongside(links, router.routes(), linepairs::kLane);
    const linepairs::Alongside near = linepairs::alongside(links, router.routes(), linepairs::kNear);
    state.counters["alongside"] = lane.pairs;
    state.counters["alongside_as_one"] = near.sourcePairs;
    state.counters["longest_as_one"] = near.longest;
    state.counters["most_on_one"] = lane.mostOnOne;
    state.counters["on_one_lane"] = linepairs::alongside(links, router.routes(), linepairs::kExactly).pairs;
    // Pairs of sources with lines that draw on one pixel (closer than 2 px for more than 3 px), and of them those
    // closer than a third of a pixel and than one pixel; the pairs of such lines and the longest stretch they share.
    const auto onOnePixel = [&](double closer) {
        return linepairs::alongside(links, router.routes(), closer, linepairs::kAlong);
    };
    const linepairs::Alongside pixel = onOnePixel(linepairs::kApart);
    state.counters["on_one_pixel"] = pixel.sourcePairs;
    state.counters["on_one_pixel_5"] = onOnePixel(5).sourcePairs;
    state.counters["on_one_pixel_15"] = onOnePixel(15).sourcePairs;
    state.counters["on_one_pixel_lines"] = pixel.pairs;
    state.counters["on_one_pixel_longest"] = pixel.longest;
    // Pairs of segments of one source's lines drawn side by side nearer than 2 px (each on its own pixel row or
    // column), and nearer than kNear (they read as one line drawn thick).
    state.counters["branches_side_by_side"] = linepairs::branchesAlong(links, router.routes()).segments;
    state.counters["branches_side_by_side_near"] =
        linepairs::branchesAlong(links, router.routes(), linepairs::kNear).segments;
    // Lines that leave the view though both their ends lie within it.
    int outside = 0;
    for (size_t k = 0; k < links.size(); ++k) {
        if (!scene.area.contains(links[k].start) || !scene.area.contains(links[k].end)) continue;
        const auto out = [&](const QLineF& s) { return !scene.area.contains(s.p1()) || !scene.area.contains(s.p2()); };
        if (std::any_of(router.routes()[k].begin(), router.routes()[k].end(), out)) ++outside;
    }
    state.counters["outside"] = outside;
    state.counters["crossings"] = linepairs::crossings(links, router.routes());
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

BENCHMARK(BM_FullPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepaintAfterChange)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApplicationViewMoved)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConnectionsRouted)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DisplayTexts)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runBenchmarks<QGuiApplication>(argc, argv); }
