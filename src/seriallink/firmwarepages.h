#pragma once
// The firmware image cut into the blocks the micro-bootloader takes: the program part and the data part
// between the image's two split markers, the application header filled in, and every byte placed by its
// address into pages of 512 bytes, whatever the order and the size of the records.
#include <QByteArray>
#include <QString>

#include <vector>

struct FirmwarePage {
    quint16 address = 0;  // first byte sent
    QByteArray data;      // at most 512 bytes, all inside one page
    bool operator==(const FirmwarePage& o) const { return address == o.address && data == o.data; }
};

struct FirmwareTransfer {
    bool ok = false;  // false: the image lacks a data record, its end record or a marker, or a record is bad
    std::vector<FirmwarePage> pages;  // in address order
};

namespace firmware {

constexpr int kPageSize = 512;

// The one-byte split marker record at an address: "S104", four hex digits and "9D".
QString marker(qint32 address);

// Cuts an image text (S-records, lines ending in CR LF or LF): the records between the marker at flashEnd and
// the marker at flashEnd + 1 are the program part; those after the second marker up to the end record the data
// part, taken when withData is set. When the third to sixth data bytes of the program part's first record are
// all 0xFF they become that record's address (high byte first), 0x12 and 0x34. Records are checked (hex digits,
// lengths, checksums) before anything is used.
FirmwareTransfer buildTransfer(const QString& imageText, qint32 flashEnd, bool withData);

// One block per page of 512 bytes that holds any byte: from the page's lowest to its highest byte, gaps filled
// with 0xFF, then trailing 0xFF bytes dropped while more than two bytes remain. A later byte at the same address
// replaces an earlier one.
struct ImageBytes {
    quint16 address = 0;
    QByteArray bytes;
};
std::vector<FirmwarePage> pagesOf(const std::vector<ImageBytes>& records);

}  // namespace firmware
