// Speed of the Ladder view: converting the 24 tasks of the 1 MB application into a Ladder listing, which the view
// does on every drawing and every scroll step (goal: under 100 ms), and one whole scroll step, the conversion and
// the drawing of the listing from a middle position on the window's picture.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>

#include "appgen.h"
#include "benchsupport.h"
#include "drawing/laddercanvas.h"
#include "drawing/ladderconvert.h"
#include "drawing/ladderdraw.h"

namespace {

const QString& applicationText() {
    static const QString text = appgen::applicationOfSize(1 << 20) + QStringLiteral("\r\n");
    return text;
}

class Scroll : public LadderScroll {
public:
    int val = 0;
    int max = 0;
    int value() const override { return val; }
    void setValue(int v) override { val = v; }
    int maximum() const override { return max; }
    void setMaximum(int m) override { max = m; }
};

void BM_LadderConvert(benchmark::State& state) {
    const QString& text = applicationText();
    LadderConverter converter;
    QString listing;
    for (auto _ : state) {
        listing = converter.Convierteladder(text);
        benchmark::DoNotOptimize(listing.size());
    }
    const qsizetype tasks = listing.count(QStringLiteral("MS;"));
    if (tasks != 24) state.SkipWithError("the application did not convert into 24 tasks");
    state.counters["tasks"] = static_cast<double>(tasks);
    state.counters["lines"] = static_cast<double>(listing.count(QStringLiteral("\r\n")));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LadderConvert)->Unit(benchmark::kMillisecond);

void BM_LadderScrollStep(benchmark::State& state) {
    const QString& text = applicationText();
    LadderConverter converter;
    LadderDrawing drawing(converter);
    LadderImageCanvas canvas;
    canvas.setSize(14640, 7935);
    Scroll scroll;
    drawing.Dibujaladder(converter.Convierteladder(text), canvas, scroll, QStringLiteral("INIC"));
    scroll.val = scroll.max / 2;
    for (auto _ : state) {
        canvas.setPicture(QImage());
        drawing.Dibujaladder(converter.Convierteladder(text), canvas, scroll, QStringLiteral("CHNG"));
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(BM_LadderScrollStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks<QGuiApplication>(argc, argv); }
