/*
 * Builds one S-record line as text, adding up the checksum over the same bytes it writes out as
 * hex.
 */
#include "hc08testing.h"

#include "simulator/hc08memory.h"

namespace hc08test {

QString record(char type, int address, const std::vector<uint8_t>& data) {
    const int count = static_cast<int>(data.size()) + 3;
    // The sum starts with the count and both address bytes: address 8000 with data 12 has count
    // 04, sums to 96 and ends in 69.
    unsigned sum = static_cast<unsigned>(count) + (static_cast<unsigned>(address) >> 8 & 0xFF) +
                   (static_cast<unsigned>(address) & 0xFF);
    QString line = QStringLiteral("S") + QLatin1Char(type) + hc08::byteHex(count) + hc08::wordHex(address);
    for (const uint8_t b : data) {
        line += hc08::byteHex(b);
        sum += b;
    }
    return line + hc08::byteHex(static_cast<int>(~sum & 0xFF));
}

}  // namespace hc08test
