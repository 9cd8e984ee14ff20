/*
 * Converts the gateway's parameters and its scan and topic table between the texts shown in the
 * window and the blocks the gateway stores; it sends nothing itself. Parameters are numbered from
 * 1, the block functions join them into a block's content, and readBlock checks an answer and
 * takes it apart again. A table entry travels as eight hex digits: normaliseScanTable completes
 * the rows, packScanTable encodes them, scanBlockRows extracts the digits from an answer, and
 * loadScanTable puts them back into cells. The functions share no changing state, but the grid
 * must first have been laid out for the same client by layoutScanTable.
 */
#include "tracer/gatewaytable.h"

#include <QRegularExpression>

#include "platform/basictext.h"
#include "store/modulegral.h"
#include "tracer/modulegral_tracer.h"

using namespace txt;
using tracer::TextGrid;

namespace gateway {

namespace {

// Pads or cuts to the last four characters: "1F" gives "001F", "12345" gives "2345".
QString last4(const QString& text) { return Right(QStringLiteral("0000") + text, 4); }

// Tells an erased block; empty input is not erased, so a missing answer cannot pass for one.
bool allFF(const QString& bytes) {
    if (bytes.isEmpty()) return false;
    for (QChar c : bytes)
        if (Asc(QString(c)) != 0xFF) return false;
    return true;
}

// The value of a cell read by its leading number, less what the packing subtracts, rounded half to even.
qint64 cellNumber(const TextGrid& grid, int row, int column, int less = 0) {
    // The subtraction comes before the rounding: 2.5 less 1 is 1.5 and gives 2.
    return RoundEven(Val(grid.cell(row, column)) - less);
}

const char* const kBufferHeaders = "Buffer;T.Scan;Posición;Dispositivo;Función;Página;Dirección;Cantidad;;";
const char* const kEntryHeaders = "Pub/Sub;Período;Identidad;Campo;Dirección;Longitud;Fracción;Tipo;Tópico;";
// Listed by column number, so that normaliseScanTable can look a default up by its column; the
// first one only holds the place of Pub/Sub.
const char* const kDefaults = "Pub;1;2;4;0;1;0;D";

}  // namespace

// The mode word is three letters of link state and then the client, as in "ulkCltMqtt"; an unknown
// client counts as Modbus TCP.
Client clientOf(const QString& modeWord) {
    const QString client = Mid(modeWord, 4);
    if (client == QLatin1String("CltVlkr")) return Client::Velcore;
    if (client == QLatin1String("CltMqtt")) return Client::Mqtt;
    return Client::ModbusTcp;
}

QString clientName(const QString& code) {
    if (code == QLatin1String("CLTVLK")) return QStringLiteral("CltVlkr");
    if (code == QLatin1String("CLTMQT")) return QStringLiteral("CltMqtt");
    return QStringLiteral("CltModb");
}

// ---- Parameters ------------------------------------------------------------------------------------------------

QStringList parameterNames(Client client) {
    // The empty first name makes the index equal to the row number.
    QStringList names{QString(),
                      QStringLiteral("Nombre de la red"),
                      QStringLiteral("Clave de acceso a la red"),
                      QString::fromUtf8("Dirección IP del primer servidor"),
                      QStringLiteral("Puerto del primer servidor"),
                      QString::fromUtf8("Token de la conexión remota"),
                      QStringLiteral("Alias del Gateway"),
                      QString::fromUtf8("Conexión a Puerto Exclusivo"),
                      QStringLiteral("Tiempo de supervivencia")};
    // Rows 9 to 12 have names for Velcore only; the others get empty names, so the list keeps its
    // length.
    for (int b = 1; b <= 4; ++b)
        names << (client == Client::Velcore ? QString::fromUtf8("Período Buffer número %1").arg(b) : QString());
    while (names.size() < kParameterRows) names << QString();
    return names;
}

// Row 2 travels in block 1 and row 5 in block 4, the blocks whose lines Transaccion masks; another
// secret row would need a change in both places.
bool secretRow(int row) { return row == 2 || row == 5; }

QString asterisks(const QString& text) { return QString(text.size(), QLatin1Char('*')); }

// The texts go in unescaped, so a quote inside one would break the pattern by which readBlock
// splits them; unwritableRow finds such rows.
QString block1(const Parameters& p) {
    return QLatin1Char('"') + p[1] + QStringLiteral("\",\"") + p[2] + QLatin1Char('"');
}

QString block2(const Parameters& p) { return QLatin1Char('"') + p[3] + QStringLiteral("\",") + p[4]; }

QString block4(const Parameters& p) { return QLatin1Char('"') + p[5] + QLatin1Char('"'); }

// Twelve hex digits, four for each part: "12", "1" and "AB" become "0012", "0001" and "00AB".
// readBlock relies on these positions.
QString block5(const Parameters& p, const QString& code) {
    return Modulegral::Hexatexto(last4(p[6]) + last4(p[7]) + last4(code));
}

// Two bytes, high byte first: 300 is 12C in hex and goes out as "012C". The four digits carry
// values up to 65535.
QString block6(const Parameters& p) { return Modulegral::Hexatexto(last4(Hex(RoundEven(Val(p[8]))))); }

// Returns the first row that cannot be sent, or 0 when all fit. The limit of 255 includes the
// quotes and the comma, which leaves 250 characters for rows 1 and 2 together.
int unwritableRow(const Parameters& p) {
    for (int row : {1, 2, 3, 4, 5})
        if (p[size_t(row)].contains(QLatin1Char('"')) || p[size_t(row)].contains(QLatin1Char(','))) return row;
    if (block1(p).size() > 255) return 1;
    if (block2(p).size() > 255) return 3;
    if (block4(p).size() > 255) return 5;
    return 0;
}

bool failedAnswer(const QString& answer) {
    return answer.contains(QLatin1String("LINK ERROR")) || Trim(answer).isEmpty();
}

std::optional<ReadBlock> readBlock(int block, const QString& answer) {
    if (answer.isEmpty()) return std::nullopt;
    const QString bytes = Mid(answer, 2);
    // The first character carries the length of the rest, so a truncated or overlong answer is
    // rejected here.
    if (Asc(answer) != bytes.size()) return std::nullopt;
    const bool erased = allFF(bytes);
    const auto texts = [&](const char* pattern, int count) -> std::optional<ReadBlock> {
        // An erased text block is a valid answer with empty values; tested against the pattern it
        // would count as a failure.
        if (erased) return ReadBlock{QStringList(count, QString()), QString()};
        // The patterns are anchored at both ends, and count must equal their number of groups.
        const QRegularExpressionMatch m = QRegularExpression(QLatin1String(pattern)).match(bytes);
        if (!m.hasMatch()) return std::nullopt;
        ReadBlock r;
        for (int i = 1; i <= count; ++i) r.values << m.captured(i);
        return r;
    };
    switch (block) {
    case 1: return texts("^\"([^\"]*)\",\"([^\"]*)\"$", 2);
    case 2: return texts("^\"([^\"]*)\",([^\",]*)$", 2);
    case 4: return texts("^\"([^\"]*)\"$", 1);
    case 5: {
        if (bytes.size() != 6) return std::nullopt;
        const QString hex = Modulegral::Textoahex(bytes);
        const qint64 flag = qint64(Val(Mid(hex, 5, 4)));
        return ReadBlock{{Mid(hex, 1, 4), flag % 2 != 0 ? QStringLiteral("1") : QStringLiteral("0")}, Mid(hex, 9, 4)};
    }
    case 6: {
        if (bytes.size() != 2) return std::nullopt;
        // Reverses block6: bytes 1 and 44 give 1 * 256 + 44 = 300.
        return ReadBlock{{QString::number(Asc(Mid(bytes, 1, 1)) * 256 + Asc(Mid(bytes, 2, 1)))}, QString()};
    }
    default: return std::nullopt;
    }
}

// ---- Scan and topic table ---------------------------------------------------------------------------------------

void layoutScanTable(TextGrid& grid, Client client) {
    const bool buffers = client == Client::Velcore;
    // One heading row and 16 buffers, or 32 entries, which is what four blocks of eight can hold.
    grid.resize(buffers ? 17 : 33, buffers ? 9 : 10);
    const QStringList headers = Split(QString::fromUtf8(buffers ? kBufferHeaders : kEntryHeaders), QStringLiteral(";"));
    for (int c = 0; c < grid.columns(); ++c) grid.setCell(0, c, headers.value(c));
    grid.row = 0;
    grid.column = 0;
}

QList<int> scanColumnWidths(Client client) {
    if (client == Client::Velcore) return QList<int>(9, 12);
    return {10, 10, 10, 10, 10, 10, 10, 8, 19, 12};
}

QString packScanTable(const TextGrid& grid, Client client) {
    if (client == Client::Velcore) return QString();
    QString packed;
    for (int r = 1; r < grid.rows(); ++r) {
        const QString kind = UCase(Left(grid.cell(r, PubSub), 1));
        // A foreign word in Pub/Sub ends the table, while a row failing the next test is only
        // skipped, so the packed entries close up.
        if (!kind.isEmpty() && kind != QLatin1String("P") && kind != QLatin1String("S")) break;
        const bool subscribe = kind == QLatin1String("S");
        if (!(subscribe || Val(grid.cell(r, Period)) > 0) || !(Val(grid.cell(r, Identity)) > 0) ||
            !(Val(grid.cell(r, Length)) > 0))
            continue;
        const qint64 type = (InStr(QStringLiteral("HSTD"), UCase(grid.cell(r, Type))) - 1) & 3;
        // Field takes the upper three bits and identity less 1 the lower five: field 4 and
        // identity 2 give 128 + 1, hex 81. Type D, fraction 0 and length 1 then make the second
        // byte C0.
        const qint64 b0 = ((cellNumber(grid, r, Field) & 7) << 5) | (cellNumber(grid, r, Identity, 1) & 31);
        const qint64 b1 = (type << 6) | ((cellNumber(grid, r, Fraction) & 7) << 3) |
                          (cellNumber(grid, r, Length, 1) & 7);
        const qint64 b2 = cellNumber(grid, r, Address) & 63;
        packed += HexPad(b0, 2) + HexPad(b1, 2) + HexPad(b2, 2);
        // A subscriber has no period and carries 00 in its place.
        packed += kind == QLatin1String("P") ? Modulegral::Codigotiempo(QStringLiteral("COD"), grid.cell(r, Period))
                                             : QStringLiteral("00");
    }
    return packed;
}

void loadScanTable(TextGrid& grid, Client client, const QString& packed) {
    if (client == Client::Velcore || packed.isEmpty()) return;
    QString digits = Replace(packed, QStringLiteral("|"), QString());
    const auto byteAt = [&digits](int i) {
        return int(qint64(Val(QStringLiteral("&H") + Mid(digits, 2 * i + 1, 2))) & 0xFF);
    };
    int r = 1;
    for (; r < grid.rows() && digits.size() >= 8; ++r) {
        const int b0 = byteAt(0);
        const int b1 = byteAt(1);
        const int b2 = byteAt(2);
        const QString period = Modulegral::Codigotiempo(QStringLiteral("TIM"), Mid(digits, 7, 2));
        grid.setCell(r, Period, period);
        // The kind is not stored; it follows from the period, where zero means a subscriber.
        grid.setCell(r, PubSub, Val(period) > 0 ? QStringLiteral("Pub") : QStringLiteral("Sub"));
        grid.setCell(r, Identity, QString::number((b0 & 31) + 1));
        grid.setCell(r, Field, QString::number(b0 / 32));
        grid.setCell(r, Address, QString::number(b2 % 64));
        grid.setCell(r, Length, QString::number((b1 & 7) + 1));
        grid.setCell(r, Fraction, QString::number((b1 / 8) & 7));
        grid.setCell(r, Type, Mid(QStringLiteral("HSTD"), b1 / 64 + 1, 1));
        digits = Mid(digits, 9);
    }
    // Rows beyond the loaded entries are cleared, or those of an earlier table would remain.
    for (; r < grid.rows(); ++r) grid.clearRow(r);
}

void normaliseScanTable(TextGrid& grid, Client client, const QString& alias) {
    if (client != Client::Mqtt) return;
    const QStringList defaults = Split(QLatin1String(kDefaults), QStringLiteral(";"));
    for (int r = 1; r < grid.rows(); ++r) {
        const QString kind = Trim(grid.cell(r, PubSub));
        if (kind.isEmpty() && Trim(grid.cell(r, Period)).isEmpty()) break;
        if (kind.startsWith(QLatin1Char('S')) || kind.startsWith(QLatin1Char('s'))) {
            grid.setCell(r, PubSub, QStringLiteral("Sub"));
            // Set before the defaults are filled in, which would otherwise give an empty period
            // the value 1.
            grid.setCell(r, Period, QStringLiteral("0"));
        } else if (!kind.isEmpty()) {
            grid.setCell(r, PubSub, QStringLiteral("Pub"));
        } else {
            grid.clearRow(r);
            continue;
        }
        // Only empty cells get a default; a row with nothing but "Pub" becomes 1, 2, 4, 0, 1, 0,
        // D.
        for (int c = Period; c <= Type; ++c)
            if (grid.cell(r, c).isEmpty()) grid.setCell(r, c, defaults.value(c));
        const QString period = grid.cell(r, Period);
        if (period.startsWith(QLatin1Char('.')) || period.startsWith(QLatin1Char(',')))
            grid.setCell(r, Period, QStringLiteral("0.") + Mid(period, 2));
        const double identity = Val(grid.cell(r, Identity));
        // Identity less 1 is packed into five bits, hence the range 1 to 32.
        if (identity < 1 || identity > 32) grid.setCell(r, Identity, QStringLiteral("2"));
        QString type = UCase(Left(grid.cell(r, Type), 1));
        if (type.isEmpty() || !QStringLiteral("HSTD").contains(type)) type = QStringLiteral("D");
        grid.setCell(r, Type, type);
        // The default row gives "tzo", the alias and "/p02/400103": identity 02, then field 4,
        // address 00, length 1, fraction 0 and 3 for type D. The type digits match the codes in
        // packScanTable.
        grid.setCell(r, Topic,
                     QStringLiteral("tzo") + alias + QLatin1Char('/') + LCase(Left(grid.cell(r, PubSub), 1)) +
                         Right(QStringLiteral("00") + grid.cell(r, Identity), 2) + QLatin1Char('/') +
                         Right(QStringLiteral("0") + grid.cell(r, Field), 1) +
                         Right(QStringLiteral("00") + grid.cell(r, Address), 2) +
                         Right(QStringLiteral("0") + grid.cell(r, Length), 1) +
                         Right(QStringLiteral("0") + grid.cell(r, Fraction), 1) +
                         Mid(QStringLiteral("30123"), InStr(QStringLiteral("HSTD"), type) + 1, 1));
    }
}

std::optional<QString> scanBlockRows(const QString& answer, bool* erased) {
    if (erased) *erased = false;
    if (answer.size() < 32) return std::nullopt;
    const QString block = Left(answer, 32);
    if (allFF(block)) {
        if (erased) *erased = true;
        return QString();
    }
    const QString hex = Modulegral::Textoahex(block);
    QString rows;
    for (int i = 0; i < 8; ++i) {
        const QString row = Mid(hex, 8 * i + 1, 8);
        // An unused entry inside a block is dropped, so the entries after it move up in the table.
        if (row != QLatin1String("FFFFFFFF")) rows += row;
    }
    return rows;
}

}  // namespace gateway
