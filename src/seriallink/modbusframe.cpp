/*
 * Works without state: framesOf slices a record, and Armatrama assembles each slice from the text
 * converters and closes it with Crcmodbus. The way back needs no record, because answerLength and
 * checkAnswer read the awaited slave, function and count from the sent frame itself.
 */
#include "seriallink/modbusframe.h"

#include "platform/basictext.h"

using namespace txt;

namespace modbus {

namespace {

// Only the last two characters count, so "1F3" gives 0xF3; text that is not hex gives 0.
int hexValue(const QString& text) {
    bool ok = false;
    const int v = Right(text, 2).toInt(&ok, 16);
    return ok ? v : 0;
}

quint16 word(const QByteArray& b, int at) {
    return quint16(static_cast<unsigned char>(b.at(at)) << 8 | static_cast<unsigned char>(b.at(at + 1)));
}

}  // namespace

quint16 crc16(const QByteArray& bytes) {
    quint16 crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int i = 0; i < 8; ++i) crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

QByteArray Crcmodbus(const QByteArray& bytes) {
    // Without this case no bytes would give the CRC's start value, FF FF.
    if (bytes.isEmpty()) return QByteArray(2, '\0');
    const quint16 crc = crc16(bytes);
    QByteArray r;
    // The bytes 01 03 00 00 00 0A have CRC 0xCDC5 and so get C5 CD.
    r.append(char(crc & 0xFF));
    r.append(char(crc >> 8));
    return r;
}

char Bytevalor(const QString& text, bool hex) {
    if (hex) return char(hexValue(text));
    return char(RoundEven(Val(text)) & 0xFF);
}

QByteArray Palabravalor(const QString& text, bool hex) {
    const qint64 v = hex ? qint64(Val(QStringLiteral("&H") + text)) : RoundEven(Val(text));
    QByteArray r;
    // Just the low 16 bits are kept: decimal 70000 gives 0x1170.
    r.append(char((v >> 8) & 0xFF));
    r.append(char(v & 0xFF));
    return r;
}

QByteArray Bytesdatos(const QString& list, bool hex) {
    QByteArray r;
    for (const QString& item : Split(list, QStringLiteral(","))) r.append(Bytevalor(item, hex));
    return r;
}

QByteArray Armatrama(const QString& slave, const QString& function, const QString& addressHigh,
                     const QString& addressLow, const QString& count, const QString& data) {
    const QString fn = UCase(Right(function, 2));
    QByteArray frame;
    if (fn == QLatin1String("03") || fn == QLatin1String("04") || fn == QLatin1String("06") ||
        fn == QLatin1String("10")) {
        frame.append(Bytevalor(slave, false));
        frame.append(Bytevalor(fn, true));
        frame.append(Bytevalor(addressHigh, true));
        frame.append(Bytevalor(addressLow, true));
        if (fn == QLatin1String("06")) {
            frame += Palabravalor(data, false);
        } else {
            frame += Palabravalor(count, false);
            if (fn == QLatin1String("10")) {
                // The byte count comes from count, not from the data, so the list must hold two
                // bytes a register.
                frame.append(char((RoundEven(Val(count)) * 2) & 0xFF));
                frame += Bytesdatos(data, true);
            }
        }
    }
    return frame + Crcmodbus(frame);
}

std::vector<QByteArray> framesOf(const QString& record) {
    // The added separators guarantee six fields, so at(5) exists even for a short record.
    const QStringList f = Split(record + QStringLiteral("|||||"), QStringLiteral("|"));
    const qint64 total = RoundEven(Val(f.at(4)));
    const int address = hexValue(f.at(2)) * 256 + hexValue(f.at(3));
    std::vector<QByteArray> frames;
    for (qint64 k = 0; 32 * k < total; ++k) {
        const qint64 left = total - 32 * k;
        // A total of 70 from 0x00F0 gives 32, 32 and 6 registers at 0x00F0, 0x0110 and 0x0130.
        const int count = int(left > 32 ? 32 : left);
        const int at = (address + 32 * int(k)) & 0xFFFF;
        // A register takes six characters, "HH,HH,"; the slice's last comma is left out, since it
        // would add an empty item and so a zero byte. The third slice of 70 starts at 385 and
        // takes 35 characters.
        const QString data = Mid(f.at(5), int(192 * k + 1), left > 32 ? 191 : 6 * count - 1);
        frames.push_back(
            Armatrama(f.at(0), f.at(1), HexPad(at >> 8, 2), HexPad(at & 0xFF, 2), QString::number(count), data));
    }
    return frames;
}

int answerLength(const QByteArray& frame) {
    if (frame.size() < 6) return 0;
    switch (static_cast<unsigned char>(frame.at(1))) {
    case 0x03:
    case 0x04: return 5 + 2 * word(frame, 4);
    case 0x06:
    case 0x10: return 8;
    default: return 0;
    }
}

Answer checkAnswer(const QByteArray& frame, const QByteArray& answer, int* exceptionCode) {
    const int length = answerLength(frame);
    if (answer.size() < 2) return Answer::Incomplete;
    if (answer.at(0) != frame.at(0)) return Answer::WrongSlave;
    const unsigned char fn = static_cast<unsigned char>(frame.at(1));
    const unsigned char got = static_cast<unsigned char>(answer.at(1));
    // Tested before the normal length, as this reply has 5 bytes and would pass for an incomplete
    // write answer of 8.
    if (got == (fn | 0x80)) {
        if (answer.size() < 5) return Answer::Incomplete;
        if (answer.size() > 5) return Answer::WrongLength;
        if (Crcmodbus(answer.left(3)) != answer.mid(3, 2)) return Answer::BadCrc;
        if (exceptionCode) *exceptionCode = static_cast<unsigned char>(answer.at(2));
        return Answer::Exception;
    }
    if (got != fn) return Answer::WrongFunction;
    if (answer.size() < length) return Answer::Incomplete;
    // An unknown function has length 0 and ends here, so left() below gets no negative length.
    if (answer.size() > length) return Answer::WrongLength;
    const QByteArray body = answer.left(length - 2);
    if (Crcmodbus(body) != answer.right(2)) return Answer::BadCrc;
    // A read must state the byte count asked for; a write must echo the request's first six bytes,
    // which end with the address and the value or register count.
    if (fn == 0x03 || fn == 0x04) {
        if (static_cast<unsigned char>(answer.at(2)) != length - 5) return Answer::WrongLength;
    } else if (answer.left(6) != frame.left(6)) {
        return Answer::WrongLength;
    }
    return Answer::Ok;
}

}  // namespace modbus
