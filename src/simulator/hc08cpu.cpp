/*
 * Gives the processor core its reset, the texts for the last step and for a fault, and the flag
 * calculation. The step text is built from the bytes that fetch() stored, or from the fault once a
 * step has failed. updateFlags changes only the condition codes, and takes the result and operands
 * from its caller.
 */
#include "simulator/hc08cpu.h"

using namespace hc08;

QString Hc08Fault::opcodeText() const {
    QString text = byteHex(opcode);
    if (second >= 0) text += QLatin1Char(' ') + byteHex(second);
    return text;
}

QString Hc08Fault::text() const {
    return QStringLiteral("Código no ejecutable %1 en PC=%2").arg(opcodeText(), wordHex(address));
}

void Hc08Cpu::reset(uint16_t stackPointer) {
    m_r.pc = m_memory.readWord(0xFFFE);
    m_r.sp = stackPointer;
}

QString Hc08Cpu::failedStepText(uint8_t opcode) { return byteHex(opcode) + QStringLiteral(":ERROR:"); }

// After a failure only the first opcode byte is shown, so "9E 62" reads "9E:ERROR:" here;
// opcodeText() gives both.
QString Hc08Cpu::stepText() const {
    if (m_failed) return failedStepText(m_fault.opcode);
    QString text;
    for (int i = 0; i < m_length; ++i) text += byteHex(m_bytes[i]);
    return text;
}

// The result must come in uncut, because the carry is read from bit 8 or 16. For p=0x7F, q=0x01
// and r=0x80, "V", "H" and "N" give 1, "Z" and "C" give 0.
void Hc08Cpu::updateFlags(int32_t r, const QString& pattern, int32_t p, int32_t q) {
    const auto ur = static_cast<uint32_t>(r);
    const auto up = static_cast<uint32_t>(p);
    const auto uq = static_cast<uint32_t>(q);
    // The rule for an addition: operands of equal sign whose result has the other sign.
    auto overflow = [&](int bit) {
        const uint32_t pb = up >> bit & 1;
        return pb == (uq >> bit & 1) && (ur >> bit & 1) != pb;
    };
    // A pattern shorter than eight characters leaves the remaining low bits unchanged.
    for (int position = 0; position < 8 && position < pattern.size(); ++position) {
        const auto mask = static_cast<uint8_t>(0x80 >> position);
        bool value = false;
        switch (pattern.at(position).unicode()) {
        case '0': value = false; break;
        case '1': value = true; break;
        case 'V': value = overflow(7); break;
        case 'v': value = overflow(15); break;
        case 'H': value = ((up ^ uq ^ ur) >> 4) & 1; break;
        case 'N': value = (ur >> 7) & 1; break;
        case 'n': value = (ur >> 15) & 1; break;
        case 'Z': value = (ur & 0xFF) == 0; break;
        case 'z': value = (ur & 0xFFFF) == 0; break;
        case 'C': value = (ur >> 8) & 1; break;
        case 'c': value = (ur >> 16) & 1; break;
        default: continue;  // "-" and anything else keep the bit
        }
        m_r.ccr = value ? static_cast<uint8_t>(m_r.ccr | mask) : static_cast<uint8_t>(m_r.ccr & ~mask);
    }
}
