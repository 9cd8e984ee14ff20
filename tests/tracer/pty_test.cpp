// The tracer and the gateway window on real ports: QSerialPort on pseudo-terminals whose other ends are the
// emulated controller and the emulated gateway, all on a clock that the bytes on the line drive. Waits end on what
// happened; the assertions are about what happened, never how long it took.
#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

#include "peers/ptyclock.h"
#include "peers/ptycontroller.h"
#include "peers/ptygateway.h"
#include "platform/modulegral_folders.h"
#include "platform/settingsstore.h"
#include "platform/sharedsettings.h"
#include "store/modulegral.h"
#include "tracer/tracertest.h"

using namespace tracertest;

namespace {

// The serial link on a real port whose only candidate is the pseudo-terminal of a peer on the clock.
struct PtyLink {
    PtyLink(PtyClock& time, ByteEnd& peer, const QString& path) : clock(time) {
        clock.join(line, peer);
        QSettings(QSettings::UserScope, QStringLiteral("Quorvane"), QStringLiteral("Varnok"))
            .remove(QStringLiteral("Options"));
        QDir(work.path()).mkpath(QStringLiteral("Bin"));
        settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Lista_Puertos"), path);
        link.Commcontrol(QStringLiteral("INICIO"), QString());
        row = int(link.portRows().indexOf(QStringLiteral("COM") + path));
    }
    ~PtyLink() { line.close(); }

