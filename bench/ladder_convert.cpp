// Speed of the Ladder view on the 1 MB, 24-task application: converting its tasks into a Ladder listing (goal:
// under 100 ms), and one scroll step of the window from a middle position, as the window's scroll bar asks for it:
// the application read, its listing (converted again only when the application changed) and the rows that come
// into the window's picture drawn (goal: one frame, 16 ms).
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>

#include "appgen.h"
#include "benchsupport.h"
#include "drawing/formpict_logic.h"
#include "drawing/laddercanvas.h"
#include "drawing/ladderconvert.h"
#include "drawing/ladderdraw.h"
#include "store/classcore.h"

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

// The Ladder window without its widgets: its picture box at the window's size and its scroll bar.
class View : public FormpictView {
public:
    View() { canvas.setSize(14640, 7935); }
    LadderImageCanvas canvas;
    Scroll scroll;
    void setCaption(const QString&) override {}
    void showInFront() override {}
    void hideWindow() override {}
    LadderCanvas& picture() override { return canvas; }
    LadderScroll& scrollBar() override { return scroll; }
    double innerWidth() const override { return 14895; }
    double innerHeight() const override { return 7935; }
    double scrollBarWidth() const override { return 255; }
    void placeControls(double, double, double) override {}
    void refreshPicture() override {}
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

// One step of the window's scroll bar, one line down or up around the middle of the listing.
void BM_LadderScrollStep(benchmark::State& state) {
    Classcore core;
    core.setCoreText(QStringLiteral("\r\n<PRG>Banco\r\n<APP>Banco|||") + applicationText() +
                     QStringLiteral("</APP>\r\n</PRG>"));
    PortGuard<Classcore> guard(&core);
    View view;
    FormpictLogic logic(view);
    logic.Controlpict(QStringLiteral("LADDER"), QString());
    const int middle = view.scroll.max / 2;
    int step = 0;
    for (auto _ : state) {
        view.scroll.val = middle + (step++ & 1);
        logic.Adminpict(QStringLiteral("KOP"), QStringLiteral("CHNG"));
        benchmark::DoNotOptimize(view.canvas.image().constBits());
    }
    state.counters["lines"] = view.scroll.max;
    if (view.scroll.max < 1000) state.SkipWithError("the application did not convert into a long listing");
}
BENCHMARK(BM_LadderScrollStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks<QGuiApplication>(argc, argv); }
