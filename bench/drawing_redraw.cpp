// The drawing editor's redraw, done after every change: a drawing of 1000 elements placed from every palette
// category of the program's own symbol library (blocks, labels, texts), drawn on the retained picture of the
// drawing area; and one element moved through the edit engine (write, undo step, redraw). The target is a
// redraw that keeps up with a drag: well under 100 ms.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>

#include <cstdlib>

#include "drawing/drawcanvas.h"
#include "drawing/moduledraw_library.h"
#include "drawing/moduledraw_render.h"
#include "drawing/moduledraw_store.h"
#include "drawing/moduledraw_tags.h"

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
        QStringList paths;
        static const QRegularExpression entry(QStringLiteral("<(ET%\\d{3})>|<(ETT\\d{3})>"));
        QString category;
        for (auto it = entry.globalMatch(Paletasimbolos()); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.capturedLength(1)) category = m.captured(1);
            else paths << category + QLatin1Char('.') + m.captured(2);
        }
        for (int i = 0; i < 1000; ++i) {
            const QString x = QString::number(300 + (i % 40) * 300);
            const QString y = QString::number(300 + (i / 40) * 280);
            const QString placing = QStringLiteral("||||*000000||||*1|*2|||||||=") + x + QStringLiteral("|=") + y +
                                    QString(22, QLatin1Char('|'));
            QString record = Armaelemento(paths.at(i % paths.size()), placing);
            record.replace(QStringLiteral("|TXLTXT|"), QStringLiteral("|TXA000|"));
            record.replace(QStringLiteral("|TXLIMG|"), QStringLiteral("|REC|"));
            Guardaelemento(QString(), QStringLiteral("SV:") + record, nullptr, QStringLiteral("NO_PUSH:NO_SHOW"));
        }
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
}

}  // namespace

BENCHMARK(BM_RedrawThousandElements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveOneElement)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