    QTemporaryDir work;
    Modulegral::FolderOverride folders{work.path(), QString()};
    FakeDialogs dialogs;
    FakeIndicators indicators;
    PortGuard<DialogPort> dialogGuard{&dialogs};
    PortGuard<IndicatorPort> indicatorGuard{&indicators};
    PtyClock& clock;
    CountedLine line;
    FakePorts ports;
    RecordingView view;
    Commlink link{line, ports, clock, view};
    PortGuard<CommPort> commGuard{&link};
    int row = -1;
};

// Calls an action once a condition holds, checking every 20 ms, or after limitMs of the clock's time in any case.
void whenever(PtyClock& clock, std::function<bool()> done, std::function<void()> action, int limitMs) {
    auto* timer = new QTimer;
    const qint64 end = clock.nowMs() + limitMs;
    QObject::connect(timer, &QTimer::timeout, [=, &clock] {
        if (!done() && clock.nowMs() < end) return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start(20);
}

}  // namespace

TEST(PtyTracer, TheTraceFollowsTheControllersRegistersAndWritesReachIt) {
    PtyClock clock;
    PtyController controller(clock);
    ASSERT_TRUE(controller.ok());
    PtyLink pty(clock, controller, controller.slavePath());
    ASSERT_GE(pty.row, 6) << "the pseudo-terminal did not open";
    controller.core().slaveId = 2;
    controller.core().input[3] = 321;
    controller.core().holding[0x201] = 0xFFFE;

    Classcore core;
    core.setCoreText(application(
        {QStringLiteral("<:TRZ001>ENTRA_4|INP003|INP|E|0|"), QStringLiteral("<:TRZ002>monitor_2|MON001|MON|E|0|")}));
    PortGuard<Classcore> storeGuard(&core);
    FakeHost host;
    PortGuard<CommandHost> hostGuard(&host);
    RecordingPlotView view(pty.view);
    RecordingSurface plot;
    FormplotLogic logic(view, pty.clock, plot);
    logic.Formload();
    QString list;
    logic.Inicgraficador(list);
    logic.comboportChosen(pty.row);
    ASSERT_EQ(pty.link.Commcontrol(QStringLiteral("ESTADO"), QString()),
              QStringLiteral("COM") + controller.slavePath());
    logic.formatChosen(0, 1);
    logic.traceChosen(0, 2);
    logic.formatChosen(1, 4);  // "Long: ±16"
    logic.traceChosen(1, 3);
    // A command written during the trace; the trace stops once the displays and the command are through.
    logic.panelValueEdited(0, QStringLiteral("4660"));
    logic.panelCheckEdited(0, 1);
    logic.panelPositionChosen(0, 2);  // "03:paro"
    // A tick that came before the next answer takes no sample: the samples are looked for among those taken.
    const auto sampled = [&](qint32 value) {
        const std::vector<qint32>& channel = logic.st.Muestras[0];
        return std::find(channel.begin(), channel.begin() + qMax(0, logic.st.Cantmuestras), value) !=
               channel.begin() + qMax(0, logic.st.Cantmuestras);
    };
    whenever(
        clock, [&] { return logic.ctl.value[0] == QLatin1String("321"); }, [&] { logic.commandcomponClicked(0); },
        20000);
    whenever(
        clock,
        [&] {
            return logic.ctl.value[1] == QLatin1String("-2") && controller.core().holding[3] == 4660 &&
                   logic.st.Cantmuestras > 2 && sampled(321);
        },
        [&] { logic.commandtrzClicked(2); }, 30000);
    logic.commandtrzClicked(0);
    EXPECT_EQ(logic.ctl.value[0], QStringLiteral("321"));
    EXPECT_EQ(logic.ctl.value[1], QStringLiteral("-2"));
    EXPECT_EQ(controller.core().holding[3], 4660);
    EXPECT_GT(controller.core().modbusRequests, 2);
    EXPECT_FALSE(logic.st.Trazando);
    EXPECT_TRUE(sampled(321));
}

TEST(PtyGatewayWindow, ConnectWriteAndReadBack) {
    PtyClock clock;
    PtyGateway gateway(clock);
    ASSERT_TRUE(gateway.ok());
    PtyLink pty(clock, gateway, gateway.slavePath());
    ASSERT_GE(pty.row, 6) << "the pseudo-terminal did not open";
    Modulegral::Fijaparamremoto(QString());
    RecordingRemoteView view(pty.view);
    FormremotoLogic logic(view, pty.clock);
    logic.Formload();
    view.portRow = pty.row;
    logic.comboportChosen(pty.row);
    pty.dialogs.answers << QStringLiteral("OK");
    logic.buttonClicked(0);
    ASSERT_EQ(logic.modeWord(), QStringLiteral("lnkCltMqtt")) << logic.ctl.status.toStdString();
    // Parameters and two scan entries written.
    logic.Tablaparametros(QStringLiteral("LOD"), QStringLiteral("planta;clave;10.1.1.1;1883;tk;0003;1;120"));
    logic.buttonClicked(2);
    EXPECT_EQ(logic.ctl.status, QStringLiteral("WRITING OK"));
    logic.Controlbarridos(QStringLiteral("LOD"), QStringLiteral("81C0000A24090C00"));
    logic.buttonClicked(3);
    EXPECT_EQ(logic.ctl.status, QStringLiteral("WRITING OK"));
    EXPECT_EQ(gateway.core().blocks[1], QByteArray("\"planta\",\"clave\""));
    EXPECT_EQ(gateway.core().blocks[8].left(8), QByteArray::fromHex("81C0000A24090C00"));
    // Cleared here, read back from the gateway.
    logic.Tablaparametros(QStringLiteral("LOD"), QString());
    logic.Controlbarridos(QStringLiteral("LOD"), QStringLiteral("00000000"));
    logic.buttonClicked(1);
    EXPECT_EQ(logic.ctl.status, QStringLiteral("READING OK"));
    EXPECT_EQ(logic.Tablaparametros(QStringLiteral("GET")),
              QStringLiteral("planta;clave;10.1.1.1;1883;tk;0003;1;120;;;;;;;;"));
    EXPECT_EQ(logic.Controlbarridos(QStringLiteral("GET")), QStringLiteral("81C0000A24090C00"));
    EXPECT_EQ(logic.ctl.scan.cell(1, gateway::Topic), QStringLiteral("tzo0003/p02/400103"));
}
