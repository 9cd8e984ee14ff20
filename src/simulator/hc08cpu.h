#pragma once
// The emulated HCS08 processor core: registers, the 64 KB memory and the one-instruction step of the whole
// HCS08 instruction set (both opcode pages). Cycles, interrupts, peripherals, background debug and the reset
// on an illegal opcode are not modelled: every address reads back what was last written, STOP and WAIT only
// clear the interrupt mask, the IRQ pin reads high, and an opcode that cannot be executed stops the run.
#include <QString>

#include <cstdint>

#include "simulator/hc08memory.h"

struct Hc08Registers {
    uint8_t a = 0;
    uint8_t ccr = 0;  // V 1 1 H I N Z C; bits 6 and 5 are kept 0 here (the chip reads them as 1)
    uint8_t h = 0;
    uint8_t x = 0;
    uint16_t sp = 0;  // addresses the next free byte; the stack grows downwards
    uint16_t pc = 0;

    uint16_t hx() const { return static_cast<uint16_t>(h << 8 | x); }
    // Stores value modulo 65536: H the high byte, X the low byte.
    void setHx(int value) {
        h = static_cast<uint8_t>(static_cast<unsigned>(value) >> 8);
        x = static_cast<uint8_t>(value);
    }
};

namespace hc08 {
// Condition-code bits.
constexpr uint8_t kFlagV = 0x80;
constexpr uint8_t kFlagH = 0x10;
constexpr uint8_t kFlagI = 0x08;
constexpr uint8_t kFlagN = 0x04;
constexpr uint8_t kFlagZ = 0x02;
constexpr uint8_t kFlagC = 0x01;
}  // namespace hc08

// An opcode the core cannot execute: where it stands and its bytes (second is -1 outside the 0x9E page).
struct Hc08Fault {
    uint16_t address = 0;
    uint8_t opcode = 0;
    int second = -1;

    // The opcode digits ("8D", "9E 62").
    QString opcodeText() const;
    // The message a stopped run shows: "Código no ejecutable 9E 62 en PC=C012".
    QString text() const;
};

enum class Hc08StopReason {
    StopAddress,    // PC came to the stop address
    StepLimit,      // the instruction budget ran out
    IllegalOpcode,  // an opcode that cannot be executed; see fault()
};

struct Hc08RunResult {
    Hc08StopReason reason = Hc08StopReason::StepLimit;
    uint64_t steps = 0;  // instructions executed, the failed one included
};

class Hc08Cpu {
public:
    Hc08Memory& memory() { return m_memory; }
    const Hc08Memory& memory() const { return m_memory; }
    Hc08Registers& registers() { return m_r; }
    const Hc08Registers& registers() const { return m_r; }

    // RESET as the simulator does it: PC from the reset vector at 0xFFFE (0 without image), SP as given;
    // A, CCR, H, X and the step text keep their values.
    void reset(uint16_t stackPointer);

    // Executes the instruction at PC. Returns false when its opcode cannot be executed: then only PC has
    // moved (one byte past the opcode), the step text reads the opcode's two digits and ":ERROR:", and
    // fault() tells where and which opcode it was.
    bool step();

    // Runs at least one instruction and then until PC comes to stopAddress (-1: no stop address), an opcode
    // cannot be executed, or maxSteps instructions have run.
    Hc08RunResult run(int stopAddress, uint64_t maxSteps);

    // The last step: its opcode and the operand bytes it fetched as upper-case hex digits ("9EE601"), or the
    // opcode digits and ":ERROR:" after an opcode that could not be executed; "" before the first step.
    QString stepText() const;
    // The step text after `opcode` could not be executed.
    static QString failedStepText(uint8_t opcode);
    // The most bytes an instruction has.
    static constexpr int kLongestInstruction = 4;
    bool lastStepFailed() const { return m_failed; }
    const Hc08Fault& fault() const { return m_fault; }

    // The flag update by pattern: one character per CCR bit from bit 7 to bit 0: "-" keep, "0" clear,
    // "1" set, "V"/"v" overflow of P and Q into R on bit 7/15, "H" carry out of bit 3, "N"/"n" bit 7/15 of R,
    // "Z"/"z" R zero modulo 256/65536, "C"/"c" bit 8/16 of R.
    void updateFlags(int32_t r, const QString& pattern, int32_t p, int32_t q);

    // Stack operations on the emulated stack.
    void pushByte(uint8_t value) {
        m_memory.write(m_r.sp, value);
        --m_r.sp;
    }
    uint8_t pullByte() { return m_memory.read(++m_r.sp); }
    // Pushes PC as a return address (low byte first) / pops it into PC.
    void pushReturn() {
        pushByte(static_cast<uint8_t>(m_r.pc));
        pushByte(static_cast<uint8_t>(m_r.pc >> 8));
    }
    void popReturn() {
        const uint8_t high = pullByte();
        m_r.pc = static_cast<uint16_t>(high << 8 | pullByte());
    }

private:
    // One instruction; false (with the fault set) when its opcode cannot be executed. Inlined into the run loop.
    [[gnu::always_inline]] inline bool execute();
    bool illegal(uint8_t opcode, int second);

    uint8_t fetch() {
        const uint8_t b = m_memory.read(m_r.pc++);
        m_bytes[m_length++ & 3] = b;
        return b;
    }
    uint16_t fetchWord() {
        const uint8_t high = fetch();
        return static_cast<uint16_t>(high << 8 | fetch());
    }

    Hc08Memory m_memory;
    Hc08Registers m_r;
    uint8_t m_bytes[kLongestInstruction] = {};  // the last instruction's bytes
    uint8_t m_length = 0;
    bool m_failed = false;
    Hc08Fault m_fault;
};
