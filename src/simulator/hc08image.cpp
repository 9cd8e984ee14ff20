/*
 * Turns S-record text into address-and-bytes blocks and loads them into the emulated memory. The
 * parser walks the text line by line, hands each non-blank line to the record checker, and
 * collects counts and blocks in one local state object. The blocks move into the returned image
 * only after the last line has passed, so a failed image carries an error and line number but no
 * blocks. Loading relies on this: it touches the memory only once parsing is over, and then either
 * clears it or fills and writes it.
 */
#include "simulator/hc08image.h"

#include "simulator/hc08memory.h"

namespace {

// Gives -1 for a character that is not a hex digit, which lets the caller tell a bad digit from a
// zero.
int hexDigit(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

// Address bytes of a record type; 0 for a type that does not exist.
int addressLength(QChar type) {
    switch (type.unicode()) {
    case '0':
    case '1':
    case '5':
    case '9': return 2;
    case '2':
    case '6':
    case '8': return 3;
    case '3':
    case '7': return 4;
    default: return 0;
    }
}

// What the records read so far hold.
struct Reading {
    std::vector<Hc08ImageBlock> blocks;
    bool whole = true;    // a whole image, whose record counts are checked
    int dataRecords = 0;  // S1, S2 and S3 records
    bool ended = false;   // an end record was read
};

// Checks one record line (without its line end) and, for an S1 record, appends its data block.
Hc08ImageError readRecord(QStringView line, Reading& reading) {
    if (line.size() < 2 || line.front() != QLatin1Char('S')) return Hc08ImageError::UnknownType;
    const QChar type = line.at(1);
    const int addressBytes = addressLength(type);
    if (addressBytes == 0) return Hc08ImageError::UnknownType;
    const QStringView digits = line.mid(2);
    if (digits.size() < 2) return Hc08ImageError::BadLength;
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(digits.size() / 2));
    // Whole pairs only; an odd last digit is left over for the check after the loop, so a bad
    // character earlier in the line is reported first.
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        const int high = hexDigit(digits.at(i));
        const int low = hexDigit(digits.at(i + 1));
        if (high < 0 || low < 0) return Hc08ImageError::NotHex;
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    if (digits.size() % 2 != 0) {
        return hexDigit(digits.back()) < 0 ? Hc08ImageError::NotHex : Hc08ImageError::BadLength;
    }
    const int count = bytes[0];
    // The count covers address, data and checksum but not itself. An S1 record with count 05 has 2
    // address, 2 data and 1 checksum byte, so six bytes in all. This check also makes the fixed
    // indexes below valid.
    if (count < addressBytes + 1 || static_cast<int>(bytes.size()) != count + 1) return Hc08ImageError::BadLength;
    unsigned sum = 0;
    for (const uint8_t b : bytes) sum += b;
    // The checksum is the ones' complement of the other bytes' sum, so adding it in gives 0xFF in
    // the low byte. S9030000FC: 03 + 00 + 00 + FC = FF.
    if ((sum & 0xFF) != 0xFF) return Hc08ImageError::BadChecksum;
    switch (type.unicode()) {
    case '1': {
        Hc08ImageBlock block;
        block.address = static_cast<uint16_t>(bytes[1] << 8 | bytes[2]);
        // Skips the count and two address bytes and drops the checksum; a count of 3 gives an
        // empty block.
        block.bytes.assign(bytes.begin() + 3, bytes.end() - 1);
        reading.blocks.push_back(std::move(block));
        ++reading.dataRecords;
        break;
    }
    case '2':
    case '3': ++reading.dataRecords; break;
    case '5':
    case '6': {
        int count = 0;
        for (int i = 1; i <= addressBytes; ++i) count = count << 8 | bytes[static_cast<size_t>(i)];
        if (reading.whole && count != reading.dataRecords) return Hc08ImageError::BadCount;
        break;
    }
    case '7':
    case '8':
    case '9': reading.ended = true; break;
    default: break;
    }
    return Hc08ImageError::None;
}

}  // namespace

QString Hc08Image::errorText() const {
    QString reason;
    switch (error) {
    case Hc08ImageError::None: return {};
    case Hc08ImageError::UnknownType: reason = QStringLiteral("tipo de registro desconocido"); break;
    case Hc08ImageError::NotHex: reason = QStringLiteral("carácter no hexadecimal"); break;
    case Hc08ImageError::BadLength: reason = QStringLiteral("la longitud no coincide con la cuenta"); break;
    case Hc08ImageError::BadChecksum: reason = QStringLiteral("suma de verificación incorrecta"); break;
    case Hc08ImageError::BadCount: reason = QStringLiteral("la cuenta de registros no coincide"); break;
    case Hc08ImageError::MissingEnd: reason = QStringLiteral("falta el registro final"); break;
    }
    return QStringLiteral("Imagen no cargada: línea %1: %2").arg(errorLine).arg(reason);
}

namespace {

Hc08Image parse(const QString& text, bool whole) {
    Hc08Image image;
    Reading reading;
    reading.whole = whole;
    const QStringView all(text);
    qsizetype start = 0;
    int lineNumber = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), start);
        if (end < 0) end = all.size();
        // Line numbers include blank lines, so they match what a text editor shows.
        QStringView line = all.mid(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Trailing blanks would otherwise be taken for digits. Leading ones stay, so an indented
        // record is refused as an unknown type.
        while (!line.isEmpty() && (line.back() == QLatin1Char('\r') || line.back() == QLatin1Char(' ') ||
                                   line.back() == QLatin1Char('\t')))
            line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        ++image.records;
        const Hc08ImageError error = readRecord(line, reading);
        if (error != Hc08ImageError::None) {
            image.error = error;
            image.errorLine = lineNumber;
            return image;
        }
    }
    // An empty text passes as a good image with no blocks, while a text of blank lines only is
    // reported as lacking its end record.
    if (whole && !text.isEmpty() && !reading.ended) {
        image.error = Hc08ImageError::MissingEnd;
        image.errorLine = lineNumber + 1;
        return image;
    }
    image.blocks = std::move(reading.blocks);
    return image;
}

}  // namespace

namespace hc08 {

Hc08Image parseImage(const QString& text) { return parse(text, true); }

Hc08Image parseRecords(const QString& text) { return parse(text, false); }

Hc08Image loadImage(Hc08Memory& memory, const QString& text) {
    Hc08Image image = parseImage(text);
    if (text.isEmpty() || !image.ok()) {
        memory.clear();
        return image;
    }
    // This must come before the writes, because a memory without image ignores them. Where records
    // overlap, the later one wins.
    memory.fillDefault();
    for (const Hc08ImageBlock& block : image.blocks) {
        auto a = block.address;
        for (const uint8_t b : block.bytes) memory.write(a++, b);
    }
    return image;
}

}  // namespace hc08
