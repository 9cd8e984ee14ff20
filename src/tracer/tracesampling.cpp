/*
 * Turns grid references into read requests, gathers the answers into a text image by grid row, and
 * formats register values for display. A block's row list links the two directions: buildRequests
 * records which row each register serves, and decodeAnswer uses that list to put the answer's
 * bytes into the right cells. The write side is separate: it groups the filled positions of a
 * pending frame into runs and renders each as a request record. The functions keep no state
 * between calls.
 */
#include "tracer/tracesampling.h"

#include "platform/basictext.h"

using namespace txt;

namespace tracer {

namespace {

struct Area {
    const char* kind;
    int function;
    int address;
};
// The order here is the order of the blocks in the polling round.
const Area kAreas[] = {{"INP", 4, 0x0000}, {"OUT", 4, 0x0008}, {"MON", 3, 0x0200}};

QString two(int v) { return ZeroFill(v, 2); }
QString hex2(int v) { return HexPad(v & 0xFF, 2); }

}  // namespace

// The function and both address bytes are two-digit hex, but the register count is plain decimal.
QString RequestBlock::record(const QString& slave) const {
    return slave + QLatin1Char('|') + hex2(function) + QLatin1Char('|') + hex2(address >> 8) + QLatin1Char('|') +
           hex2(address) + QLatin1Char('|') + QString::number(count());
}

QVector<RequestBlock> buildRequests(const QStringList& references) {
    QVector<RequestBlock> blocks;
    for (const Area& area : kAreas) {
        // Maps a register of this area to its grid row, with 0 for untraced. If two rows name the
        // same register, the later row takes it.
        std::array<int, kAreaSlots> areaRows{};
        for (int r = 1; r <= qMin(int(references.size()), kTraceRows); ++r) {
            const QString& ref = references.at(r - 1);
            // Mid counts from 1: in "TRZ001=#INP005" the kind starts at character 9 and the number
            // at 12.
            if (Mid(ref, 9, 3) != QLatin1String(area.kind)) continue;
            const qint32 n = ValInt(Mid(ref, 12, 3));
            if (n >= 0 && n < kAreaSlots) areaRows[size_t(n)] = r;
        }
        // The first block starts at the area's start, as far as the last traced register among the first 32.
        int next = 0;
        int last = -1;
        for (int n = 0; n < kMaxRegisters; ++n)
            if (areaRows[size_t(n)] > 0) last = n;
        if (last >= 0) {
            RequestBlock b{area.function, area.address, {}};
            for (int n = 0; n <= last; ++n) b.rows << areaRows[size_t(n)];
            blocks << b;
        }
        // The first 32 registers are done even when none was traced and no block was made.
        next = kMaxRegisters;
        // Further blocks start at a traced register and take at most 32.
        while (next < kAreaSlots) {
            if (areaRows[size_t(next)] == 0) {
                ++next;
                continue;
            }
            const int first = next;
            last = first;
            // For OUT registers 2, 40 and 75, the first block covers 0 to 2. The window from 40
            // ends at 71, so 40 gets a block at address 48, and 75 gets its own at 83.
            for (int n = first; n < qMin(first + kMaxRegisters, kAreaSlots); ++n)
                if (areaRows[size_t(n)] > 0) last = n;
            RequestBlock b{area.function, area.address + first, {}};
            for (int n = first; n <= last; ++n) b.rows << areaRows[size_t(n)];
            blocks << b;
            next = last + 1;
        }
    }
    return blocks;
}

QString requestListText(const QVector<RequestBlock>& blocks) {
    QStringList parts;
    for (const RequestBlock& b : blocks) {
        // A block with function 4, address 8 and rows 5, 0, 7 gives
        // "04,00,08,00,03,00,05,00,00,00,07".
        QString t = two(b.function) + QLatin1Char(',') + hex2(b.address >> 8) + QLatin1Char(',') + hex2(b.address) +
                    QStringLiteral(",00,") + two(b.count());
        for (int row : b.rows) t += QStringLiteral(",00,") + two(row);
        parts << t;
    }
    return parts.join(QLatin1Char(','));
}

QString emptyRowImage() {
    QStringList cells;
    for (int r = 0; r < kTraceRows; ++r) cells << QStringLiteral("00,00");
    return cells.join(QLatin1Char(','));
}

void setImageCell(QString& image, int row, quint8 high, quint8 low) {
    if (row < 1 || row > kTraceRows) return;
    // A cell is five characters plus a comma, so row 3 starts at offset 12. Replacing five with
    // five keeps the other offsets valid.
    const int at = 6 * (row - 1);
    if (at + 5 > image.size()) return;
    image.replace(at, 5, HexPad(high, 2) + QLatin1Char(',') + HexPad(low, 2));
}

void decodeAnswer(const RequestBlock& block, const QByteArray& answer, QString& image) {
    for (int k = 0; k < block.count(); ++k) {
        // Register data follows slave id, function and byte count. A short answer ends the loop,
        // and the remaining rows keep their earlier values.
        const int at = 3 + 2 * k;
        if (at + 1 >= answer.size()) return;
        setImageCell(image, block.rows.at(k), quint8(answer.at(at)), quint8(answer.at(at + 1)));
    }
}

QStringList formatRows() {
    QStringList rows{QStringLiteral("Long:  8"),    QStringLiteral("Long: 16"),     QStringLiteral("Long: 24"),
                     QString::fromUtf8("Long: ±8"), QString::fromUtf8("Long: ±16"), QString::fromUtf8("Long: ±24")};
    for (int b = 0; b < 8; ++b) rows << QStringLiteral("Bit: %1").arg(b);
    return rows;
}

int formatCode(int row) {
    static const int codes[] = {1, 2, 3, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17};
    // No selection, or a row outside the list, falls back to code 2.
    if (row < 0 || row >= 14) return 2;
    return codes[row];
}

QString channelDisplay(int formatRow, const QString& value) {
    const qint64 h = RoundEven(Val(value));
    switch (formatRow) {
    // Rows 1, 2 and -1 match no case and return the grid text untouched. Row 0 keeps the low byte:
    // 300 shows as 44, and in row 3 a value of 200 shows as -56.
    case 0: return QString::number(h & 0xFF);
    case 3: {
        // The register's low byte as a signed 8-bit number.
        const qint64 b = h & 0xFF;
        return QString::number(b >= 0x80 ? b - 0x100 : b);
    }
    case 4:
    case 5: {
        // The register as a signed 16-bit number (a register has no more bits to carry a 24-bit sign).
        const qint64 w = h & 0xFFFF;
        return QString::number(w >= 0x8000 ? w - 0x10000 : w);
    }
    default: break;
    }
    // Row 6 is bit 0, so the value 5 shows V in rows 6 and 8 and F in row 7.
    if (formatRow >= 6 && formatRow <= 13)
        return (h >> (formatRow - 6)) & 1 ? QStringLiteral("V") : QStringLiteral("F");
    return value;
}

bool PendingFrame::empty() const {
    for (const auto& c : cells)
        if (c) return false;
    return true;
}

QString WriteRun::record(const QString& slave, int areaHigh) const {
    QStringList bytes;
    for (quint16 v : values) bytes << hex2(v >> 8) << hex2(v);
    // Writing 258 to position 3 of the set-points of slave 2 gives "2|10|01|03|1|01,02".
    return slave + QStringLiteral("|10|") + hex2(areaHigh) + QLatin1Char('|') + hex2(first) + QLatin1Char('|') +
           QString::number(values.size()) + QLatin1Char('|') + bytes.join(QLatin1Char(','));
}

// An empty position closes the current run. With 0, 1 and 4 filled, the result is one run of two
// values from 0 and one of a single value from 4.
QVector<WriteRun> writeRuns(const PendingFrame& frame) {
    QVector<WriteRun> runs;
    WriteRun run;
    bool open = false;
    for (int p = 0; p < int(frame.cells.size()); ++p) {
        if (frame.cells[size_t(p)]) {
            if (!open) {
                run = WriteRun{p, {}};
                open = true;
            }
            run.values << *frame.cells[size_t(p)];
        } else if (open) {
            runs << run;
            open = false;
        }
    }
    // A run that reaches the last position has no gap after it to close it.
    if (open) runs << run;
    return runs;
}

}  // namespace tracer
