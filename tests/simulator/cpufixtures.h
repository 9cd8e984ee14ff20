#pragma once
// What the CPU simulator tests share: a recording simulator window, S-record images written by hand, and the
// firmware built from the C programs of tests/simulator/firmware.
#include <QFile>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

#include "ports/cpuwindowport.h"

namespace cputest {

// Keeps what the simulator writes into the window's boxes and answers the boxes it reads.
class FakeCpuWindow : public CpuWindowPort {
public:
    QString start = QStringLiteral("C000");
    QString address = QStringLiteral("0000");
    QString data = QStringLiteral("00");
    QString pseudo;
    QString memoryView, ramDump, registers, assembled, status, listing;
    int shown = 0;

    QString memoryViewStart() override { return start; }
    QString writeAddress() override { return address; }
    QString writeData() override { return data; }
    QString pseudoInput() override { return pseudo; }
    void setMemoryView(const QString& t) override { memoryView = t; }
    void setRamDump(const QString& t) override { ramDump = t; }
    void setRegisterLine(const QString& t) override { registers = t; }
    void setAssembled(const QString& t) override { assembled = t; }
    void setStatus(const QString& t) override { status = t; }
    void setListing(const QString& t) override { listing = t; }
    void showWindow() override { ++shown; }
    void clearRun() override { memoryView = ramDump = registers = assembled = status = listing = QString(); }
};

// The folder of a firmware built from tests/simulator/firmware/<name>.c: the image "xx", xx.rel, xx.map, xx.rst.
inline QString firmwareDir(const char* name) { return QStringLiteral(HC08_FIRMWARE_DIR "/") + QLatin1String(name); }

// One S1 record (with its checksum) writing the bytes from the address.
inline QString s1(int address, const QByteArray& bytes) {
    int sum = static_cast<int>(bytes.size()) + 3 + (address >> 8) + (address & 0xFF);
    QString record =
        QStringLiteral("S1%1%2").arg(bytes.size() + 3, 2, 16, QLatin1Char('0')).arg(address, 4, 16, QLatin1Char('0'));
    for (const char b : bytes) {
        sum += static_cast<uint8_t>(b);
        record += QStringLiteral("%1").arg(static_cast<uint8_t>(b), 2, 16, QLatin1Char('0'));
    }
    return record.toUpper() + QStringLiteral("%1").arg(~sum & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

// An image of S1 records joined by LF, as the linker writes it, with the reset vector pointing at `start`.
inline QString image(int start, std::initializer_list<std::pair<int, QByteArray>> records) {
    QByteArray vector(2, 0);
    vector[0] = static_cast<char>(start >> 8);
    vector[1] = static_cast<char>(start & 0xFF);
    QStringList lines{s1(0xFFFE, vector)};
    for (const auto& [address, bytes] : records) lines << s1(address, bytes);
    lines << QStringLiteral("S9030000FC");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

inline QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

}  // namespace cputest
