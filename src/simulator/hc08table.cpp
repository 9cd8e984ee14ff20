// The HCS08 instruction set, opcode by opcode: both opcode pages (the 0x9E prefix introduces the stack-pointer
// forms and the indexed LDHX/STHX/CPHX forms). Flags follow the HCS08 reference manual; where the manual leaves
// a result open, the choice is stated at the instruction. Every instruction fetches all its operand bytes
// before it acts, so PC already holds the address of the next instruction when it branches or calls.
#include "simulator/hc08cpu.h"

using namespace hc08;

namespace {

// The flags an operation rewrites. Loads, logic, INC and DEC use the set without C, so a carry
// survives them; arithmetic and shifts use the set with C.
constexpr uint8_t kVNZ = kFlagV | kFlagN | kFlagZ;
constexpr uint8_t kVNZC = kFlagV | kFlagN | kFlagZ | kFlagC;

inline uint8_t nz(uint8_t v) { return static_cast<uint8_t>((v & 0x80 ? kFlagN : 0) | (v == 0 ? kFlagZ : 0)); }
// Words need their own test: 0x0100 has a zero low byte, yet it must not set Z.
inline uint8_t nz16(uint16_t v) { return static_cast<uint8_t>((v & 0x8000 ? kFlagN : 0) | (v == 0 ? kFlagZ : 0)); }

}  // namespace

// Records the fault and moves PC back. Subtracting the instruction's length so far gives the
// address of its first byte: for a 0x9E pair at 0x1000, PC is 0x1002 and the length 2, so the
// fault address is 0x1000 and PC ends at 0x1001. It returns false so that execute can pass the
// failure straight on to step or run.
bool Hc08Cpu::illegal(uint8_t opcode, int second) {
    m_fault.address = static_cast<uint16_t>(m_r.pc - m_length);
    m_fault.opcode = opcode;
    m_fault.second = second;
    m_r.pc = static_cast<uint16_t>(m_fault.address + 1);  // only the first opcode byte counts as consumed
    m_failed = true;
    return false;
}

