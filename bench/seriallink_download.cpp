// A full download of a 32 KB image to the emulated controller on a pseudo-terminal, against the time the
// protocol itself asks for at 115200 baud: its specified waits (five character times before every block
// header, one poll for the "W" and one for the sum; the identify exchange) plus the wire time of every byte
// both ways. The emulated controller answers as if each byte took its wire time, since a pseudo-terminal
// moves bytes at once. Counters: reference_ms (that sum), ratio (measured / reference; the goal is <= 1.2).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "benchsupport.h"
#include "peers/ptycontroller.h"
#include "platform/ansicodec.h"
#include "platform/basictext.h"
#include "platform/modulegral_folders.h"
#include "seriallink/bootexchange.h"
#include "seriallink/commlink.h"
#include "seriallink/commview.h"
#include "seriallink/firmwareimage.h"
#include "seriallink/firmwarepages.h"
#include "seriallink/linkclock.h"
#include "seriallink/qtserialline.h"

namespace {

constexpr qint32 kBaud = 115200;

class NoPorts final : public PortEnumerator {
public:
    QStringList availablePorts() override { return {}; }
};

// 32 KB of program from 0x4000 in records of 32 bytes, between the markers of the flash end 0xFC00.
QString image() {
    QStringList lines{firmware::marker(0xFC00) + QStringLiteral("62")};
    for (int a = 0x4000; a < 0xC000; a += 32) {
        QByteArray data;
        for (int i = 0; i < 32; ++i) data.append(char(((a + i) * 13) % 251));
        lines << testimage::record(quint16(a), data);
    }
    lines << firmware::marker(0xFC01) + QStringLiteral("61") << QStringLiteral("S9030000FC");
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

double wireMs(qint64 bytes) { return bytes * 10000.0 / kBaud; }

// What the protocol itself takes: the identify exchange that finds the controller at once, then per block
// five character times, the header, one poll for the "W", the data and one poll for the sum.
double referenceMs(const std::vector<FirmwarePage>& pages) {
    const int t = BootExchange::characterTime(kBaud);
    double ms = wireMs(4) + txt::RoundEven(t / 2.0) + wireMs(4) + t + wireMs(2) + t;
    for (const FirmwarePage& p : pages) ms += 5 * t + wireMs(5) + t + wireMs(1) + wireMs(p.data.size()) + t + wireMs(1);
    return ms;
}

void BM_Download32KB(benchmark::State& state) {
    QTemporaryDir work;
    Modulegral::FolderOverride folders(work.path(), QString());
    const QString path = work.path() + QStringLiteral("/xx.s19");
    const QString text = image();
    ansi::writeFileAtomic(path, text);
    const FirmwareTransfer transfer = firmware::buildTransfer(text, 0xFC00, true);

    PtyController controller;
    controller.core().wireBaud = kBaud;
    controller.core().replyDelayMs = 1;
    QtSerialLine line;
    NoPorts ports;
    QtLinkClock clock;
    CommView view;
    Commlink link(line, ports, clock, view);
    link.setTagReader([&](const QString& name) { return name == QLatin1String("$BURNFILE") ? path : QString(); });
    link.Commcontrol(QStringLiteral("FLSHFIN"), QStringLiteral("FC00"));
    link.Commcontrol(QStringLiteral("BREAKDISB"), QString());
    line.setPortName(controller.slavePath());

    double measured = 0;
    int ok = 0;
    for (auto _ : state) {
        link.Commcontrol(QStringLiteral("SETBAUD"), QStringLiteral("%1,1200,9600").arg(kBaud));
        QElapsedTimer timer;
        timer.start();
        ok += link.Serialuboot(QStringLiteral("FULL"), QString(), QStringLiteral("FULLPROG")) ? 1 : 0;
        measured += double(timer.nsecsElapsed()) / 1e6;
    }
    const double reference = referenceMs(transfer.pages);
    state.counters["pages"] = double(transfer.pages.size());
    state.counters["reference_ms"] = reference;
    state.counters["ratio"] = measured / double(state.iterations()) / reference;
    state.counters["downloads_ok"] = ok;
    if (ok != int(state.iterations())) state.SkipWithError("a download failed");
}
BENCHMARK(BM_Download32KB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks<QCoreApplication>(argc, argv); }
