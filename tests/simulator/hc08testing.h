#pragma once
// Helpers the CPU core tests share: S-record lines with a correct count and checksum, and a processor with an
// empty image and a few bytes of code placed in it.
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "simulator/hc08cpu.h"

namespace hc08test {

// One S-record line (no line end): type digit, count, 16-bit address, data and checksum.
QString record(char type, int address, const std::vector<uint8_t>& data);

// A processor whose memory holds an empty image (0x00 below 0x1000, 0xFF above).
struct Core {
    Hc08Cpu cpu;
    Core() { cpu.memory().fillDefault(); }
    Hc08Registers& r() { return cpu.registers(); }
    uint8_t at(int address) const { return cpu.memory().read(static_cast<uint16_t>(address)); }
    void put(int address, std::initializer_list<int> bytes) {
        auto a = static_cast<uint16_t>(address);
        for (const int b : bytes) cpu.memory().write(a++, static_cast<uint8_t>(b));
    }
    // Places the bytes at address, points PC there and executes one instruction.
    bool run1(int address, std::initializer_list<int> bytes) {
        put(address, bytes);
        r().pc = static_cast<uint16_t>(address);
        return cpu.step();
    }
};

}  // namespace hc08test
