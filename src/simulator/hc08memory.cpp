/*
 * Fills the emulated memory, moves its contents to and from hex text, and converts between numbers
 * and hex digits. Text reading takes digits from the right end, and text writing masks the number
 * first, so both accept values of other widths. The block operations step a 16-bit address that
 * wraps by itself, and writing goes through the byte write, which does nothing until an image is
 * present.
 */
#include "simulator/hc08memory.h"

#include <algorithm>

namespace hc08 {
namespace {

int digitValue(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return 0;
}

int lastDigits(const QString& text, int digits) {
    int value = 0;
    const int n = static_cast<int>(text.size());
    for (int i = std::max(0, n - digits); i < n; ++i) value = value * 16 + digitValue(text.at(i));
    return value;
}

const char kDigits[] = "0123456789ABCDEF";

}  // namespace

int hexByte(const QString& text) { return lastDigits(text, 2); }

int hexWord(const QString& text) { return lastDigits(text, 4); }

QString byteHex(int value) {
    const unsigned v = static_cast<unsigned>(value) & 0xFFu;
    const QChar digits[2] = {QChar(kDigits[v >> 4]), QChar(kDigits[v & 15])};
    return QString(digits, 2);
}

QString wordHex(int value) {
    const unsigned v = static_cast<unsigned>(value) & 0xFFFFu;
    return byteHex(static_cast<int>(v >> 8)) + byteHex(static_cast<int>(v));
}

// The result stays a non-negative int from 0 to 0xFFFF; it is the 16-bit pattern, not a negative
// number.
int signExtend(int value) {
    const int b = value & 0xFF;
    return b < 0x80 ? b : b + 0xFF00;
}

}  // namespace hc08

void Hc08Memory::clear() {
    m_bytes.fill(0);
    m_hasImage = false;
}

void Hc08Memory::fillDefault() {
    std::fill(m_bytes.begin(), m_bytes.begin() + 0x1000, uint8_t{0x00});
    std::fill(m_bytes.begin() + 0x1000, m_bytes.end(), uint8_t{0xFF});
    m_hasImage = true;
}

QString Hc08Memory::readHex(int address, int count) const {
    if (!m_hasImage || count <= 0) return {};
    // Limits the count before the text is sized, so doubling it cannot overflow.
    count = std::min(count, hc08::kMemorySize);
    QString text;
    text.resize(2 * count);
    QChar* out = text.data();
    auto a = static_cast<uint16_t>(static_cast<unsigned>(address));
    for (int i = 0; i < count; ++i, ++a) {
        const uint8_t b = m_bytes[a];
        *out++ = QChar(hc08::kDigits[b >> 4]);
        *out++ = QChar(hc08::kDigits[b & 15]);
    }
    return text;
}

void Hc08Memory::writeHex(const QString& text, int address) {
    auto a = static_cast<uint16_t>(static_cast<unsigned>(address));
    const int n = static_cast<int>(text.size());
    for (int i = 0; i < n; i += 2, ++a) {
        const int high = hc08::digitValue(text.at(i));
        // For an odd last digit the low half comes from memory: "A" written over 0x35 gives 0xA5.
        const int value = i + 1 < n ? high * 16 + hc08::digitValue(text.at(i + 1)) : high * 16 + (read(a) & 0x0F);
        write(a, static_cast<uint8_t>(value));
    }
}
