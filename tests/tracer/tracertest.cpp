/*
 * Runs the plotter and gateway logic without hardware: a button press goes through the logic to a
 * fake line, an emulated device answers on the virtual clock, and the test reads back what was
 * drawn or written. Each rig puts up its port guards before it builds and loads the logic, and
 * drops the logic before the guards. The constructors only offer a port; a test opens it with a
 * separate call before a run that needs answers.
 */
#include "tracer/tracertest.h"

#include "common/testenv.h"
#include "ports/port.h"
#include "taskeditor/textmetrics.h"

namespace tracertest {

namespace {

// The plot's own font.
const TextMetrics& plotMetrics() {
    // Static because a reference to it is returned and handed to every surface built here.
    static const PinnedFontMetrics metrics(tracer::kPlotFontSize);
    return metrics;
}

}  // namespace

RecordingSurface::RecordingSurface() : Surface(plotMetrics()) { setGeometry(0, 0, 11550, 6375); }

void RecordingSurface::doClear(qint32) {
    ++clears;
    // Lines and texts hold only what was drawn since the last clear, while the count of clears
    // keeps growing.
    lines.clear();
    texts.clear();
}

void RecordingSurface::doLine(double x1, double y1, double x2, double y2, qint32 c, int width) {
    lines.push_back({x1, y1, x2, y2, c, width});
}

void RecordingSurface::doText(double x, double y, const QString& text, qint32, bool) { texts.push_back({x, y, text}); }

QString application(const QStringList& traceRecords) {
    QStringList l{QStringLiteral("//ARCHIVO FUENTE DE CONTROL SECUENCIAL GRAFICO (Vr.4.3.1)"),
                  QStringLiteral("<PRG>Programa"), QStringLiteral("<INP>Entradas|8||8|")};
    // The two zeros are fixed, so the index must stay one digit; i = 3 gives
    // "<:INP003>ENTRA_4|1|p=3|||".
    for (int i = 0; i < 8; ++i) l << QStringLiteral("<:INP00%1>ENTRA_%2|1|p=%1|||").arg(i).arg(i + 1);
    l << QStringLiteral("</INP>") << QStringLiteral("<OUT>Salidas|8||8|");
    for (int i = 0; i < 8; ++i) l << QStringLiteral("<:OUT00%1>SALIDA_%2|1|p=%1|||").arg(i).arg(i + 1);
    // Numbers leave gaps here: paro is the second command but has p=3, so a list index is not a
    // position.
    l << QStringLiteral("</OUT>") << QStringLiteral("<CMD>Comandos|2||2|")
      << QStringLiteral("<:CMD000>arranque|1|p=0|||") << QStringLiteral("<:CMD003>paro|1|p=3|||")
      << QStringLiteral("</CMD>") << QStringLiteral("<AJS>Ajustes|2||2|")
      << QStringLiteral("<:AJS000>consigna|1|p=0|||") << QStringLiteral("<:AJS002>limite|1|p=2|||")
      << QStringLiteral("</AJS>") << QStringLiteral("<MON>Monitores|3||3|");
    for (int i = 0; i < 3; ++i) l << QStringLiteral("<:MON00%1>monitor_%2|1|p=%1|||").arg(i).arg(i + 1);
    l << QStringLiteral("</MON>") << QStringLiteral("<TRZ>Trazados") << traceRecords << QStringLiteral("</TRZ>")
      << QStringLiteral("</PRG>");
    return QStringLiteral("\r\n") + l.join(QStringLiteral("\r\n"));
}

// ---- PlotRig
// ---------------------------------------------------------------------------------------------------------

struct PlotRig::Guards {
    Guards(PlotRig& rig) : comm(rig.link.link.get()), store(&rig.core), host(&rig.host), files(&rig.files) {}
    PortGuard<CommPort> comm;
    PortGuard<Classcore> store;
    PortGuard<CommandHost> host;
    PortGuard<FileDialogPort> files;
};

PlotRig::PlotRig(const QStringList& traceRecords) {
    m_guards = std::make_unique<Guards>(*this);
    core.setCoreText(application(traceRecords));
    link.havePorts({QStringLiteral("ttyUSB0")});
    controller().slaveId = 2;
    logic = std::make_unique<FormplotLogic>(view, link.clock, plot);
    logic->Formload();
}

PlotRig::~PlotRig() {
    // Left to themselves, members die in reverse order of declaration, guards before logic; this
    // reset lets the logic end while its ports still stand.
    logic.reset();
    m_guards.reset();
}

QString PlotRig::open(const QString& list) {
    QString l = list;
    logic->Inicgraficador(l);
    return l;
}

void PlotRig::connect() { logic->comboportChosen(link.rowOf(QStringLiteral("ttyUSB0"))); }

void PlotRig::channel(int n, int gridRow, int formatRow) {
    logic->formatChosen(n, formatRow);
    // The trace box has one row more ahead of the grid's: grid row 1 is box row 2.
    logic->traceChosen(n, gridRow + 1);
}

void PlotRig::runFor(int ms, int button) {
    // The stop is scheduled first because the run button's call returns only once the trace has
    // ended.
    link.clock.at(link.clock.now + ms, [this] { logic->commandtrzClicked(2); });
    logic->commandtrzClicked(button);
}

QStringList PlotRig::frames() const {
    QStringList r;
    for (const FakeLine::Event& e : link.line.events)
        if (e.what.startsWith(QLatin1String("WRITE "))) r << e.what.mid(6);
    return r;
}

// ---- GatewayRig
// ------------------------------------------------------------------------------------------------------

struct GatewayRig::Guards {
    explicit Guards(GatewayRig& rig) : comm(rig.link.link.get()) {}
    PortGuard<CommPort> comm;
};

GatewayRig::GatewayRig()
    : gateway([this](const QByteArray& bytes, int delayMs) { link.line.deliver(bytes, delayMs); }) {
    m_guards = std::make_unique<Guards>(*this);
    // Closes the circle: what the logic writes reaches the gateway, whose answers come back
    // through the line after their delay.
    link.line.onWrite = [this](const QByteArray& bytes) { gateway.receive(bytes, link.clock.now); };
    link.havePorts({QStringLiteral("ttyUSB0")});
    logic = std::make_unique<FormremotoLogic>(view, link.clock);
    logic->Formload();
}

GatewayRig::~GatewayRig() {
    logic.reset();
    m_guards.reset();
}

void GatewayRig::connectPort() {
    view.portRow = link.rowOf(QStringLiteral("ttyUSB0"));
    logic->comboportChosen(view.portRow);
}

void GatewayRig::link_() {
    // The answer is queued before the click, since the confirmation is asked for during it.
    link.dialogs.answers << QStringLiteral("OK");
    logic->buttonClicked(0);
}

QStringList GatewayRig::takeLines() {
    const QStringList l = gateway.lines;
    gateway.lines.clear();
    return l;
}

}  // namespace tracertest