// Runs one instruction: fetches the opcode, picks its case, and lets the case fetch operands
// through the address helpers before using them. True means the instruction was carried out, false
// that the opcode is illegal. Being inline, it has to be defined in the same source file as step
// and run, which call it.
inline bool Hc08Cpu::execute() {
    // A reference, not a copy: the helper methods work on the member registers, and a copied PC
    // would be stale after the first fetch.
    Hc08Registers& r = m_r;
    Hc08Memory& mem = m_memory;
    // Reset before the first fetch, because illegal uses the length to find where the instruction
    // began.
    m_length = 0;

    // Effective addresses; each fetches its operand bytes.
    auto eaDir = [&]() -> uint16_t { return fetch(); };
    // Each call consumes operand bytes, so a case that reads and writes the same place keeps the
    // address in a variable. Calling the helper twice would take the following bytes as a second
    // address.
    auto eaExt = [&]() -> uint16_t { return fetchWord(); };
    auto eaIx = [&]() -> uint16_t { return r.hx(); };
    // Index offsets are unsigned and the sum wraps at 16 bits: H:X = 0xFFFF with offset 2
    // addresses 0x0001.
    auto eaIx1 = [&]() -> uint16_t { return static_cast<uint16_t>(r.hx() + fetch()); };
    auto eaIx2 = [&]() -> uint16_t { return static_cast<uint16_t>(r.hx() + fetchWord()); };
    // SP points at the next free byte, one below the last byte pushed, so offset 1 reaches the top
    // of the stack.
    auto eaSp1 = [&]() -> uint16_t { return static_cast<uint16_t>(r.sp + fetch()); };
    auto eaSp2 = [&]() -> uint16_t { return static_cast<uint16_t>(r.sp + fetchWord()); };
    // Steps the 16-bit pair, so a carry out of X goes into H, and leaves the flags alone.
    auto postIncrement = [&]() { r.setHx(r.hx() + 1); };
    // A relative branch: the offset is fetched whether or not the branch is taken.
    auto branch = [&](bool taken) {
        // The signed offset counts from the next instruction. For a BRA at 0x1000 with offset
        // 0xFE, PC is 0x1002 after the fetch, and adding -2 makes it jump to itself.
        const auto offset = static_cast<int8_t>(fetch());
        if (taken) r.pc = static_cast<uint16_t>(r.pc + offset);
    };

    // Arithmetic with the flags of the manual.
    auto add = [&](uint8_t a, uint8_t m, unsigned carry) -> uint8_t {
        // Computed wider than a byte so that bit 8 holds the carry out.
        const unsigned sum = a + m + carry;
        const auto res = static_cast<uint8_t>(sum);
        uint8_t f = r.ccr & static_cast<uint8_t>(~(kVNZC | kFlagH));
        // V is set when both operands have the same sign and the result has the other. 0x7F + 0x01
        // = 0x80 sets V and N, with C clear.
        if (~(a ^ m) & (a ^ res) & 0x80) f |= kFlagV;
        // Bit 4 of a ^ m ^ sum is the carry that came in from the low digit. DAA depends on it
        // later.
        if ((a ^ m ^ sum) & 0x10) f |= kFlagH;
        if (sum & 0x100) f |= kFlagC;
        r.ccr = f | nz(res);
        return res;
    };
    // Serves SUB, SBC, CMP and CPX; the compares drop the result and keep the flags. H is left as
    // it was, unlike in add.
    auto subtract = [&](uint8_t a, uint8_t m, unsigned borrow) -> uint8_t {
        const int diff = a - m - static_cast<int>(borrow);
        const auto res = static_cast<uint8_t>(diff);
        uint8_t f = r.ccr & static_cast<uint8_t>(~kVNZC);
        // Overflow needs operands of different sign and a result whose sign differs from the
        // first: 0x80 - 0x01 = 0x7F sets V.
        if ((a ^ m) & (a ^ res) & 0x80) f |= kFlagV;
        // C is the borrow: 0x10 - 0x20 gives 0xF0 with C set, which BCS then reads as "lower" for
        // unsigned numbers.
        if (diff < 0) f |= kFlagC;
        r.ccr = f | nz(res);
        return res;
    };
    // The 16-bit counterpart for CPHX. It only sets flags, and N and Z describe the whole word.
    auto compare16 = [&](uint16_t a, uint16_t m) {
        const int diff = a - m;
        const auto res = static_cast<uint16_t>(diff);
        uint8_t f = r.ccr & static_cast<uint8_t>(~kVNZC);
        if ((a ^ m) & (a ^ res) & 0x8000) f |= kFlagV;
        if (diff < 0) f |= kFlagC;
        r.ccr = f | nz16(res);
    };
    // Clears V, sets N and Z and keeps C. It hands its argument back, so loads, stores and moves
    // can set the flags in the same expression that passes the value on.
    auto logic = [&](uint8_t v) -> uint8_t {
        r.ccr = static_cast<uint8_t>((r.ccr & ~kVNZ) | nz(v));
        return v;
    };
    auto loadHx = [&](uint16_t v) {
        r.setHx(v);
        r.ccr = static_cast<uint8_t>((r.ccr & ~kVNZ) | nz16(v));
    };
    // The flags come from H:X, not from a read back, so they change even when the memory ignores
    // the write for lack of an image.
    auto storeHx = [&](uint16_t ea) {
        mem.writeWord(ea, r.hx());
        r.ccr = static_cast<uint8_t>((r.ccr & ~kVNZ) | nz16(r.hx()));
    };
    // Used as a number, 0 or 1, in sums and shifts, which relies on C being bit 0 of CCR. As an
    // argument it is read before the called operation rewrites the flags.
    const auto carry = [&]() -> unsigned { return r.ccr & kFlagC; };

    // Read-modify-write operations: they answer the new value and set the flags.
    auto shiftFlags = [&](uint8_t res, bool c) {
        uint8_t f = static_cast<uint8_t>((r.ccr & ~kVNZC) | nz(res) | (c ? kFlagC : 0));
        // V tells that the sign and the bit shifted out differ. LSL of 0x40 gives 0x80 with C
        // clear, so V is set; LSL of 0xC0 gives 0x80 with C set, so V is clear.
        if (((res & 0x80) != 0) != c) f |= kFlagV;  // V = N xor C
        r.ccr = f;
        return res;
    };
    auto neg = [&](uint8_t v) -> uint8_t {
        const auto res = static_cast<uint8_t>(-v);
        // Negation is 0 - v: any nonzero value borrows and sets C, and 0x80 is its own negative,
        // the one case that overflows.
        r.ccr = static_cast<uint8_t>((r.ccr & ~kVNZC) | nz(res) | (res == 0x80 ? kFlagV : 0) | (res != 0 ? kFlagC : 0));
        return res;
    };
    auto com = [&](uint8_t v) -> uint8_t {
        const auto res = static_cast<uint8_t>(~v);
        // C is set whatever the value, and V is cleared.
        r.ccr = static_cast<uint8_t>((r.ccr & ~kVNZC) | nz(res) | kFlagC);
        return res;
    };
    auto lsr = [&](uint8_t v) { return shiftFlags(static_cast<uint8_t>(v >> 1), v & 1); };
    // The old C enters at bit 7 while bit 0 becomes the new C: 0x01 with C set gives 0x80, again
    // with C set.
    auto ror = [&](uint8_t v) { return shiftFlags(static_cast<uint8_t>(v >> 1 | carry() << 7), v & 1); };
    // Bit 7 is copied back to keep the sign: 0x81 becomes 0xC0, with C set from the lost bit 0.
    auto asr = [&](uint8_t v) { return shiftFlags(static_cast<uint8_t>(v >> 1 | (v & 0x80)), v & 1); };
    auto lsl = [&](uint8_t v) { return shiftFlags(static_cast<uint8_t>(v << 1), v & 0x80); };
    auto rol = [&](uint8_t v) { return shiftFlags(static_cast<uint8_t>(v << 1 | carry()), v & 0x80); };
    auto dec = [&](uint8_t v) -> uint8_t {
        const auto res = static_cast<uint8_t>(v - 1);
        // C is kept, so a loop over a multi-byte number can count with DEC without losing its
        // carry. V marks the step from 0x80 to 0x7F.
        r.ccr = static_cast<uint8_t>((r.ccr & ~kVNZ) | nz(res) | (v == 0x80 ? kFlagV : 0));
        return res;
    };
    auto inc = [&](uint8_t v) -> uint8_t {
        const auto res = static_cast<uint8_t>(v + 1);
        r.ccr = static_cast<uint8_t>((r.ccr & ~kVNZ) | nz(res) | (v == 0x7F ? kFlagV : 0));
        return res;
    };
    // The unused parameter gives it the same shape as the other operations, so the same macros can
    // take it.
    auto clr = [&](uint8_t) -> uint8_t {
        r.ccr = static_cast<uint8_t>((r.ccr & ~kVNZ) | kFlagZ);
        return 0;
    };
    // DBNZ and CBEQ change no flag.
    auto decrement = [&](uint8_t v) { return static_cast<uint8_t>(v - 1); };

    // The first byte fetched: the helpers above only fetch when they are called.
    const uint8_t op = fetch();
    switch (op) {
// Bit test and branch (direct address, relative offset): C takes the tested bit.
#define HC08_BRSET(n)                                                         \
    case 0x00 + 2 * (n):                                                      \
    case 0x01 + 2 * (n): {                                                    \
        const uint8_t m = mem.read(eaDir());                                  \
        const bool bit = (m >> (n)) & 1;                                      \
        r.ccr = static_cast<uint8_t>((r.ccr & ~kFlagC) | (bit ? kFlagC : 0)); \
        branch((op & 1) ? !bit : bit);                                        \
        return true;                                                          \
    }                                                                         \
    case 0x10 + 2 * (n): {                                                    \
        const uint16_t ea = eaDir();                                          \
        mem.write(ea, static_cast<uint8_t>(mem.read(ea) | (1u << (n))));      \
        return true;                                                          \
    }                                                                         \
    case 0x11 + 2 * (n): {                                                    \
        const uint16_t ea = eaDir();                                          \
        mem.write(ea, static_cast<uint8_t>(mem.read(ea) & ~(1u << (n))));     \
        return true;                                                          \
    }
        // The eight uses fill 0x00 to 0x1F, two opcodes per bit in each half. For bit 2, 0x04
        // branches when the bit is set, 0x05 when it is clear, 0x14 sets the bit and 0x15 clears
        // it. Setting and clearing leave the flags alone.
        HC08_BRSET(0)
        HC08_BRSET(1)
        HC08_BRSET(2)
        HC08_BRSET(3)
        HC08_BRSET(4)
        HC08_BRSET(5)
        HC08_BRSET(6)
        HC08_BRSET(7)
#undef HC08_BRSET

    // Branches.
    case 0x20: branch(true); return true;                                    // BRA
    // Not taken, but it still occupies two bytes, since branch fetches the offset.
    case 0x21: branch(false); return true;                                   // BRN
    // The unsigned tests: after a compare, C means lower and Z means equal, so "higher" needs both
    // clear.
    case 0x22: branch(!(r.ccr & (kFlagC | kFlagZ))); return true;            // BHI
    case 0x23: branch(r.ccr & (kFlagC | kFlagZ)); return true;               // BLS
    case 0x24: branch(!(r.ccr & kFlagC)); return true;                       // BCC
    case 0x25: branch(r.ccr & kFlagC); return true;                          // BCS
    case 0x26: branch(!(r.ccr & kFlagZ)); return true;                       // BNE
    case 0x27: branch(r.ccr & kFlagZ); return true;                          // BEQ
    case 0x28: branch(!(r.ccr & kFlagH)); return true;                       // BHCC
    case 0x29: branch(r.ccr & kFlagH); return true;                          // BHCS
    case 0x2A: branch(!(r.ccr & kFlagN)); return true;                       // BPL
    case 0x2B: branch(r.ccr & kFlagN); return true;                          // BMI
    case 0x2C: branch(!(r.ccr & kFlagI)); return true;                       // BMC
    case 0x2D: branch(r.ccr & kFlagI); return true;                          // BMS
    case 0x2E: branch(false); return true;                                   // BIL: the IRQ pin reads high
    case 0x2F: branch(true); return true;                                    // BIH
    // The signed tests compare N with V, and the ! turns each masked bit into a bool so that
    // different bit positions can be compared. Comparing 0x80 with 0x01 gives 0x7F: N clear, V
    // set, so they differ and BLT is taken, as -128 is less than 1.
    case 0x90: branch(!(r.ccr & kFlagN) == !(r.ccr & kFlagV)); return true;  // BGE
    case 0x91: branch(!(r.ccr & kFlagN) != !(r.ccr & kFlagV)); return true;  // BLT
    case 0x92:                                                               // BGT
        branch(!(r.ccr & kFlagZ) && !(r.ccr & kFlagN) == !(r.ccr & kFlagV));
        return true;
    case 0x93:  // BLE
        branch((r.ccr & kFlagZ) || !(r.ccr & kFlagN) != !(r.ccr & kFlagV));
        return true;

// Read-modify-write on direct memory, A, X, indexed with 8-bit offset and indexed.
#define HC08_RMW(row, fn)                          \
    case 0x30 + (row): {                           \
        const uint16_t ea = eaDir();               \
        mem.write(ea, fn(mem.read(ea)));           \
        return true;                               \
    }                                              \
    case 0x40 + (row): r.a = fn(r.a); return true; \
    case 0x50 + (row): r.x = fn(r.x); return true; \
    case 0x60 + (row): {                           \
        const uint16_t ea = eaIx1();               \
        mem.write(ea, fn(mem.read(ea)));           \
        return true;                               \
    }                                              \
    case 0x70 + (row): {                           \
        const uint16_t ea = eaIx();                \
        mem.write(ea, fn(mem.read(ea)));           \
        return true;                               \
    }
        // The row is the opcode's low digit. For INC, row 0xC gives 0x3C direct, 0x4C on A, 0x5C
        // on X, 0x6C indexed with offset and 0x7C indexed. Rows not listed here belong to other
        // instructions, written out as separate cases.
        HC08_RMW(0x0, neg)
        HC08_RMW(0x3, com)
        HC08_RMW(0x4, lsr)
        HC08_RMW(0x6, ror)
        HC08_RMW(0x7, asr)
        HC08_RMW(0x8, lsl)
        HC08_RMW(0x9, rol)
        HC08_RMW(0xA, dec)
        HC08_RMW(0xC, inc)
        HC08_RMW(0xF, clr)
#undef HC08_RMW

    // TST reads and stores nothing.
    case 0x3D: logic(mem.read(eaDir())); return true;
    case 0x4D: logic(r.a); return true;
    case 0x5D: logic(r.x); return true;
    case 0x6D: logic(mem.read(eaIx1())); return true;
    case 0x7D: logic(mem.read(eaIx())); return true;

    // CBEQ: compare and branch when equal; the ,X+ forms step H:X whether or not they branch.
    case 0x31: {
        // The operand byte stands before the branch offset, so it has to be fetched first. The
        // comparison touches no flag.
        const uint8_t m = mem.read(eaDir());
        branch(r.a == m);
        return true;
    }
    case 0x41: {
        const uint8_t m = fetch();
        branch(r.a == m);
        return true;
    }
    case 0x51: {
        const uint8_t m = fetch();
        branch(r.x == m);
        return true;
    }
    case 0x61: {
        // The byte is read through the old H:X; stepping first would compare the following byte.
        const uint8_t m = mem.read(eaIx1());
        const auto offset = static_cast<int8_t>(fetch());
        postIncrement();
        if (r.a == m) r.pc = static_cast<uint16_t>(r.pc + offset);
        return true;
    }
    case 0x71: {
        const uint8_t m = mem.read(eaIx());
        const auto offset = static_cast<int8_t>(fetch());
        postIncrement();
        if (r.a == m) r.pc = static_cast<uint16_t>(r.pc + offset);
        return true;
    }

    // DBNZ: decrement and branch when not zero.
    case 0x3B: {
        // The count is stored before the test. A count of 0 wraps to 0xFF and still branches, so a
        // loop started at 0 runs 256 times.
        const uint16_t ea = eaDir();
        const uint8_t v = decrement(mem.read(ea));
        mem.write(ea, v);
        branch(v != 0);
        return true;
    }
    case 0x4B:
        r.a = decrement(r.a);
        branch(r.a != 0);
        return true;
    case 0x5B:
        // Only X counts; the step from 0x00 to 0xFF borrows nothing from H.
        r.x = decrement(r.x);
        branch(r.x != 0);
        return true;
    case 0x6B: {
        const uint16_t ea = eaIx1();
        const uint8_t v = decrement(mem.read(ea));
        mem.write(ea, v);
        branch(v != 0);
        return true;
    }
    case 0x7B: {
        const uint16_t ea = eaIx();
        const uint8_t v = decrement(mem.read(ea));
        mem.write(ea, v);
        branch(v != 0);
        return true;
    }

    // H:X loads, stores and compares.
    case 0x32: {
        const uint16_t ea = eaExt();
        // The byte at the address goes to H and the one after it to X, the same order STHX writes
        // them in.
        loadHx(mem.readWord(ea));
        return true;
    }                                             // LDHX ext
    case 0x45: loadHx(fetchWord()); return true;  // LDHX #
    case 0x55: {
        const uint16_t ea = eaDir();
        loadHx(mem.readWord(ea));
        return true;
    }                                          // LDHX dir
    case 0x35: storeHx(eaDir()); return true;  // STHX dir
    case 0x96: storeHx(eaExt()); return true;  // STHX ext
    case 0x65: {
        const uint16_t m = fetchWord();
        compare16(r.hx(), m);
        return true;
    }  // CPHX #
    case 0x75: {
        const uint16_t ea = eaDir();
        compare16(r.hx(), mem.readWord(ea));
        return true;
    }
    case 0x3E: {
        const uint16_t ea = eaExt();
        compare16(r.hx(), mem.readWord(ea));
        return true;
    }

    case 0x42: {  // MUL
        // Unsigned, with the high byte in X and the low byte in A: 0x20 * 0x10 = 0x0200 gives X =
        // 0x02 and A = 0x00. V, N and Z keep their values, so Z does not tell a zero product.
        const unsigned product = r.x * r.a;
        r.a = static_cast<uint8_t>(product);
        r.x = static_cast<uint8_t>(product >> 8);
        r.ccr &= static_cast<uint8_t>(~(kFlagH | kFlagC));
        return true;
    }
    case 0x52: {  // DIV: A := H:A / X, H := remainder. The manual leaves A and H open after a division by
                  // zero or an overflow; here a division by zero changes neither and an overflow leaves the
                  // quotient's low byte in A and H unchanged. C tells both cases; Z reads the new A.
        const unsigned dividend = static_cast<unsigned>(r.h) << 8 | r.a;
        // Starts as true to cover X = 0, where the division is skipped.
        bool fault = true;
        if (r.x != 0) {
            const unsigned q = dividend / r.x;
            // The quotient has to fit in A. H:A = 0x0105 divided by 0x10 gives A = 0x10 and H =
            // 0x05; 0x0400 divided by 2 gives 0x200, which sets C, leaves H at 0x04 and puts 0x00
            // in A.
            fault = q > 0xFF;
            if (!fault) r.h = static_cast<uint8_t>(dividend - q * r.x);
            r.a = static_cast<uint8_t>(q);
        }
        r.ccr = static_cast<uint8_t>((r.ccr & ~(kFlagZ | kFlagC)) | (r.a == 0 ? kFlagZ : 0) | (fault ? kFlagC : 0));
        return true;
    }
    case 0x62: r.a = static_cast<uint8_t>(r.a << 4 | r.a >> 4); return true;  // NSA
    case 0x72: {  // DAA: decimal adjust after a BCD addition; V, which the manual leaves open, is kept.
        unsigned correction = 0;
        bool c = r.ccr & kFlagC;
        // Both digit tests look at A before any correction. 0x38 + 0x45 leaves 0x7D, whose low
        // digit exceeds 9, so adding 0x06 gives 0x83.
        if ((r.ccr & kFlagH) || (r.a & 0x0F) > 9) correction |= 0x06;
        // The limit is 0x99 rather than a test of the high digit alone, so it also catches a carry
        // coming up from the low digit. 0x9A gets 0x66 added and becomes 0x00 with C set. A C
        // already set stays set for the next pair of digits.
        if (c || r.a > 0x99) {
            correction |= 0x60;
            c = true;
        }
        r.a = static_cast<uint8_t>(r.a + correction);
        r.ccr = static_cast<uint8_t>((r.ccr & ~(kFlagN | kFlagZ | kFlagC)) | nz(r.a) | (c ? kFlagC : 0));
        return true;
    }

    // MOV: V cleared, N and Z from the byte moved.
    case 0x4E: {
        // The source operand comes first in the instruction, then the destination address.
        const uint8_t m = mem.read(eaDir());
        const uint16_t ea = eaDir();
        mem.write(ea, logic(m));
        return true;
    }
    case 0x5E: {
        const uint8_t m = mem.read(eaDir());
        // The byte goes to the old H:X; the pair is stepped afterwards.
        mem.write(r.hx(), logic(m));
        postIncrement();
        return true;
    }
    case 0x6E: {
        const uint8_t m = fetch();
        mem.write(eaDir(), logic(m));
        return true;
    }
    case 0x7E: {
        const uint16_t ea = eaDir();
        mem.write(ea, logic(mem.read(r.hx())));
        postIncrement();
        return true;
    }

    // Inherent and control.
    case 0x80: {  // RTI
        // Pulls in the reverse of the order SWI pushes: CCR, A, X, then the return address. H is
        // not part of the frame, so a handler that changes it has to save it itself. The mask
        // drops bits 5 and 6, which SWI sets in the pushed copy.
        r.ccr = pullByte() & 0x9F;
        r.a = pullByte();
        r.x = pullByte();
        popReturn();
        return true;
    }
    case 0x81: popReturn(); return true;  // RTS
    case 0x83: {                          // SWI
        // PC is already past the opcode, so RTI resumes at the next instruction.
        pushReturn();
        pushByte(r.x);
        pushByte(r.a);
        pushByte(r.ccr | 0x60);
        r.ccr |= kFlagI;
        // The new PC is the word at 0xFFFC. If the image holds no bytes there, the default fill
        // makes it 0xFFFF.
        r.pc = mem.readWord(0xFFFC);
        return true;
    }
    // Bits 5 and 6 of CCR have no flag and read as ones: they are dropped on the way in and added
    // by TPA on the way out. TAP with A = 0xFF stores 0x9F, and TPA then returns 0xFF.
    case 0x84: r.ccr = r.a & 0x9F; return true;  // TAP
    case 0x85: r.a = r.ccr | 0x60; return true;  // TPA
    case 0x86: r.a = pullByte(); return true;    // PULA
    case 0x87: pushByte(r.a); return true;       // PSHA
    case 0x88: r.x = pullByte(); return true;    // PULX
    case 0x89: pushByte(r.x); return true;       // PSHX
    case 0x8A: r.h = pullByte(); return true;    // PULH
    case 0x8B: pushByte(r.h); return true;       // PSHH
    case 0x8C:
        r.h = 0;
        r.ccr = static_cast<uint8_t>((r.ccr & ~kVNZ) | kFlagZ);
        return true;                                                                            // CLRH
    case 0x8E:                                                                                  // STOP
    case 0x8F: r.ccr &= static_cast<uint8_t>(~kFlagI); return true;                             // WAIT
    // The 1 in TXS and TSX makes up for SP pointing at the free byte: after TSX, H:X addresses the
    // last byte pushed.
    case 0x94: r.sp = static_cast<uint16_t>(r.hx() - 1); return true;                           // TXS
    case 0x95: r.setHx(r.sp + 1); return true;                                                  // TSX
    case 0x97: r.x = r.a; return true;                                                          // TAX
    case 0x98: r.ccr &= static_cast<uint8_t>(~kFlagC); return true;                             // CLC
    case 0x99: r.ccr |= kFlagC; return true;                                                    // SEC
    case 0x9A: r.ccr &= static_cast<uint8_t>(~kFlagI); return true;                             // CLI
    case 0x9B: r.ccr |= kFlagI; return true;                                                    // SEI
    // Only the low byte is reset to 0xFF; the high byte of SP stays.
    case 0x9C: r.sp |= 0x00FF; return true;                                                     // RSP
    case 0x9D: return true;                                                                     // NOP
    case 0x9F: r.a = r.x; return true;                                                          // TXA
    // The amount is signed, so a negative value reserves stack space and a positive one releases
    // it. Neither AIS nor AIX touches the flags.
    case 0xA7: r.sp = static_cast<uint16_t>(r.sp + static_cast<int8_t>(fetch())); return true;  // AIS
    case 0xAF: r.setHx(r.hx() + static_cast<int8_t>(fetch())); return true;                     // AIX
    case 0xAD: {                                                                                // BSR
        // Fetched before the push, so that the return address is the instruction after the BSR.
        const auto offset = static_cast<int8_t>(fetch());
        pushReturn();
        r.pc = static_cast<uint16_t>(r.pc + offset);
        return true;
    }

// Register and memory instructions: immediate, direct, extended, indexed with 16-bit, 8-bit and no offset.
#define HC08_READ(row, statement)            \
    case 0xA0 + (row): {                     \
        const uint8_t m = fetch();           \
        statement;                           \
        return true;                         \
    }                                        \
    case 0xB0 + (row): {                     \
        const uint8_t m = mem.read(eaDir()); \
        statement;                           \
        return true;                         \
    }                                        \
    case 0xC0 + (row): {                     \
        const uint8_t m = mem.read(eaExt()); \
        statement;                           \
        return true;                         \
    }                                        \
    case 0xD0 + (row): {                     \
        const uint8_t m = mem.read(eaIx2()); \
        statement;                           \
        return true;                         \
    }                                        \
    case 0xE0 + (row): {                     \
        const uint8_t m = mem.read(eaIx1()); \
        statement;                           \
        return true;                         \
    }                                        \
    case 0xF0 + (row): {                     \
        const uint8_t m = mem.read(eaIx());  \
        statement;                           \
        return true;                         \
    }
// For instructions that need the address and not the byte there. It has no immediate column, which
// leaves 0xA7, 0xAD and 0xAF free for AIS, BSR and AIX. The statement passed in uses the name ea,
// as those of HC08_READ use m.
#define HC08_ADDRESS(row, statement) \
    case 0xB0 + (row): {             \
        const uint16_t ea = eaDir(); \
        statement;                   \
        return true;                 \
    }                                \
    case 0xC0 + (row): {             \
        const uint16_t ea = eaExt(); \
        statement;                   \
        return true;                 \
    }                                \
    case 0xD0 + (row): {             \
        const uint16_t ea = eaIx2(); \
        statement;                   \
        return true;                 \
    }                                \
    case 0xE0 + (row): {             \
        const uint16_t ea = eaIx1(); \
        statement;                   \
        return true;                 \
    }                                \
    case 0xF0 + (row): {             \
        const uint16_t ea = eaIx();  \
        statement;                   \
        return true;                 \
    }
        // The row is again the low digit, and the high digit picks the addressing mode: LDA is
        // 0xA6 immediate, 0xB6 direct, 0xC6 extended, then 0xD6, 0xE6 and 0xF6 indexed. In JSR the
        // target is worked out before the push, so PC is then past the operands and is the right
        // return address.
        HC08_READ(0x0, r.a = subtract(r.a, m, 0))        // SUB
        HC08_READ(0x1, subtract(r.a, m, 0))              // CMP
        HC08_READ(0x2, r.a = subtract(r.a, m, carry()))  // SBC
        HC08_READ(0x3, subtract(r.x, m, 0))              // CPX
        HC08_READ(0x4, r.a = logic(r.a & m))             // AND
        HC08_READ(0x5, logic(r.a & m))                   // BIT
        HC08_READ(0x6, r.a = logic(m))                   // LDA
        HC08_READ(0x8, r.a = logic(r.a ^ m))             // EOR
        HC08_READ(0x9, r.a = add(r.a, m, carry()))       // ADC
        HC08_READ(0xA, r.a = logic(r.a | m))             // ORA
        HC08_READ(0xB, r.a = add(r.a, m, 0))             // ADD
        HC08_READ(0xE, r.x = logic(m))                   // LDX
        HC08_ADDRESS(0x7, mem.write(ea, logic(r.a)))     // STA
        HC08_ADDRESS(0xF, mem.write(ea, logic(r.x)))     // STX
        HC08_ADDRESS(0xC, r.pc = ea)                     // JMP
        HC08_ADDRESS(0xD, pushReturn(); r.pc = ea)       // JSR

    case 0x9E: {
        // The second byte picks from a separate set of cases, so its values may repeat those of
        // the first page with another meaning. It is passed to illegal as well, so a fault shows
        // both bytes.
        const uint8_t op2 = fetch();
        switch (op2) {
// Read-modify-write on the stack (8-bit offset from SP).
#define HC08_RMW_SP(row, fn)             \
    case 0x60 + (row): {                 \
        const uint16_t ea = eaSp1();     \
        mem.write(ea, fn(mem.read(ea))); \
        return true;                     \
    }
            HC08_RMW_SP(0x0, neg)
            HC08_RMW_SP(0x3, com)
            HC08_RMW_SP(0x4, lsr)
            HC08_RMW_SP(0x6, ror)
            HC08_RMW_SP(0x7, asr)
            HC08_RMW_SP(0x8, lsl)
            HC08_RMW_SP(0x9, rol)
            HC08_RMW_SP(0xA, dec)
            HC08_RMW_SP(0xC, inc)
            HC08_RMW_SP(0xF, clr)
#undef HC08_RMW_SP
        case 0x6D: logic(mem.read(eaSp1())); return true;  // TST
        case 0x61: {
            // Unlike the indexed form with the same second digit, this one leaves H:X alone.
            const uint8_t m = mem.read(eaSp1());
            branch(r.a == m);
            return true;
        }             // CBEQ
        case 0x6B: {  // DBNZ
            const uint16_t ea = eaSp1();
            const uint8_t v = decrement(mem.read(ea));
            mem.write(ea, v);
            branch(v != 0);
            return true;
        }
        // The word is read in full through the old H:X before loadHx replaces the pair.
        case 0xAE: loadHx(mem.readWord(r.hx())); return true;  // LDHX ,X
        case 0xBE: {
            const uint16_t ea = eaIx2();
            loadHx(mem.readWord(ea));
            return true;
        }  // LDHX ix2
        case 0xCE: {
            const uint16_t ea = eaIx1();
            loadHx(mem.readWord(ea));
            return true;
        }  // LDHX ix1
        case 0xFE: {
            const uint16_t ea = eaSp1();
            loadHx(mem.readWord(ea));
            return true;
        }                                          // LDHX sp1
        case 0xFF: storeHx(eaSp1()); return true;  // STHX sp1
        case 0xF3: {
            // The lower address holds the high byte, so a pair pushed with PSHX and then PSHH can
            // be compared directly.
            const uint16_t ea = eaSp1();
            compare16(r.hx(), mem.readWord(ea));
            return true;
        }

// Register and memory instructions with a 16-bit and an 8-bit offset from SP.
#define HC08_READ_SP(row, statement)         \
    case 0xD0 + (row): {                     \
        const uint8_t m = mem.read(eaSp2()); \
        statement;                           \
        return true;                         \
    }                                        \
    case 0xE0 + (row): {                     \
        const uint8_t m = mem.read(eaSp1()); \
        statement;                           \
        return true;                         \
    }
#define HC08_ADDRESS_SP(row, statement) \
    case 0xD0 + (row): {                \
        const uint16_t ea = eaSp2();    \
        statement;                      \
        return true;                    \
    }                                   \
    case 0xE0 + (row): {                \
        const uint16_t ea = eaSp1();    \
        statement;                      \
        return true;                    \
    }
            // Here 0xD0 takes a 16-bit and 0xE0 an 8-bit offset from SP. The bytes 9E E6 01 load A
            // from SP + 1, the last byte pushed.
            HC08_READ_SP(0x0, r.a = subtract(r.a, m, 0))
            HC08_READ_SP(0x1, subtract(r.a, m, 0))
            HC08_READ_SP(0x2, r.a = subtract(r.a, m, carry()))
            HC08_READ_SP(0x3, subtract(r.x, m, 0))
            HC08_READ_SP(0x4, r.a = logic(r.a & m))
            HC08_READ_SP(0x5, logic(r.a & m))
            HC08_READ_SP(0x6, r.a = logic(m))
            HC08_READ_SP(0x8, r.a = logic(r.a ^ m))
            HC08_READ_SP(0x9, r.a = add(r.a, m, carry()))
            HC08_READ_SP(0xA, r.a = logic(r.a | m))
            HC08_READ_SP(0xB, r.a = add(r.a, m, 0))
            HC08_READ_SP(0xE, r.x = logic(m))
            HC08_ADDRESS_SP(0x7, mem.write(ea, logic(r.a)))
            HC08_ADDRESS_SP(0xF, mem.write(ea, logic(r.x)))
#undef HC08_READ_SP
#undef HC08_ADDRESS_SP
        default: return illegal(op, op2);
        }
    }
#undef HC08_READ
#undef HC08_ADDRESS

    // 0x82 BGND (no background debug here), and 0x8D and 0xAC, which hold no instruction.
    default: return illegal(op, -1);
    }
}

// Clears the failure mark of an earlier illegal opcode and runs one instruction; false means that
// it was illegal.
bool Hc08Cpu::step() {
    m_failed = false;
    return execute();
}

// Runs until the stop address, an illegal opcode or the step limit, whichever comes first. PC is
// compared only after an instruction, so a run that starts at the stop address still executes from
// there. A negative stop address matches no PC, and a limit of 0 returns at once without executing
// anything.
Hc08RunResult Hc08Cpu::run(int stopAddress, uint64_t maxSteps) {
    Hc08RunResult result;
    m_failed = false;
    while (result.steps < maxSteps) {
        // Counted before execution, so an illegal opcode is included in the steps.
        ++result.steps;
        if (!execute()) {
            result.reason = Hc08StopReason::IllegalOpcode;
            return result;
        }
        // Tested before the loop looks at the limit again, so reaching the address on the last
        // allowed step is reported as the stop address.
        if (m_r.pc == stopAddress) {
            result.reason = Hc08StopReason::StopAddress;
            return result;
        }
    }
    result.reason = Hc08StopReason::StepLimit;
    return result;
}
