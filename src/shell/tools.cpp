#include "shell/tools.h"

#include <optional>

#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "platform/longwork.h"
#include "platform/wait.h"
#include "ports/commport.h"
#include "ports/dialogport.h"
#include "ports/drawingport.h"
#include "ports/editorport.h"
#include "ports/indicatorport.h"
#include "ports/mainwindowport.h"
#include "ports/pictport.h"
#include "ports/propport.h"
#include "ports/simulatorport.h"
#include "ports/tracebuttonport.h"
#include "ports/tracerport.h"
#include "shell/tools_trace.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace tools {

namespace {

ToolState g_state;
std::function<QDateTime()> g_clock;

// Field n of a record, "" when the record or the field is missing.
QString recordField(const QString& key, int n) {
    return Modulegral::Itemlista(n, QStringLiteral("|"), core().Regpropval(key, QStringLiteral("ALL")));
}

QString deviceNumber() { return Modulegral::Rellenados(recordField(QStringLiteral(":DVC003"), 4)); }

bool clockOnConnect() { return Val(recordField(QStringLiteral(":DVC012"), 5)) > 0; }

// Owners of the status line's trace messages: the controller answers, it does not.
const QString kTraceAnswers = QStringLiteral("TRZ");
const QString kTraceSilent = QStringLiteral("TNR");

void message(const QString& text) {
    dialogs().Presentamensajes(QStringLiteral("TIME=3000"), text, QStringLiteral("Ok"), 0, QStringLiteral("CPL"));
}

// The traced values shown blank: no value is known from the controller.
void blankTracedValues() {
    simulators().Controlsimula(QStringLiteral("SET_TIP"), QString(), QString());
    simulators().Controlsimula(QStringLiteral("SET_TOT"), QString(), QString());
}

// The status line tells whether the traced controller answers; the values of one that stops answering are blanked.
void showTraceAnswers(bool answers) {
    const int state = answers ? 1 : -1;
    if (g_state.traceAnswers == state) return;
    g_state.traceAnswers = state;
    if (!answers) blankTracedValues();
    const QString id = QStringLiteral(" (Id Kor ") + QString::number(Val(recordField(QStringLiteral(":DVC003"), 4))) +
                       QLatin1Char(')');
    if (answers)
        indicators().Muestraprogreso(QStringLiteral("Trazando el Controlador") + id, QStringLiteral("MSG"),
                                     kTraceAnswers);
    else
        indicators().Muestraprogreso(
            QStringLiteral("El Controlador no Responde") + id + QStringLiteral(": Revise el Cable y el Id Kor"),
            QStringLiteral("MSG"), kTraceSilent);
}

void buttonRunning(const QString& tooltip) { traceButton().setTraceButton(22, tooltip); }
void buttonIdle() { traceButton().setTraceButton(37, QStringLiteral("Trazar / Simular  la Operación del Autómata")); }

QString endTrace();

// The target the serial-link service calls by name after every scan pass, as it calls the main window's
// Eventos_com: a completed pass comes back to the controller as "TRAZADOR".
class ScanTarget : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void Eventos_com(const QStringList& pstrArgumentos) {
        if (pstrArgumentos.value(0) == QLatin1String("TRAZADOR"))
            Modulegral::Controlherramientas(QStringLiteral("TRAZADOR"), pstrArgumentos.value(1));
    }
};

QObject* scanTarget() {
    static ScanTarget target;
    return &target;
}

