#include "simulator/modulesimula_commands.h"

#include <memory>

#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "ports/editorport.h"
#include "ports/indicatorport.h"
#include "ports/simtimerport.h"
#include "ports/simulatorport.h"
#include "ports/toolport.h"
#include "simulator/modulesimula_cpu.h"
#include "simulator/modulesimula_debug.h"
#include "simulator/modulesimula_pseudo.h"
#include "simulator/runpacer.h"
#include "simulator/tasksimulator.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace {

// The task simulation keeps to the run clock: each tick of the simulator, a twentieth of a second of the model,
// runs once that time has passed. The main window's timer looks at the clock more often than that, and a late
// timer (a busy machine) is made up by running the ticks due back to back; a stall of more than a second is
// dropped, as the model would otherwise hurry through it.
constexpr qint64 kTickUs = 1000000 / TaskSimulator::kTicksPerSecond;
constexpr int kTimerMs = 10;
constexpr qint64 kMostMadeUpUs = 1000000;
// Owners of the task simulation's messages on the status line: what it does not run, a division by zero. Both go
// when the simulation stops.
const QString kLeftOutOwner = QStringLiteral("SNE");
const QString kDivisionOwner = QStringLiteral("SIM");
// The longest status line the main window shows whole on the smallest screen (1024 pixels wide).
constexpr int kStatusChars = 125;

struct State {
    QString mode;
    QString inputs;   // simulated input list: items key;field 0;...;field 5 joined by "|"
    QString outputs;  // simulated output list
    QString tracedInputs;
    QString tracedOutputs;
    QString inputImage;
};

State g_state;
// The pace of the running task simulation; none while it is not running.
std::unique_ptr<RunPacer> g_pace;

void wire(TaskSimulator& s) {
    s.setInputSource([] { return Modulesimula::Controlsimula(QStringLiteral("READ_SIP"), QString(), QString()); });
    s.setPublisher(
        [](const QString& status) { toolController().Controlherramientas(QStringLiteral("SIMULACION"), status); });
    s.setDivisionNote([] {
        indicators().Muestraprogreso(QStringLiteral("División por Cero en la Simulación: el Resultado es 0"),
                                     QStringLiteral("MSG"), kDivisionOwner);
    });
}

std::unique_ptr<TaskSimulator>& simulatorInstance() {
    static std::unique_ptr<TaskSimulator> s;
    if (!s) {
        s = std::make_unique<TaskSimulator>();
        wire(*s);
    }
    return s;
}

QString listing(const char* prefix, const char* mode) {
    return core().Listavariables(QLatin1String(prefix), QLatin1String(mode));
}

// The items of a list until the first empty one, each split at ";" (key, then fields 0 to 5).
QList<QStringList> itemsOf(const QString& list) {
    QList<QStringList> items;
    for (const QString& item : Split(list, QStringLiteral("|"))) {
        if (item.isEmpty()) break;
        items.append(item.split(QLatin1Char(';')));
    }
    return items;
}

void paintValue(const QString& key, const QString& value) {
    editor().Controledit(QStringLiteral("SIMVAL"), key + QLatin1Char('=') + value);
}

void paintLed(const QString& key, const QString& value, const QString& threshold) {
    editor().Controledit(QStringLiteral("SIMLED"), key + QLatin1Char('=') + Modulegral::Rellenacinco(value) +
                                                       QLatin1Char('>') + Modulegral::Rellenacinco(threshold));
}

// Word n of a hex word text as a number 0 to 65535; false when the text holds no such word.
bool hexWord(const QString& hex, int n, int& value) {
    const QString digits = Mid(hex, 4 * n + 1, 4);
    if (digits.size() < 4) return false;
    value = ValInt(QStringLiteral("&H") + digits) & 0xFFFF;
    return true;
}

void paintInputs(const QString& list, const QString& gap) {
    for (const QStringList& f : itemsOf(list)) {
        paintValue(f.value(1), gap + f.value(2));
        paintLed(f.value(1), f.value(2), f.value(3));
    }
}

void loadInputs() {
    g_state.inputs = listing(":SIP", "SI");
    if (g_state.inputs.isEmpty()) return;
    paintInputs(g_state.inputs, QStringLiteral("  "));
    QString values;
    QString flags;
    for (const QStringList& f : itemsOf(g_state.inputs)) {
        values += QString::asprintf("%04X", static_cast<unsigned>(ValInt(f.value(2))) & 0xFFFFu);
        flags += Val(f.value(2)) > Val(f.value(3)) ? QStringLiteral("FF") : QStringLiteral("00");
    }
    Modulesimula::Cargaentradas(values + QLatin1Char('|') + flags);
}

