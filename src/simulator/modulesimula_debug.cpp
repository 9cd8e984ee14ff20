#include "simulator/modulesimula_debug.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <utility>

#include "platform/basictext.h"
#include "platform/modulegral_folders.h"
#include "platform/wait.h"
#include "ports/cpuwindowport.h"
#include "ports/dialogport.h"
#include "ports/mainwindowport.h"
#include "ports/simulatorport.h"
#include "ports/toolport.h"
#include "simulator/modulesimula_commands.h"
#include "simulator/modulesimula_cpu.h"
#include "simulator/modulesimula_pseudo.h"
#include "simulator/modulesimula_window.h"
#include "simulator/runpacer.h"
#include "store/classcore.h"
#include "store/modulegral.h"
#include "store/taskstates.h"

using namespace txt;

namespace Modulesimula {
namespace {

constexpr int kTasks = 24;
constexpr int kMaxSymbolLines = 30000;

// The MC9S08SH32's TPM1 and the bus clock it counts.
constexpr uint16_t kTpm1Sc = 0x0020;
constexpr uint16_t kTpm1ModH = 0x0023;
constexpr uint16_t kTpm1ModL = 0x0024;
constexpr qint64 kBusHz = 4000000;
constexpr qint64 kDefaultTickUs = 20000;

RunClock* g_runClock = nullptr;

struct DebugState {
    std::vector<FirmwareSymbol> symbols;
    DebugKey key;
    std::array<QStringList, kTasks> stateTables;
    // No pass has run since the processor's reset: the firmware's start-up, which reads the input pins into the
    // input buffers, comes with the next one.
    bool startUp = true;
    qint64 firmwareUs = 0;
};

DebugState g_debug;

QString binPath(const char* file) { return Modulegral::Rutatrabajo() + QStringLiteral("/Bin/") + QLatin1String(file); }

// The linked address of every global symbol of the linker map, as four upper-case hex digits.
QHash<QString, QString> mapAddresses(const QString& path) {
    QHash<QString, QString> addresses;
    if (!QFileInfo::exists(path)) return addresses;
    const QString text = Modulegral::Retrieve(path, -1);
    if (text == QLatin1String("ERROR")) return addresses;
    // Symbol lines: an optional "C:" or blanks, the value in hex, the name, the module.
    static const QRegularExpression line(QStringLiteral("^(?:[A-Z]:|\\s)\\s*([0-9A-Fa-f]{4,8})\\s+(\\S+)"),
                                         QRegularExpression::MultilineOption);
    auto it = line.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (!addresses.contains(m.captured(2))) addresses.insert(m.captured(2), UCase(Right(m.captured(1), 4)));
    }
    return addresses;
}

std::optional<int> symbolAddress(const char* name) {
    const QString text = Buscasimbolo(QLatin1String(name));
    if (text.isEmpty()) return std::nullopt;
    return Hexapalabra(text);
}

void leaveDebugging() {
    if (Leemodosimula() == QLatin1String("DEBUGGING"))
        toolController().Controlherramientas(QStringLiteral("FIN_DEBUG"), QString());
}

void tell(const QString& message) {
    Mensajesimulador(message);
    dialogs().Presentamensajes(QStringLiteral("TIME=5000"), message, QStringLiteral("Ok"), 0, QStringLiteral("CPL"));
}

}  // namespace

void Cargamemoria(const QString& imageText) {
    const Hc08Image image = loadImage(imageText);
    if (!image.ok()) {
        Modulegral::Reportefallas(QStringLiteral("Modulesimula: Func:Cargamemoria - ") + image.errorText());
        Mensajesimulador(image.errorText());
    }
    Cargasimbolos();
    for (int t = 0; t < kTasks; ++t) g_debug.stateTables[static_cast<size_t>(t)] = taskstates::stateTable(core(), t);
    Ensamblapseudocodigo();
    Reiniciacpu(QStringLiteral("RESET"));
}

void forgetFirmware() {
    cpuCore() = Hc08Cpu();
    g_debug = DebugState();
    cpuWindow().clearRun();
}

// ---- Symbols --------------------------------------------------------------------------------------------------------

