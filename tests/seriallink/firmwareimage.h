#pragma once
// Firmware image texts for the download tests: S1 records, the two split markers around the program part
// and the end record, as the build composes them.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>

namespace testimage {

// One S1 record with its checksum.
inline QString record(quint16 address, const QByteArray& data) {
    QByteArray bytes;
    bytes.append(char(data.size() + 3));
    bytes.append(char(address >> 8));
    bytes.append(char(address & 0xFF));
    bytes += data;
    unsigned sum = 0;
    for (char c : bytes) sum += static_cast<unsigned char>(c);
    bytes.append(char(~sum & 0xFF));
    return QStringLiteral("S1") + QString::fromLatin1(bytes.toHex().toUpper());
}

// Bytes from a start value counting up.
inline QByteArray counting(int size, int start = 0) {
    QByteArray b;
    for (int i = 0; i < size; ++i) b.append(char((start + i) & 0xFF));
    return b;
}

// A memory image: bytes by address.
using Memory = std::map<int, unsigned char>;

// The records of a memory image in runs of at most 32 bytes, in address order.
inline QStringList recordsOf(const Memory& memory) {
    QStringList lines;
    auto it = memory.begin();
    while (it != memory.end()) {
        const int start = it->first;
        QByteArray data;
        while (it != memory.end() && it->first == start + data.size() && data.size() < 32) {
            data.append(char(it->second));
            ++it;
        }
        lines << record(quint16(start), data);
    }
    return lines;
}

// An image text: a header record, records before the first marker (not downloaded), the marker at flashEnd,
// the program records, the marker at flashEnd + 1, the data records and the end record; CR LF line ends.
inline QString image(const QStringList& program, const QStringList& data = {}, int flashEnd = 0xFC00,
                     const QStringList& before = {}) {
    QStringList lines{QStringLiteral("S00600004844521B")};
    lines += before;
    lines << record(quint16(flashEnd), QByteArray(1, char(0x9D)));
    lines += program;
    lines << record(quint16(flashEnd + 1), QByteArray(1, char(0x9D)));
    lines += data;
    lines << QStringLiteral("S9030000FC");
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

}  // namespace testimage