// The simulated input whose field 0 is ":" + reference: its record key and fields 0 to 5.
bool findInput(const QString& reference, QStringList& item) {
    if (reference.isEmpty()) return false;
    const int at = InStr(g_state.inputs, QStringLiteral(";:") + reference);
    if (at <= 7) return false;
    const int start = at - 7;
    const int end = InStr(g_state.inputs, QStringLiteral("|"), start);
    item = (end > 0 ? Mid(g_state.inputs, start, end - start) : Mid(g_state.inputs, start)).split(QLatin1Char(';'));
    return true;
}

void paintLedWord(const QString& hex) {
    int led = 0;
    if (hexWord(hex, 0, led)) paintLed(QStringLiteral(":LED000"), QString::number(led), QStringLiteral("0"));
}

// Traced items: the value of each is word p + offset, p from its field 3 ("p=" and the position). An empty image
// shows every item blank: no value is known.
void paintTraced(const QString& list, const QString& hex, int offset, const char* ledKind) {
    for (const QStringList& f : itemsOf(list)) {
        if (hex.isEmpty()) {
            paintValue(f.value(1), QString());
            continue;
        }
        int value = 0;
        if (!hexWord(hex, SaturateInt(qint64(ValInt(Mid(f.value(4), 3))) + offset), value)) continue;
        paintValue(f.value(1), QString::number(value));
        if (f.value(1).startsWith(QLatin1String(ledKind))) paintLed(f.value(1), QString::number(value), f.value(3));
    }
}

QString startSimulation() {
    TaskSimulator& s = Modulesimula::taskSimulator();
    s.Creaentorno(core());
    const QString program = s.Traduceaplicacion(core().Corefile(QStringLiteral("APP")) + QStringLiteral("\r\n"));
    if (s.taskOutOfRange() >= 0) {
        s.setProgram(QString());
        g_pace.reset();
        simulationTimer().setSimulationTimer(kTimerMs, false);
        Modulesimula::Fijamodosimula(QStringLiteral("STOPED"));
        dialogs().Presentamensajes(QStringLiteral("TIME=3000"),
                                   QStringLiteral("No se Puede Simular la Tarea %1: Solo se Simulan las Tareas 0 a %2")
                                       .arg(s.taskOutOfRange())
                                       .arg(TaskSimulator::kTasks - 1),
                                   QStringLiteral("Ok"), 0, QStringLiteral("CPL"));
        return QStringLiteral("ERROR");
    }
    s.setProgram(program);
    // Every maneuver and condition the simulator does not run is told once, at the start: its results would differ
    // from the firmware's, or the build refuses it. The error log names each; the status line names them too, or,
    // when they would not fit in it, counts them and points to the log.
    const QStringList& leftOut = s.leftOut();
    if (!leftOut.isEmpty()) {
        const QString heading = QStringLiteral("La Simulación no Ejecuta: ");
        const QString count = leftOut.size() == 1
                                  ? QStringLiteral("La Simulación no Ejecuta 1 Elemento")
                                  : QStringLiteral("La Simulación no Ejecuta %1 Elementos").arg(leftOut.size());
        QString line = leftOut.size() == 1 ? heading + leftOut.first()
                                           : count + QStringLiteral(": ") + leftOut.join(QStringLiteral("; "));
        if (line.size() > kStatusChars) line = count + QStringLiteral(": Vea el Registro de Fallas AppErr.log");
        indicators().Muestraprogreso(line, QStringLiteral("MSG"), kLeftOutOwner);
        for (const QString& item : leftOut) Modulegral::Reportefallas(heading + item);
    }
    g_pace = std::make_unique<RunPacer>(Modulesimula::runClock(), kMostMadeUpUs);
    g_pace->start();
    simulationTimer().setSimulationTimer(kTimerMs, true);
    return QString();
}

// The ticks that are due on the run clock, then the status of the last one.
void runDueTicks() {
    if (!g_pace) return;
    const int due = g_pace->takeDue(kTickUs);
    if (due == 0) return;
    TaskSimulator& s = Modulesimula::taskSimulator();
    for (int tick = 0; tick < due; ++tick) s.Ejecutaciclo();
    s.Publicaestados();
}