void Cargasimbolos() {
    const QString path = binPath("xx.rel");
    if (!QFileInfo::exists(path)) return;
    const QString text = Modulegral::Retrieve(path);
    if (text.isEmpty()) return;

    QHash<QString, QString> linked;
    bool mapRead = false;
    bool relocatable = false;  // the area of the lines that follow: symbols before any area are absolute
    std::vector<FirmwareSymbol> found;
    int symbolLines = 0;
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.startsWith(QLatin1String("A "))) {
            // "A name size n flags f addr a": flag 08 marks an absolute area.
            const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const int flags = words.indexOf(QStringLiteral("flags"));
            relocatable = flags < 0 || !(ValInt(QStringLiteral("&H") + words.value(flags + 1)) & 0x08);
            continue;
        }
        if (!line.startsWith(QLatin1Char('S'))) continue;
        if (++symbolLines > kMaxSymbolLines) break;
        // "S name Def hhhh": a symbol defined here; "Ref" lines name symbols of other modules.
        const QStringList words = line.mid(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() < 2 || !words.at(1).startsWith(QLatin1String("Def"))) continue;
        FirmwareSymbol symbol{words.at(0), Right(words.at(1).mid(3), 4)};
        if (relocatable) {
            if (!mapRead) {
                linked = mapAddresses(binPath("xx.map"));
                mapRead = true;
            }
            const auto at = linked.constFind(symbol.name);
            if (at == linked.constEnd()) continue;
            symbol.address = *at;
        }
        found.push_back(symbol);
    }
    g_debug.symbols = std::move(found);
}

QString Buscasimbolo(const QString& name) {
    for (const FirmwareSymbol& s : g_debug.symbols)
        if (s.name == name) return s.address;
    return {};
}

const std::vector<FirmwareSymbol>& symbols() { return g_debug.symbols; }

// ---- Debug key ------------------------------------------------------------------------------------------------------

QString DebugKey::missingSymbol() const {
    const std::pair<const char*, const std::optional<int>*> needed[] = {
        {"_TASKL24_", &taskLoopEnd}, {"_BUF03_", &inputs},  {"_BUF0C_", &inputFlags},
        {"_BUFLED_", &led},          {"_BUF0B_", &outputs}, {"_ESTADO_", &states}};
    for (const auto& [name, address] : needed)
        if (!address->has_value()) return QLatin1String(name);
    return {};
}

void buildDebugKey() {
    DebugKey key;
    key.taskLoopEnd = symbolAddress("_TASKL24_");
    key.inputs = symbolAddress("_BUF03_");
    key.inputFlags = symbolAddress("_BUF0C_");
    key.led = symbolAddress("_BUFLED_");
    key.outputs = symbolAddress("_BUF0B_");
    key.states = symbolAddress("_ESTADO_");
    // The open-task list: one ";TSK" nnn ":" per task window, each becoming "0" nnn.
    QString open = Trim(core().Regpropval(QStringLiteral(":DVC010"), QStringLiteral("3")));
    open = Replace(Replace(open, QStringLiteral(";TSK"), QStringLiteral("0")), QStringLiteral(":"), QString());
    for (int i = 0; i + 4 <= open.size(); i += 4) key.tasks.push_back(ValInt(open.mid(i, 4)));
    g_debug.key = std::move(key);
}

const DebugKey& debugKey() { return g_debug.key; }

// ---- Processor ------------------------------------------------------------------------------------------------------

void Reiniciacpu(const QString& word) {
    if (word == QLatin1String("RESET")) {
        cpuCore().reset(static_cast<uint16_t>(Hexapalabra(Buscasimbolo(QStringLiteral("_STKADR_")))));
        g_debug.startUp = true;
        g_debug.firmwareUs = 0;
    }
    Presentaregistros();
}

const std::array<QStringList, 24>& stateTables() { return g_debug.stateTables; }

QString stateReference(int task, int stateByte) {
    const QString suffix = QStringLiteral("TSK") + Modulegral::Rellenatres(QString::number(task));
    // The firmware keeps the whole state number in the byte (its entry mark is elsewhere).
    const int index = (stateByte & 0xFF) - 1;
    if (task >= 0 && task < kTasks) {
        const QStringList& table = g_debug.stateTables[static_cast<size_t>(task)];
        if (index >= 0 && index < table.size()) return table.at(index);
    }
    return QStringLiteral(";EST0-1") + suffix;
}

// ---- Run and single step --------------------------------------------------------------------------------------------

bool runPass() {
    const int end = g_debug.key.taskLoopEnd.value_or(-1);
    return cpuCore().run(end, kPassInstructions).reason != Hc08StopReason::IllegalOpcode;
}

