/*
 * Turns S-record text into pages in stages: buildTransfer cuts the text at its end record and two
 * markers, recordsOf parses each part, and pagesOf lays the bytes out by address. Text positions
 * are 1-based, and 0 means not found. A stage that fails returns early with ok still false and no
 * pages.
 */
#include "seriallink/firmwarepages.h"

#include <array>

#include "platform/ansicodec.h"
#include "platform/basictext.h"
#include "simulator/hc08image.h"

using namespace txt;

namespace firmware {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The records of a text as address and bytes; false when a record is bad.
bool recordsOf(const QString& text, std::vector<ImageBytes>& out) {
    // A bad text appends nothing; out is not cleared, so a second call adds behind the first.
    const Hc08Image image = hc08::parseRecords(text);
    if (!image.ok()) return false;
    for (const Hc08ImageBlock& block : image.blocks) {
        ImageBytes r;
        r.address = block.address;
        r.bytes = QByteArray(reinterpret_cast<const char*>(block.bytes.data()), qsizetype(block.bytes.size()));
        out.push_back(r);
    }
    return true;
}

// The text after the line that holds position pos (1-based); "" when that line is the last.
QString afterLine(const QString& text, int pos) {
    const int end = InStr(text, kCrLf, pos);
    return end ? Mid(text, end + 2) : QString();
}

}  // namespace

QString marker(qint32 address) {
    // The mask wraps an address past the top: with flashEnd 0xFFFF the second marker is
    // S10400009D.
    return QStringLiteral("S104") + Right(HexPad(address & 0xFFFF, 4), 4) + QStringLiteral("9D");
}

FirmwareTransfer buildTransfer(const QString& imageText, qint32 flashEnd, bool withData) {
    FirmwareTransfer result;
    // The CR LF in front lets the searches for a line start work on the first line too.
    QString text = kCrLf + ansi::normalizeLineEnds(imageText);
    if (InStr(text, kCrLf + QStringLiteral("S1")) == 0) return result;
    const int end = InStr(text, QStringLiteral("S903"), 3);
    if (end == 0) return result;
    text = Left(text, InStrRev(text, kCrLf, end) - 1);

    const int first = InStr(text, marker(flashEnd));
    if (first == 0) return result;
    QString program = afterLine(text, first);
    const int second = InStr(program, marker(flashEnd + 1), 3);
    if (second == 0) return result;
    const QString data = afterLine(program, second);
    program = Left(program, second - 1);

    std::vector<ImageBytes> records;
    if (!recordsOf(program, records) || records.empty()) return result;
    // Must come before the data part is appended, as growing the vector may move the record head
    // refers to. At address 0x8000 the four bytes become 80 00 12 34.
    ImageBytes& head = records.front();
    if (head.bytes.size() >= 6 && head.bytes.mid(2, 4) == QByteArray(4, char(0xFF))) {
        head.bytes[2] = char(head.address >> 8);
        head.bytes[3] = char(head.address & 0xFF);
        head.bytes[4] = char(0x12);
        head.bytes[5] = char(0x34);
    }
    if (withData && !recordsOf(data, records)) return result;
    result.pages = pagesOf(records);
    result.ok = true;
    return result;
}

std::vector<FirmwarePage> pagesOf(const std::vector<ImageBytes>& records) {
    std::array<int, 0x10000> memory;
    // -1 marks an address no record wrote, since 0xFF is a possible data byte.
    memory.fill(-1);
    for (const ImageBytes& r : records)
        for (qsizetype i = 0; i < r.bytes.size(); ++i)
            memory[(r.address + i) & 0xFFFF] = static_cast<unsigned char>(r.bytes.at(i));

    std::vector<FirmwarePage> pages;
    for (int page = 0; page < 0x10000; page += kPageSize) {
        int low = -1;
        int high = -1;
        for (int a = page; a < page + kPageSize; ++a) {
            if (memory[a] < 0) continue;
            if (low < 0) low = a;
            high = a;
        }
        if (low < 0) continue;
        FirmwarePage p;
        p.address = quint16(low);
        p.data.reserve(high - low + 1);
        // With bytes only at 0x8003 and 0x8006, p starts at 0x8003 and gets four bytes, the middle
        // two 0xFF. Only the tail is trimmed below, so the address stays right.
        for (int a = low; a <= high; ++a) p.data.append(char(memory[a] < 0 ? 0xFF : memory[a]));
        while (p.data.size() > 2 && static_cast<unsigned char>(p.data.back()) == 0xFF) p.data.chop(1);
        pages.push_back(p);
    }
    return pages;
}

}  // namespace firmware
