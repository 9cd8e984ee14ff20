/*
 * Connects the simulator window's buttons to the emulated processor and formats its state as text.
 * Button actions enter through Comandosimulador; the presenting functions read memory or registers
 * from cpuCore at the moment of the call and push the text through cpuWindow. What they show is
 * therefore a snapshot, and code that changes the processor has to call them again.
 */
#include "simulator/modulesimula_window.h"

#include <QFileInfo>

#include "platform/basictext.h"
#include "platform/modulegral_folders.h"
#include "ports/buildport.h"
#include "ports/cpuwindowport.h"
#include "simulator/modulesimula_cpu.h"
#include "simulator/modulesimula_debug.h"
#include "simulator/modulesimula_pseudo.h"
#include "store/modulegral.h"

using namespace txt;

namespace Modulesimula {
namespace {

// From C000 this reaches exactly the end of the address space: C000 + 4000 = 10000 hex.
constexpr int kViewBytes = 16384;

QString withoutBlanks(const QString& text) { return Replace(text, QStringLiteral(" "), QString()); }

// Shared by the live line and widestRegisterLines, so the widest lines follow any change of layout
// made here.
QString registerLine(const Hc08Registers& r, const QString& step) {
    const QString tab = QStringLiteral("\t");
    return QStringLiteral("A=") + Bytehexa(r.a) + tab + QStringLiteral("F=") + Bytehexa(r.ccr) + tab +
           QStringLiteral("HX=") + Bytehexa(r.h) + Bytehexa(r.x) + tab + tab + QStringLiteral("SP=") +
           Palabrahexa(r.sp) + tab + tab + QStringLiteral("PC=") + Palabrahexa(r.pc) + tab + tab + step;
}

}  // namespace

void Comandosimulador(int index) {
    switch (index) {
    case 0:
        Presentamemoria();
        Presentavariables();
        break;
    case 1: Reiniciacpu(QStringLiteral("RESET")); break;
    case 2: Ejecutacontinuo(); break;
    case 3: Ejecutaavance(); break;
    case 4: Compilasimulador(); break;
    case 5: Escribedatos(); break;
    case 6: Ensamblapseudocodigo(); break;
    default: break;
    }
}

QString memoryLines(int start, int count) {
    const Hc08Memory& memory = cpuCore().memory();
    if (!memory.hasImage() || start < 0 || start > 0xFFFF || count <= 0) return {};
    const int end = qMin(start + count, 0x10000);
    QString text;
    text.reserve((end - start) * 3 + (end - start) / 32 * 7 + 8);
    // The counter is an int because a 16-bit one would wrap to 0 before reaching 0x10000. A start
    // between multiples of 32 gives a first line without address: from 0x0030 the bytes up to
    // 0x003F stand alone, then "0040:" opens the next line.
    for (int a = start; a < end; ++a) {
        if (a % 32 == 0) {
            if (a != start) text += QStringLiteral("\r\n");
            text += Palabrahexa(a) + QLatin1Char(':');
        }
        text += QLatin1Char(' ') + Bytehexa(memory.read(static_cast<uint16_t>(a)));
    }
    return text;
}

QString registerLine() { return registerLine(cpuCore().registers(), cpuCore().stepText()); }

QStringList widestRegisterLines(QChar digit) {
    const int value = Hexabyte(QString(digit));
    Hc08Registers r;
    // Multiplying repeats the hex digit: D gives 13 * 0x11 = 0xDD and 13 * 0x1111 = 0xDDDD.
    r.a = r.ccr = r.h = r.x = static_cast<uint8_t>(value * 0x11);
    r.sp = r.pc = static_cast<uint16_t>(value * 0x1111);
    QStringList lines;
    for (const QString& step : {QString(2 * Hc08Cpu::kLongestInstruction, digit), Hc08Cpu::failedStepText(r.a)})
        lines << registerLine(r, step);
    return lines;
}

void Presentamemoria() {
    cpuWindow().setMemoryView(memoryLines(Hexapalabra(cpuWindow().memoryViewStart()), kViewBytes));
}

void Presentavariables() {
    QString text = memoryLines(0x1800, 44);
    // Without image both parts are empty, and the empty text clears the dump.
    if (!text.isEmpty()) text += QStringLiteral("\r\n") + memoryLines(0x0000, 1024);
    cpuWindow().setRamDump(text);
}

void Presentaregistros() { cpuWindow().setRegisterLine(registerLine()); }

void Compilasimulador() {
    // A run goes no further on the firmware the build replaces: it ends before the build, as it would for an open.
    endRun();
    buildPort().Controlcompila(QStringLiteral("COMPILAR"), -1);
    cpuWindow().showWindow();
    const QString path = Modulegral::Rutatrabajo() + QStringLiteral("/Bin/xx.rst");
    // Without a usable listing the window keeps the one it shows.
    if (!QFileInfo::exists(path)) return;
    const QString listing = Modulegral::Retrieve(path);
    if (!listing.isEmpty() && listing != QLatin1String("ERROR")) cpuWindow().setListing(listing);
}

void Escribedatos() {
    // Removing blanks lets bytes be entered as the memory view prints them: "A6 05" is written as
    // A605.
    const QString data = withoutBlanks(cpuWindow().writeData());
    const QString address = withoutBlanks(cpuWindow().writeAddress());
    if (cpuWindow().writeData().isEmpty() || cpuWindow().writeAddress().isEmpty()) return;
    Escribememoria(data, Hexapalabra(address));
    Presentamemoria();
}

void Mensajesimulador(const QString& message) { cpuWindow().setStatus(message); }

}  // namespace Modulesimula
