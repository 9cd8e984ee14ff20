/*
 * Thin adapters that turn hex text and command words into calls on a single shared emulated
 * processor, so the effect of one call on memory, registers or stack is what the next call sees.
 */
#include "simulator/modulesimula_cpu.h"

namespace Modulesimula {

Hc08Cpu& cpuCore() {
    // Built on the first call and kept until exit. Resets assign a new Hc08Cpu into this same
    // object, so a reference held across one stays valid but sees the new contents.
    static Hc08Cpu core;
    return core;
}

// Only the memory is handed over, so PC and the other registers keep their old values until the
// caller's RESET.
Hc08Image loadImage(const QString& imageText) { return hc08::loadImage(cpuCore().memory(), imageText); }

QString Leeinstruccion(int count) {
    Hc08Registers& r = cpuCore().registers();
    const QString text = cpuCore().memory().readHex(r.pc, count);
    // The cast wraps PC at 16 bits: from 0xFFFE, a count of 3 leaves 0x0001.
    r.pc = static_cast<uint16_t>(r.pc + count);
    return text;
}

QString Leememoria(int address, int count) { return cpuCore().memory().readHex(address, count); }

void Escribememoria(const QString& hexText, int address) { cpuCore().memory().writeHex(hexText, address); }

int Hexabyte(const QString& text) { return hc08::hexByte(text); }
int Hexapalabra(const QString& text) { return hc08::hexWord(text); }
QString Bytehexa(int value) { return hc08::byteHex(value); }
QString Palabrahexa(int value) { return hc08::wordHex(value); }
int Extiendesigno(int value) { return hc08::signExtend(value); }

void Fijahx(int value) { cpuCore().registers().setHx(value); }
int Leehx() { return cpuCore().registers().hx(); }

QString Ejecutainstruccion() {
    cpuCore().step();
    return {};
}

void Actualizabanderas(int r, const QString& pattern, int p, int q) { cpuCore().updateFlags(r, pattern, p, q); }

QString Operapila(const QString& word, const QString& data) {
    Hc08Cpu& cpu = cpuCore();
    if (word == QLatin1String("CALL")) {
        cpu.pushReturn();
    } else if (word == QLatin1String("RETR")) {
        cpu.popReturn();
    } else if (word == QLatin1String("PUSH")) {
        // The cast keeps just the low eight bits of the parsed value.
        cpu.pushByte(static_cast<uint8_t>(hc08::hexByte(data)));
    } else if (word == QLatin1String("PULL")) {
        return hc08::byteHex(cpu.pullByte());
    }
    return {};
}

}  // namespace Modulesimula