QString startTrace() {
    if (!g_state.Tareastrazadas.isEmpty()) return endTrace();

    const QString openTasks = Trim(recordField(QStringLiteral(":DVC010"), 3));
    if (Left(openTasks, 4) != QLatin1String(";TSK")) {
        message(QStringLiteral("Se Debe Abrir la Tarea que se Desea Trazar"));
        return QString();
    }
    QStringList settings =
        Split(core().Regpropval(QStringLiteral(":DVC014"), QStringLiteral("ALL")) + QStringLiteral("|||||||||"),
              QStringLiteral("|"));
    if (Val(settings.at(1)) == 0) settings[1] = recordField(QStringLiteral(":DVC003"), 2);
    commLink().Modbuscontrol(QStringLiteral("SETBAUD"),
                             Val(settings.at(1)) > 0 ? settings.at(1) : QStringLiteral("9600"));

    if (!commLink().Modbuscontrol(QStringLiteral("ESTADO"), QString()).startsWith(QLatin1String("COM"))) {
        message(QStringLiteral("Para Trazar Variables Debe Abrir el Puerto"));
        return QString();
    }

    TraceInput in;
    in.period = settings.at(2);
    in.device = deviceNumber();
    in.inputRecords = core().Cantidadvariables(QStringLiteral(":INP"));
    for (int i = 0; i < 6; ++i) in.counts[i] = ValInt(settings.at(3 + i));
    in.openTasks = openTasks;
    in.stateKeys = [](const QString& entry) {
        return core().Listavariables(QStringLiteral(";EST") + Mid(entry, 2, 6), QStringLiteral("ST"), 0, 0, QString(),
                                     QStringLiteral("600"));
    };
    in.registerCount = [](bool eip, int n) {
        const QString key = (eip ? QStringLiteral(":EIP") : QStringLiteral(":EOT")) + ZeroFill(n, 3);
        return ValInt(recordField(key, 6));
    };
    const TracePlan plan = planTrace(in);
    // Positions and lengths have two digits in the scan list: a larger image cannot be scanned.
    if (!plan.fits) {
        message(QStringLiteral("Demasiadas Variables para Trazar: Reduzca las Variables Trazadas"));
        return QString();
    }

    commLink().Modbuscontrol(QStringLiteral("TRAZADO"), QStringLiteral("Eventos_com|TRAZADOR"), scanTarget());
    simulators().Controlsimula(QStringLiteral("LOAD_EIP"), QString(), QString());
    simulators().Controlsimula(QStringLiteral("LOAD_EOT"), QString(), QString());
    // Nothing is known of the controller until it answers.
    blankTracedValues();
    g_state.traceAnswers = 0;
    g_state.Imagenentradas = QString(32, QLatin1Char('0'));
    g_state.Imagensalidas = QString(36, QLatin1Char('0'));
    g_state.Clavesestados = plan.stateKeys;
    g_state.Mapabarrido = plan.directory;
    commLink().Modbuscontrol(QStringLiteral("BARRIDO"), plan.scanList);
    g_state.Tareastrazadas = plan.tracedTasks;
    g_state.traceDevice = in.device;
    buttonRunning(QStringLiteral("Finalizar Trazado del Autómata"));
    return QString();
}

QString endTrace() {
    if (g_state.Tareastrazadas.isEmpty()) return QString();
    simulators().Ubicaeestados(QStringLiteral(";EST000") + Mid(g_state.Tareastrazadas, 5, 6), QStringLiteral("HIDE"));
    g_state.Tareastrazadas.clear();
    buttonIdle();
    commLink().Modbuscontrol(QStringLiteral("BARRIDO"), QStringLiteral("OFF"));
    commLink().Modbuscontrol(QStringLiteral("SETBAUD"), QStringLiteral("38400"));
    editor().Controledit(QStringLiteral("PAINT"), QString());
    // What the status line said of the traced controller is no longer so.
    if (g_state.traceAnswers != 0) indicators().clearMessage(g_state.traceAnswers > 0 ? kTraceAnswers : kTraceSilent);
    g_state.traceAnswers = 0;
    return QString();
}

QString traceStep(const QString& image) {
    // An Id Kor chosen while the trace runs: the trace starts again on it, and this pass, which polled the
    // controller of the old one, is not shown.
    if (!g_state.Tareastrazadas.isEmpty() && deviceNumber() != g_state.traceDevice) {
        endTrace();
        return startTrace();
    }
    // An empty image: a scan pass that the controller answered nothing to.
    const bool silent = image.isEmpty() && !g_state.Tareastrazadas.isEmpty();
    const QString shown = tracedStates(g_state.Tareastrazadas, g_state.Clavesestados, image);
    if (!simulators().Ubicaeestados(shown, QString())) {
        endTrace();
        buttonIdle();
        commLink().Modbuscontrol(QStringLiteral("BARRIDO"), QStringLiteral("OFF"));
        commLink().Modbuscontrol(QStringLiteral("SETBAUD"), QStringLiteral("38400"));
        return QString();
    }
    if (silent) {
        showTraceAnswers(false);
        return QString();
    }
    if (!g_state.Tareastrazadas.isEmpty()) showTraceAnswers(true);
    copyTracedValues(g_state.Mapabarrido, image, g_state.Imagenentradas, g_state.Imagensalidas);
    simulators().Controlsimula(QStringLiteral("SET_TIP"), g_state.Imagenentradas, QString());
    simulators().Controlsimula(QStringLiteral("SET_TOT"), g_state.Imagensalidas, QString());
    return QString();
}

