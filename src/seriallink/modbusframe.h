#pragma once
// Modbus RTU frames: the request record of the program turned into frames with their CRC (CRC-16/MODBUS:
// initial 0xFFFF, reflected polynomial 0xA001, no final XOR, low byte first), and the answers checked
// against the frame they answer.
#include <QByteArray>
#include <QString>

#include <vector>

namespace modbus {

// The two CRC bytes of a text of bytes, low byte first; 00 00 for an empty text.
QByteArray Crcmodbus(const QByteArray& bytes);
// CRC-16/MODBUS as a number.
quint16 crc16(const QByteArray& bytes);

// One byte of a text: hex reads its last two characters (an empty text gives 0), decimal its low 8 bits.
char Bytevalor(const QString& text, bool hex);
// Two bytes, high first.
QByteArray Palabravalor(const QString& text, bool hex);
// The bytes of a comma-separated list.
QByteArray Bytesdatos(const QString& list, bool hex);
// The frame of one request: slave id and count decimal, function and address bytes hex, data as the function
// wants it ("10": hex bytes each followed by ","; "06": the value in decimal). Functions other than 03, 04,
// 06 and 10 give the CRC of nothing.
QByteArray Armatrama(const QString& slave, const QString& function, const QString& addressHigh,
                     const QString& addressLow, const QString& count, const QString& data);

// The frames of a request record "slave|function|address high|address low|count|data": slices of at most 32
// registers, the address advancing 32 registers a slice and carrying into its high byte.
std::vector<QByteArray> framesOf(const QString& record);

// The length of the normal answer to a frame (read: 5 + 2 bytes a register; write: 8); 0 when unknown.
int answerLength(const QByteArray& frame);

enum class Answer {
    Ok,
    Incomplete,  // fewer bytes than the answer needs
    Exception,   // a valid exception reply (function with bit 7 set, one code byte)
    BadCrc,
    WrongSlave,
    WrongFunction,
    WrongLength,  // byte count, echoed address or count that do not match the request
};
// Checks an answer against the frame it answers; exceptionCode receives the code of an exception reply.
Answer checkAnswer(const QByteArray& frame, const QByteArray& answer, int* exceptionCode = nullptr);

}  // namespace modbus
