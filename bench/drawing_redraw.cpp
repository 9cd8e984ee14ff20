// The drawing editor's redraw, done after every change: a drawing of 1000 elements placed from every palette
// category of the program's own symbol library (blocks, labels, texts), drawn whole on the retained picture of the
// drawing area; one element moved (the record written, the drawing redrawn), which draws only the region it left
// and entered (goal: one frame, 16 ms); and the wires of a drawing of 1000 two-terminal symbols each wired to the
// one before.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QStringList>

#include <cstdlib>

#include "benchsupport.h"
#include "drawing/drawcanvas.h"
#include "drawing/moduledraw_library.h"
#include "drawing/moduledraw_render.h"
#include "drawing/moduledraw_store.h"
#include "drawing/moduledraw_tags.h"
#include "drawing/placedsymbols.h"
#include "drawing/wirerouter.h"

namespace {

using namespace Moduledraw;

// One drawing made current, filled with 1000 placed symbols on a grid of 40 by 25 cells.
QString bigDrawing() {
    static const QString content = [] {
        Cargasimbolos(QStringLiteral(VARNOK_DATA_DIR) + QStringLiteral("/Tzodraw.kvb"));
        Iniciadibujos();
        const QString key = Guardaelemento(QString(), QStringLiteral("SV:<DRW000>|||||\r\n</DRW>"), nullptr,
                                           QStringLiteral("NO_PUSH:NO_SHOW"));
        setCurrentDrawing(key);
        const QStringList paths = placedsymbols::paletteSymbolPaths();
        for (int i = 0; i < 1000; ++i)
            Guardaelemento(
                QString(),
                QStringLiteral("SV:") +
                    placedsymbols::placedSymbol(paths.at(i % paths.size()), 300 + (i % 40) * 300, 300 + (i / 40) * 280),
                nullptr, QStringLiteral("NO_PUSH:NO_SHOW"));
        int pos = 0;
        return Leeetiqueta(QStringLiteral("*|PNT.") + key + QStringLiteral("(CNT)"), drawingText(), pos);
    }();
    return content;
}

void BM_RedrawThousandElements(benchmark::State& state) {
    const QString content = bigDrawing();
    ImageCanvas picture;
    picture.setSize(12550, 7440);
    for (auto _ : state) {
        // A picture drawn on since is drawn whole.
        state.PauseTiming();
        picture.clear();
        state.ResumeTiming();
        Dibujaplano(content, &picture);
        benchmark::DoNotOptimize(picture.image());
    }
    state.counters["elements"] = static_cast<double>(content.count(QStringLiteral("<ETT")));
}

void BM_MoveOneElement(benchmark::State& state) {
    bigDrawing();
    ImageCanvas picture;
    picture.setSize(12550, 7440);
    Deshacerdibujo(QStringLiteral("INIC"));
    redrawCurrent(&picture);
    redrawCurrent(&picture);
    int i = 0;
    for (auto _ : state) {
        int pos = 0;
        QStringList f = Leeetiqueta(QStringLiteral("*|ETT500(PRP)"), drawingText(), pos).split(QLatin1Char('|'));
        f[16] = QString::number(3000 + 125 * (i++ & 7));
        pos = 0;
        Grabaetiqueta(QStringLiteral("ETT500(SAV)"), f.join(QLatin1Char('|')), drawingText(), pos, QString());
        redrawCurrent(&picture);
        benchmark::DoNotOptimize(picture.image());
    }
    state.counters["elements"] = static_cast<double>(currentContent().count(QStringLiteral("<ETT")));
}

// 1000 contacts on a grid, each holding a wire from its left terminal to the right terminal of the one before.
QString wiredDrawing() {
    QString content;
    for (int i = 0; i < 1000; ++i) {
        QStringList f(40);
        f[0] = QStringLiteral("<ETT%1>").arg(i, 3, 10, QLatin1Char('0'));
        f[1] = QStringLiteral("LIN");
        f[8] = QStringLiteral("1");
        f[16] = QString::number(600 + (i % 10) * 1200);
        f[17] = QString::number(300 + (i / 10) * 70);
        f[19] = QString::number(i % 4);
        f[29] = QStringLiteral("-500;0;500;0");
        const QString held = i == 0 ? QString() : QStringLiteral("R&ETT%1[02]").arg(i - 1, 3, 10, QLatin1Char('0'));
        f[30] = QStringLiteral("CN$;") + held + QStringLiteral(";L;;R");
        content += f.join(QLatin1Char('|')) + QStringLiteral("|</ETT>\r\n");
    }
    return content;
}

void BM_RouteThousandWires(benchmark::State& state) {
    const QString content = wiredDrawing();
    qsizetype lines = 0;
    for (auto _ : state) {
        lines = wires::drawingWires(content).size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}

}  // namespace

BENCHMARK(BM_RedrawThousandElements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveOneElement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteThousandWires)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runBenchmarks<QGuiApplication>(argc, argv); }
