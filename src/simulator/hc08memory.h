#pragma once
// The 64 KB memory of the emulated HC08 and the hex conversions the CPU simulator's text operations share.
// The memory is a byte array; hex text appears only in the operations whose answer is text.
#include <QString>

#include <array>
#include <cstdint>

namespace hc08 {

constexpr int kMemorySize = 65536;

// The text read as an unsigned hex byte from its last two characters (shorter texts are zero-padded on the
// left): "7" is 7, "12345" as a word is 0x2345, "" is 0. A character that is not a hex digit counts as 0.
int hexByte(const QString& text);
int hexWord(const QString& text);
// Upper-case hex of the low byte / the low 16 bits, two's complement for negative numbers (-1 gives "FF").
QString byteHex(int value);
QString wordHex(int value);
// The low byte sign-extended to 16 bits: 0x7F -> 0x007F, 0x80 -> 0xFF80.
int signExtend(int value);

}  // namespace hc08

// The emulated memory. It starts without an image: then every read answers 0 (no digits as text) and writes
// are ignored. Loading an image fills 0x0000-0x0FFF with 0x00 and 0x1000-0xFFFF with 0xFF before the records
// are written. Nothing is memory-mapped and nothing is protected; addresses wrap modulo 65536.
class Hc08Memory {
public:
    Hc08Memory() { clear(); }

    bool hasImage() const { return m_hasImage; }
    // Back to the state without image (all reads 0).
    void clear();
    // The state with an empty image: 0x00 below 0x1000, 0xFF from there on.
    void fillDefault();

    uint8_t read(uint16_t address) const { return m_bytes[address]; }
    void write(uint16_t address, uint8_t value) {
        if (m_hasImage) m_bytes[address] = value;
    }
    // 16-bit word, high byte first; the second byte of a word at 0xFFFF is the byte at 0x0000.
    uint16_t readWord(uint16_t address) const {
        return static_cast<uint16_t>(m_bytes[address] << 8 | m_bytes[static_cast<uint16_t>(address + 1)]);
    }
    void writeWord(uint16_t address, uint16_t value) {
        write(address, static_cast<uint8_t>(value >> 8));
        write(static_cast<uint16_t>(address + 1), static_cast<uint8_t>(value));
    }

    // Two upper-case hex digits per byte for `count` bytes from `address` (taken modulo 65536, so -2 reads
    // from 0xFFFE); reads past 0xFFFF continue at 0x0000. "" without image or for count <= 0; at most 65,536
    // bytes are read.
    QString readHex(int address, int count) const;
    // Writes the text's digits two per byte from `address` upwards, wrapping past 0xFFFF. An odd last digit
    // replaces the high half of the byte it reaches. A character that is not a hex digit counts as 0.
    void writeHex(const QString& text, int address);

    const std::array<uint8_t, hc08::kMemorySize>& bytes() const { return m_bytes; }

private:
    std::array<uint8_t, hc08::kMemorySize> m_bytes{};
    bool m_hasImage = false;
};
