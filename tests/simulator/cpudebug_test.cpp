// The CPU simulator's link to the firmware on small hand-made images: symbols from the compiler's object file and
// linker map, RESET, the run pass by pass, the refusals and stops that leave the debugging mode, the debug report
// and the inputs written into the firmware's buffers.
#include "simulator/cputest.h"

#include <QTimer>

#include "common/virtualrunclock.h"
#include "editcontrol/moduleedita.h"
#include "simulator/runpacer.h"

namespace {

using namespace cputest;

// The symbols the run needs, absolute, in the header of an object file.
const QList<QPair<QString, QString>> kSymbols{{"_STKADR_", "00FF"}, {"_TASKL24_", "C000"}, {"_BUF03_", "0100"},
                                              {"_BUF0C_", "0110"},  {"_BUFLED_", "0118"},  {"_BUF0B_", "0120"},
                                              {"_ESTADO_", "0140"}};

QString objectFile(const QList<QPair<QString, QString>>& symbols) {
    QString text = QStringLiteral("XH2\nH 1 areas %1 global symbols\nM xx\nO -ms08\n").arg(symbols.size());
    for (const auto& [name, address] : symbols) text += QStringLiteral("S %1 Def%2\n").arg(name, address);
    return text + QStringLiteral("A _CODE size 0 flags 0 addr 0\n");
}

// INCA; BRA back to it: the pass from C000 to C000 is two instructions.
const QByteArray kCountLoop("\x4C\x20\xFD", 3);

class CpuDebug : public CpuTest {
protected:
    void load(const QString& imageText, const QList<QPair<QString, QString>>& symbols = kSymbols) {
        writeBin(QStringLiteral("xx.rel"), objectFile(symbols));
        Modulesimula::Cargamemoria(imageText);
    }
    static QList<QPair<QString, QString>> without(const QString& name) {
        QList<QPair<QString, QString>> s = kSymbols;
        s.removeIf([&](const auto& p) { return p.first == name; });
        return s;
    }
    QStringList editorWords(const char* word) const {
        return editorFake.calls.filter(QLatin1String(word) + QLatin1Char('|'));
    }
};

TEST_F(CpuDebug, SymbolsArePlacedAtTheirLinkedAddresses) {
    // As SDCC writes them on Linux: LF line ends, symbols of relocatable areas relative to their area.
    writeBin(QStringLiteral("xx.rel"),
             QStringLiteral("XH2\nH 4 areas 7 global symbols\nM xx\nO -ms08\n"
                            "S _STKADR_ Def047F\nS __divuint Ref0000\n"
                            "A _CODE size 0 flags 0 addr 0\n"
                            "A CSEG size 63 flags 20 addr 0\nS _main Def0044\nS _TASKL24_ Def0043\n"
                            "A CODEIVT0 size 2 flags 8 addr FFFE\nS _VECTOR_ DefFFFE\n"
                            "A XSEG size 44 flags 0 addr 0\nS _ESTADO_ Def0000\nS _SUELTO_ Def0010\n"
                            "T 00 00 45 04\nR 00 00 00 02\n"));
    writeBin(QStringLiteral("xx.map"), QStringLiteral("Area  Addr  Size\nCSEG                                00008021  "
                                                      "  00000065 =   101. bytes\n"
                                                      "      Value  Global\n"
                                                      "C:   00008064  _TASKL24_                          xx\n"
                                                      "C:   00008065  _main                              xx\n"
                                                      "     00000100  _ESTADO_                           xx\n"
                                                      "     0000047F  _STKADR_                           xx\n"));
    Modulesimula::Cargasimbolos();
    QStringList read;
    for (const Modulesimula::FirmwareSymbol& s : Modulesimula::symbols()) read << s.name + QLatin1Char('=') + s.address;
    // A relocatable symbol that the map does not place is left out; referenced symbols add nothing.
    EXPECT_EQ(read, (QStringList{"_STKADR_=047F", "_main=8065", "_TASKL24_=8064", "_VECTOR_=FFFE", "_ESTADO_=0100"}));
    EXPECT_EQ(Modulesimula::Buscasimbolo(QStringLiteral("_TASKL24_")), QStringLiteral("8064"));
    EXPECT_EQ(Modulesimula::Buscasimbolo(QStringLiteral("_taskl24_")), QString());

    // Without the map no relocatable symbol is taken at its offset.
    QFile::remove(bin() + QStringLiteral("/xx.map"));
    Modulesimula::Cargasimbolos();
    read.clear();
    for (const Modulesimula::FirmwareSymbol& s : Modulesimula::symbols()) read << s.name;
    EXPECT_EQ(read, (QStringList{"_STKADR_", "_VECTOR_"}));
}

TEST_F(CpuDebug, SymbolFileEdges) {
    // The file's first line never counts.
    writeBin(QStringLiteral("xx.rel"), QStringLiteral("S _PRIMERO_ Def1234\nS _SEGUNDO_ Def5678\n"));
    Modulesimula::Cargasimbolos();
    ASSERT_EQ(Modulesimula::symbols().size(), 1u);
    EXPECT_EQ(Modulesimula::symbols().front().name, QStringLiteral("_SEGUNDO_"));

    // An empty or missing file keeps the symbols read before.
    writeBin(QStringLiteral("xx.rel"), QString());
    Modulesimula::Cargasimbolos();
    EXPECT_EQ(Modulesimula::Buscasimbolo(QStringLiteral("_SEGUNDO_")), QStringLiteral("5678"));
    QFile::remove(bin() + QStringLiteral("/xx.rel"));
    Modulesimula::Cargasimbolos();
    EXPECT_EQ(Modulesimula::Buscasimbolo(QStringLiteral("_SEGUNDO_")), QStringLiteral("5678"));
}

TEST_F(CpuDebug, LoadingResetsTheProcessorFromTheVectorAndTheStackSymbol) {
    Hc08Registers& r = Modulesimula::cpuCore().registers();
    r.a = 0x12;
    r.ccr = 0x03;
    r.h = 0x34;
    r.x = 0x56;
    load(image(0xC000, {{0xC000, kCountLoop}}));
    EXPECT_EQ(regs().pc, 0xC000);
    EXPECT_EQ(regs().sp, 0x00FF);
    // A, CCR, H and X keep their values; the register line shows the registers.
    EXPECT_EQ(regs().a, 0x12);
    EXPECT_EQ(regs().ccr, 0x03);
    EXPECT_EQ(regs().hx(), 0x3456);
    EXPECT_EQ(window.registers, QStringLiteral("A=12\tF=03\tHX=3456\t\tSP=00FF\t\tPC=C000\t\t"));

    // Without _STKADR_ SP is 0; without an image PC is 0.
    load(QString(), without(QStringLiteral("_STKADR_")));
    EXPECT_EQ(regs().pc, 0);
    EXPECT_EQ(regs().sp, 0);

    // A bad image is reported, not half-loaded.
    load(image(0xC000, {{0xC000, kCountLoop}}).replace(QStringLiteral("S1"), QStringLiteral("S1X")));
    EXPECT_FALSE(Modulesimula::cpuCore().memory().hasImage());
    EXPECT_TRUE(window.status.startsWith(QStringLiteral("Imagen no cargada: línea 1")));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Func:Cargamemoria")));
}

TEST_F(CpuDebug, APassRunsToTheEndOfTheTaskLoop) {
    load(image(0xC000, {{0xC000, kCountLoop}}));
    // Started at the end address, a pass runs at least one instruction and stops at the next arrival.
    ASSERT_TRUE(Modulesimula::runPass());
    EXPECT_EQ(regs().pc, 0xC000);
    EXPECT_EQ(regs().a, 1);

    // Firmware that never reaches _TASKL24_: every 30,000 instructions are one pass, reported, and the window's
    // "Continuo" outside debugging runs exactly one pass.
    QList<QPair<QString, QString>> symbols = kSymbols;
    symbols[1].second = QStringLiteral("D000");
    load(image(0xC000, {{0xC000, kCountLoop}}), symbols);
    Moduleedita::Relojsimulacion(QStringLiteral("INI_TIM"));
    Modulesimula::Comandosimulador(2);
    EXPECT_EQ(regs().a, (1 + Modulesimula::kPassInstructions / 2) & 0xFF);
    EXPECT_EQ(editorWords("SIMULA").size(), 1);
    EXPECT_EQ(Moduleedita::clockText(), QStringLiteral("0:00.02"));
}

// The tick: the period of the timer the firmware set up (TPM1 control at 0x20, modulo at 0x23), or, while that
// timer does not count the bus clock, one period of the application's base frequency.
TEST_F(CpuDebug, TheTickIsTheTimersPeriodOrTheBaseFrequency) {
    load(image(0xC000, {{0xC000, kCountLoop}}));
    const struct {
        const char* what;
        const char* control;
        const char* modulo;
        const char* base;  // the base frequency, "" without one
        qint64 tick;
    } cases[] = {
        {"50 Hz as the library sets it up", "8B", "270F", "", 20000},
        {"100 Hz, overflow flag clear", "0B", "1387", "", 10000},
        {"no prescaler", "08", "0F9F", "", 1000},
        {"timer off: the base frequency", "00", "270F", "100", 10000},
        {"fixed clock: the base frequency", "13", "270F", "25", 40000},
        {"neither: 20 ms", "00", "0000", "", 20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setText(*c.base ? QStringLiteral("\r\n<:SHD000>Contexto_Normal|%1||||||\r\n").arg(QLatin1String(c.base))
                        : QStringLiteral("\r\n"));
        Modulesimula::Escribememoria(QLatin1String(c.control), 0x0020);
        Modulesimula::Escribememoria(QLatin1String(c.modulo), 0x0023);
        EXPECT_EQ(Modulesimula::tickPeriodUs(), c.tick);
    }
}

// A debugging run keeps to the firmware's tick on the run's clock: a tick's wait before every pass but the first,
// the simulated time in the window's status box, and a stop that comes during a wait ends the run there, which the
// status box then says.
TEST_F(CpuDebug, ADebuggingRunKeepsToTheTick) {
    VirtualRunClock clock;
    std::vector<qint64> waits;
    QString shownRunning;
    clock.onWait = [&](qint64 us) {
        waits.push_back(us);
        if (waits.size() < 5) return;
        shownRunning = window.status;
        Modulesimula::Fijamodosimula(QStringLiteral("STOPED"));
    };
    load(image(0xC000, {{0xC000, kCountLoop}}));
    Modulesimula::Escribememoria(QStringLiteral("8B"), 0x0020);
    Modulesimula::Escribememoria(QStringLiteral("270F"), 0x0023);
    Modulesimula::setRunClock(&clock);
    Modulesimula::Fijamodosimula(QStringLiteral("DEBUGGING"));
    // A run that never waits would never end: it is stopped after a generous while, among the window events.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { Modulesimula::Fijamodosimula(QStringLiteral("STOPED")); });
    guard.start(60000);
    Modulesimula::Ejecutacontinuo();
    EXPECT_EQ(waits, std::vector<qint64>(5, 20000));
    EXPECT_EQ(regs().a, 5);  // one pass before the first wait and one after each of the next four
    EXPECT_EQ(shownRunning, QStringLiteral("Tiempo simulado 0:00.10"));
    EXPECT_EQ(window.status, QStringLiteral("Simulación Detenida en 0:00.10"));
    Modulesimula::setRunClock(nullptr);
}

// The firmware's time moves by its tick's period a pass, in the window's status box and on the editor's clock; a
// new debugging run goes on from it as the firmware goes on from where it stopped, and a reset starts both again.
TEST_F(CpuDebug, TheShownTimeIsTheFirmwaresTime) {
    VirtualRunClock clock;
    int stopAt = 0;
    clock.onWait = [&](qint64) {
        if (clock.waits == stopAt) Modulesimula::Fijamodosimula(QStringLiteral("STOPED"));
    };
    load(image(0xC000, {{0xC000, kCountLoop}}));
    Modulesimula::setRunClock(&clock);
    // A run of a number of passes, as "Procesar" starts it: the two times after it.
    const auto run = [&](int passes) {
        clock.waits = 0;
        stopAt = passes;
        Modulegral::Controlherramientas(QStringLiteral("INI_DEBUG"), QString());
        return window.status + QStringLiteral(" | ") + Moduleedita::clockText();
    };
    // 100 Hz: TPM1 counting the bus clock through a prescaler of 8 up to 4999.
    Modulesimula::Escribememoria(QStringLiteral("0B"), 0x0020);
    Modulesimula::Escribememoria(QStringLiteral("1387"), 0x0023);
    EXPECT_EQ(run(5), QStringLiteral("Simulación Detenida en 0:00.05 | 0:00.05"));
    EXPECT_EQ(regs().a, 5);
    EXPECT_EQ(run(30), QStringLiteral("Simulación Detenida en 0:00.35 | 0:00.35"));
    EXPECT_EQ(regs().a, 35);
    Modulesimula::Comandosimulador(1);  // "Reset"
    EXPECT_EQ(run(2), QStringLiteral("Simulación Detenida en 0:00.02 | 0:00.02"));
    Modulesimula::setRunClock(nullptr);
}

TEST_F(CpuDebug, AMissingSymbolRefusesTheRunAndNothingIsWrittenAtAShiftedAddress) {
    load(image(0xC000, {{0xC000, kCountLoop}}), without(QStringLiteral("_BUF0C_")));
    EXPECT_EQ(Modulesimula::debugKey().missingSymbol(), QStringLiteral("_BUF0C_"));
    Modulesimula::Fijamodosimula(QStringLiteral("DEBUGGING"));
    Modulesimula::Ejecutacontinuo();
    EXPECT_EQ(dialogMessages(),
              QStringList{QStringLiteral("No se Puede Procesar: el Firmware no Define el Símbolo _BUF0C_")});
    EXPECT_EQ(window.status, dialogMessages().last());  // the refusal is the window's last word
    EXPECT_EQ(Modulesimula::Leemodosimula(), QStringLiteral("STOPED"));
    EXPECT_EQ(regs().pc, 0xC000);  // nothing ran
    EXPECT_TRUE(editorWords("SIMULA").contains(QStringLiteral("SIMULA|HIDE:;EST200TSK000")));

    // Without an image nothing runs, whatever symbols the last object file gave.
    load(QString());
    Modulesimula::Fijamodosimula(QStringLiteral("DEBUGGING"));
    Modulesimula::Ejecutacontinuo();
    EXPECT_EQ(dialogMessages().last(),
              QStringLiteral("No se Puede Procesar: no hay Firmware Cargado, Compile la Aplicación"));
    EXPECT_EQ(Modulesimula::Leemodosimula(), QStringLiteral("STOPED"));
    load(image(0xC000, {{0xC000, kCountLoop}}), without(QStringLiteral("_BUF0C_")));

    // The inputs go nowhere without both buffers.
    Modulesimula::Cargaentradas(QStringLiteral("03FF|FF"));
    EXPECT_EQ(byteAt(0x0100), 0);
    EXPECT_EQ(byteAt(0x0101), 0);

    // With both, values and flags reach their buffers; a text without "|" writes nothing.
    load(image(0xC000, {{0xC000, kCountLoop}}));
    Modulesimula::Cargaentradas(QStringLiteral("03FF1234|FF00"));
    EXPECT_EQ(Modulesimula::Leememoria(0x0100, 4), QStringLiteral("03FF1234"));
    EXPECT_EQ(Modulesimula::Leememoria(0x0110, 2), QStringLiteral("FF00"));
    Modulesimula::Cargaentradas(QStringLiteral("0000"));
    EXPECT_EQ(Modulesimula::Leememoria(0x0100, 2), QStringLiteral("03FF"));
}

TEST_F(CpuDebug, AnOpcodeThatCannotRunStopsTheRunAndLeavesDebugging) {
    // LDA #12, then the hole 9E 62 of the second page.
    load(image(0xC000, {{0xC000, QByteArray("\xA6\x12\x9E\x62", 4)}}));
    Modulesimula::Fijamodosimula(QStringLiteral("DEBUGGING"));
    Modulesimula::Ejecutacontinuo();
    const QString stop = QStringLiteral("Código no ejecutable 9E 62 en PC=C002");
    EXPECT_EQ(dialogMessages(), QStringList{stop});
    EXPECT_EQ(window.status, stop);
    EXPECT_TRUE(window.registers.endsWith(QStringLiteral("9E:ERROR:")));
    EXPECT_EQ(Modulesimula::Leemodosimula(), QStringLiteral("STOPED"));
    EXPECT_TRUE(editorWords("SIMULA").contains(QStringLiteral("SIMULA|HIDE:;EST200TSK000")));
}

TEST_F(CpuDebug, TheReportMarksTheFirmwareStatesThroughTheTaskStateTables) {
    // Task 0 had its state 001 removed and a new one added, which took the free number: its block lists 000, 002,
    // 001. Task 2 has 70 states in number order. The special blocks are not numbered.
    const auto state = [](int n, int t) {
        const QString key =
            QStringLiteral("EST%1TSK%2").arg(n, 3, 10, QLatin1Char('0')).arg(t, 3, 10, QLatin1Char('0'));
        return QStringLiteral("\r\n<;%1>Estado|0|0|||||\r\n</%1>").arg(key);
    };
    QString text = QStringLiteral("\r\n<:DVC010>Tareas_Abiertas|||;TSK000:;TSK002:;TSK001:||||\r\n<ESTTSK000>Estados") +
                   state(700, 0) + state(0, 0) + state(2, 0) + state(1, 0) + QStringLiteral("\r\n</ESTTSK000>") +
                   QStringLiteral("\r\n<ESTTSK002>Estados");
    for (int n = 0; n < 70; ++n) text += state(n, 2);
    setText(text + QStringLiteral("\r\n</ESTTSK002>\r\n<SOT>\r\n<:SOT000>:OUT000|0|0|||||QT00\r\n</SOT>"));
    Modulesimula::Controlsimula(QStringLiteral("LOAD_SOT"), QString(), QString());
    load(image(0xC000, {{0xC000, kCountLoop},
                        {0x0118, QByteArray("\x00\x01", 2)},
                        {0x0120, QByteArray("\x12\x34", 2)},
                        {0x0140, QByteArray("\x03\x00\x45", 3)}}));
    EXPECT_EQ(Modulesimula::stateTables()[0], (QStringList{";EST000TSK000", ";EST002TSK000", ";EST001TSK000"}));
    EXPECT_EQ(Modulesimula::debugKey().tasks, (std::vector<int>{0, 2, 1}));

    editorFake.calls.clear();
    Modulesimula::Reportadepuracion();
    // The byte is the state's number in the task's table, the 64th and later too; the start (0) names no state.
    EXPECT_EQ(editorWords("SIMULA"), QStringList{"SIMULA|SHOW:;EST001TSK000;EST068TSK002;EST0-1TSK001"});
    EXPECT_TRUE(editorFake.calls.contains(QStringLiteral("SIMLED|:LED000=00001>00000")));
    EXPECT_TRUE(editorFake.calls.contains(QStringLiteral("SIMVAL|:OUT000=4660")));

    // A number beyond the task's states names no state either.
    EXPECT_EQ(Modulesimula::stateReference(0, 4), QStringLiteral(";EST0-1TSK000"));
    EXPECT_EQ(Modulesimula::stateReference(0, 0x83), QStringLiteral(";EST0-1TSK000"));
    EXPECT_EQ(Modulesimula::stateReference(24, 1), QStringLiteral(";EST0-1TSK024"));
}

}  // namespace