QString writeClock(const QString& word) {
    if (word == QLatin1String("SND_RTCK") && !clockOnConnect()) return QString();
    // The clock a connection sends is part of its search; one the user sends waits for no other work on the port
    // and holds the port until it is written.
    std::optional<LongWork> sending;
    if (word != QLatin1String("SND_RTCK")) {
        const QString work = LongWork::running();
        if (!work.isEmpty()) {
            indicators().Muestraprogreso(work, QStringLiteral("NO_FOCUS"), QStringLiteral(" "));
            return QString();
        }
        sending.emplace(kSendingWord);
    }
    const QDateTime now = g_clock ? g_clock() : QDateTime::currentDateTime();
    commLink().Modbuscontrol(QStringLiteral("SETBAUD"), QStringLiteral("9600"));
    commLink().Modbuscontrol(QStringLiteral("ENVIA"), clockFrame(word, deviceNumber(), now));
    Modulegral::Esperageneral(100);
    commLink().Modbuscontrol(QStringLiteral("SETBAUD"), QStringLiteral("38400"));
    return QString();
}

QString endSimulation() {
    simulators().Controlsimula(QStringLiteral("FIN_SIM"), QString(), QString());
    if (simulators().Leemodosimula() == QLatin1String("RUNNING")) simulators().Fijamodosimula(QStringLiteral("STOPED"));
    if (!g_state.Tareasimulada.isEmpty()) {
        simulators().Ubicaeestados(QStringLiteral(";EST000") + Mid(g_state.Tareasimulada, 6), QStringLiteral("HIDE"));
        editor().Controledit(QStringLiteral("PAINT"), QString());
        g_state.Tareasimulada.clear();
        buttonIdle();
    }
    return QString();
}

QString startSimulation() {
    if (Mid(core().TaskFocus(), 5, 4) != QLatin1String(";TSK")) {
        message(QStringLiteral("Se Debe Abrir la Tarea que se Desea Simular"));
        return QString();
    }
    simulators().Controlsimula(QStringLiteral("LOAD_SIP"), QString(), QString());
    simulators().Controlsimula(QStringLiteral("LOAD_SOT"), QString(), QString());
    simulators().Fijamodosimula(QStringLiteral("RUNNING"));
    simulators().Controlsimula(QStringLiteral("INIC_SIM"), QString(), QString());
    // A simulation that did not start (no task simulator) leaves the trace button idle.
    if (simulators().Leemodosimula() != QLatin1String("RUNNING")) return QString();
    g_state.Tareasimulada = core().TaskFocus();
    buttonRunning(QStringLiteral("Finalizar Simulación del Autómata"));
    return QString();
}

QString simulationStep(const QString& status) {
    const QStringList parts = Split(status + QLatin1Char('|'), QStringLiteral("|"));
    QString outputs = parts.value(1);
    if (!parts.value(0).isEmpty()) {
        const QString states = simulatedStateList(g_state.Tareasimulada, parts.at(0));
        if (states != g_state.Ultimosestados && !simulators().Ubicaeestados(states, QString())) {
            endSimulation();
            outputs.clear();
            buttonIdle();
        }
        g_state.Ultimosestados = states;
    }
    if (!outputs.isEmpty()) simulators().Controlsimula(QStringLiteral("SET_SOT"), outputs, QString());
    return QString();
}

QString openPlotter() {
    QString list = g_state.Listagrafica;
    tracerWindows().Inicgraficador(list);
    if (list != g_state.Listagrafica) {
        // The first opening only learns the list the trace records give: the application did not change.
        if (!g_state.Listagrafica.isEmpty()) indicators().Marcamodificado(QStringLiteral("SAVE"), 0);
        g_state.Listagrafica = list;
    }
    return QString();
}

// The clock goes and the editor is repainted without the state marks.
void hideDebugDisplay() {
    g_state.debugDisplayShown = false;
    Moduleedita::Relojsimulacion(QStringLiteral("HID_TIM"));
    simulators().Ubicaeestados(QStringLiteral(";EST200TSK000"), QStringLiteral("HIDE"));
    editor().Controledit(QStringLiteral("PAINT"), QString());
}

