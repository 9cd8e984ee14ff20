// One pass of a trace of 32 grid rows: a run of the trace ("Seguir") that ends after its first pass, one request
// of 32 registers to the emulated controller on a recording port and a virtual clock, its answer checked and decoded
// into the grid and the four channel displays, a sample taken, and the plot repainted (axes and the curves of a
// full window of 500 samples on the retained picture). The goal is under 5 ms a pass; a run that did not make
// exactly one request is reported as an error.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "benchsupport.h"
#include "peers/controllercore.h"
#include "ports/port.h"
#include "seriallink/linkrig.h"
#include "store/classcore.h"
#include "taskeditor/imagesurface.h"
#include "taskeditor/textmetrics.h"
#include "tracer/formplot_logic.h"
#include "tracer/tracertexts.h"

namespace {

class View final : public FormplotView {
public:
    explicit View(RecordingView& link) : m_link(link) {}
    QStringList portRows() const override { return m_link.mirrorRows; }
    QObject* portBox() override { return &box; }
    void changed(tracer::PlotControl control, int) override {
        if (control == tracer::PlotControl::Status && onStatus) onStatus();
    }
    QObject box;
    std::function<void()> onStatus;

private:
    RecordingView& m_link;
};

QString application() {
    QStringList l{QStringLiteral("<PRG>Programa"), QStringLiteral("<TRZ>Trazados")};
    for (int i = 0; i < 32; ++i)
        l << QStringLiteral("<:TRZ%1>entrada_%2|INP%1|INP|E|0|").arg(i + 1, 3, 10, QLatin1Char('0')).arg(i);
    l << QStringLiteral("</TRZ>") << QStringLiteral("</PRG>");
    return QStringLiteral("\r\n") + l.join(QStringLiteral("\r\n"));
}

void BM_TracePassOf32Rows(benchmark::State& state) {
    LinkRig rig;
    Classcore core;
    core.setCoreText(application());
    PortGuard<Classcore> store(&core);
    PortGuard<CommPort> comm(rig.link.get());
    rig.havePorts({QStringLiteral("ttyUSB0")});
    ControllerCore& controller = rig.device(QStringLiteral("ttyUSB0"));
    controller.slaveId = 2;
    controller.replyDelayMs = 0;
    View view(rig.view);
    PinnedFontMetrics metrics(135);
    ImageSurface plot(metrics);
    plot.setGeometry(0, 0, 11550, 6375);
    FormplotLogic logic(view, rig.clock, plot);
    logic.Formload();
    QString list;
    logic.Inicgraficador(list);
    logic.comboportChosen(rig.rowOf(QStringLiteral("ttyUSB0")));
    for (int c = 0; c < 4; ++c) {
        logic.formatChosen(c, 1);
        logic.traceChosen(c, 2 + 8 * c);
    }
    // A sample every 20 ms, so that every pass takes one; 500 samples across the plot.
    logic.scaleEdited(tracer::ScaleBox::ScanTime, QStringLiteral("0.02"));
    logic.scaleEdited(tracer::ScaleBox::RangeTime, QStringLiteral("10"));
    logic.scaleEdited(tracer::ScaleBox::ScanPeriod, QStringLiteral("0.02"));
    for (int i = 0; i < 32; ++i) controller.input[size_t(i)] = quint16(i * 100);
    // Each run of the trace stops at the end of the pass in which its first answer was taken.
    view.onStatus = [&] {
        if (logic.ctl.status.startsWith(tracertext::kReceiving)) logic.commandtrzClicked(2);
    };
    logic.commandtrzClicked(0);
    logic.st.Cantmuestras = 600;
    for (size_t c = 0; c < 4; ++c)
        for (size_t s = 0; s < 600; ++s) logic.st.Muestras[c][s] = qint32((s * 7 + c * 50) % 400) - 200;
    const int before = controller.modbusRequests;
    int passes = 0;
    for (auto _ : state) {
        if (logic.st.Cantmuestras > 3000) logic.st.Cantmuestras = 600;
        logic.commandtrzClicked(1);
        ++passes;
    }
    // A run that went on past its first answer, or stopped before it, times something else than one pass.
    if (controller.modbusRequests - before != passes) state.SkipWithError("a run of the trace was not one pass");
    state.counters["samples"] = logic.st.Cantmuestras;
    state.counters["requests"] = controller.modbusRequests - before;
    state.counters["passes"] = passes;
}
BENCHMARK(BM_TracePassOf32Rows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The rig empties the settings group it uses: it works on a settings file of its own.
    QTemporaryDir settings;
    settingsIn(settings.path());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationName(QStringLiteral("Varnok"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
