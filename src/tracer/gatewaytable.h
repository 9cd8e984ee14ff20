#pragma once
// The external communication gateway's configuration apart from its window: the parameter blocks 1, 2, 4, 5
// and 6 (built for a write, read back from an answer), and the scan and topic table with its two layouts, its
// packing into 4-byte rows, its loading, its normalisation and its MQTT topics. Texts stand for bytes, one
// character a byte (Windows-1252), as the serial link carries them.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "tracer/tracercontrols.h"

namespace gateway {

// The client a gateway serves, from a client mode word ("lnkCltMqtt": its characters from the fourth on).
enum class Client { Velcore, ModbusTcp, Mqtt };
Client clientOf(const QString& modeWord);
// The client of an identify code: "CLTVLK" the Velcore client, "CLTMQT" the MQTT client, any other Modbus TCP.
QString clientName(const QString& code);

// ---- Parameters ------------------------------------------------------------------------------------------------
// Rows 1 to 16 of the parameter grid; index 0 unused.
using Parameters = std::array<QString, 17>;
constexpr int kParameterRows = 17;
// The name of each row for a client ("" for a blank name; rows 15 and 16 keep theirs for the Velcore client).
QStringList parameterNames(Client client);
// Rows 2 (the network key) and 5 (the token) are shown as one asterisk a character.
bool secretRow(int row);
QString asterisks(const QString& text);

// The payloads of the parameter writes (before their length byte). The exclusive-port flag, the alias and the
// configuration code are taken as their last four hex digits; the keep-alive time as a number, its low 16 bits.
QString block1(const Parameters& p);
QString block2(const Parameters& p);
QString block4(const Parameters& p);
QString block5(const Parameters& p, const QString& code);
QString block6(const Parameters& p);
// Values that a write cannot carry: a double quote or a comma in a text that goes between quotes (and in the
// port, which follows one), or a block longer than its length byte can say. Answers the first such row (1..8),
// 0 when all can be written.
int unwritableRow(const Parameters& p);

// What a parameter read takes from the answers of RD1, RD2, RD4, RD5 and RD6 (each a length byte and the
// block). A block whose bytes are all FF is an erased one: its texts read as empty. Answers nothing for an
// answer whose length byte does not match what came, or whose block is not shaped as that block is.
struct ReadBlock {
    QStringList values;  // the rows' values the block carries, in row order
    QString code;        // block 5: the configuration code
};
std::optional<ReadBlock> readBlock(int block, const QString& answer);
// An answer that ends a read: "LINK ERROR" anywhere, or nothing but blanks.
bool failedAnswer(const QString& answer);

// ---- Scan and topic table ---------------------------------------------------------------------------------------
// Columns of the publish/subscribe layout.
enum ScanColumn { PubSub = 0, Period, Identity, Field, Address, Length, Fraction, Type, Topic };
// Lays the table out for the client: the buffer layout (17 rows, 9 columns) for the Velcore client, else the
// publish/subscribe layout (33 rows, 10 columns); the header texts are written, the data cells kept.
void layoutScanTable(tracer::TextGrid& grid, Client client);
// Column widths of a layout in percent of the grid's width.
QList<int> scanColumnWidths(Client client);
// The packed table: 8 hex digits per entry that qualifies, in row order, up to the first row whose "Pub/Sub"
// begins with a letter other than P or S; "" for the Velcore client.
QString packScanTable(const tracer::TextGrid& grid, Client client);
// Loads packed rows ("|" between blocks allowed) from row 1 on, clears the rows after them; nothing for the
// Velcore client or an empty text.
void loadScanTable(tracer::TextGrid& grid, Client client, const QString& packed);
// Brings the entries to their defaults and ranges and computes their topics (MQTT client only); alias is the
// four-digit alias of the gateway.
void normaliseScanTable(tracer::TextGrid& grid, Client client, const QString& alias);
// The rows of a scan block answer (32 bytes): 8 hex digits per row, FFFFFFFF rows left out. Nothing for an
// answer shorter than a block; erased is set for a block of nothing but FF bytes.
std::optional<QString> scanBlockRows(const QString& answer, bool* erased);
// Periods from this many seconds on have no time code: their count of minutes does not fit six bits.
constexpr double kPeriodLimit = 3840;

}  // namespace gateway