QString startDebug() {
    simulators().Controlsimula(QStringLiteral("LOAD_SIP"), QString(), QString());
    simulators().Controlsimula(QStringLiteral("LOAD_SOT"), QString(), QString());
    simulators().Fijamodosimula(QStringLiteral("DEBUGGING"));
    // The clock shows the firmware's time, which a new run goes on from.
    Moduleedita::Relojsimulacion(QStringLiteral("INI_TIM"));
    Moduleedita::setClockTime(simulators().firmwareTimeUs());
    g_state.debugDisplayShown = true;
    {
        const BusyGuard running(g_state.debugRunning);
        simulators().Ejecutacontinuo();
    }
    // A run ended by another writer of the mode word left its display up.
    if (g_state.debugDisplayShown && simulators().Leemodosimula() != QLatin1String("DEBUGGING")) hideDebugDisplay();
    return QString();
}

QString endDebug() {
    if (simulators().Leemodosimula() != QLatin1String("DEBUGGING")) return QString();
    simulators().Fijamodosimula(QStringLiteral("STOPED"));
    hideDebugDisplay();
    buttonIdle();
    return QString();
}

}  // namespace

const ToolState& state() { return g_state; }

void resetState() { g_state = ToolState(); }

void setClock(std::function<QDateTime()> clock) { g_clock = std::move(clock); }

}  // namespace tools

namespace Modulegral {

QString Controlherramientas(const QString& Ordenherramienta, const QString& pstrComplemento) {
    using namespace tools;
    const QString& w = Ordenherramienta;
    const auto is = [&w](const char* word) { return w == QLatin1String(word); };

    if (is("GRAFICADOR")) return openPlotter();
    if (is("REMOTO")) {
        tracerWindows().Controlremoto(QString(), QString());
        return QString();
    }
    if (is("LADDER") || is("CIRCUIT")) {
        pictView().Controlpict(w, QString());
        return QString();
    }
    if (is("IMPORTASK")) {
        if (core().Importaobjetos(QStringLiteral("IMP_TAREAS"), mainWindow().GetDirname(), pstrComplemento) ==
            QLatin1String("OK"))
            dialogs().Presentamensajes(QStringLiteral("TIME=5000"),
                                       QStringLiteral("Debe Completar la Interconexión de las Tareas Agregadas"),
                                       QStringLiteral("Ok"), 200, QStringLiteral("CPL"));
        return QString();
    }
    if (is("INI_SIMULA")) return startSimulation();
    if (is("SIMULACION")) return simulationStep(pstrComplemento);
    if (is("FIN_SIMULA")) return endSimulation();
    if (is("INI_DEBUG")) return startDebug();
    if (is("PROC_DEBUG")) {
        // The clock shows the firmware's time: the pass moved it by a tick of the firmware's own period.
        Moduleedita::setClockTime(simulators().firmwareTimeUs());
        wait::pass();
        return QString();
    }
    if (is("FIN_DEBUG")) return endDebug();
    if (is("INI_TRAZADO")) return startTrace();
    if (is("STAT_TRAZA")) {
        const QString traced = g_state.Tareastrazadas;
        const bool debugging = simulators().Leemodosimula() == QLatin1String("DEBUGGING");
        simulators().Fijamodosimula(QStringLiteral("STOPED"));
        // A debugging run ends with its display, as the user's stop ends it, while the command goes on; the trace
        // button is the trace's or the task simulation's.
        if (debugging && g_state.debugDisplayShown) hideDebugDisplay();
        return traced;
    }
    if (is("TRAZADOR")) return traceStep(pstrComplemento);
    if (is("FIN_TRAZADO")) return endTrace();
    if (is("READ_AUTO")) return clockOnConnect() ? QStringLiteral("OK") : QStringLiteral("XX");
    if (is("FIX_HOUR") || is("FIX_DATE") || is("SND_RTCK")) return writeClock(w);
    if (is("FIX_AUTO")) {
        core().Regpropsave(QStringLiteral(":DVC012"),
                           clockOnConnect() ? QStringLiteral("|||||0") : QStringLiteral("|||||1"));
        return QString();
    }
    if (is("DOWNEXAMPLE")) {
        propertySheets().Propcontrol(QStringLiteral("IMPORT"), QStringLiteral("Ejemplos desde la Web|EXAMPLE|"));
        return QString();
    }
    return QString();
}

}  // namespace Modulegral

#include "tools.moc"