class TaskSimulatorPort final : public SimulatorPort {
public:
    void Fijamodosimula(const QString& word) override { Modulesimula::Fijamodosimula(word); }
    QString Leemodosimula() override { return Modulesimula::Leemodosimula(); }
    QString Controlsimula(const QString& word, const QString& argument, const QString& argument2) override {
        return Modulesimula::Controlsimula(word, argument, argument2);
    }
    void Ejecutacontinuo() override { Modulesimula::Ejecutacontinuo(); }
    void Cargamemoria(const QString& image) override { Modulesimula::Cargamemoria(image); }
    qint64 firmwareTimeUs() override { return Modulesimula::firmwareTimeUs(); }
    void forgetFirmware() override { Modulesimula::forgetFirmware(); }
};

}  // namespace

namespace Modulesimula {

void Fijamodosimula(const QString& word) {
    const bool runEnds = g_state.mode == QLatin1String("DEBUGGING") && word != g_state.mode;
    g_state.mode = word;
    // Whatever ends a debugging run (the user, a command, a build, an open, leaving) takes the mode from it here.
    if (runEnds) debuggingEnded();
}

QString Leemodosimula() { return g_state.mode; }

void Cargaentradas(const QString& image) {
    g_state.inputImage = image;
    writeInputBuffers(image);
}

QString inputImage() { return g_state.inputImage; }

TaskSimulator& taskSimulator() { return *simulatorInstance(); }

SimulatorPort& port() {
    static TaskSimulatorPort impl;
    return impl;
}

void resetState() {
    g_state = State();
    g_pace.reset();
    cpuCore() = Hc08Cpu();
    resetDebugState();
    resetPseudoState();
    simulatorInstance() = std::make_unique<TaskSimulator>();
    wire(*simulatorInstance());
}

QString Controlsimula(const QString& word, const QString& argument, const QString& argument2) {
    const auto is = [&word](const char* w) { return word == QLatin1String(w); };
    if (is("LOAD_SIP")) {
        loadInputs();
    } else if (is("LOAD_SOT")) {
        g_state.outputs = listing(":SOT", "SI");
    } else if (is("GET_SIP")) {
        QStringList item;
        if (findInput(argument, item)) return core().Regpropval(item.value(0), QStringLiteral("1"));
    } else if (is("CHG_SIP")) {
        QStringList item;
        if (!findInput(argument, item)) return QString();
        const QString value = !argument2.isEmpty()                      ? argument2
                              : Val(item.value(2)) > Val(item.value(3)) ? item.value(5)
                                                                        : item.value(6);
        {
            // A simulated input's value is kept with the application, but changing it is no edit of the logic.
            const WithoutEditMarks quiet;
            core().Regpropsave(item.value(0), QLatin1Char('|') + value + QLatin1Char('|'));
        }
        loadInputs();
    } else if (is("READ_SIP")) {
        return listing(":SIP", "SV");
    } else if (is("SET_SOT")) {
        paintLedWord(argument);
        const QList<QStringList> outputs = itemsOf(g_state.outputs);
        for (int i = 0; i < outputs.size(); ++i) {
            int value = 0;
            if (!hexWord(argument, i + 1, value)) continue;
            const QStringList& f = outputs.at(i);
            paintValue(f.value(1), QString::number(value));
            paintLed(f.value(1), QString::number(value), f.value(3));
        }
        paintInputs(g_state.inputs, QString());
    } else if (is("LOAD_EIP")) {
        g_state.tracedInputs = listing(":EIP", "SI");
        paintInputs(g_state.tracedInputs, QStringLiteral("  "));
    } else if (is("LOAD_EOT")) {
        g_state.tracedOutputs = listing(":EOT", "SI");
    } else if (is("SET_TIP")) {
        paintTraced(g_state.tracedInputs, argument, 0, ":INP");
    } else if (is("SET_TOT")) {
        paintLedWord(argument);
        paintTraced(g_state.tracedOutputs, argument, 1, ":OUT");
    } else if (is("INIC_SIM")) {
        return startSimulation();
    } else if (is("PROC_SIM")) {
        runDueTicks();
    } else if (is("FIN_SIM")) {
        g_pace.reset();
        simulationTimer().setSimulationTimer(kTimerMs, false);
        for (const QString& owner : {kLeftOutOwner, kDivisionOwner}) indicators().clearMessage(owner);
    }
    return QString();
}

}  // namespace Modulesimula
