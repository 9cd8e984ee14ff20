// Closing the plotter: its 66 settings saved to the settings file on disk, with the acquisition ended and the window
// hidden, after a change of one of them (/1) and with none changed (/0). The settings file lies in a folder of the
// build's disk (not a memory file system), since each write of it waits for the disk; run it beside a program writing
// to the disk to see a busy machine. The goal is well under 100 ms a close; a close that did not write the settings is
// reported as an error.
#include <QApplication>
#include <QTemporaryDir>

#include "benchsupport.h"
#include "platform/settingsstore.h"
#include "ports/port.h"
#include "seriallink/linkrig.h"
#include "store/classcore.h"
#include "taskeditor/imagesurface.h"
#include "taskeditor/textmetrics.h"
#include "tracer/formplot_logic.h"

namespace {

class View final : public FormplotView {
public:
    explicit View(RecordingView& link) : m_link(link) {}
    QStringList portRows() const override { return m_link.mirrorRows; }
    QObject* portBox() override { return &box; }
    QObject box;

private:
    RecordingView& m_link;
};

void BM_PlotterClose(benchmark::State& state) {
    LinkRig rig;
    Classcore core;
    core.setCoreText(QStringLiteral("\r\n<PRG>Programa\r\n<TRZ>Trazados\r\n</TRZ>\r\n</PRG>"));
    PortGuard<Classcore> store(&core);
    PortGuard<CommPort> comm(rig.link.get());
    View view(rig.view);
    PinnedFontMetrics metrics(135);
    ImageSurface plot(metrics);
    plot.setGeometry(0, 0, 11550, 6375);
    FormplotLogic logic(view, rig.clock, plot);
    logic.Formload();
    QString list;
    logic.Inicgraficador(list);
    // With the argument 1 each close saves another value, as a user's change between two closes would; with 0 the
    // values stay as they were saved.
    const bool changing = state.range(0) != 0;
    int closes = 0;
    for (auto _ : state) {
        if (changing) logic.panelValueEdited(0, QString::number(closes));
        logic.closeRequested();
        ++closes;
    }
    if (changing && settingsstore::GetSetting(QStringLiteral("Options"), QStringLiteral("Texto_componente_0")) !=
                        QString::number(closes - 1))
        failBenchmark(state, "the close did not save the settings");
}
BENCHMARK(BM_PlotterClose)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir settings(QStringLiteral(VARNOK_PROGRAM_DIR "/../bench-settings-XXXXXX"));
    settingsIn(settings.path());
    return runBenchmarks<QApplication>(argc, argv);
}
