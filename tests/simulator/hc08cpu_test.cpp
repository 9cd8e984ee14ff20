/*
 * Checks the HC08 simulator one instruction at a time, then its run loop, flag-pattern updater and
 * text-based operations. Most instruction tests are tables of Step values: a chained builder
 * states registers, memory and code bytes beforehand and the results wanted, and check() plays the
 * step on a fresh core. Other tests drive a core directly to look at step text, fault details,
 * stop reasons and a CPU with no memory image. The last test works on the CPU shared through
 * Modulesimula, so it has to put the registers back and clear memory when it ends.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hc08testing.h"
#include "simulator/modulesimula_cpu.h"

using namespace hc08;

namespace {

// CCR from letters: "VHINZC" in any order.
uint8_t flags(const std::string& letters) {
    // Bits are OR-ed in, so a repeated letter is harmless and an empty string yields 0. Bits 6 and
    // 5 have no letter, so the result leaves them clear; a CCR pushed on the stack or read by TPA
    // shows them set instead (C alone is stored as 0x61).
    uint8_t ccr = 0;
    for (const char c : letters) {
        switch (c) {
        case 'V': ccr |= kFlagV; break;
        case 'H': ccr |= kFlagH; break;
        case 'I': ccr |= kFlagI; break;
        case 'N': ccr |= kFlagN; break;
        case 'Z': ccr |= kFlagZ; break;
        case 'C': ccr |= kFlagC; break;
        // ADD_FAILURE is non-fatal: the loop goes on and the bad letter adds no bit. The tables
        // are built before check() opens its trace, so the message names the letter but not the
        // step it came from.
        default: ADD_FAILURE() << "bad flag letter " << c;
        }
    }
    return ccr;
}

// One instruction at 0x8000 (or `origin`) from a known state, and what it must leave.
struct Step {
    // Put into the failure trace by check(), so it is what tells one row of a table from another.
    std::string what;
    // Opcode, prefix and operand bytes in fetch order. They are ints so that tables can use plain
    // hex literals; check() narrows them to bytes.
    std::vector<int> code;
    int origin = 0x8000;
    // The starting registers. The program counter in here has no effect, since check() overwrites
    // it with origin just before stepping.
    Hc08Registers before{0, 0, 0, 0, 0x0F00, 0};
    // Address and value pairs stored before the code bytes, so where the two overlap the code
    // wins.
    std::vector<std::pair<int, int>> poke;
    // An empty optional means "not checked", not "unchanged". A step that should prove a register
    // is left alone has to state the old value as its expectation, as "CMP leaves A" does with
    // expectA(0x03).
    std::optional<int> a, x, h, hx, sp, pc;
    // Compared as a whole byte. expectFlags("") therefore demands that all flags are clear, while
    // leaving the call out checks nothing about the CCR.
    std::optional<uint8_t> ccr;
    std::vector<std::pair<int, int>> memory;

    // The setters return a reference to the same Step, so in a table the temporary is built up by
    // the chain and then copied into the array. A reference kept to such a chain would dangle once
    // the full expression ends.
    explicit Step(std::string w, std::vector<int> c) : what(std::move(w)), code(std::move(c)) {}
    // Moves the code away from 0x8000, which the wrap-around cases need: a branch at 0x000E with
    // offset 0x80 goes to 0x0010 - 0x80 = 0xFF90.
    Step& at(int address) {
        origin = address;
        return *this;
    }
    Step& withA(int v) {
        before.a = static_cast<uint8_t>(v);
        return *this;
    }
    Step& withX(int v) {
        before.x = static_cast<uint8_t>(v);
        return *this;
    }
    // Sets both halves of H:X, so a withX() placed earlier in the chain is lost, while one placed
    // later replaces just the low byte.
    Step& withHx(int v) {
        before.setHx(v);
        return *this;
    }
    Step& withSp(int v) {
        before.sp = static_cast<uint16_t>(v);
        return *this;
    }
    Step& withFlags(const std::string& f) {
        before.ccr = flags(f);
        return *this;
    }
    Step& with(int address, int value) {
        poke.emplace_back(address, value);
        return *this;
    }
    Step& expectA(int v) {
        a = v;
        return *this;
    }
    Step& expectX(int v) {
        x = v;
        return *this;
    }
    Step& expectH(int v) {
        h = v;
        return *this;
    }
    Step& expectHx(int v) {
        hx = v;
        return *this;
    }
    Step& expectSp(int v) {
        sp = v;
        return *this;
    }
    Step& expectPc(int v) {
        pc = v;
        return *this;
    }
    Step& expectFlags(const std::string& f) {
        ccr = flags(f);
        return *this;
    }
    Step& expect(int address, int value) {
        memory.emplace_back(address, value);
        return *this;
    }
};

// Loads the state, executes exactly one instruction and compares what the step asked for. The
// ASSERT leaves this function alone, so a step that cannot execute does not keep the caller's loop
// from trying the remaining rows.
void check(const Step& s) {
    SCOPED_TRACE(s.what);
    // A new core for each step keeps registers and memory from leaking between rows, so rows can
    // be reordered or removed freely.
    hc08test::Core core;
    core.r() = s.before;
    for (const auto& [address, value] : s.poke) core.put(address, {value});
    // The 16-bit type makes the increment wrap from 0xFFFF to 0x0000, so code longer than the
    // space left at the top of memory continues at address 0, as the fetch is expected to do.
    auto address = static_cast<uint16_t>(s.origin);
    for (const int b : s.code) core.cpu.memory().write(address++, static_cast<uint8_t>(b));
    // Must come after the assignment of s.before, which replaces the whole register set including
    // the program counter.
    core.r().pc = static_cast<uint16_t>(s.origin);
    ASSERT_TRUE(core.cpu.step()) << core.cpu.stepText().toStdString();
    const Hc08Registers& r = core.r();
    if (s.a) {
        EXPECT_EQ(r.a, *s.a) << "A";
    }
    if (s.x) {
        EXPECT_EQ(r.x, *s.x) << "X";
    }
    if (s.h) {
        EXPECT_EQ(r.h, *s.h) << "H";
    }
    if (s.hx) {
        EXPECT_EQ(r.hx(), *s.hx) << "H:X";
    }
    if (s.sp) {
        EXPECT_EQ(r.sp, *s.sp) << "SP";
    }
    if (s.pc) {
        EXPECT_EQ(r.pc, *s.pc) << "PC";
    }
    if (s.ccr) {
        EXPECT_EQ(r.ccr, *s.ccr) << "CCR";
    }
    // Memory expectations are read after the step, so they see the final bytes even where an
    // instruction both read and wrote the address.
    for (const auto& [where, value] : s.memory) EXPECT_EQ(core.at(where), value) << "byte at " << where;
}

TEST(Hc08Instructions, ArithmeticFlags) {
    // Worked case: 0x7F + 0x01 = 0x80 sets H because the low nibbles carry (F + 1), V because two
    // positive operands gave a negative result, and N from bit 7. For shifts and rotates V is N
    // xor C after the operation: LSR of 0x01 leaves N = 0 and C = 1, so V is set. DAA adds 0x06
    // and 0x60 as needed: 0x9A + 0x66 = 0x100 leaves 0x00 with C, and the V and H given beforehand
    // survive.
    const Step steps[] = {
        Step("ADD 08+08 carries out of bit 3", {0xAB, 0x08}).withA(0x08).expectA(0x10).expectFlags("H"),
        Step("ADD 10+00 clears H", {0xAB, 0x00}).withA(0x10).withFlags("H").expectA(0x10).expectFlags(""),
        Step("ADD 7F+01 overflows", {0xAB, 0x01}).withA(0x7F).expectA(0x80).expectFlags("VHN"),
        Step("ADD FF+01 wraps to zero", {0xAB, 0x01}).withA(0xFF).expectA(0x00).expectFlags("HZC"),
        Step("ADC adds the carry", {0xA9, 0x0F}).withA(0x00).withFlags("C").expectA(0x10).expectFlags("H"),
        Step("SUB 00-80 borrows and overflows", {0xA0, 0x80}).withA(0x00).expectA(0x80).expectFlags("VNC"),
        Step("SUB 80-80 is zero", {0xA0, 0x80}).withA(0x80).expectA(0x00).expectFlags("Z"),
        Step("SBC 80-00-1 overflows", {0xA2, 0x00}).withA(0x80).withFlags("C").expectA(0x7F).expectFlags("V"),
        Step("SUB keeps H", {0xA0, 0x01}).withA(0x10).withFlags("H").expectA(0x0F).expectFlags("H"),
        Step("CMP leaves A", {0xA1, 0x05}).withA(0x03).expectA(0x03).expectFlags("NC"),
        Step("CPX compares X", {0xA3, 0x05}).withX(0x05).expectFlags("Z"),
        Step("NEG 80", {0x40}).withA(0x80).expectA(0x80).expectFlags("VNC"),
        Step("NEG 00", {0x40}).withA(0x00).withFlags("VC").expectA(0x00).expectFlags("Z"),
        Step("COM sets C", {0x43}).withA(0xF0).withFlags("V").expectA(0x0F).expectFlags("C"),
        Step("LSR 01", {0x44}).withA(0x01).expectA(0x00).expectFlags("VZC"),
        Step("ASR 80", {0x47}).withA(0x80).withFlags("C").expectA(0xC0).expectFlags("VN"),
        Step("ROR 00 with carry", {0x46}).withA(0x00).withFlags("C").expectA(0x80).expectFlags("VN"),
        Step("LSL 40 into the sign", {0x48}).withA(0x40).expectA(0x80).expectFlags("VN"),
        Step("ROL 80 with carry", {0x49}).withA(0x80).withFlags("C").expectA(0x01).expectFlags("VC"),
        Step("DEC 80", {0x4A}).withA(0x80).expectA(0x7F).expectFlags("V"),
        Step("INC 7F", {0x4C}).withA(0x7F).expectA(0x80).expectFlags("VN"),
        Step("INC FF keeps C", {0x4C}).withA(0xFF).withFlags("C").expectA(0x00).expectFlags("ZC"),
        Step("TST clears V", {0x4D}).withA(0x80).withFlags("VC").expectFlags("NC"),
        Step("CLR", {0x4F}).withA(0x80).withFlags("VNC").expectA(0).expectFlags("ZC"),
        Step("INC on direct memory", {0x3C, 0x80}).with(0x80, 0x41).expect(0x80, 0x42).expectFlags(""),
        Step("NEG on the stack", {0x9E, 0x60, 0x01})
            .withSp(0x0100)
            .with(0x0101, 0x01)
            .expect(0x0101, 0xFF)
            .expectFlags("NC"),
        Step("AND", {0xA4, 0x0F}).withA(0x3C).withFlags("VC").expectA(0x0C).expectFlags("C"),
        Step("EOR to zero", {0xA8, 0x5A}).withA(0x5A).expectA(0).expectFlags("Z"),
        Step("BIT leaves A", {0xA5, 0x80}).withA(0xC0).expectA(0xC0).expectFlags("N"),
        Step("DAA after 09+08", {0x72}).withA(0x11).withFlags("H").expectA(0x17).expectFlags("H"),
        Step("DAA after 99+01", {0x72}).withA(0x9A).expectA(0x00).expectFlags("ZC"),
        Step("DAA after 80+80", {0x72}).withA(0x00).withFlags("VZC").expectA(0x60).expectFlags("VC"),
    };
    for (const Step& s : steps) check(s);
}

TEST(Hc08Instructions, MultiplyAndDivide) {
    // MUL leaves its product in X:A (0x10 * 0x10 = 0x0100, so X = 0x01, A = 0x00), clears H and C
    // and keeps Z. DIV divides H:A by X, with the quotient in A and the remainder in H: 0x0007 / 2
    // gives 3 and 1. The largest case takes H = 0xFE, A = 0xFF, so 0xFEFF / 0xFF = 0xFF remainder
    // 0xFE, the last dividend whose quotient still fits a byte. With a zero divisor or a quotient
    // over 0xFF, C is set and H keeps its value.
    const Step steps[] = {
        Step("MUL 10x10", {0x42}).withA(0x10).withX(0x10).withFlags("HZC").expectA(0x00).expectX(0x01).expectFlags("Z"),
        Step("DIV by zero keeps A and H", {0x52}).withHx(0x0500).withA(0x23).expectA(0x23).expectH(0x05).expectFlags("C"),
        Step("DIV overflow keeps the quotient's low byte", {0x52})
            .withHx(0x0201)
            .withA(0x00)
            .expectA(0x00)
            .expectH(0x02)
            .expectFlags("ZC"),
        Step("DIV 0007/2", {0x52}).withHx(0x0002).withA(0x07).withFlags("C").expectA(0x03).expectH(0x01).expectFlags(""),
        Step("DIV FF00/FF", {0x52}).withHx(0xFEFF).withA(0xFF).expectA(0xFF).expectH(0xFE).expectFlags(""),
        Step("NSA swaps nibbles", {0x62}).withA(0x1E).expectA(0xE1).expectFlags(""),
    };
    for (const Step& s : steps) check(s);
}

TEST(Hc08Instructions, Branches) {
    // Targets count from the address after the whole instruction, so offset 0x10 lands on 0x8012,
    // 0x8013 or 0x8014 for two, three or four bytes, and 0xFE (-2) returns to the start of a
    // two-byte branch. BRSET and BRCLR copy the tested bit into C whether or not they jump. DBNZ
    // tests the value after decrementing, so 0x00 becomes 0xFF and branches, with no flag touched.
    // CBEQ with ,X+ advances H:X even when the comparison fails.
    const Step steps[] = {
        Step("BGT with Z set does not branch", {0x92, 0x10}).withFlags("Z").expectPc(0x8002),
        Step("BLE with Z set branches", {0x93, 0x10}).withFlags("Z").expectPc(0x8012),
        Step("BGE with N and V", {0x90, 0x10}).withFlags("VN").expectPc(0x8012),
        Step("BLT with N alone", {0x91, 0x10}).withFlags("N").expectPc(0x8012),
        Step("BHI with C", {0x22, 0x10}).withFlags("C").expectPc(0x8002),
        Step("BLS with Z", {0x23, 0x10}).withFlags("Z").expectPc(0x8012),
        Step("BRN moves by two", {0x21, 0x10}).expectPc(0x8002),
        Step("BMC with I set", {0x2C, 0x10}).withFlags("I").expectPc(0x8002),
        Step("BMC with I clear", {0x2C, 0x10}).expectPc(0x8012),
        Step("BMS with I set", {0x2D, 0x10}).withFlags("I").expectPc(0x8012),
        Step("BHCS", {0x29, 0xFE}).withFlags("H").expectPc(0x8000),
        Step("BIH: the IRQ pin reads high", {0x2F, 0x10}).expectPc(0x8012),
        Step("BIL", {0x2E, 0x10}).expectPc(0x8002),
        Step("offset 0x80 wraps below zero", {0x20, 0x80}).at(0x000E).expectPc(0xFF90),
        Step("BRSET 7 on 80", {0x0E, 0x80, 0x10}).with(0x80, 0x80).expectPc(0x8013).expectFlags("C"),
        Step("BRCLR 7 on 80", {0x0F, 0x80, 0x10}).with(0x80, 0x80).expectPc(0x8003).expectFlags("C"),
        Step("BRCLR 0 on 80", {0x01, 0x80, 0x10}).with(0x80, 0x80).withFlags("C").expectPc(0x8013).expectFlags(""),
        Step("BSET changes no flag", {0x14, 0x80})
            .with(0x80, 0x01)
            .withFlags("VNZC")
            .expect(0x80, 0x05)
            .expectFlags("VNZC"),
        Step("BCLR changes no flag", {0x1F, 0x80}).with(0x80, 0xFF).expect(0x80, 0x7F).expectFlags(""),
        Step("DBNZ on 01 does not branch", {0x3B, 0x80, 0x10})
            .with(0x80, 0x01)
            .withFlags("N")
            .expect(0x80, 0)
            .expectPc(0x8003)
            .expectFlags("N"),
        Step("DBNZ on 00 branches", {0x3B, 0x80, 0x10})
            .with(0x80, 0x00)
            .withFlags("Z")
            .expect(0x80, 0xFF)
            .expectPc(0x8013)
            .expectFlags("Z"),
        Step("DBNZX", {0x5B, 0xFE}).withX(0x02).expectX(0x01).expectPc(0x8000),
        Step("DBNZ on the stack", {0x9E, 0x6B, 0x02, 0x10})
            .withSp(0x0100)
            .with(0x0102, 0x05)
            .expect(0x0102, 0x04)
            .expectPc(0x8014),
        Step("CBEQ ,X+ taken", {0x71, 0x10})
            .withHx(0x0010)
            .with(0x0010, 0x33)
            .withA(0x33)
            .expectHx(0x0011)
            .expectPc(0x8012)
            .expectFlags(""),
        Step("CBEQ ,X+ not taken", {0x71, 0x10})
            .withHx(0x0010)
            .with(0x0010, 0x34)
            .withA(0x33)
            .expectHx(0x0011)
            .expectPc(0x8002),
        Step("CBEQ 8-bit offset,X+", {0x61, 0x01, 0x10})
            .withHx(0x0010)
            .with(0x0011, 0x33)
            .withA(0x33)
            .expectHx(0x0011)
            .expectPc(0x8013),
        Step("CBEQX immediate", {0x51, 0x07, 0x10}).withX(0x07).expectPc(0x8013),
        Step("CBEQ on the stack", {0x9E, 0x61, 0x01, 0x10})
            .withSp(0x00FF)
            .with(0x0100, 0x09)
            .withA(0x09)
            .expectPc(0x8014)
            .expectSp(0x00FF),
    };
    for (const Step& s : steps) check(s);
}

TEST(Hc08Instructions, IndexStackAndMoves) {
    // Sixteen-bit values lie high byte first, so LDHX from 0x80 takes H from 0x80 and X from 0x81.
    // SP points at the next free byte, hence TSX gives SP + 1 and TXS gives H:X - 1, which turns
    // 0x0000 into 0xFFFF. Effective addresses are cut to 16 bits: 0x0010 + 0xFFFF reaches 0x000F.
    // CPHX follows the subtraction rules on 16 bits: 0x8000 - 0x0001 = 0x7FFF sets V alone.
    const Step steps[] = {
        Step("LDHX direct 8000", {0x55, 0x80})
            .with(0x80, 0x80)
            .with(0x81, 0x00)
            .withFlags("VZ")
            .expectHx(0x8000)
            .expectFlags("N"),
        Step("LDHX direct 0000", {0x55, 0x80}).with(0x80, 0).with(0x81, 0).withHx(0x1234).expectHx(0).expectFlags("Z"),
        Step("LDHX ,X", {0x9E, 0xAE}).withHx(0x0090).with(0x90, 0x12).with(0x91, 0x34).expectHx(0x1234),
        Step("LDHX 16-bit offset,X", {0x9E, 0xBE, 0x01, 0x00})
            .withHx(0x0010)
            .with(0x0110, 0xAB)
            .with(0x0111, 0xCD)
            .expectHx(0xABCD)
            .expectFlags("N"),
        Step("LDHX on the stack", {0x9E, 0xFE, 0x01})
            .withSp(0x0100)
            .with(0x0101, 0x00)
            .with(0x0102, 0x07)
            .expectHx(0x0007),
        Step("STHX extended", {0x96, 0x01, 0x80})
            .withHx(0x8001)
            .expect(0x0180, 0x80)
            .expect(0x0181, 0x01)
            .expectFlags("N"),
        Step("STHX on the stack", {0x9E, 0xFF, 0x02})
            .withSp(0x0100)
            .withHx(0x0A0B)
            .expect(0x0102, 0x0A)
            .expect(0x0103, 0x0B),
        Step("CPHX immediate equal", {0x65, 0x12, 0x34}).withHx(0x1234).expectFlags("Z"),
        Step("CPHX overflow", {0x65, 0x00, 0x01}).withHx(0x8000).expectFlags("V"),
        Step("CPHX borrow", {0x65, 0x80, 0x00}).withHx(0x0000).expectFlags("VNC"),
        Step("CPHX on the stack", {0x9E, 0xF3, 0x01})
            .withSp(0x0100)
            .with(0x0101, 0x00)
            .with(0x0102, 0x05)
            .withHx(0x0004)
            .expectFlags("NC"),
        Step("RSP keeps the high byte", {0x9C}).withSp(0x10F0).expectSp(0x10FF),
        Step("TXS from 0000", {0x94}).withHx(0x0000).expectSp(0xFFFF),
        Step("TSX", {0x95}).withSp(0x00FF).expectHx(0x0100),
        Step("AIX -1 wraps", {0xAF, 0xFF}).withHx(0x0000).withFlags("").expectHx(0xFFFF).expectFlags(""),
        Step("AIS -4", {0xA7, 0xFC}).withSp(0x0100).expectSp(0x00FC),
        Step("CLRH", {0x8C}).withHx(0x1234).withFlags("VHINC").expectHx(0x0034).expectFlags("HIZC"),
        Step("MOV direct to direct", {0x4E, 0x80, 0x81}).with(0x80, 0x80).expect(0x81, 0x80).expectFlags("N"),
        Step("MOV to ,X+ at FFFF", {0x5E, 0x80})
            .withHx(0xFFFF)
            .with(0x80, 0x00)
            .expect(0xFFFF, 0x00)
            .expectHx(0x0000)
            .expectFlags("Z"),
        Step("MOV immediate", {0x6E, 0x42, 0x80}).withFlags("V").expect(0x80, 0x42).expectFlags(""),
        Step("MOV from ,X+", {0x7E, 0x80}).withHx(0x0090).with(0x90, 0x11).expect(0x80, 0x11).expectHx(0x0091),
        Step("LDA on the stack", {0x9E, 0xE6, 0x01}).withSp(0x00FF).with(0x0100, 0x80).expectA(0x80).expectFlags("N"),
        Step("STA with 16-bit stack offset wraps", {0x9E, 0xD7, 0xFF, 0xFF})
            .withSp(0x0010)
            .withA(0x5A)
            .expect(0x000F, 0x5A),
        Step("STA with 16-bit index offset wraps", {0xD7, 0xFF, 0xFF}).withHx(0x0091).withA(0xA5).expect(0x0090, 0xA5),
        Step("STA with 8-bit index offset wraps", {0xE7, 0x20}).withHx(0xFFF0).withA(0x77).expect(0x0010, 0x77),
        Step("operand bytes straddle FFFF", {0xC6, 0x12})
            .at(0xFFFE)
            .with(0x0000, 0x34)
            .with(0x1234, 0x56)
            .expectA(0x56)
            .expectPc(0x0001),
        Step("TPA reads bits 6 and 5 as set", {0x85}).withFlags("C").expectA(0x61).expectFlags("C"),
        Step("TAP keeps bits 6 and 5 clear", {0x84}).withA(0xFF).expectFlags("VHINZC"),
        Step("TAX and TXA change no flag", {0x97}).withA(0x80).withFlags("Z").expectX(0x80).expectFlags("Z"),
        Step("WAIT clears I", {0x8F}).withFlags("IC").expectFlags("C").expectPc(0x8001),
        Step("STOP clears I", {0x8E}).withFlags("I").expectFlags("").expectPc(0x8001),
    };
    for (const Step& s : steps) check(s);
}

TEST(Hc08Instructions, CallsReturnsAndInterrupts) {
    const Step steps[] = {
        Step("JMP direct", {0xBC, 0x40}).expectPc(0x0040),
        Step("JSR direct", {0xBD, 0x40})
            .withSp(0x0100)
            .expectPc(0x0040)
            .expectSp(0x00FE)
            .expect(0x00FF, 0x80)
            .expect(0x0100, 0x02),
        Step("JSR 16-bit offset wraps", {0xDD, 0x00, 0x20}).withHx(0xFFF0).expectPc(0x0010),
        Step("JSR with SP at 0001 wraps the stack", {0xCD, 0x90, 0x00})
            .withSp(0x0001)
            .expectSp(0xFFFF)
            .expect(0x0000, 0x80)
            .expect(0x0001, 0x03)
            .expectPc(0x9000),
        Step("RTS with SP at FFFF", {0x81})
            .withSp(0xFFFF)
            .with(0x0000, 0x12)
            .with(0x0001, 0x34)
            .expectPc(0x1234)
            .expectSp(0x0001),
        Step("BSR", {0xAD, 0x10}).withSp(0x0100).expectPc(0x8012).expect(0x0100, 0x02).expect(0x00FF, 0x80),
        Step("SWI stacks PC, X, A and CCR and masks", {0x83})
            .withSp(0x0100)
            .withA(0xAA)
            .withX(0xBB)
            .withFlags("C")
            .with(0xFFFC, 0x90)
            .with(0xFFFD, 0x10)
            .expectPc(0x9010)
            .expectSp(0x00FB)
            .expectFlags("IC")
            .expect(0x0100, 0x01)
            .expect(0x00FF, 0x80)
            .expect(0x00FE, 0xBB)
            .expect(0x00FD, 0xAA)
            .expect(0x00FC, 0x61),
        Step("RTI", {0x80})
            .withSp(0x00FB)
            .with(0x00FC, 0x69)
            .with(0x00FD, 0x11)
            .with(0x00FE, 0x22)
            .with(0x00FF, 0x83)
            .with(0x0100, 0x45)
            .expectFlags("IC")
            .expectA(0x11)
            .expectX(0x22)
            .expectPc(0x8345)
            .expectSp(0x0100),
    };
    for (const Step& s : steps) check(s);
}

// The step text is the hex of the instruction's own bytes, prefix and operands included, and not
// of the data they address: C6 12 34 gives "C61234" whatever lies at 0x1234. It is empty before
// the first step and replaced by the next one.
TEST(Hc08Instructions, StepTextHoldsTheFetchedBytes) {
    hc08test::Core core;
    EXPECT_EQ(core.cpu.stepText(), QString());
    ASSERT_TRUE(core.run1(0x8000, {0xC6, 0x12, 0x34}));
    EXPECT_EQ(core.cpu.stepText(), QStringLiteral("C61234"));
    ASSERT_TRUE(core.run1(0x8000, {0x9D}));
    EXPECT_EQ(core.cpu.stepText(), QStringLiteral("9D"));
    // The next instruction reads at SP + 1, so SP is set to make that address 0x0101, clear of the
    // code at 0x8000.
    core.r().sp = 0x0100;
    ASSERT_TRUE(core.run1(0x8000, {0x9E, 0xE6, 0x01}));
    EXPECT_EQ(core.cpu.stepText(), QStringLiteral("9EE601"));
    core.cpu.reset(0x00FF);
    EXPECT_EQ(core.cpu.stepText(), QStringLiteral("9EE601")) << "RESET keeps the step text";
}

// A step that cannot execute must return false and leave everything but the program counter as it
// was. Both one-byte opcodes and pairs behind the 0x9E prefix are tried.
TEST(Hc08Instructions, OpcodesThatCannotRunStopWithTheirAddress) {
    const std::vector<std::vector<int>> codes = {
        {0x82},       {0x8D},       {0xAC},  // BGND (no background debug) and the empty slots
        {0x9E, 0x62}, {0x9E, 0x65}, {0x9E, 0x6E}, {0x9E, 0x00}, {0x9E, 0x9E},
        {0x9E, 0xDC}, {0x9E, 0xDD}, {0x9E, 0xEC}, {0x9E, 0xED}, {0x9E, 0xF6},
    };
    for (const auto& code : codes) {
        hc08test::Core core;
        // Non-zero starting values make an unwanted clearing of a register show up in the
        // comparisons below.
        core.r().a = 0x11;
        core.r().ccr = 0x03;
        core.r().sp = 0x0100;
        core.r().setHx(0x2233);
        const Hc08Registers before = core.r();
        // Two snapshots are taken, before and after the code is stored. The second is the baseline
        // for "memory untouched"; the first serves to show that the code bytes really arrived.
        const auto memoryBefore = core.cpu.memory().bytes();
        auto a = static_cast<uint16_t>(0xC010);
        for (const int b : code) core.cpu.memory().write(a++, static_cast<uint8_t>(b));
        const auto withCode = core.cpu.memory().bytes();
        core.r().pc = 0xC010;
        EXPECT_FALSE(core.cpu.step());
        // Just the first byte goes into the text, so a prefixed pair such as 9E 62 reads
        // "9E:ERROR:"; the second byte is found in fault().second.
        const QString digits = hc08::byteHex(code[0]);
        EXPECT_EQ(core.cpu.stepText(), digits + QStringLiteral(":ERROR:"));
        EXPECT_TRUE(core.cpu.lastStepFailed());
        EXPECT_EQ(core.r().pc, 0xC011) << "only the first opcode byte is consumed";
        EXPECT_EQ(core.r().a, before.a);
        EXPECT_EQ(core.r().ccr, before.ccr);
        EXPECT_EQ(core.r().hx(), before.hx());
        EXPECT_EQ(core.r().sp, before.sp);
        EXPECT_TRUE(core.cpu.memory().bytes() == withCode);
        // Guards the check above: if the writes had been dropped, as they are on a CPU without an
        // image, both snapshots would match and the comparison would prove nothing.
        EXPECT_NE(memoryBefore, withCode);
        EXPECT_EQ(core.cpu.fault().address, 0xC010);
        EXPECT_EQ(core.cpu.fault().opcode, code[0]);
        // -1 marks a fault with no second byte, which keeps it distinct from a real second byte of
        // 0x00, as in 9E 00.
        EXPECT_EQ(core.cpu.fault().second, code.size() > 1 ? code[1] : -1);
    }
}

// The stop address is compared after a step, not before the first one; otherwise a run started on
// its own stop address would end at once with no progress.
TEST(Hc08Run, StopsAtTheStopAddressAfterAtLeastOneInstruction) {
    hc08test::Core core;
    // 8000: INCA; 8001: BRA 8000
    core.put(0x8000, {0x4C, 0x20, 0xFD});
    core.r().pc = 0x8000;
    // Starts on the stop address: INCA moves to 0x8001, then BRA goes to 0x8003 - 3 = 0x8000 and
    // the run ends there with two steps and A = 1.
    Hc08RunResult result = core.cpu.run(0x8000, 1000);
    EXPECT_EQ(result.reason, Hc08StopReason::StopAddress);
    EXPECT_EQ(result.steps, 2u);
    EXPECT_EQ(core.r().a, 1);

    // -1 means no stop address. The step count starts again from zero, while registers carry over:
    // 11 steps from 0x8000 execute INCA on steps 1, 3, 5, 7, 9 and 11, so A goes from 1 to 7.
    result = core.cpu.run(-1, 11);
    EXPECT_EQ(result.reason, Hc08StopReason::StepLimit);
    EXPECT_EQ(result.steps, 11u);
    EXPECT_EQ(core.r().a, 7);
}

// The failing step is included in the count: two NOPs plus the 9E 62 that could not execute make
// 3.
TEST(Hc08Run, AnOpcodeThatCannotRunEndsTheRunWithPcAndOpcodeShown) {
    hc08test::Core core;
    // 8000: NOP; 8001: NOP; 8002: 9E 62 (no such instruction)
    core.put(0x8000, {0x9D, 0x9D, 0x9E, 0x62});
    core.r().pc = 0x8000;
    const Hc08RunResult result = core.cpu.run(-1, 100);
    EXPECT_EQ(result.reason, Hc08StopReason::IllegalOpcode);
    EXPECT_EQ(result.steps, 3u);
    // The message gives the address of the first opcode byte, 0x8002, although the program counter
    // has already moved past it, and shows both bytes of the pair.
    EXPECT_EQ(core.cpu.fault().text(), QStringLiteral("Código no ejecutable 9E 62 en PC=8002"));
    // Skips the two hex digits of the opcode and looks at the marker that follows them.
    EXPECT_EQ(core.cpu.stepText().mid(2, 6), QStringLiteral(":ERROR"));
}

// A newly built CPU has no memory image: reads return zero, writes are dropped and readHex gives
// an empty string. Stepping still works, since the zeros decode as a three-byte BRSET that moves
// the program counter from 0x0100 to 0x0103.
TEST(Hc08Run, WithoutImageStepsReadZeros) {
    Hc08Cpu cpu;
    cpu.registers().pc = 0x0100;
    cpu.registers().sp = 0x0080;
    EXPECT_TRUE(cpu.step());  // BRSET 0,0x00 with offset 0: not taken
    EXPECT_EQ(cpu.stepText(), QStringLiteral("000000"));
    EXPECT_EQ(cpu.registers().pc, 0x0103);
    cpu.memory().write(0x0000, 0xCD);
    EXPECT_EQ(cpu.memory().read(0x0000), 0x00);
    EXPECT_EQ(cpu.memory().readHex(0, 4), QString());
}

// The eight pattern characters stand for CCR bits 7 down to 0. '-' keeps the bit, '0' and '1'
// force it, a capital letter computes it for an 8-bit result and a small letter for a 16-bit one.
TEST(Hc08FlagPattern, PatternUpdatesEachBitByItsCharacter) {
    struct Case {
        // The result before it is cut to size, since C comes from the bit above the operand: 0x100
        // carries in an 8-bit pattern, 0x10000 in a 16-bit one, and -1 counts as a borrow.
        int r;
        const char* pattern;
        // The two operands, needed for V and H. For a subtraction q is the complement of the
        // subtrahend: 0 - 1 passes 0xFE, whose sign differs from that of p, so V stays clear. H
        // separates 0x07 + 0x01 = 0x08 (no carry out of bit 3) from 0x0F + 0x01 = 0x10.
        int p;
        int q;
        // Chosen so that kept bits are visible too: with 0xFF, the pattern "---0---0" clears bits
        // 4 and 0 and must leave 0xEE.
        int before;
        int after;
    };
    const Case cases[] = {
        {0x100, "V--H-NZC", 0x80, 0x80, 0x00, 0x83},  // 80+80: V, Z and C set, N clear
        {-1, "V----NZC", 0, 0xFE, 0x02, 0x05},        // 0-1: N and C set, Z cleared
        {0x8000, "0----nz-", 0, 0, 0x82, 0x04},       // N set, Z and V cleared
        {0x10000, "0----nz-", 0, 0, 0x00, 0x02},
        {0x10000, "v----nzc", 0x8000, 0x7FFF, 0x00, 0x03},
        {0x7FFF + 0x0001, "v-------", 0x7FFF, 0x0001, 0x00, 0x80},
        {0, "---0---0", 0, 0, 0xFF, 0xEE},
        {0, "0----01-", 0, 0, 0x85, 0x03},
        {0x08, "---H----", 0x07, 0x01, 0x10, 0x00},
        {0x10, "---H----", 0x0F, 0x01, 0x00, 0x10},
    };
    for (const Case& c : cases) {
        Hc08Cpu cpu;
        cpu.registers().ccr = static_cast<uint8_t>(c.before);
        cpu.updateFlags(c.r, QString::fromLatin1(c.pattern), c.p, c.q);
        EXPECT_EQ(cpu.registers().ccr, c.after) << c.pattern << " R=" << c.r;
    }
}

TEST(Hc08TextOperations, StackWordsWrapAroundTheMemory) {
    // This core is shared through Modulesimula, unlike the local ones in the other tests, so
    // changes made here outlive the test unless they are undone. The checks in between are
    // EXPECTs: an ASSERT would return early and skip the restore at the end.
    Hc08Cpu& cpu = Modulesimula::cpuCore();
    const Hc08Registers saved = cpu.registers();
    // Gives the memory an image to work on; without one the pushes below would be dropped and read
    // back as zero.
    cpu.memory().fillDefault();
    cpu.registers().sp = 0x0001;
    cpu.registers().pc = 0xABCD;
    // CALL pushes the program counter with the stack pointer at 0x0001: 0xCD goes to 0x0001, 0xAB
    // to 0x0000, and SP wraps to 0xFFFF. Reading two bytes from address 0 then shows the word in
    // high-low order.
    EXPECT_EQ(Modulesimula::Operapila(QStringLiteral("CALL"), QString()), QString());
    EXPECT_EQ(cpu.registers().sp, 0xFFFF);
    EXPECT_EQ(Modulesimula::Leememoria(0, 2), QStringLiteral("ABCD"));
    // Zeroed so that finding 0xABCD afterwards proves RETR took it from the stack.
    cpu.registers().pc = 0;
    Modulesimula::Operapila(QStringLiteral("RETR"), QString());
    EXPECT_EQ(cpu.registers().pc, 0xABCD);
    EXPECT_EQ(cpu.registers().sp, 0x0001);
    Modulesimula::Operapila(QStringLiteral("PUSH"), QStringLiteral("5A"));
    EXPECT_EQ(cpu.registers().sp, 0x0000);
    // PULL returns the byte that PUSH stored, not the "00" handed in, and moves SP back to 0x0001.
    // JUMP leaves the stack alone, which the SP check after it confirms.
    EXPECT_EQ(Modulesimula::Operapila(QStringLiteral("PULL"), QStringLiteral("00")), QStringLiteral("5A"));
    EXPECT_EQ(Modulesimula::Operapila(QStringLiteral("JUMP"), QString()), QString());
    EXPECT_EQ(cpu.registers().sp, 0x0001);

    Modulesimula::Escribememoria(QStringLiteral("4C"), 0x8000);
    cpu.registers().pc = 0x8000;
    cpu.registers().a = 0x7F;
    // An empty string is the result for an instruction that executed; the bytes it used are read
    // from stepText() instead.
    EXPECT_EQ(Modulesimula::Ejecutainstruccion(), QString());
    EXPECT_EQ(cpu.registers().a, 0x80);
    EXPECT_EQ(cpu.stepText(), QStringLiteral("4C"));
    // INCA has just turned 0x7F into 0x80, leaving N set and Z clear, so the pattern has to change
    // both bits. The mask 0x06 keeps those two and ignores the rest of the CCR.
    Modulesimula::Actualizabanderas(0, QStringLiteral("-----01-"), 0, 0);
    EXPECT_EQ(cpu.registers().ccr & 0x06, 0x02);
    // Registers return to their saved values, but the memory is cleared, not restored, so a later
    // user of the shared core must load its own contents.
    cpu.registers() = saved;
    cpu.memory().clear();
}

}  // namespace