qint64 tickPeriodUs() {
    const Hc08Memory& memory = cpuCore().memory();
    const int control = memory.read(kTpm1Sc);
    const qint64 modulo = memory.read(kTpm1ModH) << 8 | memory.read(kTpm1ModL);
    // Clock source 1 is the bus clock; bits 0 to 2 are the prescaler's power of two.
    if (((control >> 3) & 3) == 1 && modulo > 0) return (modulo + 1) * (qint64(1) << (control & 7)) * 1000000 / kBusHz;
    const double frequency = Val(core().Regpropval(QStringLiteral(":SHD000"), QStringLiteral("1")));
    return frequency >= 1 && frequency <= 1000000 ? static_cast<qint64>(1000000 / frequency) : kDefaultTickUs;
}

qint64 firmwareTimeUs() { return g_debug.firmwareUs; }

void windowClosed() { leaveDebugging(); }

void debuggingEnded() {
    Mensajesimulador(QStringLiteral("Simulación Detenida en ") + RunPacer::timeText(g_debug.firmwareUs));
}

void endRun() { leaveDebugging(); }

void setRunClock(RunClock* clock) { g_runClock = clock; }

RunClock& runClock() { return g_runClock ? *g_runClock : RunClock::real(); }

void Ejecutacontinuo() {
    const bool loaded = cpuCore().memory().hasImage();
    const QString missing = g_debug.key.missingSymbol();
    if (!loaded || !missing.isEmpty()) {
        // The debugging mode goes first, so that the refusal is the window's last word.
        leaveDebugging();
        tell(loaded ? QStringLiteral("No se Puede Procesar: el Firmware no Define el Símbolo ") + missing
                    : QStringLiteral("No se Puede Procesar: no hay Firmware Cargado, Compile la Aplicación"));
        return;
    }
    // The window is how the user reaches the processor: a debug run brings it up, without taking the focus.
    const auto debugging = [] { return Leemodosimula() == QLatin1String("DEBUGGING"); };
    const bool paced = debugging();
    if (paced) cpuWindow().showWindow();
    // A command that closes or replaces the application ends the run (and the debug link) before it runs.
    const wait::EndedBy ending(leaveDebugging);
    const auto stopped = [&] { return !debugging() || mainWindow().Terminar() != 0; };
    RunPacer pacer(runClock());
    pacer.start();
    do {
        if (paced && !pacer.awaitPass(stopped)) break;
        if (!runPass()) {
            // The debugging mode goes first, so that the fault is the window's last word.
            leaveDebugging();
            tell(cpuCore().fault().text());
            Presentaregistros();
            return;
        }
        // The start-up read the input pins over what the editor's inputs had written: they are written again, so
        // that the firmware reads what the editor shows.
        if (std::exchange(g_debug.startUp, false)) writeInputBuffers(inputImage());
        const qint64 period = tickPeriodUs();
        pacer.passed(period);
        g_debug.firmwareUs += period;
        Reportadepuracion();
        if (paced) Mensajesimulador(QStringLiteral("Tiempo simulado ") + RunPacer::timeText(g_debug.firmwareUs));
        toolController().Controlherramientas(QStringLiteral("PROC_DEBUG"), QString());
    } while (!stopped());
    // A run that leaving the program ended takes the debug link and its display with it.
    leaveDebugging();
}

void Ejecutaavance() {
    Buscapseudocodigo();
    cpuCore().step();
    Presentaregistros();
    Presentamemoria();
    Presentavariables();
}

void Reportadepuracion() {
    const DebugKey& key = g_debug.key;
    if (!key.missingSymbol().isEmpty()) return;
    const Hc08Memory& memory = cpuCore().memory();
    QString states;
    for (const int task : key.tasks) {
        const int byte = task >= 0 && task < kTasks ? memory.read(static_cast<uint16_t>(*key.states + task)) : 0;
        states += stateReference(task, byte);
    }
    port().Ubicaeestados(states, QString());
    Controlsimula(QStringLiteral("SET_SOT"), Leememoria(*key.led, 2) + Leememoria(*key.outputs, 16), QString());
}

// ---- Inputs ---------------------------------------------------------------------------------------------------------

void writeInputBuffers(const QString& image) {
    const QStringList parts = Split(image, QStringLiteral("|"));
    const DebugKey& key = g_debug.key;
    if (parts.size() < 2 || !key.inputs || !key.inputFlags) return;
    Escribememoria(parts.at(0), *key.inputs);
    Escribememoria(parts.at(1), *key.inputFlags);
}

void resetDebugState() {
    g_debug = DebugState();
    g_runClock = nullptr;
}

}  // namespace Modulesimula
