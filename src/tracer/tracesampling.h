#pragma once
// The tracer's arithmetic apart from its window: the register blocks a trace polls, the row image that gathers
// the registers of a round, the channel formats and displays, and the runs of a command or set-point write.
// Modbus register addresses and counts follow the controller's register map: inputs with function 04 from
// 0x0000, outputs with 04 from 0x0008, monitors with 03 from 0x0200; commands written with 16 at 0x0000 and
// set-points at 0x0100.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

namespace tracer {

// Grid rows that can be traced (rows 1 to 32 of the traced-variable grid).
constexpr int kTraceRows = 32;
// Variables numbered 80 or more in their area are not read.
constexpr int kAreaSlots = 80;
// A request reads at most this many registers, so that it goes out as one frame.
constexpr int kMaxRegisters = 32;

// One request of the polling round: NN registers from an address, each register standing for a grid row.
struct RequestBlock {
    int function = 0;   // 3 or 4
    int address = 0;    // first register
    QVector<int> rows;  // grid row (1..32) of each register, 0 when no row traces it

    int count() const { return int(rows.size()); }
    // The Modbus request record "slave|function|address high|address low|count" ("2|04|00|08|3").
    QString record(const QString& slave) const;
    // Bytes of the normal answer: slave id, function, byte count, two bytes a register, CRC.
    int answerLength() const { return 2 * count() + 5; }
};

// The blocks that read the grid's rows, given the reference (column 3, TRZnnn=#KKKnnn) of each row from row 1
// up to the first row without a title: inputs, outputs and monitors in this order. An area's first block starts
// at the area's first register and reaches the last traced register among its first 32; traced registers beyond
// those go into further blocks of at most 32 registers, each starting at a traced register.
QVector<RequestBlock> buildRequests(const QStringList& references);
// The request list as text: per block function, address high and low, "00", NN (two digits each, joined by
// ","), then "," "00" "," and the grid row of each register; blocks joined by ",".
QString requestListText(const QVector<RequestBlock>& blocks);

// The row image: one cell "HH,LL" per grid row 1..32 (the register last read for that row, high byte first),
// cells joined by ","; all cells "00,00" at the start of a trace.
QString emptyRowImage();
// Writes a register into the cell of a grid row (1..32); other rows are ignored.
void setImageCell(QString& image, int row, quint8 high, quint8 low);
// Writes the registers of a checked answer to the block's rows.
void decodeAnswer(const RequestBlock& block, const QByteArray& answer, QString& image);

// The channel format rows: "Long:  8" ... "Bit: 7" and the format code of each row; code 0 is a channel that is
// off. A format box without a selection (row -1) reads its values as they are (code 2).
QStringList formatRows();
int formatCode(int row);
// The display of a channel for the grid value text of its variable, by the format row (-1: none chosen).
QString channelDisplay(int formatRow, const QString& value);

// The pending write of the command panel: the value of each position 0 to 15 that is written.
struct PendingFrame {
    int areaHigh = 0;  // high byte of the area's address: 0x00 commands, 0x01 set-points
    std::array<std::optional<quint16>, 16> cells;
    bool empty() const;
};
// One write: n registers from position first, as a Modbus request record with function 16.
struct WriteRun {
    int first = 0;
    QVector<quint16> values;
    QString record(const QString& slave, int areaHigh) const;
};
// Adjacent written positions form one run.
QVector<WriteRun> writeRuns(const PendingFrame& frame);

}  // namespace tracer
